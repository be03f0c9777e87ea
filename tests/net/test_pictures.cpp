// The picture road: download, store as a new file, hand the path to the
// receiver named by the binding; failures release the binding once.
#include "PictureSamples.h"
#include "TestSupport.h"

#include "core/CDatabind.h"
#include "core/PictureFiles.h"
#include "net/HttpMgr.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace testsupport;
using qob::HttpMgr;

namespace {

// Keeps path and tag together in arrival order, so a test can tell which file went to which
// binding. Every binding initialised with the same receiver adds to the same list.
struct Receiver : CPictureUpdata
{
    void updatePicture(QString filePath, int tag) override { calls.append({filePath, tag}); }
    QList<QPair<QString, int>> calls;
};

// Counts its own destruction, to prove a binding is released exactly once.
struct CountedBind : CDatabind
{
    // The counter is only pointed to, so it must outlive the binding. The tests declare it as a
    // local and see the binding released before they return.
    explicit CountedBind(int* counter)
        : counter(counter)
    {
    }
    ~CountedBind() override { ++*counter; }
    int* counter;
};

// Plays the main window's part on the picture road: store, then invoke;
// on an error, release the binding.
class PictureSink : public QObject
{
public:
    // Both connections have the sink as their context and end with it. The delivery slot does not
    // delete the binding, while the error slot does. pictureBodyBound() still expects one release
    // after a stored picture, so a delete added to the delivery slot would make two.
    PictureSink()
    {
        connect(HttpMgr::instance(), &HttpMgr::pictureMessage, this,
                [](QObjectUserData* b, const QByteArray& bytes) {
                    // An empty path means the bytes were not kept, as for a GIF or garbage. The
                    // receiver is then not called at all, rather than called with an empty path.
                    const QString path = qob::storeDownloadedPicture(bytes);
                    if (!path.isEmpty() && b)
                        static_cast<CDatabind*>(b)->invoke(path);
                });
        connect(HttpMgr::instance(), &HttpMgr::pictureErrorMessage, this,
                [](QObjectUserData* b, const QString&) { delete b; });
    }
};

// Returns bare file names, so callers must put the directory in front. Any matching file in the
// temp directory counts, and the exact counts in the tests rely on nothing else writing pictures
// there meanwhile.
QStringList picturesOnDisk()
{
    return QDir(QDir::tempPath()).entryList({"*.png", "*.JPG"}, QDir::Files);
}

} // namespace

// One service and one sink serve the whole run. What a row changes in the bounds, on disk or in
// the scripts is put back by init() before the next, so rows do not depend on their order.
class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void storedByFormat_data();
    void storedByFormat();
    void failedDownloadReleasesBindingOnce();
    void refusedWithoutAddressOrBinding();
    void unboundBindingIsHarmless();
    void twentyPicturesInOneTurnGiveTwentyFiles();
    void randomNamesAreWellFormed();
    void nonWebAddressFailsLikeADownload_data();
    void nonWebAddressFailsLikeADownload();
    void pictureBodyBound_data();
    void pictureBodyBound();
    void hugePictureRefusedUndecoded();
    void sizeReadFromTheHeader_data();
    void sizeReadFromTheHeader();
    void fullDiskKeepsNoPicture_data();
    void fullDiskKeepsNoPicture();

private:
    ServiceFixture m_fixture;
    // Declared after the fixture and so destroyed before it.
    std::unique_ptr<PictureSink> m_sink;
};

void TestPictures::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    // Connected before any test creates its QSignalSpy. Slots run in the order they were
    // connected, so once a spy has counted a delivery, the sink has already stored the picture and
    // called the receiver. The tests check both without a further wait.
    m_sink = std::make_unique<PictureSink>();
}

// Qt Test runs this before every test function and every data row, but after the row's _data
// function. Scripts therefore belong in the test body: set in a _data function, they would be
// cleared here.
void TestPictures::init()
{
    // Back to the defaults, or the small bound of a pictureBodyBound() row would refuse the
    // pictures of later tests.
    HttpMgr::setTransferBounds(HttpMgr::TransferBounds());
    for (const QString& f : picturesOnDisk())
        QFile::remove(QDir::tempPath() + "/" + f);
    m_fixture.service().clearScripts();
}

void TestPictures::storedByFormat_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("suffix"); // empty: nothing stored, receiver not called
    QTest::newRow("png") << QByteArray("png") << ".png";
    QTest::newRow("jpeg") << QByteArray("jpg") << ".JPG";
    // The download itself succeeds here and in the next row. It is the store that turns the bytes
    // down, so pictureMessage is still expected.
    QTest::newRow("gif") << QByteArray("gif") << QString();
    QTest::newRow("garbage") << QByteArray("garbage") << QString();
}

void TestPictures::storedByFormat()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, suffix);
    m_fixture.service().script("/pic", standin::Reply::picture(format));
    Receiver receiver;
    // On the heap, because a return of 0 from downloadPicture() means the binding has been taken
    // over. The test must not delete it.
    auto* bind = new CDatabind;
    bind->init(&receiver, 7);
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", bind), 0);
    QTRY_COMPARE(delivered.count(), 1);
    if (suffix.isEmpty()) {
        QVERIFY(receiver.calls.isEmpty());
        QVERIFY(picturesOnDisk().isEmpty());
        return;
    }
    QCOMPARE(receiver.calls.size(), 1);
    const QString path = receiver.calls.first().first;
    QCOMPARE(receiver.calls.first().second, 7);
    QVERIFY(path.endsWith(suffix));
    // Both sides are made absolute before the comparison, so it is the directory that counts and
    // not the way it is spelt.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Decodes the file again: a path with the right suffix but a broken content gives a null
    // image.
    QVERIFY(!QImage(path).isNull());
}

void TestPictures::failedDownloadReleasesBindingOnce()
{
    m_fixture.service().script("/nopic", standin::Reply::httpError(404));
    int released = 0;
    Receiver receiver;
    auto* bind = new CountedBind(&released);
    bind->init(&receiver, 1);
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    QSignalSpy failed(HttpMgr::instance(), &HttpMgr::pictureErrorMessage);
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/nopic", bind), 0);
    QTRY_COMPARE(failed.count(), 1);
    // The order matters for an exact count: first the request is gone, then the deferred deletes
    // run, then a short wait leaves room for anything still queued. Counting right after the
    // signal would miss a second release that comes with the clean-up.
    QTRY_VERIFY(HttpMgr::instance()->hasNoPending());
    // Carries out pending deleteLater() calls now, so that a release tied to the end of such an
    // object has happened before the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
    QCOMPARE(released, 1);
    QCOMPARE(delivered.count(), 0);
    QVERIFY(receiver.calls.isEmpty());
}

// A return of 1 means refused on the spot, with the binding left to the caller. That is why a
// binding on the stack will do here: were it taken over and deleted, the test would break.
void TestPictures::refusedWithoutAddressOrBinding()
{
    m_fixture.service().clearRequests();
    CDatabind bind;
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", nullptr), 1);
    QCOMPARE(HttpMgr::instance()->downloadPicture(QString(), &bind), 1);
    QVERIFY(HttpMgr::instance()->hasNoPending());
    QVERIFY(m_fixture.nothingSent());
}

void TestPictures::unboundBindingIsHarmless()
{
    CDatabind bind;
    bind.invoke("/nowhere.png"); // no receiver: nothing happens
    m_fixture.service().script("/pic", standin::Reply::picture("png"));
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", new CDatabind), 0);
    QTRY_COMPARE(delivered.count(), 1);
    QCOMPARE(picturesOnDisk().size(), 1); // stored all the same
}

// A clock-seeded generator gives every picture of one instant the same name,
// so each overwrote the last. Names must differ and files must stay apart.
void TestPictures::twentyPicturesInOneTurnGiveTwentyFiles()
{
    m_fixture.service().script("/pic", standin::Reply::picture("png"));
    Receiver receiver;
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    // The loop never returns to the event loop, so all twenty requests are asked for in one turn.
    // The index serves as the tag and tells the bindings apart afterwards.
    for (int i = 0; i < 20; ++i) {
        auto* bind = new CDatabind;
        bind->init(&receiver, i);
        HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", bind);
    }
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 20, 15000);
    QCOMPARE(receiver.calls.size(), 20);
    QSet<QString> paths;
    QSet<int> tags;
    for (const auto& call : receiver.calls) {
        paths.insert(call.first);
        tags.insert(call.second);
    }
    // Three separate proofs: twenty different paths mean no name came twice, twenty different tags
    // mean each binding was invoked once, and twenty files mean none was overwritten.
    QCOMPARE(paths.size(), 20);
    QCOMPARE(tags.size(), 20);
    QCOMPARE(picturesOnDisk().size(), 20);
}

void TestPictures::randomNamesAreWellFormed()
{
    QSet<QString> names;
    for (int i = 0; i < 200; ++i) {
        const QString name = qob::randomPictureName();
        QCOMPARE(name.size(), 20);
        // isLetterOrNumber() alone would accept letters such as U+00E9. The bound of 128 narrows
        // it to ASCII letters and digits.
        for (QChar c : name)
            QVERIFY(c.isLetterOrNumber() && c.unicode() < 128);
        names.insert(name);
    }
    QCOMPARE(names.size(), 200);
}

void TestPictures::nonWebAddressFailsLikeADownload_data()
{
    QTest::addColumn<QString>("address");
    // Qt's network layer can open file:, qrc: and data: addresses by itself, so such rows could
    // bring back bytes without any web server if they were passed on to it.
    QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("resource") << QStringLiteral(":/images/logo.png");
    QTest::newRow("qrc") << QStringLiteral("qrc:/images/logo.png");
    QTest::newRow("data") << QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    QTest::newRow("relative") << QStringLiteral("banner/1.png");
    // The scheme is right, but nothing stands between the second and third slash, so the host is
    // empty. A check of the scheme alone would let it through.
    QTest::newRow("https without host") << QStringLiteral("https:///banner/1.png");
}

void TestPictures::nonWebAddressFailsLikeADownload()
{
    QFETCH(QString, address);
    // Forgets the requests of earlier tests, so that the count of 1 at the end stands for the real
    // picture alone and shows that the refused address never reached the service.
    m_fixture.service().clearRequests();
    int released = 0;
    Receiver receiver;
    auto* bind = new CountedBind(&released);
    bind->init(&receiver, 3);
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    QSignalSpy failed(HttpMgr::instance(), &HttpMgr::pictureErrorMessage);
    QCOMPARE(HttpMgr::instance()->downloadPicture(address, bind), 0); // the binding is taken over
    // Nothing is under way although the call returned 0: the failure is still to be reported, but
    // no request stands behind it.
    QVERIFY(HttpMgr::instance()->hasNoPending());
    QCOMPARE(failed.count(), 0); // like a failed download: later, not inside the call
    QCOMPARE(released, 0);
    QTRY_COMPARE(failed.count(), 1);
    // The pointer type is registered by name only.
    QCOMPARE(*static_cast<QObjectUserData* const*>(failed.first().at(0).constData()),
             static_cast<QObjectUserData*>(bind));
    QVERIFY(!failed.first().at(1).toString().isEmpty());
    QCOMPARE(released, 1); // by the receiver, during the signal

    // A real picture behind it: by its arrival nothing more is due.
    m_fixture.service().script("/pic", standin::Reply::picture("png"));
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", new CDatabind), 0);
    QTRY_COMPARE(delivered.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(released, 1);
    // The one stored picture belongs to the second binding, which has no receiver. A call recorded
    // here could only come from the refused address.
    QVERIFY(receiver.calls.isEmpty());
    QCOMPARE(m_fixture.service().requests().size(), 1);
    QCOMPARE(picturesOnDisk().size(), 1);
}

void TestPictures::pictureBodyBound_data()
{
    QTest::addColumn<standin::Reply>("reply");
    QTest::addColumn<qint64>("bound"); // 0: the default of 10 MB
    QTest::addColumn<bool>("stored");
    const QByteArray png = standin::samplePicture("png");
    QTest::newRow("endless stream") << standin::Reply::endlessStream() << qint64(0) << false;
    // The bound is inclusive: a body of exactly png.size() bytes is stored, as the next row shows,
    // and one more byte makes it fail. The extra byte comes after the complete picture, so the
    // length alone decides.
    QTest::newRow("one byte over") << standin::Reply::raw(png + '\0', "image/png") << qint64(png.size())
                                   << false;
    QTest::newRow("at the bound") << standin::Reply::raw(png, "image/png") << qint64(png.size()) << true;
    // Only a 2xx reply carries the picture; redirects stay on https.
    const QByteArray real = m_fixture.service().origin().toUtf8() + "/real.png";
    QTest::newRow("redirect to https") << standin::Reply::redirect(real) << qint64(0) << true;
    QTest::newRow("redirect to http")
        << standin::Reply::redirect("http://" + real.mid(8)) << qint64(0) << false;
    // The target is the very path that answers with the redirect, so following it would never come
    // to an end.
    QTest::newRow("endless redirects")
        << standin::Reply::redirect(m_fixture.service().origin().toUtf8() + "/pic") << qint64(0) << false;
    // The body is a complete picture here and in the 404 row. Only the status differs from an
    // accepted reply, so a check of the body alone would store it.
    standin::Reply choices = standin::Reply::raw(png, "image/png");
    choices.status = 300;
    QTest::newRow("300 with a picture") << choices << qint64(0) << false;
    standin::Reply missing = standin::Reply::raw(png, "image/png");
    missing.status = 404;
    QTest::newRow("404 with a picture") << missing << qint64(0) << false;
}

void TestPictures::pictureBodyBound()
{
    QFETCH(standin::Reply, reply);
    QFETCH(qint64, bound);
    QFETCH(bool, stored);
    // Rows with 0 keep the defaults that init() has just set. The others change the picture bound
    // only.
    if (bound > 0) {
        HttpMgr::TransferBounds bounds;
        bounds.pictureBytes = bound;
        HttpMgr::setTransferBounds(bounds);
    }
    m_fixture.service().script("/pic", reply);
    m_fixture.service().script("/real.png", standin::Reply::raw(standin::samplePicture("png"), "image/png"));
    int released = 0;
    Receiver receiver;
    auto* bind = new CountedBind(&released);
    bind->init(&receiver, 4);
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    QSignalSpy failed(HttpMgr::instance(), &HttpMgr::pictureErrorMessage);
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", bind), 0);
    // Waits for either outcome, since the sum reaches 1 with the first signal. The checks below
    // then tell which of the two it was.
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count() + failed.count(), 1, 30000);
    QTRY_VERIFY(HttpMgr::instance()->hasNoPending());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Holds for both outcomes: after a failure the sink deletes the binding, and after a delivery
    // it must be gone as well once the request has been cleaned up.
    QCOMPARE(released, 1);
    QCOMPARE(receiver.calls.size(), stored ? 1 : 0);
    QCOMPARE(picturesOnDisk().size(), stored ? 1 : 0);
    QCOMPARE(failed.count(), stored ? 0 : 1);
    // The link must be closed too. Otherwise the endless stream could go on sending after its
    // failure had been reported.
    QTRY_COMPARE(m_fixture.service().openConnections(), 0);
}

// 12000 x 12000 pixels in about half a megabyte: decoding it would take more
// than half a gigabyte and seconds of the GUI thread.
void TestPictures::hugePictureRefusedUndecoded()
{
    const QByteArray huge = standin::plainPng(12000, 12000);
    // Far below the default bound of 10 MB, so the refusal comes from the announced pixels and not
    // from the length of the body.
    QVERIFY(huge.size() < 1024 * 1024);
    QCOMPARE(qob::announcedPictureSize(huge), QSize(12000, 12000));
    m_fixture.service().script("/huge.png", standin::Reply::raw(huge, "image/png"));
    int released = 0;
    Receiver receiver;
    auto* bind = new CountedBind(&released);
    bind->init(&receiver, 5);
    QSignalSpy delivered(HttpMgr::instance(), &HttpMgr::pictureMessage);
    QSignalSpy failed(HttpMgr::instance(), &HttpMgr::pictureErrorMessage);
    // Started after the picture has been built, so the growth covers the download and the refusal
    // but not the making of the sample.
    PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/huge.png", bind), 0);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 30000);
    // At four bytes a pixel, 12000 x 12000 takes 576,000,000 bytes, several times the 100 MB
    // allowed here. A decode anywhere on the way would show.
    QVERIFY2(memory.growthKb() < 100 * 1024, qPrintable(QString::number(memory.growthKb()) + " kB"));
    // Garbage is delivered and then turned down by the store. A picture with too many pixels
    // already fails in HttpMgr and never reaches the sink.
    QCOMPARE(delivered.count(), 0);
    QCOMPARE(released, 1);
    QVERIFY(receiver.calls.isEmpty());
    QVERIFY(picturesOnDisk().isEmpty());
    QTRY_VERIFY(HttpMgr::instance()->hasNoPending());
}

void TestPictures::sizeReadFromTheHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("300 x 200") << standin::plainPng(300, 200) << QSize(300, 200) << false;
    QTest::newRow("4096 x 4096") << standin::plainPng(4096, 4096) << QSize(4096, 4096) << false;
    // A picture of only 4097 pixels is too large: the limit holds for each side, not for the area.
    // 4096 x 4096 in the row above is still accepted.
    QTest::newRow("4097 wide") << standin::plainPng(4097, 1) << QSize(4097, 1) << true;
    QTest::newRow("4097 high") << standin::plainPng(1, 4097) << QSize(1, 4097) << true;
    QTest::newRow("12000 x 12000") << standin::plainPng(12000, 12000) << QSize(12000, 12000) << true;
    QTest::newRow("small jpg") << standin::samplePicture("jpg") << QSize(24, 16) << false;
    // Bytes without a readable size are not called too large. Callers must not take false to mean
    // that the bytes are a picture.
    QTest::newRow("no picture") << standin::samplePicture("garbage") << QSize() << false;
    // Too large by its length alone, with no size to be read. pictureTooLarge() therefore covers
    // both the bytes and the pixels.
    QTest::newRow("over 10 MB") << QByteArray(qob::kMaxPictureBytes + 1, 'x') << QSize() << true;
    // A GIF decodes onto the screen its header names, whatever its frames.
    QTest::newRow("gif 16000 x 16000 in 35 bytes")
        << testsupport::craftedGif(QSize(16000, 16000)) << QSize(16000, 16000) << true;
    QTest::newRow("gif 4097 wide") << testsupport::craftedGif(QSize(4097, 16)) << QSize(4097, 16) << true;
    QTest::newRow("gif 4097 high") << testsupport::craftedGif(QSize(16, 4097)) << QSize(16, 4097) << true;
    QTest::newRow("gif 4096 x 4096") << testsupport::craftedGif(QSize(4096, 4096)) << QSize(4096, 4096)
                                     << false;
    QTest::newRow("gif 16 x 16") << testsupport::craftedGif(QSize(16, 16), QSize(16, 16)) << QSize(16, 16)
                                 << false;
    // No screen: the decoder takes the first frame's.
    QTest::newRow("gif without a screen, frame 5000 x 5000")
        << testsupport::craftedGif(QSize(0, 0), QSize(5000, 5000)) << QSize(5000, 5000) << true;
    // In a GIF the signature takes six bytes, the screen width two and the height two. Nine bytes
    // end in the middle of the height, so no size may be reported.
    QTest::newRow("gif header cut short")
        << testsupport::craftedGif(QSize(16000, 16000)).left(9) << QSize() << false;
}

// The shared check, and the store behind the picture road refusing the same
// pictures without decoding them.
void TestPictures::sizeReadFromTheHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, tooLarge);
    QCOMPARE(qob::announcedPictureSize(bytes), size);
    QCOMPARE(qob::pictureTooLarge(bytes), tooLarge);
    // An empty QSize() is not valid and is skipped. The limit is 60,000 pixels: 4097 x 1 is still
    // decoded for comparison, while the GIF of 4097 x 16, with 65,552 pixels, is not.
    if (size.isValid() && size.width() * size.height() <= 300 * 200) {
        // The stand-in's pictures are real ones: the large ones would decode too.
        QCOMPARE(QImage::fromData(bytes).size(), size);
    }
    if (tooLarge) {
        PeakMemoryWatch memory;
        QVERIFY(memory.valid());
        // Called directly, without HttpMgr in front: the store has to refuse such pictures by
        // itself and leave no file behind.
        QCOMPARE(qob::storeDownloadedPicture(bytes), QString());
        QVERIFY2(memory.growthKb() < 50 * 1024, qPrintable(QString::number(memory.growthKb()) + " kB"));
        QVERIFY(picturesOnDisk().isEmpty());
    }
}

void TestPictures::fullDiskKeepsNoPicture_data()
{
    QTest::addColumn<QByteArray>("format");
    // At three colour bytes a pixel, a side of 40 holds 4,800 bytes of noise and a side of 200
    // holds 120,000. QFile buffers 16 kB, so the first can wait there whole and the second cannot.
    QTest::addColumn<int>("side");  // of a picture of noise, which hardly compresses
    // Must stay below the encoded size of the row's picture, or the store would succeed and the
    // row would prove nothing.
    QTest::addColumn<int>("limit"); // the bytes a file of this process may hold
    // All of it would wait in the file's write buffer until the close.
    QTest::newRow("png within the write buffer") << QByteArray("PNG") << 40 << 1024;
    QTest::newRow("jpg within the write buffer") << QByteArray("JPG") << 40 << 1024;
    // Larger: a write on the way fails.
    QTest::newRow("png past the write buffer") << QByteArray("PNG") << 200 << 4096;
    QTest::newRow("jpg past the write buffer") << QByteArray("JPG") << 200 << 4096;
}

void TestPictures::fullDiskKeepsNoPicture()
{
    QFETCH(QByteArray, format);
    QFETCH(int, side);
    QFETCH(int, limit);
    QImage image(side, side, QImage::Format_RGB32);
    // Seeded with the side, so each run makes the same pixels and the encoded size does not vary.
    QRandomGenerator noise(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, noise.generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format.constData(), 100));
    // Stored while there is room.
    const QString stored = qob::storeDownloadedPicture(bytes);
    // Shows that these very bytes can be stored, so the empty path further down is due to the
    // limit and nothing else.
    QVERIFY(!stored.isEmpty());
    // Removed at once, because the last check expects no picture at all on disk.
    QVERIFY(QFile::remove(stored));

    // The disk is full once a file holds limit bytes; the write that would
    // pass it fails instead of ending the process.
    QString path;
    {
        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // the store can act on. It has to be set before the limit is lowered.
        const auto savedAction = std::signal(SIGXFSZ, SIG_IGN);
        // Set up before the limit changes, so that the old state also comes back when a QCOMPARE
        // below returns early. The limit is lifted first and the signal action restored after it.
        // The inner block ends before the checks, so the results are reported without the limit,
        // which holds for every file the process writes.
        auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedAction);
        });
        struct rlimit full = saved;
        // Only the soft limit is lowered. The hard one stays as it was, which lets the guard raise
        // the soft limit again without special rights.
        full.rlim_cur = rlim_t(limit);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        path = qob::storeDownloadedPicture(bytes);
    }
    QCOMPARE(path, QString());
    // An empty path is not enough: whatever was created or partly written before the failure must
    // be gone too.
    QVERIFY(picturesOnDisk().isEmpty());
}

// Supplies main() with the application object, whose event loop the QTRY waits keep running while
// the downloads proceed.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
