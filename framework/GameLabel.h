#pragma once

#include "core/CDatabind.h"

#include <QLabel>
#include <QString>

class QMovie;
class QNetworkReply;

// One picture of a game's detail page, still or animated, sized to the
// picture up to 835 x 480.
class GameLabel : public QLabel, public CPictureUpdata
{
    Q_OBJECT
public:
    explicit GameLabel(QWidget* parent = nullptr);

    void setImageUrl(const QString& url);
    void setGifUrl(const QString& url);

    void updatePicture(QString filePath, int tag) override;

signals:
    void gamebtnfinish();

public slots:
    void replyFinished(QNetworkReply* reply);
    void replyMoverFinished(QNetworkReply* reply);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startMovie();

    QString picturePath;
    QMovie* movie = nullptr;
};
