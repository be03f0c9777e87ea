// Restart and relink of the cloud machine against the stand-ins: the restart
// button, the confirmation, the restart-status poll, the progress, the relink
// and the relaunch; the failures of each request; the restart notice and the
// settings button.
#include "MachineService.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/StreamClientProgram.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_MessageYesNoVipDialog.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using testsupport::MessageCapture;
using testsupport::ModalDriver;

namespace {

// Must match the window's notice letter for letter, since tests compare it behind the prefix
// "message:".
const QString kNotice = QStringLiteral("重启需要一至两分钟,请稍后再试!");
// init() gives it to both the window and AsynMgr. restartThroughRelink later looks for it in the
// recorded log lines, where it must not appear.
const QString kOldMachineToken = QStringLiteral("machine-old-4410");

// The main window with its boxes recorded and answered by the test; with
// realBoxes the window's own boxes open. whileOpen runs inside every box,
// where a reply can arrive while the box waits for the user.
class RestartWindow : public Brevanta
{
public:
    // Each entry starts with the kind of box, as in "message:机器繁忙". It is added before the box
    // opens, so nested boxes stand in the order of their opening.
    QStringList shown;
    // 1 accepts the restart and 0 declines it.
    int confirmAnswer = 1;
    bool realBoxes = false;
    int openBoxes = 0;
    // The deepest nesting seen since init(). A value of 1 proves that no box opened on top of
    // another.
    int mostOpenBoxes = 0;
    // Its callbacks capture locals of the running test by reference, which is why init() and
    // cleanup() both clear it.
    std::function<void()> whileOpen;

    int showMessageDialog(const QString& title, const QString& text, const QString& ok) override
    {
        shown << QStringLiteral("message:") + text;
        return box([&] { return realBoxes ? Brevanta::showMessageDialog(title, text, ok) : 1; });
    }
    int showConfirmDialog(const QString& text) override
    {
        shown << QStringLiteral("confirm:") + text;
        return box([&] { return realBoxes ? Brevanta::showConfirmDialog(text) : confirmAnswer; });
    }
    // Has no real counterpart here: the answer is 0 even with realBoxes, and the entry in shown
    // reveals that it was asked.
    int showYesNoDialog(const QString&, const QString& line1, const QString& line2,
                        const QString& ok) override
    {
        shown << QStringLiteral("yesno:%1|%2|%3").arg(line1, line2, ok);
        return box([] { return 0; });
    }

private:
    // Counts the box as open while the callback and the answer run. If the callback makes the
    // window open another, openBoxes goes from 1 to 2 and mostOpenBoxes keeps the 2 after both
    // have closed. With realBoxes the callback runs before the real box appears.
    int box(const std::function<int()>& answer)
    {
        mostOpenBoxes = qMax(mostOpenBoxes, ++openBoxes);
        if (whileOpen)
            whileOpen();
        const int result = answer();
        --openBoxes;
        return result;
    }
};

// The message is pasted in unescaped, so it must not contain quotes or backslashes.
QByteArray fail(int code, const QByteArray& message)
{
    return R"({"status":"fail","code":)" + QByteArray::number(code) + R"(,"message":")" + message + R"("})";
}

// The data argument is JSON text and not a string value: "null" becomes a JSON null. The code is
// 200 for any status, including "restarting".
QByteArray machineReply(const QByteArray& status, const QByteArray& data)
{
    return R"({"status":")" + status + R"(","code":200,"message":"ok","data":)" + data + "}";
}

// A file that cannot be opened reads as no lines, so a client that never started gives zero
// launches rather than an error.
QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Keeps the lines that begin with "args" and a tab. The tests take their number as the number of
// client starts, and the tab-separated fields as the arguments of each.
QStringList launches(const QString& path)
{
    QStringList args;
    for (const QString& line : logLines(path))
        if (line.startsWith(QLatin1String("args\t")))
            args << line;
    return args;
}

// Runs a private slot of the progress page, as its timer would.
void tick(LoginUseDialog* dialog, const char* slot)
{
    // The slot is found by name at run time, so a renamed slot fails here and not in the build.
    // The direct connection runs it before returning. A failed check leaves this helper only; the
    // test goes on to its next line.
    QVERIFY(QMetaObject::invokeMethod(dialog, slot, Qt::DirectConnection));
}

} // namespace

class TestBrevantaRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restartThroughRelink_data();
    void restartThroughRelink();
    void restartButtonDuringARestart();
    void declinedRestartKeepsTheClientStopped();
    void restartReplies_data();
    void restartReplies();
    void lostRestartRequestEndsTheRestart();
    void restartWithoutABillEndsAtOnce();
    void pollTick_data();
    void pollTick();
    void restartStatusReplies_data();
    void restartStatusReplies();
    void progressPassesNinetyNineOnceTheMachineIsBack();
    void failingPollOpensOneBoxAtATime();
    void sessionEndingCodeDuringThePollClosesTheProgress();
    void relinkReplies_data();
    void relinkReplies();
    void lostRelinkClosesTheProgress();
    void newRestartGetsANewProgress();
    void restartNoticeIsOneRealBox();
    void settingsButtonDuringARestart();
    void settingsButtons_data();
    void settingsButtons();
    void settingsDialogKeepsTheChoice();

private:
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // Counts only requests that name this test's bill, so a late one from an earlier test, which
    // had another number, does not disturb the result.
    QList<standin::Request> requests(const QByteArray& path)
    {
        QList<standin::Request> mine;
        for (const standin::Request& request : fixture.service().requestsFor(path))
            if (request.queryValue("billNo") == billNo)
                mine << request;
        return mine;
    }
    int count(const QByteArray& path) { return requests(path).size(); }
    bool marker() { return fixture.marker(); }
    // A running streaming program for the current machine.
    void launchClient();
    void showPanel();
    // Drives the progress to its end: the relink leaves once it closes.
    void runProgressOut();

    // Both services are declared before the window and so destroyed after it.
    testsupport::ServiceFixture fixture;
    standin::MachineService machine;
    std::unique_ptr<RestartWindow> window;
    QTemporaryDir dir;
    QString programLog;
    QString billNo;
    // Replies of the restart road reach the window only while set.
    bool relay = false;
    // Goes into the bill number, the session token and the log name, which makes them different
    // for every row.
    int testNumber = 0;
};

void TestBrevantaRestart::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QVERIFY(machine.start());
    QVERIFY(dir.isValid());
    window = std::make_unique<RestartWindow>();
    // The window's start-up replies would mix with those under test: only the
    // restart road's replies are relayed, and only where a test asks.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, window.get(),
                                &Brevanta::on_receiveUrlData));
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, this,
            [this](qob::MessageCatetory category, const QByteArray& bytes) {
                // Looked up for each message, so a test can switch the road on just before it
                // presses the button.
                if (relay
                    && (category == qob::MsgBillRestart || category == qob::MsgBillRestartStatus
                        || category == qob::MsgBillRelink))
                    window->on_receiveUrlData(category, bytes);
            });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
    qputenv("LUMORA_STREAMCLIENT_MODE", "silent");
}

void TestBrevantaRestart::init()
{
    ++testNumber;
    billNo = QStringLiteral("B-restart-%1").arg(testNumber);
    auto* state = qob::AsynMgr::instance();
    // Status replies below name product 32, one of these tiers, and the detail id is expected to
    // follow it.
    state->productTierIds[0] = 31;
    state->productTierIds[1] = 32;
    state->productTierIds[2] = 33;
    state->setProductId(31);
    state->setLoggedIn(true);
    state->setSessionToken(QStringLiteral("sess-restart-%1").arg(testNumber));
    state->setBillNo(billNo);
    state->setConnected(true);
    state->setRestarting(false);
    state->setClientClosing(false);
    state->setCloudGameConnect(false);
    state->setGameMode(false);
    state->setQueueMachineId(QString());
    state->setProtocol(0);
    state->setMachineId(QStringLiteral("17"));
    state->setMachineAuthToken(kOldMachineToken);
    // Not among the tier ids above, so a kept detail id can be told from one taken out of a reply.
    state->setDetailId(QStringLiteral("26"));
    // Every case runs inside a session, whatever the one before it ended.
    window->beginAttempt();
    window->userInfo[QStringLiteral("token")] = QStringLiteral("login-restart-%1").arg(testNumber);
    window->userInfo[QStringLiteral("phone")] = QStringLiteral("13800000000");
    // The window keeps its own copy of the machine's data beside the one in AsynMgr. Both are set,
    // so that a test can tell which of them a reply changed.
    window->machineAddress = QStringLiteral("127.0.0.1");
    window->machineToken = kOldMachineToken;
    window->machineId = QStringLiteral("17");
    window->startPort = QStringLiteral("9000");
    window->servicePort = machine.port();
    // Set for desktop sessions too. That none is sent there shows that the kind of session
    // decides, not a missing message.
    window->machineStartMessage = Brevanta::buildStartMessage(
        QStringLiteral("D:/games/run.exe"), QStringLiteral("13800000000"), state->sessionToken());
    window->shown.clear();
    window->confirmAnswer = 1;
    window->realBoxes = false;
    window->openBoxes = 0;
    window->mostOpenBoxes = 0;
    window->whileOpen = nullptr;
    relay = false;
    // A log of its own for each row, so a client still closing from the row before cannot add to
    // this one's launches.
    programLog = dir.filePath(QStringLiteral("program-%1.log").arg(testNumber));
    // Must be set before the client starts, since a child process gets its environment at that
    // moment.
    qputenv("LUMORA_STREAMCLIENT_LOG", programLog.toLocal8Bit());
    machine.clear();
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    // restartThroughRelink accordingly expects at least three polls, the last of which finds the
    // machine back. lostRelinkClosesTheProgress sets 0 to get there sooner.
    fixture.service().setRestartPolls(2);
}

// Qt Test also runs this after a failed row, so it must cope with a restart broken off at any
// point. The relay goes off first, so that no late reply carries the restart on.
void TestBrevantaRestart::cleanup()
{
    relay = false;
    window->whileOpen = nullptr;
    window->stopStreamClient();
    // The next row starts its own client through the same process object, so this one has to be
    // gone first.
    window->streamProcess->waitForFinished(30000);
    window->stopBillRestartTimer();
    window->closeRestartDialog();
    window->machineLink.stopStatusPoll();
    if (window->closeOptionsDialog)
        window->closeOptionsDialog->hide();
    delete window->floatingWindow;
    // showPanel() makes the panel with new and this deletes it. The null tells the window that
    // there is none, where a stale pointer would be followed.
    window->floatingWindow = nullptr;
    qob::AsynMgr::instance()->setRestarting(false);
}

// The connection server has to be up before the client starts. Waiting for the log line as well as
// the running state fixes the launch count at 1, from which a relaunch is counted.
void TestBrevantaRestart::launchClient()
{
    QVERIFY(window->startConnectionServer());
    window->launchStreamClient();
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::Running, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(launches(programLog).size(), 1, 30000);
}

void TestBrevantaRestart::showPanel()
{
    window->floatingWindow = new Floatingwindow();
    window->floatingWindow->show();
    // The details are opened so that a test can see the restart button hide them.
    window->floatingWindow->details()->show();
}

// Needs isRestarting to be false already: until then the progress holds at 99% and the first loop
// would use up its 200 steps. Page 4 shows the percentage, rising by one per tick, and page 5
// counts down from 5. When the countdown closes the page, the window asks for the relink.
void TestBrevantaRestart::runProgressOut()
{
    QVERIFY(window->restartDialog);
    LoginUseDialog* progress = window->restartDialog;
    for (int step = 0; step < 200 && progress->ui->stackedWidget->currentIndex() == 4; ++step)
        tick(progress, "on_time_update");
    QCOMPARE(progress->ui->stackedWidget->currentIndex(), 5);
    QCOMPARE(progress->ui->label_24->text(), QStringLiteral("5"));
    for (int step = 0; step < 10 && progress->isVisible(); ++step)
        tick(progress, "on_update_timer");
    QVERIFY(!progress->isVisible());
}

// ---- the whole road ----

void TestBrevantaRestart::restartThroughRelink_data()
{
    QTest::addColumn<bool>("cloudGame");
    QTest::addColumn<bool>("startMessage");
    QTest::addColumn<int>("startFrames");
    QTest::newRow("cloud desktop") << false << true << 0;
    QTest::newRow("cloud game") << true << true << 1;
    QTest::newRow("cloud game without a start message") << true << false << 0;
}

void TestBrevantaRestart::restartThroughRelink()
{
    QFETCH(bool, cloudGame);
    QFETCH(bool, startMessage);
    QFETCH(int, startFrames);
    auto* state = qob::AsynMgr::instance();
    state->setCloudGameConnect(cloudGame);
    if (!startMessage)
        window->machineStartMessage.clear();
    // Copied now to show later that the restart neither changed nor rebuilt the message.
    const QByteArray storedStart = window->machineStartMessage;
    launchClient();
    showPanel();
    MessageCapture capture;
    relay = true;

    // Returns with the progress on screen while the request is still under way, so the checks down
    // to the page number need no waiting.
    window->on_pushRestartWI();
    QCOMPARE(window->shown, QStringList{"confirm:重启云电脑？"});
    QVERIFY(window->floatingWindow->details()->isHidden());
    QVERIFY(state->isClientClosing());
    QVERIFY(state->isRestarting());
    QVERIFY(window->restartDialog && window->restartDialog->isVisible());
    QCOMPARE(window->restartDialog->ui->stackedWidget->currentIndex(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);

    // Accepted: the poll runs once a second until the machine is back.
    QTRY_VERIFY_WITH_TIMEOUT(window->restartPollTimer->isActive(), 30000);
    QCOMPARE(window->restartPollTimer->interval(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!state->isRestarting(), 30000);
    QVERIFY(!window->restartPollTimer->isActive());
    QCOMPARE(count("/orvessa/bill/restart"), 1);
    const standin::Request restart = requests("/orvessa/bill/restart").first();
    QCOMPARE(restart.verb, QByteArray("POST"));
    // The bill number travels in the query, where requests() finds it. The request has neither a
    // token header nor a body.
    QVERIFY(!restart.hasHeader("token"));
    QVERIFY(restart.body.isEmpty());
    QVERIFY(count("/orvessa/bill/restart-status") >= 3);

    // The machine as it came back; the machine link and start message stay.
    QCOMPARE(window->machineAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(window->machineToken, QStringLiteral("machine-auth-restarted-7730"));
    QCOMPARE(window->machineId, QStringLiteral("2042"));
    QCOMPARE(window->startPort, QStringLiteral("8777"));
    QCOMPARE(state->machineId(), QStringLiteral("2042"));
    QCOMPARE(state->machineAuthToken(), QStringLiteral("machine-auth-restarted-7730"));
    QCOMPARE(state->detailId(), QStringLiteral("26"));
    QCOMPARE(window->servicePort, int(machine.port()));
    QCOMPARE(window->machineStartMessage, storedStart);
    // The machine being back does not start the client by itself: the relaunch waits for the
    // progress to run out and for the relink.
    QVERIFY(launches(programLog).size() == 1);

    // The progress runs out, asks for the relink, and its reply relaunches.
    runProgressOut();
    // The countdown merely hides the progress; the window lets go of it when the relink reply
    // arrives.
    QTRY_VERIFY_WITH_TIMEOUT(!window->restartDialog, 30000);
    QCOMPARE(count("/orvessa/bill/relink"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(launches(programLog).size(), 2, 30000);
    const QStringList args = launches(programLog).last().split('\t');
    // The value follows its flag. If the flag were missing, indexOf() would give -1 and the field
    // read would be number 0, "args", so the comparison fails cleanly.
    QCOMPARE(args.at(args.indexOf("--token") + 1), QStringLiteral("machine-auth-restarted-7730"));
    QCOMPARE(args.at(args.indexOf("--startport") + 1), QStringLiteral("8777"));
    QCOMPARE(args.at(args.indexOf("--ipaddress") + 1), QStringLiteral("127.0.0.1"));
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::Running, 30000);

    // In the rows expecting no frame the next check passes at once, so anything still on its way
    // must have had its chance before it.
    QVERIFY(marker());
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), startFrames, 30000);
    if (startFrames) {
        QCOMPARE(machine.frames().first().type, quint16(72));
        // The stored message goes out again byte for byte, even though the machine now has a new
        // token.
        QCOMPARE(machine.frames().first().body, storedStart);
        QVERIFY(window->machineLink.statusPoll().isActive());
    }
    QVERIFY(window->shown.size() == 1);
    // The whole course handles both machine tokens and the session token, and none of them may
    // turn up in the log.
    for (const QString& line : capture.messages()) {
        QVERIFY2(!line.contains("machine-auth-restarted-7730"), qPrintable(line));
        QVERIFY2(!line.contains(kOldMachineToken), qPrintable(line));
        QVERIFY2(!line.contains(state->sessionToken()), qPrintable(line));
    }
}

// A second press gets the notice and nothing more. The running restart is noticed before the
// confirmation and before the client is told to close, so the client keeps running.
void TestBrevantaRestart::restartButtonDuringARestart()
{
    launchClient();
    showPanel();
    qob::AsynMgr::instance()->setRestarting(true);
    window->on_pushRestartWI();
    QCOMPARE(window->shown, QStringList{"message:" + kNotice});
    QVERIFY(window->floatingWindow->details()->isHidden());
    QVERIFY(!qob::AsynMgr::instance()->isClientClosing());
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/restart"));
    QCOMPARE(window->streamProcess->state(), QProcess::Running);
    QCOMPARE(launches(programLog).size(), 1);
}

// The client is stopped whatever the answer is. Declining leaves it stopped, with the closing mark
// still set and no new launch.
void TestBrevantaRestart::declinedRestartKeepsTheClientStopped()
{
    launchClient();
    window->confirmAnswer = 0;
    window->on_pushRestartWI();
    QCOMPARE(window->shown, QStringList{"confirm:重启云电脑？"});
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    auto* state = qob::AsynMgr::instance();
    QVERIFY(!state->isRestarting());
    QVERIFY(state->isClientClosing());
    QVERIFY(!window->restartDialog);
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/restart"));
    QCOMPARE(launches(programLog).size(), 1);
}

// ---- failures of the restart request ----

void TestBrevantaRestart::restartReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("restarting");
    // False where the code in the reply ends the session, which empties the bill number and drops
    // the connected state.
    QTest::addColumn<bool>("sessionOn");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("fail") << fail(60001, "机器繁忙") << false << true
                          << QStringList{"confirm:重启云电脑？", "message:机器繁忙"};
    // Code 50009 ends the session without a box of its own, so the confirmation remains the only
    // one shown.
    QTest::newRow("fail ending the session")
        << fail(50009, "x") << false << false << QStringList{"confirm:重启云电脑？"};
    // Only "fail" is a refusal: anything else starts the poll.
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << true << true
                              << QStringList{"confirm:重启云电脑？"};
    QTest::newRow("success") << machineReply("success", "null") << true << true
                             << QStringList{"confirm:重启云电脑？"};
}

void TestBrevantaRestart::restartReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, restarting);
    QFETCH(bool, sessionOn);
    QFETCH(QStringList, shown);
    fixture.service().script("/orvessa/bill/restart", standin::Reply::raw(body, "application/json"));
    relay = true;
    window->on_pushRestartWI();
    auto* state = qob::AsynMgr::instance();
    // Right after the press the restart is on and the poll is not yet running, so neither side
    // holds. A refusal makes the second true, any other reply the first.
    QTRY_COMPARE_WITH_TIMEOUT(window->restartPollTimer->isActive() || !state->isRestarting(), true, 30000);
    QCOMPARE(state->isRestarting(), restarting);
    QCOMPARE(window->restartPollTimer->isActive(), restarting);
    // A refusal takes the progress away together with the restart; otherwise it stays up for the
    // poll.
    QCOMPARE(bool(window->restartDialog), restarting);
    QCOMPARE(window->shown, shown);
    QCOMPARE(state->billNo().isEmpty(), !sessionOn);
    QCOMPARE(state->isConnected(), sessionOn);
}

// The connection is dropped without an answer. That ends the restart without any poll, but is not
// taken as the end of the session.
void TestBrevantaRestart::lostRestartRequestEndsTheRestart()
{
    fixture.service().script("/orvessa/bill/restart", standin::Reply::dropped());
    relay = true;
    window->on_pushRestartWI();
    auto* state = qob::AsynMgr::instance();
    // The loss is reported through the event loop, so at this point the restart still counts as
    // running.
    QVERIFY(state->isRestarting());
    QTRY_VERIFY_WITH_TIMEOUT(!state->isRestarting(), 30000);
    QVERIFY(!window->restartDialog);
    QVERIFY(!window->restartPollTimer->isActive());
    // Read by the service, it may have restarted the machine: never sent again.
    QVERIFY(fixture.marker());
    QCOMPARE(count("/orvessa/bill/restart"), 1);
    // The session itself goes on.
    QCOMPARE(state->billNo(), billNo);
}

// The user is asked as usual, but the restart ends inside the same call, so the checks need no
// waiting.
void TestBrevantaRestart::restartWithoutABillEndsAtOnce()
{
    // A session whose bill-begin reply named no bill.
    qob::AsynMgr::instance()->setBillNo(QString());
    window->on_pushRestartWI();
    QCOMPARE(window->shown, QStringList{"confirm:重启云电脑？"});
    QVERIFY(!qob::AsynMgr::instance()->isRestarting());
    QVERIFY(!window->restartDialog);
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/restart"));
}

// ---- the poll ----

void TestBrevantaRestart::pollTick_data()
{
    // An empty value keeps the bill from init(), "none" clears it, and anything else is set as it
    // stands. "0000" counts as no bill.
    QTest::addColumn<QString>("bill");
    QTest::addColumn<int>("sent");
    QTest::newRow("running bill") << "" << 1;
    // The session ended meanwhile: nothing can answer the restart any more.
    QTest::newRow("no bill") << "none" << 0;
    QTest::newRow("bill 0000") << "0000" << 0;
}

void TestBrevantaRestart::pollTick()
{
    QFETCH(QString, bill);
    QFETCH(int, sent);
    auto* state = qob::AsynMgr::instance();
    if (bill == "none")
        state->setBillNo(QString());
    else if (!bill.isEmpty())
        state->setBillNo(bill);
    state->setRestarting(true);
    window->showRestartDialog();
    window->startBillRestartTimer();
    // Checked before the timer is set to one hour, as after that it would be active whatever
    // startBillRestartTimer() had done.
    QVERIFY(window->restartPollTimer->isActive());
    // Only the tick below may poll, however slowly the machine gets to the count.
    window->restartPollTimer->start(3600 * 1000);
    window->handleBillrestartTimeout();
    QVERIFY(marker());
    QCOMPARE(count("/orvessa/bill/restart-status"), sent);
    // A tick that finds no bill ends the restart itself: the mark, the timer and the progress go
    // together, since a poll left running could never finish.
    QCOMPARE(state->isRestarting(), sent == 1);
    QCOMPARE(window->restartPollTimer->isActive(), sent == 1);
    QCOMPARE(bool(window->restartDialog), sent == 1);
    if (sent) {
        const standin::Request poll = requests("/orvessa/bill/restart-status").first();
        QCOMPARE(poll.verb, QByteArray("POST"));
        QVERIFY(!poll.hasHeader("token"));
    }
}

// Each row gives the five values expected after one status reply and says whether the restart is
// still on. Only "success" replaces the machine's data and ends it.
void TestBrevantaRestart::restartStatusReplies_data()
{
    QTest::addColumn<bool>("restarting");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("assignment"); // address, token, machine id, start port, detail id
    QTest::addColumn<bool>("restartingAfter");
    QTest::addColumn<QStringList>("shown");
    const QByteArray back =
        R"({"ipAddress":"10.1.1.9","authToken":"tok-new","machineId":88,"productId":32,"port":9008})";
    const QStringList unchanged{"127.0.0.1", kOldMachineToken, "17", "9000", "26"};
    // The start port is the reply's port less 8, so 9008 gives 9000. That equals the starting
    // value, so in these rows the other four values show the change. The detail id comes from
    // productId.
    const QStringList replaced{"10.1.1.9", "tok-new", "88", "9000", "32"};
    QTest::newRow("success while restarting")
        << true << machineReply("success", back) << replaced << false << QStringList();
    // The new data is taken even when no restart is on, but then the poll timer is left running.
    QTest::newRow("success outside a restart")
        << false << machineReply("success", back) << replaced << false << QStringList();
    // A refusal in answer to a poll is told to the user without ending the restart, unlike a
    // refusal of the restart request itself.
    QTest::newRow("fail") << true << fail(60002, "重启失败") << unchanged << true
                          << QStringList{"message:重启失败"};
    QTest::newRow("still restarting")
        << true << machineReply("restarting", "null") << unchanged << true << QStringList();
    QTest::newRow("no status") << true << QByteArray(R"({"data":{"port":9008}})") << unchanged << true
                               << QStringList();
    QTest::newRow("not JSON") << true << QByteArray("{\"status\":\"success\"") << unchanged << true
                              << QStringList();
    // Numbers sent as strings, and missing keys, read as 0 and empty.
    QTest::newRow("numbers as strings")
        << true
        << machineReply("success",
                        R"({"ipAddress":"10.1.1.9","machineId":"88","productId":"32","port":"9008"})")
        << QStringList{"10.1.1.9", "", "0", "-8", "0"} << false << QStringList();
}

void TestBrevantaRestart::restartStatusReplies()
{
    QFETCH(bool, restarting);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, assignment);
    QFETCH(bool, restartingAfter);
    QFETCH(QStringList, shown);
    auto* state = qob::AsynMgr::instance();
    state->setRestarting(restarting);
    if (restarting)
        window->showRestartDialog();
    // Started in every row, also outside a restart, to show when a reply stops it and when it does
    // not.
    window->startBillRestartTimer();

    reply(qob::MsgBillRestartStatus, body);
    QCOMPARE((QStringList{window->machineAddress, window->machineToken, window->machineId, window->startPort,
                          state->detailId()}),
             assignment);
    QCOMPARE(state->machineId(), assignment.at(2));
    // The store reads an empty token as "0000".
    QCOMPARE(state->machineAuthToken(),
             assignment.at(1).isEmpty() ? QStringLiteral("0000") : assignment.at(1));
    QCOMPARE(state->isRestarting(), restartingAfter);
    // The poll stops only when it ends a restart.
    QCOMPARE(window->restartPollTimer->isActive(), restartingAfter || !restarting);
    QCOMPARE(window->shown, shown);
    // The port in the reply moves the start port and must not touch the service port.
    QCOMPARE(window->servicePort, int(machine.port()));
    // The progress stays for the relink to close.
    QCOMPARE(bool(window->restartDialog), restarting);
}

// The percentage runs on ticks and not on real progress, so it must not pass 99 before the machine
// is back. 150 ticks are well over what 99 steps need, and the page still holds.
void TestBrevantaRestart::progressPassesNinetyNineOnceTheMachineIsBack()
{
    auto* state = qob::AsynMgr::instance();
    state->setRestarting(true);
    window->showRestartDialog();
    LoginUseDialog* progress = window->restartDialog;
    for (int step = 0; step < 150; ++step)
        tick(progress, "on_time_update");
    QCOMPARE(progress->ui->stackedWidget->currentIndex(), 4);
    QCOMPARE(progress->ui->label_21->text(), QStringLiteral("重启中99%"));

    reply(qob::MsgBillRestartStatus,
          machineReply("success", R"({"ipAddress":"127.0.0.1","authToken":"t","machineId":5,"port":9008})"));
    QVERIFY(!state->isRestarting());
    // Two ticks are enough to leave the 99% behind and reach the countdown page.
    tick(progress, "on_time_update");
    tick(progress, "on_time_update");
    QCOMPARE(progress->ui->stackedWidget->currentIndex(), 5);
}

// The poll keeps ticking while a failure box waits for the user. Further failures and presses of
// the buttons in that time must be dropped and not pile up boxes.
void TestBrevantaRestart::failingPollOpensOneBoxAtATime()
{
    auto* state = qob::AsynMgr::instance();
    state->setRestarting(true);
    window->showRestartDialog();
    window->startBillRestartTimer();
    bool progressHidden = false;
    window->whileOpen = [&] {
        // Noted while the box is open, because the progress is shown again by the time the reply
        // returns.
        progressHidden = window->restartDialog->isHidden();
        // The next ticks fail too, and the user presses the restart button.
        window->whileOpen = nullptr;
        for (int i = 0; i < 3; ++i)
            reply(qob::MsgBillRestartStatus, fail(60002, "重启失败"));
        window->onUserRestartView();
        window->on_pushRestartWI();
    };
    reply(qob::MsgBillRestartStatus, fail(60002, "重启失败"));
    QCOMPARE(window->mostOpenBoxes, 1);
    QCOMPARE(window->shown, QStringList{"message:重启失败"});
    QVERIFY(progressHidden);
    // Once the box is closed the progress is back and the poll goes on.
    QVERIFY(window->restartDialog && window->restartDialog->isVisible());
    QVERIFY(window->restartPollTimer->isActive());
    QVERIFY(state->isRestarting());

    // With the first box closed, a new failure is told again: shown grows to 2 while the nesting
    // stays at 1.
    reply(qob::MsgBillRestartStatus, fail(60002, "重启失败"));
    QCOMPARE(window->shown.size(), 2);
    QCOMPARE(window->mostOpenBoxes, 1);
}

// The inner reply ends the session while the outer one still waits in its box. When that box
// closes, the window must not bring the progress back, as it does after an ordinary failure.
void TestBrevantaRestart::sessionEndingCodeDuringThePollClosesTheProgress()
{
    auto* state = qob::AsynMgr::instance();
    state->setRestarting(true);
    window->showRestartDialog();
    window->startBillRestartTimer();
    // Even while another box of the road is open.
    window->whileOpen = [&] {
        window->whileOpen = nullptr;
        // Ends the session without a box, so shown keeps the single message of the outer failure.
        reply(qob::MsgBillRestartStatus, fail(50010, "x"));
    };
    reply(qob::MsgBillRestartStatus, fail(60002, "重启失败"));
    QCOMPARE(window->shown, QStringList{"message:重启失败"});
    QVERIFY(!state->isRestarting());
    QVERIFY(!window->restartPollTimer->isActive());
    QVERIFY(!window->restartDialog);
    QVERIFY(state->billNo().isEmpty());
    QVERIFY(!state->isConnected());
}

// ---- the relink ----

void TestBrevantaRestart::relinkReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("shown");
    // Used both as the expected number of launches and as a yes or no for the relaunch.
    QTest::addColumn<int>("launched");
    QTest::newRow("success") << machineReply("success", "null") << QStringList() << 1;
    // The size is given because the literal starts with a zero byte and would otherwise read as
    // empty. Like the restart, the relink is refused by "fail" alone, so unreadable bytes still
    // relaunch.
    QTest::newRow("not JSON") << QByteArray("\x00\x01", 2) << QStringList() << 1;
    QTest::newRow("fail") << fail(60003, "重连失败") << QStringList{"message:重连失败"} << 0;
}

void TestBrevantaRestart::relinkReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, shown);
    QFETCH(int, launched);
    // launchClient() is not used here, so the connection server the relaunch needs is started by
    // hand.
    QVERIFY(window->startConnectionServer());
    window->showRestartDialog();
    reply(qob::MsgBillRelink, body);
    QVERIFY(!window->restartDialog);
    QCOMPARE(window->shown, shown);
    if (launched)
        QTRY_COMPARE_WITH_TIMEOUT(launches(programLog).size(), launched, 30000);
    // A process that is still starting counts as launched too.
    QCOMPARE(window->streamProcess->state() != QProcess::NotRunning, launched == 1);
    QCOMPARE(launches(programLog).size(), launched);
    // A desktop session sends no start message.
    QVERIFY(marker());
    QVERIFY(machine.frames().isEmpty());
}

void TestBrevantaRestart::lostRelinkClosesTheProgress()
{
    fixture.service().script("/orvessa/bill/relink", standin::Reply::dropped());
    // The first poll already finds the machine back, which keeps the way to the relink short.
    fixture.service().setRestartPolls(0);
    relay = true;
    window->on_pushRestartWI();
    QTRY_VERIFY_WITH_TIMEOUT(!qob::AsynMgr::instance()->isRestarting(), 30000);
    runProgressOut();
    QTRY_VERIFY_WITH_TIMEOUT(!window->restartDialog, 30000);
    // Only a lower bound: the test allows the relink to be sent more than once, whereas the
    // restart request must go out exactly once.
    QVERIFY(count("/orvessa/bill/relink") >= 1);
    QVERIFY(launches(programLog).isEmpty());
}

void TestBrevantaRestart::newRestartGetsANewProgress()
{
    // A restart whose session ended before its relink leaves a progress that
    // has run out; the next restart must not show that one.
    auto* state = qob::AsynMgr::instance();
    state->setRestarting(true);
    window->showRestartDialog();
    // Cleared before the progress runs out, since it would otherwise stop at 99%.
    state->setRestarting(false);
    runProgressOut();
    // The relay is off, so no relink reply reaches the window and the finished progress stays
    // behind as the leftover this test needs.
    QVERIFY(window->restartDialog);

    window->on_pushRestartWI();
    QVERIFY(window->restartDialog && window->restartDialog->isVisible());
    QCOMPARE(window->restartDialog->ui->stackedWidget->currentIndex(), 4);
    LoginUseDialog* progress = window->restartDialog;
    tick(progress, "on_time_update");
    // The first tick shows 1%, so the new progress counts from the start and did not take over the
    // old figure.
    QCOMPARE(progress->ui->label_21->text(), QStringLiteral("重启中1%"));
}

// ---- the notice and the settings button ----

void TestBrevantaRestart::restartNoticeIsOneRealBox()
{
    showPanel();
    // Opens the window's own boxes, to check the text the user really sees and that a second
    // notice does not open over it.
    window->realBoxes = true;
    qob::AsynMgr::instance()->setRestarting(true);
    ModalDriver driver;
    QStringList texts;
    bool onlyOne = false;
    // Must be set up before the box opens: the call below does not return until the box is closed,
    // and this callback is what closes it.
    driver.onNextModal([&](QWidget* box) {
        texts = ModalDriver::texts(box);
        // Pressed again while the notice is open.
        window->onUserRestartView();
        window->on_show_bootup();
        // Compared after both repeated presses, so a second box opened by either would be the
        // active one here.
        onlyOne = ModalDriver::activeModal() == box;
        QVERIFY(ModalDriver::press(box, "pushButton_6"));
    });
    window->on_show_bootup();
    QVERIFY(driver.allHandled());
    QVERIFY2(texts.contains(kNotice), qPrintable(texts.join('|')));
    QVERIFY(onlyOne);
    QCOMPARE(window->shown, QStringList{"message:" + kNotice});
    QVERIFY(window->floatingWindow->details()->isHidden());
    QVERIFY(!window->closeOptionsDialog || window->closeOptionsDialog->isHidden());
    QTRY_VERIFY(!ModalDriver::activeModal());
}

// The settings button gives the restart notice instead of the settings. The dialog may already
// exist from an earlier test, so its pointer is compared with the one before and not with null.
void TestBrevantaRestart::settingsButtonDuringARestart()
{
    qob::AsynMgr::instance()->setRestarting(true);
    MessageYesNoVipDialog* before = window->closeOptionsDialog;
    window->ui.pushButton_4->click();
    QCOMPARE(window->shown, QStringList{"message:" + kNotice});
    QCOMPARE(window->closeOptionsDialog.data(), before);
    QVERIFY(!before || before->isHidden());
}

void TestBrevantaRestart::settingsButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("confirm") << "pushButton_4";
    QTest::newRow("close icon") << "pushButton";
    QTest::newRow("cancel") << "pushButton_17";
}

void TestBrevantaRestart::settingsButtons()
{
    QFETCH(QString, button);
    window->ui.pushButton_4->click();
    MessageYesNoVipDialog* dialog = window->closeOptionsDialog;
    QVERIFY(dialog && dialog->isVisible());
    // The default choice. It holds here because settingsDialogKeepsTheChoice puts it back when it
    // is done.
    QVERIFY(dialog->ui->radioButton->isChecked());
    QVERIFY(window->windowMask->isVisible());
    const QRect frame(window->x(), window->y(), window->width(), window->height());
    // The expected place is worked out from the same frame and desktop size by the window's own
    // function, so the test depends on no screen size.
    QCOMPARE(dialog->pos(), Brevanta::popupPosition(frame, dialog->size(), window->desktopWidth,
                                                    window->desktopHeight, true));
    QVERIFY(window->shown.isEmpty());
    // Looked up inside the dialog, whose pushButton_4 is a different button from the one of the
    // same name in the window.
    dialog->findChild<QPushButton*>(button)->click();
    QVERIFY(dialog->isHidden());
}

void TestBrevantaRestart::settingsDialogKeepsTheChoice()
{
    window->on_show_bootup();
    MessageYesNoVipDialog* dialog = window->closeOptionsDialog;
    QVERIFY(dialog);
    dialog->ui->radioButton_2->setChecked(true);
    dialog->ui->pushButton_4->click();
    window->on_show_bootup();
    // The dialog is hidden and shown again, not rebuilt, and that is how the choice survives.
    QCOMPARE(window->closeOptionsDialog.data(), dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->ui->radioButton_2->isChecked());
    QVERIFY(!dialog->ui->radioButton->isChecked());
    // The choice goes back for the other tests' close roads.
    dialog->ui->radioButton->setChecked(true);
}

QTEST_MAIN(TestBrevantaRestart)
#include "test_brevanta_restart.moc"
