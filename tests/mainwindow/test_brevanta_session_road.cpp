// The whole session road in one run, every reply the stand-in's and handled by
// the window's own dispatcher: phone sign-in, a zone, connect, the machine and
// the streaming program, the bill's begin, a charge, leaving with its summary
// and the tear-down. Afterwards neither the session token nor the machine
// token may be in the pipe log or the debug output, and a second tear-down
// sends no bill request.
// Then the roads that fail: a late bill-begin reply, the closing reply, a
// streaming program that ends on its own, the machine link's sockets and the
// session's windows closed from outside. Each ends in a state from which the
// next connect press runs the road again.
#include "Account.h"
#include "MachineService.h"
#include "PushChannel.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "framework/checkbtn.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DataReceive.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "session/StreamClientProgram.h"
#include "ui_Brevanta.h"
#include "ui_DetailsDialog.h"
#include "ui_LoginDialog.h"
#include "ui_LoginUseDialog.h"

#include "GuiHold.h"
#include "ModalDriver.h"
#include "RecordingWindow.h"
#include "TestSupport.h"
#include "WindowManagerClose.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

#include <csignal>
#include <functional>
#include <utility>

#include <sys/types.h>

// A step of a road that checks as it goes: the test stops where it failed.
#define ROAD_STEP(step)                                                                                      \
    do {                                                                                                     \
        step;                                                                                                \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

namespace {

const QString kSessionToken = QStringLiteral("demo-session-token-7f3a9c");
const QString kMachineToken = QStringLiteral("machine-road-secret-3141");

// Answers the road's questions the way a user who goes through with it does.
class RoadWindow : public testsupport::ShowingWindow
{
public:
    int showCoinBillingConfirm(const QString& zone, const QString&) override
    {
        shown << QStringLiteral("coin:") + zone;
        return 1;
    }
    int showCycleCardConfirm(const QString& zone, const QString&) override
    {
        shown << QStringLiteral("cycle:") + zone;
        return 1;
    }
    int showLeaveConfirm() override
    {
        shown << QStringLiteral("leave?");
        // What happens while the confirmation is open.
        if (whileLeaveConfirm)
            std::exchange(whileLeaveConfirm, nullptr)();
        return 1;
    }
    int showConfirmDialog(const QString& text) override
    {
        shown << QStringLiteral("confirm:") + text;
        return 1;
    }
    int showQueueReadyDialog() override
    {
        shown << QStringLiteral("queue ready");
        return 1;
    }
    int showSessionSummary(const QString& cost, const QString& timeText) override
    {
        shown << QStringLiteral("summary:%1|%2").arg(cost, timeText);
        return 0;
    }

    std::function<void()> whileLeaveConfirm;
};

// Whether a widget has painted since this was made.
class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen |= event->type() == QEvent::Paint;
        return false;
    }
    bool seen = false;
};

} // namespace

class TestBrevantaSessionRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeRoad();

    void lateBillBeginClosesItsBill();
    void closingReplyMakesNoBillCurrent();
    void programEndsAfterLinkUp();
    void programEndsBeforeLinkUp();
    void machineSocketsEndWithTheSession();
    void sessionWindowClosedFromOutside_data();
    void sessionWindowClosedFromOutside();
    void restartEndsWithItsSession_data();
    void restartEndsWithItsSession();
    void distributionReplyOfALeftAttempt_data();
    void distributionReplyOfALeftAttempt();
    void queueReplyOfALeftQueue_data();
    void queueReplyOfALeftQueue();
    void leavePressBeforeTheBill();

private:
    // The machine the service hands out: the stand-in machine's port, a game.
    standin::Reply machineHandedOut()
    {
        return standin::Reply::success(QJsonObject{{"needQueue", 0},
                                                   {"queueNum", 0},
                                                   {"ipAddress", "127.0.0.1"},
                                                   {"authToken", kMachineToken},
                                                   {"machineId", 17},
                                                   {"productId", 26},
                                                   {"port", 9008},
                                                   {"servicePort", int(machine.port())},
                                                   {"gamePath", "C:/games/road.exe"}});
    }
    int operating(const QString& status)
    {
        int n = 0;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/bill/operating"))
            n += request.queryValue("status") == status;
        return n;
    }
    // Runs a step of the client and adds the time it took to the road's.
    template <typename Step>
    void timed(Step step)
    {
        QElapsedTimer clock;
        clock.start();
        step();
        clientNs += clock.nsecsElapsed();
    }

    // ---- the failure roads ----
    // Signed in by phone, the standard zone chosen, the request log empty.
    void readyToConnect();
    // The connect button pressed with the streaming program in that mode.
    void pressConnect(const QByteArray& mode);
    // Pressed, and the session billed with its floating button.
    void billedSession();
    // "注销下机" on the main window, the leave confirmed, the tear-down run.
    void leaveSession();
    // Nothing of the session is left: no window, server, channel, program,
    // bill or machine connection.
    void endsClean();
    // A new press runs the road to a billed session, which is then left.
    void connectsAgain();
    int closing(const QString& billNo)
    {
        int n = 0;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/bill/operating"))
            n += request.queryValue("status") == QLatin1String("2") && request.queryValue("billNo") == billNo;
        return n;
    }
    // The replies of every bill/operating request sent so far have been handled.
    bool operatingAnswered() const { return !qob::HttpMgr::instance()->hasPending(qob::MsgBillOperating); }
    QWidget* sessionWindow(const QString& name) const;
    // The queue cancels sent, the fixture's markers (which are cancels too) apart.
    int cancels()
    {
        int n = 0;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/machine/cancel"))
            n += request.header("token") != "marker";
        return n;
    }
    // "切换账号", "退出登录" confirmed, or the service's word that the
    // session has expired.
    void signOut(const QString& how);
    // Nothing of an attempt started: no start message, no status poll, no
    // save-module report, no program, no message.
    void nothingStarted();
    quint32 clickClock = 0;

    testsupport::ServiceFixture fixture;
    standin::MachineService machine;
    std::unique_ptr<testsupport::MessageCapture> capture;
    std::unique_ptr<RoadWindow> window;
    // The GUI thread's longest hold at each step of the whole road.
    std::unique_ptr<testsupport::GuiHold> hold;
    // Between the connect press and the price reply: each other reply is a
    // step of its own.
    bool lateReplies = false;
    QTemporaryDir dir;
    QString programLog;
    qint64 clientNs = 0;
    // The service's clock: it moves only where a step says. Read on the
    // stand-in's thread.
    std::atomic<qint64> serviceClockMs{QDateTime(QDate(2026, 12, 16), QTime(20, 0, 0)).toMSecsSinceEpoch()};
    void advanceServiceClock(int seconds) { serviceClockMs += qint64(seconds) * 1000; }
};

void TestBrevantaSessionRoad::initTestCase()
{
    capture = std::make_unique<testsupport::MessageCapture>();
    platform::installFontSubstitutions();
    // The stand-in on a thread of its own: the holds are the client's.
    QVERIFY2(fixture.start(testsupport::ServiceFixture::Thread::OwnThread), qPrintable(fixture.error()));
    QVERIFY(machine.start());
    QVERIFY(dir.isValid());
    QFile::remove(QStringLiteral("PipeLog.log"));
    programLog = dir.filePath(QStringLiteral("program.log"));
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
    qputenv("LUMORA_STREAMCLIENT_LOG", programLog.toLocal8Bit());
    qputenv("LUMORA_STREAMCLIENT_MODE", "connect");
    qputenv("LUMORA_STREAMCLIENT_LATENCY", "12,15");

    fixture.service().script("/orvessa/machine/distribution", machineHandedOut());
    fixture.service().account().setClock([this] { return QDateTime::fromMSecsSinceEpoch(serviceClockMs); });
    // The standard zone's nodes: the loopback one, and where an unanswered
    // network is at hand three more whose nine addresses never answer.
    QJsonArray nodes{
        QJsonObject{{"nodeId", 1}, {"name", "华南一区"}, {"publicIp", "127.0.0.1"}, {"isQueue", false}}};
    if (!testsupport::unansweredAddress(1).isEmpty()) {
        for (int node = 0; node < 3; ++node)
            nodes.append(QJsonObject{{"nodeId", 3 + node},
                                     {"name", "华南一区"},
                                     {"publicIp", testsupport::unansweredAddress(3 * node + 1)},
                                     {"ydPublicIp", testsupport::unansweredAddress(3 * node + 2)},
                                     {"ltPublicIp", testsupport::unansweredAddress(3 * node + 3)},
                                     {"isQueue", false}});
    } else {
        qInfo("no unanswered network here: the nodes' probes are all answered");
    }
    fixture.service().script("/orvessa/machine/getNetWorkServer", standin::Reply::success(nodes));

    window = std::make_unique<RoadWindow>();
    // The road's replies go through the window's own dispatcher, timed.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, window.get(),
                                &Brevanta::on_receiveUrlData));
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, window.get(),
            [this](qob::MessageCatetory category, const QByteArray& bytes) {
                static const QMap<qob::MessageCatetory, QString> road{
                    {qob::MsgMachinePrice, "price reply"},
                    {qob::MsgBillSufficient, "balance reply"},
                    {qob::MsgMachineDistribution, "distribution reply"},
                    {qob::MsgBillBegin, "bill-begin reply"},
                    {qob::MsgBillOperating, "charge reply"},
                    {qob::MsgBillDownReturn, "leave reply"}};
                // The sign-in's late replies that land after the connect press.
                static const QMap<qob::MessageCatetory, QString> late{
                    {qob::MsgUserInfo, "user-info reply"},
                    {qob::MsgUserBalance, "user-balance reply"},
                    {qob::MsgProductProducts, "products reply"},
                    {qob::MsgProductLastProduct, "last-product reply"},
                    {qob::MsgProductDeployDetail, "deploy-detail reply"},
                    {qob::MsgRechargeUserIntegral, "points reply"},
                    {qob::MsgUserViprules, "VIP-rules reply"},
                    {qob::MsgUserInformation, "user-message reply"},
                    {qob::MsgUserUpgradeInfo, "upgrade-info reply"},
                    {qob::MsgIndexInviteInfo, "invite-info reply"},
                    {qob::MsgIndexPopupWindowActivity, "activity reply"},
                    {qob::MsgSignActivityStatus, "sign-activity reply"},
                    {qob::MsgSignTodayStatus, "today-status reply"},
                    {qob::MsgGameLibraryGamesPage, "games reply"},
                    {qob::MsgIndexUnreadCount, "unread-count reply"}};
                if (!road.contains(category)) {
                    if (hold && lateReplies)
                        hold->step(late.value(category, QStringLiteral("reply %1").arg(int(category))));
                    window->on_receiveUrlData(category, bytes);
                    return;
                }
                lateReplies = false;
                if (hold)
                    hold->step(road.value(category));
                timed([&] { window->on_receiveUrlData(category, bytes); });
            });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaSessionRoad::wholeRoad()
{
    auto* state = qob::AsynMgr::instance();
    hold = std::make_unique<testsupport::GuiHold>(QStringLiteral("sign-in"));

    // Sign in by phone.
    QVERIFY(testsupport::pressPhoneLogIn(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && window->getToken() == kSessionToken, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->zoneProductIds[0] != 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->cardYearConfirm, 30000);

    // The standard zone, then its connect button.
    hold->step(QStringLiteral("zone press"));
    // Its page painted before the next press, as a user's eye would have it.
    PaintSeen zonePage(window->ui.stackedWidget_4->widget(0));
    QSignalSpy nodesShown(window.get(), &Brevanta::nodeLatencyShown);
    window->ui.With_low_bt->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.stackedWidget_4->currentIndex(), 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(zonePage.seen, 30000);
    QCOMPARE(state->productId(), window->zoneProductIds[0]);
    // The zone's nodes measured, and again at "刷新": the loopback node
    // answers, the others (where this runs in a namespace of its own) never.
    QTRY_COMPARE_WITH_TIMEOUT(nodesShown.size(), 1, 30000);
    QCOMPARE(state->nodeIp(), QStringLiteral("127.0.0.1"));
    hold->step(QStringLiteral("node refresh"));
    window->ui.updatebt->click();
    QTRY_COMPARE_WITH_TIMEOUT(nodesShown.size(), 2, 30000);
    QCOMPARE(state->nodeIp(), QStringLiteral("127.0.0.1"));
    hold->step(QStringLiteral("connect press"));
    lateReplies = true;
    timed([&] { window->ui.Solvane_pushConnectWI->click(); });

    // Price, balance check, confirmation, the machine; the program links up
    // and the bill begins.
    QTRY_VERIFY_WITH_TIMEOUT(window->floatingWindow, 60000);
    QCOMPARE(window->shown, QStringList{"coin:标准配置区"});
    QVERIFY(state->isConnected());
    QCOMPARE(state->billNo(), QStringLiteral("B202612160001"));
    // The first 6-minute step is charged as the bill begins.
    QCOMPARE(state->balance(), QStringLiteral("19914"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service().push().texts().contains(kSessionToken + "_B202612160001"),
                             30000);
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 2, 30000);
    QCOMPARE(machine.frames().at(0).type, quint16(72));
    QCOMPARE(machine.frames().at(1).type, quint16(80));
    QVERIFY(testsupport::fileLines(programLog).first().contains(kMachineToken));
    const standin::Request begin = fixture.service().requestsFor("/orvessa/bill/begin").first();
    QCOMPARE(begin.queryValue("machineId"), QStringLiteral("17"));
    QCOMPARE(begin.queryValue("productId"), QStringLiteral("26"));

    // Six minutes on, a charge and its reply: the service's count of minutes
    // and the client's agree.
    advanceServiceClock(6 * 60);
    DetailsDialog* panel = window->floatingWindow->details();
    hold->step(QStringLiteral("charge"));
    timed([&] { emit panel->m_cancellation(); });
    QTRY_COMPARE_WITH_TIMEOUT(state->cost(), QStringLiteral("12"), 30000);
    QCOMPARE(operating("1"), 1);
    QCOMPARE(state->billingDuration(), QStringLiteral("12"));
    QTRY_COMPARE_WITH_TIMEOUT(state->balance(), QStringLiteral("19908"), 30000);
    const QStringList charged = testsupport::fileLines(QStringLiteral("PipeLog.log"));
    QVERIFY(std::any_of(charged.begin(), charged.end(),
                        [](const QString& line) { return line.endsWith(" - 12-12"); }));

    // Leave after 7 minutes 9 seconds: the figures, the confirmation, the
    // summary, the tear-down.
    advanceServiceClock(69);
    hold->step(QStringLiteral("leave press"));
    timed([&] { panel->ui->cancellation->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(!window->floatingWindow, 30000);
    QCOMPARE(window->shown, (QStringList{"coin:标准配置区", "leave?", "summary:12|0小时7分钟9秒"}));
    QVERIFY(!state->isConnected());
    QVERIFY(!window->localServer && !window->pushChannel && !window->hangUpDialog);
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().push().openLinks(), 0, 30000);

    // A second tear-down asks for the products again, and nothing of the bill.
    QVERIFY(fixture.marker());
    const int products = fixture.service().requestsFor("/orvessa/product/products").size();
    hold->step(QStringLiteral("second tear-down"));
    timed([&] { window->on_pushLogoutWI(); });
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/product/products").size(), products + 1,
                              30000);
    QCOMPARE(operating("2"), 1);
    QCOMPARE(operating("1"), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), 1);
    // The session's consumption record carries the summary's figures.
    hold->step(QStringLiteral("records opened"));
    window->on_XiaoFei_record();
    QTRY_VERIFY_WITH_TIMEOUT(window->balanceListDialog && window->balanceListDialog->isVisible(), 30000);
    const auto cell = [this](const char* name) {
        const QLabel* label = window->balanceListDialog->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(cell("XiaoHaoYunBi1"), QStringLiteral("12"), 30000);
    QCOMPARE(cell("ShangJiTime1"), QStringLiteral("2026-12-16 20:00:00"));
    QCOMPARE(cell("XiaJiTime1"), QStringLiteral("2026-12-16 20:07:09"));
    QCOMPARE(state->balance(), QStringLiteral("19908"));
    window->balanceListDialog->hide();

    // Neither secret was written down.
    const QStringList log = testsupport::fileLines(QStringLiteral("PipeLog.log"));
    QVERIFY(!log.isEmpty());
    for (const QString& line : log)
        QVERIFY2(!line.contains(kSessionToken) && !line.contains(kMachineToken), qPrintable(line));
    for (const QString& line : capture->messages())
        QVERIFY2(!line.contains(kSessionToken) && !line.contains(kMachineToken), qPrintable(line));

    const std::unique_ptr<testsupport::GuiHold> road = std::move(hold);
    qInfo("session road: the client's own time %.1f ms; the GUI thread's longest hold at each step:\n%s",
          clientNs / 1e6, qPrintable(road->report()));
    // Bounded loosely, for loaded and sanitized builds alike: every hold is
    // under 100 ms on an idle machine, yet a sanitized build on a machine
    // with twice as many jobs as cores was seen to take 3 s to build the
    // records dialog. What the bound is for, a wait on a peer, holds longer.
    QVERIFY(clientNs < qint64(5) * 1000 * 1000 * 1000);
    for (const auto& step : road->holds())
        QVERIFY2(step.second < 4000, qPrintable(step.first + QStringLiteral(": %1 ms").arg(step.second)));
}

// ---- the failure roads ----

void TestBrevantaSessionRoad::readyToConnect()
{
    auto* state = qob::AsynMgr::instance();
    // What a road that failed half-way left behind.
    if (!window->attemptOver())
        window->on_pushLogoutWI();
    window->stopStreamClient();
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    if (!state->isLoggedIn()) {
        QVERIFY(testsupport::pressPhoneLogIn(window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && window->getToken() == kSessionToken, 30000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(window->zoneProductIds[0] != 0 && window->cardYearConfirm, 30000);
    if (state->productId() != window->zoneProductIds[0])
        window->ui.With_low_bt->click();
    QTRY_COMPARE_WITH_TIMEOUT(state->productId(), window->zoneProductIds[0], 30000);
    // Presses far apart: the double-click guard lets each one through.
    window->tickCount = [this] { return clickClock += 5000; };
    // Every road charges its first step: enough coins for all of them.
    fixture.service().setBalance(100000);
    QVERIFY(fixture.settle());
    machine.clear();
    window->shown.clear();
    QFile::remove(programLog);
}

void TestBrevantaSessionRoad::pressConnect(const QByteArray& mode)
{
    qputenv("LUMORA_STREAMCLIENT_MODE", mode);
    window->ui.Solvane_pushConnectWI->click();
}

void TestBrevantaSessionRoad::billedSession()
{
    const int frames = machine.frames().size();
    pressConnect("connect");
    QTRY_VERIFY_WITH_TIMEOUT(window->floatingWindow, 60000);
    QVERIFY(qob::AsynMgr::instance()->isConnected());
    // The start message and the user token have reached the machine.
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), frames + 2, 30000);
}

void TestBrevantaSessionRoad::leaveSession()
{
    const int left = fixture.service().requestsFor("/orvessa/bill/down_return").size();
    window->ui.pushButton_7->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->attemptOver(), 30000);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), left + 1);
}

void TestBrevantaSessionRoad::endsClean()
{
    auto* state = qob::AsynMgr::instance();
    QVERIFY(window->attemptOver());
    QVERIFY(!window->floatingWindow && !window->localServer && !window->pushChannel && !window->hangUpDialog);
    QVERIFY(!window->machineLink.statusPoll().isActive());
    QVERIFY(!state->isConnected());
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(machine.openConnections(), 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().push().openLinks(), 0, 30000);
    // Once the closing replies are in, no bill is current.
    QTRY_VERIFY_WITH_TIMEOUT(operatingAnswered(), 30000);
    QVERIFY(state->billNo().isEmpty());
}

void TestBrevantaSessionRoad::connectsAgain()
{
    const QStringList before = window->shown;
    const int begun = fixture.service().requestsFor("/orvessa/bill/begin").size();
    ROAD_STEP(billedSession());
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/begin").size(), begun + 1);
    // Every session has a bill of its own.
    const QString billNo = qob::AsynMgr::instance()->billNo();
    QVERIFY(billNo.startsWith(QLatin1String("B20261216")) && billNo != QLatin1String("B202612160001"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service().push().texts().contains(kSessionToken + "_" + billNo), 30000);
    ROAD_STEP(leaveSession());
    ROAD_STEP(endsClean());
    // Left at once: its first step, no time.
    QCOMPARE(window->shown.mid(before.size()),
             (QStringList{"coin:标准配置区", "leave?", "summary:6|0小时0分钟0秒"}));
}

// The streaming program links up and fails while the bill-begin reply is
// held: the link failure's message and tear-down come first. The reply comes
// once the next connection attempt has begun, and it is still the ended
// session's: it opens nothing and closes the bill it names.
void TestBrevantaSessionRoad::lateBillBeginClosesItsBill()
{
    ROAD_STEP(readyToConnect());
    auto* state = qob::AsynMgr::instance();
    const auto begun = [](const char* billNo) {
        return standin::Reply::success(
            QJsonObject{{"billNo", billNo}, {"billingDuration", 0}, {"cost", 0}, {"balance", 128}});
    };
    fixture.service().hold("/orvessa/bill/begin", begun("B-LATE-1"));
    fixture.service().hold("/orvessa/bill/begin", begun("B-NEXT-2"));
    pressConnect("lost");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor("/orvessa/bill/begin"), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window->attemptOver(), 30000);
    QCOMPARE(window->shown,
             (QStringList{"coin:标准配置区", "message:抱歉，连接失败203，请联系客服人员解决。"}));
    QVERIFY(!window->localServer && !window->floatingWindow && !state->isConnected());

    // The next attempt links up; its own bill-begin waits too.
    pressConnect("connect");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor("/orvessa/bill/begin"), 2, 60000);
    QVERIFY(!window->attemptOver() && window->localServer);
    QVERIFY(fixture.service().release("/orvessa/bill/begin"));
    QTRY_COMPARE_WITH_TIMEOUT(closing(QStringLiteral("B-LATE-1")), 1, 30000);
    QVERIFY(fixture.marker());
    QVERIFY(!window->floatingWindow && !window->pushChannel && !window->hangUpDialog);
    QVERIFY(!state->isConnected());
    QVERIFY(state->billNo().isEmpty());
    // Neither the push channel nor the machine heard of the late bill.
    QCOMPARE(fixture.service().push().texts().filter(QStringLiteral("B-LATE-1")), QStringList());
    for (const standin::MachineService::Frame& frame : machine.frames())
        QVERIFY(frame.type != 80);

    // The attempt's own reply begins its session.
    QVERIFY(fixture.service().release("/orvessa/bill/begin"));
    QTRY_VERIFY_WITH_TIMEOUT(window->floatingWindow, 30000);
    QCOMPARE(state->billNo(), QStringLiteral("B-NEXT-2"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service().push().texts().contains(kSessionToken + "_B-NEXT-2"), 30000);
    ROAD_STEP(leaveSession());
    ROAD_STEP(endsClean());
    QTRY_COMPARE_WITH_TIMEOUT(closing(QStringLiteral("B-NEXT-2")), 1, 30000);
    QCOMPARE(closing(QStringLiteral("B-LATE-1")), 1);
    QCOMPARE(window->shown.mid(2), (QStringList{"coin:标准配置区", "leave?", "summary:12|1小时15分钟9秒"}));
}

// The tear-down's closing reply names the bill just closed: it must not
// become current again, or "注销下机" would leave it a second time.
void TestBrevantaSessionRoad::closingReplyMakesNoBillCurrent()
{
    ROAD_STEP(readyToConnect());
    auto* state = qob::AsynMgr::instance();
    ROAD_STEP(billedSession());
    const QString billNo = state->billNo();
    QVERIFY(!billNo.isEmpty());
    ROAD_STEP(leaveSession());
    QTRY_COMPARE_WITH_TIMEOUT(closing(billNo), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(operatingAnswered(), 30000);
    QVERIFY(state->billNo().isEmpty());

    const QStringList shown = window->shown;
    window->ui.pushButton_7->click();
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), 1);
    QCOMPARE(window->shown, shown);
    ROAD_STEP(endsClean());

    ROAD_STEP(connectsAgain());
}

// Killed while the session runs: billing goes on, and the away reminder lets
// the user go back to the machine or leave it.
void TestBrevantaSessionRoad::programEndsAfterLinkUp()
{
    ROAD_STEP(readyToConnect());
    auto* state = qob::AsynMgr::instance();
    ROAD_STEP(billedSession());
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::fileLines(programLog).filter(QStringLiteral("connected")).size(),
                              1, 30000);
    const qint64 pid = window->streamProcess->processId();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);

    QTRY_VERIFY_WITH_TIMEOUT(window->hangUpDialog && window->hangUpDialog->isVisible(), 30000);
    QCOMPARE(window->hangUpDialog->ui->pushButton_3->text(), QStringLiteral("重新连接"));
    QVERIFY(state->isConnected() && state->isClientClosing());
    QVERIFY(window->floatingWindow && window->pushChannel && window->localServer);
    QVERIFY(fixture.marker());
    QCOMPARE(closing(state->billNo()), 0);

    // Back to the machine: the program starts again and links up to the
    // same bill.
    window->hangUpDialog->ui->pushButton_3->click();
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::fileLines(programLog).filter(QStringLiteral("connected")).size(),
                              2, 60000);
    QVERIFY(window->shown.contains(QStringLiteral("message:回到云电脑桌面？")));
    QVERIFY(!window->hangUpDialog);
    QVERIFY(!state->isClientClosing());
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/begin").size(), 1);

    // Killed again, then left from the reminder.
    QCOMPARE(::kill(pid_t(window->streamProcess->processId()), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->hangUpDialog && window->hangUpDialog->isVisible(), 30000);
    window->hangUpDialog->ui->pushButton_4->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->attemptOver(), 30000);
    ROAD_STEP(endsClean());

    ROAD_STEP(connectsAgain());
}

// Ended before linking up, after a session that was left: the link has
// failed. The message, the tear-down, and "注销下机" finds nothing to leave.
void TestBrevantaSessionRoad::programEndsBeforeLinkUp()
{
    ROAD_STEP(readyToConnect());
    ROAD_STEP(billedSession());
    ROAD_STEP(leaveSession());
    ROAD_STEP(endsClean());
    window->shown.clear();

    pressConnect("exit");
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::fileLines(programLog).endsWith(QStringLiteral("exit")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(
        window->shown, (QStringList{"coin:标准配置区", "message:抱歉，连接失败203，请联系客服人员解决。"}),
        30000);
    ROAD_STEP(endsClean());
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 0);

    window->ui.pushButton_7->click();
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), 1);
    QCOMPARE(window->shown.size(), 2);

    ROAD_STEP(connectsAgain());
}

// The start message's and the user token's connections, and a heartbeat's,
// are the session's: none stays open after its tear-down, session after
// session.
void TestBrevantaSessionRoad::machineSocketsEndWithTheSession()
{
    ROAD_STEP(readyToConnect());
    for (int session = 0; session < 2; ++session) {
        ROAD_STEP(billedSession());
        QTRY_COMPARE_WITH_TIMEOUT(machine.openConnections(), 2, 30000);
        window->sendHeartbeat();
        QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 3, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->machineLink.heartbeatOpen(), 30000);
        ROAD_STEP(leaveSession());
        ROAD_STEP(endsClean());
        machine.clear();
    }
}

QWidget* TestBrevantaSessionRoad::sessionWindow(const QString& name) const
{
    if (name == QLatin1String("floating button"))
        return window->floatingWindow;
    if (name == QLatin1String("panel"))
        return window->floatingWindow ? window->floatingWindow->details() : nullptr;
    if (name == QLatin1String("away reminder"))
        return window->hangUpDialog;
    if (name == QLatin1String("queue box"))
        return window->queueDialog;
    if (name == QLatin1String("restart box"))
        return window->restartDialog;
    return nullptr;
}

void TestBrevantaSessionRoad::sessionWindowClosedFromOutside_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byWindowManager");
    const QList<QPair<QString, QStringList>> table{
        {"billed", {"floating button", "panel"}},
        {"away", {"floating button", "panel", "away reminder"}},
        {"restarting", {"floating button", "panel", "restart box"}},
        {"leave confirmation", {"floating button", "panel"}},
        {"queued", {"queue box"}},
    };
    for (const auto& row : table)
        for (const QString& name : row.second) {
            QTest::addRow("%s: %s", qPrintable(row.first), qPrintable(name)) << row.first << name << false;
            // The windows that only the session's end may close. While the
            // away reminder or the restart box is open, both modal, Qt passes
            // a window manager's close of the others over.
            const bool modalOpen =
                row.first == QLatin1String("away") || row.first == QLatin1String("restarting");
            if (!modalOpen && (name == QLatin1String("floating button") || name == QLatin1String("panel")))
                QTest::addRow("%s: %s by the window manager", qPrintable(row.first), qPrintable(name))
                    << row.first << name << true;
        }
}

// A window manager's close, or any close(), at a point of the road; the road
// then runs on to its end and a new connect press runs it again.
void TestBrevantaSessionRoad::sessionWindowClosedFromOutside()
{
    QFETCH(QString, point);
    QFETCH(QString, name);
    QFETCH(bool, byWindowManager);
    ROAD_STEP(readyToConnect());
    auto* state = qob::AsynMgr::instance();
    const auto closeIt = [&] {
        QPointer<QWidget> widget = sessionWindow(name);
        QVERIFY2(widget, qPrintable(name));
        widget->show();
        if (byWindowManager) {
            QVERIFY(testsupport::closeAsWindowManager(widget));
            // The button stays where it is; the panel hides as its own close
            // button hides it, and its clocks go on.
            QVERIFY(widget);
            QCOMPARE(widget->isVisible(), name == QLatin1String("floating button"));
            QCOMPARE(window->floatingWindow->details()->isVisible(), false);
            DetailsDialog* panel = window->floatingWindow->details();
            const auto online = [panel] {
                return panel->elapsedHours() * 3600 + panel->elapsedMinutes() * 60 + panel->elapsedSeconds();
            };
            const int before = online();
            QTRY_VERIFY_WITH_TIMEOUT(online() > before, 30000);
            return;
        }
        const bool deletesItself = widget->testAttribute(Qt::WA_DeleteOnClose);
        widget->close();
        if (deletesItself)
            QTRY_VERIFY_WITH_TIMEOUT(!widget, 30000);
        else
            QVERIFY(widget->isHidden());
    };

    if (point == QLatin1String("queued")) {
        fixture.service().scriptOnce("/orvessa/machine/distribution",
                                     standin::Reply::success(QJsonObject{{"needQueue", 1}, {"queueNum", 5}}));
        fixture.service().script("/orvessa/machine/get-istribution", machineHandedOut());
        pressConnect("connect");
        QTRY_VERIFY_WITH_TIMEOUT(window->queueDialog && window->queueDialog->isVisible(), 60000);
        ROAD_STEP(closeIt());
        // The turn comes: the user enters and the session is billed.
        window->handleWaitTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(window->floatingWindow, 60000);
        QVERIFY(window->shown.contains(QStringLiteral("queue ready")));
        QVERIFY(state->queueMachineId().isEmpty());
    } else {
        ROAD_STEP(billedSession());
        DetailsDialog* panel = window->floatingWindow->details();
        if (point == QLatin1String("billed")) {
            ROAD_STEP(closeIt());
        } else if (point == QLatin1String("away")) {
            panel->ui->leavewindow->click();
            QVERIFY(window->hangUpDialog && window->hangUpDialog->isVisible());
            ROAD_STEP(closeIt());
        } else if (point == QLatin1String("restarting")) {
            // The machine takes its time: the restart is still on at the leave.
            fixture.service().setRestartPolls(1000000);
            panel->ui->myrestart->click();
            QVERIFY(state->isRestarting());
            QVERIFY(window->restartDialog && window->restartDialog->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/bill/restart-status").size() > 0,
                                     30000);
            ROAD_STEP(closeIt());
        } else if (point == QLatin1String("leave confirmation")) {
            window->whileLeaveConfirm = closeIt;
        }
    }

    // The session runs on with what is left of it: a balance, a charge.
    state->setBalance(QStringLiteral("99"));
    const int charges = fixture.service().requestsFor("/orvessa/bill/operating").size();
    window->on_BillOperatingClicked();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/bill/operating").size(), charges + 1,
                              30000);
    QTRY_VERIFY_WITH_TIMEOUT(operatingAnswered(), 30000);

    ROAD_STEP(leaveSession());
    QVERIFY(!window->whileLeaveConfirm);
    ROAD_STEP(endsClean());
    if (point == QLatin1String("restarting")) {
        // The restart's poll finds the session gone and ends the restart.
        QTRY_VERIFY_WITH_TIMEOUT(!window->restartDialog && !state->isRestarting(), 30000);
        fixture.service().setRestartPolls(2);
    }
    QVERIFY(!window->queueDialog || window->queueDialog->isHidden());

    ROAD_STEP(connectsAgain());
}

void TestBrevantaSessionRoad::restartEndsWithItsSession_data()
{
    QTest::addColumn<QString>("late");
    QTest::newRow("progress counting at the leave") << QString();
    QTest::newRow("restart reply after the leave") << "/orvessa/bill/restart";
    QTest::newRow("relink reply after the leave") << "/orvessa/bill/relink";
}

// A restart ends with its session: its progress neither counts on nor
// relinks whatever bill is current at 100, and a reply of the restart road
// that comes after the tear-down starts no poll and no program.
void TestBrevantaSessionRoad::restartEndsWithItsSession()
{
    QFETCH(QString, late);
    const QByteArray latePath = late.toLatin1();
    ROAD_STEP(readyToConnect());
    ROAD_STEP(billedSession());
    auto* state = qob::AsynMgr::instance();
    fixture.service().setRestartPolls(1);
    const auto restorePolls = qScopeGuard([this] { fixture.service().setRestartPolls(2); });
    if (!latePath.isEmpty())
        fixture.service().hold(latePath, standin::Reply::success(QJsonObject{}));
    window->floatingWindow->details()->ui->myrestart->click();
    QPointer<LoginUseDialog> progress = window->restartDialog.data();
    QVERIFY(progress && progress->isVisible());
    if (latePath == "/orvessa/bill/restart") {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor(latePath), 1, 30000);
    } else {
        // The machine is back: the progress counts on to its end.
        QTRY_VERIFY_WITH_TIMEOUT(!state->isRestarting(), 30000);
        QVERIFY(progress && progress->isVisible());
    }
    if (latePath == "/orvessa/bill/relink") {
        for (int step = 0; step < 200 && progress->ui->stackedWidget->currentIndex() != 5; ++step)
            QVERIFY(QMetaObject::invokeMethod(progress, "on_time_update", Qt::DirectConnection));
        for (int step = 0; step < 10 && progress->isVisible(); ++step)
            QVERIFY(QMetaObject::invokeMethod(progress, "on_update_timer", Qt::DirectConnection));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor(latePath), 1, 30000);
    }
    const int relinks = fixture.service().requestsFor("/orvessa/bill/relink").size();

    ROAD_STEP(leaveSession());
    ROAD_STEP(endsClean());
    QVERIFY(!window->restartDialog);
    QVERIFY(!state->isRestarting());
    if (!latePath.isEmpty()) {
        const auto category = latePath.endsWith("relink") ? qob::MsgBillRelink : qob::MsgBillRestart;
        QVERIFY(fixture.service().release(latePath));
        QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(category), 30000);
    }
    // Whatever would start from here has had a loop turn and a round trip.
    QVERIFY(fixture.marker());
    QVERIFY(!window->restartPollTimer->isActive());
    QCOMPARE(window->streamProcess->state(), QProcess::NotRunning);
    QVERIFY(!window->restartDialog);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/relink").size(), relinks);
    const bool polled = !fixture.service().requestsFor("/orvessa/bill/restart-status").isEmpty();
    QCOMPARE(polled, latePath != "/orvessa/bill/restart");

    ROAD_STEP(connectsAgain());
}

void TestBrevantaSessionRoad::signOut(const QString& how)
{
    if (how == QLatin1String("account switch")) {
        window->on_login_check_Clicked();
        return;
    }
    if (how == QLatin1String("session expired")) {
        // Any reply may say so; the user is told, and that is all he is shown.
        window->handleReplyCode(-1, QStringLiteral("登录已过期"));
        QCOMPARE(window->shown.takeLast(), QStringLiteral("message:登录已过期"));
        return;
    }
    testsupport::ModalDriver driver;
    driver.onNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
    window->on_login_out_Clicked();
    QVERIFY(driver.allHandled());
}

void TestBrevantaSessionRoad::nothingStarted()
{
    QVERIFY(fixture.nothingSentToAny({"/orvessa/machine/running_status", "/orvessa/index/save_module"}));
    QCOMPARE(machine.frames().size(), 0);
    QVERIFY(!window->machineLink.statusPoll().isActive());
    QCOMPARE(window->streamProcess->state(), QProcess::NotRunning);
    QVERIFY(!QFile::exists(programLog));
    QVERIFY(!window->floatingWindow);
    for (const QString& shown : window->shown)
        QVERIFY2(!shown.startsWith(QLatin1String("message:")) && shown != QLatin1String("queue ready"),
                 qPrintable(shown));
}

void TestBrevantaSessionRoad::distributionReplyOfALeftAttempt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("account switch") << "account switch";
    QTest::newRow("log-out") << "log-out";
    QTest::newRow("session expired") << "session expired";
}

// The machine request is out when the user signs out: the attempt ends with
// the press, and its reply, whenever it comes, starts nothing, neither for
// the signed-out user nor for the next one.
void TestBrevantaSessionRoad::distributionReplyOfALeftAttempt()
{
    QFETCH(QString, how);
    ROAD_STEP(readyToConnect());
    fixture.service().clearRequests();
    auto* state = qob::AsynMgr::instance();
    fixture.service().hold("/orvessa/machine/distribution", machineHandedOut());
    pressConnect("connect");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor("/orvessa/machine/distribution"), 1, 60000);
    QVERIFY(window->localServer);

    ROAD_STEP(signOut(how));
    QVERIFY(window->attemptOver() && !window->localServer);
    // The next attempt need not wait for the old request.
    QVERIFY(!window->flagMap.value(QStringLiteral("onMachineDistribution")));
    QTRY_COMPARE_WITH_TIMEOUT(state->sessionToken(), QStringLiteral("0000"), 30000);

    QVERIFY(fixture.service().release("/orvessa/machine/distribution"));
    QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(qob::MsgMachineDistribution), 30000);
    ROAD_STEP(nothingStarted());
    // Nobody was queued: nothing to cancel.
    QCOMPARE(cancels(), 0);

    // Signed in again: nothing starts without a press, and a press runs the road.
    QVERIFY(testsupport::pressPhoneLogIn(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && window->getToken() == kSessionToken, 30000);
    QVERIFY(fixture.settle());
    ROAD_STEP(nothingStarted());
    ROAD_STEP(readyToConnect());
    ROAD_STEP(connectsAgain());
}

void TestBrevantaSessionRoad::queueReplyOfALeftQueue_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("give-up button") << "give-up button";
    QTest::newRow("account switch") << "account switch";
}

// A queue poll is out when the user leaves the queue: its reply, though it
// says the turn has come, neither asks to enter nor launches.
void TestBrevantaSessionRoad::queueReplyOfALeftQueue()
{
    QFETCH(QString, how);
    ROAD_STEP(readyToConnect());
    fixture.service().clearRequests();
    auto* state = qob::AsynMgr::instance();
    fixture.service().scriptOnce("/orvessa/machine/distribution",
                                 standin::Reply::success(QJsonObject{{"needQueue", 1}, {"queueNum", 5}}));
    fixture.service().hold("/orvessa/machine/get-istribution", machineHandedOut());
    pressConnect("connect");
    QTRY_VERIFY_WITH_TIMEOUT(window->queueDialog && window->queueDialog->isVisible(), 60000);
    window->handleWaitTimeout();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor("/orvessa/machine/get-istribution"), 1, 30000);

    if (how == QLatin1String("give-up button"))
        window->queueDialog->ui->pushButton_9->click();
    else
        ROAD_STEP(signOut(how));
    QVERIFY(state->queueMachineId().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(cancels(), 1, 30000);

    QVERIFY(fixture.service().release("/orvessa/machine/get-istribution"));
    QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(qob::MsgMachineGetIstribution), 30000);
    ROAD_STEP(nothingStarted());
    QCOMPARE(cancels(), 1);

    if (!state->isLoggedIn()) {
        QVERIFY(testsupport::pressPhoneLogIn(window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && window->getToken() == kSessionToken, 30000);
    }
    ROAD_STEP(readyToConnect());
    ROAD_STEP(connectsAgain());
}

// "注销下机" pressed once the program has linked up, before the bill-begin
// reply: the press waits for the bill, which is left as soon as it is there.
void TestBrevantaSessionRoad::leavePressBeforeTheBill()
{
    ROAD_STEP(readyToConnect());
    const int charges = operating(QStringLiteral("1"));
    fixture.service().hold(
        "/orvessa/bill/begin",
        standin::Reply::success(
            QJsonObject{{"billNo", "B-HELD-5"}, {"billingDuration", 6}, {"cost", 6}, {"balance", 94}}));
    pressConnect("connect");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor("/orvessa/bill/begin"), 1, 60000);
    // The in-session buttons are up; the bill is not.
    QCOMPARE(window->ui.stackedWidget_5->currentIndex(), 1);
    const int leaves = fixture.service().requestsFor("/orvessa/bill/down_return").size();
    window->ui.pushButton_7->click();
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), leaves);
    QCOMPARE(window->shown, QStringList{"coin:标准配置区"});

    QVERIFY(fixture.service().release("/orvessa/bill/begin"));
    QTRY_VERIFY_WITH_TIMEOUT(window->attemptOver(), 30000);
    const auto downReturns = fixture.service().requestsFor("/orvessa/bill/down_return");
    QCOMPARE(downReturns.size(), leaves + 1);
    QCOMPARE(downReturns.last().queryValue("billNo"), QStringLiteral("B-HELD-5"));
    QCOMPARE(window->shown, (QStringList{"coin:标准配置区", "leave?", "summary:12|1小时15分钟9秒"}));
    QTRY_COMPARE_WITH_TIMEOUT(closing(QStringLiteral("B-HELD-5")), 1, 30000);
    ROAD_STEP(endsClean());
    // Not a charge of it after its end.
    QVERIFY(fixture.marker());
    QCOMPARE(operating(QStringLiteral("1")), charges);

    ROAD_STEP(connectsAgain());
}

QTEST_MAIN(TestBrevantaSessionRoad)
#include "test_brevanta_session_road.moc"
