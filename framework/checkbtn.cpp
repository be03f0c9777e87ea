#include "framework/checkbtn.h"

#include "framework/FrameworkResources.h"

#include <QPainter>

checkbtn::checkbtn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

// Neither press nor release reaches QPushButton: the mouse never makes it
// emit pressed(), released() or clicked().
void checkbtn::mousePressEvent(QMouseEvent*)
{
    ticked = !ticked;
    update();
}

void checkbtn::mouseReleaseEvent(QMouseEvent*) {}

void checkbtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(ticked ? QStringLiteral(":/ui/btn_Checkbox2.png")
                                              : QStringLiteral(":/ui/btn_Checkbox1.png")));
}
