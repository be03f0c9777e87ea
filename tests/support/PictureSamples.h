#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace testsupport {

// A picture of one colour, encoded as "PNG" or "JPG".
QByteArray encodedPicture(const char* format, QSize size, QColor colour);

// The colour in the middle of a stored picture (invalid when it reads as none).
QColor middleColour(const QString& path);

// Whether two colours are within a JPEG's rounding of each other.
bool nearColour(QColor a, QColor b);

} // namespace testsupport
