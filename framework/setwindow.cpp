#include "framework/setwindow.h"

#include "framework/FrameworkResources.h"

#include <QApplication>
#include <QMouseEvent>

setwindow::setwindow(QWidget* parent)
    : QWidget(parent)
{
    ensureFrameworkResources();
    ui.setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup);
    // Only its page's panel shows; without a compositing manager the window
    // is cut to that panel (shapeTranslucentWindows), not filled around it.
    setAttribute(Qt::WA_TranslucentBackground);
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

void setwindow::paintEvent(QPaintEvent*) {}
