// The QQ and WeChat log-in: the service's page in a window of its own, the
// poll that asks how the attempt stands, and the two buttons of the windows.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/WebAddress.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/weblogin/qqtest.h"
#include "dialogs/weblogin/weixintest.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "ui_LoginPhoneDialog.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

namespace {

const char* roadName(bool qq)
{
    return qq ? "QQ" : "WeChat";
}

} // namespace

// ---- the page ----------------------------------------------------------------

void Brevanta::handleQqAuthReply(const QByteArray& bytes)
{
    openWebLoginPage(true, bytes);
}

void Brevanta::handleWechatAuthReply(const QByteArray& bytes)
{
    openWebLoginPage(false, bytes);
}

void Brevanta::openWebLoginPage(bool qq, const QByteArray& bytes)
{
    qCDebug(lcWebLogin) << roadName(qq) << "log-in page reply," << bytes.size() << "bytes";
    auto* state = qob::AsynMgr::instance();
    // Any answer ends the request, so the dialog's two buttons work again.
    state->setThirdPartyLoginPending(false);
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    const QJsonObject data = reply.data.toObject();
    const QString loginAccess = records::text(data, QStringLiteral("loginAccess"));
    if (loginAccess.isEmpty()) {
        qCDebug(lcWebLogin) << roadName(qq) << "log-in page refused: no access key";
        return;
    }
    QString authUrl = records::text(data, QStringLiteral("authUrl"));
    // Only a web page is loaded; any other address leaves the window as one
    // without an address does: blank, its two buttons and the poll working.
    if (!authUrl.isEmpty() && !qob::isWebAddress(QUrl(authUrl, QUrl::TolerantMode))) {
        qCDebug(lcWebLogin) << roadName(qq) << "log-in page address is not a web page";
        authUrl.clear();
    }

    if (phoneLoginDialog)
        phoneLoginDialog->hide();
    state->setLoginAccess(loginAccess);
    state->setAuthUrl(authUrl);
    // One attempt at a time: an earlier one, of either road, would poll with
    // this attempt's access key.
    webLogin.end();
    openWebLoginWindow(qq, authUrl);
}

void Brevanta::openWebLoginWindow(bool qq, const QString& authUrl)
{
    CFramelessWindow* window = nullptr;
    QTimer* poll = webLogin.makePoll(qq, this);
    if (qq) {
        qqLoginWindow = new qqtest(authUrl);
        connect(qqLoginWindow->ui.btnPhoneLogin, &QPushButton::clicked, this, &Brevanta::on_qqLogin_switch);
        connect(qqLoginWindow->ui.pushButton, &QPushButton::clicked, this, &Brevanta::on_qqLogin_close);
        window = qqLoginWindow;
        connect(poll, &QTimer::timeout, this, &Brevanta::handleLoginQQWaitTimeout);
    } else {
        wechatLoginWindow = new weixintest(authUrl);
        connect(wechatLoginWindow->ui.btnPhoneLogin, &QPushButton::clicked, this,
                &Brevanta::on_wechatLogin_switch);
        connect(wechatLoginWindow->ui.pushButton, &QPushButton::clicked, this,
                &Brevanta::on_wechatLogin_close);
        window = wechatLoginWindow;
        connect(poll, &QTimer::timeout, this, &Brevanta::handleLoginWXWaitTimeout);
    }
    flagMap[QStringLiteral("zhemu")] = true;
    showMask();
    window->show();
    poll->start();
}

void Brevanta::on_webLoginAuthError(qob::MessageCatetory category, const QString&)
{
    if (category != qob::MsgUserLoginQqAuth && category != qob::MsgUserLoginWechatAuth)
        return;
    qCDebug(lcWebLogin) << "log-in page request failed," << int(category);
    qob::AsynMgr::instance()->setThirdPartyLoginPending(false);
}

// ---- the poll ------------------------------------------------------------------

void Brevanta::handleLoginQQWaitTimeout()
{
    qob::HttpMgr::instance()->getUserLoginAuthInfoQq(qob::AsynMgr::instance()->loginAccess());
}

void Brevanta::handleLoginWXWaitTimeout()
{
    qob::HttpMgr::instance()->getUserLoginAuthInfoWechat(qob::AsynMgr::instance()->loginAccess());
}

void Brevanta::handleWechatAuthInfoReply(const QByteArray& bytes)
{
    handleWebLoginState(false, bytes);
}

void Brevanta::handleQqAuthInfoReply(const QByteArray& bytes)
{
    handleWebLoginState(true, bytes);
}

void Brevanta::handleWebLoginState(bool qq, const QByteArray& bytes)
{
    // The body never reaches the debug stream: it may carry the token.
    qCDebug(lcWebLogin) << roadName(qq) << "log-in state reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed) {
        // The window stays until the user leaves it by one of its buttons.
        if (QTimer* poll = webLogin.poll(qq))
            poll->stop();
    }
    if (passOnFailure(reply))
        return;
    if (bytes.isEmpty())
        return;
    const QJsonObject data = reply.data.toObject();
    const int status = records::number(data, QStringLiteral("status"));
    const int needBind = records::number(data, QStringLiteral("needBind"));
    const QString token = records::text(data, QStringLiteral("token"));
    if (status == -1)
        return;
    if (status == 0) {
        if (webLogin.window(qq))
            flagMap[QStringLiteral("zhemu")] = false;
        webLogin.leave(qq);
        return;
    }
    if (status != 1)
        return;

    auto* state = qob::AsynMgr::instance();
    state->setLoginType(qq ? 2 : 1);
    state->setThirdPartyLoginPending(false);
    if (webLogin.window(qq))
        flagMap[QStringLiteral("zhemu")] = false;
    webLogin.leave(qq);
    if (needBind == 1) {
        // The binding request carries this attempt's access key and its
        // reply signs the user in.
        if (phoneLoginDialog) {
            phoneLoginDialog->ui->stackedWidget->setCurrentIndex(1);
            phoneLoginDialog->show();
            qob::HttpMgr::instance()->getUserVerificationCode();
        }
        return;
    }
    if (needBind != 0 || state->isLoggedIn())
        return;
    keepLoginToken(token);
    state->setLoggedIn(true);
    completeLogin(qq ? LoginRoad::Qq : LoginRoad::Wechat);
}

// ---- the windows' buttons ---------------------------------------------------------

void Brevanta::on_qqLogin_switch()
{
    leaveWebLoginWindow(true, true);
}

void Brevanta::on_qqLogin_close()
{
    leaveWebLoginWindow(true, false);
}

void Brevanta::on_wechatLogin_switch()
{
    leaveWebLoginWindow(false, true);
}

void Brevanta::on_wechatLogin_close()
{
    leaveWebLoginWindow(false, false);
}

void Brevanta::leaveWebLoginWindow(bool qq, bool backToPhone)
{
    flagMap[QStringLiteral("zhemu")] = false;
    webLogin.leave(qq);
    if (backToPhone && phoneLoginDialog)
        phoneLoginDialog->show();
}

// Slots kept from the time the log-in ran in a program of its own; nothing
// connects them.
void Brevanta::onQQ_stateChanged(QProcess::ProcessState) {}

void Brevanta::onWeiXin_stateChanged(QProcess::ProcessState)
{
    auto settings = platform::openUserSettings();
    if (settings->value(QStringLiteral("qr"), QStringLiteral("0")).toString() == QLatin1String("1"))
        settings->setValue(QStringLiteral("qr"), QStringLiteral("0"));
}
