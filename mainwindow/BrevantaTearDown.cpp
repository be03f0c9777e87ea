// The one end of every session road: closes the bill, leaves a queue and
// removes what the session made.

#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/TesselServer.h"

#include <QTimer>

void Brevanta::on_pushLogoutWI()
{
    auto* state = qob::AsynMgr::instance();
    if (!state->billNo().isEmpty() && state->isConnected())
        qob::HttpMgr::instance()->postBillOperating(getToken(), state->billNo(), QStringLiteral("2"));
    if (!state->queueMachineId().isEmpty()) {
        on_wait_cancelMessageBox();
        state->setQueueMachineId(QString());
        returnToMainView();
    }
    if (floatingWindow) {
        floatingWindow->closeWindow();
        floatingWindow->close();
        floatingWindow = nullptr;
    }
    closeHangUpDialog(true);
    if (localServer) {
        localServer->closeAll();
        localServer->deleteLater();
        localServer = nullptr;
    }
    resetZoneButtonStyles();
    flagMap[QStringLiteral("GameStart")] = false;
    state->clearSessionState();
    qob::HttpMgr::instance()->postProductProducts(getToken());
    productRefreshTimer->start(60000);
    // Set before the kill, so the exit reads as the client's own doing.
    state->setClientClosing(true);
    streamProcess->kill();
    state->setClientClosing(false);
    stopRunningStatusPoll();
    ui.stackedWidget_5->setCurrentIndex(0);
    ui.stackedWidget_17->setCurrentIndex(0);
}
