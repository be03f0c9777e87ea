/*
 * Turns a downloaded or handed-over picture path into a painted tile and tells listeners when the
 * tile is clicked. setImageUrl starts a download and replyFinished stores the path that comes
 * back, while updatePicture sets paths directly; the last two then ask for a repaint. paintEvent
 * loads the picture from its path at every repaint and writes the button's text over the lower
 * band.
 */
#include "framework/GameButtontwo.h"

#include "core/SelectionState.h"
#include "net/WidgetPictureDownload.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

GameButtontwo::GameButtontwo(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &GameButtontwo::on_clicked);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(110, 140);
}

void GameButtontwo::setImageUrl(const QString& url, QString caption, const QString&)
{
    m_caption = std::move(caption);
    qob::WidgetPictureDownload::start(this, url, this, &GameButtontwo::replyFinished);
}

void GameButtontwo::replyFinished(QNetworkReply* reply)
{
    // An empty path means no picture came, so the tile keeps the one it had.
    qob::WidgetPictureDownload::finishStillLater(reply, this, [this](const QString& path) {
        if (path.isEmpty())
            return;
        picturePath = path;
        pressedPicturePath = path;
        tag0Path = path;
        update();
    });
}

void GameButtontwo::setProductId(QString id)
{
    m_productId = std::move(id);
}

void GameButtontwo::setExtraText1(QString text)
{
    m_extraText1 = std::move(text);
}

void GameButtontwo::setExtraText2(QString text)
{
    m_extraText2 = std::move(text);
}

void GameButtontwo::setSelected(bool value)
{
    selected = value;
    update();
}

bool GameButtontwo::isUrlEmpty() const
{
    return tag1Path.isEmpty();
}

bool GameButtontwo::isUrlEmpty2() const
{
    return tag0Path.isEmpty();
}

void GameButtontwo::updatePicture(QString filePath, int tag)
{
    // Tag 0 replaces the painted picture; another tag only fills the second set of paths, which
    // paintEvent does not read.
    if (tag == 0) {
        picturePath = filePath;
        pressedPicturePath = filePath;
        tag0Path = filePath;
    } else {
        tag1PressedPath = filePath;
        tag1Path = filePath;
    }
    update();
}

void GameButtontwo::on_clicked()
{
    emit gamebtnClicked(clickMessage);
}

void GameButtontwo::mousePressEvent(QMouseEvent* event)
{
    // Written on the press, before the release makes the base class emit clicked, so a slot on
    // gamebtnClicked already finds this product selected.
    g_selectedProductId = m_productId;
    pressed = true;
    QPushButton::mousePressEvent(event);
}

void GameButtontwo::mouseReleaseEvent(QMouseEvent* event)
{
    pressed = false;
    QPushButton::mouseReleaseEvent(event);
}

void GameButtontwo::enterEvent(QEvent*)
{
    hovered = true;
    update();
}

void GameButtontwo::leaveEvent(QEvent*)
{
    hovered = false;
    update();
}

void GameButtontwo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, width(), height() - captionHeight),
                       QPixmap(pressed ? pressedPicturePath : picturePath));
    const QString caption = text();
    if (caption.isEmpty())
        return;
    QFont font(QStringLiteral("Microsoft YaHei"), 12, 70, false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int x = (width() - metrics.horizontalAdvance(caption)) / 2;
    // Baseline that centres the text near y = 115: with ascent 15 and descent 5 it is 140 + 15 - 5
    // - 30 = 120.
    const int y = height() + metrics.ascent() - metrics.descent() - 30;
    painter.setPen(QColor(QStringLiteral("#ffffff")));
    painter.drawText(x, y, caption);
}
