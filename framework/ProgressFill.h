#pragma once

#include <QtGlobal>

// Width of the filled part of a picture progress bar. QProgressBar accepts
// any value while the range is empty, and reset() leaves the value below the
// minimum: both fill nothing, and a value past the maximum fills the width.
inline int progressFillWidth(int width, int value, int minimum, int maximum)
{
    if (maximum <= minimum)
        return 0;
    const double fraction = qBound(0.0, (double(value) - minimum) / (double(maximum) - minimum), 1.0);
    return int(width * fraction);
}
