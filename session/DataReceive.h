#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QTimer;
class QWebSocket;

namespace qob {

// The session's push channel: a WebSocket to the service that says every
// 15 s which session is alive ("<session token>_<bill number>"), watches for
// silence, reconnects by itself and, when the WebSocket cannot be held,
// reports the same text to the web API instead. Never ends a session by
// itself and never shows anything.
class DataReceive : public QObject
{
    Q_OBJECT
public:
    explicit DataReceive(QObject* parent = nullptr);
    ~DataReceive() override;

    // The service pushes short JSON texts. A frame or a message past these
    // is refused from its header on, before it is gathered, and the channel
    // closes as if the link were lost.
    static constexpr quint64 maxPushedFrame = 64 * 1024;
    static constexpr quint64 maxPushedMessage = 64 * 1024;

    // Acts once per channel.
    void start(const QString& token, const QString& billNo);
    // Stops every timer and drops the link for good, as destruction does;
    // for a channel whose release has to wait.
    void halt();

    // "wss://<web host:port>/websocket" from the build, unless a test replaced it.
    static QUrl pushAddress();
    static void setPushAddressForTesting(const QUrl& address);
    // Multiplies every interval of this channel; tests compress its clock.
    // Takes effect for timers started afterwards.
    void setTimeScale(double scale) { m_timeScale = scale; }

signals:
    void heartbeat_conn_fail();

public slots:
    void reconnect();
    void sendToken();
    void TextReceived();
    void R_eceiveNews();
    void R_time_out();

private slots:
    void onConnected();
    void onTextReceived(const QString& msg);
    void onDisConnected();

private:
    void startTokenTimer();
    void stopTokenTimer();
    void startReconnectTimer();
    void stopReconnectTimer();
    void sendFallbackReport();
    int scaled(int ms) const;

    QWebSocket* m_socket = nullptr;
    QString m_message;
    QTimer* m_tokenTimer = nullptr;
    QTimer* m_reconnectTimer = nullptr;
    QTimer* m_silenceTimer = nullptr;
    QTimer* m_newsTimer = nullptr;
    QTimer* m_connectTimeoutTimer = nullptr;
    bool m_linkUp = true;
    bool m_fallbackReported = false;
    int m_reconnectCount = 0;
    int m_silenceCount = 0;
    double m_timeScale = 1.0;
};

} // namespace qob
