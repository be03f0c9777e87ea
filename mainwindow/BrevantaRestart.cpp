// Restart and relink of the cloud machine, the restart notice and the
// settings button.

#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_MessageYesNoVipDialog.h"

#include <QDebug>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int kRestartStatusPollMs = 1000;
// The restart page while it still counts up; 5 is its closing countdown.
constexpr int kRestartProgressPage = 4;

const QString kRestartNotice = QStringLiteral("重启需要一至两分钟,请稍后再试!");

// The codes whose shared handling ends the session; they show nothing.
bool endsSession(int code)
{
    return code >= 50008 && code <= 50010;
}

} // namespace

void Brevanta::on_pushRestartWI()
{
    on_restore_Win();
    auto* state = qob::AsynMgr::instance();
    if (state->isRestarting()) {
        onUserRestartView();
        return;
    }
    if (restartBoxOpen)
        return;
    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->hide();
    state->setClientClosing(true);
    closeHangUpDialog(true);
    stopStreamClient();
    const int answer = runRestartBox([this] { return showConfirmDialog(QStringLiteral("重启云电脑？")); });
    if (answer != 1) {
        if (state->isClientClosing())
            showHangUpDialog(false);
        return;
    }
    state->setRestarting(true);
    // A progress left from an earlier restart that never reached its relink
    // has stopped counting: this restart gets a new one.
    closeRestartDialog();
    showRestartDialog();
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::errorMessage, this, &Brevanta::onRestartRequestError,
            Qt::UniqueConnection);
    if (qob::HttpMgr::instance()->postBillRestart(state->billNo()) != 0) {
        qCDebug(lcSession) << "restart: no bill to restart";
        abandonRestart();
        offerReconnect();
    }
}

void Brevanta::handleRestartReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "restart reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (envelope.failed) {
        // Nothing would ever end a restart the service refused.
        abandonRestart();
        restartRoadReplyCode(envelope.code, envelope.message);
        offerReconnect();
        return;
    }
    startBillRestartTimer();
}

void Brevanta::handleBillrestartTimeout()
{
    int refused = 0;
    restartPollRequest.send([&refused] {
        refused = qob::HttpMgr::instance()->postBillRestartStatus(qob::AsynMgr::instance()->billNo());
    });
    // Without a bill the session has ended and no answer can come.
    if (refused != 0) {
        abandonRestart();
        offerReconnect();
    }
}

void Brevanta::startBillRestartTimer()
{
    restartPollRequest.release();
    restartPollTimer->start(kRestartStatusPollMs);
}

void Brevanta::stopBillRestartTimer()
{
    restartPollRequest.release();
    restartPollTimer->stop();
}

void Brevanta::handleRestartStatusReply(const QByteArray& bytes)
{
    // The reply carries the machine's new token: its size only.
    qCDebug(lcSession) << "restart status reply" << bytes.size() << "bytes";
    auto* state = qob::AsynMgr::instance();
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (envelope.failed) {
        const bool wasRestarting = state->isRestarting();
        restartRoadReplyCode(envelope.code, envelope.message);
        // The codes that end the session end the restart with it.
        if (wasRestarting && !state->isRestarting())
            closeRestartDialog();
        return;
    }
    if (!envelope.succeeded)
        return;
    const QJsonObject data = envelope.data.toObject();
    machineAddress = records::text(data, QStringLiteral("ipAddress"));
    machineToken = records::text(data, QStringLiteral("authToken"));
    state->setMachineAuthToken(machineToken);
    machineId = QString::number(records::number(data, QStringLiteral("machineId")));
    state->setMachineId(machineId);
    state->setDetailId(QString::number(records::number(data, QStringLiteral("productId"))));
    startPort = QString::number(records::number(data, QStringLiteral("port")) - 8);
    if (state->isRestarting()) {
        stopBillRestartTimer();
        state->setRestarting(false);
    }
}

void Brevanta::handleRelinkReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "relink reply" << bytes.size() << "bytes";
    auto* state = qob::AsynMgr::instance();
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (envelope.failed) {
        // The progress has run out and sent this request: it is done with.
        closeRestartDialog();
        restartRoadReplyCode(envelope.code, envelope.message);
        offerReconnect();
        return;
    }
    closeRestartDialog();
    if (state->isCloudGameConnect() && !machineStartMessage.isEmpty())
        connectPathSocket(machineStartMessage);
    launchStreamClient();
}

void Brevanta::onUserRestartView()
{
    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->hide();
    runRestartBox([this] { return showMessageDialog(QString(), kRestartNotice, QString()); });
}

void Brevanta::on_show_bootup()
{
    if (qob::AsynMgr::instance()->isRestarting()) {
        onUserRestartView();
        return;
    }
    MessageYesNoVipDialog* options = closeOptions();
    placePopup(options, true);
    showMask();
    options->show();
}

void Brevanta::show_messagebox_for_OutExe_click()
{
    if (closeOptionsDialog)
        closeOptionsDialog->hide();
}

int Brevanta::runRestartBox(const std::function<int()>& box)
{
    if (restartBoxOpen)
        return 0;
    restartBoxOpen = true;
    // The progress steps aside while the box is open and comes back if it
    // is still counting when the box closes.
    const bool progressShown = restartDialog && restartDialog->isVisible();
    if (progressShown)
        restartDialog->hide();
    const int result = box();
    restartBoxOpen = false;
    if (progressShown && restartDialog && restartDialog->isHidden()
        && restartDialog->ui->stackedWidget->currentIndex() == kRestartProgressPage)
        showRestartDialog();
    return result;
}

void Brevanta::restartRoadReplyCode(int code, const QString& message)
{
    if (endsSession(code)) {
        handleReplyCode(code, message);
        return;
    }
    // A poll that keeps failing would stack one box per tick.
    if (restartBoxOpen) {
        qCDebug(lcSession) << "restart: reply code" << code << "passed over, a box is open";
        return;
    }
    runRestartBox([&] {
        handleReplyCode(code, message);
        return 0;
    });
}

void Brevanta::abandonRestart()
{
    stopBillRestartTimer();
    qob::AsynMgr::instance()->setRestarting(false);
    closeRestartDialog();
}

void Brevanta::offerReconnect()
{
    // The streaming client was stopped for the restart; a session that still
    // runs is where a declined restart leaves it.
    auto* state = qob::AsynMgr::instance();
    if (state->isConnected() && state->isClientClosing())
        showHangUpDialog(false);
}

void Brevanta::onRestartRequestError(qob::MessageCatetory category, const QString&)
{
    if (category == qob::MsgBillRestart) {
        qCDebug(lcSession) << "restart request lost";
        abandonRestart();
        offerReconnect();
    } else if (category == qob::MsgBillRelink) {
        qCDebug(lcSession) << "relink request lost";
        closeRestartDialog();
        offerReconnect();
    }
}
