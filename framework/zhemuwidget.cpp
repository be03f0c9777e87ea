/*
 * The layer starts as a frameless tool window, matching childLayer = false. Each coverParent call
 * checks for a compositing manager again, so the layer may change kind between showings, and
 * paintEvent and eventFilter follow childLayer.
 */
#include "framework/zhemuwidget.h"

#include "framework/Backdrop.h"
#include "platform/Compositing.h"

#include <QEvent>
#include <QPainter>

namespace {
const qreal kOpacity = 0.7;
}

zhemuwidget::zhemuwidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
}

zhemuwidget::~zhemuwidget() = default;

void zhemuwidget::coverParent()
{
    QWidget* owner = parentWidget();
    if (owner) {
        setChildLayer(!platform::compositingManagerRuns());
        if (childLayer) {
            // A child is placed in the parent's own coordinates, from (0, 0); the window form
            // needs the parent's position as well.
            setGeometry(owner->rect());
            raise();
        } else {
            setGeometry(owner->x(), owner->y(), owner->width(), owner->height());
        }
    }
    show();
}

void zhemuwidget::setChildLayer(bool child)
{
    if (child == childLayer)
        return;
    childLayer = child;
    // Changing the flags hides the widget, so coverParent must call show() afterwards.
    setWindowFlags(child ? Qt::Widget : Qt::FramelessWindowHint | Qt::Tool);
    setAutoFillBackground(false);
    // As a window it takes the presses over the page; as a child it must not
    // pass them on to the window under it, which would drag.
    setAttribute(Qt::WA_NoMousePropagation, child);
    // The parent is non-null here because coverParent calls this only with an owner. The filter
    // stays installed only while the layer is a child.
    if (child)
        parentWidget()->installEventFilter(this);
    else
        parentWidget()->removeEventFilter(this);
}

bool zhemuwidget::eventFilter(QObject* watched, QEvent* event)
{
    if (childLayer && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void zhemuwidget::paintEvent(QPaintEvent*)
{
    if (childLayer) {
        // 0.7 x 255 = 178.5 rounds to alpha 179.
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, qRound(kOpacity * 255)));
        return;
    }
    refreshBackdrop(this, kOpacity, QColor(0, 0, 0, 0));
}
