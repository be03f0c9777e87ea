// The banner carousel: three pictures from the service, the rotation, the
// links it opens, and downloads that hold nothing up: banners join in the
// order they were added, and one whose picture never comes is left out
// after its bound.
#include "DecodeWatch.h"
#include "PictureSamples.h"
#include "TestSupport.h"

#include "core/PictureFiles.h"
#include "core/ThreadPool.h"
#include "framework/BannaControl.h"
#include "net/WidgetPictureDownload.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace testsupport;
using qob::WidgetPictureDownload;

namespace {

// Drives a real BannaControl against a local service and reads the result from outside: the
// geometry and style sheets of its three slides, its dots, its timer child and the links that
// reach a fake browser. Each case gets a new host and carousel from init, scripts replies, adds
// banners and waits until none is pending. The first three pictures that join start the rotation,
// so the presence of a QTimer child stands for a finished set-up. Cases with held, stalled or slow
// replies prove the order and the time bounds, and the last ones hold the storing of a picture on
// a worker thread.
const QRect kLeft(-330, 25, 481, 270);
// Leaves 160 on both sides of the 1280 wide host that init makes.
const QRect kCentre(160, 0, 960, 320);
// Runs past the host's right edge, as the left place runs past its left edge. After a step the
// three slides rest on exactly these places.
const QRect kRight(1130, 25, 521, 270);

// Indexed by banner number, so a picture tells which banner it belongs to. Five entries, hence at
// most five banners.
const QColor kColours[] = {QColor("#c0392b"), QColor("#27ae60"), QColor("#2980b9"), QColor("#8e44ad"),
                           QColor("#d35400")};

// Receives what the carousel hands to the browser.
class Browser : public QObject
{
    Q_OBJECT
public:
    // In the order opened, duplicates included, so a comparison with a one-entry list also proves
    // that nothing was opened twice.
    QList<QUrl> opened;
public slots:
    // Found by the name "open" through setUrlHandler, so it must stay a slot with this name and a
    // QUrl argument.
    void open(const QUrl& url) { opened.append(url); }
};

// Calls back on each move of a widget.
class MidMove : public QObject
{
public:
    MidMove(QWidget* widget, std::function<void()> onMove)
        : m_onMove(std::move(onMove))
    {
        // Qt drops the filter when this object is destroyed, so it may live on the stack of a
        // test.
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Runs inside the widget's own move, so the callback sees it at a position in the middle
        // of the animation, which a wait from outside could miss.
        if (event->type() == QEvent::Move)
            m_onMove();
        // Lets the event through; true would keep it from the widget.
        return false;
    }

private:
    std::function<void()> m_onMove;
};

// Differs for each banner and carries a query, so a test sees which link was opened and that it
// came through whole.
QString linkOf(int banner)
{
    return QStringLiteral("https://www.lumora.example/activity/%1?from=banner").arg(banner);
}

// Reads the picture file from a slide's style sheet. The pattern allows neither a space after the
// colon nor a semicolon at the end, and the placeholders have both: "border-image:
// url(:/ui/banner.png);" gives an empty string.
QString picturePathOf(QLabel* slide)
{
    const auto match = QRegularExpression("^border-image:url\\((.+)\\)$").match(slide->styleSheet());
    return match.hasMatch() ? match.captured(1) : QString();
}

// Names of the files in the temporary folder, where downloaded pictures are stored. The counts in
// the tests are exact and init deletes everything listed here, so the folder must belong to the
// test alone.
QStringList storedPictures()
{
    return QDir(QDir::tempPath()).entryList(QDir::Files);
}

} // namespace

class TestBannaControl : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these four by name: the first two once around the whole run, init and cleanup
    // around each case and each data row. The other slots run in the order declared, and one
    // ending in _data supplies the rows for its namesake.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void threeBannersSetUp();
    void ticksRotateLeft();
    void backwardStepRotatesRight();
    void stepsBeforeSetUpAreHarmless();
    void centreLinkOpens_data();
    void centreLinkOpens();
    void rightZoneStepsUnlessMoving();
    void waitingUntilThreeSaved_data();
    void waitingUntilThreeSaved();
    void onlyFirstThreeShown();
    void bannersJoinInTheirOrder();
    void addingReturnsAtOnce();
    void nonWebAddressesFetchNothing_data();
    void nonWebAddressesFetchNothing();
    void nonWebLinksAreNotOpened_data();
    void nonWebLinksAreNotOpened();
    void stalledPictureIsLeftOut();
    void stalledBannerLeftOutAfterTheBound();
    void slowPictureEndsAfterTheBound();
    void deletedWhileFetching();
    void rotatesEveryThreeSeconds();
    void bannerStoredLastKeepsItsPlace();
    void deletedWhileStoring();

private:
    void serveBanners(int count);
    void addBanners(BannaControl& carousel, int count);
    // Until every banner added has joined or failed.
    void waitForBanners() { QTRY_COMPARE_WITH_TIMEOUT(m_carousel->picturesPending(), 0, 30000); }
    // Looks a slide up by object name; a renamed label gives null here.
    QLabel* slide(const char* name) { return m_carousel->findChild<QLabel*>(name); }
    QPushButton* button(const char* name) { return m_carousel->findChild<QPushButton*>(name); }
    // Does what a timeout of the rotation timer does, without the wait of three seconds.
    void tick() { QVERIFY(QMetaObject::invokeMethod(m_carousel, "slot_changeImageTimer")); }
    bool settled();
    QLabel* slideAt(const QRect& place);
    void stepAndSettle();

    // One service for all cases; init clears its scripts and its record of requests.
    ServiceFixture m_fixture;
    Browser m_browser;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host, so it dangles once the host is reset. Cases that reset it early watch the
    // carousel through a QPointer instead.
    BannaControl* m_carousel = nullptr;
};

void TestBannaControl::initTestCase()
{
    // One worker unless a case asks for more: a picture queued later is
    // handed back after an earlier one.
    ThreadPool::destroyInstance();
    // Replaced while no pool exists, so a pool with the old number of workers cannot linger.
    ThreadPool::hardwareThreads = [] { return 1u; };
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    QDesktopServices::setUrlHandler("https", &m_browser, "open");
    QDesktopServices::setUrlHandler("http", &m_browser, "open");
    // Not web schemes, yet handled too: if the carousel did open such a link, the fake browser
    // would record it and the test would fail, where the desktop would have swallowed it.
    QDesktopServices::setUrlHandler("file", &m_browser, "open");
    QDesktopServices::setUrlHandler("lumora", &m_browser, "open");
    // A desktop with a browser: the client opens pages only where it finds
    // one (the handlers above take every address first, so it never starts).
    qputenv("BROWSER", QStandardPaths::findExecutable(QStringLiteral("true")).toLocal8Bit());
}

// The handlers point at m_browser, which goes with this object, so they are removed first.
void TestBannaControl::cleanupTestCase()
{
    for (const char* scheme : {"https", "http", "file", "lumora"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Gives a case an empty picture folder, a service without scripts, default limits and a new
// carousel. All of it happens before the carousel exists, so nothing of the last case can reach
// it.
void TestBannaControl::init()
{
    for (const QString& file : storedPictures())
        QFile::remove(QDir::tempPath() + "/" + file);
    m_fixture.service().clearScripts();
    m_fixture.service().clearRequests();
    // Some cases shorten the limits, which are shared by all downloads, and do not restore them at
    // their end.
    WidgetPictureDownload::setLimits(qob::PictureLimits());
    m_browser.opened.clear();
    m_host = std::make_unique<QWidget>();
    // The width the three slide places are measured for.
    m_host->resize(1280, 350);
    m_carousel = new BannaControl(m_host.get());
    m_host->show();
}

// The host goes first, taking the carousel with it, and the pool after it. One worker is set again
// because a case may have asked for two.
void TestBannaControl::cleanup()
{
    m_host.reset();
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return 1u; };
}

// Scripts /banners/0 up to count - 1, even numbers as PNG and odd ones as JPEG, each in its own
// colour. A later script for the same address replaces the one made here, which some cases use for
// a single bad banner.
void TestBannaControl::serveBanners(int count)
{
    for (int i = 0; i < count; ++i)
        m_fixture.service().script(
            "/banners/" + QByteArray::number(i),
            standin::Reply::raw(encodedPicture(i % 2 ? "JPG" : "PNG", QSize(960, 320), kColours[i]),
                                i % 2 ? "image/jpeg" : "image/png"));
}

// Adds the banners in order and returns when none is pending, whether it joined or failed. A
// timeout marks the case as failed but, as with any Qt Test macro, leaves just this helper.
void TestBannaControl::addBanners(BannaControl& carousel, int count)
{
    for (int i = 0; i < count; ++i)
        carousel.addImage(m_fixture.service().origin() + "/banners/" + QString::number(i), linkOf(i));
    QTRY_COMPARE_WITH_TIMEOUT(carousel.picturesPending(), 0, 30000);
}

// True when each of the three places is taken. As there are three slides, that also means no two
// share a place; during a step it is false.
bool TestBannaControl::settled()
{
    QList<QRect> places;
    for (const char* name : {"labelSecond", "labelThird", "labelFourth"})
        places.append(slide(name)->geometry());
    return places.contains(kLeft) && places.contains(kCentre) && places.contains(kRight);
}

// Null when no slide rests exactly there, as in the middle of a step.
QLabel* TestBannaControl::slideAt(const QRect& place)
{
    for (const char* name : {"labelSecond", "labelThird", "labelFourth"})
        if (slide(name)->geometry() == place)
            return slide(name);
    return nullptr;
}

// One tick, then wait until the slide from the right has reached the centre.
void TestBannaControl::stepAndSettle()
{
    // Must be looked up before the tick, while the slide still rests on the right.
    QLabel* entering = slideAt(kRight);
    QVERIFY(entering);
    tick();
    QTRY_COMPARE(entering->geometry(), kCentre);
    // Checked without further waiting, so the other two slides must have arrived together with the
    // entering one.
    QVERIFY(settled());
}

// Adds two banners, proves that nothing has started, then adds the third and checks pictures, dots
// and timer.
void TestBannaControl::threeBannersSetUp()
{
    serveBanners(3);
    m_carousel->addImage(m_fixture.service().origin() + "/banners/0", linkOf(0));
    m_carousel->addImage(m_fixture.service().origin() + "/banners/1", linkOf(1));
    waitForBanners();
    // No timer yet: two pictures are not enough to start the rotation.
    QVERIFY(!m_carousel->findChild<QTimer*>());
    QCOMPARE(slide("labelThird")->styleSheet(), QStringLiteral("border-image: url(:/ui/banner_right.png);"));
    m_carousel->addImage(m_fixture.service().origin() + "/banners/2", linkOf(2));
    waitForBanners();

    // First picture on the right, second on the left, third in the centre.
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelFourth"))), kColours[0]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelSecond"))), kColours[1]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelThird"))), kColours[2]));
    // The stored file's ending follows the picture's format, and its case differs: ".png" but
    // ".JPG".
    QVERIFY(picturePathOf(slide("labelFourth")).endsWith(".png"));
    QVERIFY(picturePathOf(slide("labelSecond")).endsWith(".JPG"));
    QCOMPARE(slide("labelThird")->geometry(), kCentre);
    // The dot belongs to the slide in the centre.
    QVERIFY(button("pushButtonThird")->isChecked());

    auto* timer = m_carousel->findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    // The dots are exclusive now: checking one unchecks the others.
    button("pushButtonSecond")->setChecked(true);
    QVERIFY(!button("pushButtonThird")->isChecked());
}

// Follows three ticks by slide, place and dot.
void TestBannaControl::ticksRotateLeft()
{
    serveBanners(3);
    addBanners(*m_carousel, 3);
    // Each row is the state after one more tick. From centre Third, left Second, right Fourth, the
    // first tick brings Fourth to the centre, Third to the left and Second round to the right. The
    // last row is the starting state again.
    const struct
    {
        const char* centre;
        const char* left;
        const char* right;
        const char* dot;
    } steps[] = {
        {"labelFourth", "labelThird", "labelSecond", "pushButtonFourth"},
        {"labelSecond", "labelFourth", "labelThird", "pushButtonSecond"},
        {"labelThird", "labelSecond", "labelFourth", "pushButtonThird"},
    };
    for (const auto& step : steps) {
        stepAndSettle();
        QVERIFY(button(step.dot)->isChecked());
        QCOMPARE(slide(step.centre)->geometry(), kCentre);
        QCOMPARE(slide(step.left)->geometry(), kLeft);
        QCOMPARE(slide(step.right)->geometry(), kRight);
    }
}

// The mirror of a tick: the left slide enters the centre, the centre one goes right and the right
// one wraps round to the left.
void TestBannaControl::backwardStepRotatesRight()
{
    serveBanners(3);
    addBanners(*m_carousel, 3);
    m_carousel->startSlideAnimationBackward();
    // Checked without waiting, so the dot changes when the step starts and not when it ends.
    QVERIFY(button("pushButtonSecond")->isChecked());
    QTRY_COMPARE(slide("labelSecond")->geometry(), kCentre);
    QCOMPARE(slide("labelThird")->geometry(), kRight);
    QCOMPARE(slide("labelFourth")->geometry(), kLeft);
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    // The second banner sits on labelSecond, so its link has index 1; the links must turn with the
    // slides in this direction too.
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(linkOf(1))});
}

// Calls the steps, the restacking and the set-up on a carousel without pictures. Each must leave
// slides and dots as they were.
void TestBannaControl::stepsBeforeSetUpAreHarmless()
{
    // An empty list has no rightmost entry, which is reported as -1.
    QCOMPARE(m_carousel->rightmostIndex({}), -1);
    m_carousel->startSlideAnimation();
    m_carousel->startSlideAnimationBackward();
    m_carousel->restackSlides(true);
    m_carousel->applyImages();
    QVERIFY(settled());
    QCOMPARE(slide("labelThird")->geometry(), kCentre);
    QVERIFY(button("pushButtonThird")->isChecked() && !button("pushButtonFourth")->isChecked());
}

// The third banner starts in the centre and the first waits on the right, so the expected one is
// (ticks + 2) % 3: after one tick 3 % 3 = 0.
void TestBannaControl::centreLinkOpens_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("banner"); // whose link the centre click opens
    QTest::newRow("at the start") << 0 << 2;
    QTest::newRow("after one step") << 1 << 0;
    QTest::newRow("after two steps") << 2 << 1;
    QTest::newRow("round again") << 3 << 2;
}

void TestBannaControl::centreLinkOpens()
{
    QFETCH(int, ticks);
    QFETCH(int, banner);
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QVERIFY(m_browser.opened.isEmpty()); // no links before set-up

    serveBanners(3);
    addBanners(*m_carousel, 3);
    for (int i = 0; i < ticks; ++i)
        stepAndSettle();
    // The same button lies over the centre throughout; what it opens depends on the banner there.
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(linkOf(banner))});
}

// A click on the left zone moves nothing. One on the right zone makes a step, unless a step is
// already running.
void TestBannaControl::rightZoneStepsUnlessMoving()
{
    serveBanners(3);
    addBanners(*m_carousel, 3);
    QTest::mouseClick(button("pushButtonLeft"), Qt::LeftButton);
    QTest::mouseClick(button("pushButtonLeft"), Qt::LeftButton);
    QVERIFY(settled());
    QCOMPARE(slide("labelThird")->geometry(), kCentre);

    // Halfway through the step, a click and a tick must change nothing.
    QLabel* entering = slide("labelFourth");
    // Keeps the callback to one intervention, as it runs on each move of the slide.
    bool clickedMidway = false;
    // Set up before the click that starts the step, so no move is missed. It waits for a position
    // strictly between the two resting places, x from 161 to 1129, which proves that the animation
    // is under way.
    MidMove midMove(entering, [&] {
        if (clickedMidway || entering->x() <= kCentre.x() || entering->x() >= kRight.x())
            return;
        clickedMidway = true;
        QTest::mouseClick(button("pushButtonRight"), Qt::LeftButton);
        tick();
    });
    QTest::mouseClick(button("pushButtonRight"), Qt::LeftButton);
    QTRY_COMPARE(entering->geometry(), kCentre);
    // Without this the case would also pass if the callback had found no position in between.
    QVERIFY(clickedMidway);
    QVERIFY(settled());
    // Fourth is one step on from Third. Had the click or the tick in between counted, another dot
    // would be checked.
    QVERIFY(button("pushButtonFourth")->isChecked());
}

// Ways to be one picture short: no third banner at all, or a third one whose answer gives no
// usable picture.
void TestBannaControl::waitingUntilThreeSaved_data()
{
    QTest::addColumn<bool>("callThird");
    QTest::addColumn<standin::Reply>("third"); // what the third address answers
    QTest::newRow("only two banners") << false << standin::Reply();
    QTest::newRow("http error") << true << standin::Reply::httpError(500);
    QTest::newRow("gif") << true << standin::Reply::picture("gif");
    QTest::newRow("no picture") << true << standin::Reply::picture("garbage");
    QTest::newRow("connection dropped") << true << standin::Reply::dropped();
}

// With two good pictures the carousel must keep its placeholders, whatever became of the third.
void TestBannaControl::waitingUntilThreeSaved()
{
    QFETCH(bool, callThird);
    QFETCH(standin::Reply, third);
    serveBanners(2);
    addBanners(*m_carousel, 2);
    if (callThird) {
        // Overrides nothing, as serveBanners(2) scripts just the addresses 0 and 1.
        m_fixture.service().script("/banners/2", third);
        m_carousel->addImage(m_fixture.service().origin() + "/banners/2", linkOf(2));
        waitForBanners();
    }
    // Two files: a failed third answer leaves none behind.
    QCOMPARE(storedPictures().size(), 2);
    QCOMPARE(slide("labelSecond")->styleSheet(), QStringLiteral("border-image: url(:/ui/banner.png);"));
    QCOMPARE(slide("labelThird")->styleSheet(), QStringLiteral("border-image: url(:/ui/banner_right.png);"));
    QCOMPARE(slide("labelFourth")->styleSheet(), QStringLiteral("border-image: url(:/ui/banner_left.png);"));
    QVERIFY(!m_carousel->findChild<QTimer*>());

    // Nothing moves and nothing opens while waiting.
    tick();
    QTest::mouseClick(button("pushButtonRight"), Qt::LeftButton);
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QCOMPARE(slide("labelThird")->geometry(), kCentre);
    QVERIFY(m_browser.opened.isEmpty());
    // The dots are not exclusive yet.
    button("pushButtonSecond")->click();
    // Both checked at once, which a dot group made exclusive by the set-up would not allow.
    QVERIFY(button("pushButtonSecond")->isChecked() && button("pushButtonThird")->isChecked());
}

// Banners four and five are fetched and stored but change neither slides nor timer.
void TestBannaControl::onlyFirstThreeShown()
{
    serveBanners(5);
    addBanners(*m_carousel, 5);
    QCOMPARE(storedPictures().size(), 5);
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelFourth"))), kColours[0]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelSecond"))), kColours[1]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelThird"))), kColours[2]));
    // One timer after five banners: the later ones start no second, which would double the pace.
    QCOMPARE(m_carousel->findChildren<QTimer*>().size(), 1);
}

// A later picture that comes first waits for the earlier banners.
void TestBannaControl::bannersJoinInTheirOrder()
{
    serveBanners(3);
    // Made after serveBanners, so it takes the place of the plain reply for the first banner.
    m_fixture.service().hold(
        "/banners/0", standin::Reply::raw(encodedPicture("PNG", QSize(960, 320), kColours[0]), "image/png"));
    for (int i = 0; i < 3; ++i)
        m_carousel->addImage(m_fixture.service().origin() + "/banners/" + QString::number(i), linkOf(i));
    // Two files mean that banners 1 and 2 are fetched and stored while the first is still held.
    QTRY_COMPARE_WITH_TIMEOUT(storedPictures().size(), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().heldFor("/banners/0"), 1, 30000);
    // Still three: a finished banner counts as pending until those before it have joined or
    // failed.
    QCOMPARE(m_carousel->picturesPending(), 3);
    QVERIFY(!m_carousel->findChild<QTimer*>());

    QVERIFY(m_fixture.service().release("/banners/0"));
    waitForBanners();
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelFourth"))), kColours[0]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelSecond"))), kColours[1]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelThird"))), kColours[2]));
    // Each picture keeps its own link: the right slide shows banner 0.
    stepAndSettle();
    // One step brings the right slide to the centre, so the click must open the first banner's
    // link.
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(linkOf(0))});
}

// The home page's reply handler adds its banners and goes on: nothing waits
// for a picture, so input and every other reply are handled meanwhile.
void TestBannaControl::addingReturnsAtOnce()
{
    m_fixture.service().script("/banners/stalled", standin::Reply::stalled());
    m_carousel->addImage(m_fixture.service().origin() + "/banners/stalled", linkOf(0));
    QCOMPARE(m_carousel->picturesPending(), 1);
    // Waits until the service has the request and is sitting on it, so the checks below run during
    // a download and not before it.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().stalledOpen(), 1, 30000);
    QCOMPARE(m_carousel->picturesPending(), 1);
    QTest::mouseClick(button("pushButtonSecond"), Qt::LeftButton);
    // The click was handled with the picture still outstanding.
    QVERIFY(button("pushButtonSecond")->isChecked());
}

// The two local rows name the file that the test plants, so a carousel that read local files would
// find a real picture there.
void TestBannaControl::nonWebAddressesFetchNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("local path") << QDir::tempPath() + "/planted.png";
    QTest::newRow("file url") << "file://" + QDir::tempPath() + "/planted.png";
    QTest::newRow("custom scheme") << "lumora://banners/1";
    QTest::newRow("empty") << QString();
}

void TestBannaControl::nonWebAddressesFetchNothing()
{
    QFETCH(QString, address);
    // A valid picture of banner size, so its content gives no reason to refuse it; the address has
    // to.
    QFile planted(QDir::tempPath() + "/planted.png");
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write(encodedPicture("PNG", QSize(960, 320), Qt::red));
    planted.close();
    serveBanners(3);
    // Two good banners first, so the refused one would be the third and would start the rotation
    // if it were accepted.
    addBanners(*m_carousel, 2);
    m_carousel->addImage(address, linkOf(9));
    // Checked right after addImage, with no wait.
    QCOMPARE(storedPictures().size(), 3); // the planted file and two banners
    QVERIFY(!m_carousel->findChild<QTimer*>());
}

// Addresses that the carousel must not pass on, among them one without a scheme.
void TestBannaControl::nonWebLinksAreNotOpened_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("local file") << "file:///etc/passwd";
    QTest::newRow("custom scheme") << "lumora://pay?amount=100";
    QTest::newRow("no scheme") << "www.lumora.example/activity";
    QTest::newRow("empty") << QString();
}

void TestBannaControl::nonWebLinksAreNotOpened()
{
    QFETCH(QString, link);
    serveBanners(3);
    addBanners(*m_carousel, 2);
    // Added third, so this banner is in the centre at the start and its link is the one the click
    // tries.
    m_carousel->addImage(m_fixture.service().origin() + "/banners/2", link);
    waitForBanners();
    // The rotation has started: a bad link costs the banner its click, not its place.
    QVERIFY(m_carousel->findChild<QTimer*>());
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QVERIFY(m_browser.opened.isEmpty());
}

void TestBannaControl::stalledPictureIsLeftOut()
{
    qob::PictureLimits limits;
    // The stalled reply sends nothing more, so the idle bound ends the download after about 300
    // ms.
    limits.idleTimeoutMs = 300;
    WidgetPictureDownload::setLimits(limits);
    m_fixture.service().script("/banners/stalled", standin::Reply::stalled());
    m_carousel->addImage(m_fixture.service().origin() + "/banners/stalled", linkOf(0));
    waitForBanners();
    // Nothing may be stored for a download that was given up.
    QVERIFY(storedPictures().isEmpty());
}

// A first banner whose picture never comes holds the others only until its
// bound: then they join without it.
void TestBannaControl::stalledBannerLeftOutAfterTheBound()
{
    serveBanners(4);
    // Must follow serveBanners, which scripts a good reply for the same address.
    m_fixture.service().script("/banners/0", standin::Reply::stalled());
    // The short bound for the stalled one alone: the others keep theirs.
    qob::PictureLimits limits;
    limits.waitLimitMs = 300;
    WidgetPictureDownload::setLimits(limits);
    m_carousel->addImage(m_fixture.service().origin() + "/banners/0", linkOf(0));
    // Restored right after the first addImage. This works because a download takes the limits in
    // force when it is added.
    WidgetPictureDownload::setLimits(qob::PictureLimits());
    for (int i = 1; i < 4; ++i)
        m_carousel->addImage(m_fixture.service().origin() + "/banners/" + QString::number(i), linkOf(i));
    waitForBanners();
    QCOMPARE(storedPictures().size(), 3);
    // Every banner moves up one place: 1 takes the right, 2 the left and 3 the centre, where 0, 1
    // and 2 would have been.
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelFourth"))), kColours[1]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelSecond"))), kColours[2]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelThird"))), kColours[3]));
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(linkOf(3))});
    // The download that was given up must also close its connection, not just be left out of the
    // order.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().stalledOpen(), 0, 30000);
}

// Bytes that keep trickling reset the idle bound; the banner has its own.
void TestBannaControl::slowPictureEndsAfterTheBound()
{
    qob::PictureLimits limits;
    limits.waitLimitMs = 300;
    WidgetPictureDownload::setLimits(limits);
    standin::Reply slow = standin::Reply::raw(encodedPicture("PNG", QSize(960, 320), Qt::red), "image/png");
    // A piece comes each 100 ms, well inside the idle bound, so just the limit on the whole wait
    // can end this download.
    slow.chunks = 200;
    slow.chunkDelayMs = 100;
    m_fixture.service().script("/banners/slow", slow);
    QElapsedTimer clock;
    clock.start();
    m_carousel->addImage(m_fixture.service().origin() + "/banners/slow", linkOf(0));
    waitForBanners();
    // waitForBanners alone would accept the full 20 s, as it allows 30. The 15 s here lie below
    // that and far above the 300 ms bound, which leaves room for a slow machine.
    QVERIFY2(clock.elapsed() < 15000, "the download outlasted its bound"); // whole body: 20 s
    QVERIFY(storedPictures().isEmpty());
}

// The window holding the carousel can go while its pictures download:
// nothing is done for the carousel that is gone.
void TestBannaControl::deletedWhileFetching()
{
    standin::Reply slow = standin::Reply::raw(encodedPicture("PNG", QSize(960, 320), Qt::red), "image/png");
    m_fixture.service().hold("/banners/0", slow);
    // Turns null when the carousel is destroyed, whereas m_carousel would dangle.
    QPointer<BannaControl> carousel = m_carousel;
    m_carousel->addImage(m_fixture.service().origin() + "/banners/0", linkOf(0));
    // The request must have reached the service before the host goes, or there would be no
    // download to interrupt.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().heldFor("/banners/0"), 1, 30000);
    m_host.reset();
    QVERIFY(!carousel);
    QVERIFY(m_fixture.service().release("/banners/0"));
    // Waits for the connection to end, so a late answer has had its chance to do something before
    // the folder is checked.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().openConnections(), 0, 30000);
    QVERIFY(storedPictures().isEmpty());
}

// Lets the real timer fire, where the other cases call its slot by hand.
void TestBannaControl::rotatesEveryThreeSeconds()
{
    serveBanners(3);
    // The clock starts before the rotation timer, which the third picture
    // starts: what follows it is no part of the interval.
    QElapsedTimer clock;
    clock.start();
    addBanners(*m_carousel, 3);
    // The first step checks this dot, so it marks the moment the timer fired.
    QTRY_VERIFY_WITH_TIMEOUT(button("pushButtonFourth")->isChecked(), 20000);
    // Qt may fire a coarse timer up to 5 % early.
    QVERIFY2(clock.elapsed() >= 2850, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(slide("labelFourth")->geometry(), kCentre);
    QVERIFY(settled());
}

// The first banner's picture is still being stored when the others have
// come: it still takes the first place, and they wait for it.
void TestBannaControl::bannerStoredLastKeepsItsPlace()
{
    ThreadPool::destroyInstance();
    // Two workers: one is held on the first picture, the other stores the two that come later.
    ThreadPool::hardwareThreads = [] { return 2u; };
    serveBanners(3);
    DecodeWatch watch;
    // Armed before the first banner is added, so it is that banner's picture that gets held.
    watch.holdNext();
    m_carousel->addImage(m_fixture.service().origin() + "/banners/0", linkOf(0));
    // The others are added once the first is held, so neither of them can be caught in its place.
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    for (int i = 1; i < 3; ++i)
        m_carousel->addImage(m_fixture.service().origin() + "/banners/" + QString::number(i), linkOf(i));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().requests().size(), 3, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().openConnections(), 0, 30000);
    QTest::qWait(50); // their replies' ends reach the carousel
    // All downloads are over, yet all three banners are pending, because the first is not stored.
    QCOMPARE(m_carousel->picturesPending(), 3);
    QVERIFY(!m_carousel->findChild<QTimer*>());

    watch.release();
    waitForBanners();
    // Decoding must stay on the workers; on the GUI thread it would hold up input.
    QVERIFY(!watch.anyOnGuiThread());
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelFourth"))), kColours[0]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelSecond"))), kColours[1]));
    QVERIFY(nearColour(middleColour(picturePathOf(slide("labelThird"))), kColours[2]));
    // Brings the first banner from the right to the centre, to check its link as well as its
    // picture.
    stepAndSettle();
    QTest::mouseClick(button("pushButton_url"), Qt::LeftButton);
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(linkOf(0))});
}

// The carousel is gone when its stored picture comes back: nothing of it is
// touched (AddressSanitizer watches).
void TestBannaControl::deletedWhileStoring()
{
    serveBanners(1);
    DecodeWatch watch;
    watch.holdNext();
    QPointer<BannaControl> carousel = m_carousel;
    m_carousel->addImage(m_fixture.service().origin() + "/banners/0", linkOf(0));
    // The picture is now on the worker, so the host goes in the middle of the storing and not
    // before it.
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    m_host.reset();
    QVERIFY(!carousel);
    watch.release();
    // Queued behind it on the one worker: handed back after it.
    QObject marker;
    bool markerBack = false;
    // Its return proves that the carousel's picture has been through the worker and its hand-back
    // is over, so a touch of the deleted carousel would have happened by now.
    qob::storeDownloadedPictureLater(encodedPicture("PNG", QSize(8, 8), Qt::red), &marker,
                                     [&markerBack](const QString&) { markerBack = true; });
    QTRY_VERIFY_WITH_TIMEOUT(markerBack, 30000);
    // The marker's picture and the banner's: the storing runs to its end even though the carousel
    // is gone.
    QCOMPARE(storedPictures().size(), 2);
}

// The classes with Q_OBJECT are defined in a .cpp file, so the moc output has to be included below
// them.
QTEST_MAIN(TestBannaControl)
#include "test_bannacontrol.moc"
