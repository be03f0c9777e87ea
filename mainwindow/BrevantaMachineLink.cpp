// The plain TCP link to the assigned machine: start message, tokens,
// heartbeat, and the machine's running status polled through the web API.

#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/TesselFrame.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

constexpr int kRunningStatusPollMs = 3000;
// The answer is a small JSON object; anything longer is not read.
constexpr qint64 kMaxHeartbeatAnswer = 64 * 1024;


// Ends a heartbeat that is still connecting or waiting for its answer: its
// wait stops and nothing of it reaches the window any more.
void dropHeartbeat(QTcpSocket*& socket, QTimer*& wait, QObject* receiver)
{
    if (wait) {
        wait->stop();
        wait->deleteLater();
        wait = nullptr;
    }
    if (socket) {
        socket->disconnect(receiver);
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }
}

} // namespace

void Brevanta::sendMachineMessage(quint16 type, const QByteArray& body)
{
    if (!machineLinkPossible())
        return;
    machineLinkSocket = new QTcpSocket(this);
    machineLinkSockets.append(machineLinkSocket);
    machineLinkSocket->connectToHost(QHostAddress(machineAddress), quint16(servicePort), QIODevice::ReadWrite);
    // Buffered until the connection is up; a failure goes unnoticed on purpose.
    machineLinkSocket->write(TesselFrame::encode(type, body));
}

void Brevanta::releaseMachineLink()
{
    // Nothing more goes to this machine: what is still unsent is dropped.
    for (const QPointer<QTcpSocket>& socket : std::exchange(machineLinkSockets, {})) {
        if (!socket)
            continue;
        socket->abort();
        socket->deleteLater();
    }
    machineLinkSocket = nullptr;
    // A heartbeat still on its way has no session left to fail.
    dropHeartbeat(heartbeatSocket, heartbeatConnectTimer, this);
}

void Brevanta::connectPathSocket(QByteArray startMessage)
{
    sendMachineMessage(quint16(TesselFrameType::StartMessage), startMessage);
    downReturnSent = false;
    stopRunningStatusPoll();
    runningStatusTimer = new QTimer(this);
    connect(runningStatusTimer, &QTimer::timeout, this, &Brevanta::sned_path_callback_timerSlot);
    runningStatusTimer->start(kRunningStatusPollMs);
}

void Brevanta::stopRunningStatusPoll()
{
    if (!runningStatusTimer)
        return;
    runningStatusTimer->stop();
    runningStatusTimer->deleteLater();
    runningStatusTimer = nullptr;
}

void Brevanta::sendUserTokenToMachine(QByteArray body)
{
    sendMachineMessage(quint16(TesselFrameType::UserToken), body);
}

void Brevanta::sendTokenToMachine(QString text)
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
    const QByteArray body = R"({"data":{"isOutGame":"Running"},"status":true})";
    if (heartbeatSocket) {
        heartbeatSocket->disconnect(this);
        heartbeatSocket->close();
        heartbeatSocket->deleteLater();
        heartbeatSocket = nullptr;
    }
    if (heartbeatConnectTimer) {
        heartbeatConnectTimer->stop();
        heartbeatConnectTimer->deleteLater();
        heartbeatConnectTimer = nullptr;
    }
    if (!machineLinkPossible())
        return;
    QTcpSocket* socket = new QTcpSocket(this);
    heartbeatSocket = socket;
    // Waited for without blocking: the same limit and failure road, the
    // connection first and then the write.
    heartbeatConnectTimer = new QTimer(this);
    heartbeatConnectTimer->setSingleShot(true);
    const auto giveUp = [this] { dropHeartbeat(heartbeatSocket, heartbeatConnectTimer, this); };
    connect(heartbeatConnectTimer, &QTimer::timeout, this, [this, socket, giveUp] {
        if (socket != heartbeatSocket)
            return;
        giveUp();
        send_heart_callback_error_data();
    });
    // A refusal ends the wait at once, as a blocking wait would return; the
    // failure road runs outside the socket's own signal.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket, giveUp] {
        if (socket != heartbeatSocket || !heartbeatConnectTimer || !heartbeatConnectTimer->isActive())
            return;
        giveUp();
        QMetaObject::invokeMethod(this, &Brevanta::send_heart_callback_error_data, Qt::QueuedConnection);
    });
    connect(socket, &QTcpSocket::connected, this, [this, socket, body] {
        if (socket != heartbeatSocket)
            return;
        if (heartbeatConnectTimer)
            heartbeatConnectTimer->stop();
        connect(socket, &QTcpSocket::readyRead, this, &Brevanta::send_heart_callback_read_data);
        socket->write(TesselFrame::encode(TesselFrameType::Heartbeat, body));
    });
    // Running before the connection starts: a refusal may come at once.
    heartbeatConnectTimer->start(heartbeatConnectWait);
    socket->connectToHost(QHostAddress(machineAddress), quint16(servicePort), QIODevice::ReadWrite);
}

void Brevanta::send_heart_callback_read_data()
{
    if (!heartbeatSocket)
        return;
    const QByteArray answer = heartbeatSocket->read(kMaxHeartbeatAnswer);
    heartbeatSocket->disconnect(this);
    heartbeatSocket->disconnectFromHost();
    heartbeatSocket->close();
    heartbeatSocket->deleteLater();
    heartbeatSocket = nullptr;
    qDebug() << "heartbeat answer" << qob::readEnvelope(QJsonDocument::fromJson(answer).object()).status;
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
    qDebug() << "running status reply" << bytes.size() << "bytes";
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
        if (!downReturnSent) {
            downReturnSent = true;
            qob::HttpMgr::instance()->postBillDownReturn(qob::AsynMgr::instance()->billNo());
        }
        stopRunningStatusPoll();
        break;
    default:
        break;
    }
}
