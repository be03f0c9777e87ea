/*
 * Keeps one WebSocket open and sends the session text over it on a timer, with further timers for
 * connect time-outs, silence and retries. start() opens the socket and onConnected() begins the
 * token and silence timers. A lost or late connection goes through onDisConnected(), which stops
 * the token timer and starts the reconnect timer. Each reconnect() reuses the same socket and
 * re-arms the news timer, whose tick posts the token and bill number over HTTP. halt() stops the
 * timers and the socket together.
 */
#include "session/DataReceive.h"

#include "BuildSettings.h"
#include "core/AsynMgr.h"
#include "core/EasyLog.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"

#include <QTimer>
#include <QWebSocket>

#include <cmath>

namespace qob {

namespace {
// Read at each open, so a change reaches a running channel at its next reconnect(); an empty URL
// brings the built-in address back.
QUrl g_addressOverride;

constexpr int kConnectTimeoutMs = 5000;
constexpr int kTokenMs = 15000;
constexpr int kSilenceMs = 15000;
constexpr int kReconnectMs = 10000;
constexpr int kNewsMs = 30000;
} // namespace

QUrl DataReceive::pushAddress()
{
    return g_addressOverride.isEmpty() ? QUrl(QStringLiteral(LUMORA_WS_URL)) : g_addressOverride;
}

void DataReceive::setPushAddressForTesting(const QUrl& address)
{
    g_addressOverride = address;
}

DataReceive::DataReceive(QObject* parent)
    : QObject(parent)
    , m_silenceTimer(new QTimer(this))
    , m_newsTimer(new QTimer(this))
{
    connect(m_silenceTimer, &QTimer::timeout, this, &DataReceive::TextReceived);
    connect(m_newsTimer, &QTimer::timeout, this, &DataReceive::R_eceiveNews);
    EasyLog::write("send_start");
}

DataReceive::~DataReceive()
{
    halt();
}

void DataReceive::halt()
{
    // Nothing may be sent, and no handler run, once the channel is going.
    for (QTimer* timer : {m_tokenTimer, m_reconnectTimer, m_silenceTimer, m_newsTimer, m_connectTimeoutTimer})
        if (timer)
            timer->stop();
    if (m_socket) {
        // Disconnected first, since abort() can emit disconnected, and onDisConnected() would then
        // start a new reconnect timer. The pointer stays set, so a later start() returns at once.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

// Rounds to whole milliseconds but gives at least 1, as a QTimer at 0 fires on every pass of the
// event loop. At scale 0.01, 15000 becomes 150; at 0.00001 it rounds to 0 and is raised to 1.
int DataReceive::scaled(int ms) const
{
    return qMax(1, int(std::lround(ms * m_timeScale)));
}

void DataReceive::start(const QString& token, const QString& billNo)
{
    if (m_socket)
        return;
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socket->setMaxAllowedIncomingFrameSize(maxPushedFrame);
    m_socket->setMaxAllowedIncomingMessageSize(maxPushedMessage);
    m_message = QStringLiteral("%1_%2").arg(token, billNo);
    connect(m_socket, &QWebSocket::disconnected, this, &DataReceive::onDisConnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &DataReceive::onTextReceived);
    connect(m_socket, &QWebSocket::connected, this, &DataReceive::onConnected);
    qCDebug(lcPush).noquote() << QStringLiteral("创建WebSocket连接");
    m_socket->open(pushAddress());
    m_connectTimeoutTimer = new QTimer(this);
    connect(m_connectTimeoutTimer, &QTimer::timeout, this, &DataReceive::R_time_out);
    m_connectTimeoutTimer->start(scaled(kConnectTimeoutMs));
}

void DataReceive::R_time_out()
{
    // A QTimer repeats by default; stopping it here makes the time-out fire once.
    if (m_connectTimeoutTimer)
        m_connectTimeoutTimer->stop();
    // Only the first open has a time-out; the socket is left to go on trying.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectingState)
        onDisConnected();
}

void DataReceive::onConnected()
{
    // After one successful connection a later disconnect sends no report at once; reports then
    // come from R_eceiveNews().
    m_fallbackReported = true;
    m_reconnectCount = 0;
    // m_linkUp starts true, so a first connection made in time has no retries to end. After
    // onDisConnected() it is false, and the retries end here.
    if (!m_linkUp)
        stopReconnectTimer();
    startTokenTimer();
    m_linkUp = true;
    sendToken();
    qCDebug(lcPush).noquote() << QStringLiteral("连接成功");
    qCDebug(lcPush).noquote() << QStringLiteral("Address：") << m_socket->peerAddress().toString();
    m_silenceTimer->start(scaled(kSilenceMs));
}

void DataReceive::sendToken()
{
    AsynMgr* store = AsynMgr::instance();
    // Built anew for each send, so a token or bill number changed in the store goes out with the
    // next tick.
    m_message = QStringLiteral("%1_%2").arg(store->sessionToken(), store->billNo());
    qCDebug(lcPush).noquote() << QStringLiteral("周期发送Token");
    if (m_socket)
        m_socket->sendTextMessage(m_message);
}

void DataReceive::onTextReceived(const QString& msg)
{
    m_silenceCount = 0;
    qCDebug(lcPush).noquote() << QStringLiteral("----------------data-----------------");
    // By length only: a service may echo the session's own text back.
    qCDebug(lcPush) << "pushed text" << msg.toUtf8().size() << "bytes";
}

// Runs on each silence tick, 15 s apart, while onTextReceived() sets the count back to 0. The
// third tick after the last text comes 30 to 45 s later, depending on where between two ticks that
// text fell.
void DataReceive::TextReceived()
{
    ++m_silenceCount;
    if (m_silenceCount == 3) {
        m_silenceTimer->stop();
        startReconnectTimer();
    }
}

void DataReceive::reconnect()
{
    qCDebug(lcPush).noquote() << QStringLiteral("周期重连");
    if (!m_socket)
        return;
    m_socket->abort();
    m_socket->open(pushAddress());
    ++m_reconnectCount;
    // Five attempts without a connection, at 10, 20, 30, 40 and 50 s, end the retries. The stopped
    // timer object remains, so startReconnectTimer() makes no other until stopReconnectTimer()
    // clears it.
    if (m_reconnectCount >= 5 && m_reconnectTimer)
        m_reconnectTimer->stop();
    // Starting a running timer begins its 30 s anew, so retries 10 s apart keep putting the report
    // off. With the last attempt at 50 s, the first report comes at 80 s and then repeats.
    m_newsTimer->start(scaled(kNewsMs));
}

void DataReceive::onDisConnected()
{
    qCDebug(lcPush).noquote() << QStringLiteral("连接断开");
    if (!m_fallbackReported) {
        sendFallbackReport();
        m_fallbackReported = true;
    }
    m_linkUp = false;
    stopTokenTimer();
    startReconnectTimer();
}

void DataReceive::R_eceiveNews()
{
    sendFallbackReport();
}

void DataReceive::sendFallbackReport()
{
    EasyLog::write("send_ReceiveNews");
    AsynMgr* store = AsynMgr::instance();
    HttpMgr::instance()->postMachineNewsReceiveNews(store->sessionToken(), store->billNo());
}

void DataReceive::startTokenTimer()
{
    qCDebug(lcPush).noquote() << QStringLiteral("启动周期发送token计时器");
    if (m_tokenTimer)
        return;
    m_tokenTimer = new QTimer(this);
    connect(m_tokenTimer, &QTimer::timeout, this, &DataReceive::sendToken);
    m_tokenTimer->start(scaled(kTokenMs));
}

void DataReceive::stopTokenTimer()
{
    qCDebug(lcPush).noquote() << QStringLiteral("清除周期发送token计时器");
    if (!m_tokenTimer)
        return;
    // A failed send can report the disconnect from inside the timer's own slot.
    m_tokenTimer->stop();
    m_tokenTimer->deleteLater();
    // Null again, so that the next startTokenTimer() makes a new timer instead of returning early.
    m_tokenTimer = nullptr;
}

void DataReceive::startReconnectTimer()
{
    qCDebug(lcPush).noquote() << QStringLiteral("启动周期重连计时器");
    if (m_reconnectTimer)
        return;
    m_reconnectTimer = new QTimer(this);
    connect(m_reconnectTimer, &QTimer::timeout, this, &DataReceive::reconnect);
    m_reconnectTimer->start(scaled(kReconnectMs));
}

void DataReceive::stopReconnectTimer()
{
    qCDebug(lcPush).noquote() << QStringLiteral("清除周期重连计时器");
    if (!m_reconnectTimer)
        return;
    m_reconnectTimer->stop();
    m_reconnectTimer->deleteLater();
    m_reconnectTimer = nullptr;
}

} // namespace qob
