// The polls that wait for a QR payment's result: which balance reply gives
// the baseline, which rise is the payment whatever the session charged, which
// order-state reply is about the polled order, when a poll gives up, and the
// timers they drive.
#include "mainwindow/PaymentPolls.h"

#include "TestSupport.h"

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
    void balanceAndCharges_data();
    void balanceAndCharges();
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

// Runs the steps of a script, one per ";", on the polls; returns the
// index of the step after which the poll first counted the payment, -1 if
// none did. Steps:
//   start T|M <since> <amount>                       the poll starts
//   bal <coins> <answered> <sent> [underway]         a balance reply
//   bill <billNo> <cost> <balance> <answered> <sent> [begins]
//   fail <answered> <sent>                           a charge refused
//   lost <sent>                                      a charge unanswered
int runSteps(PaymentPolls& polls, const QString& script)
{
    int paidAt = -1;
    const QStringList steps = script.split(';', Qt::SkipEmptyParts);
    for (int i = 0; i < steps.size(); ++i) {
        const QStringList w = steps[i].simplified().split(' ');
        const auto seen = [&](int at) {
            return PaymentPolls::Seen{w.value(at).toULongLong(), w.value(at + 1).toULongLong()};
        };
        if (w[0] == "start")
            polls.startBalance(w[1] == "T" ? Road::TopUp : Road::MonthCard, w[2].toULongLong(), w[3]);
        else if (w[0] == "bal")
            polls.balanceSeen(w[1].toDouble(), seen(2), w.value(4) == "underway");
        else if (w[0] == "bill")
            polls.billSeen(w[1], w[2].toDouble(), w[3].toDouble(), seen(4), w.value(6) == "begins");
        else if (w[0] == "fail")
            polls.chargeAnswered(seen(1));
        else if (w[0] == "lost")
            polls.chargeLost(PaymentPolls::Seen{0, w[1].toULongLong()});
        else
            qFatal("unknown step %s", qPrintable(steps[i]));
        if (paidAt < 0 && polls.paid())
            paidAt = i;
        // Once counted, the payment stays counted.
        if (paidAt >= 0 && !polls.paid())
            return -2;
    }
    return paidAt;
}

void TestPaymentPolls::balanceAndCharges_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("paidAt");
    const QString bill = "bill B1 6 10000 3 4 begins; ";
    QTest::newRow("the credit seen by a poll") << "start T 10 50; bal 10000 11 12; bal 15000 13 14" << 2;
    QTest::newRow("a coin short") << "start T 10 50; bal 10000 11 12; bal 14999 13 14" << -1;
    QTest::newRow("a balance from before the press is no baseline")
        << "start T 10 50; bal 10000 9 11; bal 15000 12 13" << -1;
    // The service may have made the older answer before the baseline.
    QTest::newRow("an answer older than the baseline is not compared with it")
        << "start M 10 30; bal 10000 12 13; bal 10005 11 14" << -1;
    QTest::newRow("a reward, then the payment")
        << "start T 10 50; bal 10000 11 12; bal 10200 13 14; bal 15200 15 16" << 3;
    QTest::newRow("spending the client did not make, then the payment")
        << "start T 10 50; bal 10000 11 12; bal 9000 13 14; bal 14000 15 16" << 3;
    QTest::newRow("a session charge before the credit")
        << bill + "start T 10 50; bal 10000 11 12; bill B1 14 9992 13 14; bal 9992 15 16; bal 14992 17 18"
        << 5;
    QTest::newRow("the credit, then a charge before any poll sees it")
        << bill + "start T 10 50; bal 10000 11 12; bill B1 14 14992 13 14; bal 14992 15 16" << 3;
    QTest::newRow("charges before and after the credit")
        << bill + "start T 10 50; bal 10000 11 12; bill B1 14 9992 13 14; bill B1 22 14984 15 16" << 4;
    QTest::newRow("charges only") << bill
                                         + "start M 10 30; bal 10000 11 12; bill B1 14 9992 13 14; "
                                           "bal 9992 15 16; bill B1 22 9984 17 18; bal 9984 19 20"
                                  << -1;
    // Whether the answer holds the charge on its way is not known.
    QTest::newRow("a balance handed out while a charge is on its way")
        << bill
               + "start M 10 30; bal 10000 11 12; bal 9992 13 15 underway; bill B1 14 9992 14 16; "
                 "bal 9992 17 18"
        << -1;
    QTest::newRow("a balance asked before a charge reply came, handed out after it")
        << bill + "start M 10 30; bal 10000 11 12; bill B1 14 9992 14 15; bal 10000 13 16; bal 9992 17 18"
        << -1;
    QTest::newRow("a refused charge takes nothing")
        << bill + "start T 10 50; bal 10000 11 12; fail 13 14; bal 15000 15 16" << 4;
    QTest::newRow("a lost charge, taken")
        << bill
               + "start M 10 30; bal 10000 11 12; lost 14; bal 9992 15 16; bill B1 22 9984 17 18; "
                 "bal 9984 19 20; bal 9984 21 22"
        << -1;
    QTest::newRow("a lost charge, then the payment")
        << bill + "start T 10 50; bal 10000 11 12; lost 14; bal 9992 15 16; bal 14992 17 18" << 5;
    QTest::newRow("a bill first told of after it began")
        << "start M 10 30; bal 10000 11 12; bill B1 14 9992 13 14; bal 9992 15 16; bal 9992 17 18" << -1;
    QTest::newRow("an older reply of the bill")
        << bill
               + "start M 10 30; bal 10000 11 12; bill B1 22 9984 15 16; bill B1 14 9992 13 17; "
                 "bal 9984 18 19; bill B1 30 9976 20 21"
        << -1;
}

// Whether the balance tells that the payment was made, whatever the session
// charged meanwhile and in whatever order the replies came.
void TestPaymentPolls::balanceAndCharges()
{
    QFETCH(QString, script);
    Polls p;
    QTEST(runSteps(p.polls, script), "paidAt");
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
    p.polls.balanceSeen(10000, {1, 2}, false);
    QVERIFY(p.polls.baselineFresh());
    QVERIFY(!p.polls.paid());
    p.polls.balanceSeen(10000 + rise, {3, 4}, false);
    QTEST(p.polls.paid(), "counts");
    // A new start waits for a new baseline and a new rise.
    p.polls.startBalance(road, 4, amount);
    QVERIFY(!p.polls.paid());
    QVERIFY(!p.polls.baselineFresh());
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
    QVERIFY2(clock.elapsed() >= testsupport::coarseTimerEarliest(300),
             qPrintable(QString::number(clock.elapsed())));
    // The order poll's clock starts with the order, not with the balance poll.
    QElapsedTimer orderClock;
    orderClock.start();
    p.polls.startOrder(0, true, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!p.polls.orderInTime(), 30000);
    QVERIFY2(orderClock.elapsed() >= testsupport::coarseTimerEarliest(300),
             qPrintable(QString::number(orderClock.elapsed())));
    // A new start has a new clock.
    p.polls.limitMs = 30 * 60 * 1000;
    p.polls.startBalance(Road::TopUp, 0, QStringLiteral("30"));
    QVERIFY(p.polls.balanceInTime());
}

void TestPaymentPolls::resetDropsWhatIsOnItsWay()
{
    Polls p;
    p.polls.billSeen("B1", 6, 10000, {1, 2}, true);
    p.polls.startBalance(Road::TopUp, 3, QStringLiteral("30"));
    p.polls.balanceSeen(10000, {4, 5}, false);
    QVERIFY(p.polls.baselineFresh());
    p.polls.startOrder(3, true, 1000);
    p.polls.reset(50);
    QVERIFY(!p.balanceTimer->isActive());
    QVERIFY(!p.orderTimer->isActive());
    QCOMPARE(p.polls.balanceRoad(), Road::None);
    QVERIFY(!p.polls.baselineFresh());
    p.polls.balanceSeen(20000, {60, 61}, false);
    QVERIFY(!p.polls.baselineFresh());
    // The next user's poll: the gone user's answers give no baseline, and
    // the gone user's bill is none of the new one's charges.
    p.polls.startBalance(Road::MonthCard, 70, QStringLiteral("30"));
    p.polls.balanceSeen(20000, {60, 71}, false);
    QVERIFY(!p.polls.baselineFresh());
    p.polls.balanceSeen(1000, {71, 72}, false);
    p.polls.balanceSeen(1000, {73, 74}, false);
    QVERIFY(!p.polls.paid());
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
    polls.balanceSeen(100, {2, 3}, false);
    QVERIFY(polls.baselineFresh());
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
