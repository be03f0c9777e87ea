// The spare picture widgets: the fading carousel fed by delivered pictures,
// the small game tile with its own download, the picture label, the banner
// panel, and the scroll view's sliding row of tiles.
#include "Painted.h"
#include "PictureSamples.h"
#include "TestSupport.h"

#include "core/SelectionState.h"
#include "framework/BannaControl.h"
#include "framework/BannaWidget.h"
#include "framework/CarouselImageWindow.h"
#include "framework/DynamicLabel.h"
#include "framework/GameButtontwo.h"
#include "framework/ScrollView.h"
#include "platform/Fonts.h"
#include "ui_BannaWidget.h"

#include <QNetworkAccessManager>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

using namespace testsupport;

namespace {

// Samples the middle column at a third of the height: for a 300 x 200 window that is (150, 66).
QColor centre(QWidget& widget)
{
    return painted(widget).pixelColor(widget.width() / 2, widget.height() / 3);
}

void sendPlain(QWidget& widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(&widget, &event);
}

// Sends one wheel event to the middle of the widget. The delta is the vertical angle, 120 for one
// notch of an ordinary mouse wheel; its sign gives the direction.
void wheel(QWidget& widget, int delta)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

// Returns the first checked dot, or -1 when none is checked or no dots have been made yet.
int checkedDot(CarouselImageWindow& window)
{
    const QList<QPushButton*> dots = window.dots();
    for (int i = 0; i < dots.size(); ++i)
        if (dots[i]->isChecked())
            return i;
    return -1;
}

} // namespace

class TestSparePictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void carouselStartsOnTheFirstDelivery();
    void carouselFadesAndJumps();
    void carouselWithoutPictures();

    void tileDownload_data();
    void tileDownload();
    void tilePaintsPictureAboveCaptionBand();
    void tilePressSelectsAndClicks();
    void tileDeliveries_data();
    void tileDeliveries();

    void dynamicLabel_data();
    void dynamicLabel();

    void bannerPanel();

    void scrollViewAutomaticSlide_data();
    void scrollViewAutomaticSlide();
    void scrollViewTickDuringASlide_data();
    void scrollViewTickDuringASlide();
    void scrollViewReadsAtMost99Entries();
    void scrollViewWheelAndHover();
    void scrollViewThreeEntriesShareSlots();
    void scrollViewWithoutEntries();

private:
    QString picture(const QString& name, const QColor& colour, QSize size = QSize(40, 30));

    ServiceFixture m_fixture;
    QTemporaryDir m_dir;
};

void TestSparePictures::initTestCase()
{
    platform::installFontSubstitutions();
    // A failure here makes Qt Test skip the remaining tests, so none of them runs without the
    // service.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    QVERIFY(m_dir.isValid());
}

QString TestSparePictures::picture(const QString& name, const QColor& colour, QSize size)
{
    // An existing file is returned as it is, so a name must keep one colour and size throughout
    // the class.
    QString path = m_dir.filePath(name + ".png");
    QFile file(path);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write(encodedPicture("PNG", size, colour));
    }
    return path;
}

void TestSparePictures::carouselStartsOnTheFirstDelivery()
{
    CarouselImageWindow window;
    window.resize(300, 200);
    // With an expected count of 0 the carousel does not wait: the first picture delivered starts
    // it. The tag 7 given with it does not keep the picture out.
    window.setExpectedCount(0);
    window.updatePicture(picture("red", Qt::red), 7);
    QCOMPARE(window.imageList().size(), 1);
    QCOMPARE(window.dots().size(), 1);
    QCOMPARE(checkedDot(window), 0);
    // With a single picture there is nothing to change to, so the timer rests until the second one
    // arrives.
    QVERIFY(!window.changeTimerForTesting().isActive());
    QCOMPARE(centre(window), QColor(Qt::red));

    window.updatePicture(picture("blue", Qt::blue), 0);
    QCOMPARE(window.imageList().size(), 2);
    QCOMPARE(window.dots().size(), 1); // dots are made once, at the first start
    QVERIFY(window.changeTimerForTesting().isActive());
    QCOMPARE(window.changeTimerForTesting().interval(), 4000);
    // Starting the timer does not start a fade; the first picture stays until the period is over.
    QCOMPARE(centre(window), QColor(Qt::red));
}

void TestSparePictures::carouselFadesAndJumps()
{
    CarouselImageWindow window;
    window.resize(300, 200);
    window.setExpectedCount(3);
    // In the order of delivery, so that an index here is also the index of the picture in the
    // window.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    window.updatePicture(picture("red", Qt::red), 0);
    window.updatePicture(picture("green", Qt::green), 0);
    QVERIFY(window.dots().isEmpty()); // not yet: two of three
    window.updatePicture(picture("blue", Qt::blue), 0);
    QCOMPARE(window.dots().size(), 3);
    QCOMPARE(checkedDot(window), 0);
    QVERIFY(window.changeTimerForTesting().isActive());
    QCOMPARE(window.fadeAnimation()->duration(), 1000);

    // The change: from picture 0 to picture 1 over 1000 ms, dot 1 checked.
    QVERIFY(QMetaObject::invokeMethod(&window.changeTimerForTesting(), "timeout"));
    QCOMPARE(window.shownIndex(), 1);
    QCOMPARE(checkedDot(window), 1);
    QCOMPARE(window.fadeAnimation()->state(), QAbstractAnimation::Running);
    // The animation is moved to its two ends, where only one picture is visible: at 0 the one it
    // comes from, at 1000 the one it goes to. In between the colours would be mixed.
    window.fadeAnimation()->setCurrentTime(0);
    QCOMPARE(centre(window), colours[0]);
    window.fadeAnimation()->setCurrentTime(1000);
    QCOMPARE(centre(window), colours[1]);

    // A click on dot 0 fades from the last picture to the first and restarts the period.
    window.changeTimerForTesting().start(50000);
    QTest::mouseClick(window.dots().at(0), Qt::LeftButton);
    QCOMPARE(window.shownIndex(), 0);
    QCOMPARE(checkedDot(window), 0);
    QCOMPARE(window.changeTimerForTesting().interval(), 4000);
    QVERIFY(window.changeTimerForTesting().remainingTime() > 3000);
    window.fadeAnimation()->setCurrentTime(0);
    // The fade starts from the picture before the chosen one, not from the one on show. Picture 1
    // was showing, but before 0 comes 2, counting round.
    QCOMPARE(centre(window), colours[2]);
    window.fadeAnimation()->setCurrentTime(1000);
    QCOMPARE(centre(window), colours[0]);

    // A click on dot 2 fades from picture 1 to picture 2.
    QTest::mouseClick(window.dots().at(2), Qt::LeftButton);
    QCOMPARE(window.shownIndex(), 2);
    window.fadeAnimation()->setCurrentTime(0);
    // The same rule again: picture 0 was showing, but the one before 2 is 1.
    QCOMPARE(centre(window), colours[1]);
}

void TestSparePictures::carouselWithoutPictures()
{
    CarouselImageWindow window;
    window.resize(100, 80);
    window.startPlay();
    // A change without pictures must do nothing: the index stays at 0 and the window paints
    // nothing.
    QVERIFY(QMetaObject::invokeMethod(&window.changeTimerForTesting(), "timeout"));
    QCOMPARE(window.shownIndex(), 0);
    QCOMPARE(painted(window).pixelColor(50, 40).alpha(), 0);
}

void TestSparePictures::tileDownload_data()
{
    QTest::addColumn<standin::Reply>("reply");
    // The comparison with the suffix is case-sensitive, so the capitals of .JPG are part of what
    // is tested.
    QTest::addColumn<QString>("suffix"); // empty: nothing changes
    QTest::newRow("png") << standin::Reply::picture("png") << ".png";
    QTest::newRow("jpeg") << standin::Reply::picture("jpg") << ".JPG";
    QTest::newRow("no picture") << standin::Reply::picture("garbage") << QString();
    QTest::newRow("http error") << standin::Reply::httpError(404) << QString();
}

void TestSparePictures::tileDownload()
{
    QFETCH(standin::Reply, reply);
    QFETCH(QString, suffix);
    // The reply has to be in place before setImageUrl asks for it.
    m_fixture.service().script("/tiles/1", reply);
    GameButtontwo tile;
    QCOMPARE(tile.size(), QSize(110, 140));
    QCOMPARE(tile.cursor().shape(), Qt::PointingHandCursor);
    tile.setImageUrl(m_fixture.service().origin() + "/tiles/1", "星际远征", "unused");
    // The caption is set at once and does not depend on how the download ends.
    QCOMPARE(tile.caption(), QString("星际远征"));
    // The tile's network manager is its child only while the download lasts, so its absence marks
    // the end, after a success and after a failure alike.
    QTRY_VERIFY(tile.findChildren<QNetworkAccessManager*>().isEmpty());
    if (suffix.isEmpty()) {
        QVERIFY(tile.picture().isEmpty());
        QVERIFY(tile.isUrlEmpty2());
        return;
    }
    QVERIFY2(tile.picture().endsWith(suffix), qPrintable(tile.picture()));
    // Loads the stored file again, to make sure that a readable picture was written and not just a
    // file with the right name.
    QVERIFY(!QImage(tile.picture()).isNull());
    QVERIFY(!tile.isUrlEmpty2());
    // The download fills the tile's own picture, which isUrlEmpty2() reports on. isUrlEmpty()
    // looks at the picture kept aside, and that is still missing.
    QVERIFY(tile.isUrlEmpty());
}

void TestSparePictures::tilePaintsPictureAboveCaptionBand()
{
    GameButtontwo tile;
    // Of the 110 x 140 tile the picture takes rows 0 to 99 and the caption rows 100 to 139, so row
    // 99 must still be red.
    tile.updatePicture(picture("red", Qt::red), 0);
    QImage image = painted(tile);
    QCOMPARE(image.pixelColor(55, 2), QColor(Qt::red));
    QCOMPARE(image.pixelColor(55, 99), QColor(Qt::red));
    for (int y = 100; y < 140; ++y)
        for (int x = 0; x < 110; ++x)
            QCOMPARE(image.pixelColor(x, y).alpha(), 0); // no text: the band stays empty

    tile.setText("赛车");
    image = painted(tile);
    // Counts pure white in the caption band only. How many pixels there are depends on the font,
    // so a low limit is used.
    int white = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 0; x < 110; ++x)
            white += image.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(white > 10);
}

void TestSparePictures::tilePressSelectsAndClicks()
{
    GameButtontwo tile;
    tile.setProductId("P-77");
    tile.setExtraText1("one");
    tile.setExtraText2("two");
    tile.setSelected(true);
    QCOMPARE(tile.extraText1(), QString("one"));
    QCOMPARE(tile.extraText2(), QString("two"));
    QVERIFY(tile.isSelected());
    QSignalSpy clicked(&tile, &GameButtontwo::gamebtnClicked);
    // This variable is global and may hold an id from elsewhere, so it is emptied before the click
    // that should set it.
    g_selectedProductId.clear();
    QTest::mouseClick(&tile, Qt::LeftButton);
    QCOMPARE(g_selectedProductId, QString("P-77"));
    QCOMPARE(clicked.count(), 1);
    // The signal's text is empty here; the product id is found in g_selectedProductId instead.
    QCOMPARE(clicked.at(0).at(0).toString(), QString());
}

void TestSparePictures::tileDeliveries_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("shown");
    QTest::newRow("tag 0: the tile's picture") << 0 << true;
    QTest::newRow("tag 1: kept aside") << 1 << false;
    QTest::newRow("tag 5: kept aside") << 5 << false;
}

void TestSparePictures::tileDeliveries()
{
    QFETCH(int, tag);
    QFETCH(bool, shown);
    GameButtontwo tile;
    const QString path = picture("green", Qt::green);
    // Tag 0 fills the tile's own picture and the other tags fill the one kept aside. Each delivery
    // fills just one of them, so the two queries below give opposite answers.
    tile.updatePicture(path, tag);
    QCOMPARE(tile.picture(), shown ? path : QString());
    QCOMPARE(tile.isUrlEmpty2(), !shown);
    QCOMPARE(tile.isUrlEmpty(), shown);
}

void TestSparePictures::dynamicLabel_data()
{
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<bool>("autoResize");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    const QSize start(120, 80);
    // The codes choose built-in pictures. With automatic resizing the label takes the picture's
    // natural size, otherwise it keeps 120 x 80.
    QTest::newRow("code 0, resized") << "0" << true << ":/ui/update/pic2.png" << QSize(600, 239);
    QTest::newRow("code 0, kept size") << "0" << false << ":/ui/update/pic2.png" << start;
    // The name is taken over even though the picture cannot be loaded, but the size is left alone.
    QTest::newRow("code 1: no such picture") << "1" << true << ":/ui/jj1.png" << start;
    QTest::newRow("code 2: no such picture") << "2" << true << ":/ui/llllllll1.png" << start;
    QTest::newRow("a file") << "FILE" << true << "FILE" << QSize(40, 30);
    QTest::newRow("a missing file") << "/nonexistent/x.png" << true << "/nonexistent/x.png" << start;
}

void TestSparePictures::dynamicLabel()
{
    QFETCH(QString, delivered);
    QFETCH(bool, autoResize);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    // The fetched variable hides the method of the same name, so this-> is needed to call the
    // method.
    const QString file = this->picture("blue", Qt::blue);
    delivered.replace("FILE", file);
    // Both columns are given the same real path; the rows without the word FILE stay as they are.
    picture.replace("FILE", file);
    DynamicLabel label;
    QCOMPARE(label.picture(), QString(":/ui/0banner3.jpg"));
    label.resize(120, 80);
    label.setAutoResize(autoResize);
    label.updatePicture(delivered, 3);
    QCOMPARE(label.picture(), picture);
    QCOMPARE(label.size(), size);
    // Where there is no picture, name and size are all that can be checked.
    if (QPixmap(picture).isNull())
        return;
    const QImage image = painted(label);
    // The expected image is scaled as the label should do it: to the full size, without keeping
    // the proportions.
    const QImage expected = QPixmap(picture).scaled(label.size()).toImage();
    QCOMPARE(image.pixelColor(3, 3), expected.pixelColor(3, 3));
    // Together with (3, 3) this point near the opposite corner shows that the picture covers the
    // whole label.
    QCOMPARE(image.pixelColor(size.width() - 2, size.height() - 2),
             expected.pixelColor(size.width() - 2, size.height() - 2));
}

void TestSparePictures::bannerPanel()
{
    BannaWidget panel;
    QCOMPARE(panel.size(), QSize(941, 590));
    QCOMPARE(panel.windowTitle(), QString("Form"));
    BannaControl* banner = panel.form()->widgetBanna;
    QCOMPARE(banner->minimumSize(), QSize(797, 430));
    // The minimum equals the maximum, so no layout can change the banner's size.
    QCOMPARE(banner->maximumSize(), QSize(797, 430));
    // The panel has to be shown for its layout to place the banner before the position is read.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Mapped to the panel's coordinates, which stays correct when other widgets lie between the
    // two.
    const QRect inPanel(banner->mapTo(&panel, QPoint()), banner->size());
    QCOMPARE(inPanel.center().x(), panel.rect().center().x());
    QCOMPARE(painted(panel).pixelColor(5, 5), QColor("#1A1A1A"));
}

void TestSparePictures::scrollViewAutomaticSlide_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QList<int>>("centres"); // the tile in the centre after each tick
    // The row starts with tile 0 in the centre. Five ticks over five tiles go once round and end
    // at 0 again; backwards the first tick wraps from 0 to 4.
    QTest::newRow("next") << 2 << QList<int>{1, 2, 3, 4, 0};
    QTest::newRow("previous") << 1 << QList<int>{4, 3, 2, 1, 0};
}

void TestSparePictures::scrollViewAutomaticSlide()
{
    QFETCH(int, direction);
    QFETCH(QList<int>, centres);
    // The empty string ends the list, so these six elements give five tiles.
    QString urls[] = {"cover-0", "cover-1", "cover-2", "cover-3", "cover-4", ""};
    QString captions[] = {"A", "B", "C", "D", "E", ""};
    ScrollView view(direction, urls, captions);
    view.resize(400, 140);
    QCOMPARE(view.minimumSize(), QSize(300, 130));
    QCOMPARE(view.tiles().size(), 5);
    QCOMPARE(view.tiles().at(3)->text(), QString("D"));
    // The captions passed in become the text of the tiles; caption() is set apart from them and
    // does not return "D".
    QCOMPARE(view.tiles().at(3)->caption(), QString("穿越火线"));
    QVERIFY(view.timer()->isActive());
    QCOMPARE(view.timer()->interval(), 1000);
    // Slot 2 is the centre: for a width of 400 and tiles 110 wide its left edge is at 200 - 55 =
    // 145.
    QCOMPARE(view.slotPosition(2), QPoint(400 / 2 - 110 / 2, 0));

    for (int centre : centres) {
        QVERIFY(QMetaObject::invokeMethod(view.timer(), "timeout"));
        QCOMPARE(view.centreIndex(), centre);
        QCOMPARE(view.buttonAt(2), view.tiles().at(centre));
        // Moves the slide to its end, so that the positions are final before they are compared and
        // the next tick meets no running slide.
        view.slideAnimation()->setCurrentTime(view.slideAnimation()->duration());
        QCOMPARE(view.tiles().at(centre)->pos(), view.slotPosition(2));
        // The view is never shown, so isVisible() would be false for every tile. isVisibleTo()
        // tells whether the tile would appear along with the view.
        QVERIFY(view.tiles().at(centre)->isVisibleTo(&view));
    }
}

void TestSparePictures::scrollViewTickDuringASlide_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("centre");
    // Two ticks from 0 lead over 1 to 2; in the other direction they lead over 4 to 3.
    QTest::newRow("to the next") << 2 << 2;
    QTest::newRow("to the previous") << 1 << 3;
}

// A GUI thread held for a second lets the next tick come while a slide runs:
// both slides are made, and every tile ends in its own slot.
void TestSparePictures::scrollViewTickDuringASlide()
{
    QFETCH(int, direction);
    QFETCH(int, centre);
    QString urls[] = {"cover-0", "cover-1", "cover-2", "cover-3", "cover-4", ""};
    QString captions[] = {"A", "B", "C", "D", "E", ""};
    ScrollView view(direction, urls, captions);
    view.resize(400, 140);

    QVERIFY(QMetaObject::invokeMethod(view.timer(), "timeout"));
    QCOMPARE(view.slideAnimation()->state(), QAbstractAnimation::Running);
    // This tick arrives while the first slide is still running and must not be lost.
    QVERIFY(QMetaObject::invokeMethod(view.timer(), "timeout"));
    QCOMPARE(view.centreIndex(), centre);
    QTRY_COMPARE(view.slideAnimation()->state(), QAbstractAnimation::Stopped);
    // Slots 1 to 3 are the centre and its two neighbours. Their tiles must be visible and in
    // place, although the first slide was cut short.
    for (int slot = 1; slot <= 3; ++slot) {
        QCOMPARE(view.buttonAt(slot)->pos(), view.slotPosition(slot));
        QVERIFY(view.buttonAt(slot)->isVisibleTo(&view));
    }
}

void TestSparePictures::scrollViewReadsAtMost99Entries()
{
    // No empty string ends this list, so only the view's own limit of 99 stops the reading. The
    // hundredth entry is there to show that it is left out.
    QString urls[100];
    QString captions[100];
    for (int i = 0; i < 100; ++i) {
        urls[i] = QStringLiteral("cover-%1").arg(i);
        captions[i] = QString::number(i);
    }
    ScrollView view(2, urls, captions);
    QCOMPARE(view.tiles().size(), 99);
    QCOMPARE(view.tiles().last()->text(), QString("98"));
}

void TestSparePictures::scrollViewWheelAndHover()
{
    QString urls[] = {"cover-0", "cover-1", "cover-2", "cover-3", "cover-4", ""};
    QString captions[] = {"A", "B", "C", "D", "E", ""};
    ScrollView view(2, urls, captions);
    view.resize(400, 140);
    QSignalSpy paused(&view, &ScrollView::m_stop_ssssttt);
    QSignalSpy resumed(&view, &ScrollView::m_strat_ssssttt);

    // Entering stops the timer, so no automatic slide can disturb the wheel steps that follow.
    sendPlain(view, QEvent::Enter);
    QCOMPARE(paused.count(), 1);
    QVERIFY(!view.timer()->isActive());

    // While hovering the wheel still slides; during a slide it does nothing.
    wheel(view, -120);
    // A negative delta moves to the next tile, a positive one back to the previous.
    QCOMPARE(view.centreIndex(), 1);
    QCOMPARE(view.slideAnimation()->state(), QAbstractAnimation::Running);
    // Unlike timer ticks, wheel steps are dropped during a slide. One is sent each way, and after
    // each of them alone the index would differ from 1.
    wheel(view, -120);
    wheel(view, 120);
    QCOMPARE(view.centreIndex(), 1);
    QTRY_COMPARE(view.slideAnimation()->state(), QAbstractAnimation::Stopped);
    wheel(view, 120);
    QCOMPARE(view.centreIndex(), 0);

    sendPlain(view, QEvent::Leave);
    QCOMPARE(resumed.count(), 1);
    QVERIFY(view.timer()->isActive());
    QCOMPARE(view.timer()->interval(), 1000);
}

void TestSparePictures::scrollViewThreeEntriesShareSlots()
{
    QString urls[] = {"cover-0", "cover-1", "cover-2", ""};
    QString captions[] = {"A", "B", "C", ""};
    ScrollView view(2, urls, captions);
    // Five slots are filled from three tiles by counting round from tile 0 in slot 2. Slot 0 is
    // two before it and slot 3 one after it, and both come to tile 1; slots 1 and 4 both hold tile
    // 2.
    QCOMPARE(view.buttonAt(0), view.buttonAt(3));
    QCOMPARE(view.buttonAt(1), view.buttonAt(4));
    QCOMPARE(view.buttonAt(2), view.tiles().at(0));
    QCOMPARE(view.buttonAt(1), view.tiles().at(2));
}

void TestSparePictures::scrollViewWithoutEntries()
{
    // The list ends at its first entry, so "cover-1" is never read, and the missing captions do no
    // harm.
    QString urls[] = {"", "cover-1"};
    ScrollView view(2, urls, nullptr);
    QVERIFY(view.tiles().isEmpty());
    QVERIFY(!view.buttonAt(2));
    // A tick, the wheel in both directions and a direct call must all leave the index at 0 when
    // there are no tiles to count round.
    QVERIFY(QMetaObject::invokeMethod(view.timer(), "timeout"));
    wheel(view, -120);
    wheel(view, 120);
    view.scrollPrevious();
    QCOMPARE(view.centreIndex(), 0);
    // A null list counts as an empty one.
    ScrollView none(1, nullptr, nullptr);
    QVERIFY(none.tiles().isEmpty());
}

QTEST_MAIN(TestSparePictures)
#include "test_sparepictures.moc"
