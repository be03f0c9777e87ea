/*
 * Keeps two picture paths and a flag that picks the one to paint; a release leaves the flag alone,
 * so the picture stays swapped until the next press.
 */
#include "framework/firstbtn.h"

#include "framework/FrameworkResources.h"

#include <QPainter>
#include <utility>

firstbtn::firstbtn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
}

void firstbtn::setImages(QString normal, QString alternateName)
{
    normalImage = std::move(normal);
    alternateImage = std::move(alternateName);
}

void firstbtn::mousePressEvent(QMouseEvent* event)
{
    // Flipped before the base handler emits pressed(), so its slots read the new showsAlternate().
    alternate = !alternate;
    QPushButton::mousePressEvent(event);
}

void firstbtn::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
}

void firstbtn::paintEvent(QPaintEvent*)
{
    const QPixmap picture(alternate ? alternateImage : normalImage);
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), picture);
}
