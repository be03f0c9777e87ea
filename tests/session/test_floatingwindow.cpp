/*
 * Drives the floating button and its details panel with mouse events, then reads back position,
 * dock state and panel visibility. The helpers build press, move and release events from global
 * positions and deliver them synchronously, so a test can check the outcome as soon as a helper
 * returns. The restart flag, game mode and latency live in process-wide singletons, which init()
 * puts back before each test function and data row, after initTestCase() has started the fixture.
 * What depends on timers or deferred deletion is awaited with the QTRY macros, which run the event
 * loop.
 */
#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "ui_DetailsDialog.h"

#include "TestSupport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

int availableWidth()
{
    return QGuiApplication::primaryScreen()->availableGeometry().width();
}

// Mouse input by global position, as the button reads it.
void press(QWidget& w, QPoint global)
{
    // The local position is worked out anew for each event, because the button may have moved
    // since the previous one.
    QMouseEvent e(QEvent::MouseButtonPress, w.mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void moveTo(QWidget& w, QPoint global)
{
    // A move carries no button of its own; the held left button shows only in the buttons state,
    // which is how a drag differs from hovering.
    QMouseEvent e(QEvent::MouseMove, w.mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void release(QWidget& w, QPoint global)
{
    // By the time of the release the left button is already up, so it is named as the cause but is
    // missing from the buttons state.
    QMouseEvent e(QEvent::MouseButtonRelease, w.mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void click(QWidget& w)
{
    // Press and release share one point, so the travel is zero and the button has to take it as a
    // click rather than a drag.
    const QPoint at = w.pos() + QPoint(5, 5);
    press(w, at);
    release(w, at);
}

// Press, move halfway, release at the end: the release adds what the last
// move did not.
void drag(QWidget& w, QPoint by)
{
    const QPoint from = w.pos() + QPoint(5, 5);
    press(w, from);
    moveTo(w, from + by / 2);
    release(w, from + by);
}

bool panelVisible(Floatingwindow& button)
{
    // details() is null after closeWindow(), so the pointer is tested before the panel is asked.
    return button.details() && button.details()->isVisible();
}

} // namespace

class TestFloatingwindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsAtTheRightEdge();
    void clickShowsAndHidesThePanel();
    void drops_data();
    void drops();
    void dockedStripClickStaysDocked_data();
    void dockedStripClickStaysDocked();
    void pressWhileRestartingOnlyAsks();
    void panelHiddenElsewhereOpensOnOneClick_data();
    void panelHiddenElsewhereOpensOnOneClick();
    void latencyLabel_data();
    void latencyLabel();
    void ensureDetailsKeepsOnePanel_data();
    void ensureDetailsKeepsOnePanel();
    void closeWindowEndsThePanel();

private:
    testsupport::ServiceFixture fixture;
};

void TestFloatingwindow::initTestCase()
{
    // When this fails, QTest runs none of the test functions and reports the fixture's error text
    // instead.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

void TestFloatingwindow::init()
{
    // A test may leave these singletons changed, as pressWhileRestartingOnlyAsks() does with the
    // restart flag, so each test relies on this reset rather than cleaning up.
    qob::AsynMgr::instance()->setRestarting(false);
    qob::AsynMgr::instance()->setGameMode(false);
    qob::DataMgr::instance()->setLatency(0);
}

void TestFloatingwindow::startsAtTheRightEdge()
{
    Floatingwindow button;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Flush with the right edge and centred vertically: an available area of 1920 by 1040 gives x
    // = 1793 and y = 484.
    QCOMPARE(button.pos(), QPoint(available.width() - 127, (available.height() - 72) / 2));
    QCOMPARE(button.size(), QSize(127, 72));
    QVERIFY(button.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(button.windowFlags() & Qt::FramelessWindowHint);
    // The window type is a group of bits shared between types, so it is masked out and compared
    // whole; a plain bit test would also match other window types.
    QCOMPARE(int(button.windowFlags() & Qt::WindowType_Mask), int(Qt::CoverWindow));
    QVERIFY(button.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(button.details());
    QCOMPARE(button.details()->parent(), &button);
    QVERIFY(button.details()->isHidden());
    QCOMPARE(button.dockState(), int(Floatingwindow::Free));
    // No event loop has run yet, so the latency timer has not replaced the form's initial text.
    QCOMPARE(button.findChild<QLabel*>("ms_show")->text(), QStringLiteral("TextLabel"));
}

void TestFloatingwindow::clickShowsAndHidesThePanel()
{
    Floatingwindow button;
    button.show();
    const QPoint start = button.pos();
    click(button);
    QVERIFY(panelVisible(button));
    QCOMPARE(button.pos(), start);
    click(button);
    QVERIFY(!panelVisible(button));
    click(button);
    QVERIFY(panelVisible(button));
}

void TestFloatingwindow::drops_data()
{
    // newX is where the drag lets go of the button's left edge, dock the expected state (1 free, 2
    // right, 3 left) and x where the button comes to rest.
    QTest::addColumn<int>("newX");
    QTest::addColumn<int>("dock");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("panelShownBefore");
    const int w = availableWidth();
    QTest::newRow("past the left edge") << -30 << 3 << 0 << true;
    QTest::newRow("at the left edge") << 0 << 3 << 0 << false;
    QTest::newRow("just inside the left edge") << 1 << 1 << 1 << true;
    QTest::newRow("middle") << w / 2 << 1 << w / 2 << true;
    // This row and the next stand on both sides of the right docking limit. With a width of 1920,
    // a drop at 1849 stays there, while one at 1850 docks and moves on to 1910, leaving 10 pixels
    // on the screen.
    QTest::newRow("just short of the right zone") << w - 71 << 1 << w - 71 << false;
    QTest::newRow("70 from the right edge") << w - 70 << 2 << w - 10 << true;
    QTest::newRow("past the right edge") << w + 40 << 2 << w - 10 << false;
}

void TestFloatingwindow::drops()
{
    QFETCH(int, newX);
    QFETCH(int, dock);
    QFETCH(int, x);
    QFETCH(bool, panelShownBefore);
    Floatingwindow button;
    button.move(300, 200);
    button.show();
    if (panelShownBefore) {
        click(button);
        QVERIFY(panelVisible(button));
    }
    // From (300, 200) the drop lands at 300 + (newX - 300) = newX and 200 + 45 = 245. Docking may
    // change x afterwards, but y is kept.
    drag(button, QPoint(newX - 300, 45));
    QCOMPARE(button.dockState(), dock);
    QCOMPARE(button.pos(), QPoint(x, 245));
    // Every drag that moves the button ends with the panel hidden.
    QVERIFY(!panelVisible(button));
    QVERIFY(button.isPanelHidden());
    click(button);
    // The same click opens the panel of a free button but leaves that of a docked one closed.
    QCOMPARE(panelVisible(button), dock == 1);
}

void TestFloatingwindow::dockedStripClickStaysDocked_data()
{
    QTest::addColumn<int>("dropX");
    QTest::addColumn<int>("dock");
    // A drop at the full width lies past the right limit, and one at -10 past the left edge, so
    // both rows start the test docked.
    QTest::newRow("right") << availableWidth() << 2;
    QTest::newRow("left") << -10 << 3;
}

void TestFloatingwindow::dockedStripClickStaysDocked()
{
    QFETCH(int, dropX);
    QFETCH(int, dock);
    Floatingwindow button;
    button.move(300, 200);
    button.show();
    drag(button, QPoint(dropX - 300, 0));
    const QPoint docked = button.pos();
    QCOMPARE(button.dockState(), dock);

    // Two pixels in is still within the 10 pixels that a button docked on the right leaves in
    // view.
    press(button, docked + QPoint(2, 5));
    // The press alone already undocks; the release has to find the edge again and restore both
    // state and position.
    QCOMPARE(button.dockState(), int(Floatingwindow::Free));
    release(button, docked + QPoint(2, 5));
    QCOMPARE(button.dockState(), dock);
    QCOMPARE(button.pos(), docked);
    QVERIFY(!panelVisible(button));
}

void TestFloatingwindow::pressWhileRestartingOnlyAsks()
{
    Floatingwindow button;
    button.move(300, 200);
    button.show();
    // 300 - 400 puts the drop at -100, which docks the button at x = 0 with y still 200.
    drag(button, QPoint(-400, 0));
    QCOMPARE(button.dockState(), int(Floatingwindow::DockedLeft));

    QSignalSpy restart(&button, &Floatingwindow::restart);
    qob::AsynMgr::instance()->setRestarting(true);
    press(button, button.pos() + QPoint(3, 3));
    QCOMPARE(restart.count(), 1);
    // An ordinary press would have set the state to Free, so an unchanged state shows that the
    // press stopped at the restart request.
    QCOMPARE(button.dockState(), int(Floatingwindow::DockedLeft));
    QCOMPARE(button.pos(), QPoint(0, 200));
}

void TestFloatingwindow::panelHiddenElsewhereOpensOnOneClick_data()
{
    QTest::addColumn<QString>("hiddenBy");
    QTest::newRow("its own button") << "its own button";
    QTest::newRow("the main window") << "the main window";
    QTest::newRow("ensureDetails") << "ensureDetails";
    QTest::newRow("the button hidden and shown") << "the button hidden and shown";
}

// The panel hidden while the button counted it as shown: the next click must
// show it, not "hide" what the user no longer sees.
void TestFloatingwindow::panelHiddenElsewhereOpensOnOneClick()
{
    QFETCH(QString, hiddenBy);
    Floatingwindow button;
    button.show();
    click(button);
    QVERIFY(panelVisible(button));
    // The row's text selects the way of hiding; the last row has no comparison of its own and
    // falls to the final else.
    if (hiddenBy == "its own button") {
        button.details()->ui->bottnhide->click();
    } else if (hiddenBy == "the main window") {
        button.details()->hide();
    } else if (hiddenBy == "ensureDetails") {
        button.ensureDetails();
    } else {
        button.details()->hide();
        button.hide();
        button.show();
    }
    // For the last row this also proves that showing the button again does not bring the panel
    // back.
    QVERIFY(!panelVisible(button));
    click(button);
    QVERIFY(panelVisible(button));
    // A further click must hide the panel, which shows that the button's count is in step with the
    // screen again.
    click(button);
    QVERIFY(!panelVisible(button));
}

void TestFloatingwindow::latencyLabel_data()
{
    QTest::addColumn<int>("latency");
    QTest::addColumn<QString>("text");
    QTest::newRow("none reported") << 0 << "0ms";
    QTest::newRow("two digits") << 37 << "37ms";
    QTest::newRow("five digits") << 12345 << "12345ms";
}

void TestFloatingwindow::latencyLabel()
{
    QFETCH(int, latency);
    QFETCH(QString, text);
    Floatingwindow button;
    qob::DataMgr::instance()->setLatency(latency);
    // The 500 ms timer drives the label; it is started at construction.
    auto* label = button.findChild<QLabel*>("ms_show");
    // The label starts as "TextLabel", so even the 0 row passes only after a timer tick.
    QTRY_COMPARE(label->text(), text);
    // The panel is a child of the button and has timers of its own, so a recursive search could
    // return one of those.
    QTimer* timer = button.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 500);
}

void TestFloatingwindow::ensureDetailsKeepsOnePanel_data()
{
    QTest::addColumn<bool>("gameMode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("desktop") << false << "注销";
    QTest::newRow("game") << true << "退出游戏";
}

void TestFloatingwindow::ensureDetailsKeepsOnePanel()
{
    QFETCH(bool, gameMode);
    QFETCH(QString, caption);
    Floatingwindow button;
    button.show();
    DetailsDialog* first = button.details();
    click(button);
    qob::AsynMgr::instance()->setGameMode(gameMode);
    button.ensureDetails();
    QCOMPARE(button.details(), first);
    QCOMPARE(button.findChildren<DetailsDialog*>().size(), 1);
    QCOMPARE(first->ui->label_14->text(), caption);
    // isHidden() is used because the panel itself is hidden here, which would make isVisible()
    // false for its children in either mode.
    QCOMPARE(first->ui->widget_3->isHidden(), gameMode);
    QVERIFY(first->isHidden());
    // Back to the other mode: the texts follow.
    qob::AsynMgr::instance()->setGameMode(!gameMode);
    button.ensureDetails();
    QCOMPARE(first->ui->widget_3->isHidden(), !gameMode);
}

void TestFloatingwindow::closeWindowEndsThePanel()
{
    // Allocated with new because WA_DeleteOnClose deletes the button on close(); a local would
    // then be destroyed twice.
    auto* button = new Floatingwindow;
    QPointer<Floatingwindow> buttonAlive(button);
    button->show();
    QPointer<DetailsDialog> panel = button->details();
    panel->startPayPerUseClock(QStringLiteral("1"));
    click(*button);

    int signalled = 0;
    // The list compiles only while these four signals share one signature, since its elements must
    // have a single pointer type.
    for (auto signal : {&DetailsDialog::m_cancellation, &DetailsDialog::m_send_heart,
                        &DetailsDialog::m_pLackBalanceTimer, &DetailsDialog::m_DateAdopt})
        connect(panel, signal, this, [&signalled] { ++signalled; });

    button->closeWindow();
    QVERIFY(!button->details());
    // closeWindow() has dropped the panel, but the object lives on until the event loop runs. Its
    // timers must already be stopped, or one could fire in that gap.
    for (QTimer* timer : panel->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(!timer->isActive());
    QTRY_VERIFY(panel.isNull());
    // Checked after the panel is gone, so signals sent during its destruction would count too.
    QCOMPARE(signalled, 0);

    // Nothing to close a second time; a later ensureDetails makes a new panel.
    button->closeWindow();
    button->ensureDetails();
    QVERIFY(button->details());
    QVERIFY(button->details()->isHidden());

    button->close();
    QTRY_VERIFY(buttonAlive.isNull());
}

QTEST_MAIN(TestFloatingwindow)
#include "test_floatingwindow.moc"
