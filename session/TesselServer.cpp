/*
 * Runs a loopback server for one client, turns the frames it sends into latency figures, a bill
 * begin or a failure signal, and sends picture settings back. startListen picks a port and
 * publishes it; tessel_connect then admits a socket only if a program noted by acceptProgram holds
 * its other end, so that call has to come before the connection is handled. Received bytes go
 * through m_reader to the handle methods. A timer compares the wanted quality level with
 * m_lastQuality, and sendQuality is the one place that writes settings to the client.
 */
#include "session/TesselServer.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"
#include "platform/ProcessWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TesselServer::TesselServer(QObject* parent)
    : QObject(nullptr)
{
    Q_UNUSED(parent)
}

TesselServer::~TesselServer()
{
    // The client socket is a child of the listening server and goes with it;
    // its signals must not reach this half-destroyed object meanwhile.
    if (m_client)
        m_client->disconnect(this);
}

bool TesselServer::startListen()
{
    if (m_server)
        closeAll();
    else
        m_server = new QTcpServer(this);
    // Port 0 lets the system choose a free port, so it can differ after each listen and has to be
    // stored afresh.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        qCWarning(lcLink) << "local link: listen failed:" << m_server->errorString();
        return false;
    }
    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setLocalServerPort(m_server->serverPort());
    // The server object is kept across calls; without UniqueConnection a second startListen would
    // run the slot twice for one signal.
    connect(m_server, &QTcpServer::newConnection, this, &TesselServer::tessel_connect, Qt::UniqueConnection);
    // Read once per listen: sendQuality uses this tier until the next startListen. Before the
    // first one the tier is 0 and nothing is sent.
    m_zoneTier = store->productTier();
    return true;
}

void TesselServer::closeAll()
{
    if (m_client)
        m_client->close();
    if (m_server)
        m_server->close();
    // Nothing is left to send picture settings to.
    if (m_tick)
        m_tick->stop();
}

void TesselServer::releaseClient()
{
    if (!m_client)
        return;
    // Disconnected first, so that abort does not call tessel_Disconnected for a socket that is
    // being replaced. deleteLater lets a socket signal still on the stack finish.
    m_client->disconnect(this);
    m_client->abort();
    m_client->deleteLater();
    m_client = nullptr;
    m_reader.reset();
}

void TesselServer::acceptProgram(qint64 pid, const QString& program)
{
    if (pid <= 0)
        return;
    // The system names a running program by its file, links resolved.
    const QFileInfo file(program);
    // Empty when the file does not exist; the name as given is used then.
    const QString canonical = file.canonicalFilePath();
    const QByteArray exeName =
        QFile::encodeName(canonical.isEmpty() ? file.fileName() : QFileInfo(canonical).fileName());
    // Programs that ended since: their ids may come back as other programs.
    for (int i = m_programs.size() - 1; i >= 0; --i) {
        // Walking backwards, a removal shifts only entries already checked.
        if (platform::processExecutableName(m_programs[i].pid) != m_programs[i].exeName)
            m_programs.removeAt(i);
    }
    for (const Program& known : qAsConst(m_programs)) {
        if (known.pid == pid && known.exeName == exeName)
            return;
    }
    m_programs.append({pid, exeName});
}

bool TesselServer::fromAcceptedProgram(const QTcpSocket& socket) const
{
    const platform::TcpSocketEntry peer = platform::loopbackPeer(socket);
    // Inode 0 counts as no known peer, and the connection is refused.
    if (peer.inode == 0)
        return false;
    for (const Program& program : m_programs) {
        if (platform::programHoldsSocket(program.pid, program.exeName, peer.inode))
            return true;
    }
    return false;
}

void TesselServer::tessel_connect()
{
    if (!m_server || !m_server->hasPendingConnections())
        return;
    QTcpSocket* taken = nullptr;
    while (m_server->hasPendingConnections()) {
        QTcpSocket* next = m_server->nextPendingConnection();
        if (!fromAcceptedProgram(*next)) {
            qCWarning(lcLink) << "local link: a connection not from the streaming program, closed";
            next->abort();
            next->deleteLater();
            continue;
        }
        // Each connection starts with an empty buffer: leftovers of the previous
        // one (a relaunched program) would otherwise swallow the new first frame.
        releaseClient();
        // When several are waiting, each accepted one replaces the one before, so the last stays.
        // If none is accepted, taken stays null and the current client keeps its link.
        m_client = next;
        taken = next;
    }
    if (!taken)
        return;
    connect(m_client, &QTcpSocket::readyRead, this, &TesselServer::tessel_readAll);
    connect(m_client, &QTcpSocket::disconnected, this, &TesselServer::tessel_Disconnected);
    // Made once and reused, so its slot is wired once; closeAll only stops it.
    if (!m_tick) {
        m_tick = new QTimer(this);
        connect(m_tick, &QTimer::timeout, this, &TesselServer::m_zidong_chek_fps);
    }
    if (!m_tick->isActive())
        m_tick->start(m_tickMs);
}

void TesselServer::tessel_Disconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (socket && socket->bytesAvailable() > 0)
        qCDebug(lcLink) << "local link closed with unread bytes:" << socket->readAll();
    else
        qCDebug(lcLink) << "local link closed";
}

void TesselServer::tessel_readAll()
{
    if (!m_client)
        return;
    if (m_client->bytesAvailable() <= 0) {
        m_client->readAll();
        return;
    }
    const QByteArray chunk = m_client->readAll();
    // Remembered so that the warning comes once per connection, not with every later chunk.
    const bool wasBroken = m_reader.isBroken();
    const QVector<TesselFrameReader::Frame> frames = m_reader.feed(chunk);
    if (!wasBroken && m_reader.isBroken())
        qCWarning(lcLink) << "local link: bad frame header; further input of this connection is discarded";
    for (const TesselFrameReader::Frame& frame : frames) {
        switch (TesselFrameType(frame.type)) {
        case TesselFrameType::Latency:
            handleDelay(frame.body);
            break;
        case TesselFrameType::Status:
            handleStatus(frame.body);
            break;
        case TesselFrameType::Report:
            handleReport(frame.body);
            break;
        default:
            break;
        }
    }
}

int TesselServer::bitrateFor(int level, int tier)
{
    static const int table[3][3] = {{10, 15, 20}, {8, 10, 15}, {5, 5, 10}};
    if (tier < 1 || tier > 3)
        return 0;
    // Rows are levels, columns are tiers: level 2 in tier 3 gives 15, level 3 in tier 1 gives 5.
    const int row = level == 2 ? 1 : level == 3 ? 2 : 0;
    return table[row][tier - 1];
}

void TesselServer::setTickInterval(int ms)
{
    m_tickMs = ms;
    if (m_tick)
        m_tick->setInterval(ms);
}

void TesselServer::sendQuality(int level)
{
    // A tier outside the table changes nothing, m_lastQuality included.
    const int bitrate = bitrateFor(level, m_zoneTier);
    if (bitrate == 0)
        return;
    if (m_client && m_client->state() == QAbstractSocket::ConnectedState)
        TesselFrame::write(m_client, TesselFrameType::PictureSettings,
                           TesselFrame::pictureSettingsBody(bitrate, m_sensity, m_compatibleMouse));
    m_lastQuality = level;
}

void TesselServer::sendQuality1()
{
    sendQuality(1);
}

void TesselServer::sendQuality2()
{
    sendQuality(2);
}

void TesselServer::sendQuality3()
{
    sendQuality(3);
}

void TesselServer::setStandardMouse()
{
    m_compatibleMouse = false;
    // 0 means no level has been chosen yet; the mouse mode then goes out with the first one.
    // Otherwise the whole body is sent again, since the mode has no message of its own.
    if (m_lastQuality != 0)
        sendQuality(m_lastQuality);
}

void TesselServer::setCompatibleMouse()
{
    m_compatibleMouse = true;
    if (m_lastQuality != 0)
        sendQuality(m_lastQuality);
}

void TesselServer::setSensity(char* text)
{
    if (!text)
        return;
    // Copied, so the caller keeps its buffer. The text goes unquoted into the JSON body and has to
    // be a bare number, like the initial 5.
    m_sensity = QByteArray(text);
    if (m_lastQuality != 0)
        sendQuality(m_lastQuality);
}

void TesselServer::m_zidong_chek_fps()
{
    if (!qob::AsynMgr::instance()->isAutoQuality())
        return;
    const int level = qob::DataMgr::instance()->qualityLevel();
    if (level == m_lastQuality)
        return;
    if (level == 3)
        sendQuality3();
    else if (level == 2)
        sendQuality2();
    else
        sendQuality1();
}

void TesselServer::handleDelay(const QByteArray& body)
{
    const int delay = qob::HttpMgr::toJsonObject(body).value(QStringLiteral("Delay")).toInt();
    // A missing or non-numeric Delay also reads as 0 and is dropped, so it does not replace the
    // last latency.
    if (delay == 0)
        return;
    qob::DataMgr::instance()->setLatency(delay);
    if (qob::AsynMgr::instance()->isAutoQuality())
        qob::DataMgr::instance()->addLatencySample(delay);
}

void TesselServer::handleStatus(const QByteArray& body)
{
    const QJsonObject status = qob::HttpMgr::toJsonObject(body);
    // A body without Status reads as 0 and takes the branch for status 0.
    const int value = status.value(QStringLiteral("Status")).toInt();
    qCDebug(lcLink) << "local link: status" << value;
    if (value == 1) {
        qob::AsynMgr* store = qob::AsynMgr::instance();
        if (store->isConnected())
            return;
        const int useType = store->useType();
        if (useType != 1 && useType != 2)
            return;
        qob::HttpMgr::instance()->postBillBegin(store->sessionToken(), store->userId(), store->machineId(),
                                                store->detailId(), QString::number(useType),
                                                store->isGameMode(), QString::number(store->gameId()));
    } else if (value == 0) {
        // Only a Retry of exactly 30 raises the signal; with 29 nothing more happens.
        const int retry = status.value(QStringLiteral("Retry")).toInt();
        const QString message = status.value(QStringLiteral("MSG")).toString();
        const int videoWindow = status.value(QStringLiteral("VideoWnd")).toInt();
        Q_UNUSED(message)
        Q_UNUSED(videoWindow)
        if (retry == 30)
            QMetaObject::invokeMethod(this, &TesselServer::tessl_conn_fail, Qt::QueuedConnection);
    }
}

void TesselServer::handleReport(const QByteArray& body)
{
    qCDebug(lcLink) << "local link report:" << body;
}
