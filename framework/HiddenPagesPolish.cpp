#include "framework/HiddenPagesPolish.h"
#include "framework/PixmapWarmup.h"

#include <QApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QWidget>

#include <utility>

namespace {

bool onHiddenPage(const QWidget* page)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
    return stack && stack->currentWidget() != page;
}

void polish(QWidget* widget)
{
    QEvent polish(QEvent::Polish);
    QCoreApplication::sendEvent(widget, &polish);
}

template <typename Visit>
void forEachChild(QWidget* widget, Visit visit)
{
    for (QObject* child : widget->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            visit(static_cast<QWidget*>(child));
    }
}

} // namespace

HiddenPagesPolish::HiddenPagesPolish(QWidget* window)
    : QObject(window)
    , window(window)
{
    qApp->installEventFilter(this);
}

void HiddenPagesPolish::settle()
{
    if (!std::exchange(collecting, false))
        return;
    qApp->removeEventFilter(this);
    // The pictures of what is polished now, decoded side by side on workers
    // rather than one after another on the GUI thread.
    QStringList pictures;
    forEachShownHeld(window, [&pictures](QWidget* widget) {
        for (const QString& path : pixmapwarmup::picturesOf(widget->styleSheet()))
            if (!pictures.contains(path))
                pictures << path;
    });
    pixmapwarmup::warm(pictures);
    sort(window);
}

template <typename Visit>
void HiddenPagesPolish::forEachShownHeld(QWidget* widget, Visit visit)
{
    if (onHiddenPage(widget))
        return;
    if (held.contains(widget))
        visit(widget);
    forEachChild(widget, [this, &visit](QWidget* child) { forEachShownHeld(child, visit); });
}

// In the order Qt polishes them, each widget before its children.
void HiddenPagesPolish::sort(QWidget* widget)
{
    if (onHiddenPage(widget)) {
        watch(widget);
        return;
    }
    if (held.remove(widget))
        polish(widget);
    forEachChild(widget, [this](QWidget* child) { sort(child); });
}

void HiddenPagesPolish::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    forEachChild(widget, [this](QWidget* child) { watch(child); });
}

bool HiddenPagesPolish::hidden(const QWidget* widget) const
{
    for (; widget && widget != window; widget = widget->parentWidget()) {
        if (onHiddenPage(widget))
            return true;
    }
    return false;
}

// A page now current whose own stack and every stack around it show their
// current pages: its widgets and those of the current pages within it.
void HiddenPagesPolish::release(QWidget* widget)
{
    widget->removeEventFilter(this);
    if (held.remove(widget))
        polish(widget);
    forEachChild(widget, [this](QWidget* child) {
        if (!onHiddenPage(child))
            release(child);
    });
}

bool HiddenPagesPolish::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish: {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (collecting ? !window->isAncestorOf(widget) : !hidden(widget)) {
            if (!collecting)
                widget->removeEventFilter(this);
            return false;
        }
        held.insert(watched);
        return true;
    }
    // A stack raises the page it is about to show: the first moment at
    // which the page's widgets can be polished before they show.
    case QEvent::ZOrderChange:
    case QEvent::Show:
        if (!collecting && qobject_cast<QStackedWidget*>(static_cast<QWidget*>(watched)->parentWidget())
            && !hidden(static_cast<QWidget*>(watched)))
            release(static_cast<QWidget*>(watched));
        return false;
    default:
        return false;
    }
}
