#pragma once

#include <QColor>
#include <QRegion>

class QImage;

class QWidget;

// Without a compositing manager the X server shows the clear parts of a
// translucent window black. Once called, wherever none runs when a
// translucent top-level window is shown, the window is cut to the pixels it
// paints (one that paints nothing shows nothing) and its half-clear pixels
// are backed by its panel's colour; the cut follows what it paints later (a
// picture that arrives, another page, a resize). Where one runs, the window
// is left as it is.
void shapeTranslucentWindows();

// What the window paints, its children included, over nothing: without its
// mask and without the panel colour it may be backed with.
QImage paintedByWindow(QWidget* window);

// The pixels of a rendered window that are not fully clear.
QRegion paintedRegion(const QImage& rendered);

// The colour most of those pixels have, without their translucency.
QColor panelColour(const QImage& rendered);
