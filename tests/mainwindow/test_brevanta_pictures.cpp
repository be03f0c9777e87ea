// Pictures the web API client delivers to the main window: stored on a
// worker, then handed to the binding's receiver on the GUI thread, only
// while that receiver is still there.
#include "ClientWatch.h"
#include "DecodeWatch.h"
#include "PictureSamples.h"
#include "TestSupport.h"

#include "core/CDatabind.h"
#include "core/PictureFiles.h"
#include "core/ThreadPool.h"
#include "framework/BannaControl.h"
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using testsupport::DecodeWatch;
using testsupport::DispatchedReplies;

namespace {

// A receiver as the status holder is one: an object first, then the interface.
class Receiver : public QObject, public CPictureUpdata
{
public:
    explicit Receiver(int* calls = nullptr)
        : external(calls)
    {
    }
    void updatePicture(QString filePath, int tag) override
    {
        delivered.append({filePath, tag});
        onGui = QThread::currentThread() == QCoreApplication::instance()->thread();
        if (external)
            ++*external;
    }
    QList<QPair<QString, int>> delivered;
    bool onGui = false;
    int* external;
};

QByteArray encode(const QImage& image, const char* format)
{
    return testsupport::encodedImage(image, format);
}

// Ramps at 16 bits a channel: small as PNG, 8 bytes of pixels a pixel.
QImage deepRamps(int side)
{
    return testsupport::rampPicture(side, QImage::Format_RGBA64);
}

QStringList picturesOnDisk()
{
    return QDir(QDir::tempPath()).entryList({"*.png", "*.JPG"}, QDir::Files);
}

} // namespace

class TestBrevantaPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void storedThenHandedOn_data();
    void storedThenHandedOn();
    void receiverGoneWhileStored_data();
    void receiverGoneWhileStored();
    void windowGoneWhileStored();

private:
    // Delivers bytes as the web API client does; the binding goes with its
    // reply right after the signal.
    void deliver(const QByteArray& bytes, CPictureUpdata* receiver, int tag);
    // Until a picture delivered after everything before it has been handed on.
    bool markerHandedOn();

    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaPictures::initTestCase()
{
    // One worker: a picture delivered later is handed on after an earlier one.
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return 1u; };
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    const DispatchedReplies startUp(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up's banners are stored as pictures too: they land first.
    QVERIFY(startUp.wait(qob::MsgIndexBanner));
    // The start-up's banners and covers, which are stored as files too, are
    // in before the cases count files.
    auto* carousel = window->findChild<BannaControl*>();
    QVERIFY(carousel);
    QVERIFY(QTest::qWaitFor([carousel] { return carousel->picturesPending() == 0; }, 30000));
    QVERIFY(
        QTest::qWaitFor([this] { return window->findChildren<QNetworkAccessManager*>().isEmpty(); }, 30000));
}

void TestBrevantaPictures::init()
{
    for (const QString& file : picturesOnDisk())
        QFile::remove(QDir::tempPath() + "/" + file);
}

void TestBrevantaPictures::deliver(const QByteArray& bytes, CPictureUpdata* receiver, int tag)
{
    auto binding = std::make_unique<CDatabind>();
    binding->init(receiver, tag);
    window->on_pictureMessage(binding.get(), bytes);
}

bool TestBrevantaPictures::markerHandedOn()
{
    Receiver marker;
    deliver(testsupport::encodedPicture("PNG", QSize(4, 4), Qt::red), &marker, 0);
    return QTest::qWaitFor([&marker] { return !marker.delivered.isEmpty(); }, 60000);
}

void TestBrevantaPictures::storedThenHandedOn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix"); // empty: nothing stored, nobody told
    QTest::newRow("png, 16 bits a channel") << encode(deepRamps(2048), "PNG") << ".png";
    QTest::newRow("jpg") << testsupport::encodedPicture("JPG", QSize(640, 480), Qt::blue) << ".JPG";
    QTest::newRow("cut short") << encode(deepRamps(2048), "PNG").left(20000) << QString();
    QTest::newRow("no picture") << QByteArray("<html>not found</html>") << QString();
}

void TestBrevantaPictures::storedThenHandedOn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    DecodeWatch watch;
    watch.holdNext();
    Receiver receiver;
    deliver(bytes, &receiver, 5);
    QVERIFY(receiver.delivered.isEmpty()); // not while the signal is delivered
    if (!suffix.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked); // the GUI thread turns while the picture is decoded
        QVERIFY(receiver.delivered.isEmpty());
    }
    watch.release();
    QVERIFY(markerHandedOn());
    QVERIFY(!watch.anyOnGuiThread());
    if (suffix.isEmpty()) {
        QVERIFY(receiver.delivered.isEmpty());
        QCOMPARE(picturesOnDisk().size(), 1); // the marker's
        return;
    }
    QCOMPARE(receiver.delivered.size(), 1);
    QVERIFY(receiver.onGui);
    const QString path = receiver.delivered.first().first;
    QCOMPARE(receiver.delivered.first().second, 5);
    QVERIFY2(path.endsWith(suffix), qPrintable(path));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    if (suffix == ".png") {
        const QImage original = QImage::fromData(bytes);
        QVERIFY(QImage(path) == original);
        QVERIFY2(QFileInfo(path).size() <= 2 * bytes.size() + 4096,
                 qPrintable(QString::number(QFileInfo(path).size())));
    }
}

void TestBrevantaPictures::receiverGoneWhileStored_data()
{
    QTest::addColumn<bool>("beforeDelivery"); // else while the picture is decoded
    QTest::newRow("while stored") << false;
    QTest::newRow("before the picture came") << true;
}

void TestBrevantaPictures::receiverGoneWhileStored()
{
    QFETCH(bool, beforeDelivery);
    DecodeWatch watch;
    watch.holdNext();
    int calls = 0;
    auto* receiver = new Receiver(&calls);
    auto binding = std::make_unique<CDatabind>();
    binding->init(receiver, 1);
    if (beforeDelivery)
        delete receiver;
    window->on_pictureMessage(binding.get(), encode(deepRamps(1024), "PNG"));
    binding.reset();
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    if (!beforeDelivery)
        delete receiver;
    watch.release();
    QVERIFY(markerHandedOn());
    QCOMPARE(calls, 0);
    QCOMPARE(picturesOnDisk().size(), 2); // stored all the same
}

// The last case: the window goes while a picture is stored for it.
void TestBrevantaPictures::windowGoneWhileStored()
{
    DecodeWatch watch;
    watch.holdNext();
    int calls = 0;
    Receiver receiver(&calls);
    deliver(encode(deepRamps(1024), "PNG"), &receiver, 1);
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    window.reset();
    watch.release();
    QObject marker;
    bool markerBack = false;
    qob::storeDownloadedPictureLater(testsupport::encodedPicture("PNG", QSize(4, 4), Qt::red), &marker,
                                     [&markerBack](const QString&) { markerBack = true; });
    QTRY_VERIFY_WITH_TIMEOUT(markerBack, 60000);
    QCOMPARE(calls, 0);
}

QTEST_MAIN(TestBrevantaPictures)
#include "test_brevanta_pictures.moc"
