// Game tiles and picture labels: their own picture downloads, the selection a
// press records, the favourites cross, and the bounds a picture server keeps.
#include "DecodeWatch.h"
#include "Painted.h"
#include "PictureSamples.h"
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "core/SelectionState.h"
#include "core/ThreadPool.h"
#include "framework/GameButton.h"
#include "framework/GameLabel.h"
#include "net/WidgetPictureDownload.h"
#include "platform/Fonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

using namespace testsupport;
using qob::WidgetPictureDownload;

namespace {

// The picture a press is expected to record while the tile holds no picture of its own. One
// address row also uses it as a resource path that must not be fetched.
const QString kDefaultPicture = QStringLiteral(":/ui/2654.png");

// Finds the cover by type, so it relies on the cover being the first QLabel below the tile.
// Callers dereference the result without a null check, and another label added ahead of the cover
// would redirect these tests to it.
QLabel* coverOf(GameButton& tile)
{
    return tile.findChild<QLabel*>();
}

QPushButton* crossOf(GameButton& tile)
{
    return tile.findChild<QPushButton*>();
}

// Each download has a manager of its own, released once the reply is handled.
bool downloadsDone(QObject& widget)
{
    // Also true before a download has begun, so a wait on it makes sense only after the start
    // call. It tells that the work is over, not how it ended; the signals tell that.
    return widget.findChildren<QNetworkAccessManager*>().isEmpty();
}

// Takes in whatever plain files lie in the temp directory, with no test of name or content. The
// counts below therefore hold only because init() empties the directory first.
QStringList storedPictures()
{
    return QDir(QDir::tempPath()).entryList(QDir::Files);
}

// Reads the path back out of the cover's style sheet. The pattern is anchored at both ends, so a
// change to the border radius or an extra rule in the style gives an empty path, just like a tile
// with no cover.
QString coverPathOf(GameButton& tile)
{
    const auto match = QRegularExpression("^border-image: url\\((.+)\\);border-radius:16px;$")
                           .match(coverOf(tile)->styleSheet());
    return match.hasMatch() ? match.captured(1) : QString();
}

// Delivers the event directly, before returning, so the next line can check the effect without
// moving a real cursor or running the event loop.
void sendEnterLeave(QWidget& widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(&widget, &event);
}

// One exactly equal pixel is enough. QColor::rgb() has full alpha, so blended or half-transparent
// edge pixels do not match, and a caption has to contain some solidly filled pixels to be found.
bool containsColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                return true;
    return false;
}

// The label's own member of that name hides QLabel's accessor.
QMovie* movieOf(GameLabel& label)
{
    // The cast makes the call go to the base class accessor. The result is null as long as no
    // movie has been set, which the refusal tests rely on.
    return static_cast<QLabel&>(label).movie();
}

// Compares alpha alone, so the colour stored in a transparent pixel does not matter. An image
// without pixels counts as transparent.
bool fullyTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Random pixels: PNG cannot squeeze them below the size being tested.
QByteArray noisePng(int side)
{
    // RGB32 ignores the top byte of each random number, which leaves 3 random bytes a pixel. A
    // side of 64 gives 64 x 64 x 3 = 12288 bytes of noise, well above the 4096 byte bound it is
    // used against.
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test runs the slots in the order declared here, with init() before every data row. The
// picture limits, the selection globals and the manager singletons outlive a test, so a test that
// changes one must either be covered by init() or put it back itself.
class TestPictureWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void coverByFormat_data();
    void coverByFormat();
    void labelSizesToPicture_data();
    void labelSizesToPicture();
    void animatedPictureIsStoredUnchanged();
    void animatedPictureWithoutWritableFolder();
    void nonWebAddressesFetchNothing_data();
    void nonWebAddressesFetchNothing();
    void picturesOfOneInstantGetTheirOwnFiles();

    void pressRecordsSelection_data();
    void pressRecordsSelection();
    void captionFollowsHighlight();
    void deliveredPictures();
    void crossOnlyOnFavourites_data();
    void crossOnlyOnFavourites();
    void crossRemovesFavourite_data();
    void crossRemovesFavourite();

    void picturesBeyondBoundsAreRefused_data();
    void picturesBeyondBoundsAreRefused();
    void animatedPicturesBeyondBoundsAreRefused_data();
    void animatedPicturesBeyondBoundsAreRefused();
    void stalledDownloadEnds();
    void tricklingCoverEndsAtTheWaitBound();

    void picturesStoredOffTheGuiThread_data();
    void picturesStoredOffTheGuiThread();
    void widgetGoneWhileItsPictureIsStored_data();
    void widgetGoneWhileItsPictureIsStored();

private:
    // Joins without adding a separator, so the path must start with a slash. The service has to be
    // running already; that holds for the _data functions too, because initTestCase() comes before
    // them.
    QString url(const QByteArray& path) const { return m_fixture.service().origin() + path; }

    mutable ServiceFixture m_fixture;
};

void TestPictureWidgets::initTestCase()
{
    // One worker: a picture queued later is handed back after an earlier one.
    ThreadPool::destroyInstance();
    // The old pool is dropped before the count is replaced, so that a pool sized for the real
    // machine does not stay in use.
    ThreadPool::hardwareThreads = [] { return 1u; };
    platform::installFontSubstitutions();
    // A failure here makes Qt Test skip the test functions, so they need not check that the
    // service is up.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestPictureWidgets::init()
{
    // Tests compare the exact number of files in the temp directory, so a file left by an earlier
    // row would spoil the count.
    for (const QString& file : storedPictures())
        QFile::remove(QDir::tempPath() + "/" + file);
    m_fixture.service().clearScripts();
    m_fixture.service().clearRequests();
    // The limits are set on the class and not on one download. Without this, the 300 ms idle limit
    // or the 4096 byte bound of one test would apply to those after it.
    WidgetPictureDownload::setLimits(qob::PictureLimits());
    // A tile reads this global when it decides about its cross; empty stands for no menu chosen
    // yet.
    g_gameMenuId.clear();
}

void TestPictureWidgets::coverByFormat_data()
{
    QTest::addColumn<standin::Reply>("reply");
    QTest::addColumn<QString>("suffix"); // empty: nothing stored, no cover
    QTest::newRow("png") << standin::Reply::picture("png") << ".png";
    // The ending is compared case-sensitively, so a stored JPEG has to end in capitals.
    QTest::newRow("jpeg") << standin::Reply::picture("jpg") << ".JPG";
    // A GIF is a real picture but is refused as a cover; the animated path of the label is the one
    // that takes it.
    QTest::newRow("gif") << standin::Reply::picture("gif") << QString();
    QTest::newRow("no picture") << standin::Reply::picture("garbage") << QString();
    QTest::newRow("http error") << standin::Reply::httpError(404) << QString();
    // Only a 2xx reply carries the picture; redirects stay on https.
    QTest::newRow("redirect to https") << standin::Reply::redirect(url("/covers/real").toUtf8()) << ".png";
    QTest::newRow("redirect to http")
        << standin::Reply::redirect("http://" + url("/covers/real").mid(8).toUtf8()) << QString();
    // The body is a PNG that the first row accepts, so a refusal here can come only from the
    // status.
    standin::Reply choices = standin::Reply::picture("png");
    choices.status = 300;
    QTest::newRow("300 with a picture") << choices << QString();
}

// Follows one cover from reply to selection. With the PNG row, the finish signal comes once, the
// style sheet names a file ending in .png in the temp directory, and a press records that same
// path. With the 404 row there is one failure, no file and no style, and the press records the
// default picture.
void TestPictureWidgets::coverByFormat()
{
    QFETCH(standin::Reply, reply);
    QFETCH(QString, suffix);
    m_fixture.service().script("/covers/1", reply);
    // Scripted for all rows, though only the redirect rows point to it.
    m_fixture.service().script("/covers/real", standin::Reply::picture("png"));
    GameButton tile;
    QSignalSpy finished(&tile, &GameButton::gamebtnfinish);
    QSignalSpy failed(&tile, &GameButton::coverFailed);
    tile.setCoverUrl(url("/covers/1"), "星际远征", "26");
    // Waiting for the manager to go works for success and failure alike, whereas waiting for one
    // of the signals would run into its timeout in the rows that end the other way.
    QTRY_VERIFY(downloadsDone(tile));
    QCOMPARE(failed.count(), suffix.isEmpty() ? 1 : 0);

    // The press copies the tile's picture into DataMgr, which lets the test see which picture the
    // tile believes it has.
    tile.setGameName("星际远征");
    QTest::mouseClick(&tile, Qt::LeftButton);
    if (suffix.isEmpty()) {
        QCOMPARE(finished.count(), 0);
        QVERIFY(coverOf(tile)->styleSheet().isEmpty());
        QVERIFY(storedPictures().isEmpty());
        QCOMPARE(qob::DataMgr::instance()->selectedGamePicture(), kDefaultPicture);
        return;
    }
    QCOMPARE(finished.count(), 1);
    const QString path = coverPathOf(tile);
    QVERIFY2(path.endsWith(suffix), qPrintable(path));
    // Both sides are made absolute before the comparison, so a relative or untidy temp path does
    // not matter. The file must lie directly in that directory, not in a folder below it.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(!QImage(path).isNull());
    QCOMPARE(qob::DataMgr::instance()->selectedGamePicture(), path);
}

// Width is capped at 835 and height at 480, each without regard to the other, so proportions are
// not kept: 1000 x 300 becomes 835 x 300, and 900 x 600 becomes 835 x 480. A picture below both
// caps is not enlarged.
void TestPictureWidgets::labelSizesToPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("wide: width capped") << QSize(1000, 300) << QSize(835, 300);
    QTest::newRow("small: as it is") << QSize(400, 200) << QSize(400, 200);
    QTest::newRow("large: both capped") << QSize(900, 600) << QSize(835, 480);
    QTest::newRow("at the caps") << QSize(835, 480) << QSize(835, 480);
}

void TestPictureWidgets::labelSizesToPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    const QColor colour("#3a7bd5");
    m_fixture.service().script("/shots/1",
                               standin::Reply::raw(encodedPicture("PNG", picture, colour), "image/png"));
    GameLabel label;
    // The spy is connected before the download starts, so the signal cannot slip by unnoticed.
    QSignalSpy finished(&label, &GameLabel::gamebtnfinish);
    label.setImageUrl(url("/shots/1"));
    QVERIFY(finished.wait());
    QCOMPARE(label.size(), shown);
    // Equal minimum and maximum fix the label at this size, so a layout can neither stretch nor
    // shrink it.
    QCOMPARE(label.minimumSize(), shown);
    QCOMPARE(label.maximumSize(), shown);
    // The picture is squeezed into the whole label, corner to corner.
    const QImage drawn = label.grab().toImage();
    // The picture has a single colour, so any margin left at the top left or bottom right corner
    // would show up as another colour.
    QCOMPARE(drawn.pixelColor(0, 0), colour);
    QCOMPARE(drawn.pixelColor(shown.width() - 1, shown.height() - 1), colour);
}

// Unlike a still picture, the GIF must come out byte for byte as it was sent, since decoding and
// saving it again could lose its frames. The movie's own file name leads to the stored copy, and
// the label keeps the size it had before.
void TestPictureWidgets::animatedPictureIsStoredUnchanged()
{
    const QByteArray gif = standin::samplePicture("gif");
    m_fixture.service().script("/shots/anim", standin::Reply::raw(gif, "image/gif"));
    GameLabel label;
    const QSize before = label.size();
    QSignalSpy finished(&label, &GameLabel::gamebtnfinish);
    label.setGifUrl(url("/shots/anim"));
    QVERIFY(finished.wait());

    QVERIFY(movieOf(label));
    const QString path = movieOf(label)->fileName();
    QVERIFY2(path.endsWith(".gif"), qPrintable(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), gif);
    QVERIFY(movieOf(label)->isValid());
    QCOMPARE(label.size(), before);
}

void TestPictureWidgets::animatedPictureWithoutWritableFolder()
{
    m_fixture.service().script("/shots/anim", standin::Reply::picture("gif"));
    // Qt reads TMPDIR on Unix each time it is asked for the temp path, so pointing it at a folder
    // that does not exist makes storing fail. The parent directory is created first, while the old
    // value still applies.
    const QByteArray tmp = qgetenv("TMPDIR");
    QTemporaryDir parent;
    qputenv("TMPDIR", (parent.path() + "/missing").toLocal8Bit());
    MessageCapture capture;
    GameLabel label;
    QSignalSpy finished(&label, &GameLabel::gamebtnfinish);
    label.setGifUrl(url("/shots/anim"));
    // The result is kept and checked only after TMPDIR is restored. QVERIFY returns from the
    // function when it fails, which would otherwise leave the bad path in place for the tests that
    // follow.
    const bool arrived = finished.wait();
    qputenv("TMPDIR", tmp);
    QVERIFY(arrived);
    QVERIFY(capture.contains("open file fail"));
    QVERIFY(movieOf(label));
    // A failed store does not stop the label: the finish signal still arrives and a movie is set,
    // though the file it names does not exist.
    QVERIFY(!QFile::exists(movieOf(label)->fileName()));
}

void TestPictureWidgets::nonWebAddressesFetchNothing_data()
{
    QTest::addColumn<QString>("address");
    // The test puts a readable PNG at this very path, so a widget that did open local files would
    // succeed and be noticed.
    QTest::newRow("local file") << "file://" + QDir::tempPath() + "/planted.png";
    QTest::newRow("resource") << kDefaultPicture;
    QTest::newRow("qrc scheme") << "qrc:/ui/2654.png";
    QTest::newRow("custom scheme") << "lumora://covers/1.png";
    QTest::newRow("ftp") << "ftp://127.0.0.1/covers/1.png";
    // The scheme is acceptable here and the host is empty, so checking the scheme alone would let
    // it through.
    QTest::newRow("no host") << "https:///covers/1.png";
    QTest::newRow("empty") << QString();
}

void TestPictureWidgets::nonWebAddressesFetchNothing()
{
    QFETCH(QString, address);
    QFile planted(QDir::tempPath() + "/planted.png");
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write(encodedPicture("PNG", QSize(8, 8), Qt::red));
    planted.close();

    GameButton tile;
    GameLabel still;
    GameLabel animated;
    QSignalSpy tileDone(&tile, &GameButton::gamebtnfinish);
    QSignalSpy stillDone(&still, &GameLabel::gamebtnfinish);
    QSignalSpy animatedDone(&animated, &GameLabel::gamebtnfinish);
    tile.setCoverUrl(address, "x", "1");
    still.setImageUrl(address);
    animated.setGifUrl(address);
    // Checked straight after the calls, with no event loop in between: a refused address must not
    // even create a network manager.
    QVERIFY(downloadsDone(tile) && downloadsDone(still) && downloadsDone(animated));
    // The failure comes from the event loop, so one who connects only after
    // the call (as the game library does) still hears it.
    QSignalSpy tileFailed(&tile, &GameButton::coverFailed);
    QVERIFY(tileFailed.wait());

    // A web download started after them ends after anything they could have begun.
    m_fixture.service().script("/covers/marker", standin::Reply::picture("png"));
    GameButton marker;
    QSignalSpy markerDone(&marker, &GameButton::gamebtnfinish);
    marker.setCoverUrl(url("/covers/marker"), "m", "1");
    QVERIFY(markerDone.wait());
    QCOMPARE(tileDone.count() + stillDone.count() + animatedDone.count(), 0);
    // Still one after the marker has finished, so the refusal is reported once and not repeated
    // later.
    QCOMPARE(tileFailed.count(), 1);
    QCOMPARE(m_fixture.service().requests().size(), 1);
    QCOMPARE(storedPictures().size(), 2); // the planted file and the marker's cover
}

// Names drawn from a clock-seeded generator repeat within one instant.
void TestPictureWidgets::picturesOfOneInstantGetTheirOwnFiles()
{
    m_fixture.service().script("/covers/same", standin::Reply::picture("png"));
    m_fixture.service().script("/shots/same", standin::Reply::picture("jpg"));
    std::vector<std::unique_ptr<GameButton>> tiles;
    std::vector<std::unique_ptr<GameLabel>> labels;
    // The twelve downloads start without the event loop running in between, so their replies are
    // handled close together and names based on time would be likely to collide.
    for (int i = 0; i < 6; ++i) {
        tiles.push_back(std::make_unique<GameButton>());
        tiles.back()->setCoverUrl(url("/covers/same"), "g", "1");
        labels.push_back(std::make_unique<GameLabel>());
        labels.back()->setImageUrl(url("/shots/same"));
    }
    for (auto& tile : tiles)
        QTRY_VERIFY_WITH_TIMEOUT(downloadsDone(*tile), 15000);
    for (auto& label : labels)
        QTRY_VERIFY_WITH_TIMEOUT(downloadsDone(*label), 15000);
    QSet<QString> covers;
    for (auto& tile : tiles)
        covers.insert(coverPathOf(*tile));
    // A set keeps equal paths once, so six entries mean six different covers.
    QCOMPARE(covers.size(), 6);
    // Six covers and six label pictures. Two pictures sharing a name would overwrite one another
    // and lower the count.
    QCOMPARE(storedPictures().size(), 12);
}

// The id is kept in two forms: the text as given, and a number that becomes 0 when the text is not
// one. For "g-42" the text stays "g-42" while AsynMgr holds 0.
void TestPictureWidgets::pressRecordsSelection_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("gameId");
    QTest::addColumn<int>("storedGameId");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << int(Qt::LeftButton) << "42" << 42 << 1;
    // The selection is made on the press, whichever of these two buttons is used, while a push
    // button reports a click for the left one alone.
    QTest::newRow("right: selects, no click") << int(Qt::RightButton) << "42" << 42 << 0;
    QTest::newRow("id not a number") << int(Qt::LeftButton) << "g-42" << 0 << 1;
    QTest::newRow("no id") << int(Qt::LeftButton) << "" << 0 << 1;
}

void TestPictureWidgets::pressRecordsSelection()
{
    QFETCH(int, button);
    QFETCH(QString, gameId);
    QFETCH(int, storedGameId);
    QFETCH(int, clicks);
    // Each place the press should write to first gets a value no row expects, so one that was
    // skipped is seen to be stale.
    g_selectedProductId = "old";
    g_selectedGameId = "old";
    qob::AsynMgr::instance()->setGameId(-1);
    qob::DataMgr::instance()->setSelectedGame("old", "old");

    GameButton tile;
    tile.setText("星际远征");
    tile.setGameName("星际远征");
    tile.setProductId("7");
    tile.setGameId(gameId);
    QSignalSpy clicked(&tile, &QPushButton::clicked);
    QSignalSpy gameClicked(&tile, &GameButton::gamebtnClicked);
    QTest::mouseClick(&tile, Qt::MouseButton(button));

    QCOMPARE(g_selectedProductId, QStringLiteral("7"));
    QCOMPARE(g_selectedGameId, gameId);
    QCOMPARE(qob::AsynMgr::instance()->gameId(), storedGameId);
    QCOMPARE(qob::DataMgr::instance()->selectedGamePicture(), kDefaultPicture);
    QCOMPARE(qob::DataMgr::instance()->selectedGameName(), QStringLiteral("星际远征"));
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(gameClicked.count(), clicks);
    // Guarded because taking the first entry of an empty spy is not allowed, and the right button
    // row records no click.
    if (clicks)
        QCOMPARE(gameClicked.first().first().toString(), QString());
}

void TestPictureWidgets::captionFollowsHighlight()
{
    const QColor plain("#f7f3ea");
    const QColor lit("#ffde2c");
    GameButton blank;
    QVERIFY(fullyTransparent(painted(blank))); // no text, no frame, no background

    GameButton tile;
    tile.setText("星际远征");
    // Paints the tile anew at each call, so it reflects the state after the latest event and not
    // an earlier picture.
    auto shows = [&tile](const QColor& colour) { return containsColour(painted(tile), colour); };
    QVERIFY(shows(plain) && !shows(lit));
    sendEnterLeave(tile, QEvent::Enter);
    QVERIFY(shows(lit) && !shows(plain));
    sendEnterLeave(tile, QEvent::Leave);
    QVERIFY(shows(plain) && !shows(lit));
    // A press lights the tile, any button; the release puts the light out
    // even though the mouse is still over it.
    QTest::mousePress(&tile, Qt::RightButton);
    QVERIFY(shows(lit));
    QTest::mouseRelease(&tile, Qt::RightButton);
    QVERIFY(shows(plain) && !shows(lit));
}

// The second argument decides what a delivered path is used for. A path delivered with 1 makes
// isUrlEmpty() false but leaves the selection at the default picture; one delivered with 0 becomes
// the picture a press records. Neither touches the cover's style sheet.
void TestPictureWidgets::deliveredPictures()
{
    GameButton tile;
    QVERIFY(tile.isUrlEmpty());
    QVERIFY(!tile.isUrlEmpty2());
    // Called through the interface, the way a sender that knows nothing of tiles would deliver a
    // picture.
    CPictureUpdata& receiver = tile;
    receiver.updatePicture("/pictures/charging.png", 1);
    QVERIFY(!tile.isUrlEmpty());
    QTest::mouseClick(&tile, Qt::LeftButton);
    QCOMPARE(qob::DataMgr::instance()->selectedGamePicture(), kDefaultPicture);

    receiver.updatePicture("/pictures/index.png", 0);
    QTest::mouseClick(&tile, Qt::LeftButton);
    QCOMPARE(qob::DataMgr::instance()->selectedGamePicture(), QStringLiteral("/pictures/index.png"));
    QVERIFY(coverOf(tile)->styleSheet().isEmpty());
}

void TestPictureWidgets::crossOnlyOnFavourites_data()
{
    QTest::addColumn<QString>("menuId");
    QTest::addColumn<bool>("shown");
    QTest::newRow("favourites") << "0" << true;
    QTest::newRow("another menu") << "5" << false;
    QTest::newRow("no menu yet") << "" << false;
    // The menu id is compared as text, so "00" is not the favourites menu although it has the same
    // numeric value.
    QTest::newRow("zero-like id") << "00" << false;
}

void TestPictureWidgets::crossOnlyOnFavourites()
{
    QFETCH(QString, menuId);
    QFETCH(bool, shown);
    g_gameMenuId = menuId;
    QWidget host;
    auto* tile = new GameButton(&host);
    // A child counts as visible only when its parents are shown too; without this the checks for a
    // visible cross could not pass.
    host.show();
    QPushButton* cross = crossOf(*tile);
    QCOMPARE(cross->geometry(), QRect(133, 0, 17, 17));
    QVERIFY(!cross->isVisible());

    sendEnterLeave(*tile, QEvent::Enter);
    QCOMPARE(cross->isVisible(), shown);
    sendEnterLeave(*tile, QEvent::Leave);
    QVERIFY(!cross->isVisible());

    tile->showDeleteButton();
    QCOMPARE(cross->isVisible(), shown);
    // Borrows the favourites menu for a moment so that the cross is showing in every row, then
    // restores the row's own id before hiding. With "0" the hide works and the cross goes; with
    // "5" it is ignored and the cross stays, hence the negated expectation.
    g_gameMenuId = "0";
    tile->showDeleteButton();
    g_gameMenuId = menuId;
    tile->hideDeleteButton();
    QCOMPARE(cross->isVisible(), !shown); // only the favourites menu may hide it again
}

void TestPictureWidgets::crossRemovesFavourite_data()
{
    QTest::addColumn<QString>("gameId");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("sentId");
    QTest::addColumn<QString>("sentToken");
    QTest::newRow("signed in") << "42"
                               << "tok-8812"
                               << "42"
                               << "tok-8812";
    // With an empty session token the header is still sent, holding "0000".
    QTest::newRow("nobody signed in") << "42"
                                      << ""
                                      << "42"
                                      << "0000";
    QTest::newRow("id not a number") << "g-42"
                                     << "tok-8812"
                                     << "0"
                                     << "tok-8812";
    // A negative number is still a number and goes out unchanged, whereas text that is not a
    // number is sent as 0.
    QTest::newRow("negative id") << "-7"
                                 << "tok-8812"
                                 << "-7"
                                 << "tok-8812";
}

void TestPictureWidgets::crossRemovesFavourite()
{
    QFETCH(QString, gameId);
    QFETCH(QString, token);
    QFETCH(QString, sentId);
    QFETCH(QString, sentToken);
    qob::AsynMgr::instance()->setSessionToken(token);
    g_gameMenuId = "0";
    QWidget host;
    auto* tile = new GameButton(&host);
    tile->setGameId(gameId);
    host.show();
    // The cross is hidden until the pointer enters the tile, so this has to come before the click
    // on it.
    sendEnterLeave(*tile, QEvent::Enter);
    QTest::mouseClick(crossOf(*tile), Qt::LeftButton);

    const QByteArray path = "/orvessa/game_library/game_collect";
    QTRY_COMPARE(m_fixture.service().requestsFor(path).size(), 1);
    const standin::Request sent = m_fixture.service().requestsFor(path).first();
    QCOMPARE(sent.verb, QByteArray("DELETE"));
    QCOMPARE(sent.queryValue("gameId"), sentId);
    QCOMPARE(QString::fromLatin1(sent.header("token")), sentToken);
    // Counts requests to any path, so the click must cause this one and no other.
    QCOMPARE(m_fixture.service().requests().size(), 1);
    // The token lives in a singleton that init() does not reset, so it is cleared here for later
    // tests.
    qob::AsynMgr::instance()->setSessionToken(QString());
}

void TestPictureWidgets::picturesBeyondBoundsAreRefused_data()
{
    QTest::addColumn<standin::Reply>("reply");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("stored");
    // One pixel over the 4096 limit on one side and tiny on the other, so neither the byte count
    // nor the area can be what causes the refusal.
    const QByteArray tall = encodedPicture("PNG", QSize(1, 4097), Qt::darkYellow);
    const QByteArray atSide = encodedPicture("PNG", QSize(4096, 1), Qt::darkYellow);
    const QByteArray wideJpeg = encodedPicture("JPG", QSize(4097, 8), Qt::darkYellow);
    const QByteArray noise = noisePng(64);
    standin::Reply trickled = standin::Reply::raw(noise, "image/png");
    trickled.chunks = 8; // no length announced: the bound has to count
    // The default byte bound, used in the rows where the side length alone should decide.
    const qint64 whole = qob::PictureLimits().maxBytes;
    QTest::newRow("taller than 4096") << standin::Reply::raw(tall, "image/png") << whole << false;
    QTest::newRow("4096 wide") << standin::Reply::raw(atSide, "image/png") << whole << true;
    QTest::newRow("jpeg wider than 4096") << standin::Reply::raw(wideJpeg, "image/jpeg") << whole << false;
    QTest::newRow("body above the bound") << standin::Reply::raw(noise, "image/png") << qint64(4096) << false;
    QTest::newRow("chunked body above the bound") << trickled << qint64(4096) << false;
    // The bound equals the body size exactly, which shows that a body of just that length is still
    // accepted.
    QTest::newRow("body within the bound")
        << standin::Reply::raw(noise, "image/png") << qint64(noise.size()) << true;
}

void TestPictureWidgets::picturesBeyondBoundsAreRefused()
{
    QFETCH(standin::Reply, reply);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, stored);
    qob::PictureLimits limits;
    limits.maxBytes = maxBytes;
    WidgetPictureDownload::setLimits(limits);
    m_fixture.service().script("/covers/big", reply);
    m_fixture.service().script("/shots/big", reply);
    GameButton tile;
    GameLabel label;
    QSignalSpy tileDone(&tile, &GameButton::gamebtnfinish);
    QSignalSpy tileFailed(&tile, &GameButton::coverFailed);
    QSignalSpy labelDone(&label, &GameLabel::gamebtnfinish);
    tile.setCoverUrl(url("/covers/big"), "g", "1");
    label.setImageUrl(url("/shots/big"));
    QTRY_VERIFY_WITH_TIMEOUT(downloadsDone(tile) && downloadsDone(label), 15000);
    QCOMPARE(tileDone.count(), stored ? 1 : 0);
    // The tile has a failure signal to check; a label's refusal shows only in the absence of its
    // finish signal.
    QCOMPARE(tileFailed.count(), stored ? 0 : 1);
    QCOMPARE(labelDone.count(), stored ? 1 : 0);
    QCOMPARE(storedPictures().size(), stored ? 2 : 0);
}

// The animated road stores the bytes unchanged and plays them: nothing but
// the bound on the download stands between a GIF's header and the decoder,
// which allocates the whole screen that header names.
void TestPictureWidgets::animatedPicturesBeyondBoundsAreRefused_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<bool>("played");
    QTest::addColumn<QSize>("frame");
    // A screen of 16000 x 16000 at 4 bytes a pixel would take 1,024,000,000 bytes, about a
    // gigabyte, from a file of 35 bytes.
    QTest::newRow("16000 x 16000 in 35 bytes") << craftedGif(QSize(16000, 16000)) << false << QSize();
    QTest::newRow("4097 wide") << craftedGif(QSize(4097, 1)) << false << QSize();
    QTest::newRow("4097 high") << craftedGif(QSize(1, 4097)) << false << QSize();
    // Both sides exactly at the limit: accepted, and the decoded frame has the full size.
    QTest::newRow("4096 x 4096") << craftedGif(QSize(4096, 4096)) << true << QSize(4096, 4096);
    // Names no size: nothing to refuse, and nothing decodes either.
    QTest::newRow("header cut short") << craftedGif(QSize(16000, 16000)).left(9) << true << QSize(0, 0);
}

void TestPictureWidgets::animatedPicturesBeyondBoundsAreRefused()
{
    QFETCH(QByteArray, gif);
    QFETCH(bool, played);
    QFETCH(QSize, frame);
    m_fixture.service().script("/shots/anim", standin::Reply::raw(gif, "image/gif"));
    GameLabel label;
    QSignalSpy done(&label, &GameLabel::gamebtnfinish);
    // Created before the download starts, so that growth is measured over the download and any
    // decoding.
    PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    label.setGifUrl(url("/shots/anim"));
    QTRY_VERIFY_WITH_TIMEOUT(downloadsDone(label), 15000);
    QCOMPARE(done.count(), played ? 1 : 0);
    QCOMPARE(storedPictures().size(), played ? 1 : 0);
    QCOMPARE(movieOf(label) != nullptr, played);
    // A played file must yield a frame of the expected size. For a refused one the memory growth
    // must stay below 50 x 1024 kB, plus what a sanitizer may hold back; decoding the largest row
    // would need about 1,000,000 kB.
    if (played)
        QCOMPARE(movieOf(label)->currentImage().size(), frame);
    else
        QVERIFY2(memory.growthKb() < 50 * 1024 + sanitizerHeldBackKb(),
                 qPrintable(QString::number(memory.growthKb()) + " kB"));
}

// A server that accepts and never answers must not hold a download for good.
void TestPictureWidgets::stalledDownloadEnds()
{
    qob::PictureLimits limits;
    // Short enough to end the silent transfers long before the 20 second wait below gives up.
    limits.idleTimeoutMs = 300;
    WidgetPictureDownload::setLimits(limits);
    m_fixture.service().script("/covers/stalled", standin::Reply::stalled());
    GameButton tile;
    GameLabel label;
    QSignalSpy tileDone(&tile, &GameButton::gamebtnfinish);
    QSignalSpy tileFailed(&tile, &GameButton::coverFailed);
    tile.setCoverUrl(url("/covers/stalled"), "g", "1");
    label.setGifUrl(url("/covers/stalled"));
    QTRY_VERIFY_WITH_TIMEOUT(downloadsDone(tile) && downloadsDone(label), 20000);
    QCOMPARE(tileDone.count(), 0);
    QCOMPARE(tileFailed.count(), 1);
    QVERIFY(!movieOf(label));
    QVERIFY(storedPictures().isEmpty());
}

// A cover that keeps arriving a little at a time never trips the idle bound;
// the tile gives it up at the picture bound.
void TestPictureWidgets::tricklingCoverEndsAtTheWaitBound()
{
    qob::PictureLimits limits;
    // The idle limit is set far above the 1 second gaps between chunks, which leaves the 400 ms
    // wait limit as the one that can end this download.
    limits.idleTimeoutMs = 60000;
    limits.waitLimitMs = 400;
    WidgetPictureDownload::setLimits(limits);
    standin::Reply trickle = standin::Reply::raw(standin::samplePicture("png"), "image/png");
    // Twenty chunks a second apart take longer than the 15 seconds allowed below, so a failure
    // seen in that time cannot be the natural end of the transfer.
    trickle.chunks = 20;
    trickle.chunkDelayMs = 1000;
    m_fixture.service().script("/covers/trickle", trickle);
    GameButton tile;
    QSignalSpy tileDone(&tile, &GameButton::gamebtnfinish);
    QSignalSpy tileFailed(&tile, &GameButton::coverFailed);
    QElapsedTimer clock;
    clock.start();
    tile.setCoverUrl(url("/covers/trickle"), "g", "1");
    QTRY_COMPARE_WITH_TIMEOUT(tileFailed.count(), 1, 15000);
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(tileDone.count(), 0);
    QVERIFY(coverOf(tile)->styleSheet().isEmpty());
    // The failure signal may come before the manager is released, so the end of the download is
    // waited for separately.
    QTRY_VERIFY(downloadsDone(tile));
    QVERIFY(storedPictures().isEmpty());
}

namespace {

// A tile's cover or a label's still picture, started; the signal that tells
// the picture is in place.
struct PictureWidget
{
    std::unique_ptr<QWidget> widget;
    std::function<void(const QString&)> start;
    // The signal in its string form, because a member pointer would have a different type for each
    // of the two classes.
    const char* finished;
};

// Anything other than "tile" gives a label. The typed pointer is captured because the QWidget
// pointer that owns the object cannot reach the setters.
PictureWidget makePictureWidget(const QString& kind)
{
    if (kind == "tile") {
        auto* tile = new GameButton;
        return {std::unique_ptr<QWidget>(tile),
                [tile](const QString& url) { tile->setCoverUrl(url, "g", "1"); }, SIGNAL(gamebtnfinish())};
    }
    auto* label = new GameLabel;
    return {std::unique_ptr<QWidget>(label), [label](const QString& url) { label->setImageUrl(url); },
            SIGNAL(gamebtnfinish())};
}

} // namespace

void TestPictureWidgets::picturesStoredOffTheGuiThread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("tile cover") << "tile";
    QTest::newRow("picture label") << "label";
}

// The decoder is held on its worker while the GUI thread goes on; the
// picture reaches the widget only once it is stored.
void TestPictureWidgets::picturesStoredOffTheGuiThread()
{
    QFETCH(QString, kind);
    const QColor colour("#3a7bd5");
    m_fixture.service().script(
        "/pictures/big", standin::Reply::raw(encodedPicture("PNG", QSize(2048, 1024), colour), "image/png"));
    DecodeWatch watch;
    // The hold has to be set before the download starts, or the decoder could run through before
    // the test looks.
    watch.holdNext();
    PictureWidget picture = makePictureWidget(kind);
    QSignalSpy finished(picture.widget.get(), picture.finished);
    picture.start(url("/pictures/big"));
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    // A zero timer fires only when the GUI event loop gets its turn, so the tick shows that the
    // loop keeps running while the decoder is held.
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!downloadsDone(*picture.widget)); // over once the picture is stored
    watch.release();
    QVERIFY(finished.wait(60000));
    QTRY_VERIFY(downloadsDone(*picture.widget));
    QVERIFY(!watch.anyOnGuiThread());
    QCOMPARE(storedPictures().size(), 1);
    const QString stored = QDir::tempPath() + "/" + storedPictures().first();
    // The stored width is cut from 2048 to 1600, while the height of 1024 stays as it was.
    QCOMPARE(QImage(stored).size(), QSize(1600, 1024)); // each side bounded on its own
    QCOMPARE(QImage(stored).pixelColor(800, 512), colour);
    // The label caps the picture again for display: 1600 x 1024 exceeds both caps, giving 835 x
    // 480. The tile instead has to refer to the stored file itself.
    if (kind == "label")
        QCOMPARE(picture.widget->size(), QSize(835, 480));
    else
        QCOMPARE(coverPathOf(static_cast<GameButton&>(*picture.widget)), stored);
}

void TestPictureWidgets::widgetGoneWhileItsPictureIsStored_data()
{
    picturesStoredOffTheGuiThread_data();
}

// The widget, its manager and its reply are gone when the stored picture
// comes back: nothing of them is touched (AddressSanitizer watches).
void TestPictureWidgets::widgetGoneWhileItsPictureIsStored()
{
    QFETCH(QString, kind);
    m_fixture.service().script("/pictures/1", standin::Reply::picture("png"));
    DecodeWatch watch;
    watch.holdNext();
    PictureWidget picture = makePictureWidget(kind);
    // Turns null when the widget is destroyed, which proves that it is really gone and not merely
    // due for deletion later.
    QPointer<QWidget> gone(picture.widget.get());
    picture.start(url("/pictures/1"));
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    // Must happen while the decoder is still held; after the release the picture could arrive
    // before the widget is destroyed, and the case would go untested.
    picture.widget.reset();
    QVERIFY(gone.isNull());
    watch.release();

    // Queued behind it on the one worker: handed back after it.
    m_fixture.service().script("/covers/marker", standin::Reply::picture("png"));
    GameButton marker;
    QSignalSpy markerDone(&marker, &GameButton::gamebtnfinish);
    marker.setCoverUrl(url("/covers/marker"), "m", "1");
    QVERIFY(markerDone.wait(60000));
    QCOMPARE(storedPictures().size(), 2); // stored all the same, then left alone
}

QTEST_MAIN(TestPictureWidgets)
#include "test_picturewidgets.moc"
