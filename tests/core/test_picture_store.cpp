// Downloaded pictures stored on a worker: what reaches a decoder, how the file
// is written, and what the GUI thread sees of it (the result, later, and only
// while the one who asked is still there).
#include "DecodeWatch.h"
#include "PictureSamples.h"

#include "core/PictureFiles.h"
#include "core/ThreadPool.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using testsupport::DecodeWatch;

namespace {

QByteArray encode(const QImage& image, const char* format)
{
    return testsupport::encodedImage(image, format);
}

// 128 MB of pixels at 16 bits a channel (64 MB at 8), as the pictures that
// held the GUI thread for seconds.
QImage ramps(int side, QImage::Format format)
{
    return testsupport::rampPicture(side, format);
}

const QByteArray& deepPng()
{
    static const QByteArray bytes = encode(ramps(4096, QImage::Format_RGBA64), "PNG");
    return bytes;
}

// The largest of 16 bits a channel within the decoded bound.
const QByteArray& deepestAllowedPng()
{
    static const QByteArray bytes = encode(ramps(2896, QImage::Format_RGBA64), "PNG");
    return bytes;
}

const QByteArray& plainPng()
{
    static const QByteArray bytes = encode(ramps(4096, QImage::Format_RGB32), "PNG");
    return bytes;
}

QStringList picturesOnDisk()
{
    return QDir(QDir::tempPath()).entryList({"*.png", "*.JPG"}, QDir::Files);
}

struct Requester : QObject
{
    int calls = 0;
    QString path;
    QThread* calledOn = nullptr;
};

} // namespace

class TestPictureStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hostilePictures_data();
    void hostilePictures();
    void guiThreadTurnsWhileAPictureIsDecoded();
    void requesterDestroyedWhileStoring();
    void jpgStillStoredAsJpg();
    void storedWithoutWorkers();
    void onePictureAtATime();
    void applicationEndsWhileAPictureIsStored();
    void storedFormKeepsWhatIsShown_data();
    void storedFormKeepsWhatIsShown();

private:
    std::unique_ptr<DecodeWatch> m_watch;
};

void TestPictureStore::initTestCase()
{
    // One worker: a picture queued later is handed back after an earlier one,
    // which lets a test know that the earlier one's turn has passed.
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return 1u; };
}

void TestPictureStore::init()
{
    for (const QString& file : picturesOnDisk())
        QFile::remove(QDir::tempPath() + "/" + file);
    m_watch = std::make_unique<DecodeWatch>();
}

void TestPictureStore::cleanup()
{
    // A held decoder must not outlive a failed case.
    m_watch.reset();
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return 1u; };
}

void TestPictureStore::hostilePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decoded"); // a decoder ran on them
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("asItCame"); // else at 8 bits a channel, 1600 a side at most

    // Its pixels would take 128 MB: refused from its header.
    QTest::newRow("4096 a side, 16 bits a channel") << deepPng() << false << false << false;
    QTest::newRow("2896 a side, 16 bits a channel") << deepestAllowedPng() << true << true << false;
    QTest::newRow("4096 a side, 8 bits a channel") << plainPng() << true << true << false;
    QTest::newRow("cut short") << plainPng().left(plainPng().size() / 2) << true << false << false;
    QTest::newRow("no picture") << QByteArray(4096, 'x') << false << false << false;
    QTest::newRow("4097 pixels wide")
        << encode(QImage(4097, 8, QImage::Format_RGB32), "PNG") << false << false << false;
    QTest::newRow("4097 pixels high")
        << encode(QImage(8, 4097, QImage::Format_RGB32), "PNG") << false << false << false;
    // Bytes after a picture's end are no part of it; the bound counts them.
    QByteArray padded = encode(ramps(64, QImage::Format_RGB32), "PNG");
    padded.append(QByteArray(int(qob::kMaxPictureBytes + 1 - padded.size()), '\0'));
    QTest::newRow("10 MB and one byte") << padded << false << false << false;
    QByteArray full = encode(ramps(64, QImage::Format_RGB32), "PNG");
    full.append(QByteArray(int(qob::kMaxPictureBytes - full.size()), '\0'));
    QTest::newRow("10 MB") << full << true << true << true;
    QTest::newRow("1600 a side, 8 bits a channel")
        << encode(ramps(1600, QImage::Format_RGB32), "PNG") << true << true << true;
}

void TestPictureStore::hostilePictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decoded);
    QFETCH(bool, stored);
    QFETCH(bool, asItCame);
    Requester requester;
    qob::storeDownloadedPictureLater(bytes, &requester, [&requester](const QString& path) {
        ++requester.calls;
        requester.path = path;
        requester.calledOn = QThread::currentThread();
    });
    QTRY_COMPARE_WITH_TIMEOUT(requester.calls, 1, 300000);
    QCOMPARE(requester.calledOn, QCoreApplication::instance()->thread());
    QCOMPARE(m_watch->decodes() > 0, decoded);
    QVERIFY(!m_watch->anyOnGuiThread());
    if (!stored) {
        QCOMPARE(requester.path, QString());
        QVERIFY(picturesOnDisk().isEmpty());
        return;
    }
    QVERIFY2(requester.path.endsWith(".png"), qPrintable(requester.path));
    const QImage original = QImage::fromData(bytes);
    const QImage reloaded(requester.path);
    if (asItCame) {
        // Lossless, at its own depth: the same pixels come back.
        QCOMPARE(reloaded.size(), original.size());
        QCOMPARE(reloaded.depth(), original.depth());
        QVERIFY(reloaded == original);
    } else {
        // What the screen can show of it, cheap to decode again.
        QCOMPARE(reloaded.size(), original.size().boundedTo(QSize(1600, 1600)));
        QCOMPARE(reloaded.depth(), 32);
        QVERIFY(testsupport::drawnAlike(reloaded, original));
    }
    // Compressed: about the download's size, far from the pixels' own.
    const qint64 fileSize = QFileInfo(requester.path).size();
    const qint64 pixelBytes = qint64(original.sizeInBytes());
    const qint64 picturePart = qMin<qint64>(bytes.size(), encode(original, "PNG").size());
    QVERIFY2(
        fileSize <= 2 * picturePart + 4096,
        qPrintable(QStringLiteral("%1 bytes stored for a picture of %2").arg(fileSize).arg(picturePart)));
    QVERIFY(fileSize * 10 < pixelBytes);
}

// The decoder is held on its worker; meanwhile the GUI thread's timers fire.
void TestPictureStore::guiThreadTurnsWhileAPictureIsDecoded()
{
    m_watch->holdNext();
    Requester requester;
    qob::storeDownloadedPictureLater(plainPng(), &requester, [&requester](const QString& path) {
        ++requester.calls;
        requester.path = path;
    });
    QCOMPARE(requester.calls, 0); // never on the caller's stack
    QTRY_COMPARE(m_watch->held(), 1);
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    QCOMPARE(requester.calls, 0);
    m_watch->release();
    QTRY_COMPARE_WITH_TIMEOUT(requester.calls, 1, 120000);
    QVERIFY(!requester.path.isEmpty());
}

void TestPictureStore::requesterDestroyedWhileStoring()
{
    m_watch->holdNext();
    int reachedGone = 0;
    auto* gone = new Requester;
    QPointer<Requester> watch(gone);
    // Reading its member after it is gone is what AddressSanitizer catches.
    qob::storeDownloadedPictureLater(
        plainPng(), gone, [gone, &reachedGone](const QString&) { reachedGone += 1 + gone->calls; });
    QTRY_COMPARE(m_watch->held(), 1);
    delete gone;
    QVERIFY(watch.isNull());
    m_watch->release();

    // Queued behind it on the one worker, so handed back after it.
    Requester marker;
    qob::storeDownloadedPictureLater(encode(ramps(16, QImage::Format_RGB32), "PNG"), &marker,
                                     [&marker](const QString& path) {
                                         ++marker.calls;
                                         marker.path = path;
                                     });
    QTRY_COMPARE_WITH_TIMEOUT(marker.calls, 1, 120000);
    QCOMPARE(reachedGone, 0);
    // Stored all the same: the file is made before anyone is asked.
    QCOMPARE(picturesOnDisk().size(), 2);
}

void TestPictureStore::jpgStillStoredAsJpg()
{
    const QImage image = ramps(256, QImage::Format_RGB32);
    Requester requester;
    qob::storeDownloadedPictureLater(encode(image, "JPG"), &requester, [&requester](const QString& path) {
        ++requester.calls;
        requester.path = path;
    });
    QTRY_COMPARE(requester.calls, 1);
    QVERIFY2(requester.path.endsWith(".JPG"), qPrintable(requester.path));
    QCOMPARE(QImageReader(requester.path).format(), QByteArray("jpeg"));
    QCOMPARE(QImage(requester.path).size(), image.size());
    QVERIFY(m_watch->decodes() >= 1);
    QVERIFY(!m_watch->anyOnGuiThread());
}

// A system that reports no hardware threads gets a pool without workers,
// which never runs a task: the picture is still stored and handed back.
void TestPictureStore::storedWithoutWorkers()
{
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return 0u; };
    Requester requester;
    qob::storeDownloadedPictureLater(encode(ramps(16, QImage::Format_RGB32), "PNG"), &requester,
                                     [&requester](const QString& path) {
                                         ++requester.calls;
                                         requester.path = path;
                                     });
    QCOMPARE(requester.calls, 0); // handed back later, as with a worker
    QTRY_COMPARE(requester.calls, 1);
    QVERIFY(requester.path.endsWith(".png"));
    QVERIFY(QFile::exists(requester.path));
}

// Each decoded picture of the largest kind takes 128 MB: a page of them is
// stored one after the other, in order, however many workers wait.
void TestPictureStore::onePictureAtATime()
{
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return 4u; };
    m_watch->holdNext();
    Requester requesters[3];
    QStringList order;
    for (int i = 0; i < 3; ++i)
        qob::storeDownloadedPictureLater(encode(ramps(64 + i, QImage::Format_RGB32), "PNG"), &requesters[i],
                                         [&order, i](const QString& path) {
                                             QVERIFY(!path.isEmpty());
                                             order.append(QString::number(i));
                                         });
    QTRY_COMPARE(m_watch->held(), 1);
    QTest::qWait(200); // time enough for an idle worker to start the next
    QCOMPARE(m_watch->decodes(), 1);
    m_watch->release();
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, QStringList({"0", "1", "2"}));
    QCOMPARE(m_watch->decodes(), 3);
}

// The worker is not left decoding while the program's statics go: the
// picture under way is finished, stored, and the program ends normally.
void TestPictureStore::applicationEndsWhileAPictureIsStored()
{
    QTemporaryDir folder;
    QFile picture(folder.filePath("deep.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(deepestAllowedPng());
    picture.close();
    QTemporaryDir childTemp;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", childTemp.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(PICTURE_EXIT_CHILD, {picture.fileName()});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList stored = QDir(childTemp.path()).entryList({"*.png"}, QDir::Files);
    QCOMPARE(stored.size(), 1);
    QVERIFY(testsupport::drawnAlike(QImage(childTemp.filePath(stored.first())),
                                    QImage::fromData(deepestAllowedPng())));
}

void TestPictureStore::storedFormKeepsWhatIsShown_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("kept");
    QTest::addColumn<int>("depth");       // bits a pixel
    QTest::addColumn<bool>("samePixels"); // else only drawn alike
    const QImage plain = ramps(300, QImage::Format_RGB32);
    QImage translucent(64, 64, QImage::Format_ARGB32);
    translucent.fill(QColor(200, 30, 90, 120));
    QImage deepTranslucent(64, 64, QImage::Format_RGBA64);
    deepTranslucent.fill(QColor(200, 30, 90, 120));
    QImage grey16(64, 64, QImage::Format_Grayscale16);
    grey16.fill(QColor(90, 90, 90));
    QTest::newRow("8 bits, small") << plain << QSize(300, 300) << 32 << true;
    QTest::newRow("8 bits, translucent") << translucent << QSize(64, 64) << 32 << true;
    QTest::newRow("8 bits, at the bound")
        << ramps(1600, QImage::Format_RGB32) << QSize(1600, 1600) << 32 << true;
    QTest::newRow("one past the bound, wide")
        << ramps(1601, QImage::Format_RGB32).copy(0, 0, 1601, 20) << QSize(1600, 20) << 32 << false;
    QTest::newRow("tall") << ramps(3000, QImage::Format_RGB32).copy(0, 0, 40, 3000) << QSize(40, 1600) << 32
                          << false;
    QTest::newRow("large") << ramps(4096, QImage::Format_RGB32) << QSize(1600, 1600) << 32 << false;
    QTest::newRow("16 bits, opaque")
        << ramps(300, QImage::Format_RGBA64).convertToFormat(QImage::Format_RGBX64) << QSize(300, 300) << 32
        << false;
    QTest::newRow("16 bits, translucent") << deepTranslucent << QSize(64, 64) << 32 << false;
    QTest::newRow("16 bits, grey") << grey16 << QSize(64, 64) << 8 << false;
    QTest::newRow("16 bits, large") << ramps(2896, QImage::Format_RGBA64) << QSize(1600, 1600) << 32 << false;
}

void TestPictureStore::storedFormKeepsWhatIsShown()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, kept);
    QFETCH(int, depth);
    QFETCH(bool, samePixels);
    const QImage stored = qob::storedForm(picture);
    QCOMPARE(stored.size(), kept);
    QCOMPARE(stored.depth(), depth);
    QCOMPARE(stored.hasAlphaChannel(), picture.hasAlphaChannel());
    if (samePixels)
        QVERIFY(stored == picture);
    else
        QVERIFY(testsupport::drawnAlike(stored, picture));
}

QTEST_MAIN(TestPictureStore)
#include "test_picture_store.moc"
