#include "platform/FramelessHitTest.h"

#include <QWidget>

namespace platform {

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

    const QWidget* child = in.titleBar->childAt(local);
    if (!child || in.ignoreList.contains(child))
        return HitCaption;
    return HitNone;
}

} // namespace platform
