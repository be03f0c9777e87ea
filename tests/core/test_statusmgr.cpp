// Per-product status holders: made on demand by the session-state store,
// texts to bound labels, pictures through the picture delivery, dispatched by
// tag and kept for reuse.
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "core/CDatabind.h"
#include "core/PictureFiles.h"
#include "core/StatusMgr.h"
#include "framework/GameButton.h"
#include "net/HttpMgr.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;
using qob::AsynMgr;
using qob::HttpMgr;
using qob::StatusMgr;

namespace {

// Records calls in order, so a test can check the path, the slot and how often a picture was
// delivered.
struct Receiver : CPictureUpdata
{
    void updatePicture(QString filePath, int tag) override { calls.append({filePath, tag}); }
    QList<QPair<QString, int>> calls;
};

// Plays the mainButton window's part on the picture road: store, then invoke; on
// an error, release the binding.
class PictureSink : public QObject
{
public:
    PictureSink()
    {
        // Passing this as context ends the connection when the sink is destroyed. The binding may
        // be null, and an empty path means the bytes could not be stored; in both cases nothing is
        // invoked.
        connect(HttpMgr::instance(), &HttpMgr::pictureMessage, this,
                [](QObjectUserData* b, const QByteArray& bytes) {
                    const QString path = qob::storeDownloadedPicture(bytes);
                    if (!path.isEmpty() && b)
                        static_cast<CDatabind*>(b)->invoke(path);
                });
        // On an error the sink owns the binding and frees it; deleting a null one does nothing.
        connect(HttpMgr::instance(), &HttpMgr::pictureErrorMessage, this,
                [](QObjectUserData* b, const QString&) { delete b; });
    }
};

// Counts holders that are children of the store. A StatusMgr made on the stack by a test has no
// such parent and is not included.
int holderCount()
{
    return AsynMgr::instance()->findChildren<StatusMgr*>().size();
}

// What a tile received: its picture slots 1 and 0 are observable through the
// questions the holder may ask it.
QString tileState(GameButton& tile)
{
    // Two characters, slot 1 first: "1-" means slot 1 alone is filled, "-0" slot 0 alone, "10"
    // both and "--" neither.
    return QStringLiteral("%1%2").arg(tile.isUrlEmpty() ? "-" : "1").arg(tile.isUrlEmpty2() ? "-" : "0");
}

} // namespace

// The service and the sink last for the whole run, while init gives each test a new store, empty
// request records and a zero counter. Tests can therefore compare absolute counts.
class TestStatusMgr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void registryMakesOneHolderPerKey();
    void currentStatusTextFollowsDetailId();
    void unboundHolderDoesNothing();
    void boundWidgetsReceiveTexts();
    void pictureDispatch_data();
    void pictureDispatch();
    void storedPictureIsReused_data();
    void storedPictureIsReused();
    void tagsZeroAndOneAlwaysDownload();
    void failedDownloadIsAskedAgain();
    void nonWebAddressFetchesNothing();

private:
    QString url(const QByteArray& path) { return m_fixture.service().origin() + path; }
    void waitForPictures(int count);

    ServiceFixture m_fixture;
    std::unique_ptr<PictureSink> m_sink;
    // Counts finished downloads since init, failed ones included.
    int m_delivered = 0;
};

void TestStatusMgr::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    // The sink must connect before the counters. Qt calls slots in connection order, so once
    // m_delivered rises, the picture has already been stored and passed on.
    m_sink = std::make_unique<PictureSink>();
    connect(HttpMgr::instance(), &HttpMgr::pictureMessage, this, [this] { ++m_delivered; });
    connect(HttpMgr::instance(), &HttpMgr::pictureErrorMessage, this, [this] { ++m_delivered; });
}

void TestStatusMgr::init()
{
    // Drops holders made by the previous test; holderCount would otherwise not start at zero.
    AsynMgr::releaseInstance();
    m_fixture.service().clearScripts();
    m_fixture.service().clearRequests();
    m_fixture.service().script("/pictures/a", standin::Reply::picture("png"));
    m_fixture.service().script("/pictures/b", standin::Reply::picture("jpg"));
    m_delivered = 0;
}

// The count is the total since init, not since the last call: a test that waits for 1 and then for
// one more passes 2.
void TestStatusMgr::waitForPictures(int count)
{
    // Runs the event loop until the numbers are equal or the time is up. Too many deliveries at
    // that point fail just as too few do.
    QTRY_COMPARE(m_delivered, count);
    QTRY_VERIFY(HttpMgr::instance()->hasNoPending());
}

void TestStatusMgr::registryMakesOneHolderPerKey()
{
    AsynMgr* store = AsynMgr::instance();
    // An empty key gives no holder and must not create one either.
    QCOMPARE(store->statusMgr(QString()), nullptr);
    QCOMPARE(holderCount(), 0);
    StatusMgr* first = store->statusMgr("26");
    QVERIFY(first);
    QCOMPARE(first->name(), QStringLiteral("26"));
    QCOMPARE(store->statusMgr("26"), first);
    StatusMgr* other = store->statusMgr("27");
    QVERIFY(other && other != first);
    QCOMPARE(other->name(), QStringLiteral("27"));
    QCOMPARE(holderCount(), 2);
}

void TestStatusMgr::currentStatusTextFollowsDetailId()
{
    AsynMgr* store = AsynMgr::instance();
    QCOMPARE(store->currentStatusText(), QString()); // detail "26": made on the way
    QCOMPARE(holderCount(), 1);
    QCOMPARE(store->statusMgr("26")->name(), QStringLiteral("26"));

    GameButton tile;
    tile.setStatusText("空闲");
    // The status text is read through the tile bound to the holder, so binding has to come before
    // the text can be seen.
    store->statusMgr("31")->bindMainButton(&tile);
    store->setDetailId("31");
    QCOMPARE(store->currentStatusText(), QStringLiteral("空闲"));
    store->setDetailId(QString());
    QCOMPARE(store->currentStatusText(), QString());
    // Still the holders for 26 and 31: the empty detail id added none.
    QCOMPARE(holderCount(), 2);
}

void TestStatusMgr::unboundHolderDoesNothing()
{
    // With nothing bound, each setter and each picture tag must be harmless. The loop goes to 7,
    // one past the last tag that has a receiver.
    StatusMgr holder;
    holder.setText1("a");
    holder.setText2("b");
    holder.setText3("c");
    holder.setText4("d");
    holder.setText5("e");
    holder.setText6("f");
    holder.setWidgetState(true);
    holder.setMainSelected(true);
    for (int tag = 0; tag <= 7; ++tag)
        holder.updatePicture("/pictures/x.png", tag);
    QCOMPARE(holder.fieldText1(), QString());
    QCOMPARE(holder.fieldText2(), QString());
    QCOMPARE(holder.fieldText3(), QString());
}

void TestStatusMgr::boundWidgetsReceiveTexts()
{
    StatusMgr holder;
    // Texts 2 and 3 share one label, so the later call wins: it shows b and then c. That is why it
    // is checked once in between.
    QLabel one, twoAndThree, four, five, six;
    holder.bindLabel1(&one);
    holder.bindLabels2And3(&twoAndThree);
    holder.bindLabel4(&four);
    holder.bindLabel5(&five);
    holder.bindLabel6(&six);
    holder.setText1("a");
    holder.setText2("b");
    QCOMPARE(twoAndThree.text(), QStringLiteral("b"));
    holder.setText3("c");
    holder.setText4("d");
    holder.setText5("e");
    holder.setText6("f");
    QCOMPARE(QStringList({one.text(), twoAndThree.text(), four.text(), five.text(), six.text()}),
             QStringList({"a", "c", "d", "e", "f"}));

    GameButton mainButton, indexButton;
    mainButton.setProductId("26");
    mainButton.setStatusText("排队中");
    mainButton.setTag("1");
    holder.bindMainButton(&mainButton);
    holder.bindIndexButton(&indexButton);
    // The three fields are read from the main button: product id, status text and tag. Without a
    // button they are empty.
    QCOMPARE(holder.fieldText1(), QStringLiteral("26"));
    QCOMPARE(holder.fieldText2(), QStringLiteral("排队中"));
    QCOMPARE(holder.fieldText3(), QStringLiteral("1"));
    // setWidgetState acts on the index button and setMainSelected on the main one. The two are
    // given opposite values, so a mix-up would show.
    holder.setWidgetState(true);
    QVERIFY(indexButton.isSelected() && !mainButton.isSelected());
    holder.setMainSelected(true);
    holder.setWidgetState(false);
    QVERIFY(mainButton.isSelected() && !indexButton.isSelected());
}

void TestStatusMgr::pictureDispatch_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("mainTile"); // "1": picture slot 1 received, "0": slot 0, "-": nothing
    QTest::addColumn<QString>("indexTile");
    QTest::addColumn<int>("bannerPair"); // which pair got it (slot 1, twice), 0: none
    QTest::newRow("0: mainButton tile, slot 0") << 0 << "-0"
                                                << "--" << 0;
    QTest::newRow("1: mainButton tile, slot 1") << 1 << "1-"
                                                << "--" << 0;
    QTest::newRow("2: index tile, slot 0") << 2 << "--"
                                           << "-0" << 0;
    QTest::newRow("3: index tile, slot 1") << 3 << "--"
                                           << "1-" << 0;
    // For the banners the pair number is the tag minus 3, so tags 4, 5 and 6 give pairs 1, 2 and
    // 3.
    QTest::newRow("4: first banner pair") << 4 << "--"
                                          << "--" << 1;
    QTest::newRow("5: second banner pair") << 5 << "--"
                                           << "--" << 2;
    QTest::newRow("6: third banner pair") << 6 << "--"
                                          << "--" << 3;
    // A tag without a receiver is ignored.
    QTest::newRow("7: nobody") << 7 << "--"
                               << "--" << 0;
}

void TestStatusMgr::pictureDispatch()
{
    QFETCH(int, tag);
    QFETCH(QString, mainTile);
    QFETCH(QString, indexTile);
    QFETCH(int, bannerPair);
    StatusMgr holder;
    GameButton mainButton, indexButton;
    // A tile's slot 0 starts filled with its built-in picture; an empty path
    // makes a delivery to it visible.
    mainButton.updatePicture(QString(), 0);
    indexButton.updatePicture(QString(), 0);
    Receiver pairs[3];
    holder.bindMainButton(&mainButton);
    holder.bindIndexButton(&indexButton);
    holder.bindBannerPair1(&pairs[0]);
    holder.bindBannerPair2(&pairs[1]);
    holder.bindBannerPair3(&pairs[2]);

    holder.updatePicture("/pictures/p.png", tag);
    QCOMPARE(tileState(mainButton), mainTile);
    QCOMPARE(tileState(indexButton), indexTile);
    for (int i = 0; i < 3; ++i) {
        // For tag 5 bannerPair is 2, so the receiver at index 1 expects two calls with slot 1 and
        // the others an empty list. A delivery to the wrong pair therefore fails too.
        const QList<QPair<QString, int>> expected =
            bannerPair == i + 1 ? QList<QPair<QString, int>>{{"/pictures/p.png", 1}, {"/pictures/p.png", 1}}
                                : QList<QPair<QString, int>>{};
        QCOMPARE(pairs[i].calls, expected);
    }
}

// Tags 0 and 1 are left out because they download on each request, which
// tagsZeroAndOneAlwaysDownload covers.
void TestStatusMgr::storedPictureIsReused_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("index picture") << 2;
    QTest::newRow("charging picture") << 3;
    QTest::newRow("banner 1") << 4;
    QTest::newRow("banner 2") << 5;
    QTest::newRow("banner 3") << 6;
}

void TestStatusMgr::storedPictureIsReused()
{
    QFETCH(int, tag);
    StatusMgr holder;
    Receiver banner;
    // One receiver can serve all three pairs, since each row sends pictures for a single tag and
    // so reaches a single pair.
    holder.bindBannerPair1(&banner);
    holder.bindBannerPair2(&banner);
    holder.bindBannerPair3(&banner);
    GameButton indexButton;
    indexButton.updatePicture(QString(), 0);
    holder.bindIndexButton(&indexButton);
    auto setImage = [&holder, tag](const QString& address) {
        switch (tag) {
        case 2:
            holder.setImage2(address);
            break;
        case 3:
            holder.setImage3(address);
            break;
        case 4:
            holder.setImage4(address);
            break;
        case 5:
            holder.setImage5(address);
            break;
        case 6:
            holder.setImage6(address);
            break;
        }
    };

    setImage(url("/pictures/a"));
    waitForPictures(1);
    QCOMPARE(m_fixture.service().requests().size(), 1);
    // The path is chosen when the picture is stored, so it is taken from the first delivery and
    // compared with the later one.
    const QString stored = tag >= 4 ? banner.calls.value(0).first : QString();
    if (tag >= 4)
        QCOMPARE(banner.calls.size(), 2);

    setImage(url("/pictures/b")); // another address: the stored picture serves
    // Checked at once, without running the event loop, so a download started by the second call
    // would still be pending here.
    QVERIFY(HttpMgr::instance()->hasNoPending());
    QCOMPARE(m_fixture.service().requests().size(), 1);
    if (tag >= 4) {
        // Two deliveries of two calls each. The last must carry the path stored for the first
        // address, although the second address was asked for.
        QCOMPARE(banner.calls.size(), 4);
        QCOMPARE(banner.calls.at(3), qMakePair(stored, 1));
    } else {
        QCOMPARE(tileState(indexButton), tag == 2 ? QStringLiteral("-0") : QStringLiteral("1-"));
    }
}

void TestStatusMgr::tagsZeroAndOneAlwaysDownload()
{
    StatusMgr holder;
    GameButton mainButton;
    mainButton.updatePicture(QString(), 0);
    holder.bindMainButton(&mainButton);
    holder.setImage0(url("/pictures/a"));
    // The repeated address is deliberate: these tags neither reuse a stored picture nor merge
    // equal requests, so the service sees three requests in all.
    holder.setImage0(url("/pictures/a"));
    holder.setImage1(url("/pictures/b"));
    waitForPictures(3);
    QCOMPARE(m_fixture.service().requests().size(), 3);
    QCOMPARE(tileState(mainButton), QStringLiteral("10"));
}

void TestStatusMgr::failedDownloadIsAskedAgain()
{
    // The one-time answer is used first, and the lasting script below serves the requests after
    // it.
    m_fixture.service().scriptOnce("/pictures/flaky", standin::Reply::httpError(503));
    m_fixture.service().script("/pictures/flaky", standin::Reply::picture("png"));
    StatusMgr holder;
    Receiver banner;
    holder.bindBannerPair1(&banner);
    holder.setImage4(url("/pictures/flaky"));
    waitForPictures(1);
    // The error raised the delivery counter, but nothing may reach the banner.
    QVERIFY(banner.calls.isEmpty());
    holder.setImage4(url("/pictures/flaky"));
    waitForPictures(2);
    // A failure leaves nothing stored for the tag, so the same address is requested again. The two
    // banner calls below come from the one successful download.
    QCOMPARE(m_fixture.service().requests().size(), 2);
    QCOMPARE(banner.calls.size(), 2);
}

void TestStatusMgr::nonWebAddressFetchesNothing()
{
    StatusMgr holder;
    // A local file, a foreign scheme and an empty address: none of them may start a download.
    holder.setImage0("file:///etc/hostname");
    holder.setImage2("lumora://pictures/a");
    holder.setImage4(QString());
    QVERIFY(HttpMgr::instance()->hasNoPending());
    // If one of the earlier addresses had reached the service, the request count after this real
    // download would be above 1.
    holder.setImage1(url("/pictures/a")); // marker
    waitForPictures(1);
    QCOMPARE(m_fixture.service().requests().size(), 1);
}

// Labels and buttons are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestStatusMgr)
#include "test_statusmgr.moc"
