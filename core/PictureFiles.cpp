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

QSize announcedPictureSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).size();
}

bool pictureTooLarge(const QByteArray& bytes, qint64 maxBytes, int maxSide)
{
    if (bytes.size() > maxBytes)
        return true;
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
    auto file = createNewTempPictureFile(suffix);
    if (!file)
        return QString();
    if (!image.save(file.get(), format, 100)) {
        file->remove();
        return QString();
    }
    file->close();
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
