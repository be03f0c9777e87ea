#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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
    };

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
    QStringList texts() const { return m_texts; }
    void clear();

    // Sends a text on every open link, as the service may at any time.
    void sendText(const QString& text);
    // Cuts every link, stalled ones included.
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

    QWebSocketServer* m_server;
    Mode m_mode = Mode::Answer;
    QString m_answer = QStringLiteral("ok");
    int m_upgrades = 0;
    QStringList m_texts;
    QList<QPointer<QWebSocket>> m_links;
    QList<QPointer<QSslSocket>> m_stalled;
    QList<QPointer<QSslSocket>> m_taken;
};

} // namespace standin
