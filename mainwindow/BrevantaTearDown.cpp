// The one end of every session road: closes the bill, leaves a queue and
// removes what the session made. Safe to run again: a second run finds
// nothing to close and sends no bill request.

#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "session/DataReceive.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/TesselServer.h"
#include "ui_Brevanta.h"

#include <QPushButton>
#include <QTimer>

void Brevanta::on_pushLogoutWI()
{
    auto* state = qob::AsynMgr::instance();
    chargedMinutes = 6;
    if (!state->billNo().isEmpty() && state->isConnected())
        qob::HttpMgr::instance()->postBillOperating(getToken(), state->billNo(), QStringLiteral("2"));
    if (!state->queueMachineId().isEmpty()) {
        on_wait_cancelMessageBox();
        state->setQueueMachineId(QString());
        returnToMainView();
    }
    closeFloatingWindow();
    destroyHangUpDialog();
    stopTesselServer();
    resetZoneButtonStyles();
    flagMap[QStringLiteral("GameStart")] = false;
    state->clearSessionState();
    qob::HttpMgr::instance()->postProductProducts(getToken());
    productRefreshTimer->start(60000);
    if (pushChannel) {
        // Quiet at once; released once whatever runs now has returned.
        pushChannel->disconnect(this);
        pushChannel->halt();
        pushChannel->deleteLater();
        pushChannel = nullptr;
    }
    stopStreamClient();
    machineLink.stopStatusPoll();
    // A restart ends with its session: its progress would otherwise count on
    // and relink whatever bill is current when it reaches 100.
    abandonRestart();
    machineLink.release();
    ui.stackedWidget_5->setCurrentIndex(0);
    ui.stackedWidget_17->setCurrentIndex(0);
    // A machine request still out belongs to the attempt that ends here; its
    // reply starts nothing, so the next attempt need not wait for it.
    flagMap[QStringLiteral("onMachineDistribution")] = false;
    endAttempt();
}

void Brevanta::endAttemptForLogOut()
{
    // Ended while the user's token still holds: the bill's closing and the
    // queue's cancel go out before the log-out. A connected session, an
    // attempt under way or a queue: the same tear-down.
    auto* state = qob::AsynMgr::instance();
    if (localServer || state->isConnected() || !state->queueMachineId().isEmpty())
        on_pushLogoutWI();
}

void Brevanta::closeFloatingWindow()
{
    if (!floatingWindow)
        return;
    // Closing only schedules the release; until then nothing of the panel
    // may reach the window.
    floatingWindow->disconnect(this);
    if (DetailsDialog* panel = floatingWindow->details()) {
        panel->disconnect(this);
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            button->disconnect(this);
    }
    floatingWindow->closeWindow();
    floatingWindow->close();
    floatingWindow = nullptr;
    if (floatingActivity)
        floatingActivity->show();
}

void Brevanta::stopTesselServer()
{
    if (!localServer)
        return;
    localServer->closeAll();
    localServer->deleteLater();
    localServer = nullptr;
}
