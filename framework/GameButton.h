#pragma once

#include "core/CDatabind.h"

#include <QPushButton>
#include <QString>

class QLabel;
class QNetworkReply;

// A game of the game library: its cover, its name, a highlight while the
// mouse is over it or presses it, and on the favourites page a cross that
// removes the game from the favourites. Pressing it selects its game.
class GameButton : public QPushButton, public CPictureUpdata
{
    Q_OBJECT
public:
    explicit GameButton(QWidget* parent = nullptr);

    void setProductId(QString productId);
    void setGameId(QString gameId);
    void setGameName(QString gameName);
    void setImageUrl(QString imageUrl);
    void setVideoUrl(const QString& videoUrl);
    void setStatusText(QString statusText);
    void setTag(QString tag);

    QString productId() const { return m_productId; }
    QString gameId() const { return m_gameId; }
    QString statusText() const { return m_statusText; }
    QString tag() const { return m_tag; }

    void setSelected(bool selected);
    bool isSelected() const { return selected; }

    bool isUrlEmpty() const;
    bool isUrlEmpty2() const;

    void setCoverUrl(const QString& coverUrl, QString caption, const QString& productId);

    void showDeleteButton();
    void hideDeleteButton();

    void updatePicture(QString filePath, int tag) override;

signals:
    void gamebtnfinish();
    // No cover will come (no web address, a failed or refused download, or
    // none within the picture bound): the tile keeps its placeholder.
    void coverFailed();
    void gamebtnClicked(QString msg);

public slots:
    void on_clicked();
    void replyFinished(QNetworkReply* reply);
    void D_delete_game();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void coverStored(const QString& path);

    QString coverPath;
    QString highlightPath;
    QPushButton* deleteButton;
    QString tag0Path;
    QString tag1Path;
    QString tag1HighlightPath;
    QString coverCaption;
    QLabel* coverLabel;
    bool highlighted = false;
    bool hovered = false;
    QString clickMessage;
    bool selected = false;
    QString m_productId;
    QString m_gameId;
    QString gameName;
    QString imageUrl;
    QString videoUrl;
    QString m_statusText;
    QString m_tag;
    int spareValue = 40;
};
