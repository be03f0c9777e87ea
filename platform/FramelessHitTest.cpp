#include "platform/FramelessHitTest.h"

#include <QFrame>
#include <QWidget>

namespace platform {

namespace {

// A plain container (a panel of a form) rather than a widget with a use of
// its own.
bool isPanel(const QWidget* widget)
{
    const QMetaObject* type = widget->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject;
}

} // namespace

HitCode borderHitTest(const HitTestInput& in)
{
    if (!in.resizeable)
        return HitNone;
    const int x = in.screenPos.x();
    const int y = in.screenPos.y();
    const int b = in.borderWidth;
    const bool inLeft = x >= in.left && x < in.left + b;
    const bool inRight = x >= in.right - b && x < in.right;
    const bool inTop = y >= in.top && y < in.top + b;
    const bool inBottom = y >= in.bottom - b && y < in.bottom;

    HitCode code = HitNone;
    if (in.horizontallyResizeable) {
        if (inLeft)
            code = HitLeft;
        if (inRight)
            code = HitRight;
    }
    if (in.verticallyResizeable) {
        if (inBottom)
            code = HitBottom;
        if (inTop)
            code = HitTop;
    }
    if (in.horizontallyResizeable && in.verticallyResizeable) {
        if (inLeft && inBottom)
            code = HitBottomLeft;
        if (inRight && inBottom)
            code = HitBottomRight;
        if (inLeft && inTop)
            code = HitTopLeft;
        if (inRight && inTop)
            code = HitTopRight;
    }
    return code;
}

HitCode frameHitTest(const HitTestInput& in)
{
    const HitCode border = borderHitTest(in);
    if (border != HitNone)
        return border;
    if (!in.titleBar)
        return HitNone;

    const double r = in.devicePixelRatio > 0 ? in.devicePixelRatio : 1.0;
    // Truncation toward zero, as the device-to-logical conversion always did.
    const QPoint logical(int(in.screenPos.x() / r), int(in.screenPos.y() / r));
    const QPoint local = in.titleBar->mapFromGlobal(logical);
    if (!in.titleBar->rect().contains(local))
        return HitNone;

    // A title bar on a page that is not current keeps its rectangle, but what
    // lies there now is the current page's: its bare points and panels drag,
    // its other widgets keep their presses.
    const QWidget* window = in.titleBar->window();
    if (window != in.titleBar && !in.titleBar->isVisibleTo(window)) {
        const QWidget* under = window->childAt(window->mapFromGlobal(logical));
        if (!under || isPanel(under) || in.ignoreList.contains(under))
            return HitCaption;
        return HitNone;
    }

    const QWidget* child = in.titleBar->childAt(local);
    if (!child || in.ignoreList.contains(child))
        return HitCaption;
    return HitNone;
}

} // namespace platform
