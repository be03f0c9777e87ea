/*
 * Runs the base handler first, then emits a signal as the mouse enters or leaves the button.
 */
#include "framework/Handbtn.h"

Handbtn::Handbtn(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void Handbtn::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    emit show_freetime();
}

void Handbtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    emit hide_freetime();
}
