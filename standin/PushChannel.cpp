#include "PushChannel.h"

#include <QSslSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace standin {

namespace {
const QByteArray kRequestStart = QByteArrayLiteral("GET /websocket");
}

PushChannel::PushChannel(QObject* parent)
    : QObject(parent), m_server(new QWebSocketServer(QStringLiteral("lumora stand-in push"),
                                                     QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &PushChannel::onNewConnection);
}

PushChannel::~PushChannel()
{
    dropLinks();
}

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
    case Mode::Answer:
    case Mode::Silent:
        break;
    }
    // The WebSocket made from it owns the socket from here on.
    disconnect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->setParent(nullptr);
    m_server->handleConnection(socket);
    // The request is already waiting in the socket: the handshake code
    // listens for readyRead, which would otherwise only come with more bytes.
    QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
    return true;
}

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

int PushChannel::openConnections() const
{
    return connected(m_taken);
}

void PushChannel::clear()
{
    m_upgrades = 0;
    m_texts.clear();
}

void PushChannel::sendText(const QString& text)
{
    for (const auto& link : qAsConst(m_links))
        if (link)
            link->sendTextMessage(text);
}

void PushChannel::dropLinks()
{
    const auto links = m_links;
    for (const auto& link : links)
        if (link)
            link->abort();
    const auto stalled = m_stalled;
    for (const auto& socket : stalled)
        if (socket)
            socket->abort();
}

} // namespace standin
