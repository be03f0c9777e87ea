// The polls that wait for a QR payment's result: which balance reply gives
// the baseline, which rise is the payment, which order-state reply is about
// the polled order, when a poll gives up, and the timers they drive.
#include "mainwindow/PaymentPolls.h"

#include <QtTest>

#include <memory>

using Road = PaymentPolls::Road;
Q_DECLARE_METATYPE(Road)

namespace {

// Two timers as the window makes them, and the polls over them.
struct Polls
{
    QPointer<QTimer> balanceTimer = new QTimer;
    QPointer<QTimer> orderTimer = new QTimer;
    PaymentPolls polls{balanceTimer, orderTimer};
    ~Polls()
    {
        delete balanceTimer;
        delete orderTimer;
    }
};

} // namespace

class TestPaymentPolls : public QObject
{
    Q_OBJECT

private slots:
    void coinsOf_data();
    void coinsOf();
    void baselineFromARequestAfterTheStart_data();
    void baselineFromARequestAfterTheStart();
    void riseThatCounts_data();
    void riseThatCounts();
    void droppedForItsOwnRoadOnly_data();
    void droppedForItsOwnRoadOnly();
    void orderReplies_data();
    void orderReplies();
    void limit_data();
    void limit();
    void givesUpWhenTheLimitPasses();
    void resetDropsWhatIsOnItsWay();
    void timersThatDoNotExist();
};

void TestPaymentPolls::coinsOf_data()
{
    QTest::addColumn<QString>("yuan");
    QTest::addColumn<qint64>("coins");
    QTest::newRow("whole") << "30" << qint64(3000);
    QTest::newRow("cents") << "45.50" << qint64(4550);
    QTest::newRow("a cent") << "0.01" << qint64(1);
    QTest::newRow("below a cent") << "0.004" << qint64(1);
    QTest::newRow("millions") << "1234567.89" << qint64(123456789);
    // Unreadable amounts ask for no more than a rise.
    QTest::newRow("zero") << "0" << qint64(1);
    QTest::newRow("negative") << "-5" << qint64(1);
    QTest::newRow("empty") << "" << qint64(1);
    QTest::newRow("text") << "--" << qint64(1);
    QTest::newRow("not a number") << "nan" << qint64(1);
    QTest::newRow("beyond any price") << "1e13" << qint64(1);
}

void TestPaymentPolls::coinsOf()
{
    QFETCH(QString, yuan);
    QTEST(PaymentPolls::coinsOf(yuan), "coins");
}

void TestPaymentPolls::baselineFromARequestAfterTheStart_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QList<quint64>>("answered");
    QTest::addColumn<QList<bool>>("takes");
    // Started after request 10 was sent.
    QTest::newRow("older replies first")
        << Road::TopUp << QList<quint64>{0, 9, 10, 11, 12} << QList<bool>{false, false, false, true, false};
    QTest::newRow("the first newer one only")
        << Road::MonthCard << QList<quint64>{14, 15} << QList<bool>{true, false};
    QTest::newRow("waiting for nothing") << Road::None << QList<quint64>{11, 12} << QList<bool>{false, false};
}

void TestPaymentPolls::baselineFromARequestAfterTheStart()
{
    QFETCH(Road, road);
    QFETCH(QList<quint64>, answered);
    QFETCH(QList<bool>, takes);
    Polls p;
    p.polls.startBalance(road, 10, QStringLiteral("30"));
    QVERIFY(!p.polls.baselineFresh());
    for (int i = 0; i < answered.size(); ++i)
        QCOMPARE(p.polls.takesBaseline(answered[i]), takes[i]);
    QCOMPARE(p.polls.baselineFresh(), takes.contains(true));
    // A new start waits for a new baseline.
    p.polls.startBalance(Road::TopUp, 20, QStringLiteral("30"));
    QVERIFY(!p.polls.baselineFresh());
    QVERIFY(!p.polls.takesBaseline(20));
    QVERIFY(p.polls.takesBaseline(21));
}

void TestPaymentPolls::riseThatCounts_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<qint64>("rise");
    QTest::addColumn<bool>("counts");
    QTest::newRow("top-up, the whole amount") << Road::TopUp << "45.50" << qint64(4550) << true;
    QTest::newRow("top-up, more") << Road::TopUp << "45.50" << qint64(9000) << true;
    QTest::newRow("top-up, a coin short") << Road::TopUp << "45.50" << qint64(4549) << false;
    QTest::newRow("top-up, unreadable amount") << Road::TopUp << "--" << qint64(1) << true;
    QTest::newRow("top-up, no rise") << Road::TopUp << "--" << qint64(0) << false;
    // The month card's price is not what its balance rise shows.
    QTest::newRow("month card, any rise") << Road::MonthCard << "30" << qint64(1) << true;
    QTest::newRow("month card, no rise") << Road::MonthCard << "30" << qint64(0) << false;
    QTest::newRow("month card, a fall") << Road::MonthCard << "30" << qint64(-5) << false;
}

void TestPaymentPolls::riseThatCounts()
{
    QFETCH(Road, road);
    QFETCH(QString, amount);
    QFETCH(qint64, rise);
    Polls p;
    p.polls.startBalance(road, 0, amount);
    QTEST(p.polls.riseCounts(rise), "counts");
}

void TestPaymentPolls::droppedForItsOwnRoadOnly_data()
{
    QTest::addColumn<Road>("polled");
    QTest::addColumn<Road>("dropped");
    QTest::addColumn<bool>("runs");
    QTest::newRow("top-up") << Road::TopUp << Road::TopUp << false;
    QTest::newRow("month card") << Road::MonthCard << Road::MonthCard << false;
    QTest::newRow("another road's reply") << Road::TopUp << Road::MonthCard << true;
    // A period card is paid through its order, never through the balance.
    QTest::newRow("a period card's reply") << Road::TopUp << Road::PeriodCard << true;
}

void TestPaymentPolls::droppedForItsOwnRoadOnly()
{
    QFETCH(Road, polled);
    QFETCH(Road, dropped);
    QFETCH(bool, runs);
    Polls p;
    p.polls.startBalance(polled, 0, QStringLiteral("30"));
    QVERIFY(p.balanceTimer->isActive());
    QCOMPARE(p.balanceTimer->interval(), 1000);
    p.polls.dropBalance(dropped);
    QCOMPARE(p.balanceTimer->isActive(), runs);
    QCOMPARE(p.polls.balanceRoad(), runs ? polled : Road::None);
    QCOMPARE(p.polls.balanceInTime(), runs);
}

void TestPaymentPolls::orderReplies_data()
{
    QTest::addColumn<bool>("hasOrder");
    QTest::addColumn<int>("interval");
    QTest::addColumn<quint64>("answered");
    QTest::addColumn<bool>("about");
    // The order was kept after request 7 was sent.
    QTest::newRow("WeChat, a poll's reply") << true << 3000 << quint64(8) << true;
    QTest::newRow("Alipay, a poll's reply") << true << 1000 << quint64(30) << true;
    QTest::newRow("a reply to the link request") << true << 3000 << quint64(7) << false;
    QTest::newRow("an earlier order's poll") << true << 3000 << quint64(5) << false;
    QTest::newRow("handed in directly") << true << 3000 << quint64(0) << false;
    // Without an order number nothing is polled and nothing answers.
    QTest::newRow("no order") << false << 3000 << quint64(8) << false;
}

void TestPaymentPolls::orderReplies()
{
    QFETCH(bool, hasOrder);
    QFETCH(int, interval);
    QFETCH(quint64, answered);
    Polls p;
    p.orderTimer->start(60000);
    p.polls.startOrder(7, hasOrder, interval);
    QCOMPARE(p.orderTimer->isActive(), hasOrder);
    if (hasOrder)
        QCOMPARE(p.orderTimer->interval(), interval);
    QTEST(p.polls.answersOrder(answered), "about");
    // Once the poll stops nothing is about it any more.
    p.polls.stopOrder();
    QVERIFY(!p.orderTimer->isActive());
    QVERIFY(!p.polls.answersOrder(answered));
}

void TestPaymentPolls::limit_data()
{
    QTest::addColumn<qint64>("limitMs");
    QTest::addColumn<bool>("inTime");
    QTest::newRow("none left") << qint64(0) << false;
    QTest::newRow("the usual half hour") << qint64(30 * 60 * 1000) << true;
}

void TestPaymentPolls::limit()
{
    QFETCH(qint64, limitMs);
    QFETCH(bool, inTime);
    Polls p;
    p.polls.limitMs = limitMs;
    QVERIFY(!p.polls.balanceInTime());
    QVERIFY(!p.polls.orderInTime());
    p.polls.startBalance(Road::TopUp, 0, QStringLiteral("30"));
    p.polls.startOrder(0, true, 3000);
    QCOMPARE(p.polls.balanceInTime(), inTime);
    QCOMPARE(p.polls.orderInTime(), inTime);
}

// The one case where the clock runs: each poll gives up once its own limit
// has passed since its own start.
void TestPaymentPolls::givesUpWhenTheLimitPasses()
{
    Polls p;
    p.polls.limitMs = 300;
    QElapsedTimer clock;
    clock.start();
    p.polls.startBalance(Road::MonthCard, 0, QStringLiteral("30"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.polls.balanceInTime(), 30000);
    QVERIFY2(clock.elapsed() >= 300 * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    // The order poll's clock starts with the order, not with the balance poll.
    QElapsedTimer orderClock;
    orderClock.start();
    p.polls.startOrder(0, true, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!p.polls.orderInTime(), 30000);
    QVERIFY2(orderClock.elapsed() >= 300 * 95 / 100, qPrintable(QString::number(orderClock.elapsed())));
    // A new start has a new clock.
    p.polls.limitMs = 30 * 60 * 1000;
    p.polls.startBalance(Road::TopUp, 0, QStringLiteral("30"));
    QVERIFY(p.polls.balanceInTime());
}

void TestPaymentPolls::resetDropsWhatIsOnItsWay()
{
    Polls p;
    p.polls.startBalance(Road::TopUp, 3, QStringLiteral("30"));
    QVERIFY(p.polls.takesBaseline(4));
    p.polls.startOrder(3, true, 1000);
    p.polls.reset(50);
    QVERIFY(!p.balanceTimer->isActive());
    QVERIFY(!p.orderTimer->isActive());
    QCOMPARE(p.polls.balanceRoad(), Road::None);
    QVERIFY(!p.polls.baselineFresh());
    QVERIFY(!p.polls.takesBaseline(60));
    // The order timer restarted by the period-card page: the replies to
    // requests up to the reset are the gone user's.
    p.orderTimer->start(1000);
    QVERIFY(!p.polls.answersOrder(50));
    QVERIFY(p.polls.answersOrder(51));
}

// Log-out deletes the balance timer; the next offers reply makes it again.
void TestPaymentPolls::timersThatDoNotExist()
{
    QPointer<QTimer> balanceTimer;
    QPointer<QTimer> orderTimer;
    PaymentPolls polls(balanceTimer, orderTimer);
    polls.startBalance(Road::TopUp, 1, QStringLiteral("30"));
    QCOMPARE(polls.balanceRoad(), Road::TopUp);
    QVERIFY(polls.takesBaseline(2));
    polls.startOrder(1, true, 3000);
    QVERIFY(!polls.answersOrder(2));
    polls.dropBalance(Road::TopUp);
    QCOMPARE(polls.balanceRoad(), Road::None);
    polls.reset(5);
    // Made later, and driven from then on.
    auto made = std::make_unique<QTimer>();
    balanceTimer = made.get();
    polls.startBalance(Road::MonthCard, 6, QStringLiteral("30"));
    QVERIFY(made->isActive());
    polls.stopBalance();
    QVERIFY(!made->isActive());
}

QTEST_GUILESS_MAIN(TestPaymentPolls)
#include "test_payment_polls.moc"
