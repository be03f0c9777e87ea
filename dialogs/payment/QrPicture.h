#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// The QR symbol of text (local 8-bit encoding, version 2 at least, level L,
// 8-bit mode, case kept) with one pixel per module, black on white, no quiet
// zone. Null when text is empty or cannot be encoded.
QImage qrModuleImage(const QString& text);

// The same symbol scaled to the given width without smoothing, so every
// module stays a crisp block. Null when qrModuleImage is.
QPixmap qrPixmap(const QString& text, int width);
