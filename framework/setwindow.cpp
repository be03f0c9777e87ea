#include "framework/setwindow.h"

#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

setwindow::setwindow(QWidget* parent)
    : QWidget(parent)
{
    ensureFrameworkResources();
    ui.setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup);
    opaque = !useTranslucentBackground(this);
    ui.pushButton->setCursor(Qt::PointingHandCursor);
    ui.pushButton_2->setCursor(Qt::PointingHandCursor);
}

// The toolkit's popup handling, telling the creator when a press outside
// closes the popup.
void setwindow::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    if (windowType() != Qt::Popup)
        return;
    event->accept();
    QWidget* w;
    while ((w = QApplication::activePopupWidget()) && w != this) {
        w->close();
        if (QApplication::activePopupWidget() == w)
            w->hide();
    }
    if (!rect().contains(event->pos())) {
        emit hide_login_btn();
        close();
    }
}

void setwindow::paintEvent(QPaintEvent*)
{
    // The pages' own panel colour, without their translucency.
    if (opaque)
        QPainter(this).fillRect(rect(), QColor(46, 44, 39));
}
