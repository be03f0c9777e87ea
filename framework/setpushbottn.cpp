/*
 * Paints a fixed version caption over one of two pictures; press and release set the flag that
 * picks it.
 */
#include "framework/setpushbottn.h"

#include "framework/FrameworkResources.h"
#include "framework/SparePainting.h"

setpushbottn::setpushbottn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void setpushbottn::mousePressEvent(QMouseEvent* event)
{
    pressedLook = true;
    update();
    QPushButton::mousePressEvent(event);
}

void setpushbottn::mouseReleaseEvent(QMouseEvent* event)
{
    // Reset before the base handler, which emits clicked(), so slots already read looksPressed()
    // as false.
    pressedLook = false;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void setpushbottn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawStretchedPicture(painter, rect(),
                         pressedLook ? QStringLiteral(":/ui/bg2_p.png") : QStringLiteral(":/ui/bg2_n.png"));
    // The extra 3 pixels of width put the rectangle's centre 1.5 pixels right of the widget's.
    drawCentredCaption(painter, QStringLiteral("版本号") + QStringLiteral("V1.5.5"), 12, 62,
                       QRectF(QPointF(0, 0), QPointF(width() + 3, height())),
                       QColor(QStringLiteral("#FFFFFF")));
}
