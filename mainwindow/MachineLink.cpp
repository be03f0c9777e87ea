#include "mainwindow/MachineLink.h"

#include "session/TesselFrame.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <utility>

MachineLink::MachineLink(QObject* parent)
    : QObject(parent)
{
    m_heartbeatWait.setSingleShot(true);
    connect(&m_heartbeatWait, &QTimer::timeout, this, [this] {
        if (!m_heartbeat)
            return;
        dropHeartbeat(true);
        emit heartbeatFailed();
    });
    connect(&m_statusPoll, &QTimer::timeout, this, &MachineLink::statusPollDue);
}

void MachineLink::send(const QHostAddress& address, quint16 port, quint16 type, const QByteArray& body)
{
    auto* socket = new QTcpSocket(this);
    m_sockets.append(socket);
    // Nothing the machine writes back here is used; dropped as it arrives,
    // it cannot pile up for the length of the session.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->skip(socket->bytesAvailable()); });
    socket->connectToHost(address, port, QIODevice::ReadWrite);
    socket->write(TesselFrame::encode(type, body));
}

void MachineLink::sendHeartbeat(const QHostAddress& address, quint16 port)
{
    const QByteArray body = R"({"data":{"isOutGame":"Running"},"status":true})";
    closeHeartbeat();
    if (port == 0) {
        // Nothing to connect to: the connection cannot come up, and the
        // failure comes at once, as a refusal's does.
        QMetaObject::invokeMethod(this, &MachineLink::heartbeatFailed, Qt::QueuedConnection);
        return;
    }
    auto* socket = new QTcpSocket(this);
    m_heartbeat = socket;
    // A refusal ends the wait at once, as a blocking wait would return; the
    // failure is reported outside the socket's own signal.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        if (socket != m_heartbeat || !m_heartbeatWait.isActive())
            return;
        dropHeartbeat(true);
        QMetaObject::invokeMethod(this, &MachineLink::heartbeatFailed, Qt::QueuedConnection);
    });
    connect(socket, &QTcpSocket::connected, this, [this, socket, body] {
        if (socket != m_heartbeat)
            return;
        m_heartbeatWait.stop();
        connect(socket, &QTcpSocket::readyRead, this, &MachineLink::heartbeatAnswered);
        socket->write(TesselFrame::encode(TesselFrameType::Heartbeat, body));
    });
    // Running before the connection starts: a refusal may come at once.
    m_heartbeatWait.start(heartbeatConnectWait);
    socket->connectToHost(address, port, QIODevice::ReadWrite);
}

void MachineLink::closeHeartbeat()
{
    dropHeartbeat(false);
}

QByteArray MachineLink::takeHeartbeatAnswer()
{
    if (!m_heartbeat)
        return {};
    QByteArray answer = m_heartbeat->read(maxAnswer);
    // Detached first: nothing the goodbye emits reaches this link.
    m_heartbeat->disconnect(this);
    m_heartbeat->disconnectFromHost();
    dropHeartbeat(false);
    return answer;
}

void MachineLink::dropHeartbeat(bool abort)
{
    m_heartbeatWait.stop();
    if (!m_heartbeat)
        return;
    m_heartbeat->disconnect(this);
    if (abort)
        m_heartbeat->abort();
    else
        m_heartbeat->close();
    m_heartbeat->deleteLater();
    m_heartbeat = nullptr;
}

void MachineLink::startStatusPoll()
{
    m_statusPoll.start(statusPollMs);
}

void MachineLink::stopStatusPoll()
{
    m_statusPoll.stop();
}

void MachineLink::release()
{
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_sockets, {})) {
        if (!socket)
            continue;
        socket->abort();
        socket->deleteLater();
    }
    dropHeartbeat(true);
}
