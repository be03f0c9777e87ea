// The picture road: download, store as a new file, hand the path to the
// receiver named by the binding; failures release the binding once.
#include "TestSupport.h"

#include "core/CDatabind.h"
#include "core/PictureFiles.h"
#include "net/HttpMgr.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using qob::HttpMgr;

namespace {

struct Receiver : CPictureUpdata
{
    void updatePicture(QString filePath, int tag) override { calls.append({filePath, tag}); }
    QList<QPair<QString, int>> calls;
};

// Counts its own destruction, to prove a binding is released exactly once.
struct CountedBind : CDatabind
{
    explicit CountedBind(int* counter) : counter(counter) {}
    ~CountedBind() override { ++*counter; }
    int* counter;
};

// Plays the main window's part on the picture road: store, then invoke;
// on an error, release the binding.
class PictureSink : public QObject
{
public:
    PictureSink()
    {
        connect(HttpMgr::instance(), &HttpMgr::pictureMessage, this, [](QObjectUserData* b, const QByteArray& bytes) {
            const QString path = qob::storeDownloadedPicture(bytes);
            if (!path.isEmpty() && b)
                static_cast<CDatabind*>(b)->invoke(path);
        });
        connect(HttpMgr::instance(), &HttpMgr::pictureErrorMessage, this,
                [](QObjectUserData* b, const QString&) { delete b; });
    }
};

QStringList picturesOnDisk()
{
    return QDir(QDir::tempPath()).entryList({"*.png", "*.JPG"}, QDir::Files);
}

} // namespace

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

private:
    ServiceFixture m_fixture;
    std::unique_ptr<PictureSink> m_sink;
};

void TestPictures::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_sink = std::make_unique<PictureSink>();
}

void TestPictures::init()
{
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
    QTest::newRow("gif") << QByteArray("gif") << QString();
    QTest::newRow("garbage") << QByteArray("garbage") << QString();
}

void TestPictures::storedByFormat()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, suffix);
    m_fixture.service().script("/pic", standin::Reply::picture(format));
    Receiver receiver;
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
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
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
    QTRY_VERIFY(HttpMgr::instance()->hasNoPending());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
    QCOMPARE(released, 1);
    QCOMPARE(delivered.count(), 0);
    QVERIFY(receiver.calls.isEmpty());
}

void TestPictures::refusedWithoutAddressOrBinding()
{
    m_fixture.service().clearRequests();
    CDatabind bind;
    QCOMPARE(HttpMgr::instance()->downloadPicture(m_fixture.service().origin() + "/pic", nullptr), 1);
    QCOMPARE(HttpMgr::instance()->downloadPicture(QString(), &bind), 1);
    QTest::qWait(100);
    QVERIFY(m_fixture.service().requests().isEmpty());
    QVERIFY(HttpMgr::instance()->hasNoPending());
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
        for (QChar c : name)
            QVERIFY(c.isLetterOrNumber() && c.unicode() < 128);
        names.insert(name);
    }
    QCOMPARE(names.size(), 200);
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
