/*
 * Both setters store their value and repaint at once, and paintEvent loads the picture from its
 * path on each paint. roundedPixmap stands apart: it uses no widget state and paintEvent does not
 * call it.
 */
#include "framework/vipcontrols.h"

#include "framework/FrameworkResources.h"

#include <QBitmap>
#include <QPainter>
#include <utility>

vipcontrols::vipcontrols(QWidget* parent)
    : QWidget(parent)
{
    ensureFrameworkResources();
}

void vipcontrols::setImagePath(QString path)
{
    imagePath = std::move(path);
    repaint();
}

void vipcontrols::setText(QString text)
{
    caption = std::move(text);
    repaint();
}

QPixmap vipcontrols::roundedPixmap(const QPixmap& source, int radius)
{
    if (source.isNull())
        return QPixmap();
    const int d = 2 * radius;
    QBitmap mask(d, d);
    // In a QBitmap mask white is transparent and black opaque, so only the circle stays visible;
    // radius 20 gives a 40 x 40 result.
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Radii far beyond the size make the rounded rectangle the inscribed ellipse.
    painter.drawRoundedRect(QRect(0, 0, d, d), 999, 999, Qt::AbsoluteSize);
    painter.end();
    QPixmap round = source.scaled(d, d, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    round.setMask(mask);
    return round;
}

void vipcontrols::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    painter.save();
    painter.setPen(Qt::NoPen);
    const QPixmap picture(imagePath);
    // Without a loadable picture the band is left out too, but the caption is still drawn.
    if (!picture.isNull()) {
        painter.drawPixmap(QRect(0, 0, int(0.8 * w), int(0.8 * h)), picture);
        const QPixmap band(QStringLiteral(":/ui/bg.1.png"));
        // The band's top is fixed; only its size scales: a 40 px high band on a 200 px wide card
        // becomes 160 x 28.
        painter.drawPixmap(QRect(0, 32, int(0.8 * w), int(0.7 * band.height())), band);
    }
    painter.restore();

    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), 8, 63));
    painter.drawText(QRectF(QPointF(-1, 50), QPointF(w - 8, h - 22)), Qt::AlignCenter, caption);
}
