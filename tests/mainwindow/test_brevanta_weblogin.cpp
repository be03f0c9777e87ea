// The QQ and WeChat log-in road of the main window against the stand-in: the
// page request and its page in the web view, the poll with the attempt's
// access key, the answers that end, bind or sign in, the windows' two
// buttons, a replaced attempt, and the pending mark that frees the dialog's
// buttons again.
#include "core/AsynMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/weblogin/qqtest.h"
#include "dialogs/weblogin/weixintest.h"
#include "framework/WebViewSlot.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "platform/KeptToken.h"
#include "platform/UserSettings.h"
#include "ui_Brevanta.h"
#include "ui_LoginPhoneDialog.h"

#include "StandIn.h"
#include "TestSupport.h"
#include "WebEngineTestMain.h"

#include <QJsonDocument>
#include <QPointer>
#include <QtTest>

namespace {

const QByteArray kQqAuth = "/orvessa/user/login/qq/auth";
const QByteArray kWechatAuth = "/orvessa/user/login/wechat/auth";
const QByteArray kInfo = "/orvessa/user/login/auth/info";
const QByteArray kCaptcha = "/orvessa/user/user/verification-code";
// The text is distinctive so that a search through the captured messages cannot match it by
// chance.
const QString kToken = QStringLiteral("scan-token-5b81e2");

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps data in the envelope of a successful reply, for replies handed straight to
// dispatchReply(). Replies sent over the network use standin::Reply::success() instead.
QByteArray success(const QJsonValue& data)
{
    return body({{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}});
}

// Builds the data of a poll answer. authType is 2 for both roads, yet the WeChat rows expect
// log-in type 1, so the type the window keeps has to follow the message and not this field.
QJsonObject scan(int status, int needBind = 0, const QJsonValue& token = QJsonValue())
{
    QJsonObject data{{"authType", 2}, {"status", status}, {"needBind", needBind}};
    // Without a token the key is left out altogether instead of being sent as null: scan(1, 0) has
    // just authType, status and needBind.
    if (!token.isUndefined() && !token.isNull())
        data.insert("token", token);
    return data;
}

// The parts of one road's attempt as the main window holds them.
struct Attempt
{
    // These are plain pointers copied at one moment. They do not turn null when the window drops
    // an attempt, so cases that check for deletion wrap them in a QPointer first.
    CFramelessWindow* window = nullptr;
    WebViewSlot* view = nullptr;
    QPushButton* switchButton = nullptr;
    QPushButton* closeButton = nullptr;
    QTimer* poll = nullptr;
};

} // namespace

class TestBrevantaWebLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonOpensThePageAndPollsWithItsKey_data();
    void buttonOpensThePageAndPollsWithItsKey();
    void pollRunsOnItsOwn();
    void stateReplies_data();
    void stateReplies();
    void scannedThenSignedInWithTheCompletion_data();
    void scannedThenSignedInWithTheCompletion();
    void confirmationWhileSignedInKeepsTheUser();
    void confirmationWithoutATokenSendsNothing();
    void windowButtons_data();
    void windowButtons();
    void replacedAttemptStopsItsPollAndWindow();
    void pageReplyFreesTheButtons_data();
    void pageReplyFreesTheButtons();
    void pageWithoutAWebAddressOpensBlank_data();
    void pageWithoutAWebAddressOpensBlank();
    void transportErrorFreesTheButtons();

private:
    void settle();
    Attempt attempt(bool qq) const;
    // The main window as the page reply of a road leaves it, the phone
    // log-in dialog open before.
    Attempt openAttempt(bool qq, const QString& access);
    QString pageOf(bool qq);

    // Declared before the window, so it is destroyed after it and the service outlives its client.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<testsupport::MessageCapture> capture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaWebLogin::initTestCase()
{
    capture = std::make_unique<testsupport::MessageCapture>();
    // The substitutions go in before the first widget is built, so that the window is laid out
    // with them.
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Gives a case an empty request list to count from. The second clear drops whatever was recorded
// while marker() ran; without it a later check for exactly one request could count older traffic.
void TestBrevantaWebLogin::settle()
{
    fixture.service().clearRequests();
    QVERIFY(fixture.marker());
    fixture.service().clearRequests();
}

void TestBrevantaWebLogin::init()
{
    qob::AsynMgr::instance()->setNetworkOnline(true);
    fixture.service().clearScripts();
    settle();
    // Cleared last, so that messages from the settling above do not count towards the case.
    capture->clear();
}

void TestBrevantaWebLogin::cleanup()
{
    fixture.service().clearScripts();
    // Both timers stop before settle(), or a tick could add a request after the list was cleared.
    // A road that the case never opened has no timer.
    for (QTimer* poll : {window->qqLoginPollTimer, window->wechatLoginPollTimer})
        if (poll)
            poll->stop();
    settle();
    // Each pointer is set to null right after its delete, because attempt() and the next page
    // reply go by these members to tell whether a road has an attempt.
    delete window->qqLoginWindow;
    window->qqLoginWindow = nullptr;
    delete window->wechatLoginWindow;
    window->wechatLoginWindow = nullptr;
    delete window->qqLoginPollTimer;
    window->qqLoginPollTimer = nullptr;
    delete window->wechatLoginPollTimer;
    window->wechatLoginPollTimer = nullptr;
    window->flagMap[QStringLiteral("zhemu")] = false;
    // The singleton outlives the case, so the pending mark, the signed-in state and the log-in
    // type would carry over into the next one.
    auto* state = qob::AsynMgr::instance();
    state->setThirdPartyLoginPending(false);
    state->setLoggedIn(false);
    state->setLoginType(0);
    window->clearSessionOnLogout();
    window->releaseOwnedObjects();
    // The next case gets a new dialog: openAttempt() calls showPhoneLoginDialog() when this
    // pointer is null. A kept dialog would bring along its page and error text.
    delete window->phoneLoginDialog;
    window->phoneLoginDialog = nullptr;
    // Forget a kept token before the next case reads the store.
    bool removed = false;
    // The removal reports through a callback, so the case ends after the answer has come and not
    // after the call.
    platform::keptToken::remove(this, [&](bool) { removed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(removed, 60000);
}

QString TestBrevantaWebLogin::pageOf(bool qq)
{
    return fixture.service().origin()
           + (qq ? QStringLiteral("/auth-page/qq") : QStringLiteral("/auth-page/wechat"));
}

// Collects what the window holds for one road at this moment. With no window the four widget
// fields stay null, while poll is read from its own member, so a case can check that both are
// gone. btnPhoneLogin leads back to the phone dialog and pushButton closes.
Attempt TestBrevantaWebLogin::attempt(bool qq) const
{
    Attempt a;
    if (qq && window->qqLoginWindow)
        a = {window->qqLoginWindow, window->qqLoginWindow->ui.webEngineView,
             window->qqLoginWindow->ui.btnPhoneLogin, window->qqLoginWindow->ui.pushButton, nullptr};
    if (!qq && window->wechatLoginWindow)
        a = {window->wechatLoginWindow, window->wechatLoginWindow->ui.webEngineView,
             window->wechatLoginWindow->ui.btnPhoneLogin, window->wechatLoginWindow->ui.pushButton, nullptr};
    a.poll = qq ? window->qqLoginPollTimer : window->wechatLoginPollTimer;
    return a;
}

// Opens an attempt without a click or a request. The reply is handled within dispatchReply(), so
// the window and its poll can be read as soon as it returns.
Attempt TestBrevantaWebLogin::openAttempt(bool qq, const QString& access)
{
    // An open dialog is kept, so a case can prepare its page first, and a second attempt works
    // with the same dialog.
    if (!window->phoneLoginDialog)
        window->showPhoneLoginDialog();
    // A click on the road's button sets this mark. No click happens here, so it is set by hand to
    // start from the same state.
    qob::AsynMgr::instance()->setThirdPartyLoginPending(true);
    window->dispatchReply(qq ? qob::MsgUserLoginQqAuth : qob::MsgUserLoginWechatAuth,
                          success(QJsonObject{{"loginAccess", access}, {"authUrl", pageOf(qq)}}));
    return attempt(qq);
}

void TestBrevantaWebLogin::buttonOpensThePageAndPollsWithItsKey_data()
{
    QTest::addColumn<bool>("qq");
    QTest::addColumn<QByteArray>("authPath");
    QTest::addColumn<int>("interval");
    // The intervals are in milliseconds: QQ polls twice a second, WeChat once a second.
    QTest::newRow("QQ") << true << kQqAuth << 500;
    QTest::newRow("WeChat") << false << kWechatAuth << 1000;
}

void TestBrevantaWebLogin::buttonOpensThePageAndPollsWithItsKey()
{
    QFETCH(bool, qq);
    QFETCH(QByteArray, authPath);
    QFETCH(int, interval);
    const QString access = qq ? QStringLiteral("qq-access-71") : QStringLiteral("wx-access-72");
    // The stand-in's own address for the page, as the client asked for it.
    fixture.service().script(
        authPath, standin::Reply::success(QJsonObject{{"loginAccess", access}, {"authUrl", pageOf(qq)}}));
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    dialog->ui->checkbottn_4->ticked = true;
    (qq ? dialog->ui->pushButton_qq : dialog->ui->pushButton_weixin)->click();
    // The mark is set within the click itself, before any answer can have arrived.
    QVERIFY(qob::AsynMgr::instance()->isThirdPartyLoginPending());

    QTRY_VERIFY_WITH_TIMEOUT(attempt(qq).window, 30000);
    const Attempt a = attempt(qq);
    auto* state = qob::AsynMgr::instance();
    QCOMPARE(fixture.service().requestsFor(authPath).size(), 1);
    // Nobody is signed in yet, so the request carries no token header.
    QVERIFY(!fixture.service().requestsFor(authPath).first().hasHeader("token"));
    QVERIFY(!state->isThirdPartyLoginPending());
    QCOMPARE(state->loginAccess(), access);
    QCOMPARE(state->authUrl(), pageOf(qq));
    // The dialog is hidden and not destroyed, which lets the switch button bring the same one
    // back.
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    QVERIFY(dialog->isHidden());
    QVERIFY(a.window->isVisible());
    QVERIFY(!a.window->parentWidget());
    QCOMPARE(a.window->windowModality(), Qt::ApplicationModal);
    QVERIFY(window->flagMap.value("zhemu"));
    QVERIFY(window->windowMask->isVisible());
    // The other road must stay untouched: neither a window nor a timer.
    QVERIFY(!attempt(!qq).window && !attempt(!qq).poll);

    // The page comes from the stand-in into the window's web view.
    QTRY_VERIFY_WITH_TIMEOUT(
        !fixture.service().requestsFor(qq ? "/auth-page/qq" : "/auth-page/wechat").isEmpty(), 60000);
    QVERIFY(a.view->view());
    // The title is set by the loaded page, so this shows more than the request above: the answer
    // also reached the web view.
    QTRY_COMPARE_WITH_TIMEOUT(a.view->view()->property("title").toString(),
                              qq ? QStringLiteral("QQ扫码登录") : QStringLiteral("微信扫码登录"), 60000);

    QVERIFY(a.poll);
    QCOMPARE(a.poll->parent(), window.get());
    QCOMPARE(a.poll->interval(), interval);
    QVERIFY(a.poll->isActive());
    // A tick asks with the access key now in the store.
    a.poll->stop();
    settle();
    // The key changes after the attempt was opened. A tick that used a copy taken at opening would
    // send the old access value and fail the check below.
    state->setLoginAccess(QStringLiteral("key after"));
    // QTimer::timeout is a private signal that other code cannot emit, so it is invoked by name.
    // This runs the connected slots at once, although the timer is stopped.
    QVERIFY(QMetaObject::invokeMethod(a.poll, "timeout"));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kInfo).size(), 1, 30000);
    const standin::Request poll = fixture.service().requestsFor(kInfo).first();
    QCOMPARE(poll.verb, QByteArray("GET"));
    // Comparing the whole list also rules out further query parameters.
    QCOMPARE(poll.queryKeys(), QStringList({"loginAccess"}));
    QCOMPARE(poll.queryValue("loginAccess"), QStringLiteral("key after"));
    QVERIFY(!poll.hasHeader("token"));
    // The stand-in's answer, status -1, lets the attempt go on.
    QVERIFY(fixture.marker());
    QVERIFY(a.window->isVisible());
    QVERIFY(window->flagMap.value("zhemu"));
}

// The one case that lets the clock run: the poll ticks without anyone
// asking, and a tick does not wait for the previous answer.
void TestBrevantaWebLogin::pollRunsOnItsOwn()
{
    openAttempt(true, QStringLiteral("qq-running"));
    // Three requests at 500 ms take about a second and a half; the long limit is for slow
    // machines.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service().requestsFor(kInfo).size() >= 3, 60000);
    for (const standin::Request& poll : fixture.service().requestsFor(kInfo))
        QCOMPARE(poll.queryValue("loginAccess"), QStringLiteral("qq-running"));
    QVERIFY(attempt(true).window->isVisible());
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
}

// Each row gives one poll answer and the state it should leave. Status -1 and the unknown 7 let
// the attempt go on, 0 ends it, and 1 ends it with the log-in type saved. What follows a 1 depends
// on needBind.
void TestBrevantaWebLogin::stateReplies_data()
{
    QTest::addColumn<bool>("qq");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("polling");
    QTest::addColumn<int>("loginType"); // -1: untouched
    QTest::addColumn<bool>("bindingPage");
    QTest::addColumn<QString>("error");

    for (bool qq : {true, false}) {
        const QByteArray road = qq ? "QQ " : "WeChat ";
        // The saved log-in type is 2 for QQ and 1 for WeChat.
        const int type = qq ? 2 : 1;
        QTest::newRow(road + "status -1") << qq << success(scan(-1)) << true << true << -1 << false << "";
        QTest::newRow(road + "status 0") << qq << success(scan(0)) << false << false << -1 << false << "";
        QTest::newRow(road + "status 1, bind")
            << qq << success(scan(1, 1)) << false << false << type << true << "";
        // Only needBind 1 opens the binding page. A 2 saves the type and closes the window, but
        // neither binds nor signs in, even though a token is present.
        QTest::newRow(road + "status 1, needBind 2")
            << qq << success(scan(1, 2, kToken)) << false << false << type << false << "";
        QTest::newRow(road + "status 7")
            << qq << success(scan(7, 0, kToken)) << true << true << -1 << false << "";
        // A failure stops the poll but leaves the window up. The expected text belongs to code
        // 40005; the reply's own message "x" is not shown.
        QTest::newRow(road + "fail") << qq << body({{"status", "fail"}, {"code", 40005}, {"message", "x"}})
                                     << true << false << -1 << false << "验证码输入有误";
        // A body that is no JSON reads as status 0: the attempt is over.
        QTest::newRow(road + "not JSON")
            << qq << QByteArray("<html>busy") << false << false << -1 << false << "";
        // An empty body changes nothing, unlike a body that cannot be parsed.
        QTest::newRow(road + "empty body") << qq << QByteArray() << true << true << -1 << false << "";
    }
    // Numbers of another shape read as 0.
    QTest::newRow("status as text") << true << success(QJsonObject{{"status", "1"}, {"needBind", 0}}) << false
                                    << false << -1 << false << "";
    // With needBind 1, cutting 1.5 down to 1 would open the binding page and save type 1. The row
    // expects neither, so the fraction makes the whole number count as 0.
    QTest::newRow("status with a fraction") << false << success(QJsonObject{{"status", 1.5}, {"needBind", 1}})
                                            << false << false << -1 << false << "";
}

void TestBrevantaWebLogin::stateReplies()
{
    QFETCH(bool, qq);
    QFETCH(QByteArray, reply);
    QFETCH(bool, windowShown);
    QFETCH(bool, polling);
    QFETCH(int, loginType);
    QFETCH(bool, bindingPage);
    QFETCH(QString, error);
    auto* state = qob::AsynMgr::instance();
    // A known start value, so that rows with loginType -1 can tell "untouched" from "set": for
    // them the check below expects 0.
    state->setLoginType(0);
    const Attempt a = openAttempt(qq, QStringLiteral("access-state"));
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    QVERIFY(a.window && a.poll);
    settle();

    window->dispatchReply(qq ? qob::MsgUserLoginAuthInfoQq : qob::MsgUserLoginAuthInfoWechat, reply);
    QCOMPARE(a.window->isVisible(), windowShown);
    QCOMPARE(window->flagMap.value("zhemu"), windowShown);
    QCOMPARE(a.poll->isActive(), polling);
    QCOMPARE(state->loginType(), loginType < 0 ? 0 : loginType);
    // Compared just for the rows that save a type, since the settings may still hold the value of
    // an earlier row.
    if (loginType >= 0)
        QCOMPARE(platform::openUserSettings()->value("logintype").toInt(), loginType);
    QVERIFY(!state->isLoggedIn());
    QVERIFY(window->getToken().isEmpty());
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    QCOMPARE(dialog->isVisible(), bindingPage);
    if (bindingPage) {
        // Page 1 is the binding page. Opening it asks for exactly one captcha, and the other rows
        // must ask for none.
        QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kCaptcha).size(), 1, 30000);
    } else {
        QVERIFY(fixture.nothingSentTo(kCaptcha));
    }
    if (!error.isEmpty()) {
        QCOMPARE(dialog->ui->label_error->text(), error);
    }
    // The overlay stays while the window or the dialog is up, and goes
    // with the next mask check once neither is.
    if (windowShown || bindingPage)
        QVERIFY(window->windowMask->isVisible());
    else
        QTRY_VERIFY_WITH_TIMEOUT(window->windowMask->isHidden(), 10000);
}

void TestBrevantaWebLogin::scannedThenSignedInWithTheCompletion_data()
{
    QTest::addColumn<bool>("qq");
    QTest::addColumn<int>("loginType");
    QTest::addColumn<QString>("nickName");
    QTest::newRow("QQ") << true << 2 << "QQ玩家8000";
    QTest::newRow("WeChat") << false << 1 << "微信玩家8000";
}

void TestBrevantaWebLogin::scannedThenSignedInWithTheCompletion()
{
    QFETCH(bool, qq);
    QFETCH(int, loginType);
    QFETCH(QString, nickName);
    // The first tick gets status -1 once, and later ticks get the confirmation with its token.
    fixture.service().scriptOnce(kInfo, standin::Reply::success(scan(-1)));
    fixture.service().script(kInfo, standin::Reply::success(scan(1, 0, kToken)));
    const Attempt a = openAttempt(qq, QStringLiteral("access-scan"));
    QPointer<CFramelessWindow> shown = a.window;
    // Stopped straight after opening, so that no tick of its own uses up the one-time answer.
    a.poll->stop();
    settle();
    // Fires one poll by hand. A failed QVERIFY in here returns from the lambda and not from the
    // test, which then goes on to its next check.
    auto tick = [&] { QVERIFY(QMetaObject::invokeMethod(a.poll, "timeout")); };

    // Not scanned yet.
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kInfo).size(), 1, 30000);
    QVERIFY(fixture.marker());
    auto* state = qob::AsynMgr::instance();
    QVERIFY(!state->isLoggedIn());
    QVERIFY(shown->isVisible());

    // Scanned: signed in with the reply's token.
    tick();
    QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn(), 30000);
    QCOMPARE(window->getToken(), kToken);
    QCOMPARE(state->sessionToken(), kToken);
    QCOMPARE(state->loginType(), loginType);
    QCOMPARE(platform::openUserSettings()->value("logintype").toInt(), loginType);
    QVERIFY(!state->isThirdPartyLoginPending());
    // Signing in hides the window without deleting it on the spot; the QPointer is tested first
    // because a deleted window would make the call invalid.
    QVERIFY(shown && shown->isHidden());
    QVERIFY(!a.poll->isActive());
    QVERIFY(!window->flagMap.value("zhemu"));
    // Unlike the close button, which hides the dialog and keeps it, signing in removes it.
    QVERIFY(!window->phoneLoginDialog);
    QVERIFY(!window->accountLoginDialog);
    QVERIFY(window->userInfoTimer && window->userInfoTimer->isActive());
    // 180000 ms: the user information is fetched again every three minutes.
    QCOMPARE(window->userInfoTimer->interval(), 180000);
    // Signing in triggers this group of requests, in no order the test relies on. Each path's
    // first request must already carry the new token.
    for (const QByteArray& path :
         {QByteArray("/orvessa/user/inviteCode"), QByteArray("/orvessa/user/user/info"),
          QByteArray("/orvessa/recharge/user_integral"), QByteArray("/orvessa/product/last_product"),
          QByteArray("/orvessa/sign/activity-status")}) {
        QTRY_VERIFY2_WITH_TIMEOUT(!fixture.service().requestsFor(path).isEmpty(), path.constData(), 30000);
        QCOMPARE(fixture.service().requestsFor(path).first().header("token"), kToken.toUtf8());
    }
    // The user information of the road names the user.
    QTRY_COMPARE_WITH_TIMEOUT(window->userInfo.value("nickName"), nickName, 30000);

    // Kept for the next start, and never printed.
    bool done = false;
    QString kept;
    platform::keptToken::read(this, [&](bool, const QString& token) {
        kept = token;
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QCOMPARE(kept, kToken);
    // Checked at the very end, so that it covers messages printed at any step of the signing in
    // and of the storing.
    QVERIFY(!capture->contains(kToken));
}

void TestBrevantaWebLogin::confirmationWhileSignedInKeepsTheUser()
{
    const Attempt a = openAttempt(false, QStringLiteral("access-late"));
    auto* state = qob::AsynMgr::instance();
    // Makes an earlier sign-in by hand, with a token that differs from the one in the late
    // confirmation, so that an overwrite would show.
    state->setLoggedIn(true);
    window->userInfo["token"] = QStringLiteral("earlier-user");
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    settle();
    window->dispatchReply(qob::MsgUserLoginAuthInfoWechat, success(scan(1, 0, kToken)));
    // The attempt itself still ends: its window goes and its poll stops. The token and the dialog
    // stay as they were.
    QVERIFY(a.window->isHidden());
    QVERIFY(!a.poll->isActive());
    QCOMPARE(window->getToken(), QStringLiteral("earlier-user"));
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    // This timer is started by the sign-in, so its absence shows that the sign-in steps were
    // skipped.
    QVERIFY(!window->userInfoTimer);
    QVERIFY(fixture.nothingSentTo("/orvessa/user/inviteCode"));
}

// A status 1 without a token still marks the user as signed in and removes the dialog. What needs
// a token does not start: no user information timer and no invite code request.
void TestBrevantaWebLogin::confirmationWithoutATokenSendsNothing()
{
    const Attempt a = openAttempt(true, QStringLiteral("access-empty"));
    settle();
    window->dispatchReply(qob::MsgUserLoginAuthInfoQq, success(scan(1, 0)));
    auto* state = qob::AsynMgr::instance();
    QVERIFY(state->isLoggedIn());
    QVERIFY(window->getToken().isEmpty());
    QVERIFY(a.window->isHidden());
    QVERIFY(!window->phoneLoginDialog);
    QVERIFY(!window->userInfoTimer);
    QVERIFY(window->ui.pushButton_2->isHidden());
    QVERIFY(fixture.nothingSentTo("/orvessa/user/inviteCode"));
}

void TestBrevantaWebLogin::windowButtons_data()
{
    QTest::addColumn<bool>("qq");
    QTest::addColumn<bool>("switchButton");
    QTest::newRow("QQ switch") << true << true;
    QTest::newRow("QQ close") << true << false;
    QTest::newRow("WeChat switch") << false << true;
    QTest::newRow("WeChat close") << false << false;
}

void TestBrevantaWebLogin::windowButtons()
{
    QFETCH(bool, qq);
    QFETCH(bool, switchButton);
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    // Moves the dialog off its first page before the attempt, so the later check can tell "left
    // alone" from "reset to page 0".
    dialog->ui->stackedWidget->setCurrentIndex(1);
    const Attempt a = openAttempt(qq, QStringLiteral("access-buttons"));
    QVERIFY(a.window->isVisible());
    (switchButton ? a.switchButton : a.closeButton)->click();
    QVERIFY(a.window->isHidden());
    QVERIFY(!a.poll->isActive());
    QVERIFY(!window->flagMap.value("zhemu"));
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    // This is the difference between the two buttons: switch shows the dialog again, close leaves
    // it hidden. The overlay below follows from that, as it stays for a visible dialog.
    QCOMPARE(dialog->isVisible(), switchButton);
    // Back on the page it was on.
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 1);
    if (switchButton)
        QVERIFY(window->windowMask->isVisible());
    else
        QTRY_VERIFY_WITH_TIMEOUT(window->windowMask->isHidden(), 10000);
    // A confirmation that arrives after the user left still signs in.
    window->dispatchReply(qq ? qob::MsgUserLoginAuthInfoQq : qob::MsgUserLoginAuthInfoWechat,
                          success(scan(1, 0, kToken)));
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->getToken(), kToken);
}

// Opens three attempts in a row, first replacing one of the other road and then one of the same
// road. In both cases the older timer and window have to go, or two polls would run side by side.
void TestBrevantaWebLogin::replacedAttemptStopsItsPollAndWindow()
{
    const Attempt first = openAttempt(true, QStringLiteral("access-first"));
    QPointer<CFramelessWindow> firstWindow = first.window;
    QPointer<QTimer> firstPoll = first.poll;
    const Attempt second = openAttempt(false, QStringLiteral("access-second"));
    // The old timer is gone when the reply has been handled. The old window is hidden at once but
    // deleted later from the event loop, hence the waiting check for it.
    QVERIFY(!firstPoll);
    QVERIFY(!window->qqLoginPollTimer && !window->qqLoginWindow);
    QVERIFY(firstWindow->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!firstWindow, 10000);
    QPointer<CFramelessWindow> secondWindow = second.window;
    QPointer<QTimer> secondPoll = second.poll;
    // WeChat replaces WeChat here, so the same members are filled again and must not keep the
    // previous objects.
    const Attempt third = openAttempt(false, QStringLiteral("access-third"));
    QVERIFY(!secondPoll);
    QTRY_VERIFY_WITH_TIMEOUT(!secondWindow, 10000);
    QVERIFY(third.window->isVisible());
    QVERIFY(third.poll->isActive());
    // The flag belongs to the road's window in general, so closing the replaced one must not leave
    // it off while the third is open.
    QVERIFY(window->flagMap.value("zhemu"));
    // Only the latest attempt polls, with its own key.
    third.poll->stop();
    settle();
    QVERIFY(QMetaObject::invokeMethod(third.poll, "timeout"));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kInfo).size(), 1, 30000);
    QCOMPARE(fixture.service().requestsFor(kInfo).first().queryValue("loginAccess"),
             QStringLiteral("access-third"));
}

void TestBrevantaWebLogin::pageReplyFreesTheButtons_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("error");
    const QString page = QStringLiteral("https://127.0.0.1:1/auth-page/qq");
    QTest::newRow("fail") << body({{"status", "fail"}, {"code", 40005}, {"message", "x"}})
                          << "验证码输入有误";
    QTest::newRow("empty body") << QByteArray() << "";
    QTest::newRow("not JSON") << QByteArray("<html>busy") << "";
    // In this row and the next the address is complete, so the access key alone decides the
    // outcome. A number 5 is not turned into the text "5" but counts as no key.
    QTest::newRow("no access key") << success(QJsonObject{{"authUrl", page}}) << "";
    QTest::newRow("access key as number")
        << success(QJsonObject{{"loginAccess", 5}, {"authUrl", page}}) << "";
}

void TestBrevantaWebLogin::pageReplyFreesTheButtons()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, error);
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    dialog->ui->checkbottn_4->ticked = true;
    dialog->ui->pushButton_qq->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kQqAuth).size(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->qqLoginWindow, 30000);
    // A second attempt of the same road, this time answered by the table.
    delete window->qqLoginWindow;
    window->qqLoginWindow = nullptr;
    delete window->qqLoginPollTimer;
    window->qqLoginPollTimer = nullptr;
    window->flagMap[QStringLiteral("zhemu")] = false;
    // The successful first reply hid the dialog, so it is shown again to stand as it does when a
    // user clicks.
    dialog->show();
    settle();
    // The first attempt left a key in the store. A reply that opens no page must not replace or
    // clear it.
    const QString accessBefore = qob::AsynMgr::instance()->loginAccess();
    qob::AsynMgr::instance()->setThirdPartyLoginPending(true);
    window->dispatchReply(qob::MsgUserLoginQqAuth, reply);
    QVERIFY(!qob::AsynMgr::instance()->isThirdPartyLoginPending());
    QVERIFY(!window->qqLoginWindow && !window->qqLoginPollTimer);
    QVERIFY(!window->flagMap.value("zhemu"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(qob::AsynMgr::instance()->loginAccess(), accessBefore);
    if (!error.isEmpty())
        QCOMPARE(dialog->ui->label_error->text(), error);
    // The buttons work again.
    dialog->ui->pushButton_weixin->click();
    // A click that still counted as pending would send nothing, so one request and a new window
    // show that the buttons respond.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kWechatAuth).size(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->wechatLoginWindow, 30000);
}

void TestBrevantaWebLogin::pageWithoutAWebAddressOpensBlank_data()
{
    QTest::addColumn<bool>("qq");
    // QJsonValue tells "missing" from "null", and the case inserts the key just for defined
    // values.
    QTest::addColumn<QJsonValue>("address"); // undefined: the key is missing
    QTest::newRow("QQ, no address") << true << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("QQ, address as number") << true << QJsonValue(7);
    // From here on the address is text but no usable web address: another scheme, or https without
    // a host. Each row expects the same as a missing address.
    QTest::newRow("QQ, file address") << true << QJsonValue("file:///etc/passwd");
    QTest::newRow("WeChat, script address") << false << QJsonValue("javascript:alert(1)");
    QTest::newRow("WeChat, web address without host") << false << QJsonValue("https://");
    QTest::newRow("WeChat, another program's scheme") << false << QJsonValue("weixin://dl/scan");
}

void TestBrevantaWebLogin::pageWithoutAWebAddressOpensBlank()
{
    QFETCH(bool, qq);
    QFETCH(QJsonValue, address);
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    QJsonObject data{{"loginAccess", "access-blank-3"}};
    if (!address.isUndefined())
        data.insert("authUrl", address);
    // A value to be overwritten. If the window skipped an unusable address without storing
    // anything, "before" would still be there and the check for an empty text would fail.
    qob::AsynMgr::instance()->setAuthUrl(QStringLiteral("before"));
    qob::AsynMgr::instance()->setThirdPartyLoginPending(true);
    window->dispatchReply(qq ? qob::MsgUserLoginQqAuth : qob::MsgUserLoginWechatAuth, success(data));

    // As a page reply without an address: the window opens on nothing and
    // the attempt goes on.
    const Attempt a = attempt(qq);
    QVERIFY(a.window && a.window->isVisible());
    QVERIFY(a.view->view());
    // The view exists but has been given no address, so nothing of the rejected text reached it.
    QVERIFY(a.view->view()->property("url").toUrl().isEmpty());
    QVERIFY(dialog->isHidden());
    QVERIFY(window->flagMap.value("zhemu"));
    QVERIFY(!qob::AsynMgr::instance()->isThirdPartyLoginPending());
    QCOMPARE(qob::AsynMgr::instance()->loginAccess(), QStringLiteral("access-blank-3"));
    QCOMPARE(qob::AsynMgr::instance()->authUrl(), QString());
    QVERIFY(a.poll && a.poll->isActive());
    QCOMPARE(a.poll->interval(), qq ? 500 : 1000);
    a.poll->stop();
    QVERIFY(QMetaObject::invokeMethod(a.poll, "timeout"));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kInfo).size(), 1, 30000);
    // The poll depends on the access key and not on the page, so it asks as usual behind a blank
    // view.
    QCOMPARE(fixture.service().requestsFor(kInfo).first().queryValue("loginAccess"),
             QStringLiteral("access-blank-3"));
    // Its switch button leads back to the phone log-in.
    a.switchButton->click();
    QVERIFY(a.window->isHidden());
    QVERIFY(dialog->isVisible());
    QVERIFY(!window->flagMap.value("zhemu"));
}

void TestBrevantaWebLogin::transportErrorFreesTheButtons()
{
    fixture.service().scriptOnce(kWechatAuth, standin::Reply::httpError(502));
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    dialog->ui->checkbottn_4->ticked = true;
    dialog->ui->pushButton_weixin->click();
    QVERIFY(qob::AsynMgr::instance()->isThirdPartyLoginPending());
    // No page reply comes after an HTTP error, so the error path has to clear the mark itself;
    // otherwise the buttons would stay blocked.
    QTRY_VERIFY_WITH_TIMEOUT(!qob::AsynMgr::instance()->isThirdPartyLoginPending(), 30000);
    QVERIFY(!window->wechatLoginWindow);
    QVERIFY(dialog->isVisible());
    dialog->ui->pushButton_weixin->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->wechatLoginWindow, 30000);
    // One request per click: the failed one is not repeated on its own.
    QCOMPARE(fixture.service().requestsFor(kWechatAuth).size(), 2);
}

// Used in place of QTEST_MAIN, as Qt WebEngine has to be initialised before the application object
// is created.
LUMORA_WEBENGINE_TEST_MAIN(TestBrevantaWebLogin)
#include "test_brevanta_weblogin.moc"
