// Screenshots of every popup kind over the dimmed main window, taken from the
// whole screen while each box is open.
// Usage: popup_shots <output folder>
#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"

#include "ModalDriver.h"
#include "ShotSupport.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include <functional>

using namespace testsupport;

namespace {

// Photographs a box whose opening call does not return until the box is closed. The handler is
// therefore registered before open() runs; it takes the picture while the box is up and then
// rejects it, which lets open() return. The driver is local and must outlive that call.
void shootModal(const QString& name, const std::function<void()>& open)
{
    ModalDriver driver;
    driver.onNextModal([name](QWidget* box) {
        shootScreen(name);
        // The box must be a QDialog, since it is closed through reject(). Rejecting also means
        // that no shot confirms the action its box asks about.
        qobject_cast<QDialog*>(box)->reject();
    });
    open();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    Brevanta window;
    if (!showForShots(window))
        return 1;

    // The boxes from here to the logout question go through shootModal(). Those after it leave
    // control with this function, so they are shot and put away by hand.
    shootModal("popup_message", [&] { window.showMessageDialog({}, "登录已过期，请重新登录", {}); });
    shootModal("popup_confirm", [&] { window.showConfirmDialog("重启云电脑？"); });
    shootModal("popup_yesno",
               [&] { window.showYesNoDialog({}, "很抱歉,您的余额不足,", "请充值后使用该服务", "充值"); });
    shootModal("popup_billing_mode", [&] { window.showBillModelSwitchDialog({}, {}); });
    shootModal("popup_session_summary", [&] { window.showSessionSummary("12", "2小时"); });
    shootModal("popup_queue_ready", [&] { window.showQueueReadyDialog(); });
    shootModal("popup_cycle_card", [&] { window.showCycleCardConfirm("华南一区", "60"); });
    shootModal("popup_coin_billing", [&] { window.showCoinBillingConfirm("华南一区", "30"); });
    shootModal("popup_go_online", [&] { window.showGoOnlineConfirm("华南一区", "6", "2"); });
    shootModal("popup_leave", [&] { window.showLeaveConfirm(); });
    // The call below has the same arguments as the one for popup_go_online; only this status of 3
    // makes it a case of its own. It is set back to 0 afterwards so later popups do not see it.
    window.zoneStatus[0] = 3;
    shootModal("popup_resume_package", [&] { window.showGoOnlineConfirm("华南一区", "6", "2"); });
    window.zoneStatus[0] = 0;
    shootModal("popup_logout", [&] { window.showLogoutConfirm({}, "确定退出登录吗？", {}, {}); });

    window.showRestartDialog();
    shootScreen("popup_restart");
    window.closeRestartDialog();
    window.showNoticeDialog({}, "验证码已发送");
    shootScreen("popup_notice");
    // Its mask would dim every later shot once more.
    if (auto* notice = window.findChild<QWidget*>(QStringLiteral("frmTest")))
        notice->close();
    window.showBlankMessageBox();
    shootScreen("popup_blank");
    window.hideBlankMessageBox();

    // The position is stored before the dialog is opened, so it is there when the dialog first
    // shows.
    qob::AsynMgr::instance()->setQueuePosition(5);
    window.show_new_wait_dialog();
    shootScreen("popup_queue");
    window.returnToMainView();
    window.show_limitDate_box();
    shootScreen("popup_time_limit");
    window.show_Shiming();
    shootScreen("popup_real_name");
    return 0;
}
