// Renders the screen as the QQ and WeChat log-in leave it: the page of the
// stand-in in the log-in window over the dimmed main window, and the phone
// log-in dialog turned to its binding page after a scan that needs a phone.
// Usage: weblogin_flow_shots <output folder>
#include "core/AsynMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/weblogin/qqtest.h"
#include "dialogs/weblogin/weixintest.h"
#include "framework/WebViewSlot.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "ShotSupport.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

QByteArray success(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

bool waitForTitle(WebViewSlot* slot)
{
    return QTest::qWaitFor(
        [slot] { return slot->view() && !slot->view()->property("title").toString().isEmpty(); }, 60000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);
    ServiceFixture fixture;
    if (!fixture.start())
        return 1;

    Brevanta window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.showPhoneLoginDialog();
    const QString origin = fixture.service().origin();

    window.dispatchReply(qob::MsgUserLoginQqAuth,
                         success({{"loginAccess", "shot-qq"}, {"authUrl", origin + "/auth-page/qq"}}));
    if (!window.qqLoginWindow || !waitForTitle(window.qqLoginWindow->ui.webEngineView))
        return 1;
    window.qqLoginPollTimer->stop();
    shootScreen("weblogin_qq_over_main");
    window.qqLoginWindow->ui.pushButton->click();

    window.dispatchReply(qob::MsgUserLoginWechatAuth,
                         success({{"loginAccess", "shot-wx"}, {"authUrl", origin + "/auth-page/wechat"}}));
    if (!window.wechatLoginWindow || !waitForTitle(window.wechatLoginWindow->ui.webEngineView))
        return 1;
    window.wechatLoginPollTimer->stop();
    shootScreen("weblogin_wechat_over_main");

    window.dispatchReply(qob::MsgUserLoginAuthInfoWechat,
                         success({{"authType", 1}, {"status", 1}, {"needBind", 1}}));
    shootScreen("weblogin_wechat_needs_binding");

    // An address that is no web page: the window opens on nothing.
    window.phoneLoginDialog->hide();
    window.dispatchReply(qob::MsgUserLoginQqAuth,
                         success({{"loginAccess", "shot-qq-2"}, {"authUrl", "file:///etc/hosts"}}));
    if (!window.qqLoginWindow)
        return 1;
    window.qqLoginPollTimer->stop();
    shootScreen("weblogin_qq_no_web_address", 1500);
    return 0;
}
