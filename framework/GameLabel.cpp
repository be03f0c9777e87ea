/*
 * Downloads a still or animated picture, stores it and paints it from the label's top left corner.
 * Each kind has its own reply slot; both keep the stored path and emit gamebtnfinish, but just the
 * still one resizes the label. A failed download leaves the label as it was and emits nothing.
 */
#include "framework/GameLabel.h"

#include "net/WidgetPictureDownload.h"

#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kMaxWidth = 835;
constexpr int kMaxHeight = 480;

// Each side is capped on its own, so the ratio can change: 1670 x 400 becomes 835 x 400. Smaller
// pictures are not enlarged.
QSize shownSize(const QSize& picture)
{
    return QSize(qMin(picture.width(), kMaxWidth), qMin(picture.height(), kMaxHeight));
}
} // namespace

GameLabel::GameLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMaximumSize(660, 350);
}

void GameLabel::setImageUrl(const QString& url)
{
    qob::WidgetPictureDownload::start(this, url, this, &GameLabel::replyFinished);
}

void GameLabel::setGifUrl(const QString& url)
{
    qob::WidgetPictureDownload::start(this, url, this, &GameLabel::replyMoverFinished);
}

void GameLabel::replyFinished(QNetworkReply* reply)
{
    qob::WidgetPictureDownload::finishStillLater(reply, this, [this](const QString& path) {
        if (path.isEmpty())
            return;
        picturePath = path;
        // The header alone: decoding the stored picture again for its size
        // would hold the GUI thread as long as storing it did.
        setFixedSize(shownSize(QImageReader(path).size()));
        emit gamebtnfinish();
    });
}

void GameLabel::replyMoverFinished(QNetworkReply* reply)
{
    const auto bytes = qob::WidgetPictureDownload::takeBytes(reply);
    // Released after the bytes are taken out, and also when there are none.
    qob::WidgetPictureDownload::release(reply);
    if (!bytes)
        return;
    picturePath = qob::WidgetPictureDownload::storeAnimated(*bytes);
    startMovie();
    emit gamebtnfinish();
}

void GameLabel::startMovie()
{
    QMovie* previous = movie;
    movie = new QMovie(picturePath, QByteArray(), this);
    setMovie(movie);
    // Deleted after setMovie has switched the label to the new movie, so the label does not point
    // to a freed one.
    delete previous;
    movie->start();
}

void GameLabel::updatePicture(QString, int)
{
    update();
}

void GameLabel::paintEvent(QPaintEvent*)
{
    // Once a movie exists, its current frame is painted rather than the file at picturePath.
    const QPixmap picture = movie ? movie->currentPixmap() : QPixmap(picturePath);
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(QPoint(0, 0), shownSize(picture.size())), picture);
}
