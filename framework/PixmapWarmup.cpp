#include "framework/PixmapWarmup.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFuture>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QtConcurrent>

#include <vector>

namespace pixmapwarmup {

namespace {

// Each byte as two hexadecimal digits, low digit first, as Qt writes the
// numbers of its pixmap cache keys.
template <typename T>
QString hex(T value)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

} // namespace

QImage decode(const QString& path)
{
    QImage image(path);
    // QPixmap gives some palette pictures an alpha channel they lack: these
    // are left to it.
    if (image.isNull() || image.format() == QImage::Format_Indexed8)
        return QImage();
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Qt looks at the pixels of pictures of 32 bits and more only.
    if (image.depth() < 32)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QString cacheKey(const QString& path)
{
    const QFileInfo info(path);
    // The last number is the pixmap's kind: 0, a pixmap rather than a bitmap.
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
           + hex(static_cast<uint>(info.lastModified().toSecsSinceEpoch()))
           + hex(static_cast<quint64>(info.size())) + hex(0u);
}

void warm(const QStringList& paths)
{
    std::vector<std::pair<QString, QFuture<QImage>>> decodes;
    QPixmap cached;
    for (const QString& path : paths) {
        const QString key = cacheKey(path);
        if (!QPixmapCache::find(key, &cached))
            decodes.emplace_back(key, QtConcurrent::run(decode, path));
    }
    for (auto& [key, decoded] : decodes) {
        const QImage image = decoded.result();
        if (!image.isNull())
            QPixmapCache::insert(key, QPixmap::fromImage(image));
    }
}

QStringList picturesOf(const QString& styleSheet)
{
    static const QRegularExpression url(QStringLiteral(R"re(url\(\s*["']?(:/[^)"']+)["']?\s*\))re"));
    QStringList paths;
    for (auto match = url.globalMatch(styleSheet); match.hasNext();) {
        const QString path = match.next().captured(1).trimmed();
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

} // namespace pixmapwarmup
