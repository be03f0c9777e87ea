/*
 * Turns a release of any mouse button into labelSignal().
 */
#include "framework/myLabel.h"

myLabel::myLabel(QWidget* parent)
    : QLabel(parent)
{
}

void myLabel::mouseReleaseEvent(QMouseEvent*)
{
    emit labelSignal();
}
