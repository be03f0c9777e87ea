#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "OwnThread.h"

class QSslSocket;
class QWebSocket;
class QWebSocketServer;

namespace standin {

// The service's push channel: WebSocket links upgraded from the stand-in's
// own TLS connections on the path "/websocket", so that it shares the web
// origin's host, port and CA.
class PushChannel : public QObject
{
    Q_OBJECT
public:
    enum class Mode
    {
        Answer, // answers every text with the scripted answer
        Silent, // links up, never sends a text
        Stall,  // takes the upgrade request and never answers it
        Refuse, // cuts the connection on the upgrade request
        // Links up by hand, then streams one text frame that announces
        // hugeFrameBytes, as fast as the link takes it.
        HugeFrame,
        // Links up by hand, then one text message that never ends: a first
        // frame and continuation frames of 64 KiB, none of them the last.
        EndlessMessage,
    };
    static constexpr quint64 hugeFrameBytes = 100 * 1024 * 1024;

    explicit PushChannel(QObject* parent = nullptr);
    ~PushChannel() override;

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    void setAnswer(const QString& text) { m_answer = text; }

    // Upgrade requests seen, whatever became of them.
    int upgradeRequests() const { return m_upgrades; }
    int openLinks() const;
    // Connections taken over for links, stalled ones included, still open at
    // the TCP level.
    int openConnections() const;
    QStringList texts() const
    {
        return onThreadOf(this, [&] { return m_texts; });
    }
    // Bytes the hostile modes have handed to their connections so far, frame
    // headers included, and whether one such connection has closed.
    quint64 hostileBytesSent() const { return m_hostileBytes; }
    bool hostileLinkClosed() const { return m_hostileClosed; }
    void clear();

    // Sends a text on every open link, as the service may at any time.
    void sendText(const QString& text);
    // Cuts every link, stalled and hostile ones included.
    void dropLinks();

    // Takes a TLS connection whose first bytes (still unread) are an upgrade
    // request for "/websocket". False: not such a request.
    bool takeOver(QSslSocket* socket);
    // Whether the bytes that have arrived so far can still become, or are,
    // such a request.
    static bool mayBeUpgrade(const QByteArray& head);
    static bool isUpgrade(const QByteArray& head);

signals:
    void upgradeRequested();
    void textReceived(const QString& text);
    void linkUp();

private:
    void onNewConnection();
    // The hostile modes' own handshake answer and their stream of frames.
    void startHostile(QSslSocket* socket, const QByteArray& head);
    void feedHostile(QSslSocket* socket);

    QWebSocketServer* m_server;
    Mode m_mode = Mode::Answer;
    QString m_answer = QStringLiteral("ok");
    int m_upgrades = 0;
    quint64 m_hostileBytes = 0;
    quint64 m_hugeFramePayloadSent = 0;
    bool m_hostileClosed = false;
    bool m_hostileHeaderSent = false;
    QStringList m_texts;
    QList<QPointer<QWebSocket>> m_links;
    QList<QPointer<QSslSocket>> m_stalled;
    QList<QPointer<QSslSocket>> m_taken;
    QList<QPointer<QSslSocket>> m_hostile;
};

} // namespace standin
