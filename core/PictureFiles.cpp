#include "core/PictureFiles.h"

#include "core/Logging.h"

#include <QDir>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

namespace qob {

static bool sideAllowed(const QSize& size, int maxSide = kMaxPictureSide)
{
    return size.width() <= maxSide && size.height() <= maxSide;
}

static QSize readerSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).size();
}

static bool isGif(const QByteArray& bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

// A GIF is drawn on the logical screen its header names (bytes 6 to 9,
// little-endian), and the decoder allocates that whole screen for the first
// frame, while the reader reports the frame. Invalid for a header cut short.
static QSize gifScreenSize(const QByteArray& bytes)
{
    if (bytes.size() < 10)
        return QSize();
    const auto byte = [&bytes](int i) { return int(uchar(bytes.at(i))); };
    return QSize(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8);
}

QSize announcedPictureSize(const QByteArray& bytes)
{
    if (!isGif(bytes))
        return readerSize(bytes);
    const QSize screen = gifScreenSize(bytes);
    // A side of 0 leaves the screen to the first frame, which the reader reports.
    return screen.isValid() ? screen.expandedTo(readerSize(bytes)) : screen;
}

bool pictureTooLarge(const QByteArray& bytes, qint64 maxBytes, int maxSide)
{
    if (bytes.size() > maxBytes)
        return true;
    // The screen alone first: a GIF refused by its header reaches no decoder.
    if (isGif(bytes)) {
        const QSize screen = gifScreenSize(bytes);
        if (screen.isValid() && !sideAllowed(screen, maxSide))
            return true;
    }
    const QSize size = announcedPictureSize(bytes);
    return size.isValid() && !sideAllowed(size, maxSide);
}

QString randomPictureName()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name;
    name.reserve(20);
    for (int i = 0; i < 20; ++i)
        name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return name;
}

std::unique_ptr<QFile> createNewTempPictureFile(const QString& suffix)
{
    const QString folder = QDir::tempPath();
    // A temporary folder that does not exist reads as an empty path: the
    // pictures would land in the root folder.
    if (folder.isEmpty()) {
        qCWarning(lcPicture) << "no temporary folder, no picture file created";
        return nullptr;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto file = std::make_unique<QFile>(folder + "/" + randomPictureName() + suffix);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        if (!file->exists())
            break; // the folder refuses writing; another name will not help
    }
    qCWarning(lcPicture) << "no new picture file could be created in" << folder;
    return nullptr;
}

static QString storeAs(const QByteArray& bytes, const char* format, const QString& suffix)
{
    // Only the named format: the reader would otherwise take any format it
    // recognises (a GIF would be stored as ".png").
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (bytes.size() > kMaxPictureBytes || !reader.size().isValid() || !sideAllowed(reader.size()))
        return QString();
    const QImage image = reader.read();
    if (image.isNull())
        return QString();
    // Encoded in memory first: a full disk then fails one checked write and
    // never the encoder half-way, which leaks in Qt's PNG writer; and a
    // picture whose last bytes stayed in the file's buffer is not kept.
    QByteArray encoded;
    QBuffer out(&encoded);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, format, 100))
        return QString();
    auto file = createNewTempPictureFile(suffix);
    if (!file)
        return QString();
    const bool written = file->write(encoded) == encoded.size() && file->flush();
    file->close();
    if (!written || file->error() != QFileDevice::NoError) {
        qCWarning(lcPicture) << "picture file not written:" << file->errorString();
        file->remove();
        return QString();
    }
    return file->fileName();
}

QString storeDownloadedPicture(const QByteArray& bytes)
{
    QString path = storeAs(bytes, "PNG", QStringLiteral(".png"));
    if (path.isEmpty())
        path = storeAs(bytes, "JPG", QStringLiteral(".JPG"));
    return path;
}

} // namespace qob
