// Replies that outlive what they were asked for: the user who signed in, the
// session attempt. One user switches to another ("切换账号") while a reply of
// the first is held; when it comes, it acts for nobody.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using standin::Reply;
using testsupport::DispatchedReplies;

namespace {

const QByteArray kLogout = "/orvessa/user/logout";
const QByteArray kVerification = "/orvessa/recharge/verification";
const QByteArray kPrice = "/orvessa/machine/price";
const QByteArray kSufficient = "/orvessa/bill/sufficient";
const QByteArray kDistribution = "/orvessa/machine/distribution";

QByteArray loginReply(const QByteArray& token)
{
    return R"({"status":"success","code":200,"message":"ok","data":")" + token + R"("})";
}

// A success whose data has what the handlers look for, so that one which
// took it would act; and the failures that the shared reply codes act on.
const QByteArray kSuccessBody = R"({"status":"success","code":200,"message":"ok","data":{"billNo":"B-LATE",)"
                                R"("machineId":7,"productId":5,"price":3,"orderNo":"O-LATE","list":[],)"
                                R"("qrCode":"weixin://wxpay/bizpayurl?pr=Late","status":"success"}})";
const QByteArray kExpiredBody = R"({"status":"fail","code":-1,"message":"登录已失效，请重新登录"})";
const QByteArray kElsewhereBody = R"({"status":"fail","code":-2,"message":"账号在别处登录"})";
const QByteArray kShortfallBody = R"({"status":"fail","code":50001,"message":"余额不足"})";
const QByteArray kTornDownBody = R"({"status":"fail","code":50008,"message":"已下机"})";

bool isMarker(const standin::Request& request)
{
    return request.path == "/orvessa/machine/cancel";
}

// What a reply that acts for someone would change.
struct Snapshot
{
    bool loggedIn = false;
    QString token, sessionToken, balance, billNo, queueMachineId;
    bool connected = false, restarting = false, hasServer = false, hasPanel = false;
    QMap<QString, QString> userInfo;
    QMap<QString, bool> flags;
    QList<QWidget*> shown;

    static Snapshot of(Brevanta* window)
    {
        auto* state = qob::AsynMgr::instance();
        Snapshot now;
        now.loggedIn = state->isLoggedIn();
        now.token = window->getToken();
        now.sessionToken = state->sessionToken();
        now.balance = state->balance();
        now.billNo = state->billNo();
        now.queueMachineId = state->queueMachineId();
        now.connected = state->isConnected();
        now.restarting = state->isRestarting();
        now.hasServer = window->localServer != nullptr;
        now.hasPanel = !window->floatingWindow.isNull();
        now.userInfo = window->userInfo;
        // Reading a key creates it; a handler that only read one changed nothing.
        now.flags = window->flagMap;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                now.shown << widget;
        return now;
    }
    // The names of what differs; none when nothing does.
    QStringList differences(const Snapshot& other) const
    {
        QStringList names;
        auto check = [&](bool same, const char* name) {
            if (!same)
                names << name;
        };
        check(loggedIn == other.loggedIn, "signed in");
        check(token == other.token, "token");
        check(sessionToken == other.sessionToken, "session token");
        check(balance == other.balance, "balance");
        check(billNo == other.billNo, "bill");
        check(queueMachineId == other.queueMachineId, "queue");
        check(connected == other.connected, "connected");
        check(restarting == other.restarting, "restarting");
        check(hasServer == other.hasServer, "local server");
        check(hasPanel == other.hasPanel, "session panel");
        check(userInfo == other.userInfo, "user information");
        check(flags == other.flags, "flags");
        check(shown == other.shown, "windows shown");
        return names;
    }
};

// Every modal box that opens while it lives is recorded and declined.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            m_seen << testsupport::ModalDriver::texts(box).join('|');
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
            else
                box->close();
        });
        m_timer.start(10);
    }
    QStringList seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

} // namespace

class TestBrevantaReplyGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logOutReplyOfTheGoneUserLeavesTheNewOneSignedIn();
    void expiredReplyOfTheGoneUserLeavesTheNewOneSignedIn();
    void connectReplyOfTheGoneUserStartsNothing_data();
    void connectReplyOfTheGoneUserStartsNothing();
    void replyOfTheGoneUserChangesNothing_data();
    void replyOfTheGoneUserChangesNothing();
    void replyOfAnAttemptOverChangesNothing_data();
    void replyOfAnAttemptOverChangesNothing();
    void lateBillBeginOfAnAttemptOverIsClosed_data();
    void lateBillBeginOfAnAttemptOverIsClosed();
    void lateChargeOfAnAttemptOverMakesNoBillCurrent_data();
    void lateChargeOfAnAttemptOverMakesNoBillCurrent();
    void unownedReplyReachesItsHandlerAfterASwitch_data();
    void unownedReplyReachesItsHandlerAfterASwitch();
    void logOutReplyEndsItsOwnSignIn();
    void leaveBeforeTheBillEndsWithItsAttempt();
    void machineAnswerOutsideItsRequestStartsNothing();

private:
    // Signs in by the phone log-in's reply, as the service answers it.
    bool signIn(const QByteArray& token);
    // "切换账号": the log-out request goes out and the phone log-in opens.
    void switchAccount() { window->on_login_check_Clicked(); }
    // Until the service's reply of that category has been handed out (the
    // window's slot has returned by then), whether or not a handler took it.
    bool waitDelivered(qob::MessageCatetory category);
    QByteArray nextToken() { return "tok-login-" + QByteArray::number(++signIns); }
    // The owners of a sign-in that another one has followed, the current
    // user's being signed in.
    std::optional<qob::HttpMgr::Owners> goneSignIn();
    // The owners of the current user's attempt that has been torn down.
    std::optional<qob::HttpMgr::Owners> attemptOver();
    // The requests since the log was emptied, the marker's left out.
    QList<standin::Request> sentSince() const;
    // Hands the reply in as one sent under `sent`: false when dropped. What
    // it changed, with a marker, after the event loop has turned.
    void deliverAndCompare(int category, const QByteArray& body, const qob::HttpMgr::Owners& sent);

    mutable testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
    QList<qob::MessageCatetory> delivered;
    int signIns = 0;
    std::optional<qob::HttpMgr::Owners> gone;
    std::optional<qob::HttpMgr::Owners> over;
};

void TestBrevantaReplyGate::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    const DispatchedReplies startUp(window.get());
    // Every press counts: the double-click guard sees them seconds apart.
    window->tickCount = [tick = quint32(0)]() mutable { return tick += 5000; };
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::restartnet, window.get(),
                                &Brevanta::on_restartNetWork));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (qob::MessageCatetory handled : {qob::MsgProductProducts, qob::MsgIndexBanner, qob::MsgIndexVersion})
        QVERIFY(startUp.wait(handled));
    // Connected after the window's own slot: it sees a reply once handled.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, this,
            [this](qob::MessageCatetory category, const QByteArray&) { delivered << category; });
}

void TestBrevantaReplyGate::init()
{
    fixture.service().clearScripts();
    // Whoever is signed in is "A" for the case.
    if (!qob::AsynMgr::instance()->isLoggedIn())
        QVERIFY(signIn(nextToken()));
    QVERIFY(fixture.settle());
    delivered.clear();
}

void TestBrevantaReplyGate::cleanup()
{
    const BoxRecorder boxes;
    QVERIFY(fixture.marker());
    QTRY_VERIFY_WITH_TIMEOUT(qob::HttpMgr::instance()->hasNoPending(), 30000);
}

bool TestBrevantaReplyGate::signIn(const QByteArray& token)
{
    const DispatchedReplies dispatched(window.get());
    window->dispatchReply(qob::MsgUserLoginPhone, loginReply(token));
    return qob::AsynMgr::instance()->isLoggedIn() && window->getToken() == QString::fromLatin1(token)
           && dispatched.wait(qob::MsgUserInfo);
}

bool TestBrevantaReplyGate::waitDelivered(qob::MessageCatetory category)
{
    return QTest::qWaitFor([&] { return delivered.removeOne(category); }, 30000);
}

// A's log-out, held while B signed in, comes: B stays signed in.
void TestBrevantaReplyGate::logOutReplyOfTheGoneUserLeavesTheNewOneSignedIn()
{
    auto& service = fixture.service();
    service.hold(kLogout, Reply::success());
    switchAccount();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kLogout), 1, 30000);
    const QByteArray b = nextToken();
    QVERIFY(signIn(b));
    QVERIFY(fixture.marker());

    const BoxRecorder boxes;
    QVERIFY(service.release(kLogout));
    QVERIFY(waitDelivered(qob::MsgUserLogout));
    QVERIFY(fixture.marker());
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->getToken(), QString::fromLatin1(b));
    QCOMPARE(boxes.seen(), QStringList());
}

// A's points verification answers "session expired" after B signed in: B is
// neither told nor signed out.
void TestBrevantaReplyGate::expiredReplyOfTheGoneUserLeavesTheNewOneSignedIn()
{
    auto& service = fixture.service();
    service.hold(kVerification, Reply::fail(-1, "登录已失效，请重新登录"));
    QCOMPARE(qob::HttpMgr::instance()->getRechargeVerification("50", window->getToken()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kVerification), 1, 30000);
    switchAccount();
    QVERIFY(waitDelivered(qob::MsgUserLogout));
    const QByteArray b = nextToken();
    QVERIFY(signIn(b));
    QVERIFY(fixture.settle());

    const BoxRecorder boxes;
    QVERIFY(service.release(kVerification));
    QVERIFY(waitDelivered(qob::MsgRechargeVerification));
    QVERIFY(fixture.nothingSentTo(kLogout));
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->getToken(), QString::fromLatin1(b));
    QCOMPARE(boxes.seen(), QStringList());
}

void TestBrevantaReplyGate::connectReplyOfTheGoneUserStartsNothing_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<qob::MessageCatetory>("category");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("price") << kPrice << qob::MsgMachinePrice
                           << QByteArray(R"({"status":"success","code":200,"data":{"price":3}})");
    QTest::newRow("balance check") << kSufficient << qob::MsgBillSufficient
                                   << QByteArray(R"({"status":"success","code":200,"data":{}})");
}

// A's price or balance check comes after B signed in: B pressed nothing, so
// nothing is asked, confirmed or requested.
void TestBrevantaReplyGate::connectReplyOfTheGoneUserStartsNothing()
{
    QFETCH(QByteArray, path);
    QFETCH(qob::MessageCatetory, category);
    QFETCH(QByteArray, answer);
    auto& service = fixture.service();
    auto* state = qob::AsynMgr::instance();
    state->setProductId(window->zoneProductIds[0]);
    state->setUseType(1);
    service.hold(path, Reply::raw(answer, "application/json"));
    auto* http = qob::HttpMgr::instance();
    if (category == qob::MsgMachinePrice)
        http->postMachinePrice(state->sessionToken(), QString::number(state->productId()), "1");
    else
        http->postBillSufficient(state->sessionToken(), state->userId(), QString::number(state->productId()),
                                 "1");
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(path), 1, 30000);
    switchAccount();
    QVERIFY(waitDelivered(qob::MsgUserLogout));
    QVERIFY(signIn(nextToken()));
    state->setProductId(window->zoneProductIds[0]);
    state->setUseType(1);
    QVERIFY(fixture.settle());

    const BoxRecorder boxes;
    QVERIFY(service.release(path));
    QVERIFY(waitDelivered(category));
    QVERIFY(fixture.nothingSentToAny({kSufficient, kDistribution}));
    QCOMPARE(boxes.seen(), QStringList());
    QVERIFY(!window->localServer);
}

std::optional<qob::HttpMgr::Owners> TestBrevantaReplyGate::goneSignIn()
{
    if (!gone) {
        const auto underA = qob::HttpMgr::instance()->owners();
        switchAccount();
        if (!waitDelivered(qob::MsgUserLogout) || !signIn(nextToken()))
            return std::nullopt;
        gone = underA;
    }
    return gone;
}

std::optional<qob::HttpMgr::Owners> TestBrevantaReplyGate::attemptOver()
{
    auto* http = qob::HttpMgr::instance();
    if (!over || over->signIn != http->owners().signIn) {
        if (!window->startConnectionServer())
            return std::nullopt;
        const auto underAttempt = http->owners();
        window->on_pushLogoutWI();
        if (!fixture.settle())
            return std::nullopt;
        over = underAttempt;
    }
    return over;
}

QList<standin::Request> TestBrevantaReplyGate::sentSince() const
{
    QList<standin::Request> sent;
    for (const standin::Request& request : fixture.service().requests())
        if (!isMarker(request))
            sent << request;
    return sent;
}

void TestBrevantaReplyGate::deliverAndCompare(int category, const QByteArray& body,
                                              const qob::HttpMgr::Owners& sent)
{
    QVERIFY(fixture.settle());
    const Snapshot before = Snapshot::of(window.get());
    const BoxRecorder boxes;
    const DispatchedReplies dispatched(window.get());
    QVERIFY(!window->dispatchReply(category, body, sent));
    QVERIFY(fixture.nothingSent());
    QVERIFY(dispatched.isEmpty());
    QCOMPARE(boxes.seen(), QStringList());
    QCOMPARE(Snapshot::of(window.get()).differences(before), QStringList());
}

void TestBrevantaReplyGate::replyOfTheGoneUserChangesNothing_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("body");
    for (const replygate::RouteRow& route : Brevanta::replyRoutes()) {
        if (route.owner == replygate::Owner::None)
            continue;
        for (const auto& [name, body] : {std::pair{"success", kSuccessBody}, std::pair{"-1", kExpiredBody},
                                         std::pair{"-2", kElsewhereBody}, std::pair{"50001", kShortfallBody},
                                         std::pair{"50008", kTornDownBody}})
            QTest::addRow("%d %s %s", int(route.category), route.handler, name)
                << int(route.category) << body;
    }
}

// Every route that belongs to a sign-in: a reply sent under A and handed out
// after B signed in acts for nobody, failures with codes included.
void TestBrevantaReplyGate::replyOfTheGoneUserChangesNothing()
{
    QFETCH(int, category);
    QFETCH(QByteArray, body);
    const auto sent = goneSignIn();
    QVERIFY(sent);
    deliverAndCompare(category, body, *sent);
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
}

void TestBrevantaReplyGate::replyOfAnAttemptOverChangesNothing_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("body");
    for (const replygate::RouteRow& route : Brevanta::replyRoutes()) {
        if (route.owner != replygate::Owner::Attempt)
            continue;
        for (const auto& [name, body] :
             {std::pair{"success", kSuccessBody}, std::pair{"-1", kExpiredBody},
              std::pair{"50001", kShortfallBody}, std::pair{"50008", kTornDownBody}})
            QTest::addRow("%d %s %s", int(route.category), route.handler, name)
                << int(route.category) << body;
    }
}

// Every route that belongs to a session attempt: a reply of the signed-in
// user's attempt that has been torn down acts on nothing.
void TestBrevantaReplyGate::replyOfAnAttemptOverChangesNothing()
{
    QFETCH(int, category);
    QFETCH(QByteArray, body);
    const auto sent = attemptOver();
    QVERIFY(sent);
    QCOMPARE(sent->signIn, qob::HttpMgr::instance()->owners().signIn);
    deliverAndCompare(category, body, *sent);
}

void TestBrevantaReplyGate::lateBillBeginOfAnAttemptOverIsClosed_data()
{
    QTest::addColumn<int>("category");
    for (const replygate::RouteRow& route : Brevanta::replyRoutes())
        if (route.owner == replygate::Owner::AttemptClosing
            && QByteArray(route.handler) == "handleBillBeginReply")
            QTest::addRow("%d", int(route.category)) << int(route.category);
}

// The service began a bill for an attempt already torn down: that bill, and
// nothing else, is closed, and nothing opens.
void TestBrevantaReplyGate::lateBillBeginOfAnAttemptOverIsClosed()
{
    QFETCH(int, category);
    const auto sent = attemptOver();
    QVERIFY(sent);
    QVERIFY(fixture.settle());
    const Snapshot before = Snapshot::of(window.get());
    const BoxRecorder boxes;
    QVERIFY(window->dispatchReply(category, kSuccessBody, *sent));
    QVERIFY(fixture.marker());
    // The closing's own answer refreshes the account; of the bill and the
    // machine, only the closing goes out.
    QList<standin::Request> session;
    for (const standin::Request& request : sentSince())
        if (request.path.startsWith("/orvessa/bill/") || request.path.startsWith("/orvessa/machine/"))
            session << request;
    QCOMPARE(session.size(), 1);
    QCOMPARE(session.first().path, QByteArray("/orvessa/bill/operating"));
    QCOMPARE(session.first().rawQuery, QByteArray("billNo=B-LATE&status=2"));
    QCOMPARE(boxes.seen(), QStringList());
    QCOMPARE(Snapshot::of(window.get()).differences(before), QStringList());
}

void TestBrevantaReplyGate::lateChargeOfAnAttemptOverMakesNoBillCurrent_data()
{
    QTest::addColumn<int>("category");
    for (const replygate::RouteRow& route : Brevanta::replyRoutes())
        if (route.owner == replygate::Owner::AttemptClosing
            && QByteArray(route.handler) == "handleBillOperatingReply")
            QTest::addRow("%d", int(route.category)) << int(route.category);
}

// A charge of an attempt torn down (the tear-down's own closing among them)
// still ends a quit and refreshes the account, but no bill of it becomes
// current, nothing is closed again and nothing opens.
void TestBrevantaReplyGate::lateChargeOfAnAttemptOverMakesNoBillCurrent()
{
    QFETCH(int, category);
    const auto sent = attemptOver();
    QVERIFY(sent);
    QVERIFY(fixture.settle());
    const Snapshot before = Snapshot::of(window.get());
    const BoxRecorder boxes;
    QVERIFY(window->dispatchReply(category, kSuccessBody, *sent));
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/operating"));
    QCOMPARE(boxes.seen(), QStringList());
    QCOMPARE(Snapshot::of(window.get()).differences(before), QStringList());
}

void TestBrevantaReplyGate::unownedReplyReachesItsHandlerAfterASwitch_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("handler");
    for (const replygate::RouteRow& route : Brevanta::replyRoutes())
        if (route.owner == replygate::Owner::None)
            QTest::addRow("%d %s", int(route.category), route.handler)
                << int(route.category) << QString::fromLatin1(route.handler);
}

// The version check, banners, zone pages and the sign-in roads belong to no
// sign-in: theirs reach their handlers whoever asked.
void TestBrevantaReplyGate::unownedReplyReachesItsHandlerAfterASwitch()
{
    QFETCH(int, category);
    QFETCH(QString, handler);
    const auto sent = goneSignIn();
    QVERIFY(sent);
    window->userInfo.remove("versionName");
    // A sign-in reply of no user signs nobody in over the current one.
    const BoxRecorder boxes;
    const DispatchedReplies dispatched(window.get());
    QVERIFY(window->dispatchReply(category, R"({"status":"success","code":200,"message":"ok","data":{}})",
                                  *sent));
    QCOMPARE(dispatched.count(qob::MessageCatetory(category), handler), 1);
}

// Without another sign-in since, the log-out reply ends the sign-in it was
// sent under, whatever its content.
void TestBrevantaReplyGate::logOutReplyEndsItsOwnSignIn()
{
    auto& service = fixture.service();
    service.hold(kLogout, Reply::fail(-1, "x"));
    switchAccount();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kLogout), 1, 30000);
    // The switch itself has already signed A out here; the reply is let through.
    const DispatchedReplies dispatched(window.get());
    const BoxRecorder boxes;
    QVERIFY(service.release(kLogout));
    QVERIFY(dispatched.wait(qob::MsgUserLogout));
    QCOMPARE(dispatched.count(qob::MsgUserLogout, "handleLogoutReply"), 1);
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
    QVERIFY(window->getToken().isEmpty());
}

// "注销下机" before the bill is kept by its attempt for its bill; the
// tear-down ends it with the attempt, and the next attempt's bill stays.
void TestBrevantaReplyGate::leaveBeforeTheBillEndsWithItsAttempt()
{
    auto* state = qob::AsynMgr::instance();
    state->setBillNo(QString());
    state->setConnected(false);
    QVERIFY(window->startConnectionServer());
    window->on_beforLogoutWI();
    QVERIFY(window->attempt->leaveWhenBilled);
    window->on_pushLogoutWI();
    QVERIFY(window->attemptOver());

    QVERIFY(window->startConnectionServer());
    QCOMPARE(window->attempt->phase(), SessionAttempt::Phase::Asking);
    QVERIFY(!window->attempt->leaveWhenBilled);
    QVERIFY(fixture.settle());
    const BoxRecorder boxes;
    state->setBillNo("B-NEXT");
    QVERIFY(window->dispatchReply(qob::MsgBillBegin, kSuccessBody));
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/down_return"));
    QCOMPARE(window->attempt->phase(), SessionAttempt::Phase::Billed);
    QVERIFY(state->isConnected());
    QCOMPARE(boxes.seen(), QStringList());
    window->on_pushLogoutWI();
    state->setBillNo(QString());
}

// The machine is asked for once per attempt: its answer once billed (or
// anywhere but after the request) neither queues nor assigns.
void TestBrevantaReplyGate::machineAnswerOutsideItsRequestStartsNothing()
{
    auto* state = qob::AsynMgr::instance();
    QVERIFY(window->startConnectionServer());
    state->setBillNo("B-NOW");
    QVERIFY(window->dispatchReply(qob::MsgBillBegin, kSuccessBody));
    QCOMPARE(window->attempt->phase(), SessionAttempt::Phase::Billed);
    QVERIFY(fixture.settle());
    const int position = state->queuePosition();
    const BoxRecorder boxes;
    const QByteArray queued = R"({"status":"success","code":200,"data":{"needQueue":1,"queueNum":9}})";
    QVERIFY(window->dispatchReply(qob::MsgMachineDistribution, queued));
    QVERIFY(fixture.marker());
    QCOMPARE(window->attempt->phase(), SessionAttempt::Phase::Billed);
    QCOMPARE(state->queuePosition(), position);
    QVERIFY(!window->queuePollTimer->isActive());
    // Nor is a queue's turn taken once billed, a queue named or not.
    state->setQueueMachineId("M-9");
    const QByteArray turn =
        R"({"status":"success","code":200,"data":{"needQueue":0,"queueNum":0,"machineId":8}})";
    QVERIFY(window->dispatchReply(qob::MsgMachineGetIstribution, turn));
    QVERIFY(fixture.nothingSent());
    QCOMPARE(state->queueMachineId(), QString("M-9"));
    QCOMPARE(window->attempt->phase(), SessionAttempt::Phase::Billed);
    state->setQueueMachineId(QString());
    QCOMPARE(boxes.seen(), QStringList());
    window->on_pushLogoutWI();
    state->setBillNo(QString());
}

QTEST_MAIN(TestBrevantaReplyGate)
#include "test_brevanta_reply_gate.moc"
