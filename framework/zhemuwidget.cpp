#include "framework/zhemuwidget.h"

#include "framework/Backdrop.h"

zhemuwidget::zhemuwidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
}

zhemuwidget::~zhemuwidget() = default;

void zhemuwidget::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, 0.7, QColor(0, 0, 0, 0));
}
