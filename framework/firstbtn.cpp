#include "framework/firstbtn.h"

#include "framework/FrameworkResources.h"

#include <QPainter>

firstbtn::firstbtn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
}

void firstbtn::setImages(QString normal, QString alternateName)
{
    normalImage = normal;
    alternateImage = alternateName;
}

void firstbtn::mousePressEvent(QMouseEvent* event)
{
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
