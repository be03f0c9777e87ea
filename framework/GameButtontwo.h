/*
 * Keeps the state of one tile: two sets of picture paths chosen by tag, the product id and texts
 * for its owner, and the press flag that picks the path to paint. Owners fill it through the
 * setters and listen to gamebtnClicked.
 */
#pragma once

#include "core/CDatabind.h"

#include <QPushButton>
#include <QString>

class QNetworkReply;

// A 110 x 140 game tile: the picture above, the name below in a 40-pixel
// band. Pressing it selects its product.
class GameButtontwo : public QPushButton, public CPictureUpdata
{
    Q_OBJECT
public:
    explicit GameButtontwo(QWidget* parent = nullptr);

    // Keeps the caption and downloads the picture; the third argument is unused.
    void setImageUrl(const QString& url, QString caption, const QString& extra);

    void setProductId(QString id);
    QString productId() const { return m_productId; }
    void setExtraText1(QString text);
    QString extraText1() const { return m_extraText1; }
    void setExtraText2(QString text);
    QString extraText2() const { return m_extraText2; }
    void setSelected(bool value);
    bool isSelected() const { return selected; }
    // True while no path for a tag other than 0 is held; isUrlEmpty2 asks the same for tag 0,
    // which a finished download also fills.
    bool isUrlEmpty() const;
    bool isUrlEmpty2() const;

    QString picture() const { return picturePath; }
    // Text given to setImageUrl; the tile paints text() instead.
    QString caption() const { return m_caption; }

    void updatePicture(QString filePath, int tag) override;

signals:
    void gamebtnClicked(QString msg);

public slots:
    void on_clicked();
    void replyFinished(QNetworkReply* reply);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString picturePath;
    QString pressedPicturePath;
    QString tag0Path;
    QString tag1Path;
    QString tag1PressedPath;
    QString m_caption;
    bool pressed = false;
    bool hovered = false;
    QString clickMessage;
    bool selected = false;
    QString m_productId;
    QString m_extraText1;
    QString m_extraText2;
    // Height left free under the picture: 140 - 40 leaves 100 pixels for it.
    int captionHeight = 40;
};
