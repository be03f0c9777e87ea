#include "framework/zhemuwidget.h"

zhemuwidget::zhemuwidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
}

zhemuwidget::~zhemuwidget() = default;

void zhemuwidget::paintEvent(QPaintEvent*)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0, 0));
    setPalette(pal);
    setAutoFillBackground(true);
    setWindowOpacity(0.7);
}
