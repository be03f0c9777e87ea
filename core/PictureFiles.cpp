#include "core/PictureFiles.h"

#include "core/ThreadPool.h"
#include "platform/Logging.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QRandomGenerator>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace qob {

std::atomic<void (*)()> pictureDecodeWatcher{nullptr};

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

// The decoder's own pixel format, as its header announces it: 16 bits a
// channel doubles what 8 take.
static qint64 decodedBytes(const QByteArray& bytes, const QSize& size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    const QImage::Format format = QImageReader(&buffer).imageFormat();
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(size.width()) * size.height() * qMax(depth, 32) / 8;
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
    if (size.isValid() && !sideAllowed(size, maxSide))
        return true;
    return size.isValid() && decodedBytes(bytes, size) > kMaxDecodedPictureBytes;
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

QImage storedForm(QImage image)
{
    // The screen shows 8 bits a channel, and the GUI thread would convert 16
    // bits at every decode, which costs more than the decode itself.
    switch (image.format()) {
    case QImage::Format_Grayscale16:
        image = image.convertToFormat(QImage::Format_Grayscale8);
        break;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    const QSize kept = image.size().boundedTo(QSize(kMaxStoredPictureSide, kMaxStoredPictureSide));
    // Each side on its own: every widget stretches the whole picture over its
    // face, so the proportions of the file never show.
    if (kept != image.size())
        image = image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

static QString storeAs(const QByteArray& bytes, const char* format, const QString& suffix)
{
    // Only the named format: the reader would otherwise take any format it
    // recognises (a GIF would be stored as ".png").
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (!reader.size().isValid() || pictureTooLarge(bytes))
        return QString();
    if (auto watcher = pictureDecodeWatcher.load())
        watcher();
    QImage image = reader.read();
    if (image.isNull())
        return QString();
    image = storedForm(std::move(image));
    // Encoded in memory first: a full disk then fails one checked write and
    // never the encoder half-way, which leaks in Qt's PNG writer; and a
    // picture whose last bytes stayed in the file's buffer is not kept.
    // PNG at quality 100 is PNG without compression: a 4096 x 4096 picture of
    // 16 bits a channel became a 134 MB file. The default stays lossless.
    QByteArray encoded;
    QBuffer out(&encoded);
    const int quality = qstrcmp(format, "PNG") == 0 ? -1 : 100;
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, format, quality))
        return QString();
    image = QImage(); // the decoded pixels go before the file is written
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

namespace {

std::atomic<int> g_jobs{0};

struct PictureJob
{
    PictureJob() { ++g_jobs; }
    ~PictureJob() { --g_jobs; }
    PictureJob(const PictureJob&) = delete;
    PictureJob& operator=(const PictureJob&) = delete;

    QByteArray bytes;
    QPointer<QObject> requester;
    std::function<void(const QString&)> done;
    QString path;
};

// One picture at a time, in the order they came: a decoded 4096 x 4096
// picture of 16 bits a channel takes 128 MB, and a page of them must not
// take that once per worker.
std::mutex g_storeLock;
std::deque<std::unique_ptr<PictureJob>> g_waiting;
bool g_storing = false;
std::condition_variable g_storeEnded;

// Where finished pictures are handed back: an object of the GUI thread that
// lives as long as the application. A worker posts to it under the lock, so a
// picture finished while the application ends is dropped, not posted to a
// destroyed object.
std::mutex g_deliveryLock;
QObject* g_delivery = nullptr;

class PictureDelivery : public QObject
{
public:
    using QObject::QObject;
    // The application ends: pictures not begun are dropped, and the one
    // being stored is waited for, so that no worker decodes while the
    // program's own statics go.
    ~PictureDelivery() override
    {
        {
            std::lock_guard<std::mutex> lock(g_deliveryLock);
            g_delivery = nullptr;
        }
        std::deque<std::unique_ptr<PictureJob>> dropped;
        std::unique_lock<std::mutex> lock(g_storeLock);
        dropped.swap(g_waiting);
        g_storeEnded.wait(lock, [] { return !g_storing; });
    }
};

QObject* deliveryPoint()
{
    std::lock_guard<std::mutex> lock(g_deliveryLock);
    if (!g_delivery && QCoreApplication::instance())
        g_delivery = new PictureDelivery(QCoreApplication::instance());
    return g_delivery;
}

void handBack(std::unique_ptr<PictureJob> job)
{
    std::lock_guard<std::mutex> lock(g_deliveryLock);
    if (!g_delivery)
        return;
    // The job is destroyed on the GUI thread with the event that carries it:
    // its guard and callback never change hands between threads again.
    auto deliver = [shared = std::shared_ptr<PictureJob>(job.release())] {
        if (shared->requester)
            shared->done(shared->path);
    };
    QMetaObject::invokeMethod(g_delivery, std::move(deliver), Qt::QueuedConnection);
}

void storeInTurn(std::unique_ptr<PictureJob> job)
{
    while (job) {
        job->path = storeDownloadedPicture(job->bytes);
        job->bytes.clear();
        handBack(std::move(job));
        std::lock_guard<std::mutex> lock(g_storeLock);
        if (g_waiting.empty()) {
            g_storing = false;
            g_storeEnded.notify_all();
            return;
        }
        job = std::move(g_waiting.front());
        g_waiting.pop_front();
    }
}

} // namespace

int picturesBeingStored()
{
    return g_jobs;
}

void storeDownloadedPictureLater(const QByteArray& bytes, QObject* requester,
                                 std::function<void(const QString& path)> done)
{
    auto job = std::make_unique<PictureJob>();
    job->bytes = bytes;
    job->requester = requester;
    job->done = std::move(done);
    ThreadPool* pool = ThreadPool::instance();
    if (!deliveryPoint() || pool->workerCount() == 0) {
        // No worker (a system that reports no hardware threads) or no event
        // loop to hand back to: stored here, handed back as the pool would.
        job->path = storeDownloadedPicture(job->bytes);
        job->bytes.clear();
        if (!QCoreApplication::instance()) {
            if (job->requester)
                job->done(job->path);
            return;
        }
        handBack(std::move(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_storeLock);
        if (g_storing) {
            g_waiting.push_back(std::move(job));
            return;
        }
        g_storing = true;
    }
    auto carried = std::make_shared<std::unique_ptr<PictureJob>>(std::move(job));
    pool->enqueue([carried] { storeInTurn(std::move(*carried)); });
}

} // namespace qob
