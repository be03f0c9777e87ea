/*
 * Paints a caption over a normal or a pressed picture, all three supplied by setData(); the mouse
 * handlers set the flag and then pass the event on to QPushButton.
 */
#include "framework/setpushbottntwo.h"

#include <utility>

#include "framework/FrameworkResources.h"
#include "framework/SparePainting.h"

setpushbottntwo::setpushbottntwo(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void setpushbottntwo::setData(QString normal, QString pressed, QString captionText)
{
    normalImage = std::move(normal);
    pressedImage = std::move(pressed);
    caption = std::move(captionText);
}

void setpushbottntwo::mousePressEvent(QMouseEvent* event)
{
    // Set before the base handler, so slots of pressed() already read looksPressed() as true.
    pressedLook = true;
    QPushButton::mousePressEvent(event);
}

void setpushbottntwo::mouseReleaseEvent(QMouseEvent* event)
{
    pressedLook = false;
    QPushButton::mouseReleaseEvent(event);
}

void setpushbottntwo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawStretchedPicture(painter, rect(), pressedLook ? pressedImage : normalImage);
    // The smaller rectangle has its centre 15 pixels further left and 1 higher than the widget's:
    // at width 200 it is 85, not 100.
    drawCentredCaption(painter, caption, 12, 62, QRectF(QPointF(0, 0), QPointF(width() - 30, height() - 2)),
                       QColor(QStringLiteral("#FFFFFF")));
}
