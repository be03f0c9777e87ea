/*
 * Runs the four session clocks of DetailsDialog one second at a time without waiting for real
 * seconds: Driver calls the slot that belongs to a clock, numbers the calls, and notes the number
 * at which a signal or toast turns up. A test puts balance, price and cost into the qob::AsynMgr
 * singleton, starts a clock, runs it for some ticks and compares the recorded tick lists with the
 * expected ones. Requests to the service are checked separately, through the fixture's request
 * log. Singleton and fixture outlive the single test, so init() brings both back to a known state
 * before each row.
 */
#include "core/AsynMgr.h"
#include "net/HttpMgr.h"
#include "session/DetailsDialog.h"
#include "session/TimeOfDay.h"
#include "ui_DetailsDialog.h"

#include "TestSupport.h"
#include "Toasts.h"

#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray OperatingPath = "/orvessa/bill/operating";
const QByteArray NowinfoPath = "/orvessa/user/user/nowinfo";

const QString LowBalanceText = QStringLiteral("您的余额已不足，请及时充值");
const QString MinorsText = QStringLiteral("未成年用户仅可在周五、周六、周日和法定节假日的20:00-21:"
                                          "00进行游戏服务。21:00将自动结算下机，请提前安排好游戏时间。");

// The number in the text is a threshold, not the exact time left: a clock started with 3 free
// minutes still shows the text for 10.
QString freeText(int minutes)
{
    return QStringLiteral(
               "本次免费剩余时间已不足%1分钟,到期后将扣除周期卡/云币,邀请好友注册可获得30分钟免费时长~")
        .arg(minutes);
}

// Expected in place of freeText() when the balance is low: the session then ends with the free
// time instead of going on at a charge.
QString offlineText(int minutes)
{
    return QStringLiteral("本次免费剩余时间已不足%1分钟,到期后将自动下机,邀请好友注册可获得30分钟免费时长~")
        .arg(minutes);
}

// Unscoped, so a value passes through the plain int column of minorsLimit_data() and back with
// Clock(clock), with no metatype to register.
enum Clock
{
    Pay,
    Free,
    Package,
    Card
};

// Brings an expected list into the order of Driver::toastLog(). That order is textual, not
// numeric: "1 ..." comes first, then "1200 ...", then "600 ...".
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Turns minutes into tick numbers, one tick being one second: minute 6 is tick 360. Repeated
// minutes stay repeated, which matters where two warnings fall on the same tick.
QList<int> minutes(std::initializer_list<int> list)
{
    QList<int> ticks;
    for (int m : list)
        ticks.append(m * 60);
    return ticks;
}

// Includes the end if the step lands on it, and is empty if the first step already lies beyond it:
// (10, 35) gives 600, 1200, 1800, while (10, 3) gives nothing.
QList<int> everyMinutes(int step, int until)
{
    QList<int> ticks;
    for (int m = step; m <= until; m += step)
        ticks.append(m * 60);
    return ticks;
}

// Drives one panel tick by tick and records, by tick number, what it emits
// and which toasts it shows.
class Driver
{
public:
    // The panel is complete before the signals are connected, so the log starts after
    // construction. No clock runs until start() is called.
    explicit Driver(Clock clock)
        : clock(clock)
        , panel(new DetailsDialog)
    {
        // Builds one slot per signal name. The slot reads the tick member when the signal arrives,
        // so an emission is filed under the tick whose slot call caused it.
        const auto record = [this](const char* name) {
            return [this, name] { events.append({tick, name}); };
        };
        QObject::connect(panel, &DetailsDialog::m_cancellation, record("charge"));
        QObject::connect(panel, &DetailsDialog::m_send_heart, record("heart"));
        QObject::connect(panel, &DetailsDialog::m_pLackBalanceTimer, record("lack"));
        QObject::connect(panel, &DetailsDialog::m_DateAdopt, record("adopt"));
    }
    // The panel goes first, while the event lists its connections write to still exist. Toasts are
    // cleared too, so the next Driver does not log old ones as new.
    ~Driver()
    {
        delete panel;
        toasts::clear();
    }

    // Takes the cost from the store, so a test must set it before this call. The minutes are
    // ignored for Pay, which has no countdown.
    void start(int minutesArg = 0)
    {
        const QString cost = qob::AsynMgr::instance()->cost();
        switch (clock) {
        case Pay:
            panel->startPayPerUseClock(cost);
            break;
        case Free:
            panel->startFreeTimeClock(cost, minutesArg);
            break;
        case Package:
            panel->startPackageClock(cost, minutesArg);
            break;
        case Card:
            panel->startPeriodCardClock(cost, minutesArg);
            break;
        }
    }

    // Calls the clock's slot directly, so an hour is just 3600 calls. The loop does not enter the
    // event loop itself, which keeps the panel's real one-second timers from adding ticks of their
    // own. The clock is a parameter because a test may switch clocks halfway on the same panel.
    void run(int ticks, Clock which)
    {
        for (int i = 0; i < ticks; ++i) {
            // Counted up before the call, so ticks start at 1 and the end of minute n is exactly
            // tick n * 60.
            ++tick;
            switch (which) {
            case Pay:
                panel->showtime();
                break;
            case Free:
                panel->on_preferential_time();
                break;
            case Package:
                panel->on_baoshi_time();
                break;
            case Card:
                panel->on_zhouka_time();
                break;
            }
            // Toasts send nothing to the Driver, so it looks through the visible ones after each
            // tick. A toast stays up for many ticks; the set of seen pointers makes it count once,
            // at the tick it first appeared.
            for (Lackofbalance* toast : toasts::shown()) {
                if (!seen.contains(toast)) {
                    seen.insert(toast);
                    toastEvents.append({tick, toast->ui.label->text()});
                }
            }
        }
    }
    void run(int ticks) { run(ticks, clock); }

    // Keeps order and duplicates: two emissions on one tick give that tick twice.
    QList<int> ticksOf(const QString& name) const
    {
        QList<int> found;
        for (const auto& e : events)
            if (e.second == name)
                found.append(e.first);
        return found;
    }
    QList<int> toastTicks(const QString& text) const
    {
        QList<int> found;
        for (const auto& e : toastEvents)
            if (e.second == text)
                found.append(e.first);
        return found;
    }
    QStringList toastLog() const
    {
        QStringList log;
        for (const auto& e : toastEvents)
            log.append(QStringLiteral("%1 %2").arg(e.first).arg(e.second));
        // Toasts of one tick come in no particular order.
        log.sort();
        return log;
    }
    // Counts active timers among the panel's direct children. The restriction keeps timers owned
    // by nested widgets out of the count.
    int runningClocks() const
    {
        int running = 0;
        for (QTimer* timer : panel->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            running += timer->isActive() ? 1 : 0;
        return running;
    }

    Clock clock;
    DetailsDialog* panel;
    // Runs on through every run() call, whichever clock is driven, so expected ticks are counted
    // from the Driver's creation and not from the latest start.
    int tick = 0;
    QList<QPair<int, QString>> events;
    QList<QPair<int, QString>> toastEvents;
    // The pointers serve as identities and are not dereferenced from here.
    QSet<Lackofbalance*> seen;
};

} // namespace

// Qt Test runs the private slots in turn and calls init() and cleanup() around every data row, so
// a row cannot rely on what the row before it left in the store.
class TestDetailsClocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionAsksForUserInfo();
    void startShowsCostAndBalance();
    void onlineClock_data();
    void onlineClock();

    void payPerUseMinutes_data();
    void payPerUseMinutes();
    void lowBalanceCaughtWithinTheMinute();
    void otherClocksDoNotCountTowardTheCharge();

    void noticeAfterLowBalanceIsSwallowedOnce();
    void chargeGoesOutWhenItsNoticeIsSwallowed();

    void minorsLimit_data();
    void minorsLimit();

    void freeTime_data();
    void freeTime();
    void packageCountsDownAndReportsStatus2();
    void periodCardRunsOut();

    void realTimeTick();

private:
    // Requests to the operating path with the given status. The free and period card clocks report
    // their end with "1", the package clock with "2".
    QList<standin::Request> operating(const QString& status);
    testsupport::ServiceFixture fixture;
};

void TestDetailsClocks::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which could not get an answer without
    // the service.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

// Sets every store value the clocks' tests depend on. With a price of 60 one charge is 6, so the
// default balance of 1000 is far from any warning.
void TestDetailsClocks::init()
{
    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setSessionToken(QStringLiteral("tok-1"));
    store->setBillNo(QStringLiteral("B100"));
    store->setBalance(QStringLiteral("1000"));
    store->setPrice(QStringLiteral("60"));
    store->setCost(QStringLiteral("12.5"));
    store->setTotalRecharge(0);
    // Requests of the previous test's panel may still be on their way. Clearing the log before
    // they have finished would let them show up in this test's counts.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
}

void TestDetailsClocks::cleanup()
{
    // Goes back to the default time source. onlineClock() installs one that refers to a local
    // variable, which is gone by now.
    session::setTimeOfDaySource({});
    toasts::clear();
}

QList<standin::Request> TestDetailsClocks::operating(const QString& status)
{
    QList<standin::Request> found;
    for (const standin::Request& r : fixture.service().requestsFor(OperatingPath))
        if (r.queryValue(QStringLiteral("status")) == status)
            found.append(r);
    return found;
}

void TestDetailsClocks::constructionAsksForUserInfo()
{
    DetailsDialog panel;
    QTRY_COMPARE(fixture.service().requestsFor(NowinfoPath).size(), 1);
    QCOMPARE(fixture.service().requestsFor(NowinfoPath).first().header("token"), QByteArray("tok-1"));
    // Nothing ticks until a start operation.
    for (QTimer* timer : panel.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(!timer->isActive());
    // These are the amounts the form shows until a start operation; the store holds 12.5 and 1000
    // at this point.
    QCOMPARE(panel.ui->consumptionrmb->text(), QStringLiteral("999云币"));
    QCOMPARE(panel.ui->remainingrmb->text(), QStringLiteral("20云币"));
}

void TestDetailsClocks::startShowsCostAndBalance()
{
    Driver d(Pay);
    d.start();
    QCOMPARE(d.panel->ui->consumptionrmb->text(), QStringLiteral("12.5云币"));
    QCOMPARE(d.panel->ui->remainingrmb->text(), QStringLiteral("1000云币"));
    QCOMPARE(d.runningClocks(), 1);
    const QTimer* running = nullptr;
    for (QTimer* t : d.panel->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->isActive())
            running = t;
    // The tests equate one tick with one second, and that holds in the running program only with a
    // repeating 1000 ms timer.
    QCOMPARE(running->interval(), 1000);
    QVERIFY(!running->isSingleShot());

    // Changing the store does not by itself move the label in this test; setBalance() on the panel
    // is what reads the new value.
    qob::AsynMgr::instance()->setBalance(QStringLiteral("77"));
    d.panel->setBalance();
    QCOMPARE(d.panel->ui->remainingrmb->text(), QStringLiteral("77云币"));

    // A second start keeps the counters.
    d.run(100);
    d.panel->startPayPerUseClock(QStringLiteral("3"));
    // 100 ticks are 1 minute 40 seconds. The second start replaces the cost shown but must not set
    // the elapsed time back to zero.
    QCOMPARE(d.panel->elapsedMinutes(), 1);
    QCOMPARE(d.panel->elapsedSeconds(), 40);
    QCOMPARE(d.panel->ui->consumptionrmb->text(), QStringLiteral("3云币"));
}

void TestDetailsClocks::onlineClock_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first second") << QTime(10, 0, 0) << QTime(10, 0, 1) << "00:00:01";
    QTest::newRow("hours") << QTime(8, 15, 0) << QTime(11, 17, 9) << "03:02:09";
    // The plain difference is negative here, 00:30 minus 23:00 being -22:30; a day of 24 hours
    // added gives 01:30.
    QTest::newRow("across midnight") << QTime(23, 0, 0) << QTime(0, 30, 0) << "01:30:00";
    // 25 hours later the time of day is one hour on.
    QTest::newRow("a day and an hour") << QTime(9, 0, 0) << QTime(10, 0, 0) << "01:00:00";
}

void TestDetailsClocks::onlineClock()
{
    QFETCH(QTime, start);
    QFETCH(QTime, now);
    QFETCH(QString, shown);
    QTime clock = start;
    // The source reads the local by reference, so assigning to it later moves the panel's time of
    // day without a new source.
    session::setTimeOfDaySource([&clock] { return clock; });
    // Built while the source still returns the start time, since the panel takes its starting
    // point on construction. No start() is needed: one tick is enough to refresh the text.
    Driver d(Pay);
    clock = now;
    d.run(1);
    QCOMPARE(d.panel->onlineText(), shown);
}

void TestDetailsClocks::payPerUseMinutes_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("runMinutes");
    QTest::addColumn<QList<int>>("lack");

    // One charge is the hourly price / 10: 6 coins at 60 per hour.
    QTest::newRow("plenty") << "1000"
                            << "60" << 60 << QList<int>();
    // 12 less 6 leaves 6, still enough for one more charge, so nothing warns. Ten charges fall
    // within the hour and none lowers the balance in the store, so the same sum is done each time.
    QTest::newRow("exactly two charges") << "12"
                                         << "60" << 60 << QList<int>();
    // 6 less 6 leaves nothing for the next charge, so every sixth minute warns. Minutes 30, 40 and
    // 50 have a check of their own: 30 is also a charge minute and is listed twice, 40 and 50 come
    // from that check alone.
    QTest::newRow("exactly one charge")
        << "6"
        << "60" << 60 << minutes({6, 12, 18, 24, 30, 30, 36, 40, 42, 48, 50, 54, 60});
    // With less than one charge in hand the charge minutes give no warning; only the checks at 30,
    // 40 and 50 do. They come back in the second hour as 90, 100 and 110.
    QTest::newRow("below one charge, two hours") << "5"
                                                 << "60" << 120 << minutes({30, 40, 50, 90, 100, 110});
    QTest::newRow("price below ten") << "0"
                                     << "9" << 60 << minutes({30, 40, 50});
    // 12.5 would cover two charges, yet the list is the one for 5 coins: a balance that is not a
    // whole number is not taken at its value.
    QTest::newRow("balance not a whole number") << "12.5"
                                                << "60" << 60 << minutes({30, 40, 50});
}

void TestDetailsClocks::payPerUseMinutes()
{
    QFETCH(QString, balance);
    QFETCH(QString, price);
    QFETCH(int, runMinutes);
    QFETCH(QList<int>, lack);

    qob::AsynMgr::instance()->setBalance(balance);
    qob::AsynMgr::instance()->setPrice(price);
    Driver d(Pay);
    d.start();
    d.run(runMinutes * 60);

    // Charge and heartbeat go out on schedule in every row, however low the balance is; only the
    // warnings depend on it.
    QCOMPARE(d.ticksOf("charge"), everyMinutes(6, runMinutes));
    QCOMPARE(d.ticksOf("heart"), everyMinutes(10, runMinutes));
    QCOMPARE(d.ticksOf("lack"), lack);
    // Nothing swallows these: each warning shows its toast.
    QCOMPARE(d.toastTicks(LowBalanceText), lack);
    QCOMPARE(d.toastEvents.size(), lack.size());
    QVERIFY(d.ticksOf("adopt").isEmpty());
    // Full hours are carried over: 120 minutes read as 2 hours, 0 minutes, 0 seconds.
    QCOMPARE(d.panel->elapsedHours(), runMinutes / 60);
    QCOMPARE(d.panel->elapsedMinutes(), runMinutes % 60);
    QCOMPARE(d.panel->elapsedSeconds(), 0);
}

// The check of minute 30 is not tied to its first second. It is repeated while the minute lasts,
// until it has warned once.
void TestDetailsClocks::lowBalanceCaughtWithinTheMinute()
{
    Driver d(Pay);
    d.start();
    d.run(30 * 60 + 10);
    QVERIFY(d.ticksOf("lack").isEmpty());
    qob::AsynMgr::instance()->setBalance(QStringLiteral("5"));
    d.run(50);
    // The balance drops after tick 1810 and the very next tick warns. The other 49 ticks of this
    // run stay silent.
    QCOMPARE(d.ticksOf("lack"), QList<int>({30 * 60 + 11}));
    d.run(10 * 60);
    // Minute 40 starts with the balance already low, so its warning comes on its first tick, 2400,
    // and again just once.
    QCOMPARE(d.ticksOf("lack"), QList<int>({30 * 60 + 11, 40 * 60}));
}

void TestDetailsClocks::otherClocksDoNotCountTowardTheCharge()
{
    Driver d(Free);
    d.start(100);
    d.run(5 * 60, Free);
    d.panel->startPayPerUseClock(QStringLiteral("0"));
    d.run(6 * 60, Pay);
    // Six pay-per-use minutes after the free ones; the heartbeat counts both.
    QCOMPARE(d.ticksOf("charge"), QList<int>({11 * 60}));
    // The heartbeat follows the total time and comes at minute 10, four minutes after the switch.
    // A charge based on that total would have come at minute 6, tick 360.
    QCOMPARE(d.ticksOf("heart"), QList<int>({10 * 60}));
    QCOMPARE(d.panel->elapsedMinutes(), 11);
}

void TestDetailsClocks::noticeAfterLowBalanceIsSwallowedOnce()
{
    // 11 coins: the sixth minute's charge leaves less than one more charge.
    qob::AsynMgr::instance()->setBalance(QStringLiteral("11"));
    Driver d(Pay);
    d.start();
    d.run(6 * 60);
    QCOMPARE(d.toastTicks(LowBalanceText), minutes({6}));

    // Five minutes are within the range that calls for the minors' notice, so without the
    // low-balance warning just shown it would appear on the next tick.
    d.panel->setRemainingMinutes(5);
    d.run(1);
    QVERIFY(d.toastTicks(MinorsText).isEmpty());
    // Still pending: the next minute's check shows it.
    d.run(59);
    QCOMPARE(d.toastTicks(MinorsText), minutes({7}));
    QCOMPARE(d.toastEvents.size(), 2);
}

void TestDetailsClocks::chargeGoesOutWhenItsNoticeIsSwallowed()
{
    qob::AsynMgr::instance()->setBalance(QStringLiteral("11"));
    Driver d(Pay);
    d.start();
    // Brings the minors' notice up at once, ahead of the warning due at minute 6. Here the notice
    // is the earlier of the two and the warning the one that loses its toast.
    d.panel->setRemainingMinutes(8);
    d.run(1);
    QCOMPARE(d.toastTicks(MinorsText), QList<int>({1}));

    d.run(6 * 60 - 1);
    // The warning at minute 6 gives way to the minors' notice, but its
    // signal and the charge still go out.
    QCOMPARE(d.ticksOf("charge"), minutes({6}));
    QCOMPARE(d.ticksOf("lack"), minutes({6}));
    QVERIFY(d.toastTicks(LowBalanceText).isEmpty());

    d.run(6 * 60);
    QCOMPARE(d.ticksOf("charge"), minutes({6, 12}));
    QCOMPARE(d.toastTicks(LowBalanceText), minutes({12}));
    // The limit set at tick 0 was 8 minutes and is reached at tick 480, unaffected by the toast
    // swallowed at minute 6.
    QCOMPARE(d.ticksOf("adopt"), minutes({8}));
}

void TestDetailsClocks::minorsLimit_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("minutesArg");
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<int>("noticeTick");

    // Ticks count from the setRemainingMinutes(5) call; the limit is reached
    // at the fifth counted minute.
    QTest::newRow("pay, enough balance") << int(Pay) << "1000" << 0 << 0 << 1;
    // At 6 coins the low balance is noticed for the first time on the same tick as the limit,
    // which costs the notice its turn; it comes with the check at the next full minute.
    QTest::newRow("pay, low for the first time") << int(Pay) << "6" << 0 << 0 << 60;
    // Same balance, but the first minute has already used up that one swallowing, so the notice
    // appears at once, on tick 61 of the Driver.
    QTest::newRow("pay, low at an earlier minute") << int(Pay) << "6" << 0 << 60 << 1;
    QTest::newRow("free time, plenty left") << int(Free) << "1000" << 100 << 0 << 1;
    // With 25 minutes left the free clock puts up its own warning on the first tick, and the
    // minors' notice has to wait for the next full minute.
    QTest::newRow("free time, 30 or less left") << int(Free) << "1000" << 25 << 0 << 60;
    QTest::newRow("package") << int(Package) << "1000" << 100 << 0 << 1;
    QTest::newRow("period card") << int(Card) << "1000" << 100 << 0 << 1;
}

void TestDetailsClocks::minorsLimit()
{
    QFETCH(int, clock);
    QFETCH(QString, balance);
    QFETCH(int, minutesArg);
    QFETCH(int, ticksBefore);
    QFETCH(int, noticeTick);

    qob::AsynMgr::instance()->setBalance(balance);
    Driver d{Clock(clock)};
    d.start(minutesArg);
    d.run(ticksBefore);
    QVERIFY(d.toastTicks(MinorsText).isEmpty());
    d.panel->setRemainingMinutes(5);
    // Two minutes more than the limit, so that a repeated notice or a second signal would show in
    // the lists.
    d.run(7 * 60);

    QCOMPARE(d.toastTicks(MinorsText), QList<int>({ticksBefore + noticeTick}));
    QCOMPARE(d.ticksOf("adopt"), QList<int>({ticksBefore + 5 * 60}));
    // Warnings about balance or time left may be up as well, so the toast is picked by its text
    // before its look is checked.
    Lackofbalance* minors = nullptr;
    for (Lackofbalance* toast : toasts::shown())
        if (toast->ui.label->text() == MinorsText)
            minors = toast;
    QVERIFY(minors);
    QCOMPARE(minors->ui.label->font().pointSize(), 20);
    QCOMPARE(minors->ui.label->styleSheet(), QStringLiteral("color: rgb(255, 170, 0);"));
    QVERIFY(minors->ui.label->wordWrap());
}

void TestDetailsClocks::freeTime_data()
{
    QTest::addColumn<int>("freeMinutes");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("toppedUp");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("lack");

    // Prefix of a toast log entry for the first tick; a clock started with 3 minutes is below the
    // thresholds from the start.
    const QString last = QStringLiteral("1 ");
    QTest::newRow("3 left, enough balance")
        << 3 << "100" << 0 << QStringList({last + freeText(10)}) << QList<int>();
    // Of the low-balance rows this one alone has an earlier top-up. It expects the 5-minute text
    // next to the 10-minute one, each with its own signal, hence tick 1 twice.
    QTest::newRow("3 left, low, topped up before")
        << 3 << "6" << 1 << QStringList({last + offlineText(10), last + offlineText(5)})
        << QList<int>({1, 1});
    QTest::newRow("3 left, low, never topped up")
        << 3 << "6" << 0 << QStringList({last + offlineText(10)}) << QList<int>({1});
    // Each text comes as its threshold is reached: 35 - 5 = 30 at tick 300, 35 - 15 = 20 at tick
    // 900, 35 - 25 = 10 at tick 1500.
    QTest::newRow("35 left") << 35 << "100" << 1
                             << QStringList({QStringLiteral("300 ") + freeText(30),
                                             QStringLiteral("900 ") + freeText(20),
                                             QStringLiteral("1500 ") + freeText(10)})
                             << QList<int>();
}

void TestDetailsClocks::freeTime()
{
    QFETCH(int, freeMinutes);
    QFETCH(QString, balance);
    QFETCH(int, toppedUp);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, lack);

    qob::AsynMgr::instance()->setBalance(balance);
    qob::AsynMgr::instance()->setTotalRecharge(toppedUp ? 50 : 0);
    Driver d(Free);
    // Waits for the request sent on construction, so the second one, sent when the time runs out,
    // can be told apart by count. It is done before the start because waiting runs the event loop,
    // where the real timer could add ticks.
    QTRY_COMPARE(fixture.service().requestsFor(NowinfoPath).size(), 1);
    d.start(freeMinutes);
    // Stops one second short of the end to show that the clock still runs, then takes the last
    // tick alone.
    d.run(freeMinutes * 60 - 1);
    QCOMPARE(d.runningClocks(), 1);
    d.run(1);

    QCOMPARE(d.toastLog(), sorted(shown));
    QCOMPARE(d.ticksOf("lack"), lack);
    QCOMPARE(d.ticksOf("heart"), everyMinutes(10, freeMinutes));
    QVERIFY(d.ticksOf("charge").isEmpty());
    // Run out: the clock stops itself and the service is told once.
    QCOMPARE(d.runningClocks(), 0);
    // The Driver goes on calling the slot although its timer has stopped; two more minutes must
    // not bring a second report.
    d.run(120);
    QTRY_COMPARE(operating(QStringLiteral("1")).size(), 1);
    QTRY_COMPARE(fixture.service().requestsFor(NowinfoPath).size(), 2);
    // The waits above end as soon as the expected count is reached. Once nothing is pending, the
    // counts are compared again, so a late duplicate would be caught.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    QCOMPARE(operating(QStringLiteral("1")).size(), 1);
    QCOMPARE(fixture.service().requestsFor(NowinfoPath).size(), 2);
    QCOMPARE(operating(QStringLiteral("1")).first().queryValue(QStringLiteral("billNo")),
             QStringLiteral("B100"));
    QCOMPARE(operating(QStringLiteral("1")).first().header("token"), QByteArray("tok-1"));

    Lackofbalance* first = toasts::shown().value(0);
    QVERIFY(first);
    QVERIFY(first->ui.label->wordWrap());
    QCOMPARE(first->ui.label->alignment(), Qt::AlignTop);
}

void TestDetailsClocks::packageCountsDownAndReportsStatus2()
{
    Driver d(Package);
    QTRY_COMPARE(fixture.service().requestsFor(NowinfoPath).size(), 1);
    // 30 minutes is already the first threshold, so its toast comes on tick 1; the others follow
    // at 30 - 10 = 20 and 30 - 20 = 10 minutes left.
    d.start(30);
    d.run(30 * 60 - 1);
    QVERIFY(operating(QStringLiteral("2")).isEmpty());
    d.run(1);
    QCOMPARE(d.toastLog(),
             sorted({QStringLiteral("1 本次包时剩余时间已不足30分钟"),
                     QStringLiteral("600 本次包时剩余时间已不足20分钟"),
                     QStringLiteral("1200 本次包时剩余时间已不足10分钟，包时用完后将自动下机")}));
    QCOMPARE(d.ticksOf("heart"), everyMinutes(10, 30));
    QVERIFY(d.ticksOf("lack").isEmpty());
    // The package clock keeps running after it has reported the end.
    QCOMPARE(d.runningClocks(), 1);
    d.run(120);
    QTRY_COMPARE(operating(QStringLiteral("2")).size(), 1);
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    QCOMPARE(operating(QStringLiteral("2")).size(), 1);
    QVERIFY(operating(QStringLiteral("1")).isEmpty());
    // Still only the request from construction: unlike the free and period card clocks, this one
    // does not ask for the user info again at its end.
    QCOMPARE(fixture.service().requestsFor(NowinfoPath).size(), 1);
}

void TestDetailsClocks::periodCardRunsOut()
{
    Driver d(Card);
    QTRY_COMPARE(fixture.service().requestsFor(NowinfoPath).size(), 1);
    // One minute above the threshold, so the single reminder comes at tick 60 and not on the first
    // tick.
    d.start(31);
    d.run(31 * 60);
    QCOMPARE(d.toastLog(),
             QStringList({QStringLiteral(
                 "60 温馨提示：当前周期卡余额不足30分钟，到期后将恢复正常扣费。请继续购买！")}));
    QCOMPARE(d.runningClocks(), 0);
    d.run(60);
    QTRY_COMPARE(operating(QStringLiteral("1")).size(), 1);
    QTRY_COMPARE(fixture.service().requestsFor(NowinfoPath).size(), 2);
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    QCOMPARE(operating(QStringLiteral("1")).size(), 1);
    QCOMPARE(fixture.service().requestsFor(NowinfoPath).size(), 2);
    // 31 minutes plus the extra one make 32. The heartbeats fall on minutes 10, 20 and 30, all
    // before the card ran out.
    QCOMPARE(d.ticksOf("heart"), everyMinutes(10, 32));
}

// The one clock test without a Driver: it shows that the timer started by the panel really reaches
// the slot that the other tests call by hand.
void TestDetailsClocks::realTimeTick()
{
    DetailsDialog panel;
    panel.startPayPerUseClock(QStringLiteral("1"));
    // Ten seconds for a one-second tick leave room for a slow machine and still keep the online
    // text within its first minute.
    QTRY_VERIFY_WITH_TIMEOUT(panel.elapsedSeconds() >= 1, 10000);
    QVERIFY(panel.onlineText().startsWith(QStringLiteral("00:00:")));
}

QTEST_MAIN(TestDetailsClocks)
#include "test_details_clocks.moc"
