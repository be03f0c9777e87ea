/*
 * Starts a companion program, keeps it running and hands it the bill number and token over a
 * loopback connection. Constructing WatchServer starts the companion once; startServer then opens
 * the port and sets CheckThread going, which looks for the companion's name at each interval. Both
 * ways of starting record the process id in one CompanionStarts, whose mutex lets two threads use
 * it. onConnection asks that record about the peer's socket before it writes anything.
 */
#include "update/WatchServer.h"

#include "core/AsynMgr.h"
#include "platform/Logging.h"
#include "platform/ProcessWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QString g_companionProgram;
quint16 g_port = WatchServer::kDefaultPort;
int g_checkIntervalMs = WatchServer::kDefaultCheckIntervalMs;

} // namespace

// ---- the companions started ------------------------------------------------------

CompanionStarts::CompanionStarts(const QString& program)
    : companion(program)
    , companionName(QFile::encodeName(QFileInfo(program).fileName()))
{
}

bool CompanionStarts::start()
{
    QMutexLocker lock(&mutex);
    return startLocked();
}

bool CompanionStarts::startUnlessRunning()
{
    QMutexLocker lock(&mutex);
    // A match by name counts whoever started that process, but its id is not recorded, so
    // startedOneHolds still answers false for it.
    if (platform::isProcessRunning(companionName.constData()))
        return false;
    return startLocked();
}

// The caller holds the mutex; QMutex is not recursive, so locking again here would deadlock.
bool CompanionStarts::startLocked()
{
    // The ids of companions that ended may come back as other programs.
    for (int i = pids.size() - 1; i >= 0; --i) {
        // Going backwards, removeAt shifts only entries already looked at.
        if (platform::processExecutableName(pids[i]) != companionName)
            pids.removeAt(i);
    }
    qint64 pid = 0;
    if (!platform::startHidden(companion, &pid))
        return false;
    pids.append(pid);
    return true;
}

bool CompanionStarts::startedOneHolds(quint64 socketInode) const
{
    QMutexLocker lock(&mutex);
    for (const qint64 pid : pids) {
        if (platform::programHoldsSocket(pid, companionName, socketInode))
            return true;
    }
    return false;
}

// ---- the watchdog --------------------------------------------------------------------

CheckThread::CheckThread(CompanionStarts* starts, int intervalMs, QObject* parent)
    : QThread(parent)
    , starts(starts)
    , intervalMs(intervalMs)
{
}

CheckThread::~CheckThread()
{
    // Without the stop, wait() would block for as long as the loop runs.
    stop();
    wait();
}

void CheckThread::stop()
{
    requestInterruption();
    // The permit stays in the semaphore, so a stop that comes just before the pause still ends it.
    stopSignal.release();
}

bool CheckThread::checkOnce()
{
    return starts->startUnlessRunning();
}

void CheckThread::run()
{
    // The pause is a wait on the stop signal, so a stop never waits it out.
    while (!isInterruptionRequested()) {
        checkOnce();
        // Counted after the check: a reader that sees 1 knows the first check is done.
        turns.fetchAndAddRelease(1);
        if (stopSignal.tryAcquire(1, intervalMs))
            break;
    }
}

// ---- the watcher ---------------------------------------------------------------------

void WatchServer::setCompanionProgram(const QString& absolutePath)
{
    g_companionProgram = absolutePath;
}

QString WatchServer::companionProgram()
{
    if (!g_companionProgram.isEmpty())
        return g_companionProgram;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/WatchClient.exe");
}

void WatchServer::setPort(quint16 port)
{
    g_port = port;
}

void WatchServer::setCheckInterval(int ms)
{
    g_checkIntervalMs = ms;
}

WatchServer::WatchServer(QWidget* parent)
    : QMainWindow(parent)
    , starts(companionProgram())
{
    // A failed start is only logged; once startServer has run, the watchdog tries again.
    if (!starts.start())
        qCDebug(lcUpdate) << "watcher: the companion program did not start";
}

WatchServer::~WatchServer()
{
    // The watchdog uses the record of starts, which goes before the children do.
    delete checkThread;
    checkThread = nullptr;
}

void WatchServer::startServer()
{
    if (server)
        return;
    server = new QTcpServer(this);
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), g_port))
        qCDebug(lcUpdate) << "watcher: no listening on port" << g_port;
    connect(server, &QTcpServer::newConnection, this, &WatchServer::onConnection);
    // Has no parent, so the destructor deletes it by hand while starts still exists.
    checkThread = new CheckThread(&starts, g_checkIntervalMs);
    checkThread->start(QThread::InheritPriority);
}

bool WatchServer::isCompanion(const QTcpSocket& socket) const
{
    const platform::TcpSocketEntry peer = platform::loopbackPeer(socket);
    return peer.inode != 0 && starts.startedOneHolds(peer.inode);
}

void WatchServer::onConnection()
{
    if (!server || !server->hasPendingConnections())
        return;
    QTcpSocket* socket = server->nextPendingConnection();
    if (!isCompanion(*socket)) {
        qCDebug(lcUpdate) << "watcher: a connection not from the companion, closed without data";
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto* state = qob::AsynMgr::instance();
    // Bill number 17 and token ab give "17-ab". One arg call fills both, so a "%2" inside the
    // first is left alone.
    const QByteArray text = QStringLiteral("%1-%2").arg(state->billNo(), state->sessionToken()).toUtf8();
    socket->write(text);
    qCDebug(lcUpdate) << "watcher: hand-over of" << text.size() << "bytes";
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // Written out before the close; the object goes once it is closed.
    socket->disconnectFromHost();
    // The close may already be over here; a second deleteLater on the same object does no harm.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}
