// The spare boxes: the 60-second countdown box (its count, its end signal,
// OK and cancel) and the waiting-picture box (placed at the screen's right
// edge, a click announces itself, a drag moves it).
#include "framework/MessageYesNoTimerDialog.h"
#include "framework/MessageYesNotVipDialog.h"
#include "ui_MessageYesNoTimerDialog.h"
#include "ui_MessageYesNotVipDialog.h"

#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Runs the box's own timer slot by name, so sixty seconds pass in no time and the slot need not be
// callable from here. A missing slot makes invokeMethod return false. QVERIFY returns only from
// this helper, but the test is still marked as failed.
void tick(MessageYesNoTimerDialog& box, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QVERIFY(QMetaObject::invokeMethod(&box, "on_update_timer"));
}

QString countdownText(MessageYesNoTimerDialog& box)
{
    return box.form()->label_yes_content_3->text();
}

// Sends a mouse event by global position, as a press held over a moving box delivers it.
void mouse(QWidget& widget, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    // The local position is worked out from where the widget stands now, so after a drag step the
    // same global point gives a different local one. The global point is therefore the fixed
    // reference.
    QMouseEvent event(type, widget.mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

class TestSpareBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    void countdownBoxBuild();
    void countdownCountsDownAndSignalsTheEnd();
    void countdownTicksEverySecond();
    void secondContentRestartsTheSameTimer();
    void cancelStopsForGood();
    void okAcceptsAndRestartsTheCount();

    void waitingBoxPlacedAtTheRightEdge();
    void waitingBoxClickAndDrag_data();
    void waitingBoxClickAndDrag();
};

void TestSpareBoxes::countdownBoxBuild()
{
    MessageYesNoTimerDialog box;
    QCOMPARE(box.size(), QSize(330, 195));
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(box.windowModality(), Qt::NonModal);
    QVERIFY(!box.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(box.titleBarWidget(), box.form()->centralwidget);
    QCOMPARE(box.resizeableAreaWidth(), 8);
    QCOMPARE(box.form()->pushButton_ok2->text(), QString("立即进入"));
    QCOMPARE(box.form()->pushButton_cancel->text(), QString("取消"));
    QVERIFY(countdownText(box).contains("倒计时"));
    // The full count is there from the start, but the timer does not exist until setContent is
    // called.
    QCOMPARE(box.remainingSeconds(), 60);
    QVERIFY(!box.countdownTimer());
}

void TestSpareBoxes::countdownCountsDownAndSignalsTheEnd()
{
    MessageYesNoTimerDialog box;
    QSignalSpy end(&box, &MessageYesNoTimerDialog::Theendoftheline);
    box.setContent("排队完成", "请在倒计时结束前进入");
    QCOMPARE(box.form()->label_yes_content->text(), QString("排队完成"));
    QCOMPARE(box.form()->label_yes_content_2->text(), QString("请在倒计时结束前进入"));
    // setContent shows the full count at once, without waiting for the first tick.
    QCOMPARE(countdownText(box), QString("60S"));
    QVERIFY(box.countdownTimer());
    QCOMPARE(box.countdownTimer()->interval(), 1000);

    tick(box);
    QCOMPARE(countdownText(box), QString("59S"));
    // One tick before and 59 here make 60, which brings the count from 60 to 0. Reaching 0 is not
    // yet the end: the signal takes one tick more.
    tick(box, 59);
    QCOMPARE(countdownText(box), QString("0S"));
    QCOMPARE(end.count(), 0);
    tick(box);
    QCOMPARE(end.count(), 1);
    // The timer is not stopped by the end, so three further ticks bring the signal count from 1 to
    // 4, while the text stays at 0S and does not go negative.
    tick(box, 3);
    QCOMPARE(end.count(), 4); // every later tick until cancel
    QCOMPARE(countdownText(box), QString("0S"));
    QVERIFY(box.countdownTimer()->isActive());
}

// The one real-time test: the timer itself moves the count.
void TestSpareBoxes::countdownTicksEverySecond()
{
    MessageYesNoTimerDialog box;
    box.setContent("a", "b");
    // The first tick is due after 1000 ms. The long limit only gives a slow machine room, as the
    // macro returns as soon as the text matches.
    QTRY_COMPARE_WITH_TIMEOUT(countdownText(box), QString("59S"), 10000);
}

void TestSpareBoxes::secondContentRestartsTheSameTimer()
{
    MessageYesNoTimerDialog box;
    box.setContent("a", "b");
    QTimer* timer = box.countdownTimer();
    // Ten ticks take the count from 60 to 50, so a restart can be told from a fresh box.
    tick(box, 10);
    box.setContent("c", "d");
    QCOMPARE(countdownText(box), QString("50S")); // the count as it was, then reset
    QCOMPARE(box.remainingSeconds(), 60);
    QCOMPARE(box.countdownTimer(), timer);
    // The label catches up here: the tick counts down from the reset 60, not from the 50 still on
    // show.
    tick(box);
    QCOMPARE(countdownText(box), QString("59S"));
}

void TestSpareBoxes::cancelStopsForGood()
{
    MessageYesNoTimerDialog box;
    QSignalSpy cancelled(&box, &MessageYesNoTimerDialog::cancelMessage);
    QSignalSpy end(&box, &MessageYesNoTimerDialog::Theendoftheline);
    box.show();
    box.setContent("a", "b");
    // A QPointer turns null when its object is deleted, so it tells a deleted timer from one the
    // box has merely let go of.
    QPointer<QTimer> timer = box.countdownTimer();
    QTest::mouseClick(box.form()->pushButton_cancel, Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!box.countdownTimer());
    QVERIFY(!timer); // deleted, so nothing can tick any more
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Rejected));
    QCOMPARE(end.count(), 0);

    // After a cancel the box can be used again: new content makes a new timer and starts from the
    // full count.
    box.setContent("c", "d");
    QVERIFY(box.countdownTimer());
    QVERIFY(box.countdownTimer()->isActive());
    QCOMPARE(box.remainingSeconds(), 60);
}

void TestSpareBoxes::okAcceptsAndRestartsTheCount()
{
    MessageYesNoTimerDialog box;
    QSignalSpy ok(&box, &MessageYesNoTimerDialog::okMessage);
    QSignalSpy end(&box, &MessageYesNoTimerDialog::Theendoftheline);
    box.setContent("a", "b");
    tick(box, 30);
    // exec() blocks in its own event loop, so the click has to be queued beforehand and is
    // delivered once that loop runs.
    QTimer::singleShot(0, &box, [&box] { QTest::mouseClick(box.form()->pushButton_ok2, Qt::LeftButton); });
    // Should the click not close the box, this ends exec() after ten seconds with -1, so the test
    // fails at the comparison and does not hang.
    QTimer::singleShot(10000, &box, [&box] { box.done(-1); });
    QCOMPARE(box.exec(), 1);
    QCOMPARE(ok.count(), 1);
    // OK puts the count back from 30 to 60 and leaves the timer running.
    QCOMPARE(box.remainingSeconds(), 60);
    QVERIFY(box.countdownTimer() && box.countdownTimer()->isActive());
    // Hidden, it still counts: the end comes on the 61st tick.
    tick(box, 60);
    QCOMPARE(end.count(), 0);
    tick(box);
    QCOMPARE(end.count(), 1);
}

void TestSpareBoxes::waitingBoxPlacedAtTheRightEdge()
{
    MessageYesNotVipDialog box;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the width and height of the available area are used, not its origin. For an area of
    // 1920 x 1040 and a box of 300 x 100 the position would be (1620, 470).
    QCOMPARE(box.pos(), QPoint(available.width() - box.width(), (available.height() - box.height()) / 2));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!box.titleBarWidget());
    QVERIFY(!box.isVisible());
    QCOMPARE(box.form()->label_2->text(), QString("你就是头猪"));
    box.setMessage("正在连接");
    QCOMPARE(box.form()->label_2->text(), QString("正在连接"));
}

void TestSpareBoxes::waitingBoxClickAndDrag_data()
{
    QTest::addColumn<QList<QPoint>>("moves"); // pointer offsets from the press, in order
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << QList<QPoint>{} << QPoint() << 1;
    // Both offsets are measured from the press, so the box ends at the last one, (15, -4), not at
    // their sum (20, -5).
    QTest::newRow("drag") << QList<QPoint>{{5, -1}, {15, -4}} << QPoint(15, -4) << 0;
    // The box ends where it began, yet this is no click: having been dragged counts, not the final
    // distance.
    QTest::newRow("drag back to the press") << QList<QPoint>{{15, -4}, {0, 0}} << QPoint() << 0;
}

void TestSpareBoxes::waitingBoxClickAndDrag()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, shift);
    QFETCH(int, clicks);
    MessageYesNotVipDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.move(300, 200);
    // Read back after the move, so that the shift is measured from the position the box really
    // has.
    const QPoint start = box.pos();
    QSignalSpy clicked(&box, &MessageYesNotVipDialog::labelSignal);
    // Mapped once, before the box moves. Mapping again during the drag would add the box's own
    // movement to the pointer's.
    const QPoint press = box.mapToGlobal(QPoint(60, 40));
    mouse(box, QEvent::MouseButtonPress, press, Qt::LeftButton);
    for (const QPoint& offset : moves)
        mouse(box, QEvent::MouseMove, press + offset, Qt::LeftButton);
    // The release comes where the pointer last was: the last offset, or the press itself when
    // there were no moves.
    mouse(box, QEvent::MouseButtonRelease, press + (moves.isEmpty() ? QPoint() : moves.last()), Qt::NoButton);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(box.pos() - start, shift);
}

QTEST_MAIN(TestSpareBoxes)
#include "test_spareboxes.moc"
