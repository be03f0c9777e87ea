#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace standin {

// The assigned cloud machine's TCP service. Every connection gets its own
// record of the frames it carried; a heartbeat (type 68) is answered with a
// bare JSON object. In closed-port mode nothing listens on the port, so a
// client's connection is refused.
class MachineService : public QObject
{
    Q_OBJECT

public:
    struct Frame
    {
        quint16 type = 0;
        quint32 totalLength = 0;
        QByteArray body;
    };
    struct Connection
    {
        QList<Frame> frames;
        bool broken = false; // a header that is not this link's
    };

    explicit MachineService(QObject* parent = nullptr);
    ~MachineService() override;

    bool start(); // 127.0.0.1, port 0
    quint16 port() const { return m_port; }
    // Stops listening but keeps the port number: connections to it fail.
    void closePort();
    // What a heartbeat gets back; the default says the game runs.
    void setHeartbeatAnswer(const QByteArray& answer) { m_answer = answer; }
    // When set, a heartbeat gets no answer at all.
    void setSilent(bool silent) { m_silent = silent; }
    // Bytes each new connection gets written back at once, fed as the link
    // takes them (0: none, the default), and how many of them the system has
    // taken from this side so far, over every connection.
    void setFlood(qint64 bytes) { m_flood = bytes; }
    qint64 floodWritten() const { return m_floodWritten; }

    QList<Connection> connections() const { return m_connections; }
    // Every frame of every connection, in order of the connections.
    QList<Frame> frames() const;
    void clear()
    {
        m_connections.clear();
        m_flood = 0;
        m_floodWritten = 0;
    }
    // Connections the client still holds open.
    int openConnections() const;

signals:
    void frameReceived(quint16 type);

private:
    void accept();
    void feedFlood(QTcpSocket* socket, const std::shared_ptr<qint64>& left);

    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QByteArray m_answer = R"({"status":"success","data":{"isOutGame":"Running"}})";
    bool m_silent = false;
    qint64 m_flood = 0;
    qint64 m_floodWritten = 0;
    QList<Connection> m_connections;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace standin
