// The phone log-in road of the main window against the stand-in service: the
// dialog's requests, the replies that sign a user in, the account strip, the
// token kept in a real Secret Service, log-out, and the token kept out of the
// debug stream, the settings file and "PipeLog.log".
#include "core/AsynMgr.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "platform/KeptToken.h"
#include "platform/UserSettings.h"
#include "ui_Brevanta.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginPhoneDialog.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QtTest>

namespace {

const QString kDemoToken = QStringLiteral("demo-session-token-7f3a9c");
// Both pages of the dialog ask for their SMS code on this path, so the binding rows use it too.
const QByteArray kPhoneCode = "/orvessa/user/phone/code";
const QByteArray kLoginPhone = "/orvessa/user/login/phone";
const QByteArray kLogout = "/orvessa/user/logout";
// Used as a fence in accountPanelMadeOnceForAnUnverifiedUser: a request sent last, whose arrival
// gives earlier ones time to show.
const QByteArray kNotice = "/orvessa/index/index/notice";

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps data in the envelope of a successful reply. It takes any JSON value rather than a string,
// so the tables can put a number or an object where the token belongs.
QByteArray loginReply(const QJsonValue& data)
{
    return body({{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}});
}

// The kept token as a later read finds it; empty when none.
struct KeptRead
{
    // Tells "no answer within the wait" from "no token kept"; found is false in both cases.
    bool done = false;
    bool found = false;
    QString token;
};

} // namespace

// One window, one service fixture and one message capture serve all cases, so a case inherits
// whatever cleanup() does not undo. QtTest runs init() and cleanup() around each data row, not
// just around each function, and initTestCase() and cleanupTestCase() once. Cases either click
// through the dialog and read the requests at the service, or hand a reply straight to
// dispatchReply() and read the window, the shared state and the kept token.
class TestBrevantaLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void phoneLogInEndToEnd();
    void fieldChecksShowTheirTextAndSendNothing_data();
    void fieldChecksShowTheirTextAndSendNothing();
    void allZeroCodeIsSentAsFourZeros();
    void failureCodesShowOnTheDialog_data();
    void failureCodesShowOnTheDialog();
    void replyWithoutATokenSignsNobodyIn_data();
    void replyWithoutATokenSignsNobodyIn();
    void bindingReplyWithoutATokenSignsNobodyIn_data();
    void bindingReplyWithoutATokenSignsNobodyIn();
    void secondLogInReplyIsIgnored();
    void automaticLogInReplyAfterASignInChangesNothing_data();
    void automaticLogInReplyAfterASignInChangesNothing();
    void phoneBindingTurnsToTheSuccessPage();
    void phoneNumberNeverInTheDebugStream_data();
    void phoneNumberNeverInTheDebugStream();
    void automaticLogInRefusedForgetsTheTriedToken();
    void automaticLogInAcceptedAsksByTheKeptType();
    void userInformationReplies_data();
    void userInformationReplies();
    void logOutClearsTheUserAndTheKeptToken_data();
    void logOutClearsTheUserAndTheKeptToken();
    void accountPanelMadeOnceForAnUnverifiedUser();
    void accountPanelShowsTheFullProfile_data();
    void accountPanelShowsTheFullProfile();
    void avatarOpensTheSameAccountPanelBelowIt();

private:
    void settle();
    void signInByReplies();
    KeptRead readKept();
    // Proves no request reached path since the last settle, by a marker.

    testsupport::ServiceFixture fixture;
    // Lives from the first step of initTestCase to the last of cleanupTestCase, so the closing
    // search covers the messages of all cases.
    std::unique_ptr<testsupport::MessageCapture> capture;
    std::unique_ptr<testsupport::SentRequests> sent;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaLogin::initTestCase()
{
    // Made before the fixture and the window, so that messages from their start-up are searched as
    // well.
    capture = std::make_unique<testsupport::MessageCapture>();
    platform::installFontSubstitutions();
    // A failure here makes QtTest skip the test functions, so they can rely on a running service.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    sent = std::make_unique<testsupport::SentRequests>();
    window = std::make_unique<Brevanta>();
    window->show();
    // The cases check isVisible() on child widgets, which is true just when the window itself is
    // shown too.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Brings the service's request record to a known empty state, so that a case can count exact
// numbers afterwards. A failing QVERIFY in here returns from settle() alone; the failure is
// recorded, but the caller runs on.
void TestBrevantaLogin::settle()
{
    fixture.service().clearRequests();
    QVERIFY(fixture.marker());
    // Drops the marker's own request and whatever else came in while it was under way.
    fixture.service().clearRequests();
}

void TestBrevantaLogin::init()
{
    // The offline rows of the field checks leave the state offline, and the marker in settle()
    // comes next.
    qob::AsynMgr::instance()->setNetworkOnline(true);
    // Scripts go before settle(), so a refusal scripted by one row cannot answer a request of the
    // next.
    fixture.service().clearScripts();
    settle();
}

void TestBrevantaLogin::cleanup()
{
    // Replies still under way land while the case's dialog exists: a refusal
    // without one would open a modal message box.
    fixture.service().clearScripts();
    settle();
    auto* state = qob::AsynMgr::instance();
    // From here the order is: session state first, then the objects the window owns, then the
    // dialog. The dialog goes last because the replies waited for above may still have needed it.
    state->setLoggedIn(false);
    window->clearSessionOnLogout();
    window->releaseOwnedObjects();
    delete window->phoneLoginDialog;
    window->phoneLoginDialog = nullptr;
    // Waits for the Secret Service to answer once more before the next case. The check is that an
    // answer came at all: readKept() merely warns on a timeout, and here that becomes a failure.
    KeptRead kept = readKept();
    QVERIFY(kept.done);
}

// Turns the asynchronous read into a blocking one by running the event loop until the callback has
// set done. On a timeout it returns a KeptRead with done and found both false.
KeptRead TestBrevantaLogin::readKept()
{
    // Shared rather than local: after a timeout the callback may still arrive when this function
    // has returned, and it then writes into memory its own copy of the pointer keeps alive.
    auto read = std::make_shared<KeptRead>();
    platform::keptToken::read(this, [read](bool found, const QString& token) {
        read->found = found;
        read->token = token;
        // Set last, since the wait below ends on it and the other two fields must be filled by
        // then.
        read->done = true;
    });
    if (!QTest::qWaitFor([&] { return read->done; }, 60000))
        qWarning("the Secret Service did not answer");
    return *read;
}

// A log-in as the service answers it, without the dialog.
void TestBrevantaLogin::signInByReplies()
{
    // The dialog is opened first because the log-in reply is handled with it in place, as in a
    // real log-in.
    window->showPhoneLoginDialog();
    window->dispatchReply(qob::MsgUserLoginPhone, loginReply(kDemoToken));
    // Level 2 comes from the service's answer to a follow-up request, not from the reply above.
    // Waiting for it means the sign-in has gone through a full round trip before the case goes on.
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.VIP_label->text(), QStringLiteral("2"), 30000);
}

void TestBrevantaLogin::phoneLogInEndToEnd()
{
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->ui->label_error->isHidden() && dialog->ui->label_error_2->isHidden());
    // The captcha picture is fetched when the dialog opens, so its label stays empty until the
    // reply lands.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->ui->verification->pixmap(Qt::ReturnByValue).isNull(), 30000);
    // Read without a wait of its own: the binding page's label has to be filled together with the
    // first one.
    QCOMPARE(dialog->ui->verification_2->pixmap(Qt::ReturnByValue).size(), QSize(90, 40));

    // On the log-in page lineEdit_3 takes the phone number, lineEdit_5 the captcha and lineEdit_11
    // the SMS code; the query values checked below show which is which.
    dialog->ui->lineEdit_3->setText("13800138000");
    dialog->ui->lineEdit_5->setText("7K3P");
    dialog->ui->btnCode->click();
    // Exactly one request: init() emptied the record, so a click that sent two would fail here.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kPhoneCode).size(), 1, 30000);
    const standin::Request code = fixture.service().requestsFor(kPhoneCode).first();
    QCOMPARE(code.verb, QByteArray("POST"));
    // The fields travel in the query although the verb is POST. The list comparison fixes their
    // order as well as their names.
    QCOMPARE(code.queryKeys(), QStringList({"phone", "verifyCode"}));
    QCOMPARE(code.queryValue("phone"), QStringLiteral("13800138000"));
    QCOMPARE(code.queryValue("verifyCode"), QStringLiteral("7K3P"));
    // Nobody is signed in yet, so no token may be sent along, not even a placeholder.
    QVERIFY(!code.hasHeader("token"));
    // The countdown starts when the service has accepted the request, hence the wait; the button
    // stays disabled while it runs.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->ui->btnCode->text(), QStringLiteral("60S"), 30000);
    QVERIFY(!dialog->ui->btnCode->isEnabled());
    QVERIFY(dialog->isCountingDown());

    // This code is also one of the secrets cleanupTestCase looks for, so the log-in here doubles
    // as the sample for that search.
    dialog->ui->lineEdit_11->setText("246810");
    // Sets the agreement flag directly instead of clicking the box. Without it the click below
    // would show the agreement text and send nothing, as the "log-in: agreement" row checks.
    dialog->ui->checkbottn_4->ticked = true;
    dialog->ui->btnPhoneLogin->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kLoginPhone).size(), 1, 30000);
    const standin::Request login = fixture.service().requestsFor(kLoginPhone).first();
    QCOMPARE(login.verb, QByteArray("POST"));
    QCOMPARE(login.queryKeys(),
             QStringList({"phone", "code", "loginport", "proxyCode", "source", "customizeId"}));
    QCOMPARE(login.queryValue("phone"), QStringLiteral("13800138000"));
    QCOMPARE(login.queryValue("code"), QStringLiteral("246810"));
    QCOMPARE(login.queryValue("loginport"), QStringLiteral("1"));
    QCOMPARE(login.queryValue("source"), QStringLiteral("ZE6vize"));
    QVERIFY(!login.hasHeader("token"));

    // The reply signs the user in and ends the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(window->phoneLoginDialog == nullptr, 30000);
    // The dialog is gone at this point, so the local pointer dialog must not be used from here on.
    auto* state = qob::AsynMgr::instance();
    QVERIFY(state->isLoggedIn());
    QCOMPARE(window->getToken(), kDemoToken);
    QCOMPARE(state->sessionToken(), kDemoToken);
    // Type 0 stands for a phone log-in, and the settings file must hold the same value for the
    // next start; the binding cases use type 1.
    QCOMPARE(state->loginType(), 0);
    QCOMPARE(platform::openUserSettings()->value("logintype").toInt(), 0);
    QVERIFY(window->userInfoTimer && window->userInfoTimer->isActive());
    // 180000 ms, so the user's information is asked for again every three minutes.
    QCOMPARE(window->userInfoTimer->interval(), 180000);

    // The follow-up requests carry the token.
    for (const QByteArray& path :
         {QByteArray("/orvessa/user/inviteCode"), QByteArray("/orvessa/user/user/info"),
          QByteArray("/orvessa/recharge/user_integral"), QByteArray("/orvessa/product/last_product"),
          QByteArray("/orvessa/sign/activity-status"), QByteArray("/orvessa/user/upgrade_info"),
          QByteArray("/orvessa/user/information"), QByteArray("/orvessa/user/get_viprules"),
          QByteArray("/orvessa/index/invite_info"), QByteArray("/orvessa/sign/today-status"),
          QByteArray("/orvessa/index/popup_window_activity"), QByteArray("/orvessa/user/user/balance"),
          QByteArray("/orvessa/index/unread_count")}) {
        // The requests go out in no order this case relies on, so each path is waited for by
        // itself. The first request recorded is the one checked: the token has to be there from
        // the start, not after a refresh.
        QTRY_VERIFY2_WITH_TIMEOUT(!fixture.service().requestsFor(path).isEmpty(), path.constData(), 30000);
        QCOMPARE(fixture.service().requestsFor(path).first().header("token"), kDemoToken.toUtf8());
    }
    // The product list differs from the paths above: it carries the token as a query value, not as
    // a header.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.service().requestsFor("/orvessa/product/products").isEmpty(), 30000);
    QCOMPARE(fixture.service().requestsFor("/orvessa/product/products").first().queryValue("token"),
             kDemoToken);

    // The account strip.
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.VIP_label->text(), QStringLiteral("2"), 30000);
    // widget_20 is the signed-in half of the strip and widget_15 the signed-out half;
    // logOutClearsTheUserAndTheKeptToken checks the reverse.
    QVERIFY(window->ui.widget_20->isVisible());
    QVERIFY(!window->ui.widget_15->isVisible());
    QCOMPARE(window->ui.m_pVipBt->styleSheet(), QStringLiteral("border-image: url(:/ui/bg_vip.png);"));
    // The user's own code, six digits as a friend's bind field takes; no
    // inviter bound yet, so the field is offered.
    QCOMPARE(window->ui.label_101->text(), QStringLiteral("800086"));
    QCOMPARE(window->ui.label_107->text(), QString());
    QCOMPARE(window->ui.stackedWidget_11->currentIndex(), 0);
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile in a range for.
    for (QWidget* button :
         {static_cast<QWidget*>(window->ui.pushButton_2), static_cast<QWidget*>(window->ui.SC_bt),
          static_cast<QWidget*>(window->ui.RW_bt), static_cast<QWidget*>(window->ui.QianDaobt),
          static_cast<QWidget*>(window->ui.DuiHuanbt), static_cast<QWidget*>(window->ui.pushButton_13)})
        QVERIFY(button->isVisible());
    // The last used product comes in a reply of its own, so it needs its own wait; lastProductId
    // is set with it and can then be read at once.
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.label_20->text(), QStringLiteral("最近登录的配置:专业配置区"),
                              30000);
    QCOMPARE(window->lastProductId, 32);
    QCOMPARE(window->getUserId(), QStringLiteral("10086"));
    QCOMPARE(state->balance(), QStringLiteral("19920"));

    // Kept for the next start.
    const KeptRead kept = readKept();
    QVERIFY(kept.found);
    QCOMPARE(kept.token, kDemoToken);
}

// Each row breaks one rule, or two where the order of the checks matters, and names the text that
// must win. The button column holds object names, and their endings also tell the test which page
// to fill. String literals become QString in the table, but path must be a QByteArray.
void TestBrevantaLogin::fieldChecksShowTheirTextAndSendNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("second"); // captcha for a code request, SMS code otherwise
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("path");
    const QByteArray bind = "/orvessa/user/login/auth/bind";
    // The code button's text for a missing number ends in an exclamation mark, while the log-in
    // button's text for the same gap has none. They are two separate texts.
    QTest::newRow("code: no phone") << "btnCode"
                                    << ""
                                    << "7K3P" << true << true << "请输入手机号！" << kPhoneCode;
    QTest::newRow("code: no captcha") << "btnCode"
                                      << "13800138000"
                                      << "" << true << true << "请输入图片校验码" << kPhoneCode;
    // Ten digits, one short of a full number.
    QTest::newRow("code: short phone") << "btnCode"
                                       << "1380013800"
                                       << "7K3P" << true << true << "请输入正确的手机号" << kPhoneCode;
    QTest::newRow("bind code: no captcha") << "btnCode_5"
                                           << "13800138000"
                                           << "" << true << true << "请输入图片校验码" << kPhoneCode;
    QTest::newRow("log-in: no phone") << "btnPhoneLogin"
                                      << ""
                                      << "123456" << true << true << "请输入手机号" << kLoginPhone;
    // Two faults at once: ten digits and no code. The log-in page checks the length first, so the
    // phone text shows.
    QTest::newRow("log-in: length before code") << "btnPhoneLogin"
                                                << "1380013800"
                                                << "" << true << true << "请输入正确的手机号" << kLoginPhone;
    QTest::newRow("log-in: no code") << "btnPhoneLogin"
                                     << "13800138000"
                                     << "" << true << true << "请输入手机验证码" << kLoginPhone;
    // Number and code are in order, so the missing tick alone can stop the request.
    QTest::newRow("log-in: agreement")
        << "btnPhoneLogin"
        << "13800138000"
        << "123456" << false << true << "请阅读并勾选《Lumora服务协议》" << kLoginPhone;
    // All fields pass, which shows that the network is checked even when there is nothing wrong
    // with the input.
    QTest::newRow("log-in: offline") << "btnPhoneLogin"
                                     << "13800138000"
                                     << "123456" << true << false << "网络已断开" << kLoginPhone;
    // The same two faults as in the "length before code" row, but the binding page checks the code
    // first and shows the other text. Making the two pages share one check would break one of
    // these rows.
    QTest::newRow("bind: code before length") << "btnPhoneLogin_2"
                                              << "1380013800"
                                              << "" << true << true << "请输入手机验证码" << bind;
    QTest::newRow("bind: short phone") << "btnPhoneLogin_2"
                                       << "1380013800"
                                       << "123456" << true << true << "请输入正确的手机号" << bind;
    QTest::newRow("bind: offline") << "btnPhoneLogin_2"
                                   << "13800138000"
                                   << "123456" << true << false << "网络已断开" << bind;
}

void TestBrevantaLogin::fieldChecksShowTheirTextAndSendNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, phone);
    QFETCH(QString, second);
    QFETCH(bool, agreed);
    QFETCH(bool, online);
    QFETCH(QString, text);
    QFETCH(QByteArray, path);
    window->showPhoneLoginDialog();
    // Lets the requests made by opening the dialog finish and clears them, so that nothingSentTo()
    // below judges the click alone.
    settle();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    // The endings pick the page: btnCode_5 and btnPhoneLogin_2 sit on the binding page, btnCode
    // and btnPhoneLogin on the log-in page.
    const bool bindPage = button.endsWith("_5") || button.endsWith("_2");
    dialog->ui->stackedWidget->setCurrentIndex(bindPage ? 1 : 0);
    (bindPage ? dialog->ui->lineEdit_9 : dialog->ui->lineEdit_3)->setText(phone);
    // The second column goes into the captcha field for a code button and into the SMS code field
    // for a sign-in button, on whichever page was chosen.
    if (button.startsWith("btnCode"))
        (bindPage ? dialog->ui->lineEdit_10 : dialog->ui->lineEdit_5)->setText(second);
    else
        (bindPage ? dialog->ui->lineEdit_12 : dialog->ui->lineEdit_11)->setText(second);
    dialog->ui->checkbottn_4->ticked = agreed;
    qob::AsynMgr::instance()->setLoginAccess("access-4411");
    // Switched last, after the dialog has opened and settled while online; init() switches it back
    // before the next row.
    qob::AsynMgr::instance()->setNetworkOnline(online);
    // Found by object name. A name in the table that matches no button gives a null pointer here,
    // so the column must follow the .ui file exactly.
    dialog->findChild<QPushButton*>(button)->click();
    // Each page has its own error label, and both get the text whichever page is in front.
    for (QLabel* label : {dialog->ui->label_error, dialog->ui->label_error_2}) {
        QCOMPARE(label->text(), text);
        QVERIFY(!label->isHidden());
    }
    QVERIFY(fixture.nothingSentTo(path));
}

// Six zeros typed must leave as "0000", while any ordinary code such as 246810 in
// phoneLogInEndToEnd goes out as typed.
void TestBrevantaLogin::allZeroCodeIsSentAsFourZeros()
{
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    // A refusal keeps the dialog, so the request can be read at leisure.
    fixture.service().script(kLoginPhone, standin::Reply::fail(40010, "短信验证码错误"));
    dialog->ui->lineEdit_3->setText("13800138000");
    dialog->ui->lineEdit_11->setText("000000");
    dialog->ui->checkbottn_4->ticked = true;
    dialog->ui->btnPhoneLogin->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kLoginPhone).size(), 1, 30000);
    QCOMPARE(fixture.service().requestsFor(kLoginPhone).first().queryValue("code"), QStringLiteral("0000"));
    // Handled while the dialog is there to show it.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->ui->label_error_2->text(), QStringLiteral("短信验证码错误"), 30000);
}

// The service sends the same words in nearly every row, so shown tells whose text wins: 40005,
// 40031 and 40040 have a fixed text of the client's own, the other codes pass the service's
// message through.
void TestBrevantaLogin::failureCodesShowOnTheDialog_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString theirs = QStringLiteral("短信验证码错误");
    QTest::newRow("40005") << kLoginPhone << 40005 << theirs << "验证码输入有误";
    QTest::newRow("40031") << kLoginPhone << 40031 << theirs
                           << "此账号正在登录, 如不是本人连接请联系客服处理!";
    QTest::newRow("40040") << kLoginPhone << 40040 << theirs << "手机账号违规,请核实手机号!";
    QTest::newRow("40001 the service's words") << kLoginPhone << 40001 << theirs << theirs;
    QTest::newRow("40010 the service's words") << kLoginPhone << 40010 << theirs << theirs;
    QTest::newRow("40030 the service's words") << kLoginPhone << 40030 << theirs << theirs;
    QTest::newRow("SMS code 40005") << kPhoneCode << 40005 << theirs << "验证码输入有误";
    QTest::newRow("SMS code 40003") << kPhoneCode << 40003 << QStringLiteral("图片验证码错误")
                                    << "图片验证码错误";
}

void TestBrevantaLogin::failureCodesShowOnTheDialog()
{
    QFETCH(QByteArray, path);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    fixture.service().script(path, standin::Reply::fail(code, message));
    // The labels are read after a round trip; on a loaded machine their
    // clearing tick could pass first, its count carried from the row before.
    window->errorLabelTimer->stop();
    // A guard rather than a call at the end: a failing QVERIFY or QCOMPARE returns early, and the
    // timer of the shared window would then stay stopped for the following cases.
    const auto restart = qScopeGuard([this] { window->errorLabelTimer->start(1000); });
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    // Waits for the captcha fetched on opening, so that settle() clears that request. Otherwise
    // the count of captcha requests at the end could be two instead of one.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->ui->verification->pixmap(Qt::ReturnByValue).isNull(), 30000);
    settle();
    dialog->ui->lineEdit_3->setText("13800138000");
    dialog->ui->lineEdit_5->setText("7K3P");
    dialog->ui->lineEdit_11->setText("123456");
    dialog->ui->checkbottn_4->ticked = true;
    (path == kPhoneCode ? dialog->ui->btnCode : dialog->ui->btnPhoneLogin)->click();
    QTRY_COMPARE_WITH_TIMEOUT(dialog->ui->label_error_2->text(), shown, 30000);
    QVERIFY(!dialog->ui->label_error_2->isHidden());
    // The same text on the other page's label, which is set in the same step and needs no further
    // wait.
    QCOMPARE(dialog->ui->label_error->text(), shown);
    QVERIFY(!dialog->ui->label_error->isHidden());
    // A refusal must leave the very same dialog open, with the user's input, not replace it by a
    // new one.
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
    if (path == kPhoneCode) {
        // A refused code asks for a new captcha and starts no countdown.
        QTRY_COMPARE_WITH_TIMEOUT(
            fixture.service().requestsFor("/orvessa/user/user/verification-code").size(), 1, 30000);
        QVERIFY(!dialog->isCountingDown());
    }
}

// Each reply lacks a usable token in a different way: data of the wrong type, an empty text, no
// "success" status, or a body that is no JSON object at all.
void TestBrevantaLogin::replyWithoutATokenSignsNobodyIn_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("number") << loginReply(12345);
    // A real token, but one level too deep: data itself has to be the text.
    QTest::newRow("object") << loginReply(QJsonObject{{"token", kDemoToken}});
    QTest::newRow("empty text") << loginReply(QString());
    // Here data is a proper token and still must not count, since the status that vouches for it
    // is absent.
    QTest::newRow("no status") << body({{"data", kDemoToken}});
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>");
    QTest::newRow("empty body") << QByteArray();
}

void TestBrevantaLogin::replyWithoutATokenSignsNobodyIn()
{
    QFETCH(QByteArray, reply);
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    // The reply is handled before this call returns, so the checks below need no waiting.
    window->dispatchReply(qob::MsgUserLoginPhone, reply);
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    QCOMPARE(dialog->ui->label_error_2->text(), QStringLiteral("登陆失败"));
    QVERIFY(window->getToken().isEmpty());
    // The timer is made on sign-in; a null pointer shows that none was begun.
    QVERIFY(!window->userInfoTimer);
    QVERIFY(!readKept().found);
    QVERIFY(fixture.nothingSentTo("/orvessa/user/user/info"));
}

void TestBrevantaLogin::bindingReplyWithoutATokenSignsNobodyIn_data()
{
    // The rows are shared with the phone road, so a row added there runs here as well and must
    // make sense for both.
    replyWithoutATokenSignsNobodyIn_data();
}

// The binding road ends as the phone road does without a token: nobody is
// signed in, and the box says so.
void TestBrevantaLogin::bindingReplyWithoutATokenSignsNobodyIn()
{
    QFETCH(QByteArray, reply);
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    dialog->ui->stackedWidget->setCurrentIndex(1);
    // Type 1 is the log-in that leads to the binding page, as opposed to 0 for the phone.
    qob::AsynMgr::instance()->setLoginType(1);
    testsupport::ModalDriver driver;
    QStringList seen;
    // Has to be registered before dispatchReply(): the box is modal, so that call does not return
    // until somebody has pressed its button.
    driver.onNextModal([&](QWidget* box) {
        seen = testsupport::ModalDriver::texts(box);
        testsupport::ModalDriver::press(box, "pushButton_6");
    });
    window->dispatchReply(qob::MsgUserLoginAuthBind, reply);
    // Proves that the box really appeared; without one, seen would be empty and the handler still
    // pending.
    QVERIFY(driver.allHandled());
    QVERIFY2(seen.contains(QStringLiteral("登陆失败")), qPrintable(seen.join(" | ")));
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
    QVERIFY(window->getToken().isEmpty());
    QVERIFY(!window->userInfoTimer);
    QVERIFY(!readKept().found);
    // Unlike on the phone road the dialog is hidden here, but it is kept, still on the binding
    // page and with no countdown started.
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    QVERIFY(dialog->isHidden());
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 1);
    QVERIFY(!dialog->isCountingDown());
    QVERIFY(fixture.nothingSentTo("/orvessa/user/user/info"));
}

void TestBrevantaLogin::secondLogInReplyIsIgnored()
{
    signInByReplies();
    // Compared as a pointer afterwards: an equal address shows the running timer was left alone
    // and not replaced by a second sign-in.
    QTimer* timer = window->userInfoTimer;
    window->dispatchReply(qob::MsgUserLoginPhone, loginReply(QStringLiteral("another-token")));
    QCOMPARE(window->getToken(), kDemoToken);
    QCOMPARE(window->userInfoTimer, timer);
    QCOMPARE(readKept().token, kDemoToken);
}

// Both outcomes are covered because they would do different harm: accepted could start a sign-in,
// refused could clear the token.
void TestBrevantaLogin::automaticLogInReplyAfterASignInChangesNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("accepted") << QByteArray(R"({"status":"success","data":{"nickName":"kept"}})");
    QTest::newRow("refused") << QByteArray(R"({"status":"fail","code":-1,"msg":"token"})");
}

// The version reply may come after the user signed in by phone and try the
// kept token: its answer must neither begin a second sign-in, which would
// drop the replies of the one under way, nor forget the token just kept.
void TestBrevantaLogin::automaticLogInReplyAfterASignInChangesNothing()
{
    QFETCH(QByteArray, reply);
    signInByReplies();
    auto* http = qob::HttpMgr::instance();
    // A copy taken before the reply, so that the values read afterwards can be compared with it.
    const auto owners = http->owners();
    QTimer* timer = window->userInfoTimer;
    // The sign-in above has sent its own follow-ups, inviteCode among them. They must be off the
    // record before the last line can claim that the late reply sent none.
    settle();
    window->dispatchReply(qob::MsgUserInfoAutoLogin, reply);
    QCOMPARE(http->owners().signIn, owners.signIn);
    QCOMPARE(http->owners().signInsBegun, owners.signInsBegun);
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->getToken(), kDemoToken);
    QCOMPARE(window->userInfoTimer, timer);
    QCOMPARE(readKept().token, kDemoToken);
    QVERIFY(fixture.nothingSentTo("/orvessa/user/inviteCode"));
}

// A successful binding differs from a phone log-in in that the dialog stays open: it turns to page
// 2, names the kind of log-in and counts down from 5, while the user is already signed in behind
// it.
void TestBrevantaLogin::phoneBindingTurnsToTheSuccessPage()
{
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    dialog->ui->stackedWidget->setCurrentIndex(1);
    qob::AsynMgr::instance()->setLoginType(1);
    window->dispatchReply(qob::MsgUserLoginAuthBind, loginReply(kDemoToken));
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->phoneLoginDialog.data(), dialog);
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 2);
    QCOMPARE(dialog->ui->mian_label_7->text(), QStringLiteral("微信登陆"));
    // Read straight after the reply, before the first tick can turn 5 into 4.
    QCOMPARE(dialog->ui->pushButton_10->text(), QStringLiteral("5"));
    QVERIFY(dialog->isCountingDown());
    QVERIFY(window->userInfoTimer && window->userInfoTimer->isActive());
    QCOMPARE(readKept().token, kDemoToken);
}

// Each page gets a number that no other case uses, so a hit in the captured lines can come from
// this row alone.
void TestBrevantaLogin::phoneNumberNeverInTheDebugStream_data()
{
    QTest::addColumn<bool>("bindPage");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("log-in page") << false << "13712345678" << kLoginPhone;
    QTest::newRow("binding page") << true << "15987654321" << QByteArray("/orvessa/user/login/auth/bind");
}

// The SMS code asked for, then the sign-in, through the dialog's buttons,
// until the user is signed in.
void TestBrevantaLogin::phoneNumberNeverInTheDebugStream()
{
    QFETCH(bool, bindPage);
    QFETCH(QString, phone);
    QFETCH(QByteArray, path);
    // A second capture, local to the row, so that the count of "phone:" lines at the end is not
    // mixed with those of earlier cases.
    const testsupport::MessageCapture lines;
    window->showPhoneLoginDialog();
    LoginPhoneDialog* dialog = window->phoneLoginDialog;
    dialog->ui->stackedWidget->setCurrentIndex(bindPage ? 1 : 0);
    qob::AsynMgr::instance()->setLoginAccess("access-4411");
    (bindPage ? dialog->ui->lineEdit_9 : dialog->ui->lineEdit_3)->setText(phone);
    (bindPage ? dialog->ui->lineEdit_10 : dialog->ui->lineEdit_5)->setText("7K3P");
    (bindPage ? dialog->ui->btnCode_5 : dialog->ui->btnCode)->click();
    // Wait for the code request before going on to sign in, so the two requests are made one after
    // the other as a user would make them.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kPhoneCode).size(), 1, 30000);
    (bindPage ? dialog->ui->lineEdit_12 : dialog->ui->lineEdit_11)->setText("246810");
    dialog->ui->checkbottn_4->ticked = true;
    (bindPage ? dialog->ui->btnPhoneLogin_2 : dialog->ui->btnPhoneLogin)->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(path).size(), 1, 30000);
    // The full number did reach the service; its absence from the messages therefore means it was
    // withheld there, not that it was never used.
    QCOMPARE(fixture.service().requestsFor(path).first().queryValue("phone"), phone);
    // The messages are read after the sign-in has finished and one more round trip, so lines
    // written while replies are handled are searched too.
    QTRY_VERIFY_WITH_TIMEOUT(qob::AsynMgr::instance()->isLoggedIn(), 30000);
    QVERIFY(fixture.marker());

    const QStringList all = lines.messages();
    for (const QString& line : all)
        QVERIFY2(!line.contains(phone), qPrintable(line));
    // The code request and the sign-in each still tell that a phone went out.
    QCOMPARE(all.filter(QRegularExpression("^phone: \\S+$")).size(), 2);
}

void TestBrevantaLogin::automaticLogInRefusedForgetsTheTriedToken()
{
    // As the version check starts it: the kept token in use.
    window->keepLoginToken(QStringLiteral("stale-token"));
    // Makes sure the token was really stored; otherwise finding none at the end would prove
    // nothing.
    QCOMPARE(readKept().token, QStringLiteral("stale-token"));
    window->dispatchReply(qob::MsgUserInfoAutoLogin,
                          body({{"status", "fail"}, {"code", -1}, {"message", "登录已过期"}}));
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
    QVERIFY(window->getToken().isEmpty());
    // "0000" is what the shared state holds when nobody is signed in, whereas getToken() is then
    // empty.
    QCOMPARE(qob::AsynMgr::instance()->sessionToken(), QStringLiteral("0000"));
    QVERIFY(!readKept().found);
}

void TestBrevantaLogin::automaticLogInAcceptedAsksByTheKeptType()
{
    // With no stored type the log-in must fall back to 0, the phone type, as checked below.
    platform::openUserSettings()->remove("logintype");
    window->keepLoginToken(kDemoToken);
    // The reply carries an id but no token: the session goes on with the token kept before.
    window->dispatchReply(qob::MsgUserInfoAutoLogin, loginReply(QJsonObject{{"id", 10086}}));
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(qob::AsynMgr::instance()->loginType(), 0);
    for (const QByteArray& path :
         {QByteArray("/orvessa/user/user/info"), QByteArray("/orvessa/user/login/save_first_login_log")})
        QTRY_VERIFY2_WITH_TIMEOUT(!fixture.service().requestsFor(path).isEmpty(), path.constData(), 30000);
    QVERIFY(window->userInfoTimer && window->userInfoTimer->isActive());
}

void TestBrevantaLogin::userInformationReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("vipLabel");
    QTest::addColumn<QString>("vipStyle");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("verified");
    // 99 is put in before each reply, so 99 in this column means the reply left the store alone.
    QTest::addColumn<int>("freeMinutes"); // in the store, which holds 99 before
    QTest::addColumn<int>("invitePage");
    // Builds a successful reply around the given profile; the "no data" row goes without it to
    // leave data out altogether.
    auto info = [](const QJsonObject& data) {
        return body({{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}});
    };
    const QString vip = "border-image: url(:/ui/bg_vip.png);";
    const QString vip0 = "border-image: url(:/ui/VIP0.png);";
    // Every field is present and valid, so each one must be taken over: 20 replaces 99, and the
    // flag turns the invite page to 1.
    QTest::newRow("full") << info({{"nickName", "甲"},
                                   {"vipLevel", 3},
                                   {"balance", 500},
                                   {"mark", 1},
                                   {"experienceTime", 20},
                                   {"bindCodeFlag", true}})
                          << "3" << vip << "500" << true << 20 << 1;
    // A success without a profile counts as level 0, balance 0 and not verified, but the free
    // minutes stay at 99.
    QTest::newRow("no data") << body({{"status", "success"}}) << "0" << vip0 << "0" << false << 99 << 0;
    // The balance 1250.5 is no whole number and is shown as 0, not rounded. Mark 2 neither sets
    // nor clears the verified flag, so the true set beforehand remains.
    QTest::newRow("fraction balance, mark 2 keeps the flag")
        << info({{"nickName", "甲"}, {"vipLevel", 0}, {"balance", 1250.5}, {"mark", 2}}) << "0" << vip0 << "0"
        << true << 99 << 0;
    // -5 minutes are not stored, so 99 stays. The flag 1 is a number, not true, and leaves the
    // invite page at 0.
    QTest::newRow("negative free minutes, flag as number") << info({{"nickName", "甲"},
                                                                    {"vipLevel", 1},
                                                                    {"balance", 7},
                                                                    {"mark", 0},
                                                                    {"experienceTime", -5},
                                                                    {"bindCodeFlag", 1}})
                                                           << "1" << vip << "7" << false << 99 << 0;
}

void TestBrevantaLogin::userInformationReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, vipLabel);
    QFETCH(QString, vipStyle);
    QFETCH(QString, balance);
    QFETCH(bool, verified);
    QFETCH(int, freeMinutes);
    QFETCH(int, invitePage);
    auto* state = qob::AsynMgr::instance();
    window->keepLoginToken(kDemoToken);
    // The starting values are chosen so that a change can be seen: verified is true, so a false
    // comes from the reply; the minutes are 99; and the label is shown, so hiding it is the
    // reply's doing.
    state->setRealNameVerified(true);
    state->setFreeMinutes(99);
    window->ui.Free_time->show();
    window->dispatchReply(qob::MsgUserInfo, reply);
    QCOMPARE(window->ui.VIP_label->text(), vipLabel);
    QCOMPARE(window->ui.m_pVipBt->styleSheet(), vipStyle);
    // The balance is held twice, in the window's map and in the shared state, and the two have to
    // agree.
    QCOMPARE(window->userInfo.value("user_balance"), balance);
    QCOMPARE(state->balance(), balance);
    QCOMPARE(state->isRealNameVerified(), verified);
    QCOMPARE(state->freeMinutes(), freeMinutes);
    // No free minutes left: the label goes.
    if (freeMinutes == 99)
        QVERIFY(window->ui.Free_time->isHidden());
    QCOMPARE(window->ui.stackedWidget_11->currentIndex(), invitePage);
    // A failed reply changes nothing.
    window->dispatchReply(qob::MsgUserInfo,
                          body({{"status", "fail"}, {"data", QJsonObject{{"vipLevel", 9}}}}));
    QCOMPARE(window->ui.VIP_label->text(), vipLabel);
    QCOMPARE(window->userInfo.value("user_balance"), balance);
}

void TestBrevantaLogin::logOutClearsTheUserAndTheKeptToken_data()
{
    QTest::addColumn<bool>("switchAccount");
    QTest::newRow("切换账号") << true;
    QTest::newRow("退出登录") << false;
}

// Both ways out must end in the same cleared state; they differ in the question asked before and
// the dialog opened after.
void TestBrevantaLogin::logOutClearsTheUserAndTheKeptToken()
{
    QFETCH(bool, switchAccount);
    signInByReplies();
    // The product reply lands apart from the level signInByReplies() waits for. The figures have
    // to be filled here, or finding them cleared below would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(window->lastProductId == 32, 30000);
    QVERIFY(window->cardYearConfirm);
    QVERIFY(!window->freeMinutesText.isEmpty());
    QCOMPARE(readKept().token, kDemoToken);
    // Besides clearing the record for the count of log-out requests, this lets open replies land,
    // so that none fills the strip again after the log-out.
    settle();

    if (switchAccount) {
        window->on_login_check_Clicked();
    } else {
        testsupport::ModalDriver driver;
        // Logging out asks for confirmation in a modal box, so the answer must be prepared before
        // the call; switching the account asks nothing.
        driver.onNextModal([](QWidget* box) { testsupport::ModalDriver::press(box, "pushButton_6"); });
        window->on_login_out_Clicked();
        QVERIFY(driver.allHandled());
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kLogout).size(), 1, 30000);
    // The log-out request still carries the token, so it has to be built before the session is
    // cleared.
    QCOMPARE(fixture.service().requestsFor(kLogout).first().header("token"), kDemoToken.toUtf8());
    QTRY_VERIFY_WITH_TIMEOUT(window->getToken().isEmpty(), 30000);

    auto* state = qob::AsynMgr::instance();
    QVERIFY(!state->isLoggedIn());
    QCOMPARE(state->sessionToken(), QStringLiteral("0000"));
    QVERIFY(window->getUserId().isEmpty());
    QVERIFY(window->userInfo.isEmpty());
    // -1 means no log-in type, since 0 already stands for the phone.
    QCOMPARE(state->loginType(), -1);
    QVERIFY(!window->userInfoTimer);
    // The previous user's figures and flags.
    QVERIFY(!window->cardYearConfirm);
    QVERIFY(!window->signCardConfirm);
    // This flag's cleared value is true, unlike that of its neighbours.
    QVERIFY(window->bindCodeFlag);
    QCOMPARE(window->hasSignCard, 0);
    QVERIFY(window->freeMinutesText.isEmpty());
    QVERIFY(window->cycleCardMinutesText.isEmpty());
    QCOMPARE(window->lastProductId, 0);
    QVERIFY(!window->popupActivityRequested);
    // Nothing of them in the strip.
    QVERIFY(window->ui.widget_20->isHidden());
    QVERIFY(!window->ui.widget_15->isHidden());
    for (QLabel* label : {window->ui.VIP_label, window->ui.label_101, window->ui.label_107,
                          window->ui.label_15, window->ui.label_24})
        QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName()));
    QVERIFY(window->ui.Free_time->isHidden());
    QCOMPARE(window->ui.label_20->text(), QStringLiteral("最近登录的配置:--"));
    QVERIFY(window->ui.SC_bt->isHidden());
    // Nor in the Secret Service: the next start signs nobody in.
    QVERIFY(!readKept().found);
    if (switchAccount) {
        // Switching accounts goes straight on to a new log-in, so the dialog is open again; after
        // a plain log-out none is demanded here.
        QVERIFY(window->phoneLoginDialog && window->phoneLoginDialog->isVisible());
    }
}

void TestBrevantaLogin::accountPanelMadeOnceForAnUnverifiedUser()
{
    auto* state = qob::AsynMgr::instance();
    window->keepLoginToken(kDemoToken);
    // Mark 0 makes the user unverified, which is what has the panel made on a refresh, though not
    // shown.
    const QByteArray unverified =
        body({{"status", "success"}, {"data", QJsonObject{{"nickName", "甲"}, {"mark", 0}}}});
    window->dispatchReply(qob::MsgUserInfo, unverified);
    QVERIFY(!state->isRealNameVerified());
    ForgetpwdDialog* panel = window->accountInfoDialog;
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    QCOMPARE(panel->parent(), window.get());
    window->dispatchReply(qob::MsgUserInfo, unverified);
    // The same reply a second time must find the panel already there; the count of children also
    // rules out a second one left behind unnoticed.
    QCOMPARE(window->accountInfoDialog, panel);
    QCOMPARE(window->findChildren<ForgetpwdDialog*>().size(), 1);
    // The pop-up activity is asked for once per log-in, not at each refresh.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/index/popup_window_activity").size(), 1,
                              30000);
    // Two replies, two requests: this one is repeated at each refresh, in contrast to the pop-up
    // activity, and its arrival shows that the second refresh has done its work.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/user/upgrade_info").size(), 2, 30000);
    // That something is not sent cannot be waited for. This request goes out after both refreshes,
    // and once it is recorded the pop-up count is read again and must still be 1.
    qob::HttpMgr::instance()->getIndexNotice();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kNotice).size(), 1, 30000);
    QCOMPARE(fixture.service().requestsFor("/orvessa/index/popup_window_activity").size(), 1);
}

// Hours are shown with one decimal, 12 as "12.0" and 3.24 as "3.2"; the money is shown without
// padding, 1500 as "1500" and 100.5 as "100.5". The button text and the verified flag follow mark.
void TestBrevantaLogin::accountPanelShowsTheFullProfile_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QStringList>("shown"); // phone, use, top-up, points, button
    QTest::addColumn<bool>("verified");
    QTest::newRow("complete profile")
        << QJsonObject{{"phone", "13800138000"},
                       {"useDuration", 12},
                       {"totalRecharge", 1500},
                       {"usableCredit", 300},
                       {"mark", 1}}
        << QStringList{"13800138000", "12.0小时", "1500元", "300", "查看资料"} << true;
    // 1234567 has seven digits; Qt's default number format keeps six significant ones and would
    // give "1.23457e+06".
    QTest::newRow("a million in fixed notation")
        << QJsonObject{{"phone", "13900139000"},
                       {"useDuration", 3.24},
                       {"totalRecharge", 1234567},
                       {"usableCredit", 0},
                       {"mark", 0}}
        << QStringList{"13900139000", "3.2小时", "1234567元", "0", "完善资料"} << false;
    // Mark 2 changes neither button nor flag, so the expected values are those the test sets
    // before the reply.
    QTest::newRow("mark 2 leaves the button")
        << QJsonObject{{"phone", "1"},
                       {"useDuration", 0.5},
                       {"totalRecharge", 100.5},
                       {"usableCredit", 7},
                       {"mark", 2}}
        << QStringList{"1", "0.5小时", "100.5元", "7", "完善资料"} << true;
}

void TestBrevantaLogin::accountPanelShowsTheFullProfile()
{
    QFETCH(QJsonObject, data);
    QFETCH(QStringList, shown);
    QFETCH(bool, verified);
    qob::AsynMgr::instance()->setRealNameVerified(true);
    // Makes the panel if there is none yet, so that its fields can be prepared before the reply.
    window->show_on_vipinit();
    Ui_ForgetpwdDialog* panel = window->accountInfoDialog->ui;
    // Preset to the unverified text: mark 1 has to change it, mark 2 has to leave it.
    panel->pushButton->setText("完善资料");
    window->dispatchReply(qob::MsgUserInformation, loginReply(data));
    QCOMPARE(QStringList({panel->Account_number->text(), panel->cumulative_use->text(),
                          panel->cumulative_rmb->text(), panel->remaining_points->text(),
                          panel->pushButton->text()}),
             shown);
    QCOMPARE(qob::AsynMgr::instance()->isRealNameVerified(), verified);
    window->accountInfoDialog->hide();
}

// Two buttons, the avatar and the VIP button, open one and the same panel, and each opening
// fetches fresh figures.
void TestBrevantaLogin::avatarOpensTheSameAccountPanelBelowIt()
{
    window->keepLoginToken(kDemoToken);
    window->ui.viprulesbt->click();
    ForgetpwdDialog* panel = window->accountInfoDialog;
    QVERIFY(panel && panel->isVisible());
    const QPoint avatar = window->ui.viprulesbt->pos();
    // The offset is applied in window coordinates and then mapped to the screen: an avatar at (10,
    // 20) puts the panel at (39, 120) from the window's corner.
    QCOMPARE(panel->pos(), window->mapToGlobal(avatar + QPoint(29, 100)));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/user/information").size(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/user/user/nowinfo").size(), 1, 30000);
    QCOMPARE(fixture.service().requestsFor("/orvessa/user/information").first().header("token"),
             kDemoToken.toUtf8());
    panel->hide();
    window->ui.m_pVipBt->click();
    QCOMPARE(window->accountInfoDialog, panel);
    QCOMPARE(window->findChildren<ForgetpwdDialog*>().size(), 1);
    // The second opening has asked again, so figures from the first are not simply shown once
    // more.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/user/information").size(), 2, 30000);
    panel->hide();
}

void TestBrevantaLogin::cleanupTestCase()
{
    // Destroyed before the search, so that messages written while the window closes are searched
    // as well.
    window.reset();
    // The token never reached the debug stream, the settings or "PipeLog.log".
    const QStringList secrets{kDemoToken, QStringLiteral("stale-token"), QStringLiteral("246810")};
    for (const QString& secret : secrets)
        QVERIFY2(!capture->contains(secret), qPrintable(secret));
    // Nor did a phone number: the one signed in with, the one the service keeps.
    for (const QString& phone : {QStringLiteral("13800138000"), QStringLiteral("13900139000")})
        QVERIFY2(!capture->contains(phone), qPrintable(phone));
    // Positive control: a phone log-in went out while the capture listened.
    QVERIFY(sent->categories().contains(qob::MsgUserLoginPhone));
    QVERIFY(!capture->messages().isEmpty());
    // A relative name, so it is looked for in the working directory of the test.
    QStringList files{QStringLiteral("PipeLog.log")};
    QDirIterator it(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Files that cannot be opened are skipped, so the loop alone could pass without reading
    // anything. This flag demands that at least the settings file was opened and searched.
    bool sawSettings = false;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        sawSettings = sawSettings || path.endsWith("HideSolvane.ini");
        const QByteArray content = file.readAll();
        for (const QString& secret : secrets)
            QVERIFY2(!content.contains(secret.toUtf8()), qPrintable(path + ": " + secret));
    }
    QVERIFY(sawSettings);
    // Ends the capture after the last check that reads it.
    capture.reset();
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below for
// its slots to be found.
QTEST_MAIN(TestBrevantaLogin)
#include "test_brevanta_login.moc"
