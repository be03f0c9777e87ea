#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace testsupport {

// A picture of one colour, encoded as "PNG" or "JPG".
QByteArray encodedPicture(const char* format, QSize size, const QColor& colour);

// The picture encoded in `format`, as a download would bring it.
QByteArray encodedImage(const QImage& image, const char* format);

// Smooth ramps of `side` a side: a few hundred kilobytes as PNG, however
// many megabytes of pixels (8 bytes a pixel in Format_RGBA64, else 4).
QImage rampPicture(int side, QImage::Format format);

// A GIF of 35 bytes (two colours, one frame at the top left) whose header
// names `screen` as its logical screen; `frame` is the frame's size.
QByteArray craftedGif(QSize screen, QSize frame = QSize(1, 1));

// The colour in the middle of a stored picture (invalid when it reads as none).
QColor middleColour(const QString& path);

// Whether two colours are within a JPEG's rounding of each other.
bool nearColour(const QColor& a, const QColor& b);

// Whether a stored picture, stretched over the original's size, shows the
// original's colours on a grid of 9 x 9 points.
bool drawnAlike(const QImage& stored, const QImage& original);

} // namespace testsupport
