/*
 * Turns text into a QR picture in two steps: libqrencode's symbol is copied into a two-colour
 * image, which is then enlarged, and a null image from the first step ends the second.
 */
#include "dialogs/payment/QrPicture.h"

#include <qrencode.h>

#include <memory>

namespace {

const int MinimumVersion = 2;

struct QrcodeFree
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage qrModuleImage(const QString& text)
{
    if (text.isEmpty())
        return QImage();
    const QByteArray bytes = text.toLocal8Bit();
    const std::unique_ptr<QRcode, QrcodeFree> code(
        QRcode_encodeString(bytes.constData(), MinimumVersion, QR_ECLEVEL_L, QR_MODE_8, 1));
    if (!code)
        return QImage();

    const int w = code->width;
    QImage image(w, w, QImage::Format_Indexed8);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < w; ++y) {
        // Each row is fetched anew because QImage pads rows to 4 bytes: 25 modules take 28.
        uchar* line = image.scanLine(y);
        // Only the lowest bit of a libqrencode module byte tells black from white; the others
        // describe the module's role.
        for (int x = 0; x < w; ++x)
            line[x] = (code->data[y * w + x] & 1) ? 1 : 0;
    }
    return image;
}

QPixmap qrPixmap(const QString& text, int width)
{
    const QImage modules = qrModuleImage(text);
    if (modules.isNull())
        return QPixmap();
    return QPixmap::fromImage(modules.scaledToWidth(width, Qt::FastTransformation));
}
