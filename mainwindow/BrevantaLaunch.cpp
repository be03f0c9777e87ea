// The local link server, the streaming client's launch, its process watch
// and the transport change.

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"
#include "session/StreamClientProgram.h"
#include "session/TesselServer.h"
#include "ui_Brevanta.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

bool Brevanta::startConnectionServer()
{
    if (localServer) {
        localServer->closeAll();
        delete localServer;
    }
    localServer = new TesselServer();
    beginAttempt();
    // Queued: the tear-down deletes the server whose reader raised the failure.
    // A failure of a server replaced since then is no longer this session's.
    QPointer<TesselServer> server = localServer;
    connect(
        localServer, &TesselServer::tessl_conn_fail, this,
        [this, server] {
            if (server && server == localServer)
                onTesleFail();
        },
        Qt::QueuedConnection);
    return localServer->startListen();
}

QStringList Brevanta::streamClientArguments()
{
    auto* state = qob::AsynMgr::instance();
    const int tier = state->productTier();
    if (tier < 1 || tier > 3)
        return {};
    const int bitrate = TesselServer::bitrateFor(qob::DataMgr::instance()->qualityLevel(), tier);
    const int port = startPort.toInt();
    if (machineToken.isEmpty() || startPort.isEmpty() || machineAddress.isEmpty() || port < 1 || port > 65535)
        return {};
    return {QStringLiteral("--uid"),          QStringLiteral("1"),
            QStringLiteral("--token"),        machineToken,
            QStringLiteral("--tcpport"),      QString::number(state->localServerPort()),
            QStringLiteral("--startport"),    startPort,
            QStringLiteral("--ipaddress"),    machineAddress,
            QStringLiteral("--fullscreen"),   QStringLiteral("1"),
            QStringLiteral("--bitrates"),     QString::number(bitrate),
            QStringLiteral("--width"),        QStringLiteral("1920"),
            QStringLiteral("--height"),       QStringLiteral("1080"),
            QStringLiteral("--fps"),          QStringLiteral("60"),
            QStringLiteral("--sensity"),      QStringLiteral("5"),
            QStringLiteral("--mode"),         QStringLiteral("0"),
            QStringLiteral("--transmitMode"), state->protocolName()};
}

void Brevanta::launchStreamClient()
{
    const QStringList arguments = streamClientArguments();
    if (arguments.isEmpty())
        return;
    const QString program = streamClientProgram();
    // A start failure is known only once the child has tried to run the
    // program; a slow start is no failure.
    connect(streamProcess, &QProcess::errorOccurred, this, &Brevanta::onStreamProcessError,
            Qt::UniqueConnection);
    if (attempt) {
        attempt->clientStopAsked = false;
        attempt->clientLaunchedFor = localServer;
    }
    streamProcess->start(program, arguments);
    // The link takes its connection from this program alone.
    if (localServer)
        localServer->acceptProgram(streamProcess->processId(), program);
    qob::HttpMgr::instance()->writeLog(program);
    qob::HttpMgr::instance()->clientIp = machineAddress;
    if (streamProcess->state() == QProcess::NotRunning)
        return;
    ui.stackedWidget_5->setCurrentIndex(1);
}

void Brevanta::stopStreamClient()
{
    if (attempt)
        attempt->clientStopAsked = true;
    streamProcess->kill();
}

void Brevanta::beginAttempt()
{
    auto* http = qob::HttpMgr::instance();
    auto owners = http->owners();
    ++owners.attempt;
    http->setOwners(owners);
    attempt = std::make_unique<SessionAttempt>(owners.attempt);
}

void Brevanta::endAttempt()
{
    if (!attempt)
        attempt = std::make_unique<SessionAttempt>(qob::HttpMgr::instance()->owners().attempt);
    qCDebug(lcSession) << "session attempt" << attempt->number() << "ends,"
                       << SessionAttempt::phaseName(attempt->phase());
    attempt->end();
}

bool Brevanta::replyOfThisSession() const
{
    const auto sent = ownersOfReply();
    return sent ? replygate::ofLiveAttempt(*sent, qob::HttpMgr::instance()->owners(), attemptOver())
                : !attemptOver();
}

void Brevanta::onStreamProcessError(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart)
        onTesleFail();
}

bool Brevanta::hasClientWindow()
{
    // The program shows its window for as long as it runs.
    return streamProcess->state() == QProcess::Running;
}

void Brevanta::raiseClientWindow()
{
    // Raising another process's window is the window manager's decision on
    // X11; the program raises its own window when it is reached again.
}

void Brevanta::onGame_stateChanged(QProcess::ProcessState state)
{
    auto* store = qob::AsynMgr::instance();
    switch (state) {
    case QProcess::NotRunning:
        if (clientWaitTimer)
            clientWaitTimer->stop();
        if (store->isClientClosing() || !store->isConnected() || !store->isNetworkOnline())
            flagMap[QStringLiteral("GameStart")] = false;
        qCDebug(lcSession) << "Not Running";
        break;
    case QProcess::Starting:
        if (clientWaitTimer)
            clientWaitTimer->deleteLater();
        clientWaitTimer = new QTimer(this);
        connect(clientWaitTimer, &QTimer::timeout, this, &Brevanta::handleTesselWaitTimeout);
        qCDebug(lcSession) << "Starting";
        break;
    case QProcess::Running:
        if (clientWaitTimer)
            clientWaitTimer->start(clientWaitInterval);
        flagMap[QStringLiteral("GameStart")] = true;
        showMask();
        qCDebug(lcSession) << "Running";
        break;
    }
}

void Brevanta::handleTesselWaitTimeout()
{
    if (!qob::AsynMgr::instance()->isConnected())
        stopStreamClient();
}

void Brevanta::onGame_started() {}

void Brevanta::onGame_finished(int, QProcess::ExitStatus)
{
    qob::HttpMgr::instance()->getUserNowinfo(getToken());
    if (!attempt || !attempt->clientStopAsked)
        streamClientEndedOnItsOwn();
}

void Brevanta::streamClientEndedOnItsOwn()
{
    auto* state = qob::AsynMgr::instance();
    if (state->isConnected()) {
        // Billing goes on: the user goes back to the machine or leaves it,
        // as after stepping away.
        qCDebug(lcSession) << "streaming program ended on its own during the session";
        on_restore_Win();
        state->setClientClosing(true);
        showHangUpDialog(false);
        return;
    }
    // Without a link the machine is never reached: the attempt has failed.
    // A program of an attempt given up since then fails nothing.
    if (localServer && attempt && localServer == attempt->clientLaunchedFor) {
        qCDebug(lcSession) << "streaming program ended before linking up";
        onTesleFail();
    }
}

void Brevanta::onTesleFail()
{
    on_pushLogoutWI();
    showMessageDialog(QString(), QStringLiteral("抱歉，连接失败203，请联系客服人员解决。"), QString());
}

void Brevanta::on_Connect_Type(int type)
{
    if (type >= 0 && type <= 2)
        qob::AsynMgr::instance()->setProtocol(type);
    stopStreamClient();
    if (streamProcess->waitForFinished(transportChangeWait))
        launchStreamClient();
}
