// The plain TCP link to the assigned machine: start message, tokens,
// heartbeat, and the machine's running status polled through the web API.

#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/TesselFrame.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

void Brevanta::wireMachineLink()
{
    connect(&machineLink, &MachineLink::heartbeatAnswered, this, &Brevanta::send_heart_callback_read_data);
    connect(&machineLink, &MachineLink::heartbeatFailed, this, &Brevanta::send_heart_callback_error_data);
    connect(&machineLink, &MachineLink::statusPollDue, this, &Brevanta::sned_path_callback_timerSlot);
}

void Brevanta::sendMachineMessage(quint16 type, const QByteArray& body)
{
    // Without a port in range no connection can come up; such a failure goes
    // unnoticed, as any other does.
    if (machineLinkPossible())
        machineLink.send(QHostAddress(machineAddress), quint16(servicePort), type, body);
}

void Brevanta::connectPathSocket(const QByteArray& startMessage)
{
    sendMachineMessage(quint16(TesselFrameType::StartMessage), startMessage);
    if (attempt)
        attempt->downReturnSent = false;
    machineLink.startStatusPoll();
}

void Brevanta::sendUserTokenToMachine(const QByteArray& body)
{
    sendMachineMessage(quint16(TesselFrameType::UserToken), body);
}

void Brevanta::sendTokenToMachine(const QString& text)
{
    sendMachineMessage(quint16(TesselFrameType::LoginToken), text.toLocal8Bit());
}

void Brevanta::send_heart_slot()
{
    auto* state = qob::AsynMgr::instance();
    if (state->isGameMode() || state->isRestarting())
        return;
    sendHeartbeat();
}

void Brevanta::sendHeartbeat()
{
    // Waited for without blocking: the same limit and failure road, the
    // connection first and then the write. A port out of range reaches no
    // machine and fails as no port does.
    machineLink.sendHeartbeat(QHostAddress(machineAddress), machineLinkPossible() ? quint16(servicePort) : 0);
}

void Brevanta::send_heart_callback_read_data()
{
    if (!machineLink.heartbeatOpen())
        return;
    const QByteArray answer = machineLink.takeHeartbeatAnswer();
    qCDebug(lcSession) << "heartbeat answer"
                       << qob::readEnvelope(QJsonDocument::fromJson(answer).object()).status;
}

void Brevanta::send_heart_callback_error_data()
{
    on_pushLogoutWI();
    showMessageDialog(QString(), QStringLiteral("抱歉，连接失败206，请联系客服人员解决。"), QString());
}

void Brevanta::sned_path_callback_timerSlot()
{
    qob::HttpMgr::instance()->getMachineRunningStatus(qob::AsynMgr::instance()->sessionToken());
}

void Brevanta::handleRunningStatusReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    qCDebug(lcSession) << "running status reply" << bytes.size() << "bytes";
    const int state = qob::HttpMgr::toJsonObject(bytes).value(QStringLiteral("data")).toInt();
    switch (state) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        if (floatingWindow && floatingWindow->details())
            floatingWindow->details()->showToast(state);
        break;
    case 5:
        if (!qob::AsynMgr::instance()->isConnected())
            break;
        if (attempt && !attempt->downReturnSent) {
            attempt->downReturnSent = true;
            qob::HttpMgr::instance()->postBillDownReturn(qob::AsynMgr::instance()->billNo());
            attempt->moveTo(SessionAttempt::Phase::Leaving);
        }
        machineLink.stopStatusPoll();
        break;
    default:
        break;
    }
}
