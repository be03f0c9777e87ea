/*
 * Turns TLS connections that open with a WebSocket request into push links, or into links that
 * misbehave in a chosen way. The caller tests the waiting bytes with the two static checks and
 * then calls takeOver(), which acts on the current mode: it parks the socket, cuts it, streams
 * frames by hand or passes it to the Qt WebSocket server. Links from that server surface in
 * onNewConnection(). The lists hold guarded pointers, so a socket deleted elsewhere turns null
 * there and is dropped before the next one is added.
 */
#include "PushChannel.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSslSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

#include <algorithm>

namespace standin {

namespace {
const QByteArray kRequestStart = QByteArrayLiteral("GET /websocket");
// What a hostile link keeps queued on its socket: enough to keep the link
// full, little enough that the stand-in itself stays small.
constexpr qint64 kHostileQueue = 256 * 1024;
// One more than 0xffff, so frameHeader() uses the 8-byte length field and each continuation chunk
// is 10 + 65536 bytes.
constexpr int kContinuationBytes = 64 * 1024;

// A frame header from server to client (never masked).
QByteArray frameHeader(bool last, quint8 opcode, quint64 length)
{
    QByteArray header;
    header += char((last ? 0x80 : 0x00) | opcode);
    // Lengths up to 125 fit in the second byte. Longer ones put 126 or 127 there and a big-endian
    // field behind it: 300 becomes 126, 0x01, 0x2c.
    if (length < 126) {
        header += char(length);
    } else if (length <= 0xffff) {
        header += char(126);
        char bytes[2];
        qToBigEndian<quint16>(quint16(length), bytes);
        header += QByteArray(bytes, 2);
    } else {
        header += char(127);
        char bytes[8];
        qToBigEndian<quint64>(length, bytes);
        header += QByteArray(bytes, 8);
    }
    return header;
}
} // namespace

// The server never listens. It only runs handshakes on sockets handed to it, which are already
// encrypted, hence the non-secure mode.
PushChannel::PushChannel(QObject* parent)
    : QObject(parent)
    , m_server(
          new QWebSocketServer(QStringLiteral("lumora stand-in push"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &PushChannel::onNewConnection);
}

// Links are cut while the members still exist, since abort() can emit signals into slots that use
// them.
PushChannel::~PushChannel()
{
    dropLinks();
}

// Compares only as much as has arrived, so "GET /web" and nothing at all both pass. Past the full
// prefix the next character must end the path: "/websocket?x" passes, "/websockets" does not.
bool PushChannel::mayBeUpgrade(const QByteArray& head)
{
    const int n = qMin(head.size(), kRequestStart.size());
    if (head.left(n) != kRequestStart.left(n))
        return false;
    if (head.size() <= kRequestStart.size())
        return true;
    const char next = head.at(kRequestStart.size());
    return next == ' ' || next == '?';
}

bool PushChannel::isUpgrade(const QByteArray& head)
{
    return head.size() > kRequestStart.size() && mayBeUpgrade(head) && head.contains("\r\n\r\n");
}

bool PushChannel::takeOver(QSslSocket* socket)
{
    // Peeking leaves the request in the socket, where the handshake code or startHostile() reads
    // it later.
    const QByteArray head = socket->peek(socket->bytesAvailable());
    if (!isUpgrade(head))
        return false;
    ++m_upgrades;
    m_taken.removeAll(QPointer<QSslSocket>());
    m_taken << socket;
    emit upgradeRequested();
    switch (m_mode) {
    case Mode::Stall:
        m_stalled.removeAll(QPointer<QSslSocket>());
        m_stalled << socket;
        return true;
    case Mode::Refuse:
        socket->abort();
        return true;
    case Mode::HugeFrame:
    case Mode::EndlessMessage:
        startHostile(socket, head);
        return true;
    case Mode::Answer:
    case Mode::Silent:
        break;
    }
    // The WebSocket made from it owns the socket from here on.
    disconnect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Releases the socket from its former parent, which would otherwise delete it while the
    // WebSocket still uses it.
    socket->setParent(nullptr);
    m_server->handleConnection(socket);
    // The request is already waiting in the socket: the handshake code
    // listens for readyRead, which would otherwise only come with more bytes.
    QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
    return true;
}

void PushChannel::startHostile(QSslSocket* socket, const QByteArray& head)
{
    const QRegularExpression keyLine(QStringLiteral("(?im)^Sec-WebSocket-Key:\\s*(\\S+)\\s*$"));
    const QByteArray key = keyLine.match(QString::fromLatin1(head)).captured(1).toLatin1();
    // The WebSocket standard's proof of a handshake: the client's key joined to a fixed GUID,
    // hashed with SHA-1 and written in base64. A client checks it before it accepts the link.
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
            .toBase64();
    // Drops the request up to and including its blank line, so that nothing of it is left to read.
    socket->read(head.indexOf("\r\n\r\n") + 4);
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: "
                  + accept + "\r\n\r\n");
    // These counters belong to the channel and not to a link, so a new hostile link starts them
    // afresh.
    m_hostileBytes = 0;
    m_hugeFramePayloadSent = 0;
    m_hostileClosed = false;
    m_hostileHeaderSent = false;
    m_hostile.removeAll(QPointer<QSslSocket>());
    m_hostile << socket;
    // Whatever the client sends (its text, its close) is read and dropped.
    connect(socket, &QSslSocket::readyRead, socket, [socket] { socket->readAll(); });
    // Sent bytes make room in the queue, and this signal is what keeps the stream going after the
    // first fill.
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this, socket] { feedHostile(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this] { m_hostileClosed = true; });
    emit linkUp();
    feedHostile(socket);
}

// Tops the queue up to its bound and returns. The bound is tested before each write, so the queue
// can pass it by about one chunk.
void PushChannel::feedHostile(QSslSocket* socket)
{
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kHostileQueue) {
        QByteArray chunk;
        if (m_mode == Mode::HugeFrame) {
            if (!m_hostileHeaderSent)
                chunk = frameHeader(true, 0x1, hugeFrameBytes);
            // Counts payload without the header. The announced 100 MiB take 1600 pieces of 64 KiB;
            // after that nothing more is written and the link stays open.
            const quint64 left = hugeFrameBytes - m_hugeFramePayloadSent;
            if (left == 0)
                return;
            const int n = int(qMin<quint64>(left, kContinuationBytes));
            chunk += QByteArray(n, 'a');
            m_hugeFramePayloadSent += quint64(n);
        } else {
            // The first frame opens the text message; every later one continues it.
            chunk = frameHeader(false, m_hostileHeaderSent ? 0x0 : 0x1, kContinuationBytes)
                    + QByteArray(kContinuationBytes, 'a');
        }
        m_hostileHeaderSent = true;
        m_hostileBytes += quint64(chunk.size());
        socket->write(chunk);
    }
}

// The mode is looked at when a text arrives, not when the link comes up, so setMode() also changes
// how existing links behave.
void PushChannel::onNewConnection()
{
    while (QWebSocket* link = m_server->nextPendingConnection()) {
        m_links.removeAll(QPointer<QWebSocket>());
        m_links << link;
        connect(link, &QWebSocket::textMessageReceived, this, [this, link](const QString& text) {
            m_texts << text;
            emit textReceived(text);
            if (m_mode == Mode::Answer)
                link->sendTextMessage(m_answer);
        });
        connect(link, &QWebSocket::disconnected, link, &QObject::deleteLater);
        emit linkUp();
    }
}

template <class Socket>
static int connected(const QList<QPointer<Socket>>& sockets)
{
    return int(std::count_if(sockets.begin(), sockets.end(), [](const QPointer<Socket>& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

int PushChannel::openLinks() const
{
    return connected(m_links);
}

// Counts the sockets beneath the links, so stalled and hostile ones are included, which
// openLinks() does not see.
int PushChannel::openConnections() const
{
    return connected(m_taken);
}

// Resets what is reported and leaves links, mode and answer alone. The header flag and payload
// count stay too, because a stream under way still depends on them.
void PushChannel::clear()
{
    m_upgrades = 0;
    m_texts.clear();
    m_hostileBytes = 0;
    m_hostileClosed = false;
}

void PushChannel::sendText(const QString& text)
{
    for (const auto& link : qAsConst(m_links))
        if (link)
            link->sendTextMessage(text);
}

void PushChannel::dropLinks()
{
    // Works on a copy, since abort() can run slots that change the list during the loop.
    const auto links = m_links;
    for (const auto& link : links)
        if (link)
            link->abort();
    for (const auto& list : {m_stalled, m_hostile})
        for (const auto& socket : list)
            if (socket)
                socket->abort();
}

} // namespace standin
