// The largest pictures the bounds allow (at most 4096 pixels a side and 64 MB
// of decoded pixels: 2896 a side at 16 bits a channel, 4096 at 8; well within
// 10 MB as PNG), stored as a delivered picture is: on a
// worker and handed back, against the same store on the GUI thread. Prints,
// for each, the longest the GUI thread went without turning its event loop
// (a 1 ms timer's largest gap), the resident growth at its peak and after,
// and the stored file's size. Then what drawing the stored file costs the
// GUI thread (a paint-time QPixmap(path) or a style sheet's border-image
// loads it so): its first load, and a load again, as a later paint does,
// against the same picture kept as it came, at its own depth and size.
//   bench_picture_hold [runs]
#include "PictureSamples.h"
#include "core/PictureFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

long long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak resident size starts again from the present one.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray png(const QImage& image)
{
    return testsupport::encodedImage(image, "PNG");
}

QImage ramps(int side, bool deep)
{
    return testsupport::rampPicture(side, deep ? QImage::Format_RGBA64 : QImage::Format_RGB32);
}

struct Figures
{
    qint64 longestHoldMs = 0;
    qint64 totalMs = 0;
    long long peakGrowthKb = 0;
    long long afterGrowthKb = 0;
    qint64 fileBytes = 0;
};

// Runs `store` from the event loop, which calls back with the path once the
// picture is stored, and measures the GUI thread meanwhile.
Figures measure(const std::function<void(std::function<void(const QString&)>)>& store)
{
    malloc_trim(0);
    const long long before = statusKb("VmRSS:");
    resetPeak();
    Figures figures;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        figures.longestHoldMs = qMax(figures.longestHoldMs, now - lastTick);
        lastTick = now;
    });
    QEventLoop loop;
    QString stored;
    bool done = false;
    clock.start();
    ticker.start(1);
    QTimer::singleShot(0, [&] {
        store([&](const QString& path) {
            stored = path;
            done = true;
            loop.quit();
        });
    });
    if (!done)
        loop.exec();
    // The gap that ends with the store's return counts too.
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
    figures.totalMs = clock.elapsed();
    ticker.stop();
    figures.peakGrowthKb = statusKb("VmHWM:") - before;
    figures.afterGrowthKb = statusKb("VmRSS:") - before;
    figures.fileBytes = QFileInfo(stored).size();
    QFile::remove(stored);
    return figures;
}

// The first load of the file and a load again, in milliseconds.
std::pair<qint64, qint64> drawCost(const QString& path)
{
    QPixmapCache::clear();
    QElapsedTimer clock;
    clock.start();
    const QPixmap first(path);
    const qint64 firstMs = clock.restart();
    const QPixmap again(path);
    return {firstMs, clock.elapsed()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the client's entry sets them.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("TMPDIR", folder.path().toLocal8Bit());
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 3;

    struct Picture
    {
        const char* name;
        QByteArray bytes;
    };
    const Picture pictures[] = {{"2896 x 2896, 16 bits a channel", png(ramps(2896, true))},
                                {"4096 x 4096, 8 bits a channel", png(ramps(4096, false))}};
    for (const Picture& picture : pictures) {
        std::printf("%s: %.0f kB as PNG, %lld MB of pixels\n", picture.name, picture.bytes.size() / 1024.0,
                    QImage::fromData(picture.bytes).sizeInBytes() / (1024LL * 1024));
        const QByteArray bytes = picture.bytes;
        const std::pair<const char*, std::function<void(std::function<void(const QString&)>)>> roads[] = {
            {"on a worker   ",
             [&bytes, &app](std::function<void(const QString&)> done) {
                 qob::storeDownloadedPictureLater(bytes, &app, std::move(done));
             }},
            {"on GUI thread ",
             [&bytes](const std::function<void(const QString&)>& done) {
                 done(qob::storeDownloadedPicture(bytes));
             }},
        };
        for (const auto& road : roads)
            for (int run = 0; run < runs; ++run) {
                const Figures f = measure(road.second);
                std::printf("  %s run %d: longest GUI hold %5lld ms of %5lld ms, resident +%6.1f MB at peak, "
                            "+%6.1f MB after, file %8.1f kB\n",
                            road.first, run + 1, static_cast<long long>(f.longestHoldMs),
                            static_cast<long long>(f.totalMs), f.peakGrowthKb / 1024.0,
                            f.afterGrowthKb / 1024.0, f.fileBytes / 1024.0);
            }
        const QString asItCame = folder.filePath(QStringLiteral("as-it-came.png"));
        QImage::fromData(bytes).save(asItCame, "PNG");
        const QString asStored = qob::storeDownloadedPicture(bytes);
        for (int run = 0; run < runs; ++run) {
            const auto before = drawCost(asItCame);
            const auto now = drawCost(asStored);
            std::printf("  drawn, run %d: kept as it came (%dx%d) %4lld ms first, %4lld ms again; "
                        "as stored (%dx%d) %4lld ms first, %4lld ms again\n",
                        run + 1, QImage(asItCame).width(), QImage(asItCame).height(),
                        static_cast<long long>(before.first), static_cast<long long>(before.second),
                        QImage(asStored).width(), QImage(asStored).height(),
                        static_cast<long long>(now.first), static_cast<long long>(now.second));
        }
        QFile::remove(asItCame);
        QFile::remove(asStored);
    }
    return 0;
}
