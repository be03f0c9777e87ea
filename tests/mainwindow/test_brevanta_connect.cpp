// The connect road against the stand-ins: the buttons' checks, the price,
// the time limit and the billing check, the machine request and its queue,
// the streaming program's launch and watch, and the link to the machine.
#include "MachineService.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/StreamClientProgram.h"
#include "session/TesselServer.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtEndian>
#include <QtTest>

using testsupport::MessageCapture;

namespace {

// Each test has tokens of its own, so that a late request of an earlier
// test is never counted.
QString kSessionToken;
// Differs from the session token so that a test can tell which of the two a request carried.
// queueJumpNotices expects this one on the jump-tip request, while the billing and machine
// requests are expected to carry the session token.
QString kLoginToken;
// Must stay equal to the authToken text inside assignment(). immediateAssignment looks for it in
// the program's arguments and searches the captured debug output for it.
const QString kMachineToken = QStringLiteral("machine-secret-99");

// The main window with its popups answered by the test and recorded.
class ConnectWindow : public Brevanta
{
public:
    QStringList shown;
    // What the message, coin, cycle and online popups return: 1 accepts, 0 refuses. The
    // queue-ready popup has a value of its own, so a test can steer it apart from the others.
    int answer = 1;
    int queueReadyAnswer = 1;

    // Records under a prefix that names the kind of popup, then returns at once, so no modal loop
    // ever blocks a test. The caption and the icon or button argument are left out of the record.
    int showMessageDialog(const QString&, const QString& text, const QString&) override
    {
        shown << QStringLiteral("message:") + text;
        return answer;
    }
    // Returns 0 whatever answer holds, so the recharge prompt counts as declined in each test that
    // meets it.
    int showYesNoDialog(const QString&, const QString& line1, const QString& line2,
                        const QString& ok) override
    {
        shown << QStringLiteral("yesno:%1|%2|%3").arg(line1, line2, ok);
        return 0;
    }
    int showCoinBillingConfirm(const QString& zone, const QString& experience) override
    {
        shown << QStringLiteral("coin:%1|%2").arg(zone, experience);
        return answer;
    }
    int showCycleCardConfirm(const QString& zone, const QString& unit) override
    {
        shown << QStringLiteral("cycle:%1|%2").arg(zone, unit);
        return answer;
    }
    int showGoOnlineConfirm(const QString& zone, const QString& price, const QString& period) override
    {
        shown << QStringLiteral("online:%1|%2|%3").arg(zone, price, period);
        return answer;
    }
    int showQueueReadyDialog() override
    {
        shown << QStringLiteral("queueReady");
        return queueReadyAnswer;
    }
    void showPhoneLoginDialog() override { shown << QStringLiteral("login"); }
};

// The data goes in as raw JSON: "null" and "5" become a null and a number, and a string would have
// to bring its own quotes. Status is quoted here, so it is passed bare.
QByteArray envelope(const QByteArray& status, const QByteArray& data)
{
    return R"({"status":")" + status + R"(","code":200,"message":"ok","data":)" + data + "}";
}

// Builds the data of a machine that is free at once (needQueue 0). The start port the window
// derives is the given port less 8, so the default 9008 becomes 9000. The game path is not
// escaped, so a quote or a backslash in it would break the JSON.
QByteArray assignment(const QByteArray& gamePath, int port = 9008, int servicePort = 0)
{
    return R"({"needQueue":0,"queueNum":0,"ipAddress":"127.0.0.1","authToken":"machine-secret-99",)"
           R"("machineId":17,"productId":26,"port":)"
           + QByteArray::number(port) + R"(,"servicePort":)" + QByteArray::number(servicePort)
           + R"(,"gamePath":")" + gamePath + R"("})";
}

// A file that cannot be opened gives an empty list rather than a failure, so tests can poll the
// log before the program has created it. Skipping empty parts drops the piece after the final
// newline.
QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared, pairs each with the slot
// of the same name ending in _data, and treats initTestCase, init and cleanup specially. Helpers
// therefore belong in the plain private section below, where they are not taken for tests.
class TestBrevantaConnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void doubleClickGuard_data();
    void doubleClickGuard();
    void homeButtonChecks_data();
    void homeButtonChecks();
    void homeButtonOpensTheLastZone();
    void adultAndMinorRoads_data();
    void adultAndMinorRoads();
    void limitReply();
    void priceReply_data();
    void priceReply();

    void sufficiencyReply_data();
    void sufficiencyReply();
    void confirmationSendsTheMachineRequest();
    void secondConfirmIsBlockedWhileOneIsOut();
    void lostMachineRequestReleasesTheNextConnect();
    void sufficiencyDuringASession_data();
    void sufficiencyDuringASession();
    void sufficiencyRequestChecks();

    void immediateAssignment();
    void assignmentWithoutGamePathSendsNoStartMessage();
    void assignmentErrors_data();
    void assignmentErrors();
    void portsOutOfRange_data();
    void portsOutOfRange();

    void queuePageAndPolls();
    void queueJumpNotices();
    void queueReady_data();
    void queueReady();
    void failedPollsCancelNothing();
    void failReplyOfALeftQueueIsDropped();

    void launchNothingForTierZero();
    void bitrates_data();
    void bitrates();
    void missingProgramTearsDown();
    void programThatCannotConnectTearsDown();
    void silentProgramIsKilledWithoutTearDown();
    void transportChangeRelaunches();
    void strangerOnTheLocalLinkLeavesTheSessionRunning_data();
    void strangerOnTheLocalLinkLeavesTheSessionRunning();

    void runningStatus();
    void longStartMessageArrivesWhole();
    void heartbeat();
    void heartbeatWithoutConnectionEndsTheSession_data();
    void heartbeatWithoutConnectionEndsTheSession();

private:
    // Calls the receiving slot directly, so the whole reaction that does not need the event loop
    // is finished when this returns. Tests rely on that when they check popups and flags on the
    // next line.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // Sent last: once it has arrived, every request sent before it has too.
    bool marker()
    {
        const QByteArray path = "/orvessa/machine/change-status";
        // Counted first because a test may call marker() several times; the wait is for one
        // request more than were there before. No test counts this path itself, so markers do not
        // disturb the numbers under check.
        const int before = fixture.service().requestsFor(path).size();
        qob::HttpMgr::instance()->postMachineChangeStatus(QStringLiteral("marker"));
        return QTest::qWaitFor([&] { return fixture.service().requestsFor(path).size() > before; }, 30000);
    }
    // A request belongs to the running test if its token header is either of this test's tokens,
    // or if its bill number is the session token. The last case works because init() stores the
    // session token as the bill number.
    QList<standin::Request> requests(const QByteArray& path)
    {
        QList<standin::Request> mine;
        for (const standin::Request& request : fixture.service().requestsFor(path))
            if (request.header("token") == kSessionToken.toUtf8()
                || request.header("token") == kLoginToken.toUtf8()
                || request.queryValue("billNo") == kSessionToken)
                mine << request;
        return mine;
    }
    int count(const QByteArray& path) { return requests(path).size(); }
    // The machine's frames that name this test's session token.
    QList<standin::MachineService::Frame> frames()
    {
        // The heartbeat body holds no token and would be dropped here, which is why heartbeat()
        // reads machine.frames() directly.
        QList<standin::MachineService::Frame> mine;
        for (const auto& frame : machine.frames())
            if (frame.body.contains(kSessionToken.toUtf8()))
                mine << frame;
        return mine;
    }
    void useStandInProgram(const QByteArray& mode);

    testsupport::ServiceFixture fixture;
    standin::MachineService machine;
    std::unique_ptr<ConnectWindow> window;
    QTemporaryDir dir;
    QString programLog;
    // The clock the window reads through tickCount. It stands still unless a test or init() moves
    // it, which makes the click guard exact and independent of how fast the machine is.
    quint32 now = 100000;
    int testNumber = 0;
};

void TestBrevantaConnect::initTestCase()
{
    // Done before the window is built, so that its widgets are created with the substitutions in
    // place.
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QVERIFY(machine.start());
    QVERIFY(dir.isValid());
    // One window serves all the tests. State left by one would reach the next, so whatever a test
    // changes has to be put back in init() or cleanup().
    window = std::make_unique<ConnectWindow>();
    // Each test hands the window the replies it means; the stand-in's own
    // answers would run the road on by themselves.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, window.get(),
                                &Brevanta::on_receiveUrlData));
    // Reads the member at each call instead of copying it, so a later change of now takes effect
    // at once.
    window->tickCount = [this] { return now; };
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaConnect::init()
{
    // init() also runs before each data row, so every row gets tokens of its own and not just
    // every test function.
    ++testNumber;
    kSessionToken = QStringLiteral("sess-tok-%1").arg(testNumber);
    kLoginToken = QStringLiteral("login-tok-%1").arg(testNumber);
    auto* state = qob::AsynMgr::instance();
    state->on_update_timer();
    // Products 31, 32 and 33 are tiers 1, 2 and 3 and, with the same ids set below, the three
    // zones. Tests pick a zone by its id; an id outside the three, such as 99 in
    // launchNothingForTierZero, has no tier.
    state->productTierIds[0] = 31;
    state->productTierIds[1] = 32;
    state->productTierIds[2] = 33;
    window->zoneProductIds[0] = 31;
    window->zoneProductIds[1] = 32;
    window->zoneProductIds[2] = 33;
    for (int& status : window->zoneStatus)
        status = 0;
    state->setLoggedIn(true);
    state->setRestarting(false);
    state->setConnected(false);
    state->setClientClosing(false);
    state->setNetworkOnline(true);
    state->setSessionToken(kSessionToken);
    state->setUserId(QStringLiteral("u-5"));
    state->setUseType(1);
    state->setProductId(31);
    state->setNodeId(4);
    state->setNodeIp(QStringLiteral("10.0.0.4"));
    // With a balance of 30 the home button passes its funds check even with no free minutes, so
    // tests that are not about money never meet the recharge prompt.
    state->setBalance(QStringLiteral("30"));
    state->setFreeMinutes(0);
    state->setRealNameVerified(true);
    state->setQueueMachineId(QString());
    state->setProtocol(0);
    state->setGameMode(false);
    // The bill number doubles as a label: requests that carry it as billNo can be matched to this
    // test by requests().
    state->setBillNo(kSessionToken);
    g_selectedGameId = QStringLiteral("55");
    window->userInfo[QStringLiteral("token")] = kLoginToken;
    window->userInfo[QStringLiteral("user_id")] = QStringLiteral("u-5");
    window->userInfo[QStringLiteral("phone")] = QStringLiteral("13800000000");
    // Puts the user on the adult road, which goes straight to the price without a time-limit
    // request. adultAndMinorRoads changes it per row.
    window->cardYearConfirm = true;
    window->lastProductId = 31;
    // A flag left over from an earlier test would change the road: with onMachineDistribution
    // still set, startMachineRequest() refuses to send.
    window->flagMap.clear();
    // An attempt under way: the replies a test hands in are its own. A test
    // that tears its session down ends it.
    window->beginAttempt();
    // Emptied after the setup calls above, so that neither they nor the previous test's tear-down
    // can leave a popup in the record.
    window->shown.clear();
    window->answer = 1;
    window->queueReadyAnswer = 1;
    // Puts back the waits that silentProgramIsKilledWithoutTearDown and
    // heartbeatWithoutConnectionEndsTheSession shorten. At 30 s they do not end a session in the
    // middle of an unrelated test.
    window->clientWaitInterval = 30000;
    window->machineLink.heartbeatConnectWait = 30000;
    window->moduleCode = QStringLiteral("7");
    // Moves past the click guard, so the last click of the previous test cannot swallow the first
    // one of this test. It also makes the log name below new each time, because the clock never
    // goes back.
    now += 5000;
    programLog = dir.filePath(QStringLiteral("program-%1.log").arg(now));
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
    qputenv("LUMORA_STREAMCLIENT_LOG", programLog.toLocal8Bit());
    qputenv("LUMORA_STREAMCLIENT_MODE", "silent");
    // Comes last so that frames and requests caused by the setup or by the previous test are
    // forgotten before the test begins to count.
    machine.clear();
    fixture.service().clearScripts();
    fixture.service().clearRequests();
}

// Leaves nothing running that could act in the next test: first the program, then the queue poll
// and the status poll, then the queue page.
void TestBrevantaConnect::cleanup()
{
    window->stopStreamClient();
    // Waits for the real end of the process, so the next launch does not meet one still dying.
    // With no process running the call returns at once.
    window->streamProcess->waitForFinished(30000);
    window->queuePollTimer->stop();
    window->machineLink.stopStatusPoll();
    if (window->queueDialog)
        window->queueDialog->hide();
}

// Call it before the launch. The tests use three modes: "silent" starts and never connects, "fail"
// reports a failure over the local link, and "connect" connects and keeps running.
void TestBrevantaConnect::useStandInProgram(const QByteArray& mode)
{
    qputenv("LUMORA_STREAMCLIENT_MODE", mode);
}

// ---- buttons and checks ----

void TestBrevantaConnect::doubleClickGuard_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("passed");
    // The click at 600 is held off and the one at 1700 comes 1100 after it, so clicks 1 and 3
    // pass.
    QTest::newRow("0 600 1700") << QList<int>{0, 600, 1700} << 2;
    // The guard measures from the last click, passed or not. 1800 is well clear of the click that
    // passed at 0 but just 900 after the blocked one, so it is blocked too, and so is 2700.
    QTest::newRow("0 900 1800 2700") << QList<int>{0, 900, 1800, 2700} << 1;
    // The gap has to be greater than 1000: exactly 1000 is still blocked, and 1001 in the next row
    // passes.
    QTest::newRow("exactly 1000 apart") << QList<int>{0, 1000} << 1;
    QTest::newRow("1001 apart") << QList<int>{0, 1001} << 2;
}

void TestBrevantaConnect::doubleClickGuard()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, passed);
    // The offsets in the rows are counted from here, not from the moving clock, so an offset of
    // 1700 means 1700 after the first click.
    const quint32 start = now;
    for (int at : clicks) {
        now = start + quint32(at);
        window->on_pushConnectWI();
    }
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/sufficient"), passed, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(count("/orvessa/bill/sufficient") > 0, 30000);
    const standin::Request request = requests("/orvessa/bill/sufficient").first();
    QCOMPARE(request.queryValue("userId"), QStringLiteral("u-5"));
    QCOMPARE(request.queryValue("productId"), QStringLiteral("31"));
    QCOMPARE(request.queryValue("useType"), QStringLiteral("1"));
    QCOMPARE(request.header("token"), kSessionToken.toUtf8());
}

// Each row gives the popup and the number of price requests it should lead to. An empty popup text
// means that nothing may be shown.
void TestBrevantaConnect::homeButtonChecks_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("freeMinutes");
    QTest::addColumn<QString>("queued");
    QTest::addColumn<int>("lastProduct");
    QTest::addColumn<QString>("popup");
    QTest::addColumn<int>("prices");
    QTest::newRow("balance 0 with free minutes") << "0" << 30 << "" << 31 << "" << 1;
    // The balance is judged by its text: "0" and an empty balance stop the road with the recharge
    // prompt, but "0.00" goes through to the price. Free minutes let even a "0" pass.
    QTest::newRow("balance 0.00") << "0.00" << 0 << "" << 31 << "" << 1;
    QTest::newRow("balance 0") << "0" << 0 << "" << 31 << "yesno:很抱歉,您的余额不足,|请充值后使用该服务|充值"
                               << 0;
    QTest::newRow("empty balance") << "" << 0 << "" << 31
                                   << "yesno:很抱歉,您的余额不足,|请充值后使用该服务|充值" << 0;
    // A user already waiting for a machine gets neither a popup nor a price request: the click
    // simply does nothing.
    QTest::newRow("queued") << "30" << 0 << "31" << 31 << "" << 0;
    QTest::newRow("no last configuration")
        << "30" << 0 << "" << 0 << "message:您未使用过任何配置，请选择配置区使用!" << 0;
}

void TestBrevantaConnect::homeButtonChecks()
{
    QFETCH(QString, balance);
    QFETCH(int, freeMinutes);
    QFETCH(QString, queued);
    QFETCH(int, lastProduct);
    QFETCH(QString, popup);
    QFETCH(int, prices);
    auto* state = qob::AsynMgr::instance();
    state->setBalance(balance);
    state->setFreeMinutes(freeMinutes);
    state->setQueueMachineId(queued);
    window->lastProductId = lastProduct;
    window->on_pushConnectWI_ComOn();
    // The code changes from the 7 set in init() to 8 in all rows, so it is stored before the
    // checks can stop the road.
    QCOMPARE(window->moduleCode, QStringLiteral("8"));
    QCOMPARE(window->shown, popup.isEmpty() ? QStringList() : QStringList{popup});
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), prices, 30000);
    // The busy window holds the next click off.
    window->on_pushConnectWI_ComOn();
    now += 5000;
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), prices, 30000);
}

// The last zone used wins over the one selected now: with 33 remembered and 31 selected, the price
// is asked for 33 and the selection itself moves to 33.
void TestBrevantaConnect::homeButtonOpensTheLastZone()
{
    window->lastProductId = 33;
    qob::AsynMgr::instance()->setProductId(31);
    window->on_pushConnectWI_ComOn();
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), 1, 30000);
    const standin::Request request = requests("/orvessa/machine/price").first();
    QCOMPARE(request.queryValue("productId"), QStringLiteral("33"));
    QCOMPARE(request.queryValue("type"), QStringLiteral("1"));
    QCOMPARE(qob::AsynMgr::instance()->productId(), 33);
}

// An adult goes straight to the price, even unverified. A verified minor is first asked about the
// time limit, and an unverified one gets page 23 of the real-name box and sends neither request. A
// page of -1 means the box is not checked.
void TestBrevantaConnect::adultAndMinorRoads_data()
{
    QTest::addColumn<bool>("adult");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<int>("prices");
    QTest::addColumn<int>("limits");
    QTest::addColumn<int>("page");
    QTest::newRow("adult") << true << false << 1 << 0 << -1;
    QTest::newRow("minor, verified") << false << true << 0 << 1 << -1;
    QTest::newRow("minor, not verified") << false << false << 0 << 0 << 23;
}

void TestBrevantaConnect::adultAndMinorRoads()
{
    QFETCH(bool, adult);
    QFETCH(bool, verified);
    QFETCH(int, prices);
    QFETCH(int, limits);
    QFETCH(int, page);
    window->cardYearConfirm = adult;
    qob::AsynMgr::instance()->setRealNameVerified(verified);
    // The window is shared between rows, so a box left open by an earlier one is hidden here;
    // otherwise the visibility check below would prove nothing.
    if (window->realNameBox)
        window->realNameBox->hide();
    // Both connect buttons must take the same road. The requests are cleared on each pass so that
    // the expected counts hold for one button at a time.
    for (auto slot : {&Brevanta::on_pushConnectWI_1, &Brevanta::on_pushConnectWI_YunGame}) {
        fixture.service().clearRequests();
        (window.get()->*slot)(false);
        QVERIFY(marker());
        QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), prices, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/limitDateAdopt"), limits, 30000);
        if (page >= 0) {
            QVERIFY(window->realNameBox->isVisible());
            QCOMPARE(window->realNameBox->ui->stackedWidget->currentIndex(), page);
        }
    }
    QVERIFY(qob::AsynMgr::instance()->isCloudGameConnect());
}

void TestBrevantaConnect::limitReply()
{
    // A refused time limit opens page 27 and ends the road: closing the box must not lead on to
    // the price. The success reply further down does ask for it, once.
    reply(qob::MsgBillLimitDateAdopt, R"({"status":"fail","code":1,"message":"x"})");
    QVERIFY(window->signBox && window->signBox->isVisible());
    QCOMPARE(window->signBox->ui->stackedWidget->currentIndex(), 27);
    window->signBox->ui->pushButton_36->click();
    QVERIFY(!window->signBox->isVisible());
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), 0, 30000);

    reply(qob::MsgBillLimitDateAdopt, envelope("success", "null"));
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), 1, 30000);
}

// Only a whole JSON number is taken as the price. 12.5, the string "12" and a body that is not
// JSON all give "0", and the billing check still follows. A "fail" status is different: the old
// price stays and the road stops.
void TestBrevantaConnect::priceReply_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("sufficient");
    QTest::newRow("12") << envelope("success", R"({"price":12})") << "12" << 1;
    QTest::newRow("12.5") << envelope("success", R"({"price":12.5})") << "0" << 1;
    QTest::newRow("string") << envelope("success", R"({"price":"12"})") << "0" << 1;
    QTest::newRow("not JSON") << QByteArray("<html>") << "0" << 1;
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":3,"message":"m"})") << "keep" << 0;
}

void TestBrevantaConnect::priceReply()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, price);
    QFETCH(int, sufficient);
    // A value no reply contains, so the "fail" row can tell a price left alone from one set to
    // "0".
    qob::AsynMgr::instance()->setPrice(QStringLiteral("keep"));
    reply(qob::MsgMachinePrice, bytes);
    QCOMPARE(qob::AsynMgr::instance()->price(), price);
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/sufficient"), sufficient, 30000);
    QVERIFY(window->shown.isEmpty());
}

// ---- the billing check ----

void TestBrevantaConnect::sufficiencyReply_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("useType");
    QTest::addColumn<int>("freeMinutes");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("popup");
    // Both shortfall rows end in this prompt. In the package row the 50 free minutes do not help,
    // because the use type is 2; with use type 1, the next row shows that 10 free minutes turn the
    // same "fail" into the coin popup.
    const QString prompt = QStringLiteral("yesno:很抱歉,您的余额不足,|请充值后使用该服务|充值");
    QTest::newRow("shortfall, coins") << QByteArray("fail") << 1 << 0 << 31 << prompt;
    QTest::newRow("shortfall, package") << QByteArray("fail") << 2 << 50 << 31 << prompt;
    QTest::newRow("shortfall with free minutes")
        << QByteArray("fail") << 1 << 10 << 31 << "coin:标准配置区|45";
    QTest::newRow("standard zone") << QByteArray("success") << 1 << 0 << 31 << "coin:标准配置区|45";
    // With use type 1 the zone picks the popup: 31 gives the coin popup, 32 the cycle one. With
    // use type 2, zone 33 gives the online popup with price and period.
    QTest::newRow("professional zone") << QByteArray("success") << 1 << 0 << 32 << "cycle:专业配置区|云币";
    QTest::newRow("package") << QByteArray("success") << 2 << 0 << 33 << "online:尊享配置区|88|8:00-10:00";
}

void TestBrevantaConnect::sufficiencyReply()
{
    QFETCH(QByteArray, status);
    QFETCH(int, useType);
    QFETCH(int, freeMinutes);
    QFETCH(int, productId);
    QFETCH(QString, popup);
    auto* state = qob::AsynMgr::instance();
    state->setUseType(useType);
    state->setFreeMinutes(freeMinutes);
    state->setProductId(productId);
    state->setPrice(QStringLiteral("88"));
    // Each value ends up in a popup text: 45 in the coin one, the price 88 and the label's period
    // in the online one. They are set here so the rows can compare whole strings.
    window->userInfo[QStringLiteral("experienceTime")] = QStringLiteral("45");
    window->ui.label_59->setText(QStringLiteral("8:00-10:00"));
    // Refuses the popup, so the test can also show that no machine request goes out without a yes.
    window->answer = 0;
    reply(qob::MsgBillSufficient, envelope(status, "null"));
    QCOMPARE(window->shown, QStringList{popup});
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/distribution"), 0, 30000);
}

// Accepts the popup, which is the default answer, and follows what that sets off: the local server
// starts, the flag marks a request as out, and one POST carries the choice made in init().
void TestBrevantaConnect::confirmationSendsTheMachineRequest()
{
    auto* state = qob::AsynMgr::instance();
    state->setProductId(32);
    reply(qob::MsgBillSufficient, envelope("success", "null"));
    QVERIFY(window->localServer);
    // The port published in the shared state must be the one the server really listens on, because
    // the streaming program is later told that number on its command line.
    QCOMPARE(state->localServerPort(), int(window->localServer->findChild<QTcpServer*>()->serverPort()));
    QVERIFY(window->flagMap.value("onMachineDistribution"));
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/distribution"), 1, 30000);
    const QList<standin::Request> sent = requests("/orvessa/machine/distribution");
    QCOMPARE(sent.size(), 1);
    const standin::Request& request = sent.first();
    QCOMPARE(request.verb, QByteArray("POST"));
    QCOMPARE(request.header("token"), kSessionToken.toUtf8());
    QCOMPARE(request.queryValue("productId"), QStringLiteral("32"));
    QCOMPARE(request.queryValue("gameId"), QStringLiteral("55"));
    QCOMPARE(request.queryValue("nodeId"), QStringLiteral("4"));
    QCOMPARE(request.queryValue("useType"), QStringLiteral("1"));
    QCOMPARE(request.queryValue("ip"), QStringLiteral("10.0.0.4"));
}

// Two guards are tested. While a request is out, a further billing reply shows no second popup,
// and startMachineRequest() itself refuses, which covers two popups that were open at the same
// time.
void TestBrevantaConnect::secondConfirmIsBlockedWhileOneIsOut()
{
    reply(qob::MsgBillSufficient, envelope("success", "null"));
    reply(qob::MsgBillSufficient, envelope("success", "null"));
    QCOMPARE(window->shown.size(), 1);
    // A second confirmation already open when the first one sent its request.
    window->flagMap["onMachineDistribution"] = false;
    window->answer = 1;
    QVERIFY(window->startMachineRequest(QStringLiteral("1")));
    QVERIFY(!window->startMachineRequest(QStringLiteral("1")));
    QVERIFY(marker());
    // One request came from the confirmed popup and one from the direct call that returned true.
    // The second billing reply and the refused call add none.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/distribution"), 2, 30000);
    // The reply, whatever it says, frees the road again.
    reply(qob::MsgMachineDistribution, R"({"status":"fail","code":7,"message":"busy"})");
    QVERIFY(!window->flagMap.value("onMachineDistribution"));
}

void TestBrevantaConnect::lostMachineRequestReleasesTheNextConnect()
{
    // The connection is dropped, so no reply ever arrives. The window's reply slot is disconnected
    // as well, so the flag has to be released by the failure of the request itself; otherwise no
    // later connect could get through.
    fixture.service().script("/orvessa/machine/distribution", standin::Reply::dropped());
    reply(qob::MsgBillSufficient, envelope("success", "null"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->flagMap.value("onMachineDistribution"), 30000);
    fixture.service().script("/orvessa/machine/distribution", standin::Reply::success(QJsonValue()));
    // The first confirmation was recorded too. Without this the size check below would count both.
    window->shown.clear();
    reply(qob::MsgBillSufficient, envelope("success", "null"));
    QCOMPARE(window->shown.size(), 1);
    QVERIFY(window->flagMap.value("onMachineDistribution"));
}

// With a session still open the program is started again instead of asking for a machine. The user
// is asked first only if they had stepped away (closing set): yes starts it and clears the mark,
// no leaves both as they were.
void TestBrevantaConnect::sufficiencyDuringASession_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("popups");
    QTest::addColumn<bool>("launched");
    QTest::addColumn<bool>("closingAfter");
    const QString back = QStringLiteral("message:回到云电脑桌面？");
    QTest::newRow("program gone") << false << 1 << QStringList() << true << false;
    QTest::newRow("stepped away, back") << true << 1 << QStringList{back} << true << false;
    QTest::newRow("stepped away, stays away") << true << 0 << QStringList{back} << false << true;
}

void TestBrevantaConnect::sufficiencyDuringASession()
{
    QFETCH(bool, closing);
    QFETCH(int, answer);
    QFETCH(QStringList, popups);
    QFETCH(bool, launched);
    QFETCH(bool, closingAfter);
    auto* state = qob::AsynMgr::instance();
    // The server, token, port and address are what an assignment would have left behind. They are
    // set by hand because this test starts in the middle of a session.
    window->startConnectionServer();
    window->machineToken = kMachineToken;
    window->startPort = QStringLiteral("9000");
    window->machineAddress = QStringLiteral("127.0.0.1");
    state->setConnected(true);
    state->setClientClosing(closing);
    window->answer = answer;
    // A shortfall while connected is no shortfall: the user goes back.
    reply(qob::MsgBillSufficient, R"({"status":"fail","code":1,"message":"m"})");
    QCOMPARE(window->shown, popups);
    QCOMPARE(state->isClientClosing(), closingAfter);
    if (launched)
        QTRY_VERIFY_WITH_TIMEOUT(!logLines(programLog).isEmpty(), 30000);
    else
        QCOMPARE(window->streamProcess->state(), QProcess::NotRunning);
    // The session has its machine already, so going back to it must not request another, even
    // though the billing reply said "fail".
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/distribution"), 0, 30000);
}

void TestBrevantaConnect::sufficiencyRequestChecks()
{
    auto* state = qob::AsynMgr::instance();
    // A running time package in any zone switches the request to it.
    window->zoneStatus[1] = 3;
    window->on_pushConnectWI();
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/sufficient"), 1, 30000);
    QCOMPARE(requests("/orvessa/bill/sufficient").first().queryValue("useType"), QStringLiteral("2"));
    QCOMPARE(state->useType(), 2);

    // Logged out: the log-in opens instead.
    now += 5000;
    state->setLoggedIn(false);
    window->on_pushConnectWI();
    QCOMPARE(window->shown, QStringList{"login"});
    QVERIFY(marker());
    // Still the one request of the first click: the logged-out click sent nothing.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/sufficient"), 1, 30000);
}

// ---- the assignment ----

void TestBrevantaConnect::immediateAssignment()
{
    useStandInProgram("silent");
    // Created before the reply is handed in, so the output of the whole assignment and launch is
    // searched for the machine token at the end.
    MessageCapture capture;
    window->startConnectionServer();
    window->moduleCode = QStringLiteral("8");
    // Set by hand as if a request were out, so that the check below shows the reply clearing it.
    window->flagMap["onMachineDistribution"] = true;
    reply(qob::MsgMachineDistribution,
          envelope("success", assignment("C:/games/g.exe", 9008, machine.port())));

    QVERIFY(!window->flagMap.value("onMachineDistribution"));
    // The assigned port less 8: 9008 gives 9000. The service port is taken over unchanged.
    QCOMPARE(window->startPort, QStringLiteral("9000"));
    QCOMPARE(window->servicePort, int(machine.port()));
    QCOMPARE(window->machineId, QStringLiteral("17"));
    // The detail id comes from the assignment's product id, 26, not from the selected zone 31.
    QCOMPARE(qob::AsynMgr::instance()->detailId(), QStringLiteral("26"));
    QCOMPARE(qob::AsynMgr::instance()->machineId(), QStringLiteral("17"));
    QCOMPARE(qob::AsynMgr::instance()->machineAuthToken(), kMachineToken);
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 1);

    // The start message, sent before the launch, reaches the machine.
    QTRY_COMPARE_WITH_TIMEOUT(frames().size(), 1, 30000);
    const standin::MachineService::Frame start = frames().first();
    QCOMPARE(start.type, quint16(72));
    // Compared byte for byte. Qt writes the keys of a JSON object in sorted order, which is why
    // the order is fixed. The userId sent is the phone number, not the user id "u-5".
    QCOMPARE(start.body,
             QByteArray(R"({"data":{"gamePath":"C:/games/g.exe","portType":"1","userId":"13800000000",)"
                        R"("userToken":")"
                        + kSessionToken.toUtf8() + R"("},"status":true})"));

    // The program's exact command line.
    QTRY_VERIFY_WITH_TIMEOUT(!logLines(programLog).isEmpty(), 30000);
    const QStringList expected{"--uid",          "1",
                               "--token",        kMachineToken,
                               "--tcpport",      QString::number(qob::AsynMgr::instance()->localServerPort()),
                               "--startport",    "9000",
                               "--ipaddress",    "127.0.0.1",
                               "--fullscreen",   "1",
                               "--bitrates",     "10",
                               "--width",        "1920",
                               "--height",       "1080",
                               "--fps",          "60",
                               "--sensity",      "5",
                               "--mode",         "0",
                               "--transmitMode", "udp"};
    // The log's first line is "args" followed by the arguments, parted by tabs. The order of the
    // options counts, as bitrates() also finds its values by position. Bitrate 10 is tier 1 at
    // quality level 1.
    QCOMPARE(logLines(programLog).first(), QStringLiteral("args\t") + expected.join('\t'));

    // The module report, and the poll of the machine's state every 3 s.
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/index/save_module"), 1, 30000);
    const QList<standin::Request> reports = requests("/orvessa/index/save_module");
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().queryValue("moduleType"), QStringLiteral("8"));
    QVERIFY(window->machineLink.statusPoll().isActive());
    QCOMPARE(window->machineLink.statusPoll().interval(), 3000);
    // A start slower than a few milliseconds is no failure.
    QCOMPARE(window->streamProcess->state(), QProcess::Running);
    QVERIFY(window->shown.isEmpty());
    // The machine token never reaches the debug output.
    for (const QString& line : capture.messages())
        QVERIFY2(!line.contains(kMachineToken), qPrintable(line));
}

// An empty game path means there is nothing to start on the machine: the program is launched all
// the same, but no start message is sent, and the status poll that goes with it never begins.
void TestBrevantaConnect::assignmentWithoutGamePathSendsNoStartMessage()
{
    window->startConnectionServer();
    reply(qob::MsgMachineDistribution, envelope("success", assignment("", 9008, machine.port())));
    QVERIFY(!window->machineLink.statusPoll().isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!logLines(programLog).isEmpty(), 30000);
    QVERIFY(frames().isEmpty());
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/running_status"), 0, 30000);
}

// Replies that cannot be read show a general error, and a "fail" shows the server's own message.
// Data of the wrong type passes without a popup and leaves the machine id alone.
void TestBrevantaConnect::assignmentErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("machineId");
    QTest::newRow("not JSON") << QByteArray("oops") << "message:服务器发生错误！请重新连接！"
                              << "";
    QTest::newRow("no status") << QByteArray(R"({"data":{}})") << "message:服务器发生错误！请重新连接！"
                               << "";
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":4711,"message":"没有机器"})")
                          << "message:没有机器"
                          << "";
    QTest::newRow("data not an object") << envelope("success", "[]") << ""
                                        << "";
    // The id is read as a number, so the text "17" becomes 0 and not 17.
    QTest::newRow("machine id as text")
        << envelope("success", R"({"needQueue":0,"machineId":"17","port":9008,"ipAddress":"1.2.3.4"})") << ""
        << "0";
}

void TestBrevantaConnect::assignmentErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, popup);
    QFETCH(QString, machineId);
    // The id from an earlier test would hide whether this reply set one. Emptied first, "" means
    // untouched and "0" means set from unreadable data.
    window->machineId.clear();
    // Whatever the reply says, a broken one included, must release the flag, or the next connect
    // would be blocked.
    window->flagMap["onMachineDistribution"] = true;
    reply(qob::MsgMachineDistribution, bytes);
    QVERIFY(!window->flagMap.value("onMachineDistribution"));
    QCOMPARE(window->shown, popup.isEmpty() ? QStringList() : QStringList{popup});
    QCOMPARE(window->machineId, machineId);
}

void TestBrevantaConnect::portsOutOfRange_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("servicePort");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("launch");
    // Without a usable service port no frame can reach the machine, but the
    // start still counts: the running-status poll runs.
    QTest::newRow("service port 0") << 9008 << 0 << false << true;
    QTest::newRow("service port 70000") << 9008 << 70000 << false << true;
    QTest::newRow("service port -1") << 9008 << -1 << false << true;
    // The start port is the given port less 8: 8 gives 0 and 65544 gives 65536, both out of range,
    // while 65543 gives 65535, the highest that launches. The frame still arrives in the refused
    // rows, because the start message goes out before the launch is decided.
    QTest::newRow("start port 0") << 8 << -2 << true << false;
    QTest::newRow("start port 65536") << 65544 << -2 << true << false;
    QTest::newRow("start port 65535") << 65543 << -2 << true << true;
}

void TestBrevantaConnect::portsOutOfRange()
{
    QFETCH(int, port);
    QFETCH(int, servicePort);
    QFETCH(bool, frame);
    QFETCH(bool, launch);
    window->startConnectionServer();
    const int service = servicePort == -2 ? int(machine.port()) : servicePort;
    reply(qob::MsgMachineDistribution, envelope("success", assignment("g.exe", port, service)));
    QVERIFY(window->machineLink.statusPoll().isActive());
    if (frame)
        QTRY_COMPARE_WITH_TIMEOUT(frames().size(), 1, 30000);
    if (launch)
        QTRY_VERIFY_WITH_TIMEOUT(!logLines(programLog).isEmpty(), 30000);
    else
        QCOMPARE(window->streamProcess->state(), QProcess::NotRunning);
    // An unusable port is passed over in silence: no popup tells the user about it.
    QVERIFY(window->shown.isEmpty());
}

// ---- the queue ----

void TestBrevantaConnect::queuePageAndPolls()
{
    qob::AsynMgr::instance()->setProductId(26);
    reply(qob::MsgMachineDistribution, envelope("success", R"({"needQueue":1,"queueNum":5})"));
    QVERIFY(window->queueDialog->isVisible());
    // The queue mark is the selected product's id as text. Being non-empty is what makes the user
    // count as queued, and the same id is sent again with the polls and with the cancel.
    QCOMPARE(qob::AsynMgr::instance()->queueMachineId(), QStringLiteral("26"));
    QCOMPARE(qob::AsynMgr::instance()->queuePosition(), 5);
    QCOMPARE(window->ui.zhuangtailabel->text(), QStringLiteral("排队中"));
    QCOMPARE(window->ui.label_136->text(), QStringLiteral("排队中"));
    QVERIFY(window->queuePollTimer->isActive());
    QCOMPARE(window->queuePollTimer->interval(), 10000);

    // Calls the timer's slot directly, which saves waiting out the 10 s interval.
    window->handleWaitTimeout();
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/get-istribution"), 1, 30000);
    const QList<standin::Request> polls = requests("/orvessa/machine/get-istribution");
    QCOMPARE(polls.size(), 1);
    QCOMPARE(polls.first().queryValue("useType"), QStringLiteral("1"));
    QCOMPARE(polls.first().queryValue("productId"), QStringLiteral("26"));
    QCOMPARE(polls.first().queryValue("gameId"), QStringLiteral("55"));
    QCOMPARE(polls.first().header("token"), kSessionToken.toUtf8());

    // A connect click while queued asks for nothing.
    window->on_pushConnectWI_ComOn();
    // Logged out: the poll stops and the log-in opens.
    qob::AsynMgr::instance()->setLoggedIn(false);
    window->handleWaitTimeout();
    QVERIFY(!window->queuePollTimer->isActive());
    QCOMPARE(window->shown, QStringList{"login"});
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/get-istribution"), 1, 30000);
    // Proves that the click on the home button made while queued went nowhere.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/price"), 0, 30000);

    // Leaving the queue cancels it with the mark.
    window->on_wait_cancelMessageBox();
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/cancel"), 1, 30000);
    const QList<standin::Request> cancels = requests("/orvessa/machine/cancel");
    // The user is logged out by now, yet giving up the queue still sends its one cancel, with the
    // product that was queued for.
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(cancels.first().queryValue("productId"), QStringLiteral("26"));
    QVERIFY(qob::AsynMgr::instance()->queueMachineId().isEmpty());
}

void TestBrevantaConnect::queueJumpNotices()
{
    reply(qob::MsgMachineDistribution, envelope("success", R"({"needQueue":1,"queueNum":5})"));
    // The poll reports position 3 and two users let in ahead. Each name is answered with a remove
    // request of its own, and since needQueue is still 1, the poll keeps running.
    reply(qob::MsgMachineGetIstribution,
          envelope("success", R"({"needQueue":1,"queueNum":3,"jumpQueue":["A","B"]})"));
    QCOMPARE(qob::AsynMgr::instance()->queuePosition(), 3);
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/remove-jump-tip"), 2, 30000);
    const QList<standin::Request> tips = requests("/orvessa/machine/remove-jump-tip");
    QCOMPARE(tips.size(), 2);
    // Sent in array order; parallel connections may deliver them either way.
    QCOMPARE(QSet<QString>({tips[0].queryValue("jumpQueue"), tips[1].queryValue("jumpQueue")}),
             QSet<QString>({"A", "B"}));
    QCOMPARE(tips[0].queryValue("userId"), QStringLiteral("u-5"));
    // Unlike the queue polls, this request carries the login token.
    QCOMPARE(tips[0].header("token"), kLoginToken.toUtf8());
    QVERIFY(window->queuePollTimer->isActive());
}

void TestBrevantaConnect::queueReady_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("connected");
    // -2: the machine's own port.
    QTest::addColumn<int>("servicePort");
    QTest::addColumn<bool>("polled");
    QTest::addColumn<bool>("launched");
    QTest::newRow("entered") << 1 << false << -2 << true << true;
    QTest::newRow("declined or timed out") << 0 << false << -2 << false << false;
    // During a session the new machine's id is taken over, but neither the status poll nor the
    // program starts, so the running session is not replaced.
    QTest::newRow("entered during a session") << 1 << true << -2 << false << false;
    // This road alone asks for a service port before the start message.
    QTest::newRow("entered without a service port") << 1 << false << 0 << false << true;
    QTest::newRow("entered with service port 70000") << 1 << false << 70000 << true << true;
}

void TestBrevantaConnect::queueReady()
{
    QFETCH(int, answer);
    QFETCH(bool, connected);
    QFETCH(int, servicePort);
    QFETCH(bool, polled);
    QFETCH(bool, launched);
    window->startConnectionServer();
    // Emptied so that a declined machine can be seen: the id then stays empty, while entering sets
    // it to 17.
    window->machineId.clear();
    // The user must be in the queue first. The connected state is set just after this, so it
    // cannot affect the queueing itself.
    reply(qob::MsgMachineDistribution, envelope("success", R"({"needQueue":1,"queueNum":2})"));
    qob::AsynMgr::instance()->setConnected(connected);
    window->queueReadyAnswer = answer;
    const int service = servicePort == -2 ? int(machine.port()) : servicePort;
    reply(qob::MsgMachineGetIstribution, envelope("success", assignment("g.exe", 9008, service)));
    QCOMPARE(window->shown, QStringList{"queueReady"});
    QVERIFY(!window->queuePollTimer->isActive());
    // The queue is over as soon as a machine is ready, whatever the user answers: the poll stops,
    // the mark goes and the page closes.
    QVERIFY(qob::AsynMgr::instance()->queueMachineId().isEmpty());
    QVERIFY(!window->queueDialog->isVisible());
    QCOMPARE(window->machineId, answer == 1 ? QStringLiteral("17") : QString());
    QCOMPARE(window->machineLink.statusPoll().isActive(), polled);
    if (launched)
        QTRY_VERIFY_WITH_TIMEOUT(!logLines(programLog).isEmpty(), 30000);
    else
        QCOMPARE(window->streamProcess->state(), QProcess::NotRunning);
    if (polled && servicePort == -2)
        QTRY_COMPARE_WITH_TIMEOUT(frames().size(), 1, 30000);
    QVERIFY(marker());
    // Two differences from leaving or skipping the queue: this road sends no module report, and
    // declining the machine sends no cancel.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/index/save_module"), 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/cancel"), 0, 30000);
}

void TestBrevantaConnect::failedPollsCancelNothing()
{
    // The two failures are treated differently. An unreadable poll reply changes nothing and the
    // next poll may succeed, while a clear "fail" ends the queue with the server's message. No
    // cancel goes out in either case.
    reply(qob::MsgMachineDistribution, envelope("success", R"({"needQueue":1,"queueNum":2})"));
    reply(qob::MsgMachineGetIstribution, "not json");
    QVERIFY(window->queuePollTimer->isActive());
    QCOMPARE(qob::AsynMgr::instance()->queueMachineId(), QStringLiteral("31"));

    reply(qob::MsgMachineGetIstribution, R"({"status":"fail","code":4712,"message":"排队失败"})");
    QVERIFY(!window->queuePollTimer->isActive());
    QVERIFY(qob::AsynMgr::instance()->queueMachineId().isEmpty());
    QCOMPARE(window->shown, QStringList{"message:排队失败"});
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/cancel"), 0, 30000);
}

// A poll that was out when the user gave up the queue: even its "fail" is
// the left queue's, so nothing of it is shown or cancelled again.
void TestBrevantaConnect::failReplyOfALeftQueueIsDropped()
{
    reply(qob::MsgMachineDistribution, envelope("success", R"({"needQueue":1,"queueNum":2})"));
    QVERIFY(window->queueDialog && window->queueDialog->isVisible());
    // Gives up the queue through the page's own button, which clears the mark and sends the one
    // cancel. The late reply handed in below must not raise that count to two.
    window->queueDialog->ui->pushButton_9->click();
    QVERIFY(qob::AsynMgr::instance()->queueMachineId().isEmpty());
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/cancel"), 1, 30000);
    window->shown.clear();

    reply(qob::MsgMachineGetIstribution, R"({"status":"fail","code":4712,"message":"排队失败"})");
    QVERIFY(window->shown.isEmpty());
    QVERIFY(marker());
    QCOMPARE(count("/orvessa/machine/cancel"), 1);
}

// ---- launch and watch ----

void TestBrevantaConnect::launchNothingForTierZero()
{
    qob::AsynMgr::instance()->setProductId(99);
    // Token, port and address are all usable, so the unknown product 99 is the one thing left that
    // can stop the launch.
    window->machineToken = kMachineToken;
    window->startPort = QStringLiteral("9000");
    window->machineAddress = QStringLiteral("127.0.0.1");
    window->ui.stackedWidget_5->setCurrentIndex(0);
    window->launchStreamClient();
    QCOMPARE(window->streamProcess->state(), QProcess::NotRunning);
    // Page 1 is the page shown once a machine is assigned and started; staying on 0 shows that the
    // refused launch did not touch the display.
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 0);
}

void TestBrevantaConnect::bitrates_data()
{
    // Level 1 is the best connection and 3 the worst, so the bitrate falls as the level rises,
    // while a higher tier gets more at the same level or at least as much. The protocol numbers 0,
    // 1 and 2 select udp, tcp and webrtc.
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("bitrate");
    QTest::addColumn<QString>("transport");
    QTest::newRow("tier 1 level 3") << 31 << 3 << 0 << "5"
                                    << "udp";
    QTest::newRow("tier 1 level 2") << 31 << 2 << 1 << "8"
                                    << "tcp";
    QTest::newRow("tier 1 level 1") << 31 << 1 << 2 << "10"
                                    << "webrtc";
    QTest::newRow("tier 2 level 3") << 32 << 3 << 0 << "5"
                                    << "udp";
    QTest::newRow("tier 2 level 2") << 32 << 2 << 0 << "10"
                                    << "udp";
    QTest::newRow("tier 2 level 1") << 32 << 1 << 0 << "15"
                                    << "udp";
    QTest::newRow("tier 3 level 3") << 33 << 3 << 0 << "10"
                                    << "udp";
    QTest::newRow("tier 3 level 2") << 33 << 2 << 0 << "15"
                                    << "udp";
    QTest::newRow("tier 3 level 1") << 33 << 1 << 0 << "20"
                                    << "udp";
}

void TestBrevantaConnect::bitrates()
{
    QFETCH(int, product);
    QFETCH(int, level);
    QFETCH(int, protocol);
    QFETCH(QString, bitrate);
    QFETCH(QString, transport);
    // A new instance starts at level 1. Each round of ten samples of 100 then raises it by one, so
    // level 3 takes two rounds, or 20 samples, and level 1 takes none.
    qob::DataMgr::destroyInstance();
    // Every sample of 10 or more worsens the level by one, from 1.
    for (int i = 1; i < level; ++i)
        for (int s = 0; s < 10; ++s)
            qob::DataMgr::instance()->addLatencySample(100);
    QCOMPARE(qob::DataMgr::instance()->qualityLevel(), level);
    qob::AsynMgr::instance()->setProductId(product);
    qob::AsynMgr::instance()->setProtocol(protocol);
    window->machineToken = kMachineToken;
    window->startPort = QStringLiteral("9000");
    window->machineAddress = QStringLiteral("127.0.0.1");
    const QStringList arguments = window->streamClientArguments();
    QCOMPARE(arguments.size(), 26);
    // The options come in pairs of name and value, 13 pairs in all. Six pairs stand before the
    // bitrate, hence index 12, and the transport is the last pair, at 24.
    QCOMPARE(arguments.mid(12, 2), (QStringList{"--bitrates", bitrate}));
    QCOMPARE(arguments.mid(24, 2), (QStringList{"--transmitMode", transport}));
    // Drops the samples again, so the worsened level does not lower the bitrate in later tests.
    qob::DataMgr::destroyInstance();
}

void TestBrevantaConnect::missingProgramTearsDown()
{
    setStreamClientProgramForTesting(dir.filePath(QStringLiteral("no-such-program")));
    window->startConnectionServer();
    qob::AsynMgr::instance()->setQueueMachineId(QString());
    // No game path and no service port, so neither a start message nor a status poll is involved
    // and the failed launch is the sole cause of the tear-down.
    reply(qob::MsgMachineDistribution, envelope("success", assignment("", 9008, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(window->shown, QStringList{"message:抱歉，连接失败203，请联系客服人员解决。"},
                              30000);
    // The tear-down is complete when the local server is gone, the display is back on page 0 and
    // GameStart is cleared.
    QVERIFY(!window->localServer);
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 0);
    QVERIFY(!window->flagMap.value("GameStart"));
}

void TestBrevantaConnect::programThatCannotConnectTearsDown()
{
    // The failure comes out of the local link's reader, whose server the
    // tear-down deletes.
    useStandInProgram("fail");
    window->startConnectionServer();
    reply(qob::MsgMachineDistribution, envelope("success", assignment("", 9008, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(window->shown, QStringList{"message:抱歉，连接失败203，请联系客服人员解决。"},
                              30000);
    QVERIFY(!window->localServer);
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 0);
}

void TestBrevantaConnect::silentProgramIsKilledWithoutTearDown()
{
    useStandInProgram("silent");
    // Shortens the time the program is given to connect from 30 s to 300 ms, so the kill can be
    // seen soon.
    window->clientWaitInterval = 300;
    window->startConnectionServer();
    reply(qob::MsgMachineDistribution, envelope("success", assignment("", 9008, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::Running, 30000);
    // Checked while the program runs, so that the cleared flag after the kill is a real change.
    QVERIFY(window->flagMap.value("GameStart"));
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    // No tear-down, no message: the server stays for a reconnect.
    QVERIFY(window->shown.isEmpty());
    QVERIFY(window->localServer);
    QVERIFY(!window->flagMap.value("GameStart"));
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/operating"), 0, 30000);
}

void TestBrevantaConnect::transportChangeRelaunches()
{
    useStandInProgram("connect");
    window->startConnectionServer();
    // Kept to compare with the second command line: the relaunched program must be sent to the
    // same server, which therefore has to outlive the first program.
    const int port = qob::AsynMgr::instance()->localServerPort();
    reply(qob::MsgMachineDistribution, envelope("success", assignment("", 9008, 0)));
    // The bill begins when the program has connected. Waiting for it makes sure the transport is
    // changed in a session that is really up.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/begin"), 1, 30000);
    // The bill-begin reply marks the session connected.
    qob::AsynMgr::instance()->setConnected(true);
    window->on_Connect_Type(1);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(programLog).filter("args\t").size(), 2, 30000);
    const QString second = logLines(programLog).filter("args\t").last();
    QVERIFY(second.endsWith("--transmitMode\ttcp"));
    QVERIFY(second.contains(QStringLiteral("--tcpport\t%1\t").arg(port)));
    QTRY_COMPARE_WITH_TIMEOUT(logLines(programLog).filter("connected").size(), 2, 30000);
    QVERIFY(marker());
    // Still the first one: starting the program again for another transport must not open a second
    // bill.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/begin"), 1, 30000);
    QVERIFY(window->shown.isEmpty());
    // The link took the relaunched program's connection: settings reach it.
    QVERIFY(window->localServer);
    // The log is searched from the second command line onwards, so a frame that the first program
    // received cannot pass for this one.
    window->localServer->sendQuality2();
    QTRY_VERIFY_WITH_TIMEOUT(
        logLines(programLog).mid(logLines(programLog).lastIndexOf(second)).filter("frame\t72\t").size() >= 1,
        30000);
}

void TestBrevantaConnect::strangerOnTheLocalLinkLeavesTheSessionRunning_data()
{
    QTest::addColumn<QString>("forged");
    QTest::newRow("the streaming program's failure") << R"({"Status":0,"Retry":30})";
    QTest::newRow("a connected report") << R"({"Status":1})";
}

void TestBrevantaConnect::strangerOnTheLocalLinkLeavesTheSessionRunning()
{
    QFETCH(QString, forged);
    useStandInProgram("connect");
    window->startConnectionServer();
    reply(qob::MsgMachineDistribution, envelope("success", assignment("", 9008, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/begin"), 1, 30000);
    qob::AsynMgr::instance()->setConnected(true);
    TesselServer* server = window->localServer;
    QVERIFY(server);
    auto* listener = server->findChild<QTcpServer*>();
    QVERIFY(listener);
    // The accepted sockets are children of the listening server. The single one present is the
    // program's, and it is remembered so that a stranger's can be told from it.
    const QList<QTcpSocket*> programSide = listener->findChildren<QTcpSocket*>();
    QCOMPARE(programSide.size(), 1);

    // Another local program connects and sends a frame of the link.
    QByteArray frame("zur.", 4);
    // The length counts the 20-byte header as well as the body, least significant byte first. The
    // body {"Status":1} has 12 bytes, so 32 is written. The header is the 4-byte mark, this
    // length, 4 more bytes and 8 zeros.
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(20 + forged.toUtf8().size()), length.data());
    frame += length + QByteArray("\x42\x00\x03\x00", 4) + QByteArray(8, '\0') + forged.toUtf8();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("forged")));
    // The frame goes through a file because it contains zero bytes, which a command-line argument
    // cannot hold.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(frame) == frame.size());
    file.close();
    // Has to exist before the process starts, or the connection could be accepted before anyone is
    // counting.
    QSignalSpy accepted(listener, &QTcpServer::newConnection);
    QProcess stranger;
    // bash opens the connection through its own /dev/tcp. The argument after the script becomes
    // $0, here the file to send, and the sleep holds the connection open so that closing it is
    // left to the server.
    stranger.start(QStringLiteral("/bin/bash"),
                   {"-c",
                    QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1; cat \"$0\" >&3; sleep 60")
                        .arg(qob::AsynMgr::instance()->localServerPort()),
                    file.fileName()});
    QVERIFY(accepted.wait(30000));
    // Back to exactly the program's own socket: the stranger's connection was let go and the
    // program's was kept.
    QTRY_COMPARE(listener->findChildren<QTcpSocket*>(), programSide);
    QVERIFY(marker());
    QCoreApplication::processEvents();

    // The session runs on: no failure shown, the same link and program.
    QVERIFY2(window->shown.isEmpty(), qPrintable(window->shown.join('\n')));
    QCOMPARE(window->localServer, server);
    QCOMPARE(window->streamProcess->state(), QProcess::Running);
    QVERIFY(qob::AsynMgr::instance()->isConnected());
    QCOMPARE(count("/orvessa/bill/begin"), 1);
    // Matches a whole log line, not a part of one. The program has not seen its link closed.
    QVERIFY(!logLines(programLog).contains("closed"));
    // The old link must still carry data, not merely exist: a setting sent now has to arrive at
    // the program.
    server->sendQuality1();
    QTRY_VERIFY_WITH_TIMEOUT(!logLines(programLog).filter("frame\t72\t").isEmpty(), 30000);
    stranger.kill();
    stranger.waitForFinished(10000);
}

// ---- the machine link ----

void TestBrevantaConnect::runningStatus()
{
    window->servicePort = machine.port();
    window->machineAddress = QStringLiteral("127.0.0.1");
    window->connectPathSocket(window->buildStartMessage("g", "p", kSessionToken));
    // Calls the poll's slot directly instead of waiting 3 s for the timer.
    window->sned_path_callback_timerSlot();
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/running_status"), 1, 30000);

    // State 5 outside a session: nothing, the poll goes on.
    reply(qob::MsgMachineRunningStatus, envelope("success", "5"));
    QVERIFY(window->machineLink.statusPoll().isActive());
    // State 5 counts once a session is connected. Two such replies follow, as when a poll was
    // still out, and they must end the bill just once and stop the poll.
    qob::AsynMgr::instance()->setConnected(true);
    reply(qob::MsgMachineRunningStatus, envelope("success", "5"));
    reply(qob::MsgMachineRunningStatus, envelope("success", "5"));
    QVERIFY(!window->machineLink.statusPoll().isActive());
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/down_return"), 1, 30000);
    QCOMPARE(requests("/orvessa/bill/down_return").first().queryValue("billNo"), kSessionToken);
    // A new start message clears the flag: a later state 5 ends the bill again.
    window->connectPathSocket(window->buildStartMessage("g", "p", kSessionToken));
    reply(qob::MsgMachineRunningStatus, envelope("success", "5"));
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/down_return"), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(frames().size(), 2, 30000);
}

void TestBrevantaConnect::longStartMessageArrivesWhole()
{
    window->servicePort = machine.port();
    window->machineAddress = QStringLiteral("127.0.0.1");
    // Measures the message with an empty path, so that the filler brings the whole to exactly 1500
    // bytes. The letter x needs no escaping in JSON, so each one adds a single byte.
    const QByteArray empty = Brevanta::buildStartMessage("", "p", kSessionToken);
    const QString path(1500 - empty.size(), QLatin1Char('x'));
    const QByteArray message = Brevanta::buildStartMessage(path, "p", kSessionToken);
    QCOMPARE(message.size(), 1500);
    window->connectPathSocket(message);
    window->sendUserTokenToMachine(R"({"data":{"portType":"1","userToken":")" + kSessionToken.toUtf8()
                                   + R"("},"status":true})");
    window->sendTokenToMachine(kSessionToken);
    QTRY_COMPARE_WITH_TIMEOUT(frames().size(), 3, 30000);
    // Each message on a connection of its own.
    int ownConnections = 0;
    // Adds 1 for each frame of this test that was alone on its connection. A connection shared by
    // two messages would add nothing for either and leave the sum below 3.
    for (const auto& connection : machine.connections())
        for (const auto& frame : connection.frames)
            ownConnections += frame.body.contains(kSessionToken.toUtf8()) && connection.frames.size() == 1;
    QCOMPARE(ownConnections, 3);
    // Three separate connections may be served in any order, so the types are sorted before they
    // are compared.
    QList<quint16> types;
    for (const auto& frame : frames())
        types << frame.type;
    std::sort(types.begin(), types.end());
    QCOMPARE(types, (QList<quint16>{72, 73, 80}));
    for (const auto& frame : frames())
        if (frame.type == 72) {
            // The 20-byte header is counted too: 1500 + 20 = 1520.
            QCOMPARE(frame.totalLength, 1520u);
            QCOMPARE(frame.body, message);
        } else if (frame.type == 73) {
            QCOMPARE(frame.body, kSessionToken.toUtf8());
        }
}

void TestBrevantaConnect::heartbeat()
{
    window->servicePort = machine.port();
    window->machineAddress = QStringLiteral("127.0.0.1");
    machine.setHeartbeatAnswer(R"({"status":"success","data":{"isOutGame":"notRunning"}})");
    // Game mode and a restart send nothing.
    qob::AsynMgr::instance()->setGameMode(true);
    window->send_heart_slot();
    qob::AsynMgr::instance()->setGameMode(false);
    qob::AsynMgr::instance()->setRestarting(true);
    window->send_heart_slot();
    qob::AsynMgr::instance()->setRestarting(false);
    QVERIFY(!window->machineLink.heartbeatOpen());

    window->send_heart_slot();
    // Read without the token filter because the body names no token. Exactly one frame also
    // confirms that the two held-back calls sent nothing.
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 1, 30000);
    QCOMPARE(machine.frames().first().type, quint16(68));
    QCOMPARE(machine.frames().first().body, QByteArray(R"({"data":{"isOutGame":"Running"},"status":true})"));
    // The answer is read and the connection closed; nothing else happens.
    QTRY_VERIFY_WITH_TIMEOUT(!window->machineLink.heartbeatOpen(), 30000);
    QVERIFY(window->shown.isEmpty());
}

void TestBrevantaConnect::heartbeatWithoutConnectionEndsTheSession_data()
{
    // -1: a port nothing listens on; -2: one that never answers.
    QTest::addColumn<int>("servicePort");
    QTest::addColumn<int>("wait");
    QTest::addColumn<bool>("atOnce");
    // The real wait: a refusal must not sit it out.
    QTest::newRow("refused at once") << -1 << 30000 << true;
    // Nothing answers: only the wait ends it (shortened here).
    QTest::newRow("never answered") << -2 << 700 << false;
    // No port to connect to is a connection that cannot come up.
    QTest::newRow("no service port") << 0 << 30000 << true;
    QTest::newRow("service port 70000") << 70000 << 30000 << true;
    QTest::newRow("service port -5") << -5 << 30000 << true;
}

// A heartbeat that cannot connect ends the session with message 206. The rows differ in how soon
// that is known: a refused or unusable port at once, a silent one when the wait runs out.
void TestBrevantaConnect::heartbeatWithoutConnectionEndsTheSession()
{
    QFETCH(int, servicePort);
    QFETCH(int, wait);
    QFETCH(bool, atOnce);
    // Must live until the end of the test, so that its port stays taken and goes on leaving
    // connections unanswered.
    testsupport::PendingPort pending;
    QVERIFY(pending.isValid());
    window->servicePort = servicePort == -1   ? testsupport::closedPort()
                          : servicePort == -2 ? pending.port()
                                              : servicePort;
    window->machineAddress = QStringLiteral("127.0.0.1");
    window->machineLink.heartbeatConnectWait = wait;
    // The server and the queue mark give the tear-down something to remove, which makes it visible
    // in the checks at the end.
    window->startConnectionServer();
    qob::AsynMgr::instance()->setQueueMachineId(QStringLiteral("31"));
    QElapsedTimer clock;
    clock.start();
    window->sendHeartbeat();
    // Never from inside the send: the panel that asked may be torn down.
    QVERIFY(window->shown.isEmpty());
    // The failure comes later, through the event loop. Right after the call the session must still
    // be whole, even in the rows where the port is unusable from the start.
    QVERIFY(window->localServer);
    // The GUI thread runs on while it waits.
    const QStringList failed{"message:抱歉，连接失败206，请联系客服人员解决。"};
    // The limit lies above the 30 s wait, so a row that wrongly sat the wait out would still get
    // here and fail on the measured time, which says more than a timeout.
    QTRY_COMPARE_WITH_TIMEOUT(window->shown, failed, 60000);
    const qint64 ended = clock.elapsed();
    if (atOnce)
        // Well inside the 30 s, with room for a loaded machine.
        QVERIFY2(ended < 10000, qPrintable(QString::number(ended)));
    else
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(ended >= testsupport::coarseTimerEarliest(wait), qPrintable(QString::number(ended)));
    QVERIFY(!window->machineLink.heartbeatOpen());
    QVERIFY(!window->localServer);
    QVERIFY(qob::AsynMgr::instance()->queueMachineId().isEmpty());
    QVERIFY(marker());
    // The tear-down gives up the queue place with one cancel, but ends no bill.
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/machine/cancel"), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(count("/orvessa/bill/down_return"), 0, 30000);
    // Nothing is left to report the failure again when the wait would end.
    QVERIFY(!window->machineLink.heartbeatConnecting());
    // A second report would have added another message to the list, so equality shows that the
    // failure was told just once.
    QVERIFY(window->shown == failed);
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestBrevantaConnect)
#include "test_brevanta_connect.moc"
