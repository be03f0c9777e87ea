// The billed session against the stand-ins: the bill-begin reply, the push
// channel, the user token to the machine, the floating button and the clock of
// each billing case, charges, the low-balance prompt, the panel's choices, the
// push channel's failure; stepping away, leaving with its summary and the
// tear-down.
#include "MachineService.h"
#include "PushChannel.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DataReceive.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "session/StreamClientProgram.h"
#include "session/TesselServer.h"
#include "ui_Brevanta.h"
#include "ui_DetailsDialog.h"
#include "ui_LoginDialog.h"
#include "ui_LoginUseDialog.h"

#include "ModalDriver.h"
#include "RealPointer.h"
#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// The three names are rebuilt by init() from testNumber, so the seventh run gets "sess-tok-b7",
// "login-tok-b7" and "B-7". A data row counts as a run of its own. requests() matches on them,
// which keeps a request still arriving from an earlier case out of the counts of the current one.
QString kSessionToken;
QString kLoginToken;
QString kBillNo;

// Answers the two modal questions of leaving without opening a dialog and writes them into the
// same list as the messages, so a case can compare the order of everything that was shown with one
// list.
class BillingWindow : public testsupport::ShowingWindow
{
public:
    // Returned by showLeaveConfirm(): 1 leaves, 0 declines. init() puts it back to 1, so a case
    // that wants to stay has to set 0 after init() and before the down-return reply is handed in.
    int leaveAnswer = 1;
    // What the window had torn down when the summary showed.
    bool floatingAtSummary = false;

    int showLeaveConfirm() override
    {
        shown << QStringLiteral("leave?");
        return leaveAnswer;
    }
    // Besides the text it notes whether the floating button still existed. After the call the
    // tear-down has removed it, so the order of summary and tear-down can be seen only from in
    // here.
    int showSessionSummary(const QString& cost, const QString& timeText) override
    {
        shown << QStringLiteral("summary:%1|%2").arg(cost, timeText);
        floatingAtSummary = floatingWindow != nullptr;
        return 0;
    }
};

// Both arguments are pasted in unescaped: data must be complete JSON, such as an object or the
// bare word null, and status must hold no quotes. The code is fixed at 200, so replies with an
// error code are written out by hand in the cases.
QByteArray envelope(const QByteArray& status, const QByteArray& data)
{
    return R"({"status":")" + status + R"(","code":200,"message":"ok","data":)" + data + "}";
}

// The default balance of 120 differs on purpose of comparison from the 30 that init() sets: a case
// can tell from the value alone whether the reply's figure was taken or the old one kept.
QByteArray beginData(const QString& billNo, int duration = 0, int cost = 0, int balance = 120)
{
    return QStringLiteral(R"({"billNo":"%1","billingDuration":%2,"cost":%3,"balance":%4})")
        .arg(billNo)
        .arg(duration)
        .arg(cost)
        .arg(balance)
        .toUtf8();
}

// The bill number is the current case's own. A machineId or productId of 0 in a success reply ends
// the session, so cases that want the session to go on pass non-zero ids such as 2041 and 26.
QByteArray chargeData(int machineId, int productId, int duration, int cost, int balance)
{
    return QStringLiteral(R"({"billNo":"%1","machineId":%2,"productId":%3,"billingDuration":%4,"cost":%5,)"
                          R"("balance":%6})")
        .arg(kBillNo)
        .arg(machineId)
        .arg(productId)
        .arg(duration)
        .arg(cost)
        .arg(balance)
        .toUtf8();
}

// A file that cannot be opened gives an empty list, which lets a case poll the program's log
// before the program has created it. Empty parts are dropped, so the newline at the end of the
// file does not become the last entry.
QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The panel's four clocks are its first four timers: pay per use, free time,
// package, period card. -1: none runs.
int runningClock(DetailsDialog* panel)
{
    // Direct children only: a timer owned by a widget inside the panel would shift the positions.
    // The order is that in which the timers became children of the panel, so a timer created ahead
    // of the four clocks changes what the indexes mean.
    const QList<QTimer*> timers = panel->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    int running = -1;
    for (int i = 0; i < 4 && i < timers.size(); ++i)
        if (timers[i]->isActive()) {
            // A second active clock gives -2, which equals no expected value, not even the -1 for
            // none. Two clocks running together therefore fail the comparison instead of passing
            // as the first one found.
            if (running != -1)
                return -2;
            running = i;
        }
    return running;
}

} // namespace

class TestBrevantaBilling : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once at the start, and init() and cleanup() around each test
    // function, or around each row where a function has a matching _data slot.
    void initTestCase();
    void init();
    void cleanup();

    void billBeginStartsTheSession_data();
    void billBeginStartsTheSession();
    void billBeginOtherReplies_data();
    void billBeginOtherReplies();
    void secondBillBeginReplacesOnlyTheChannel();
    void lateBillBeginMakesNoButton();
    void closingReplyKeepsTheBillClosed_data();
    void closingReplyKeepsTheBillClosed();
    void clockOfEachBillingCase_data();
    void clockOfEachBillingCase();

    void chargesAndTheirReplies();
    void chargeWhoseLinkClosesIsSentOnce();
    void chargeRepliesThatEndTheSession_data();
    void chargeRepliesThatEndTheSession();
    void chargeReplyRestartsTheCardClock();
    void lowBalancePrompt();
    void panelChoicesReachTheStreamingClient();
    void minorsLimitEndsTheSession();
    void fallbackReportFailures();

    void stepAway_data();
    void stepAway();
    void stepAwayBeforeBilling();
    void askToLeave();
    void leaveAndSummary_data();
    void leaveAndSummary();
    void downReturnFailKeepsTheSession();
    void summaryTimeText_data();
    void summaryTimeText();
    void reminderButtonsLeaveFromTheirOwnClick();
    void buttonOpensThePanelAtOnceAfterADeclinedLeave();
    void tearDownTwice();
    void tearDownWhileQueued();

private:
    // Hands a reply straight to the window's handler, at the moment the case chooses. The handler
    // runs before this returns, so its direct effects can be compared on the next line; requests
    // it sends still need waiting for.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // A request belongs to this case if its token header is one of the two tokens, or if its query
    // names the bill or the login token. Several ways are needed because the requests differ:
    // down_return carries no token header and is found by its billNo, the product list by its
    // token in the query.
    QList<standin::Request> requests(const QByteArray& path)
    {
        QList<standin::Request> mine;
        for (const standin::Request& request : fixture.service().requestsFor(path))
            if (request.header("token") == kSessionToken.toUtf8()
                || request.header("token") == kLoginToken.toUtf8() || request.queryValue("billNo") == kBillNo
                || request.queryValue("token") == kLoginToken)
                mine << request;
        return mine;
    }
    int count(const QByteArray& path) { return requests(path).size(); }
    // Splits one path by its status value: the cases expect "1" from a charge and "2" from the
    // request that closes a bill. The comparison yields 0 or 1, which is added to the count.
    int operating(const QString& status)
    {
        int n = 0;
        for (const standin::Request& request : requests("/orvessa/bill/operating"))
            n += request.queryValue("status") == status;
        return n;
    }
    // The session of this test, its bill begun.
    void beginSession()
    {
        // The connection attempt has to come before the reply. After a tear-down without a new
        // attempt, a bill-begin reply opens no button and no channel, as
        // lateBillBeginMakesNoButton() shows.
        window->startConnectionServer();
        reply(qob::MsgBillBegin, envelope("success", beginData(kBillNo)));
        QVERIFY(window->floatingWindow);
    }
    // Sets token, port and address before the launch, then waits for the process to be running.
    // Cases that later expect NotRunning need this wait, or the state would match before the
    // program had started at all.
    void launchProgram()
    {
        window->machineToken = QStringLiteral("machine-secret-7");
        window->startPort = QStringLiteral("9000");
        window->machineAddress = QStringLiteral("127.0.0.1");
        window->launchStreamClient();
        QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::Running, 30000);
    }

    testsupport::ServiceFixture fixture;
    standin::MachineService machine;
    // Shared by all the cases, so what one leaves behind is undone by cleanup() and init(). It is
    // declared after the two services and is therefore destroyed before them.
    std::unique_ptr<BillingWindow> window;
    QTemporaryDir dir;
    // The path of the current run's own log, handed to the streaming program through the
    // environment and read back with lines(). A new name per run keeps earlier frames out of the
    // comparison.
    QString programLog;
    int testNumber = 0;
};

void TestBrevantaBilling::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QVERIFY(machine.start());
    QVERIFY(dir.isValid());
    window = std::make_unique<BillingWindow>();
    // The services still answer the window's requests, but with this connection cut those answers
    // no longer reach on_receiveUrlData(); the replies come from reply() instead. disconnect()
    // returns false if there was no such connection, so a changed signal or slot is noticed here
    // and not as stray figures later.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, window.get(),
                                &Brevanta::on_receiveUrlData));
    window->show();
    // Later cases check isVisible() and compare positions with the window's geometry, so the
    // window must be on screen before the first one runs.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaBilling::init()
{
    ++testNumber;
    kSessionToken = QStringLiteral("sess-tok-b%1").arg(testNumber);
    kLoginToken = QStringLiteral("login-tok-b%1").arg(testNumber);
    kBillNo = QStringLiteral("B-%1").arg(testNumber);
    // The state object is one shared instance that outlives the cases, so each value a case may
    // change is set again here. A new case that touches another value should add it to this list.
    auto* state = qob::AsynMgr::instance();
    // The cases use these three ids as products: 31 is the one whose free minutes count in
    // clockOfEachBillingCase_data(), 32 and 33 are the others.
    state->productTierIds[0] = 31;
    state->productTierIds[1] = 32;
    state->productTierIds[2] = 33;
    state->setLoggedIn(true);
    state->setRestarting(false);
    state->setConnected(false);
    state->setClientClosing(false);
    state->setGameMode(false);
    state->setCloudGameConnect(false);
    state->setSessionToken(kSessionToken);
    state->setUserId(QStringLiteral("u-7"));
    state->setUseType(1);
    state->setProductId(31);
    state->setFreeMinutes(0);
    // Unlike the balances in the replies, so a case whose reply must be ignored can compare with
    // "30".
    state->setBalance(QStringLiteral("30"));
    state->setPrice(QStringLiteral("60"));
    state->setQueueMachineId(QString());
    state->setBillNo(QString());
    state->setAutoQuality(true);
    window->userInfo[QStringLiteral("token")] = kLoginToken;
    window->userInfo[QStringLiteral("user_id")] = QStringLiteral("u-7");
    window->userInfo.remove(QStringLiteral("billingDuration"));
    // True stands for the adult case, in which the bill's begin asks for no time limit. Only
    // billBeginStartsTheSession() sets it to false.
    window->cardYearConfirm = true;
    window->cycleCardDuration = QStringLiteral("0");
    window->receiveNewsFailures = 0;
    window->shown.clear();
    window->leaveAnswer = 1;
    window->servicePort = machine.port();
    window->machineAddress = QStringLiteral("127.0.0.1");
    programLog = dir.filePath(QStringLiteral("program-%1.log").arg(testNumber));
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
    // A child process takes its environment when it starts, so both variables must be set before a
    // case calls launchProgram().
    qputenv("LUMORA_STREAMCLIENT_LOG", programLog.toLocal8Bit());
    qputenv("LUMORA_STREAMCLIENT_MODE", "silent");
    machine.clear();
    fixture.service().push().clear();
    fixture.service().push().setMode(standin::PushChannel::Mode::Answer);
    // A scripted answer a case did not use up, such as a dropped link, would otherwise meet the
    // next case's request on the same path.
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    // The file is found by a relative path in the working directory and is read from its end by
    // chargesAndTheirReplies(). Removing it keeps the lines of earlier runs from being taken for
    // this one's.
    QFile::remove(QStringLiteral("PipeLog.log"));
}

void TestBrevantaBilling::cleanup()
{
    // The session ends, whatever the case left.
    qob::AsynMgr::instance()->setConnected(false);
    // Runs with the state already marked as not connected. tearDownWhileQueued() shows that such a
    // tear-down sends no closing request even while a bill number is set.
    window->on_pushLogoutWI();
    window->streamProcess->waitForFinished(30000);
    // The tear-down above has just started this timer; left running, it could send a product
    // request in the middle of a later case.
    window->productRefreshTimer->stop();
    if (window->lowBalanceDialog)
        window->lowBalanceDialog->hide();
    if (window->noticeDialog)
        window->noticeDialog->hide();
    // The minors' limit box is modal: left open, it takes the input of later cases.
    if (window->signBox)
        window->signBox->hide();
    QVERIFY(fixture.marker());
    fixture.service().push().dropLinks();
    // Gives the event loop one pass, in which deferred deletions are carried out too, so objects
    // dropped by the tear-down are gone before the next init().
    QTest::qWait(0);
}

// ---- the bill begins ----

void TestBrevantaBilling::billBeginStartsTheSession_data()
{
    // Two rows cover both flags, because their effects show in different places: cloudGame changes
    // a button of the panel, adult changes whether the time limit is requested.
    QTest::addColumn<bool>("cloudGame");
    QTest::addColumn<bool>("adult");
    QTest::newRow("desktop, adult") << false << true;
    QTest::newRow("cloud game, minor") << true << false;
}

void TestBrevantaBilling::billBeginStartsTheSession()
{
    QFETCH(bool, cloudGame);
    QFETCH(bool, adult);
    auto* state = qob::AsynMgr::instance();
    state->setCloudGameConnect(cloudGame);
    window->cardYearConfirm = adult;
    // Cleared first so that the check further down proves the reply set it, and not an earlier
    // case.
    window->nowInfoFlag = false;
    window->startConnectionServer();
    reply(qob::MsgBillBegin, envelope("success", beginData(kBillNo, 0, 0, 120)));

    QCOMPARE(state->billNo(), kBillNo);
    QCOMPARE(state->balance(), QStringLiteral("120"));
    QCOMPARE(state->cost(), QStringLiteral("0"));
    QCOMPARE(state->billingDuration(), QStringLiteral("0"));
    QVERIFY(state->isConnected());
    QVERIFY(window->nowInfoFlag);

    // The push channel links up and names this session.
    QVERIFY(window->pushChannel);
    // For the first row, run number 1, the text is "sess-tok-b1_B-1". The link is made through the
    // event loop, so the text is polled for and not compared at once.
    const QString text = kSessionToken + QLatin1Char('_') + kBillNo;
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service().push().texts().contains(text), 30000);

    // The user token goes to the machine as one type-80 frame.
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 1, 30000);
    QCOMPARE(machine.frames().first().type, quint16(80));
    // Compared byte for byte: the order of the keys, the missing spaces and portType being a
    // string all count.
    const QByteArray tokenMessage =
        "{\"data\":{\"portType\":\"1\",\"userToken\":\"" + kSessionToken.toUtf8() + "\"},\"status\":true}";
    QCOMPARE(machine.frames().first().body, tokenMessage);

    // The floating button shows with its panel hidden, the pay-per-use clock runs.
    QVERIFY(window->floatingWindow && window->floatingWindow->isVisible());
    DetailsDialog* panel = window->floatingWindow->details();
    QVERIFY(panel && !panel->isVisible());
    // Index 0 follows from init(): use type 1, no free minutes and card minutes "0" leave only pay
    // per use.
    QCOMPARE(runningClock(panel), 0);
    QCOMPARE(panel->ui->consumptionrmb->text(), QStringLiteral("0云币"));
    QCOMPARE(panel->ui->remainingrmb->text(), QStringLiteral("120云币"));
    QCOMPARE(panel->ui->pushTopupx->isHidden(), !cloudGame);
    if (cloudGame)
        QCOMPARE(panel->ui->pushTopupx->text(), QStringLiteral("存档"));

    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/user/user/balance"), 1, 30000);
    // The balance is asked for with the login token, while the machine was given the session token
    // above. The two tokens are different strings, so mixing them up fails here.
    QCOMPARE(requests("/orvessa/user/user/balance").first().header("token"), kLoginToken.toUtf8());
    QCOMPARE(count("/orvessa/bill/getlimitDateTime"), adult ? 0 : 1);
    QVERIFY(window->shown.isEmpty());
}

void TestBrevantaBilling::billBeginOtherReplies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("not JSON") << QByteArray("<html>") << false << QStringList{"message:上机失败,请稍后再试"};
    QTest::newRow("status not a string") << QByteArray(R"({"status":1,"data":{"billNo":"X"}})") << false
                                         << QStringList{"message:上机失败,请稍后再试"};
    // A readable status other than "success" and "fail" still connects, but its billNo "X" and
    // balance 5 must not be taken over. This row separates being connected from having a bill.
    QTest::newRow("another status") << QByteArray(R"({"status":"pending","data":{"billNo":"X","balance":5}})")
                                    << true << QStringList();
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":4711,"message":"计费失败"})") << false
                          << QStringList{"message:计费失败"};
}

void TestBrevantaBilling::billBeginOtherReplies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, connected);
    QFETCH(QStringList, shown);
    auto* state = qob::AsynMgr::instance();
    window->startConnectionServer();
    reply(qob::MsgBillBegin, bytes);
    QCOMPARE(window->shown, shown);
    QCOMPARE(state->isConnected(), connected);
    // No bill figure is taken from anything but a success.
    QVERIFY(state->billNo().isEmpty());
    // Still the value from init(). In the "pending" row the reply offered 5, so 30 shows that it
    // was left alone.
    QCOMPARE(state->balance(), QStringLiteral("30"));
    QCOMPARE(bool(window->floatingWindow), connected);
    QCOMPARE(bool(window->pushChannel), connected);
    // Only "fail" tears the session down.
    QCOMPARE(bool(window->localServer), !bytes.contains("\"fail\""));
    QVERIFY(fixture.marker());
    // The tear-down asks for the product list, so one request is expected for the "fail" row and
    // none for the others. The quotes in the search make it match the status value and not a word
    // within a message.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/product/products"), bytes.contains("\"fail\"") ? 1 : 0, 30000);
    if (connected)
        QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 1, 30000);
    else
        QCOMPARE(machine.frames().size(), 0);
}

void TestBrevantaBilling::secondBillBeginReplacesOnlyTheChannel()
{
    beginSession();
    // QPointer turns null when its object is deleted. That lets the case tell a replaced channel
    // from a kept one and wait for the old one to be really gone, which happens only after control
    // returns to the event loop.
    QPointer<qob::DataReceive> first = window->pushChannel;
    QPointer<Floatingwindow> button = window->floatingWindow;
    reply(qob::MsgBillBegin, envelope("success", beginData(kBillNo, 0, 0, 110)));
    QVERIFY(window->pushChannel && window->pushChannel != first);
    QTRY_VERIFY_WITH_TIMEOUT(!first, 30000);
    QCOMPARE(window->floatingWindow.data(), button.data());
    // One set of connections: one charge per signal.
    emit window->floatingWindow->details()->m_cancellation();
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("1"), 1, 30000);
    // The count starts at 6 and a charge adds 6, so one charge gives 12. Had the second reply
    // connected the panel's signals again, the one signal would have charged twice and given 18.
    QCOMPARE(window->chargedMinutes, 12);
}

void TestBrevantaBilling::lateBillBeginMakesNoButton()
{
    auto* state = qob::AsynMgr::instance();
    beginSession();
    // Tears down and closes the session's own bill, which is the first of the two closing requests
    // counted below. The wait after it makes sure that request is recorded before the late reply
    // is handed in.
    window->on_pushLogoutWI();
    QVERIFY(!window->floatingWindow);
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), 1, 30000);
    machine.clear();
    // A bill number of its own lets the second closing request be told from the first. requests()
    // still finds it, as it carries this case's login token.
    const QString late = kBillNo + QStringLiteral("-late");

    // The reply of a bill-begin sent before the tear-down: nothing opens,
    // and the bill it names is closed.
    reply(qob::MsgBillBegin, envelope("success", beginData(late)));
    QVERIFY(!window->floatingWindow && !window->pushChannel);
    QVERIFY(!state->isConnected());
    QVERIFY(state->billNo().isEmpty());
    QVERIFY(fixture.marker());
    const QList<standin::Request> closings = requests("/orvessa/bill/operating");
    QCOMPARE(closings.size(), 2);
    QCOMPARE(closings.last().queryValue("billNo"), late);
    QCOMPARE(closings.last().queryValue("status"), QStringLiteral("2"));
    QCOMPARE(closings.last().header("token"), kLoginToken.toUtf8());
    QCOMPARE(machine.frames().size(), 0);
    // One product request, from the tear-down itself. The late reply closes its bill without
    // running the tear-down again, which would have made it two.
    QCOMPARE(count("/orvessa/product/products"), 1);

    // One that begins no bill closes nothing and shows nothing.
    reply(qob::MsgBillBegin, R"({"status":"fail","code":4711,"message":"计费失败"})");
    reply(qob::MsgBillBegin, "<html>");
    QVERIFY(fixture.marker());
    // Still the two from above: neither the failed nor the unreadable reply names a bill to close.
    // After the tear-down their messages are not shown either, unlike in billBeginOtherReplies().
    QCOMPARE(operating("2"), 2);
    QVERIFY(window->shown.isEmpty());
    QVERIFY(!state->isConnected());

    // The next connection attempt shows it again.
    beginSession();
    QVERIFY(window->floatingWindow->isVisible());
    QCOMPARE(state->billNo(), kBillNo);
}

void TestBrevantaBilling::closingReplyKeepsTheBillClosed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("shown");
    // The reply names this very bill and a balance of 116. Neither may be taken over: the case
    // expects an empty bill number and the 120 of the begin reply.
    QTest::newRow("success naming the bill")
        << envelope("success", chargeData(2041, 26, 12, 12, 116)) << QStringList();
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":4712,"message":"结算失败"})")
                          << QStringList{"message:结算失败"};
}

// The closing request's reply arrives after the tear-down: its bill does not
// become current again, and a failure tears nothing down a second time.
void TestBrevantaBilling::closingReplyKeepsTheBillClosed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, shown);
    auto* state = qob::AsynMgr::instance();
    beginSession();
    window->on_pushLogoutWI();
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), 1, 30000);
    // The tear-down started it. Stopped here, it can be active again below only if the reply ran
    // the tear-down a second time.
    window->productRefreshTimer->stop();

    reply(qob::MsgBillOperating, bytes);
    QCOMPARE(window->shown, shown);
    QVERIFY(state->billNo().isEmpty());
    QCOMPARE(state->balance(), QStringLiteral("120"));
    QVERIFY(!window->productRefreshTimer->isActive());
    QVERIFY(fixture.marker());
    // The one request of the tear-down; a second one would mean that the "fail" row tore down
    // twice.
    QCOMPARE(count("/orvessa/product/products"), 1);
    // The account is asked for again all the same.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/product/last_product"), 1, 30000);

    // Nothing is left to leave.
    window->on_beforLogoutWI();
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/down_return"));
}

void TestBrevantaBilling::clockOfEachBillingCase_data()
{
    QTest::addColumn<int>("useType");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("freeMinutes");
    QTest::addColumn<QString>("cardMinutes");
    QTest::addColumn<int>("clock");
    // The rows fix the order of precedence. Use type 2 takes the package clock even with 20 free
    // minutes and 300 card minutes; within type 1, free minutes on product 31 come before the
    // card, and the card before pay per use.
    QTest::newRow("free time, standard zone") << 1 << 31 << 20 << "0" << 1;
    QTest::newRow("free time before a card") << 1 << 31 << 20 << "300" << 1;
    // Product 32 has 20 free minutes, but they are not used there. With no card minutes either,
    // the result is pay per use, clock 0, and not clock 1.
    QTest::newRow("free minutes outside the standard zone") << 1 << 32 << 20 << "0" << 0;
    QTest::newRow("period card") << 1 << 32 << 0 << "300" << 3;
    QTest::newRow("pay per use") << 1 << 33 << 0 << "0" << 0;
    QTest::newRow("package") << 2 << 31 << 20 << "300" << 2;
    QTest::newRow("unknown use type") << 3 << 31 << 0 << "0" << -1;
}

void TestBrevantaBilling::clockOfEachBillingCase()
{
    QFETCH(int, useType);
    QFETCH(int, product);
    QFETCH(int, freeMinutes);
    QFETCH(QString, cardMinutes);
    QFETCH(int, clock);
    auto* state = qob::AsynMgr::instance();
    state->setUseType(useType);
    state->setProductId(product);
    state->setFreeMinutes(freeMinutes);
    window->cycleCardDuration = cardMinutes;
    window->startConnectionServer();
    // The duration of 120 matters to the package row, which must store it as "120" in userInfo.
    // The cost of 3 is what the panel must show for the known use types.
    reply(qob::MsgBillBegin, envelope("success", beginData(kBillNo, 120, 3, 50)));
    QCOMPARE(runningClock(window->floatingWindow->details()), clock);
    // A card's minutes are used once.
    QCOMPARE(window->cycleCardDuration, clock == 3 ? QStringLiteral("0") : cardMinutes);
    // The package runs for the reply's billing duration.
    QCOMPARE(window->userInfo.value(QStringLiteral("billingDuration")),
             useType == 2 ? QStringLiteral("120") : QString());
    // The unknown use type starts no clock, and the panel's cost text is not checked for it.
    if (clock >= 0)
        QCOMPARE(window->floatingWindow->details()->ui->consumptionrmb->text(), QStringLiteral("3云币"));
}

// ---- charges ----

void TestBrevantaBilling::chargesAndTheirReplies()
{
    beginSession();
    // Waits out and clears what the session's begin sent, so the exact counts below hold the
    // requests of the three charges alone.
    QVERIFY(fixture.settle());
    DetailsDialog* panel = window->floatingWindow->details();
    for (int i = 0; i < 3; ++i)
        emit panel->m_cancellation();
    // The start value of 6 and three charges of 6 make 24. The number also returns in the log line
    // checked below.
    QCOMPARE(window->chargedMinutes, 24);
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("1"), 3, 30000);
    for (const standin::Request& charge : requests("/orvessa/bill/operating")) {
        // Charges are sent with the session token, whereas the request that closes a bill carries
        // the login token.
        QCOMPARE(charge.header("token"), kSessionToken.toUtf8());
        QCOMPARE(charge.queryValue("billNo"), kBillNo);
    }
    QCOMPARE(count("/orvessa/user/user/nowinfo"), 3);
    QVERIFY(fixture.settle());

    // The duration of 19 is chosen to differ from the 24 minutes counted locally. The product id
    // 26 differs from the current product 31, so the later request shows which of the two is used.
    reply(qob::MsgBillOperating, envelope("success", chargeData(2041, 26, 19, 18, 12)));
    auto* state = qob::AsynMgr::instance();
    QCOMPARE(state->billingDuration(), QStringLiteral("19"));
    QCOMPARE(state->cost(), QStringLiteral("18"));
    QCOMPARE(state->balance(), QStringLiteral("12"));
    QCOMPARE(panel->ui->consumptionrmb->text(), QStringLiteral("18云币"));
    QCOMPARE(runningClock(panel), 0);
    const QStringList log = lines(QStringLiteral("PipeLog.log"));
    // Guards the access to the last line but one; a shorter log fails here and does not index
    // outside the list.
    QVERIFY(log.size() >= 2);
    QVERIFY(log.at(log.size() - 2).endsWith(QStringLiteral(" - 累计用时和实际用时时差：")));
    // The reply's 19 minutes first, then the window's own 24. Both numbers stand in the log as
    // text; the difference is not worked out.
    QVERIFY(log.last().endsWith(QStringLiteral(" - 19-24")));
    // Every reply asks for the user, the last product and its configuration.
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/product/last_product"), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/product/product_deploy_detail"), 1, 30000);
    // 31 is the product of the session's state, not the 26 that the charge's reply named.
    QCOMPARE(requests("/orvessa/product/product_deploy_detail").first().queryValue("productId"),
             QStringLiteral("31"));

    // Without a bill number a charge sends nothing.
    state->setBillNo(QString());
    // The bill number is empty now. The minutes must stay at 24 as well, so a charge that cannot
    // be sent is not counted. The zero for status "1" relies on the settle() further up having
    // cleared the three earlier charges.
    emit panel->m_cancellation();
    QCOMPARE(window->chargedMinutes, 24);
    QVERIFY(fixture.marker());
    QCOMPARE(operating("1"), 0);
}

// The service read the charge and its link closed before any answer: the
// charge is not sent again; it ends as its transport error, and the session
// goes on with the figures it had.
void TestBrevantaBilling::chargeWhoseLinkClosesIsSentOnce()
{
    beginSession();
    QVERIFY(fixture.settle());
    // Set after settle() and before the signal, so the dropped link meets the charge and no
    // request of the session's begin.
    fixture.service().script("/orvessa/bill/operating", standin::Reply::dropped());
    // The spy has to exist before the charge goes out, since it records only signals emitted after
    // its construction.
    QSignalSpy errors(qob::HttpMgr::instance(), &qob::HttpMgr::errorMessage);
    DetailsDialog* panel = window->floatingWindow->details();
    const QString cost = panel->ui->consumptionrmb->text();
    emit panel->m_cancellation();
    // Looks through the recorded errors for one of the charge's category, because another request
    // may have failed as well and come first in the list.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(errors.begin(), errors.end(),
                                         [](const QList<QVariant>& args) {
                                             return args.at(0).value<qob::MessageCatetory>()
                                                    == qob::MsgBillOperating;
                                         }),
                             30000);
    QVERIFY(fixture.marker());
    // Compared once and after the marker, not polled: a poll for 1 would pass as soon as the first
    // charge was recorded and would miss a repeated one.
    QCOMPARE(operating("1"), 1);
    QVERIFY(window->floatingWindow);
    QCOMPARE(panel->ui->consumptionrmb->text(), cost);
}

void TestBrevantaBilling::chargeRepliesThatEndTheSession_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("closing");
    QTest::addColumn<QStringList>("shown");
    // A zero id in a success reply ends the session without a closing request and without a
    // message. In the two "fail" rows the window closes the bill itself, once.
    QTest::newRow("machine 0") << envelope("success", chargeData(0, 26, 6, 6, 6)) << 0 << QStringList();
    QTest::newRow("product 0") << envelope("success", chargeData(2041, 0, 6, 6, 6)) << 0 << QStringList();
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":4712,"message":"扣费失败"})") << 1
                          << QStringList{"message:扣费失败"};
    // The status is "fail" too, but with this code the message "x" is not shown. The session ends
    // just as in the row before.
    QTest::newRow("code 50009") << QByteArray(R"({"status":"fail","code":50009,"message":"x"})") << 1
                                << QStringList();
}

void TestBrevantaBilling::chargeRepliesThatEndTheSession()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, closing);
    QFETCH(QStringList, shown);
    beginSession();
    reply(qob::MsgBillOperating, bytes);
    QCOMPARE(window->shown, shown);
    QVERIFY(!window->floatingWindow);
    QVERIFY(!window->localServer);
    QVERIFY(!window->pushChannel);
    QVERIFY(!qob::AsynMgr::instance()->isConnected());
    QVERIFY(qob::AsynMgr::instance()->billNo().isEmpty());
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), closing, 30000);
    // By now the state holds no session's bill any more; the closing request went out under the
    // login token, unlike a charge.
    if (closing)
        QCOMPARE(requests("/orvessa/bill/operating").first().header("token"), kLoginToken.toUtf8());
}

void TestBrevantaBilling::chargeReplyRestartsTheCardClock()
{
    beginSession();
    DetailsDialog* panel = window->floatingWindow->details();
    QCOMPARE(runningClock(panel), 0);
    // Given only after the bill began, so the begin reply has started pay per use. The next charge
    // reply finds 240 minutes waiting and starts the card clock.
    window->cycleCardDuration = QStringLiteral("240");
    // Both clocks run after this reply, for which runningClock() would give -2. That is why the
    // card clock is looked up directly at index 3.
    reply(qob::MsgBillOperating, envelope("success", chargeData(2041, 26, 6, 6, 24)));
    // The card clock joins the running one; the card's minutes are used up.
    QVERIFY(panel->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).at(3)->isActive());
    QCOMPARE(window->cycleCardDuration, QStringLiteral("0"));
    // Another status text keeps the figures and still restarts the clock.
    reply(qob::MsgBillOperating, R"({"status":"busy","data":{"billNo":"Z","machineId":0}})");
    // The machineId of 0 in this reply would end the session under "success". Under another status
    // neither it nor the bill number "Z" is looked at.
    QCOMPARE(qob::AsynMgr::instance()->billNo(), kBillNo);
    QVERIFY(window->floatingWindow);
}

void TestBrevantaBilling::lowBalancePrompt()
{
    beginSession();
    emit window->floatingWindow->details()->m_pLackBalanceTimer();
    // Kept as a plain pointer to compare with later: the second signal must bring back this same
    // dialog and not build another.
    LoginUseDialog* prompt = window->lowBalanceDialog;
    QVERIFY(prompt && prompt->isVisible());
    QVERIFY(prompt->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(prompt->ui->pushButton_6->text(), QStringLiteral("充值"));
    QVERIFY(testsupport::ModalDriver::texts(prompt).contains(QStringLiteral("是否充值？")));
    // The floating button steps aside while the prompt is up. It is hidden and not deleted, since
    // the panel's signal is emitted through it again below.
    QVERIFY(!window->floatingWindow->isVisible());
    // Kept and reused.
    prompt->hide();
    emit window->floatingWindow->details()->m_pLackBalanceTimer();
    QCOMPARE(window->lowBalanceDialog.data(), prompt);
    QVERIFY(prompt->isVisible());
}

void TestBrevantaBilling::panelChoicesReachTheStreamingClient()
{
    // init() turns automatic quality on; this case needs it off before the session begins, as it
    // compares the settings chosen by hand.
    qob::AsynMgr::instance()->setAutoQuality(false);
    qob::AsynMgr::instance()->setProductId(33);
    beginSession();
    launchProgram();
    // The log line "connected" shows that the program has linked up with the local server. Choices
    // made before that would have no receiver.
    QTRY_VERIFY_WITH_TIMEOUT(lines(programLog).contains(QStringLiteral("connected")), 30000);
    // The link's server side has taken the connection by then.
    QVERIFY(fixture.marker());
    DetailsDialog* panel = window->floatingWindow->details();
    emit panel->m_restat_tessel(4);
    emit panel->m_restat_tessel(2);
    emit panel->m_restat_tessel2(5);
    emit panel->m_restat_tessel2(1);
    // A named array, so that the pointer passed with the signal stays valid for both uses in this
    // case.
    char nine[] = "9";
    emit panel->m_restat_tessel3(nine);
    emit panel->m_restat_tessel(1);
    // Builds a log line as the program writes it: the word, the type 72 and the JSON body,
    // separated by tabs. The body is compared as text, so the order of its keys counts.
    const auto settings = [](int bitrate, int sensity, int mode) {
        return QStringLiteral("frame\t72\t{\"bitrates\":%1,\"width\":1920,\"height\":1080,\"fps\":60,"
                              "\"sensity\":%2,\"mode\":%3}")
            .arg(bitrate)
            .arg(sensity)
            .arg(mode);
    };
    // Six choices give four frames. The first three yield a single one with bitrate 15 and mode 0;
    // then choice 1 changes the mode to 1, "9" the sensity to 9, and the last choice the bitrate
    // to 20. A frame carries all the values, so earlier choices must be kept.
    const QStringList expected{settings(15, 5, 0), settings(15, 5, 1), settings(15, 9, 1),
                               settings(20, 9, 1)};
    // The filter keeps the frame lines and drops others such as "connected". Comparing whole lists
    // also fails on an extra frame or a changed order.
    QTRY_COMPARE_WITH_TIMEOUT(lines(programLog).filter(QStringLiteral("frame\t")), expected, 30000);

    // Without a local link server the choices do nothing.
    window->stopTesselServer();
    emit panel->m_restat_tessel(3);
    emit panel->m_restat_tessel2(0);
    emit panel->m_restat_tessel3(nine);
    QVERIFY(window->shown.isEmpty());
}

void TestBrevantaBilling::minorsLimitEndsTheSession()
{
    beginSession();
    // The panel's signal ends the session within the emit, so the button and the connection can be
    // checked at once. The panel itself belongs to the button that has gone and must not be used
    // after this.
    emit window->floatingWindow->details()->m_DateAdopt();
    QVERIFY(!window->floatingWindow);
    QVERIFY(!qob::AsynMgr::instance()->isConnected());
    QVERIFY(window->signBox && window->signBox->isVisible());
    QCOMPARE(window->signBox->ui->stackedWidget->currentIndex(), 27);
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), 1, 30000);
}

void TestBrevantaBilling::fallbackReportFailures()
{
    const QByteArray fail = R"({"status":"fail","code":500,"message":"x"})";
    const QByteArray success = envelope("success", "null");
    const QString networkError = QStringLiteral("message:抱歉，连接失败，网络异常。");
    beginSession();
    // Four failures are tolerated. The fifth, an unreadable reply, counts like a "fail" and ends
    // the session, so the limit is five in a row whatever their kind.
    for (int i = 0; i < 4; ++i)
        reply(qob::MsgMachineNewsReceiveNews, fail);
    QVERIFY(window->floatingWindow);
    reply(qob::MsgMachineNewsReceiveNews, "not json");
    QCOMPARE(window->shown, QStringList{networkError});
    QVERIFY(!window->floatingWindow);
    QVERIFY(!qob::AsynMgr::instance()->isConnected());
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), 1, 30000);
    // A sixth failure counts on silently.
    reply(qob::MsgMachineNewsReceiveNews, fail);
    QCOMPARE(window->shown.size(), 1);
    // The tear-down does not reset the count. The message and the tear-down belong to the fifth
    // failure exactly, and a later one adds to the number without repeating them.
    QCOMPARE(window->receiveNewsFailures, 6);

    // A success starts the count again: five more end the next session.
    reply(qob::MsgMachineNewsReceiveNews, success);
    // Four failures after the success leave the list at one message, and the fifth adds the
    // second. Without the reset the count would have passed five already and this session would
    // not end.
    beginSession();
    for (int i = 0; i < 4; ++i)
        reply(qob::MsgMachineNewsReceiveNews, fail);
    QCOMPARE(window->shown.size(), 1);
    reply(qob::MsgMachineNewsReceiveNews, fail);
    QCOMPARE(window->shown, (QStringList{networkError, networkError}));
    QVERIFY(!window->floatingWindow);
}

// ---- stepping away and leaving ----

void TestBrevantaBilling::stepAway_data()
{
    QTest::addColumn<bool>("game");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("reconnect");
    QTest::addColumn<QString>("logOff");
    // The columns are the reminder's label and the texts of its two buttons, which follow the game
    // mode and not the kind of product.
    QTest::newRow("desktop") << false << "当前挂机扣费中，回到云电脑请"
                             << "重新连接"
                             << "注销下机";
    QTest::newRow("game") << true << "当前挂机扣费中，回到云游戏请"
                          << "进入游戏"
                          << "退出游戏";
}

void TestBrevantaBilling::stepAway()
{
    QFETCH(bool, game);
    QFETCH(QString, label);
    QFETCH(QString, reconnect);
    QFETCH(QString, logOff);
    auto* state = qob::AsynMgr::instance();
    state->setGameMode(game);
    beginSession();
    launchProgram();
    // Starting pages picked so that both modes show a change: the desktop moves the first stack
    // from 1 to 2 and leaves the second at 0, the game leaves the first at 1 and moves the second
    // from 0 to 1.
    window->ui.stackedWidget_5->setCurrentIndex(1);
    window->ui.stackedWidget_17->setCurrentIndex(0);
    window->floatingWindow->details()->show();

    window->floatingWindow->details()->ui->leavewindow->click();
    QVERIFY(state->isClientClosing());
    LoginDialog* reminder = window->hangUpDialog;
    QVERIFY(reminder && reminder->isVisible());
    QVERIFY(!window->floatingWindow->details()->isVisible());
    QCOMPARE(reminder->ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(reminder->ui->label->text(), label);
    QCOMPARE(reminder->ui->pushButton_3->text(), reconnect);
    QCOMPARE(reminder->ui->pushButton_4->text(), logOff);
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), game ? 1 : 2);
    QCOMPARE(window->ui.stackedWidget_17->currentIndex(), game ? 1 : 0);
    // The reminder sits near the lower right corner, with margins that grow with the window. For a
    // window of 1000 by 800 the margins are 1000 * 68 / 1000 = 68 and 800 * 747 / 10000 = 59, as
    // integer division drops the rest.
    const QRect main = window->geometry();
    QCOMPARE(reminder->pos(),
             QPoint(main.x() + main.width() - reminder->width() - main.width() * 68 / 1000,
                    main.y() + main.height() - reminder->height() - main.height() * 747 / 10000));
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    // Billing goes on.
    QVERIFY(state->isConnected());
    QVERIFY(window->pushChannel);
    QVERIFY(window->floatingWindow);
    QVERIFY(fixture.marker());
    // The streaming program has ended, yet no closing request was sent: stepping away stops the
    // picture and not the bill.
    QCOMPARE(operating("2"), 0);

    // Stepping away again makes a new reminder in place of the old one.
    QPointer<LoginDialog> first = reminder;
    window->on_pushleaveWI();
    QVERIFY(window->hangUpDialog && window->hangUpDialog != first);
    QTRY_VERIFY_WITH_TIMEOUT(!first, 30000);
}

void TestBrevantaBilling::stepAwayBeforeBilling()
{
    // Without a bill-begin reply there is no billed session yet, so stepping away must change
    // nothing: no reminder, no closing state, and the program goes on running.
    window->startConnectionServer();
    launchProgram();
    window->on_pushleaveWI();
    QVERIFY(!window->hangUpDialog);
    QVERIFY(!qob::AsynMgr::instance()->isClientClosing());
    QVERIFY(fixture.marker());
    QCOMPARE(window->streamProcess->state(), QProcess::Running);
}

void TestBrevantaBilling::askToLeave()
{
    beginSession();
    QVERIFY(fixture.settle());
    // Leaves a reminder standing, so that asking to leave from the panel has one to remove.
    window->on_pushleaveWI();
    window->floatingWindow->details()->show();
    window->floatingWindow->details()->ui->cancellation->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->hangUpDialog, 30000);
    QVERIFY(!window->floatingWindow->details()->isVisible());
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/down_return"), 1, 30000);
    const standin::Request downReturn = requests("/orvessa/bill/down_return").first();
    QCOMPARE(downReturn.queryValue("billNo"), kBillNo);
    // Because of the absent header, requests() finds this one by its bill number. The user
    // information asked for alongside it does carry the login token.
    QVERIFY(!downReturn.hasHeader("token"));
    QCOMPARE(count("/orvessa/user/user/nowinfo"), 1);
    QCOMPARE(requests("/orvessa/user/user/nowinfo").first().header("token"), kLoginToken.toUtf8());

    // Outside a billed session only the user information is asked for.
    window->on_pushLogoutWI();
    // The down_return and nowinfo requests of the first half would otherwise still be counted
    // below.
    fixture.service().clearRequests();
    window->on_beforLogoutWI();
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/down_return"));
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/user/user/nowinfo"), 1, 30000);
}

void TestBrevantaBilling::leaveAndSummary_data()
{
    // The answer serves twice: it is what the confirmation returns, and it is also the number of
    // closing requests expected, 1 for leaving and 0 for staying.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restarting");
    QTest::newRow("leave") << 1 << false;
    QTest::newRow("leave during a restart") << 1 << true;
    QTest::newRow("stay") << 0 << false;
}

void TestBrevantaBilling::leaveAndSummary()
{
    QFETCH(int, answer);
    QFETCH(bool, restarting);
    auto* state = qob::AsynMgr::instance();
    beginSession();
    launchProgram();
    state->setRestarting(restarting);
    window->leaveAnswer = answer;
    // Set so that its clearing by the reply can be seen, whichever answer is given.
    window->nowInfoFlag = true;
    // 75 minutes become 1 hour and 15 minutes, and the 9 in mills is shown as seconds, so the
    // summary reads "1小时15分钟9秒" with the cost of 15 before it.
    reply(qob::MsgBillDownReturn,
          envelope("success", R"({"cost":15,"useDuration":75,"mills":9,"freeDuration":0})"));
    QVERIFY(!window->nowInfoFlag);
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    if (answer == 1) {
        QCOMPARE(window->shown, (QStringList{"leave?", "summary:15|1小时15分钟9秒"}));
        // The summary comes before the tear-down.
        QVERIFY(window->floatingAtSummary);
        QVERIFY(!window->floatingWindow);
        QVERIFY(!state->isConnected());
        QVERIFY(!state->isRestarting());
        QVERIFY(!window->hangUpDialog);
    } else {
        // Declining shows no summary. The bill stays open, but the program has been stopped all
        // the same, so the window is left in the stepped-away state with its reminder.
        QCOMPARE(window->shown, QStringList{"leave?"});
        QVERIFY(state->isConnected());
        QVERIFY(state->isClientClosing());
        QVERIFY(window->hangUpDialog && window->hangUpDialog->isVisible());
        QVERIFY(window->floatingWindow->isVisible());
    }
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), answer, 30000);
    QCOMPARE(count("/orvessa/product/product_deploy_detail"), 1);
    if (answer == 1)
        QCOMPARE(requests("/orvessa/bill/operating").first().queryValue("billNo"), kBillNo);
}

void TestBrevantaBilling::downReturnFailKeepsTheSession()
{
    beginSession();
    reply(qob::MsgBillDownReturn, R"({"status":"fail","code":4713,"message":"结算失败"})");
    QCOMPARE(window->shown, QStringList{"message:结算失败"});
    QVERIFY(qob::AsynMgr::instance()->isConnected());
    // A failed settlement only shows its message. The user is not put into the stepped-away state
    // and the bill is not closed.
    QVERIFY(!qob::AsynMgr::instance()->isClientClosing());
    QVERIFY(window->floatingWindow);
    QVERIFY(fixture.marker());
    QCOMPARE(operating("2"), 0);
}

void TestBrevantaBilling::buttonOpensThePanelAtOnceAfterADeclinedLeave()
{
    namespace pointer = testsupport::realpointer;
    // Real pointer input is not available on each platform or display. The case is then skipped
    // with the reason, since events sent directly to the widget would not test the same path.
    const QString why = pointer::unavailableReason();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    auto* state = qob::AsynMgr::instance();
    beginSession();
    launchProgram();
    QPointer<Floatingwindow> button = window->floatingWindow;
    QVERIFY(QTest::qWaitForWindowExposed(button));
    DetailsDialog* panel = button->details();
    // The button floats above every window; without a manager that keeps it
    // there, it is raised by hand before each click.
    auto clickButton = [&button] {
        // Raising comes directly before the click, because a real click goes to whichever window
        // lies on top at that point of the screen.
        button->raise();
        return pointer::click(button, QPoint(30, 36));
    };

    // The panel's "注销", the leave declined ("取消"), then the away reminder's
    // "重新连接" and "确认" to go back to the machine.
    QVERIFY(clickButton());
    QVERIFY(panel->isVisible());
    panel->ui->cancellation->click();
    QVERIFY(!panel->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/down_return"), 1, 30000);
    // The confirmation is asked while the down-return reply is handled, so the answer must be set
    // before the reply is handed in.
    window->leaveAnswer = 0;
    reply(qob::MsgBillDownReturn, envelope("success", R"({"cost":15,"useDuration":75,"mills":9})"));
    QVERIFY(window->hangUpDialog && window->hangUpDialog->isVisible());
    // Going back is a chain: the click asks for the price, the price reply asks whether the
    // balance is sufficient, and that reply brings the question and the return. Each wait makes
    // sure the step's request went out before its reply is handed in.
    window->hangUpDialog->ui->pushButton_3->click();
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), 1, 30000);
    reply(qob::MsgMachinePrice, envelope("success", R"({"price":6})"));
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/sufficient"), 1, 30000);
    reply(qob::MsgBillSufficient, envelope("success", R"({"sufficient":true})"));
    QCOMPARE(window->shown, (QStringList{"leave?", "message:回到云电脑桌面？"}));
    QVERIFY(!state->isClientClosing());
    QVERIFY(!window->hangUpDialog);
    // The same button as before the declined leave. Its panel is hidden, and the next click must
    // open it at once rather than be spent on an old state.
    QCOMPARE(window->floatingWindow.data(), button.data());
    QVERIFY(button->isVisible());
    QVERIFY(!panel->isVisible());

    // The first click opens the panel, the next one closes it.
    QVERIFY(clickButton());
    QVERIFY(panel->isVisible());
    QVERIFY(clickButton());
    QVERIFY(!panel->isVisible());
}

void TestBrevantaBilling::summaryTimeText_data()
{
    QTest::addColumn<int>("useDuration");
    QTest::addColumn<int>("mills");
    QTest::addColumn<QString>("text");
    QTest::newRow("75 minutes 9 seconds") << 75 << 9 << "1小时15分钟9秒";
    QTest::newRow("59 minutes") << 59 << 0 << "0小时59分钟0秒";
    QTest::newRow("nothing") << 0 << 0 << "0小时0分钟0秒";
    // 1500 / 60 = 25 hours with 0 minutes left. Hours are not turned into days, and the seconds
    // are passed through as given.
    QTest::newRow("a day") << 1500 << 59 << "25小时0分钟59秒";
}

void TestBrevantaBilling::summaryTimeText()
{
    QFETCH(int, useDuration);
    QFETCH(int, mills);
    QFETCH(QString, text);
    QCOMPARE(Brevanta::summaryTimeText(useDuration, mills), text);
}

void TestBrevantaBilling::reminderButtonsLeaveFromTheirOwnClick()
{
    // The reminder goes while its own button's click is under way.
    beginSession();
    window->on_pushleaveWI();
    // The reminder must be out of the window's hands as soon as the click returns, but be deleted
    // only later. If it were destroyed inside the click, the button's own event handling would go
    // on in a deleted object.
    QPointer<LoginDialog> reminder = window->hangUpDialog.data();
    QTest::mouseClick(reminder->ui->pushButton_4, Qt::LeftButton);
    QVERIFY(!window->hangUpDialog);
    QTRY_VERIFY_WITH_TIMEOUT(!reminder, 30000);
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/down_return"), 1, 30000);
}

void TestBrevantaBilling::tearDownTwice()
{
    beginSession();
    launchProgram();
    window->on_pushleaveWI();
    QPointer<qob::DataReceive> channel = window->pushChannel;
    QPointer<Floatingwindow> button = window->floatingWindow;
    QPointer<TesselServer> server = window->localServer;
    // Waits for the link to be open, so that the zero links expected after the tear-down mean a
    // closed link and not one that had yet to be made.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().push().openLinks(), 1, 30000);
    // An arbitrary other value, to show that the tear-down puts the count back to its start of 6.
    window->chargedMinutes = 30;
    window->productRefreshTimer->stop();

    window->on_pushLogoutWI();
    auto* state = qob::AsynMgr::instance();
    QCOMPARE(window->chargedMinutes, 6);
    QVERIFY(!window->floatingWindow && !window->hangUpDialog && !window->localServer && !window->pushChannel);
    QVERIFY(state->billNo().isEmpty() && !state->isConnected() && !state->isClientClosing());
    QVERIFY(!window->flagMap.value("GameStart"));
    QVERIFY(window->productRefreshTimer->isActive());
    QCOMPARE(window->productRefreshTimer->interval(), 60000);
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 0);
    QCOMPARE(window->ui.stackedWidget_17->currentIndex(), 0);
    // The window's own pointers are empty at once, as checked above, while the objects go with
    // later events; the copies taken at the start are what shows that they were deleted.
    QTRY_VERIFY_WITH_TIMEOUT(!channel && !button && !server, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().push().openLinks(), 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);

    window->productRefreshTimer->stop();
    window->on_pushLogoutWI();
    QVERIFY(window->productRefreshTimer->isActive());
    QVERIFY(fixture.marker());
    // Both tear-downs ask for the products and start the timer, but the bill is closed once: the
    // first one emptied the bill number and the connected state.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/product/products"), 2, 30000);
    QCOMPARE(operating("2"), 1);
    QCOMPARE(requests("/orvessa/product/products").first().queryValue("token"), kLoginToken);
    QVERIFY(fixture.nothingSentTo("/orvessa/machine/cancel"));
}

void TestBrevantaBilling::tearDownWhileQueued()
{
    auto* state = qob::AsynMgr::instance();
    // A bill number without a connection, while a machine is queued for. The tear-down must cancel
    // the queue place and send no closing request for that number.
    state->setBillNo(kBillNo);
    state->setQueueMachineId(QStringLiteral("31"));
    // Hidden first, so that the visible window afterwards is the work of the tear-down.
    window->hide();
    window->on_pushLogoutWI();
    QVERIFY(window->isVisible());
    QVERIFY(state->queueMachineId().isEmpty());
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/cancel"), 1, 30000);
    QCOMPARE(operating("2"), 0);
}

// Supplies main() with an application object and runs the slots of the class. As the class with
// Q_OBJECT is defined in this source file, the moc output has to be included at its end, after the
// class.
QTEST_MAIN(TestBrevantaBilling)
#include "test_brevanta_billing.moc"
