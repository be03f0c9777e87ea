/*
 * Two panels painted from pictures: one stretches its background and adds a centred picture, the
 * other draws unscaled from the top left corner.
 */
#include "framework/myWidget.h"

#include "framework/FrameworkResources.h"

#include <QPainter>
#include <QPixmap>

myWidget::myWidget(QWidget* parent)
    : QWidget(parent)
{
    ensureFrameworkResources();
}

void myWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), QPixmap(backgroundImage));
    if (!showCentred)
        return;
    const QPixmap centred(QStringLiteral(":/ui/connect_bg.png"));
    // A 600 wide picture on an 800 wide panel starts at 100; a larger one starts at a negative
    // offset and is cut on both sides.
    painter.drawPixmap((width() - centred.width()) / 2, (height() - centred.height()) / 2, centred);
}

myWidget2::myWidget2(QWidget* parent)
    : QWidget(parent)
{
    ensureFrameworkResources();
}

void myWidget2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/ui/btn_bg.png")));
}
