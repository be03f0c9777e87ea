/*
 * Tests the countdowns of LoginUseDialog and two buttons of its queue page. tick() calls the timer
 * slots by name, so counts of up to two minutes finish at once; realTimeTicks() waits for the
 * timers themselves. Results are read from labels, the progress bar and the current page. The
 * AsynMgr and HttpMgr singletons and one test service are shared by the cases, so init() clears
 * the restart flag, the bill number and the recorded requests before each.
 */
#include "TestSupport.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/HttpMgr.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray RelinkPath = "/orvessa/bill/relink";
const QByteArray CancelPath = "/orvessa/machine/cancel";

// A label that is not found yields a text that no test expects, so the comparison fails with a
// readable message instead of a null pointer being used.
QString textOf(LoginUseDialog& dialog, const char* name)
{
    auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

int pageOf(LoginUseDialog& dialog)
{
    return dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex();
}

int progressOf(LoginUseDialog& dialog)
{
    return dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"))->value();
}

// Dialog and caller live in one thread, so the slot runs at once and its effects can be checked on
// the next line. QVERIFY returns only from this helper: an unknown slot name marks the test as
// failed, but the caller carries on.
void tick(LoginUseDialog& dialog, const char* slot, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QVERIFY(QMetaObject::invokeMethod(&dialog, slot));
}

// The dialog's own timers: direct children (the scrolling notice keeps its
// own timer further down).
QList<QTimer*> runningTimers(LoginUseDialog& dialog)
{
    QList<QTimer*> running;
    for (QTimer* timer : dialog.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (timer->isActive())
            running.append(timer);
    return running;
}

// Counts stopped timers too. A timer handed to deleteLater() lives on until the event loop runs,
// so callers poll this with QTRY_COMPARE after a stop.
int liveTimers(LoginUseDialog& dialog)
{
    return dialog.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

class TestNoticeTimers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void restartProgressCountsToDonePage();
    void restartHoldsAt99WhileRestarting();
    void secondShowRestartKeepsOneTimer();
    void doneCountdownRelinksAndCloses_data();
    void doneCountdownRelinksAndCloses();

    void queueFrontCountsDownAndCloses();
    void queueFrontRestartsOnSameTimer();
    void stopWaitTimerKeepsDialogOpen();

    void realTimeTicks();

    void cancelQueue_data();
    void cancelQueue();
    void suspendEmitsSignal();

private:
    // One service for the whole class, started once in initTestCase(). Its list of requests grows
    // across the cases until init() clears it.
    testsupport::ServiceFixture fixture;
};

void TestNoticeTimers::initTestCase()
{
    // If this fails, QtTest runs none of the test functions.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

// QtTest calls this before each test function and again before each data row.
void TestNoticeTimers::init()
{
    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setRestarting(false);
    store->setBillNo(QString());
    // Replies to an earlier case's requests must not count as this one's.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    // Cleared only once nothing is pending; otherwise a late request of the previous case could be
    // recorded after the clearing.
    fixture.service().clearRequests();
}

void TestNoticeTimers::restartProgressCountsToDonePage()
{
    LoginUseDialog dialog;
    // Taken before the restart begins, so that the last check can tell the dialog's own timers
    // from those the restart adds.
    const int baseline = liveTimers(dialog);
    dialog.showRestartPage();
    QCOMPARE(pageOf(dialog), 4);
    QCOMPARE(progressOf(dialog), 0);
    // The label reads 80% while the bar stands at 0. The first tick brings both to 1.
    QCOMPARE(textOf(dialog, "label_21"), QStringLiteral("重启中80%"));
    QCOMPARE(runningTimers(dialog).size(), 1);
    // At 500 ms a tick, the 100 ticks to the end take 50 seconds in real use.
    QCOMPARE(runningTimers(dialog).first()->interval(), 500);

    tick(dialog, "on_time_update");
    QCOMPARE(progressOf(dialog), 1);
    QCOMPARE(textOf(dialog, "label_21"), QStringLiteral("重启中1%"));

    // One tick has already been made, so 98 more bring the count to 99, the last value before the
    // page changes.
    tick(dialog, "on_time_update", 98);
    QCOMPARE(progressOf(dialog), 99);
    QCOMPARE(textOf(dialog, "label_21"), QStringLiteral("重启中99%"));
    QCOMPARE(pageOf(dialog), 4);

    tick(dialog, "on_time_update");
    QCOMPARE(progressOf(dialog), 100);
    QCOMPARE(textOf(dialog, "label_21"), QStringLiteral("重启中100%"));
    // The tick that reaches 100 also changes the page and sets the closing count to 5; no further
    // tick is needed.
    QCOMPARE(pageOf(dialog), 5);
    QCOMPARE(textOf(dialog, "label_24"), QStringLiteral("5"));

    // The progress timer is gone; the one-second close timer runs instead.
    const QList<QTimer*> running = runningTimers(dialog);
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.first()->interval(), 1000);
    // Polled, because the stopped progress timer may be deleted only when the event loop runs.
    // What remains above the baseline is the close timer.
    QTRY_COMPARE(liveTimers(dialog), baseline + 1);
}

void TestNoticeTimers::restartHoldsAt99WhileRestarting()
{
    // While this flag is set the count may climb to 99 but not finish.
    qob::AsynMgr::instance()->setRestarting(true);
    LoginUseDialog dialog;
    dialog.showRestartPage();
    tick(dialog, "on_time_update", 99);
    QCOMPARE(progressOf(dialog), 99);

    // However long the machine takes, the display stays at 99 %.
    tick(dialog, "on_time_update", 250);
    QCOMPARE(progressOf(dialog), 99);
    QCOMPARE(textOf(dialog, "label_21"), QStringLiteral("重启中99%"));
    QCOMPARE(pageOf(dialog), 4);

    qob::AsynMgr::instance()->setRestarting(false);
    tick(dialog, "on_time_update");
    // The first tick after the flag is cleared still shows 99, and only the second one completes.
    // A change to the hold must keep this order or adapt the test.
    QCOMPARE(progressOf(dialog), 99);
    QCOMPARE(pageOf(dialog), 4);
    tick(dialog, "on_time_update");
    QCOMPARE(progressOf(dialog), 100);
    QCOMPARE(pageOf(dialog), 5);
}

void TestNoticeTimers::secondShowRestartKeepsOneTimer()
{
    LoginUseDialog dialog;
    dialog.showRestartPage();
    tick(dialog, "on_time_update", 10);
    dialog.showRestartPage();
    QCOMPARE(runningTimers(dialog).size(), 1);
    // Opening the page again during a restart neither sets the count back nor adds a timer. With
    // two timers the progress would run at double speed.
    QCOMPARE(progressOf(dialog), 10);
    tick(dialog, "on_time_update");
    QCOMPARE(progressOf(dialog), 11);
}

void TestNoticeTimers::doneCountdownRelinksAndCloses_data()
{
    QTest::addColumn<QString>("billNo");
    // The number of relink requests expected: one with an open bill, none with an empty bill
    // number.
    QTest::addColumn<int>("relinks");
    QTest::newRow("open bill") << "B20240101" << 1;
    QTest::newRow("no bill") << "" << 0;
}

void TestNoticeTimers::doneCountdownRelinksAndCloses()
{
    QFETCH(QString, billNo);
    QFETCH(int, relinks);

    qob::AsynMgr::instance()->setBillNo(billNo);
    LoginUseDialog dialog;
    // Records the result code of the dialog, which is checked after closing.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    dialog.showRestartPage();
    tick(dialog, "on_time_update", 100);
    QCOMPARE(pageOf(dialog), 5);
    QCOMPARE(textOf(dialog, "label_24"), QStringLiteral("5"));

    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        tick(dialog, "on_update_timer");
        shown << textOf(dialog, "label_24");
    }
    QCOMPARE(shown, QStringList({"4", "3", "2", "1", "0"}));
    // The count shows 0 after the fifth tick, yet the dialog is still open and nothing has been
    // sent.
    QVERIFY(dialog.isVisible());
    QVERIFY(qob::HttpMgr::instance()->hasNoPending());

    // The sixth second relinks the bill and closes.
    tick(dialog, "on_update_timer");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(finished.count(), 1);
    // 0 is QDialog::Rejected, the result that exec() would return to its caller.
    QCOMPARE(finished.first().first().toInt(), 0);
    QVERIFY(runningTimers(dialog).isEmpty());
    QTRY_COMPARE(liveTimers(dialog), 0);

    // Without a bill the dialog closes in the same way but sends nothing. The return also keeps
    // first() below from being called on an empty list.
    if (relinks == 0) {
        QVERIFY(qob::HttpMgr::instance()->hasNoPending());
        QVERIFY(fixture.nothingSentTo(RelinkPath));
        return;
    }
    QTRY_COMPARE(fixture.service().requestsFor(RelinkPath).size(), relinks);
    const standin::Request request = fixture.service().requestsFor(RelinkPath).first();
    QCOMPARE(request.verb, QByteArray("POST"));
    // The bill number travels in the query string as the only key, and no token header goes with
    // it.
    QCOMPARE(request.queryKeys(), QStringList({"billNo"}));
    QCOMPARE(request.queryValue("billNo"), billNo);
    QVERIFY(!request.hasHeader("token"));
}

// Runs the dialog through exec(), to show that the end of the count really leaves the modal loop
// and which result it returns.
void TestNoticeTimers::queueFrontCountsDownAndCloses()
{
    LoginUseDialog dialog;
    QStringList seen;
    bool visibleAtZero = false;
    const int result = [&] {
        // exec() blocks, so the steps are queued first and run as soon as its event loop starts.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.showQueueReadyPage();
            seen << textOf(dialog, "label_29");
            // Starting from 120, 120 ticks lead to 0 and give 121 texts with the first one. The
            // extra tick after the loop closes the dialog.
            for (int i = 0; i < 120; ++i) {
                QMetaObject::invokeMethod(&dialog, "on_update_timer_wait");
                seen << textOf(dialog, "label_29");
            }
            visibleAtZero = dialog.isVisible();
            QMetaObject::invokeMethod(&dialog, "on_update_timer_wait");
        });
        // Ends the loop if the dialog does not close by itself. The result is then 42 and the
        // comparison with 0 fails, instead of the test hanging.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(42); });
        return dialog.exec();
    }();

    QCOMPARE(result, 0);
    QCOMPARE(seen.size(), 121);
    QCOMPARE(seen.first(), QStringLiteral("120"));
    QCOMPARE(seen.at(1), QStringLiteral("119"));
    QCOMPARE(seen.last(), QStringLiteral("0"));
    QVERIFY(visibleAtZero);
    QCOMPARE(pageOf(dialog), 7);
    QVERIFY(runningTimers(dialog).isEmpty());
    QTRY_COMPARE(liveTimers(dialog), 0);
}

void TestNoticeTimers::queueFrontRestartsOnSameTimer()
{
    LoginUseDialog dialog;
    dialog.showQueueReadyPage();
    QCOMPARE(runningTimers(dialog).size(), 1);
    QTimer* timer = runningTimers(dialog).first();
    QCOMPARE(timer->interval(), 1000);
    tick(dialog, "on_update_timer_wait", 30);
    QCOMPARE(textOf(dialog, "label_29"), QStringLiteral("90"));

    dialog.showQueueReadyPage();
    QCOMPARE(textOf(dialog, "label_29"), QStringLiteral("120"));
    // Unlike the restart page, a second call sets this count back to 120. It must reuse the same
    // timer object, since a second timer would count twice per second.
    QCOMPARE(runningTimers(dialog), QList<QTimer*>{timer});
    tick(dialog, "on_update_timer_wait");
    QCOMPARE(textOf(dialog, "label_29"), QStringLiteral("119"));
}

void TestNoticeTimers::stopWaitTimerKeepsDialogOpen()
{
    LoginUseDialog dialog;
    dialog.stopWaitTimer(); // nothing to stop
    // Stopping without a running timer must leave the label alone; 30 is the text it has before
    // the first count.
    QCOMPARE(textOf(dialog, "label_29"), QStringLiteral("30"));

    dialog.show();
    dialog.showQueueReadyPage();
    tick(dialog, "on_update_timer_wait", 3);
    dialog.stopWaitTimer();
    QVERIFY(runningTimers(dialog).isEmpty());
    QTRY_COMPARE(liveTimers(dialog), 0);
    QVERIFY(dialog.isVisible());
    // Stopping freezes the count: three ticks from 120 leave 117 on the label, and the dialog
    // stays open.
    QCOMPARE(textOf(dialog, "label_29"), QStringLiteral("117"));
    dialog.stopWaitTimer();

    // A later queue front starts a new count.
    dialog.showQueueReadyPage();
    QCOMPARE(textOf(dialog, "label_29"), QStringLiteral("120"));
    QCOMPARE(runningTimers(dialog).size(), 1);
}

void TestNoticeTimers::realTimeTicks()
{
    LoginUseDialog restart;
    LoginUseDialog queue;
    QElapsedTimer clock;
    // Started before both timers, so the elapsed time is never shorter than the time a timer has
    // run. The lower limits below depend on this.
    clock.start();
    restart.showRestartPage();
    queue.showQueueReadyPage();

    // The waits follow the order in which the values fall due, at about 500, 1000 and 1500 ms.
    // Each wants an exact value, so waiting in another order could miss one.
    QTRY_COMPARE_WITH_TIMEOUT(progressOf(restart), 1, 3000);
    const qint64 firstProgress = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(textOf(queue, "label_29"), QStringLiteral("119"), 3000);
    const qint64 firstSecond = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(progressOf(restart), 3, 3000);
    const qint64 thirdProgress = clock.elapsed();

    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(firstProgress >= 475, qPrintable(QString::number(firstProgress)));
    QVERIFY2(firstSecond >= 950, qPrintable(QString::number(firstSecond)));
    // The limits are 95 % of the nominal times: 475 of 500, 950 of 1000 and 1425 of 1500 ms. There
    // is no tight upper limit, because a busy machine may be late.
    QVERIFY2(thirdProgress >= 1425, qPrintable(QString::number(thirdProgress)));
}

void TestNoticeTimers::cancelQueue_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<QByteArray>("sentToken");
    QTest::newRow("logged in") << "tok-42" << 26 << 3 << QByteArray("tok-42");
    // With an empty session token the request still carries a token header, with the value 0000.
    QTest::newRow("logged out") << "" << 7 << 11 << QByteArray("0000");
}

void TestNoticeTimers::cancelQueue()
{
    QFETCH(QString, token);
    QFETCH(int, productId);
    QFETCH(int, nodeId);
    QFETCH(QByteArray, sentToken);

    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setSessionToken(token);
    store->setProductId(productId);
    store->setNodeId(nodeId);
    // Set to a value first, so that finding it empty after the click proves that giving up clears
    // it.
    store->setQueueMachineId(QStringLiteral("M-8812"));

    LoginUseDialog dialog;
    dialog.showQueuePage(QStringLiteral("4"));
    auto* giveUp = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_9"));
    // The click is queued, because exec() below blocks until the dialog closes.
    QTimer::singleShot(0, &dialog, [giveUp] { QTest::mouseClick(giveUp, Qt::LeftButton); });
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(42); });
    // 1 is QDialog::Accepted. The 42 of the fallback timer would show that the click did not close
    // the dialog.
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(store->queueMachineId().isEmpty());

    QTRY_COMPARE(fixture.service().requestsFor(CancelPath).size(), 1);
    const standin::Request request = fixture.service().requestsFor(CancelPath).first();
    QCOMPARE(request.verb, QByteArray("POST"));
    // The order of the keys is checked too, and both values go in the query string while the POST
    // body stays empty.
    QCOMPARE(request.queryKeys(), QStringList({"productId", "nodeId"}));
    QCOMPARE(request.queryValue("productId"), QString::number(productId));
    QCOMPARE(request.queryValue("nodeId"), QString::number(nodeId));
    QCOMPARE(request.header("token"), sentToken);
    QVERIFY(request.body.isEmpty());
}

void TestNoticeTimers::suspendEmitsSignal()
{
    LoginUseDialog dialog;
    dialog.showQueuePage(QStringLiteral("4"));
    dialog.show();
    QSignalSpy suspended(&dialog, &LoginUseDialog::LoginUseDialogGuaQi);
    // Suspending only emits the signal. Unlike giving up, it must not close the dialog, leave the
    // queue page or send a cancel request.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_8")), Qt::LeftButton);
    QCOMPARE(suspended.count(), 1);
    // The main window hides it; the dialog itself stays as it is.
    QVERIFY(dialog.isVisible());
    QCOMPARE(pageOf(dialog), 6);
    QVERIFY(fixture.nothingSentTo(CancelPath));
}

QTEST_MAIN(TestNoticeTimers)
#include "test_notice_timers.moc"
