#pragma once

#include <QColor>
#include <QRegion>

class QImage;

// Without a compositing manager the X server shows the clear parts of a
// translucent window black. Once called, wherever none runs when a
// translucent top-level window is shown or resized, the window is cut to the
// pixels it paints (one that paints nothing shows nothing) and its half-clear
// pixels are backed by its panel's colour; where one runs, the window is left
// as it is.
void shapeTranslucentWindows();

// The pixels of a rendered window that are not fully clear.
QRegion paintedRegion(const QImage& rendered);

// The colour most of those pixels have, without their translucency.
QColor panelColour(const QImage& rendered);
