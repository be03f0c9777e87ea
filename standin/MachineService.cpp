/*
 * Listens on a local port chosen by the system and records the length-prefixed frames that clients
 * send. start() must run first; each new connection then gets its own buffer and record, complete
 * frames are announced through frameReceived, and a frame of type 68 is answered unless the
 * service is silent. When a flood is set, a new connection is also sent that many filler bytes.
 */
#include "MachineService.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <memory>

namespace standin {

namespace {

const QByteArray kMagic("zur.", 4);
constexpr int kHeader = 20;
// A start message with a long game path is far below this.
constexpr quint32 kMaxFrame = 1 << 20;

} // namespace

MachineService::MachineService(QObject* parent)
    : QObject(parent)
{
}

MachineService::~MachineService() = default;

bool MachineService::start()
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &MachineService::accept);
    return true;
}

void MachineService::closePort()
{
    if (m_server)
        m_server->close();
}

// Frames come grouped by connection in order of acceptance, not in overall order of arrival.
QList<MachineService::Frame> MachineService::frames() const
{
    QList<Frame> all;
    for (const Connection& connection : m_connections)
        all += connection.frames;
    return all;
}

int MachineService::openConnections() const
{
    int open = 0;
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        open += socket && socket->state() == QAbstractSocket::ConnectedState;
    return open;
}

void MachineService::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_sockets.removeAll(nullptr);
        m_sockets.append(socket);
        // The handler below keeps this index for the life of the socket, so entries of
        // m_connections must not be removed or reordered.
        const int index = m_connections.size();
        m_connections.append(Connection());
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, index, buffer] {
            *buffer += socket->readAll();
            while (!m_connections[index].broken && buffer->size() >= kHeader) {
                if (buffer->left(4) != kMagic) {
                    m_connections[index].broken = true;
                    break;
                }
                const quint32 total = qFromLittleEndian<quint32>(buffer->constData() + 4);
                // The length includes the header: a total of 25 means 5 bytes of body. A total of
                // 0 would otherwise remove nothing from the buffer and loop forever.
                if (total < quint32(kHeader) || total > kMaxFrame) {
                    m_connections[index].broken = true;
                    break;
                }
                if (quint32(buffer->size()) < total)
                    break;
                Frame frame;
                frame.type = qFromLittleEndian<quint16>(buffer->constData() + 8);
                frame.totalLength = total;
                frame.body = buffer->mid(kHeader, int(total) - kHeader);
                buffer->remove(0, int(total));
                m_connections[index].frames.append(frame);
                if (frame.type == 68 && !m_silent)
                    socket->write(m_answer);
                emit frameReceived(frame.type);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_flood > 0) {
            auto left = std::make_shared<qint64>(m_flood);
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, left](qint64 n) {
                m_floodWritten += n;
                feedFlood(socket, left);
            });
            feedFlood(socket, left);
        }
    }
}

// Called once on connection and again from bytesWritten, with left shared between the calls. A
// flood of 300000 goes out as 262144 bytes, then 37856 once the queue has begun to drain.
void MachineService::feedFlood(QTcpSocket* socket, const std::shared_ptr<qint64>& left)
{
    // A little queued at a time, so that the stand-in stays small itself.
    constexpr qint64 kChunk = 256 * 1024;
    while (*left > 0 && socket->bytesToWrite() < kChunk) {
        const qint64 n = qMin(*left, kChunk);
        socket->write(QByteArray(int(n), 'm'));
        *left -= n;
    }
}

} // namespace standin
