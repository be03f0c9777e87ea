#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace testsupport {

// A picture of one colour, encoded as "PNG" or "JPG".
QByteArray encodedPicture(const char* format, QSize size, QColor colour);

// A GIF of 35 bytes (two colours, one frame at the top left) whose header
// names `screen` as its logical screen; `frame` is the frame's size.
QByteArray craftedGif(QSize screen, QSize frame = QSize(1, 1));

// The colour in the middle of a stored picture (invalid when it reads as none).
QColor middleColour(const QString& path);

// Whether two colours are within a JPEG's rounding of each other.
bool nearColour(QColor a, QColor b);

} // namespace testsupport
