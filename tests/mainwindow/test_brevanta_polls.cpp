// The four polls of the main window (the balance and order polls of a
// payment, the queue poll, the restart-status poll) against a stand-in that
// holds their answers: one request of each on its way at a time, whatever
// the ticks; the rest of a tick runs on while it waits; a poll started anew
// is not held back by the request of its earlier run.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"

#include "ClientWatch.h"
#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QJsonObject>
#include <QtTest>

using standin::Reply;

namespace {

enum Poll
{
    BalancePoll,
    OrderPoll,
    QueuePoll,
    RestartPoll
};
enum Ending
{
    Answered,
    Failed,
    TimedOut
};

const QByteArray kBalance = "/orvessa/user/user/balance";
const QByteArray kCardStatus = "/orvessa/wxpay/card_status";
const QByteArray kQueue = "/orvessa/machine/get-istribution";
const QByteArray kRestartStatus = "/orvessa/bill/restart-status";

QByteArray pathOf(int poll)
{
    static const QByteArray paths[] = {kBalance, kCardStatus, kQueue, kRestartStatus};
    return paths[poll];
}

qob::MessageCatetory categoryOf(int poll)
{
    static const qob::MessageCatetory categories[] = {qob::MsgUserBalance, qob::MsgWxpayCardStatus,
                                                      qob::MsgMachineGetIstribution,
                                                      qob::MsgBillRestartStatus};
    return categories[poll];
}

// An answer that leaves the poll running.
Reply goOnReply(int poll)
{
    switch (poll) {
    case OrderPoll:
        return Reply::orderState(Reply::Order::Pending, "C-41");
    case QueuePoll:
        return Reply::success(QJsonObject{{"needQueue", 1}, {"queueNum", 3}});
    case RestartPoll:
        return Reply::raw(R"({"status":"restarting","code":200})", "application/json");
    default:
        return Reply::success(10000.0);
    }
}

} // namespace

class TestBrevantaPolls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneRequestOnItsWay_data();
    void oneRequestOnItsWay();
    void startedAgainSendsAtOnce_data();
    void startedAgainSendsAtOnce();
    void tickStepsRunWhileWaiting_data();
    void tickStepsRunWhileWaiting();

private:
    // The poll running, its ticks driven by the test alone.
    void start(int poll)
    {
        auto* state = qob::AsynMgr::instance();
        switch (poll) {
        case BalancePoll:
            window->startBalancePoll(PaymentPolls::Road::TopUp);
            g_payResultTimer->start(3600000);
            break;
        case OrderPoll:
            window->orderNo = "C-41";
            window->startOrderPoll(3000);
            g_orderPollTimer->start(3600000);
            break;
        case QueuePoll:
            state->setQueueMachineId("26");
            window->startQueueTimer();
            window->queuePollTimer->start(3600000);
            break;
        case RestartPoll:
            window->startBillRestartTimer();
            window->restartPollTimer->start(3600000);
            break;
        }
    }
    void stop(int poll)
    {
        switch (poll) {
        case BalancePoll:
            window->payPolls.stopBalance();
            break;
        case OrderPoll:
            window->payPolls.stopOrder();
            break;
        case QueuePoll:
            window->stopQueueTimer();
            break;
        case RestartPoll:
            window->stopBillRestartTimer();
            break;
        }
    }
    bool running(int poll) const
    {
        switch (poll) {
        case BalancePoll:
            return g_payResultTimer && g_payResultTimer->isActive();
        case OrderPoll:
            return g_orderPollTimer && g_orderPollTimer->isActive();
        case QueuePoll:
            return window->queuePollTimer->isActive();
        default:
            return window->restartPollTimer->isActive();
        }
    }
    void tick(int poll)
    {
        switch (poll) {
        case BalancePoll:
            window->timeoutslot3();
            break;
        case OrderPoll:
            window->timecycle();
            break;
        case QueuePoll:
            window->handleWaitTimeout();
            break;
        case RestartPoll:
            window->handleBillrestartTimeout();
            break;
        }
    }
    int sent(int poll) const { return fixture.service().requestsFor(pathOf(poll)).size(); }
    // Requests of the poll that reached the stand-in, once everything sent
    // before now has: -1 when the marker did not come back.
    int sentSoFar(int poll) const { return fixture.marker() ? sent(poll) : -1; }
    // Answers of the poll's category handed out so far, replies and
    // transport errors alike.
    int endedOf(int poll) const { return ended.value(categoryOf(poll)); }
    // Until more than `before` of them have been handed out.
    bool waitEnded(int poll, int before)
    {
        return QTest::qWaitFor([&] { return endedOf(poll) > before; }, 30000);
    }

    mutable testsupport::ServiceFixture fixture;
    std::unique_ptr<testsupport::RecordingWindow> window;
    QMap<int, int> ended;
    qob::HttpMgr::TransferBounds bounds;
};

void TestBrevantaPolls::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    bounds = qob::HttpMgr::transferBounds();
    window = std::make_unique<testsupport::RecordingWindow>();
    const testsupport::DispatchedReplies dispatched(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(dispatched.wait(qob::MsgProductProducts));
    auto* http = qob::HttpMgr::instance();
    connect(http, &qob::HttpMgr::handleMessage, this,
            [this](qob::MessageCatetory category, const QByteArray&) { ++ended[int(category)]; });
    connect(http, &qob::HttpMgr::errorMessage, this,
            [this](qob::MessageCatetory category, const QString&) { ++ended[int(category)]; });
}

void TestBrevantaPolls::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setSessionToken("tok-session-41");
    state->setProductId(26);
    state->setBillNo("B-41");
    state->setBalance("10000");
    fixture.service().setBalance(10000);
    window->userInfo["token"] = "tok-login-41";
    window->payPolls.limitMs = 30 * 60 * 1000;
    window->messages.clear();
    window->phoneLoginShown = 0;
    fixture.service().clearScripts();
    // The balance is the account's, which a credit raises.
    for (int poll : {OrderPoll, QueuePoll, RestartPoll})
        fixture.service().script(pathOf(poll), goOnReply(poll));
    QVERIFY(fixture.settle());
}

void TestBrevantaPolls::cleanup()
{
    for (int poll : {BalancePoll, OrderPoll, QueuePoll, RestartPoll})
        stop(poll);
    qob::HttpMgr::setTransferBounds(bounds);
    for (int poll : {BalancePoll, OrderPoll, QueuePoll, RestartPoll})
        while (fixture.service().release(pathOf(poll))) {
        }
    QVERIFY(fixture.marker());
    // The answers of this case land in it, not in the next.
    QTRY_COMPARE_WITH_TIMEOUT(qob::HttpMgr::instance()->pendingCount(), 0, 30000);
    window->stopPayments();
    qob::AsynMgr::instance()->setQueueMachineId(QString());
}

void TestBrevantaPolls::oneRequestOnItsWay_data()
{
    QTest::addColumn<int>("poll");
    QTest::addColumn<int>("ending");
    const char* const polls[] = {"balance", "order", "queue", "restart"};
    const char* const endings[] = {"answered", "failed", "timed out"};
    for (int poll : {BalancePoll, OrderPoll, QueuePoll, RestartPoll})
        for (int ending : {Answered, Failed, TimedOut})
            QTest::addRow("%s, %s", polls[poll], endings[ending]) << poll << ending;
}

void TestBrevantaPolls::oneRequestOnItsWay()
{
    QFETCH(int, poll);
    QFETCH(int, ending);
    auto& service = fixture.service();
    if (ending == TimedOut) {
        auto shortened = bounds;
        shortened.inactivityMs = 1000;
        qob::HttpMgr::setTransferBounds(shortened);
    }
    service.hold(pathOf(poll), ending == Failed ? Reply::dropped() : goOnReply(poll));
    start(poll);
    int before = endedOf(poll);
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(pathOf(poll)), 1, 30000);

    // A service that hangs gets no second request, however many ticks pass.
    for (int i = 0; i < 3; ++i)
        tick(poll);
    QCOMPARE(sentSoFar(poll), 1);
    QVERIFY(running(poll));

    if (ending != TimedOut)
        QVERIFY(service.release(pathOf(poll)));
    QVERIFY(waitEnded(poll, before));
    qob::HttpMgr::setTransferBounds(bounds);
    before = endedOf(poll);
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(sent(poll), 2, 30000);
    QVERIFY(waitEnded(poll, before));
    // Answered at once, the poll asks at every tick.
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(sent(poll), 3, 30000);
    QVERIFY(running(poll));
}

void TestBrevantaPolls::startedAgainSendsAtOnce_data()
{
    QTest::addColumn<int>("poll");
    QTest::addColumn<bool>("stopFirst");
    const char* const polls[] = {"balance", "order", "queue", "restart"};
    for (int poll : {BalancePoll, OrderPoll, QueuePoll, RestartPoll}) {
        QTest::addRow("%s, stopped and started", polls[poll]) << poll << true;
        QTest::addRow("%s, started again", polls[poll]) << poll << false;
    }
}

void TestBrevantaPolls::startedAgainSendsAtOnce()
{
    QFETCH(int, poll);
    QFETCH(bool, stopFirst);
    auto& service = fixture.service();
    service.hold(pathOf(poll), goOnReply(poll));
    start(poll);
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(pathOf(poll)), 1, 30000);
    tick(poll);
    QCOMPARE(sentSoFar(poll), 1);

    if (stopFirst) {
        stop(poll);
        QVERIFY(!running(poll));
    }
    start(poll);
    const int before = endedOf(poll);
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(sent(poll), 2, 30000);
    // The earlier run's request is still unanswered.
    QCOMPARE(service.heldFor(pathOf(poll)), 1);
    QVERIFY(waitEnded(poll, before));
    // The new run's own request holds back its next ticks no more than the
    // old one did: answered, the next tick asks again.
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(sent(poll), 3, 30000);
}

void TestBrevantaPolls::tickStepsRunWhileWaiting_data()
{
    QTest::addColumn<int>("poll");
    QTest::addColumn<QString>("step");
    QTest::newRow("balance: the display refreshed") << int(BalancePoll) << "display";
    QTest::newRow("balance: a rise told by another reply") << int(BalancePoll) << "paid";
    QTest::newRow("order: the time limit") << int(OrderPoll) << "limit";
    QTest::newRow("queue: logged out") << int(QueuePoll) << "logged out";
    QTest::newRow("queue: the mark emptied") << int(QueuePoll) << "no mark";
}

void TestBrevantaPolls::tickStepsRunWhileWaiting()
{
    QFETCH(int, poll);
    QFETCH(QString, step);
    auto& service = fixture.service();
    auto* state = qob::AsynMgr::instance();
    start(poll);
    if (step == "paid") {
        // The baseline from a first answer.
        const int before = endedOf(poll);
        tick(poll);
        QVERIFY(waitEnded(poll, before));
        QVERIFY(window->payPolls.baselineFresh());
    }
    const int before = sentSoFar(poll);
    service.hold(pathOf(poll), goOnReply(poll));
    tick(poll);
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(pathOf(poll)), 1, 30000);

    if (step == "display") {
        state->setBalance("4321");
        tick(poll);
        QCOMPARE(window->ui.label_24->text(), QString("4321"));
        QVERIFY(running(poll));
    } else if (step == "paid") {
        // The account strip's own balance request sees the top-up.
        service.credit(5000);
        qob::HttpMgr::instance()->getUserBalance("tok-login-41");
        QTRY_VERIFY_WITH_TIMEOUT(window->payPolls.paid(), 30000);
        tick(poll);
        QCOMPARE(window->messages, QStringList{"充值成功"});
        QVERIFY(!running(poll));
    } else if (step == "limit") {
        window->payPolls.limitMs = 0;
        tick(poll);
        QVERIFY(!running(poll));
    } else if (step == "logged out") {
        state->setLoggedIn(false);
        tick(poll);
        QVERIFY(!running(poll));
        QCOMPARE(window->phoneLoginShown, 1);
    } else if (step == "no mark") {
        state->setQueueMachineId(QString());
        tick(poll);
        QVERIFY(!running(poll));
    }
    // Only the held request went out for all those ticks; a top-up that
    // ends asks for its page's data again, the balance with it.
    if (step != "paid")
        QCOMPARE(sentSoFar(poll), before + 1);
}

QTEST_MAIN(TestBrevantaPolls)
#include "test_brevanta_polls.moc"
