#include "PictureSamples.h"

#include <QBuffer>
#include <QImage>

namespace testsupport {

QByteArray encodedPicture(const char* format, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

namespace {
void appendLe16(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}
} // namespace

QByteArray craftedGif(QSize screen, QSize frame)
{
    QByteArray bytes("GIF89a");
    appendLe16(bytes, screen.width());
    appendLe16(bytes, screen.height());
    bytes.append("\x80\x00\x00", 3); // a global table of two colours
    bytes.append("\x00\x00\x00\xff\xff\xff", 6);
    bytes.append('\x2c'); // the frame, at (0, 0)
    appendLe16(bytes, 0);
    appendLe16(bytes, 0);
    appendLe16(bytes, frame.width());
    appendLe16(bytes, frame.height());
    bytes.append('\0');
    bytes.append("\x02\x02\x4c\x01\x00", 5); // code size 2: clear, one pixel, end
    bytes.append('\x3b');
    return bytes;
}

QColor middleColour(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return QColor();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool nearColour(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace testsupport
