// Phone log-in, the log-in and user-information replies, the kept token and
// the log-in completion every road ends in.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "core/PictureFiles.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/login/LoginResources.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/setwindow.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/KeptToken.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginPhoneDialog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// Sent with every phone log-in and phone binding.
const QString kLoginPort = QStringLiteral("1");
const QString kSourceChannel = QStringLiteral("ZE6vize");
// Three minutes between two runs of on_time_update while a user is signed in.
constexpr int kUserInfoRefreshMs = 180000;

// Decodes the agent values by the system's local 8-bit encoding, so bytes beyond ASCII depend on
// the machine's locale.
QString agentText(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

// The log-in token of a reply: the text of "data" on a "success" reply. A
// token of any other shape signs nobody in.
QString replyToken(const qob::ReplyEnvelope& reply)
{
    if (!reply.succeeded)
        return QString();
    return reply.data.toString();
}

} // namespace

// Returns n characters drawn from letters and digits; zero or a negative n gives an empty string.
QString randomString(int n)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    text.reserve(qMax(n, 0));
    // The alphabet holds 26 + 26 + 10 = 62 characters and bounded(62) yields 0 to 61, so the
    // terminating null at index 62 is never drawn. Changing the alphabet means changing this
    // number too.
    for (int i = 0; i < n; ++i)
        text.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]));
    return text;
}

// ---- token -------------------------------------------------------------

QJsonObject Brevanta::parseJsonObject(const QByteArray& body)
{
    return qob::HttpMgr::toJsonObject(body);
}

// Gives an empty string while no token is held; callers such as completeLogin and
// on_login_out_Clicked test for that.
QString Brevanta::getToken()
{
    return userInfo.value(QStringLiteral("token"));
}

QString Brevanta::getUserId()
{
    return userInfo.value(QStringLiteral("user_id"));
}

// Puts the token in three places: the window's userInfo, the shared session state and the store
// that outlasts the program. A refused automatic log-in clears the same three, so a new place
// needs a line in both methods.
void Brevanta::keepLoginToken(const QString& token)
{
    userInfo[QStringLiteral("token")] = token;
    qob::AsynMgr::instance()->setSessionToken(token);
    // A failed store is only logged: the sign-in goes on with the copies in memory.
    platform::keptToken::store(token, this, [](platform::keptToken::Stored result) {
        if (result != platform::keptToken::Stored::Kept)
            qCDebug(lcLogin).noquote() << "token" << platform::keptToken::describe(result);
    });
}

bool Brevanta::storeLoginToken(const QByteArray& body)
{
    // The body never reaches the debug stream: it carries the token.
    keepLoginToken(parseJsonObject(body).value(QStringLiteral("data")).toString());
    // Comes after the token is kept, because the request reads it back through getToken().
    qob::HttpMgr::instance()->postProductProducts(getToken());
    return !getToken().isEmpty();
}

// ---- opening the dialog --------------------------------------------------

QWidget* Brevanta::phoneLoginWidget() const
{
    return phoneLoginDialog;
}

// Replaces the phone dialog with a fresh one, so the connections to its buttons are made again
// each time. The dialog has no parent; it is deleted here or in completeLogin, not along with the
// window.
void Brevanta::showPhoneLoginDialog()
{
    delete phoneLoginDialog;
    phoneLoginDialog = new LoginPhoneDialog(nullptr);
    LoginPhoneDialog* dialog = phoneLoginDialog;
    using Button = QAbstractButton;
    connect(dialog->ui->btnCode, &Button::clicked, this, &Brevanta::on_Get_Login_Code_Clicked);
    connect(dialog->ui->btnCode_5, &Button::clicked, this, &Brevanta::on_Get_Login_Code_Clicked2);
    connect(dialog->ui->btnPhoneLogin, &Button::clicked, this, &Brevanta::on_login_phone_Clicked);
    connect(dialog->ui->btnPhoneLogin_2, &Button::clicked, this, &Brevanta::on_login_Access_phone_Clicked);
    connect(dialog->ui->agreementbtn, &Button::clicked, this, &Brevanta::on_pushagreement2);
    connect(dialog, &LoginPhoneDialog::userKeyPress, this, &Brevanta::onPhoneLogin_KeyPress);
    // The dialog sends the QQ and WeChat page requests; a transport error of
    // one must free its two buttons again.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::errorMessage, this, &Brevanta::on_webLoginAuthError,
            Qt::UniqueConnection);

    // The account and the phone dialog stand in for each other: opening one hides the other, here
    // and in showAccountLoginDialog.
    if (accountLoginDialog)
        accountLoginDialog->hide();
    placePopup(dialog, true);
    showMask();
    dialog->show();
    // Asked for once the new dialog is in place, since handleCaptchaReply drops a picture that
    // finds no dialog.
    qob::HttpMgr::instance()->getUserVerificationCode();
    dialog->ui->label_error->hide();
    dialog->ui->label_error_2->hide();
}

// Unlike the phone dialog, this one has the window as its parent and goes with it at the latest.
void Brevanta::showAccountLoginDialog()
{
    delete accountLoginDialog;
    accountLoginDialog = new LoginUseDialog(this);
    if (phoneLoginDialog)
        phoneLoginDialog->hide();
    accountLoginDialog->show();
    qob::HttpMgr::instance()->getUserVerificationCode();
}

// ---- the dialog's buttons ----------------------------------------------

void Brevanta::on_Get_Login_Code_Clicked(bool)
{
    // The countdown starts when handlePhoneCodeReply sees a success; until it ends, neither code
    // button sends another request.
    if (!phoneLoginDialog || phoneLoginDialog->isCountingDown())
        return;
    requestSmsCode(phoneLoginDialog->phoneText(), phoneLoginDialog->captchaText());
}

void Brevanta::on_Get_Login_Code_Clicked2(bool)
{
    if (!phoneLoginDialog || phoneLoginDialog->isCountingDown())
        return;
    requestSmsCode(phoneLoginDialog->bindPhoneText(), phoneLoginDialog->bindCaptchaText());
}

// The same checks on the log-in page and on the binding page.
void Brevanta::requestSmsCode(const QString& phone, const QString& captcha)
{
    // The first failing check decides the message: a number of three digits with no captcha
    // reports the missing captcha, and its length only once a captcha is entered.
    if (phone.isEmpty()) {
        showLoginPhoneError(QStringLiteral("请输入手机号！"));
        return;
    }
    if (captcha.isEmpty()) {
        showLoginPhoneError(QStringLiteral("请输入图片校验码"));
        return;
    }
    if (phone.size() != 11) {
        showLoginPhoneError(QStringLiteral("请输入正确的手机号"));
        return;
    }
    qob::HttpMgr::instance()->postUserPhoneCode(phone, captcha);
    // The number is masked before it is logged, here and in both log-in slots.
    qCDebug(lcLogin).noquote() << "phone:" << maskedNumber(phone);
}

void Brevanta::on_login_phone_Clicked(bool)
{
    if (!phoneLoginDialog)
        return;
    const QString phone = phoneLoginDialog->phoneText();
    QString code = phoneLoginDialog->smsCodeText();
    // Errors of the previous try are hidden before the checks, so only a message about this try
    // can show.
    phoneLoginDialog->ui->label_error->hide();
    phoneLoginDialog->ui->label_error_2->hide();
    if (phone.isEmpty()) {
        showLoginPhoneError(QStringLiteral("请输入手机号"));
        return;
    }
    if (phone.size() != 11) {
        showLoginPhoneError(QStringLiteral("请输入正确的手机号"));
        return;
    }
    if (code.isEmpty()) {
        showLoginPhoneError(QStringLiteral("请输入手机验证码"));
        return;
    }
    // The service agreement must be ticked before anything is sent. The binding slot has no such
    // check.
    if (!phoneLoginDialog->ui->checkbottn_4->ticked) {
        showLoginPhoneError(QStringLiteral("请阅读并勾选《Lumora服务协议》"));
        return;
    }
    if (code == QLatin1String("000000"))
        code = QStringLiteral("0000");
    // Tested after the input, so a mistake in the form is reported even while offline.
    if (!qob::AsynMgr::instance()->isNetworkOnline()) {
        showLoginPhoneError(QStringLiteral("网络已断开"));
        return;
    }
    auto* data = qob::DataMgr::instance();
    qob::HttpMgr::instance()->postUserLoginPhone(phone, code, kLoginPort, agentText(data->agentProxyCode()),
                                                 kSourceChannel, agentText(data->agentCustomizeId()));
    qCDebug(lcLogin).noquote() << "phone:" << maskedNumber(phone);
}

// Sends the binding page's number and code together with the loginAccess value held in the shared
// state. Here a missing code is reported before a wrong length, the other way round from
// on_login_phone_Clicked.
void Brevanta::on_login_Access_phone_Clicked(bool)
{
    if (!phoneLoginDialog)
        return;
    const QString phone = phoneLoginDialog->bindPhoneText();
    QString code = phoneLoginDialog->bindSmsCodeText();
    const QString loginAccess = qob::AsynMgr::instance()->loginAccess();
    phoneLoginDialog->ui->label_error->hide();
    phoneLoginDialog->ui->label_error_2->hide();
    if (phone.isEmpty()) {
        showLoginPhoneError(QStringLiteral("请输入手机号"));
        return;
    }
    if (code.isEmpty()) {
        showLoginPhoneError(QStringLiteral("请输入手机验证码"));
        return;
    }
    if (phone.size() != 11) {
        showLoginPhoneError(QStringLiteral("请输入正确的手机号"));
        return;
    }
    if (code == QLatin1String("000000"))
        code = QStringLiteral("0000");
    if (!qob::AsynMgr::instance()->isNetworkOnline()) {
        showLoginPhoneError(QStringLiteral("网络已断开"));
        return;
    }
    auto* data = qob::DataMgr::instance();
    qob::HttpMgr::instance()->postUserLoginAuthBind(phone, code, loginAccess,
                                                    agentText(data->agentProxyCode()), kSourceChannel,
                                                    agentText(data->agentCustomizeId()));
    qCDebug(lcLogin).noquote() << "phone:" << maskedNumber(phone);
}

// The key press goes through the log-in button's slot, and so through the same checks.
void Brevanta::onPhoneLogin_KeyPress()
{
    on_login_phone_Clicked(false);
}

// ---- account popup -------------------------------------------------------

void Brevanta::on_login_check_Clicked(bool)
{
    if (accountPopup)
        accountPopup->hide();
    auto* state = qob::AsynMgr::instance();
    // While a restart is under way the restart view is shown instead, and the user stays signed
    // in.
    if (state->isRestarting()) {
        onUserRestartView();
        return;
    }
    if (!state->isLoggedIn())
        return;
    // Dropping the flag first makes a second press return above. It also lets the next log-in
    // through: the reply handlers ignore a token while the flag is set.
    state->setLoggedIn(false);
    releaseOwnedObjects();
    resetLoggedOutView();
    endAttemptForLogOut();
    // A place still held in a machine queue is given up along with the log-in.
    if (!state->queueMachineId().isEmpty())
        on_wait_cancelMessageBox();
    qob::HttpMgr::instance()->getUserLogout(getToken());
    showPhoneLoginDialog();
}

// Only asks for confirmation; the log-out itself does not happen here. Without a token there is
// nobody to sign out.
void Brevanta::on_login_out_Clicked(bool)
{
    if (accountPopup)
        accountPopup->hide();
    if (getToken().isEmpty())
        return;
    showLogoutConfirm(QString(), QStringLiteral("确定退出登录吗？"), QString(), QStringLiteral("确定"));
}

// Slots of the window's table that nothing connects.
void Brevanta::on_forgetpwd_Clicked(bool) {}

void Brevanta::on_login_user_Clicked(bool) {}

void Brevanta::on_Get_Code_Clicked(bool) {}

void Brevanta::on_Get_Verificaton_Code_Clicked(bool)
{
    qob::HttpMgr::instance()->getUserVerificationCode();
}

void Brevanta::goto_login_User()
{
    showAccountLoginDialog();
}

void Brevanta::goto_login_phone()
{
    showPhoneLoginDialog();
}

void Brevanta::onUserLogin_KeyPress()
{
    on_login_user_Clicked(false);
}

void Brevanta::onUserPush_KeyPress() {}

// ---- log-in completion ---------------------------------------------------

void Brevanta::completeLogin(LoginRoad road)
{
    beginSignIn();
    // The phone dialog must survive a binding: handleAuthBindReply still shows its closing page
    // and countdown after this returns. On the other roads it is deleted.
    if (road == LoginRoad::PhoneBinding) {
        delete coinRecordDialog;
        coinRecordDialog = nullptr;
        delete accountLoginDialog;
        accountLoginDialog = nullptr;
    } else {
        delete accountLoginDialog;
        accountLoginDialog = nullptr;
        delete phoneLoginDialog;
        phoneLoginDialog = nullptr;
    }
    const QString token = getToken();
    if (token.isEmpty())
        return;

    for (QWidget* button : {static_cast<QWidget*>(ui.pushButton_2), static_cast<QWidget*>(ui.pushButton_13),
                            static_cast<QWidget*>(ui.DuiHuanbt), static_cast<QWidget*>(ui.RW_bt),
                            static_cast<QWidget*>(ui.SC_bt), static_cast<QWidget*>(ui.QianDaobt),
                            static_cast<QWidget*>(ui.pushButton_4)})
        button->show();

    auto* http = qob::HttpMgr::instance();
    auto* state = qob::AsynMgr::instance();
    http->getUserInviteCode(token);
    switch (road) {
    case LoginRoad::Phone:
        state->setLoginType(0);
        http->getUserInfo(token);
        break;
    case LoginRoad::Wechat:
        state->setLoginType(1);
        http->getUserInfoWechat(token);
        break;
    case LoginRoad::Qq:
        state->setLoginType(2);
        http->getUserInfoQq(token);
        break;
    case LoginRoad::Automatic: {
        // An absent value reads as "error", which is the number 0.
        const int type = platform::openUserSettings()
                             ->value(QStringLiteral("logintype"), QStringLiteral("error"))
                             .toString()
                             .toInt();
        // The stored number is recorded as it is, but only 0, 1 and 2 send a user-information
        // request. They are the values the Phone, Wechat and Qq roads record.
        state->setLoginType(type);
        if (type == 0)
            http->getUserInfo(token);
        else if (type == 1)
            http->getUserInfoWechat(token);
        else if (type == 2)
            http->getUserInfoQq(token);
        break;
    }
    // The login type is left alone on this road, because handleAuthBindReply reads it afterwards
    // to choose its title.
    case LoginRoad::PhoneBinding:
        on_time_update();
        break;
    }
    http->getRechargeUserIntegral(token);
    http->getProductLastProduct(token);
    http->getSignActivityStatus(token);
    if (road == LoginRoad::Automatic)
        http->getUserLoginSaveFirstLoginLog(token);

    // The old timer goes first, so that signing in again does not leave two of them refreshing
    // side by side.
    delete userInfoTimer;
    userInfoTimer = new QTimer(this);
    userInfoTimer->setInterval(kUserInfoRefreshMs);
    connect(userInfoTimer, &QTimer::timeout, this, &Brevanta::on_time_update);
    userInfoTimer->start();
}

// ---- log-in replies --------------------------------------------------------

void Brevanta::handleLoginReply(const QByteArray& bytes)
{
    qCDebug(lcLogin) << "log-in reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    auto* state = qob::AsynMgr::instance();
    // A reply that comes after another sign-in is dropped before its token could replace the one
    // in use.
    if (state->isLoggedIn())
        return;
    // Only a token signs a user in; a reply without one leaves the dialog open.
    if (replyToken(reply).isEmpty()) {
        showLoginPhoneError(QStringLiteral("登陆失败"));
        return;
    }
    // The token has to be stored before completeLogin, which returns early when getToken() is
    // empty.
    storeLoginToken(bytes);
    state->setLoggedIn(true);
    completeLogin(LoginRoad::Phone);
}

void Brevanta::handleAutoLoginReply(const QByteArray& bytes)
{
    qCDebug(lcLogin) << "automatic log-in reply," << bytes.size() << "bytes";
    // The user signed in meanwhile (the version reply came late): that
    // sign-in stands, and so does the token it kept.
    if (qob::AsynMgr::instance()->isLoggedIn())
        return;
    // Only a reply marked as failed refuses the token. Otherwise the token already in userInfo
    // stays in use; none is read from this reply.
    if (qob::readEnvelope(bytes).failed) {
        // The kept token was refused: it must not be tried again.
        userInfo.remove(QStringLiteral("token"));
        qob::AsynMgr::instance()->setSessionToken(QString());
        platform::keptToken::remove(this);
        return;
    }
    qob::AsynMgr::instance()->setLoggedIn(true);
    completeLogin(LoginRoad::Automatic);
}

void Brevanta::handleAuthBindReply(const QByteArray& bytes)
{
    qCDebug(lcLogin) << "phone binding reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    auto* state = qob::AsynMgr::instance();
    if (state->isLoggedIn())
        return;
    // Kept in a variable because both outcomes are needed again below, after the test for the
    // dialog.
    const bool signedIn = !replyToken(reply).isEmpty();
    if (signedIn) {
        storeLoginToken(bytes);
        state->setLoggedIn(true);
        completeLogin(LoginRoad::PhoneBinding);
    }
    if (!phoneLoginDialog)
        return;
    if (!signedIn) {
        showMessageDialog(QString(), QStringLiteral("登陆失败"), QString());
        // Tested again, because the dialog may have gone while the message was up.
        if (phoneLoginDialog)
            phoneLoginDialog->hide();
        return;
    }
    // Uses completeLogin's numbering, 1 for WeChat and 2 for QQ; any other type leaves the title
    // as it was.
    const int type = state->loginType();
    if (type == 1)
        phoneLoginDialog->ui->mian_label_7->setText(QStringLiteral("微信登陆"));
    else if (type == 2)
        phoneLoginDialog->ui->mian_label_7->setText(QStringLiteral("QQ登陆"));
    phoneLoginDialog->ui->stackedWidget->setCurrentIndex(2);
    phoneLoginDialog->startCloseCountdown();
}

void Brevanta::handlePhoneCodeReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply)) {
        // A refused request fetches a new picture, so the next try does not rest on the old
        // captcha.
        qob::HttpMgr::instance()->getUserVerificationCode();
        return;
    }
    if (reply.succeeded && phoneLoginDialog)
        phoneLoginDialog->startSmsCountdown();
}

void Brevanta::handleCaptchaReply(const QByteArray& bytes)
{
    // The size is checked before anything is stored or decoded, and an oversized reply leaves the
    // picture on show unchanged.
    if (qob::pictureTooLarge(bytes)) {
        qCDebug(lcLogin) << "captcha dropped," << bytes.size() << "bytes";
        return;
    }
    if (!phoneLoginDialog)
        return;
    // Stored on a worker, then shown only in the box it came for, and only
    // while no later captcha has come: a box gone takes its picture with it.
    const quint64 reply = ++captchaReplies;
    LoginPhoneDialog* box = phoneLoginDialog;
    qob::storeDownloadedPictureLater(bytes, box, [this, box, reply](const QString& path) {
        if (path.isEmpty())
            return;
        if (reply != captchaReplies || box != phoneLoginDialog) {
            qCDebug(lcLogin) << "stale captcha dropped";
            // A dropped picture's file is already on disk, so it is removed here.
            QFile::remove(path);
            return;
        }
        // The stored file is small enough to decode here.
        const QPixmap picture(path);
        if (picture.isNull())
            return;
        // The log-in and the binding page show the same picture, so both stay in step with the
        // latest captcha.
        box->ui->verification->setPixmap(picture);
        box->ui->verification_2->setPixmap(picture);
    });
}

void Brevanta::handleLastProductReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    if (!reply.succeeded)
        return;
    // If "data" is not an object this is empty, and the name then falls back to "--".
    const QJsonObject data = reply.data.toObject();
    lastProductId = records::number(data, QStringLiteral("id"));
    lastProductName = records::text(data, QStringLiteral("productName"));
    if (lastProductName.isEmpty())
        lastProductName = QStringLiteral("--");
    ui.label_20->setText(QStringLiteral("最近登录的配置:%1").arg(lastProductName));
}
