// Screenshots of a billed session as a user sees it: the floating button with
// its panel open, the low-balance prompt, and the away reminder over the
// dimmed main window on the desktop and the game road; the leave
// confirmation with the panel's time.
// Usage: billing_shots <output folder>
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"

#include "ModalDriver.h"
#include "ShotSupport.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

using namespace testsupport;

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    Brevanta window;
    if (!showForShots(window))
        return 1;
    auto* state = qob::AsynMgr::instance();
    state->setSessionToken(QStringLiteral("shot-token"));
    state->setUseType(1);
    window.cardYearConfirm = true;
    window.dispatchReply(
        qob::MsgBillBegin,
        R"({"status":"success","data":{"billNo":"B1","billingDuration":0,"cost":18,"balance":120}})");
    DetailsDialog* panel = window.floatingWindow->details();
    panel->show();
    shootScreen("billing_floating_panel", 400);
    panel->hide();

    window.on_BillLackBalance();
    shootScreen("billing_low_balance", 400);
    window.lowBalanceDialog->hide();

    window.on_pushleaveWI();
    shootScreen("billing_away_desktop", 400);
    state->setGameMode(true);
    window.on_pushleaveWI();
    shootScreen("billing_away_game", 400);
    window.destroyHangUpDialog();
    state->setGameMode(false);

    for (int i = 0; i < 75; ++i)
        panel->showtime();
    ModalDriver driver;
    driver.onNextModal([](QWidget* box) {
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            shotPath(QStringLiteral("billing_leave_confirm")));
        qobject_cast<QDialog*>(box)->reject();
    });
    window.showLeaveConfirm();
    return 0;
}
