/*
 * Makes sample pictures, through Qt's encoders or byte by byte, and compares pictures by their
 * colours. encodedPicture goes through encodedImage, which saves into a memory buffer. drawnAlike
 * samples both pictures at the same relative places and judges them with nearColour, so their
 * sizes may differ.
 */
#include "PictureSamples.h"

#include <QBuffer>
#include <QImage>

namespace testsupport {

QByteArray encodedImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray encodedPicture(const char* format, QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encodedImage(image, format);
}

QImage rampPicture(int side, QImage::Format format)
{
    // The loop writes pixels of 8 or 4 bytes only, so every format but RGBA64 becomes RGB32.
    QImage image(side, side, format == QImage::Format_RGBA64 ? format : QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        if (format == QImage::Format_RGBA64) {
            auto* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
            // Channels fit up to a side of 4096: x = 4095 gives 65520 here and 255 in the other
            // branch. Beyond that they wrap around.
            for (int x = 0; x < side; ++x)
                line[x] = QRgba64::fromRgba64(quint16(x * 16), quint16(y * 16), quint16((x + y) * 8), 0xffff);
        } else {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = qRgb(x / 16, y / 16, (x + y) / 32);
        }
    }
    return image;
}

namespace {
void appendLe16(QByteArray& bytes, int value)
{
    // Low byte first: 300 is written as 2c 01.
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
    // The data holds one pixel even when `frame` names a larger size, so the length stays the
    // same.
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

bool nearColour(const QColor& a, const QColor& b)
{
    // Alpha is not compared here; drawnAlike checks it separately.
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

bool drawnAlike(const QImage& stored, const QImage& original)
{
    if (stored.isNull() || original.isNull())
        return false;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            // Tenths 1 to 9 stay inside the picture: a width of 100 is sampled at 10, 20 and so on
            // up to 90.
            const QColor seen = stored.pixelColor(stored.width() * i / 10, stored.height() * j / 10);
            const QColor want = original.pixelColor(original.width() * i / 10, original.height() * j / 10);
            if (!nearColour(seen, want) || qAbs(seen.alpha() - want.alpha()) > 8)
                return false;
        }
    return true;
}

} // namespace testsupport
