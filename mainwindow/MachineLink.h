#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QHostAddress;
class QTcpSocket;

// The plain TCP link to the assigned machine: a connection of its own for
// each framed message, the heartbeat and its connect wait, and the timer of
// the running-status poll. The address and port are taken at each send.
class MachineLink : public QObject
{
    Q_OBJECT

public:
    explicit MachineLink(QObject* parent = nullptr);

    // The heartbeat's connect wait and the running-status poll's interval;
    // tests shorten them.
    int heartbeatConnectWait = 30000;
    int statusPollMs = 3000;

    // Frames the message and writes it on a new connection, buffered until
    // the connection is up; a failure goes unnoticed on purpose. The
    // connection stays open until release(); what arrives on it is dropped.
    void send(const QHostAddress& address, quint16 port, quint16 type, const QByteArray& body);

    // One heartbeat; an earlier one still on its way is closed first. The
    // frame goes once the connection is up; no connection within
    // heartbeatConnectWait, a refusal, or port 0, is heartbeatFailed().
    void sendHeartbeat(const QHostAddress& address, quint16 port);
    // An earlier heartbeat closed and released; nothing of it is reported.
    void closeHeartbeat();
    // What the machine answered, at most maxAnswer bytes; the heartbeat's
    // connection is closed and released. Empty when no heartbeat is open.
    QByteArray takeHeartbeatAnswer();
    // The answer is a small JSON object; anything longer is not read.
    static constexpr qint64 maxAnswer = 64 * 1024;
    // A heartbeat whose answer has not been taken.
    bool heartbeatOpen() const { return m_heartbeat; }
    // A heartbeat still waits for its connection.
    bool heartbeatConnecting() const { return m_heartbeatWait.isActive(); }

    // The running-status poll: statusPollDue() every statusPollMs until
    // stopped; a start restarts it.
    void startStatusPoll();
    void stopStatusPoll();
    const QTimer& statusPoll() const { return m_statusPoll; }

    // Nothing more goes to this machine: every connection closed, what is
    // unsent dropped, and a heartbeat still on its way has nothing to fail.
    void release();

signals:
    // The machine's answer to the heartbeat can be taken.
    void heartbeatAnswered();
    void heartbeatFailed();
    void statusPollDue();

private:
    // Ends the heartbeat: its wait stops and nothing of it is reported;
    // abort: what is unsent is dropped too.
    void dropHeartbeat(bool abort);

    QList<QPointer<QTcpSocket>> m_sockets;
    QTcpSocket* m_heartbeat = nullptr;
    QTimer m_heartbeatWait;
    QTimer m_statusPoll;
};
