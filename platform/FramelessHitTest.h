#pragma once

#include <QList>
#include <QPoint>

class QWidget;

namespace platform {

// Answers of the frameless hit test; the values are the classic non-client
// codes, so tables and logs read the same on every platform.
enum HitCode
{
    HitNone = 0,
    HitCaption = 2,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

struct HitTestInput
{
    QPoint screenPos; // device pixels
    int left = 0;     // window rectangle in device pixels,
    int top = 0;      // right and bottom exclusive
    int right = 0;
    int bottom = 0;
    int borderWidth = 5; // device pixels, not scaled
    bool resizeable = false;
    bool horizontallyResizeable = false; // minimum width != maximum width
    bool verticallyResizeable = false;   // minimum height != maximum height
    double devicePixelRatio = 1.0;
    const QWidget* titleBar = nullptr;
    QList<const QWidget*> ignoreList;
};

// Which part of a frameless window a screen point falls on. Border bands win
// over the title bar; on the title bar only its free area and the listed
// children count as caption, so other children keep their clicks. A title
// bar hidden with its page (a stack's other page) still marks the caption
// rectangle; there the current page's bare points and plain panels count.
HitCode frameHitTest(const HitTestInput& in);

// Edge codes only (no title-bar test).
HitCode borderHitTest(const HitTestInput& in);

} // namespace platform
