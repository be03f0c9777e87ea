// The machine request's reply, the queue with its poll and notices, and
// leaving the queue.

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"
#include "ui_Brevanta.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

// In milliseconds, as QTimer expects: ten seconds from starting the timer to a poll.
constexpr int kQueuePollMs = 10000;

} // namespace

// Builds the text that connectPathSocket is given. For path "g", phone "p" and token "t" it is
// {"data":{"gamePath":"g","portType":"1","userId":"p","userToken":"t"},"status":true}.
QByteArray Brevanta::buildStartMessage(const QString& gamePath, const QString& phone, const QString& token)
{
    QJsonObject data;
    data.insert(QStringLiteral("gamePath"), gamePath);
    data.insert(QStringLiteral("portType"), QStringLiteral("1"));
    data.insert(QStringLiteral("userId"), phone);
    data.insert(QStringLiteral("userToken"), token);
    QJsonObject message;
    message.insert(QStringLiteral("data"), data);
    message.insert(QStringLiteral("status"), true);
    // QJsonObject keeps its keys sorted, which is the order the machine expects.
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// Copies a machine's assignment into the window's members; used both for a machine given at once
// and for one given after queueing. The game path is returned because no member holds it by itself
// and callers test it for being empty. Callers read machineId and machineStartMessage afterwards,
// so this has to run first.
QString Brevanta::storeAssignment(const QJsonObject& data)
{
    auto* state = qob::AsynMgr::instance();
    machineAddress = records::text(data, QStringLiteral("ipAddress"));
    machineToken = records::text(data, QStringLiteral("authToken"));
    // The start port lies 8 below the port in the reply and is kept as text: 9008 becomes "9000".
    startPort = QString::number(records::number(data, QStringLiteral("port")) - 8);
    servicePort = records::number(data, QStringLiteral("servicePort"));
    state->setMachineAuthToken(machineToken);
    QString gamePath = records::text(data, QStringLiteral("gamePath"));
    machineStartMessage =
        buildStartMessage(gamePath, userInfo.value(QStringLiteral("phone")), state->sessionToken());
    machineId = QString::number(records::number(data, QStringLiteral("machineId")));
    return gamePath;
}

// Accepts the valid port numbers 1 to 65535, so a service port of 0 or 65536 gives false.
bool Brevanta::machineLinkPossible() const
{
    return servicePort > 0 && servicePort <= 65535;
}

// Handles the answer to a machine request: it either puts the user in the queue or stores the
// assignment and launches the stream client. With an attempt present, the reply counts only in the
// Asking phase, and both outcomes move the phase on, so a second reply is dropped.
void Brevanta::handleDistributionReply(const QByteArray& bytes)
{
    // The reply holds the machine token: its size only.
    qCDebug(lcSession) << "distribution reply" << bytes.size() << "bytes";
    // One answer per attempt: the machine is asked for once.
    if (attempt && !attempt->in({SessionAttempt::Phase::Asking})) {
        qCDebug(lcSession) << "distribution reply outside its request,"
                           << SessionAttempt::phaseName(attempt->phase());
        return;
    }
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    const QString distributionFlag = QStringLiteral("onMachineDistribution");
    // The request flag is cleared before the message opens, so it is not held while the message is
    // up.
    if (!envelope.statusIsText) {
        flagMap[distributionFlag] = false;
        showMessageDialog(QString(), QStringLiteral("服务器发生错误！请重新连接！"), QString());
        return;
    }
    // Cleared ahead of passOnFailure, since the return below would skip the reset at the end of
    // the method.
    if (envelope.failed)
        flagMap[distributionFlag] = false;
    if (passOnFailure(envelope))
        return;
    const QJsonValue dataValue = envelope.data;
    if (dataValue.isObject()) {
        auto* state = qob::AsynMgr::instance();
        const QJsonObject data = dataValue.toObject();
        const int needQueue = records::number(data, QStringLiteral("needQueue"));
        // Stored before the branch because show_new_wait_dialog reads the position from the state:
        // a queueNum of 5 appears as "5" on the queue page.
        state->setQueuePosition(records::number(data, QStringLiteral("queueNum")));
        if (needQueue != 0) {
            if (attempt)
                attempt->moveTo(SessionAttempt::Phase::Queued);
            // The dialog call comes first because it sets the queue machine id; handleWaitTimeout
            // stops the timer when it finds that id empty.
            show_new_wait_dialog();
            startQueueTimer();
        } else {
            // An empty id means that no queue is waiting, so a late poll reply is ignored by
            // handleQueueStatusReply.
            state->setQueueMachineId(QString());
            if (attempt)
                attempt->moveTo(SessionAttempt::Phase::Assigned);
            const QString gamePath = storeAssignment(data);
            // With or without a service port: the running-status poll goes
            // through the web API.
            if (!gamePath.isEmpty())
                connectPathSocket(machineStartMessage);
            qob::HttpMgr::instance()->getIndexSaveModule(state->sessionToken(), moduleCode);
            state->setDetailId(QString::number(records::number(data, QStringLiteral("productId"))));
            state->setMachineId(machineId);
            launchStreamClient();
        }
    }
    flagMap[distributionFlag] = false;
}

// Marks the current product as queued for and shows the queue dialog. It may be called repeatedly:
// the dialog is created once, and one already on screen is not placed or filled again.
void Brevanta::show_new_wait_dialog()
{
    if (!queueDialog) {
        queueDialog = new LoginUseDialog();
        connect(queueDialog, &LoginUseDialog::LoginUseDialogGuaQi, this, &Brevanta::on_gua_qi_pai_dui);
    }
    if (closeOptionsDialog && closeOptionsDialog->isVisible())
        closeOptionsDialog->hide();
    auto* state = qob::AsynMgr::instance();
    // Set before the early return below, so the queue counts as waiting even if the dialog is
    // already showing.
    state->setQueueMachineId(QString::number(state->productId()));
    if (!queueDialog->isHidden())
        return;
    queueDialog->setScrollTexts({QStringLiteral(" ")});
    queueDialog->showQueuePage(QString::number(state->queuePosition()));
    placePopup(queueDialog, true);
    showMask();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(16);
    for (QLabel* label : {ui.zhuangtailabel, ui.label_136}) {
        label->setFont(font);
        label->setText(QStringLiteral("排队中"));
    }
    ui.zhuangtailabel->setStyleSheet(QStringLiteral("color:#ff0000;"));
    ui.label_136->setStyleSheet(QStringLiteral("color:#ffff00;border-radius: 2px;background:#1F1D1B;"));
    queueDialog->show();
}

// Starting a timer that is already running restarts its interval, so the next poll is a full ten
// seconds away.
void Brevanta::startQueueTimer()
{
    queuePollRequest.release();
    queuePollTimer->start(kQueuePollMs);
}

void Brevanta::stopQueueTimer()
{
    queuePollRequest.release();
    queuePollTimer->stop();
}

// One poll step. It ends the polling itself when the user is no longer logged in or the queue id
// has been emptied; otherwise it asks for the machine again, and handleQueueStatusReply takes the
// answer.
void Brevanta::handleWaitTimeout()
{
    auto* state = qob::AsynMgr::instance();
    if (!state->isLoggedIn()) {
        stopQueueTimer();
        showPhoneLoginDialog();
        return;
    }
    if (state->queueMachineId().isEmpty()) {
        stopQueueTimer();
        return;
    }
    // The lambda reads product, node and token when it runs, so it uses the state's values of that
    // moment.
    queuePollRequest.send([state] {
        qob::HttpMgr::instance()->postMachineGetIstribution(
            state->sessionToken(), QString::number(state->productId()), g_selectedGameId,
            QString::number(state->nodeId()), QStringLiteral("1"), state->nodeIp());
    });
}

void Brevanta::handleQueueStatusReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "queue status reply" << bytes.size() << "bytes";
    auto* state = qob::AsynMgr::instance();
    // Only a queue that still waits takes its poll's reply: one left since
    // the poll went out inside the attempt (the give-up button, an earlier
    // reply's turn) neither becomes ready nor launches.
    if (state->queueMachineId().isEmpty() || (attempt && !attempt->in({SessionAttempt::Phase::Queued}))) {
        qCDebug(lcSession) << "queue status reply of a queue left";
        return;
    }
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    // A reply without a text status is skipped while the timer runs on, leaving the answer to a
    // later poll.
    if (!envelope.statusIsText)
        return;
    // The queue is taken down before passOnFailure, because the method returns right after it.
    // Emptying the id also makes replies still under way drop out at the top.
    if (envelope.failed) {
        stopQueueTimer();
        state->setQueueMachineId(QString());
        on_wait_cancelMessageBox();
        returnToMainView();
    }
    if (passOnFailure(envelope))
        return;
    const QJsonValue dataValue = envelope.data;
    if (!dataValue.isObject())
        return;
    const QJsonObject data = dataValue.toObject();
    const int needQueue = records::number(data, QStringLiteral("needQueue"));
    const QJsonArray notices = qob::listEntries(data.value(QStringLiteral("jumpQueue")));
    if (notices.isEmpty()) {
        if (queueDialog)
            queueDialog->setScrollTexts({QStringLiteral(" ")});
    } else {
        // Each notice is handed to the dialog and then reported back by its own request, so two
        // notices cause two requests.
        for (const QJsonValue& notice : notices) {
            const QString text = notice.toString();
            if (queueDialog)
                queueDialog->setScrollTexts({text});
            qob::HttpMgr::instance()->postMachineRemoveJumpTip(text, getUserId(), getToken(), getToken(),
                                                               QString::number(state->productId()),
                                                               QString::number(state->nodeId()));
        }
    }
    const int queueNum = records::number(data, QStringLiteral("queueNum"));
    state->setQueuePosition(queueNum);
    if (queueDialog)
        queueDialog->showQueuePage(QString::number(queueNum));

    // The turn has come. Timer and queue id are cleared before the ready dialog opens, so that a
    // poll reply arriving while it waits cannot start a second launch.
    if (needQueue < 1) {
        stopQueueTimer();
        state->setQueueMachineId(QString());
        returnToMainView();
        // Only the result 1 goes on to the launch; anything else leaves without storing the
        // assignment.
        const int entered = showQueueReadyDialog();
        if (noticeDialog)
            noticeDialog->stopWaitTimer();
        // While the dialog waited, the attempt may have ended.
        if (entered != 1 || !replyOfThisSession() || state->isQuitting())
            return;
        if (attempt)
            attempt->moveTo(SessionAttempt::Phase::Assigned);
        const QString gamePath = storeAssignment(data);
        state->setDetailId(QString::number(records::number(data, QStringLiteral("productId"))));
        state->setMachineId(machineId);
        // With a connection already up, the new assignment is stored but no second client is
        // launched.
        if (!state->isConnected()) {
            if (servicePort != 0 && !gamePath.isEmpty())
                connectPathSocket(machineStartMessage);
            launchStreamClient();
        }
        return;
    }
    // For a visible dialog this only renews the queue id and hides the close options. A dialog
    // that has been hidden is not brought back by a poll.
    if (queueDialog && queueDialog->isVisible())
        show_new_wait_dialog();
}

// Nothing depends on this answer; its status is only logged.
void Brevanta::handleRemoveJumpTipReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "remove jump tip reply" << qob::readEnvelope(bytes).status;
}

// Polling stops first, so no new poll goes out for a queue being cancelled.
void Brevanta::on_wait_cancelMessageBox()
{
    stopQueueTimer();
    cancelQueueRequest();
}

void Brevanta::cancelQueueRequest()
{
    qob::AsynMgr::instance()->cancelQueue(getToken());
}

// The window is brought up only if it was hidden, while the queue dialog is hidden in either case.
void Brevanta::returnToMainView()
{
    if (isHidden())
        on_showMainAction();
    if (queueDialog)
        queueDialog->hide();
}
