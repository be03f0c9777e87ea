// The invitation panel and exchange codes against the stand-in: redeeming a
// code through both popups, binding a friend's code and its 3 s guard, the
// web pages opened, the copy button, the slogans and the statistics reply.
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "RecordingWindow.h"
#include "SiteSettings.h"
#include "StandIn.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using standin::Reply;

namespace {

// The session and log-in tokens differ on purpose, so the token header of a request tells which
// one the client used. Redeeming a code must carry kSession, while the user-information refresh
// after it must carry kLogin.
const QString kSession = QStringLiteral("sess-invite-7");
const QString kLogin = QStringLiteral("login-invite-7");
const QByteArray kInfo = "/orvessa/index/exchange_reward_info";
const QByteArray kRedeem = "/orvessa/index/exchange_reward";
const QByteArray kBind = "/orvessa/user/bind_invite_code";
const QByteArray kInviteCode = "/orvessa/user/inviteCode";
const QByteArray kUserInfo = "/orvessa/user/user/info";
const QByteArray kNowInfo = "/orvessa/user/user/nowinfo";
const QByteArray kSaveModule = "/orvessa/index/save_module";
const QByteArray kInviteInfo = "/orvessa/index/invite_info";

// An envelope as the service writes it, the message included on success.
Reply answer(const QString& status, const QString& message, const QJsonValue& data = QJsonValue())
{
    // A status of "fail" gets code 40041 and any other status gets 200, so status and code cannot
    // contradict each other in a row.
    QJsonObject body{{"status", status}, {"code", status == "fail" ? 40041 : 200}, {"message", message}};
    // A default QJsonValue is null, so a call with two arguments leaves the "data" key out of the
    // body altogether instead of sending a null.
    if (!data.isNull())
        body.insert("data", data);
    return Reply::raw(QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

// Popups answer at once and are recorded.
using InviteWindow = testsupport::RecordingWindow;

} // namespace

// One window and one service serve all the rows. initTestCase builds them, init puts the shared
// state back before a row, and cleanup closes what the row left open. A case that changes a
// further window setting has to restore it itself or have cleanup do so, or the next row inherits
// it.
class TestBrevantaInvite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exchangeCode_data();
    void exchangeCode();
    void popupsOpenOverTheWindow_data();
    void popupsOpenOverTheWindow();
    void binding_data();
    void binding();
    void secondBindPressWithinThreeSecondsIsIgnored();
    void pageAddresses_data();
    void pageAddresses();
    void pagesWithoutABrowser_data();
    void pagesWithoutABrowser();
    void copyTakesTheUserInformationCode();
    void slogansAlternate();
    void statisticsReply_data();
    void statisticsReply();

private:
    // Called between a press and the reading of requests or replies. A case whose reply triggers a
    // further request needs one call for each round trip, as in binding().
    bool marker() { return fixture.marker(); }
    QList<standin::Request> sent(const QByteArray& path) { return fixture.service().requestsFor(path); }
    // Types as a user would, through the field's validator.
    static void type(QLineEdit* field, const QString& keys) { QTest::keyClicks(field, keys); }

    // Members are destroyed in reverse order, so the window goes while the service is still there.
    // Keep the fixture declared above the window.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<InviteWindow> window;
    // Holds the addresses the window opened. init() empties the list, so a row can demand an exact
    // count.
    testsupport::UrlCatcher catcher;
};

void TestBrevantaInvite::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // The service is started first, so the window never exists without one to talk to. The marker
    // at the end lets the start-up traffic pass before the first row.
    window = std::make_unique<InviteWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(marker());
}

// Qt Test runs this before each data row as well as before each plain case, so no row may rely on
// what an earlier one left behind.
void TestBrevantaInvite::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setLoginType(0);
    state->setSessionToken(kSession);
    // The two tokens live in different places: the session token in the AsynMgr singleton, the
    // log-in token in the window's userInfo map. Rows overwrite either, so both are set again
    // here.
    window->userInfo["token"] = kLogin;
    window->messages.clear();
    // The first row of pageAddresses expects an empty invite code in the address, which a code
    // kept from an earlier row would spoil.
    window->inviteLinkCode.clear();
    window->ui.stackedWidget_9->setCurrentIndex(1);
    // binding() reads this index as its result, 0 for a refused code and 1 for a bound one, so it
    // has to start at 0.
    window->ui.stackedWidget_11->setCurrentIndex(0);
    window->ui.textEdit->clear();
    window->ui.zhece_error_label->hide();
    catcher.opened.clear();
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaInvite::cleanup()
{
    QVERIFY(marker());
    // Rows that end on the code page leave this popup open by design. The pointer is tested
    // because a row may run before anything has opened the popup.
    if (window->noticeDialog)
        window->noticeDialog->hide();
    if (window->bindInviteNotice)
        window->bindInviteNotice->hide();
    window->hideMask();
    // binding() shortens the guard to 50 ms on the shared window, while
    // secondBindPressWithinThreeSecondsIsIgnored measures the full 3000 ms.
    window->bindGuardMs = 3000;
}

// The message of the info reply plays two parts: on success it is the reward named on the
// confirmation page, on failure it is the error under the field. The reward column therefore
// repeats the message in the accepted rows.
void TestBrevantaInvite::exchangeCode_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("code"); // what reaches the service
    QTest::addColumn<Reply>("infoReply");
    QTest::addColumn<QString>("reward"); // empty: the popup stays on the code page
    QTest::addColumn<QString>("error");  // empty: no error shown
    QTest::addColumn<Reply>("redeemReply");
    QTest::addColumn<QString>("told"); // the box after the redemption
    QTest::addColumn<bool>("refreshed");

    // Rows refused at the info request never get as far as redeeming, so what this reply holds
    // does not matter to them.
    const Reply none;
    QTest::newRow("redeemed") << "AbC12345"
                              << "AbC12345" << answer("success", "云币 x10") << "云币 x10"
                              << "" << answer("success", "ok") << "兑换成功" << true;
    // Typing ab-c_1234567 drops the dash and the underscore, then stops at eight characters:
    // abc12345 remains and the 6 and 7 are refused.
    QTest::newRow("symbols and a ninth letter refused while typing")
        << "ab-c_1234567"
        << "abc12345" << answer("success", "60分钟免费时长") << "60分钟免费时长"
        << "" << answer("success", "ok") << "兑换成功" << true;
    QTest::newRow("redemption refused: its message, no refresh")
        << "ZZ998877"
        << "ZZ998877" << answer("success", "周卡一张") << "周卡一张"
        << "" << answer("fail", "该兑换码已被使用") << "该兑换码已被使用" << false;
    QTest::newRow("unknown code: the service's text") << "QQ000000"
                                                      << "QQ000000" << answer("fail", "兑换码不存在") << ""
                                                      << "兑换码不存在" << none << "" << false;
    // The reply brings an empty message, so the text expected here has to come from the client
    // itself.
    QTest::newRow("unknown code without a text") << "QQ000001"
                                                 << "QQ000001" << answer("fail", "") << ""
                                                 << "无效兑换码" << none << "" << false;
    // There is no minimum length on the client's side: three characters go out, and the service is
    // the one to refuse them.
    QTest::newRow("short code sent as typed") << "abc"
                                              << "abc" << answer("fail", "兑换码格式错误") << ""
                                              << "兑换码格式错误" << none << "" << false;
}

// Follows one code through both popup pages: page 15 takes the code and asks what it is worth,
// page 16 names the reward and redeems it. A row without a reward ends on page 15.
void TestBrevantaInvite::exchangeCode()
{
    QFETCH(QString, keys);
    QFETCH(QString, code);
    QFETCH(Reply, infoReply);
    QFETCH(QString, reward);
    QFETCH(QString, error);
    QFETCH(Reply, redeemReply);
    QFETCH(QString, told);
    QFETCH(bool, refreshed);
    // Both replies are scripted before the first press, since the requests go out as soon as the
    // buttons are clicked.
    fixture.service().script(kInfo, infoReply);
    fixture.service().script(kRedeem, redeemReply);

    window->ui.DuiHuanbt->click();
    LoginUseDialog* box = window->noticeDialog;
    QVERIFY(box && box->isVisible());
    type(box->ui->lineEdit_3, keys);
    box->ui->btnPhoneLogin->click();
    QVERIFY(marker());

    const QList<standin::Request> asked = sent(kInfo);
    QCOMPARE(asked.size(), 1);
    // Comparing with the code column, not with the typed keys, is what proves the field's filter.
    QCOMPARE(asked.first().queryValue("exchangeCode"), code);
    QCOMPARE(asked.first().header("token"), kSession.toUtf8());
    QVERIFY(box->isVisible());
    if (reward.isEmpty()) {
        QCOMPARE(box->ui->stackedWidget->currentIndex(), 15);
        QVERIFY(box->ui->label_error_2->isVisible());
        QCOMPARE(box->ui->label_error_2->text(), error);
        // The refused code stays in the field, so the user can correct it without typing it again.
        QCOMPARE(box->ui->lineEdit_3->text(), code);
        QVERIFY(window->messages.isEmpty());
        QVERIFY(fixture.nothingSentTo(kRedeem));
        return;
    }
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 16);
    QCOMPARE(box->ui->label_85->text(), reward);

    box->ui->pushButton_16->click();
    QVERIFY(marker());
    const QList<standin::Request> redeemed = sent(kRedeem);
    QCOMPARE(redeemed.size(), 1);
    QCOMPARE(redeemed.first().verb, QByteArray("PUT"));
    QCOMPARE(redeemed.first().queryValue("exchangeCode"), code);
    QCOMPARE(redeemed.first().header("token"), kSession.toUtf8());
    QVERIFY(!box->isVisible());
    // The whole list is compared, so a second box would fail the row as surely as a wrong text.
    QCOMPARE(window->messages, QStringList{told});
    QCOMPARE(sent(kUserInfo).size(), refreshed ? 1 : 0);
    // The refresh carries the log-in token, unlike the two exchange requests before it.
    if (refreshed)
        QCOMPARE(sent(kUserInfo).first().header("token"), kLogin.toUtf8());
}

void TestBrevantaInvite::popupsOpenOverTheWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("nearRightEdge");
    QTest::newRow("exchange code, centred") << "DuiHuanbt" << 15 << false;
    QTest::newRow("exchange code, kept on the desktop") << "DuiHuanbt" << 15 << true;
    QTest::newRow("invitation rules, centred") << "invitation_therules" << 14 << false;
    QTest::newRow("invitation rules, kept on the desktop") << "invitation_therules" << 14 << true;
}

// Opens the popup once and spoils its state, then opens it through the button under test and
// checks page, position, mask and, for the code page, the cleared field.
void TestBrevantaInvite::popupsOpenOverTheWindow()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(bool, nearRightEdge);
    // A popup used before keeps its last page, text and error until reopened.
    window->ui.DuiHuanbt->click();
    window->noticeDialog->ui->lineEdit_3->setText("OLDCODE1");
    window->noticeDialog->ui->label_error_2->show();
    window->noticeDialog->ui->stackedWidget->setCurrentIndex(16);
    window->noticeDialog->hide();
    window->hideMask();

    // The real width is put back right after the press, ahead of the checks, because a failing
    // check returns from the function at once.
    const int keptWidth = window->desktopWidth;
    const QRect frame = window->geometry();
    const QSize size = window->noticeDialog->size();
    // Makes the desktop end a quarter of the popup's width right of the window's centre, so a
    // centred popup would stick out by another quarter. With the centre at 600 and a popup 400
    // wide, the desktop ends at 700, the centred popup would span 400 to 800, and it has to move
    // left to 300.
    if (nearRightEdge)
        window->desktopWidth = frame.x() + frame.width() / 2 + size.width() / 4;
    // The column holds the button's object name from the form, so renaming the widget there means
    // changing the rows too.
    window->findChild<QAbstractButton*>(button)->click();
    const QPoint at = window->noticeDialog->pos();
    window->desktopWidth = keptWidth;

    QVERIFY(window->noticeDialog->isVisible());
    QCOMPARE(window->noticeDialog->ui->stackedWidget->currentIndex(), page);
    const int centredX = frame.x() + frame.width() / 2 - size.width() / 2;
    const int centredY = frame.y() + frame.height() / 2 - size.height() / 2;
    const int rightmost = frame.x() + frame.width() / 2 + size.width() / 4 - size.width();
    QCOMPARE(at, QPoint(nearRightEdge ? rightmost : centredX, centredY));
    QTRY_VERIFY(window->windowMask->isVisible());
    if (page == 15) {
        QVERIFY(window->noticeDialog->ui->lineEdit_3->text().isEmpty());
        QVERIFY(window->noticeDialog->ui->label_error_2->isHidden());
    }
}

void TestBrevantaInvite::binding_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("loginToken");
    QTest::addColumn<Reply>("bindReply");
    QTest::addColumn<QString>("code"); // null: nothing sent
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refreshed");

    QTest::newRow("six digits bound") << "204816" << kLogin << Reply::success("绑定成功") << "204816"
                                      << "绑定成功" << true;
    // From 20ab48167 the letters are refused, the digits 2, 0, 4, 8, 1, 6 fill the field, and the
    // 7 no longer fits. The reply is built without an argument, yet the label must still report
    // success.
    QTest::newRow("letters and a seventh digit refused while typing")
        << "20ab48167" << kLogin << Reply::success() << "204816"
        << "绑定成功" << true;
    QTest::newRow("partial code sent as typed, the service's text shown")
        << "123" << kLogin << Reply::fail(40041, "邀请码不存在") << "123"
        << "邀请码不存在" << false;
    QTest::newRow("own code refused")
        << "654321" << kLogin << Reply::fail(40042, "不能绑定自己的邀请码") << "654321"
        << "不能绑定自己的邀请码" << false;
    // The code is a null QString, which binding() tests with isNull(). An empty literal would not
    // be null and would make it expect a request.
    QTest::newRow("no log-in token: nothing sent") << "204816"
                                                   << "" << Reply::success() << QString() << "" << false;
}

// Types a code, confirms it in the popup, then checks the request, the label and which side of the
// panel shows. The popup opens even without a log-in token; in that row the confirmation simply
// sends nothing.
void TestBrevantaInvite::binding()
{
    QFETCH(QString, keys);
    QFETCH(QString, loginToken);
    QFETCH(Reply, bindReply);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QFETCH(bool, refreshed);
    window->userInfo["token"] = loginToken;
    fixture.service().script(kBind, bindReply);
    window->bindGuardMs = 50;
    // The label's text is read after two round trips; on a loaded machine its
    // clearing ticks could pass first.
    window->errorLabelTimer->stop();
    // A scope guard, because a failing check leaves the function early and the shared window would
    // otherwise stay without its ticking timer.
    const auto restart = qScopeGuard([this] { window->errorLabelTimer->start(1000); });
    // Once bound, the service reports the code as bound.
    fixture.service().script(
        kUserInfo,
        Reply::success(QJsonObject{
            {"nickName", "云玩家8000"}, {"mark", 1}, {"inviteCode", "LUM8000"}, {"bindCodeFlag", true}}));
    // The button may still be disabled by the guard of an earlier press, and a click on a disabled
    // button does nothing.
    QTRY_VERIFY_WITH_TIMEOUT(window->ui.pushButton_bangding->isEnabled(), 15000);

    type(window->ui.textEdit, keys);
    window->ui.pushButton_bangding->click();
    LoginUseDialog* box = window->bindInviteNotice;
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 20);
    QVERIFY(window->windowMask->isVisible());
    box->ui->pushButton_32->click();
    QVERIFY(!box->isVisible());
    QVERIFY(marker());
    QVERIFY(marker()); // and the refresh the reply asked for

    const QList<standin::Request> bound = sent(kBind);
    if (code.isNull()) {
        QVERIFY(bound.isEmpty());
        QVERIFY(window->ui.zhece_error_label->isHidden());
        return;
    }
    QCOMPARE(bound.size(), 1);
    QCOMPARE(bound.first().verb, QByteArray("POST"));
    QCOMPARE(bound.first().queryValue("inviteCode"), code);
    QCOMPARE(bound.first().header("token"), loginToken.toUtf8());
    QVERIFY(window->ui.zhece_error_label->isVisible());
    QCOMPARE(window->ui.zhece_error_label->text(), shown);
    // A bound code leads to exactly one reload of the user information, a refused one to none.
    QCOMPARE(sent(kUserInfo).size(), refreshed ? 1 : 0);
    // A refused code stays in the field; a bound one turns the panel over.
    QCOMPARE(window->ui.stackedWidget_11->currentIndex(), refreshed ? 1 : 0);
    if (!refreshed)
        QCOMPARE(window->ui.textEdit->text(), code);
    // The service's refusal is the panel's business, not a message box.
    QVERIFY(window->messages.isEmpty());
}

// Presses, cancels and presses again: cancelling closes the popup but does not lift the guard, so
// the second press must open nothing until the button is enabled again.
void TestBrevantaInvite::secondBindPressWithinThreeSecondsIsIgnored()
{
    QTRY_VERIFY_WITH_TIMEOUT(window->ui.pushButton_bangding->isEnabled(), 15000);
    QPushButton* bind = window->ui.pushButton_bangding;
    QElapsedTimer clock;
    // Started before the press, so the measured time covers the whole guard and a slow machine can
    // only lengthen it. That is why the lower bound is exact while the wait allows 20 s.
    clock.start();
    QTest::mouseClick(bind, Qt::LeftButton);
    QVERIFY(window->bindInviteNotice->isVisible());
    window->bindInviteNotice->ui->pushButton_33->click(); // "取消"
    QVERIFY(!window->bindInviteNotice->isVisible());

    QTest::mouseClick(bind, Qt::LeftButton);
    QVERIFY(!window->bindInviteNotice->isVisible());
    QVERIFY(!bind->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(bind->isEnabled(), 20000);
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
    QTest::mouseClick(bind, Qt::LeftButton);
    QVERIFY(window->bindInviteNotice->isVisible());
    // Opening and cancelling alone must not bind anything, and the popup opened last is never
    // confirmed.
    QVERIFY(fixture.nothingSentTo(kBind));
}

// An empty alsoSent means the row makes no claim about further requests, not that there are none:
// pageAddresses() stops before that check.
void TestBrevantaInvite::pageAddresses_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<Reply>>("codeReplies"); // invite-code replies before the press
    QTest::addColumn<QString>("loginToken");
    QTest::addColumn<QString>("sessionToken");
    QTest::addColumn<QString>("address"); // after the site origin, fully encoded
    QTest::addColumn<QByteArray>("alsoSent");
    QTest::addColumn<QString>("alsoSentToken");

    const QList<Reply> none;
    QTest::newRow("invitation before the invite-code reply")
        << "pushTopupx_3" << none << kLogin << kSession << "/InvitationRegister?inviteCode=" << kSaveModule
        << kSession;
    QTest::newRow("invitation with the replied code")
        << "pushTopupx_3" << QList<Reply>{Reply::success(QStringLiteral("R7X2Q9"))} << kLogin << kSession
        << "/InvitationRegister?inviteCode=R7X2Q9" << kSaveModule << kSession;
    // The two replies are played in order. The failure that comes second must not wipe R7X2Q9,
    // which the first one delivered.
    QTest::newRow("a failed invite-code reply keeps the code")
        << "pushTopupx_3" << QList<Reply>{Reply::success(QStringLiteral("R7X2Q9")), Reply::fail(500, "busy")}
        << kLogin << kSession << "/InvitationRegister?inviteCode=R7X2Q9" << kSaveModule << kSession;
    QTest::newRow("props mall with the log-in token")
        << "SC_bt" << none << kLogin << kSession << "/propsMall?token=" + kLogin << QByteArray() << QString();
    QTest::newRow("props mall without a log-in token")
        << "SC_bt" << none << "" << kSession << "/propsMall?token=" << QByteArray() << QString();
    // Left unescaped, the & would end the token and the # would start the fragment. So a+b&c=d#e f
    // has to travel as a%2Bb%26c%3Dd%23e%20f.
    QTest::newRow("props mall: & = + # and space stay in the token")
        << "SC_bt" << none << "a+b&c=d#e f" << kSession << "/propsMall?token=a%2Bb%26c%3Dd%23e%20f"
        << QByteArray() << QString();
    // Both tokens appear in this row: the session token goes into the address, the log-in token
    // into the header of the request sent beside it.
    QTest::newRow("lottery with the session token") << "pushButton_13" << none << kLogin << kSession
                                                    << "/lottery?token=" + kSession << kNowInfo << kLogin;
    // With an empty session token the address carries 0000, while the header of the accompanying
    // request stays empty.
    QTest::newRow("lottery logged out") << "pushButton_13" << none << ""
                                        << ""
                                        << "/lottery?token=0000" << kNowInfo << "";
}

void TestBrevantaInvite::pageAddresses()
{
    QFETCH(QString, button);
    QFETCH(QList<Reply>, codeReplies);
    QFETCH(QString, loginToken);
    QFETCH(QString, sessionToken);
    QFETCH(QString, address);
    QFETCH(QByteArray, alsoSent);
    QFETCH(QString, alsoSentToken);
    // Each reply is scripted, asked for and waited for before the next, so the window has handled
    // them in the order of the list.
    for (const Reply& reply : codeReplies) {
        fixture.service().script(kInviteCode, reply);
        qob::HttpMgr::instance()->getUserInviteCode(kLogin);
        QVERIFY(marker());
    }
    // Drops the requests made so far, so that the count of one further down covers the press
    // alone.
    fixture.service().clearRequests();
    window->userInfo["token"] = loginToken;
    qob::AsynMgr::instance()->setSessionToken(sessionToken);

    window->findChild<QAbstractButton*>(button)->click();
    QVERIFY(marker());

    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.first().toString(QUrl::FullyEncoded), QStringLiteral(LUMORA_SITE_URL) + address);
    // Decoding the token again must give back the original text, which shows it was escaped once
    // and not twice.
    if (button == "SC_bt")
        QCOMPARE(QUrlQuery(catcher.opened.first()).queryItemValue("token", QUrl::FullyDecoded), loginToken);
    if (alsoSent.isEmpty())
        return;
    const QList<standin::Request> requests = sent(alsoSent);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QString::fromUtf8(requests.first().header("token")), alsoSentToken);
    if (alsoSent == kSaveModule)
        QCOMPARE(requests.first().queryValue("moduleType"), QStringLiteral("5"));
}

void TestBrevantaInvite::pagesWithoutABrowser_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("alsoSent");
    QTest::newRow("props mall") << "SC_bt" << QByteArray();
    QTest::newRow("lottery") << "pushButton_13" << kNowInfo;
    QTest::newRow("invitation") << "pushTopupx_3" << kSaveModule;
    QTest::newRow("recharge agreement") << "agreementbtn" << QByteArray();
}

// Every page the window opens is handled alike where no browser is found:
// nothing opened, no message, and neither Qt nor the client writes the
// address (Qt's own warning would, token and all).
void TestBrevantaInvite::pagesWithoutABrowser()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, alsoSent);
    // A desktop without xdg-open, $BROWSER or a known browser.
    QTemporaryDir emptyPath;
    QVERIFY(emptyPath.isValid());
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    // The environment belongs to the whole process, so it is restored on any way out, failed
    // checks included. The guard is declared after the temporary directory and therefore runs
    // first: PATH no longer names the directory when that is removed.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        qputenv("BROWSER", browser);
        if (!defaultBrowser.isNull())
            qputenv("DEFAULT_BROWSER", defaultBrowser);
    });
    // With an empty directory as the whole search path, no launcher can be found by name, whatever
    // the machine has installed.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    window->userInfo["token"] = kLogin;
    qob::AsynMgr::instance()->setSessionToken(kSession);
    fixture.service().clearRequests();
    // Has to exist before the press, or a warning written during it would be missed.
    testsupport::MessageCapture capture;

    window->findChild<QAbstractButton*>(button)->click();
    QVERIFY(marker());

    QVERIFY(catcher.opened.isEmpty());
    QCOMPARE(window->messages, QStringList());
    // Looks for both tokens, for the opening words of Qt's own warning, and for the bare parameter
    // name, which would give away an address carrying some other token.
    for (const QString& written :
         {kLogin, kSession, QStringLiteral("Unable to detect"), QStringLiteral("token=")})
        QVERIFY2(!capture.contains(written), qPrintable(capture.messages().join('\n')));
    // The accompanying request goes out even though no page could be opened.
    if (!alsoSent.isEmpty())
        QCOMPARE(sent(alsoSent).size(), 1);
}

// The two codes differ, so the clipboard shows which was taken: the one from the user information,
// not the one kept for the invitation link.
void TestBrevantaInvite::copyTakesTheUserInformationCode()
{
    window->userInfo["inviteCode"] = "LUM8000";
    window->inviteLinkCode = "OTHER1";
    // Text left by another program or an earlier case could otherwise pass for a copy.
    QGuiApplication::clipboard()->clear();
    window->ui.pushButton_fuzhi->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("LUM8000"));
    QVERIFY(window->ui.zhece_error_label->isVisible());
    QCOMPARE(window->ui.zhece_error_label->text(), QStringLiteral("复制成功"));
}

// Calls the timer's slot directly instead of waiting 4 s a turn. The loop runs no event
// processing, so the live timer cannot slip in a turn of its own and shift the sequence.
void TestBrevantaInvite::slogansAlternate()
{
    QVERIFY(window->inviteLabelTimer->isActive());
    QCOMPARE(window->inviteLabelTimer->interval(), 4000);
    // The index picks the page shown next, so starting from 0 gives 0, 1, 0, 1, 0.
    window->inviteSloganIndex = 0;
    QList<int> pages;
    for (int tick = 0; tick < 5; ++tick) {
        window->bing_yaoqing_label();
        pages << window->ui.stackedWidget_12->currentIndex();
    }
    QCOMPARE(pages, (QList<int>{0, 1, 0, 1, 0}));
}

void TestBrevantaInvite::statisticsReply_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("figures") << Reply::success(
        QJsonObject{{"countInviteNumber", 4}, {"awardFreeDuration", 240}})
                             << QStringList();
    // A figure of the wrong type must pass without a message box. These rows compare the messages
    // alone, not the figures on the panel.
    QTest::newRow("figures that are no numbers")
        << Reply::success(QJsonObject{{"countInviteNumber", "many"}}) << QStringList();
    QTest::newRow("refused: the shared reply codes")
        << Reply::fail(50099, "服务繁忙，请稍后再试") << QStringList{"服务繁忙，请稍后再试"};
}

void TestBrevantaInvite::statisticsReply()
{
    QFETCH(Reply, reply);
    QFETCH(QStringList, told);
    fixture.service().script(kInviteInfo, reply);
    // Asked for directly, since the case is about the handling of the reply and not about what
    // triggers the request.
    qob::HttpMgr::instance()->getIndexInviteInfo(kSession);
    QVERIFY(marker());
    QCOMPARE(window->messages, told);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBrevantaInvite)
#include "test_brevanta_invite.moc"
