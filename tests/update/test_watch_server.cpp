// The local watcher against a real companion: it starts the companion by its
// path, hands the bill number and the token over 127.0.0.1 to that companion
// and to no other program, restarts it when it is gone and stops at once.
#include "core/AsynMgr.h"
#include "platform/ProcessWatch.h"
#include "update/WatchServer.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace {

struct LogLine
{
    QString kind;
    qint64 pid = 0;
    QByteArray rest;
};

} // namespace

class TestWatchServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handsOverBillAndToken_data();
    void handsOverBillAndToken();
    void servesEachPendingConnection();
    void refusesLocalProgramsItDidNotStart();
    void refusesAPeerFromAnotherAddress();
    void startsTheCompanionByItsPathOnly();
    void restartsTheCompanionOnlyWhenNoneOfItsNameRuns();
    void watchersLookingAtOnceStartOneCompanion();
    void keepsRestartingACompanionThatEnds();
    void stopsPromptly();

private:
    QList<LogLine> log() const;
    QList<qint64> started() const;
    QByteArray receivedBy(qint64 pid) const;
    QList<QByteArray> everythingReceivedBy(qint64 pid) const;
    void publishPort(quint16 port);
    void endProcess(qint64 pid);

    QTemporaryDir dir;
    QString companionPath;
    QString companionName;
    QString logPath;
    QString portFile;
    int turn = 0;
    std::unique_ptr<WatchServer> watcher;
    QList<qint64> ownStarts;
};

void TestWatchServer::initTestCase()
{
    QVERIFY(dir.isValid());
    // A name of this run's own: the watchdog counts every process of its
    // companion's name, other runs' included.
    companionName = QStringLiteral("WatchClient-%1.exe").arg(QCoreApplication::applicationPid());
    companionPath = dir.filePath(companionName);
    QVERIFY(QFile::copy(QStringLiteral(WATCHCLIENT_STANDIN), companionPath));
}

void TestWatchServer::init()
{
    ++turn;
    logPath = dir.filePath(QStringLiteral("log-%1").arg(turn));
    portFile = dir.filePath(QStringLiteral("port-%1").arg(turn));
    qputenv("LUMORA_WATCH_LOG", QFile::encodeName(logPath));
    qputenv("LUMORA_WATCH_PORT_FILE", QFile::encodeName(portFile));
    for (const char* name : {"LUMORA_WATCH_MODE", "LUMORA_WATCH_CONNECTIONS", "LUMORA_WATCH_BIND"})
        qunsetenv(name);
    WatchServer::setCompanionProgram(companionPath);
    WatchServer::setPort(0);
    WatchServer::setCheckInterval(WatchServer::kDefaultCheckIntervalMs);
    qob::AsynMgr::instance()->setBillNo(QString());
    qob::AsynMgr::instance()->setSessionToken(QString());
}

void TestWatchServer::cleanup()
{
    watcher.reset();
    // Every companion of the round, the watcher's and the test's own.
    for (const qint64 pid : started() + ownStarts)
        endProcess(pid);
    ownStarts.clear();
}

QList<LogLine> TestWatchServer::log() const
{
    QFile file(logPath);
    QList<LogLine> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& text : file.readAll().split('\n')) {
        const QList<QByteArray> fields = text.split('\t');
        if (fields.size() < 2)
            continue;
        lines.append({QString::fromUtf8(fields[0]), fields[1].toLongLong(), fields.mid(2).join('\t')});
    }
    return lines;
}

QList<qint64> TestWatchServer::started() const
{
    QList<qint64> pids;
    for (const LogLine& line : log()) {
        if (line.kind == QLatin1String("started"))
            pids << line.pid;
    }
    return pids;
}

// What the companion of that id read before the watcher closed ("" when
// nothing), or "(none)" while it has not read to the end.
QByteArray TestWatchServer::receivedBy(qint64 pid) const
{
    for (const LogLine& line : log()) {
        if (line.kind == QLatin1String("received") && line.pid == pid)
            return line.rest;
    }
    return QByteArrayLiteral("(none)");
}

QList<QByteArray> TestWatchServer::everythingReceivedBy(qint64 pid) const
{
    QList<QByteArray> texts;
    for (const LogLine& line : log()) {
        if (line.kind == QLatin1String("received") && line.pid == pid)
            texts << line.rest;
    }
    return texts;
}

void TestWatchServer::publishPort(quint16 port)
{
    // Whole or not at all: the companions poll for the file.
    QFile file(portFile + QStringLiteral(".part"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(port));
    file.close();
    QVERIFY(QFile::rename(file.fileName(), portFile));
}

void TestWatchServer::endProcess(qint64 pid)
{
    // Only while it still is a companion: an id of one that ended may have
    // come back as somebody else's program.
    if (platform::processExecutableName(pid).compare(QFile::encodeName(companionName), Qt::CaseInsensitive)
        != 0)
        return;
    kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(platform::processExecutableName(pid).isEmpty(), 30000);
}

void TestWatchServer::handsOverBillAndToken_data()
{
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("handedOver");
    QTest::newRow("bill running, signed in")
        << QStringLiteral("B20261216-0042") << QStringLiteral("tok-7f3a9c")
        << QByteArray("B20261216-0042-tok-7f3a9c");
    QTest::newRow("signed in, no bill")
        << QString() << QStringLiteral("tok-7f3a9c") << QByteArray("-tok-7f3a9c");
    QTest::newRow("nobody signed in") << QString() << QString() << QByteArray("-0000");
    QTest::newRow("UTF-8") << QStringLiteral("账单7") << QStringLiteral("tok-u")
                           << QByteArray("\xe8\xb4\xa6\xe5\x8d\x95"
                                         "7-tok-u");
}

void TestWatchServer::handsOverBillAndToken()
{
    QFETCH(QString, billNo);
    QFETCH(QString, token);
    QFETCH(QByteArray, handedOver);
    qob::AsynMgr::instance()->setBillNo(billNo);
    qob::AsynMgr::instance()->setSessionToken(token);
    testsupport::MessageCapture capture;

    // Made: the companion is started once, nothing listens yet.
    watcher = std::make_unique<WatchServer>();
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    QCOMPARE(log().first().rest, QFile::encodeName(companionPath));
    QVERIFY(!watcher->server);
    QVERIFY(!watcher->checkThread);
    QVERIFY(!watcher->isVisible());

    watcher->startServer();
    QVERIFY(watcher->server->isListening());
    QCOMPARE(watcher->server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(watcher->checkThread->isRunning());
    publishPort(watcher->server->serverPort());
    const qint64 companion = started().first();
    QTRY_COMPARE_WITH_TIMEOUT(receivedBy(companion), handedOver, 30000);
    QVERIFY(!capture.messages().isEmpty());
    if (!token.isEmpty())
        QVERIFY(!capture.messages().join('\n').contains(token));
    // Still running: the watchdog saw it and started no second one.
    QCOMPARE(started().size(), 1);
}

void TestWatchServer::servesEachPendingConnection()
{
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-2"));
    qputenv("LUMORA_WATCH_CONNECTIONS", "2");
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    publishPort(watcher->server->serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    const qint64 companion = started().first();
    QTRY_COMPARE_WITH_TIMEOUT(everythingReceivedBy(companion).size(), 2, 30000);
    QCOMPARE(everythingReceivedBy(companion), QList<QByteArray>({"-tok-2", "-tok-2"}));
}

void TestWatchServer::refusesLocalProgramsItDidNotStart()
{
    qob::AsynMgr::instance()->setBillNo(QStringLiteral("B1"));
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("secret-token"));
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    const quint16 port = watcher->server->serverPort();
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    const qint64 companion = started().first();

    // The companion program itself, started by someone else.
    qint64 stranger = 0;
    QVERIFY(QProcess::startDetached(companionPath, {}, dir.path(), &stranger));
    ownStarts << stranger;
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 2, 30000);
    publishPort(port);

    // A program of this machine that is no companion at all.
    QTcpSocket socket;
    QByteArray readBySocket;
    connect(&socket, &QIODevice::readyRead, [&] { readBySocket += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 30000);
    QCOMPARE(socket.error(), QAbstractSocket::RemoteHostClosedError);
    readBySocket += socket.readAll();
    QCOMPARE(readBySocket, QByteArray());

    QTRY_COMPARE_WITH_TIMEOUT(receivedBy(stranger), QByteArray(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(receivedBy(companion), QByteArray("B1-secret-token"), 30000);
}

void TestWatchServer::refusesAPeerFromAnotherAddress()
{
    // The suite's own namespace gives one; run by hand, the machine's own.
    QHostAddress other(qEnvironmentVariable("LUMORA_SECOND_ADDRESS"));
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!other.isNull())
            break;
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            other = address;
    }
    if (other.isNull())
        QSKIP("this machine has no address but the loopback one");
    QVERIFY(!other.isLoopback());
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-3"));
    // The companion itself, its connection coming from that address.
    qputenv("LUMORA_WATCH_BIND", other.toString().toLatin1());
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    const quint16 port = watcher->server->serverPort();

    // The machine's other address is not listened on at all.
    QTcpSocket direct;
    direct.connectToHost(other, port);
    QTRY_COMPARE_WITH_TIMEOUT(direct.error(), QAbstractSocket::ConnectionRefusedError, 30000);

    publishPort(port);
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(receivedBy(started().first()), QByteArray(), 30000);
}

void TestWatchServer::startsTheCompanionByItsPathOnly()
{
    // A program of the companion's name in the search path and in the
    // current folder; none in the application's folder.
    const QString decoyFolder = dir.filePath(QStringLiteral("decoy"));
    QVERIFY(QDir().mkpath(decoyFolder));
    const QString decoy = decoyFolder + QStringLiteral("/WatchClient.exe");
    QVERIFY(QFile::copy(companionPath, decoy));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(decoyFolder) + ":" + path);
    const QString folder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(decoyFolder));
    const QString inAppFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/WatchClient.exe");
    QVERIFY(!QFile::exists(inAppFolder));

    WatchServer::setCompanionProgram(QString());
    QCOMPARE(WatchServer::companionProgram(), inAppFolder);
    WatchServer::setCheckInterval(60000);
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    QVERIFY(!watcher->checkThread->checkOnce());
    QVERIFY(!watcher->checkThread->checkOnce());
    QVERIFY(QDir::setCurrent(folder));
    qputenv("PATH", path);
    // A start returns once the program runs: had the decoy been taken, it
    // would be in the process table now.
    QVERIFY(!platform::isProcessRunning("WatchClient.exe"));
}

void TestWatchServer::restartsTheCompanionOnlyWhenNoneOfItsNameRuns()
{
    WatchServer::setCheckInterval(60000);
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    // The watchdog's own first look is behind us: it comes again in a minute.
    QTRY_VERIFY_WITH_TIMEOUT(watcher->checkThread->turnsTaken() >= 1, 30000);
    const qint64 first = started().first();
    QVERIFY(!watcher->checkThread->checkOnce());

    // A program of the same name in other capitals does not count.
    const QString otherCapitals = dir.filePath(companionName.toLower());
    QFile::remove(otherCapitals);
    QVERIFY(QFile::copy(companionPath, otherCapitals));
    qint64 lookalike = 0;
    qputenv("LUMORA_WATCH_LOG", QFile::encodeName(logPath + QStringLiteral("-lookalike")));
    QVERIFY(QProcess::startDetached(otherCapitals, {}, dir.path(), &lookalike));
    qputenv("LUMORA_WATCH_LOG", QFile::encodeName(logPath));
    ownStarts << lookalike;
    QTRY_COMPARE_WITH_TIMEOUT(platform::processExecutableName(lookalike),
                              QFile::encodeName(companionName.toLower()), 30000);

    endProcess(first);
    QVERIFY(watcher->checkThread->checkOnce());
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 2, 30000);
    QVERIFY(started().at(1) != first);
    QCOMPARE(log().last().rest, QFile::encodeName(companionPath));
    QVERIFY(!watcher->checkThread->checkOnce());
}

void TestWatchServer::watchersLookingAtOnceStartOneCompanion()
{
    WatchServer::setCheckInterval(60000);
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(watcher->checkThread->turnsTaken() >= 1, 30000);
    endProcess(started().first());

    // Several looks at the same moment, as the watchdog's and another's can be.
    constexpr int lookers = 6;
    std::atomic<int> ready{0};
    std::atomic<int> starts{0};
    std::vector<std::thread> threads;
    CheckThread* check = watcher->checkThread;
    threads.reserve(lookers);

    for (int i = 0; i < lookers; ++i) {
        threads.emplace_back([&] {
            ++ready;
            while (ready.load() < lookers)
                std::this_thread::yield();
            if (check->checkOnce())
                ++starts;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(starts.load(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 2, 30000);
}

void TestWatchServer::keepsRestartingACompanionThatEnds()
{
    qputenv("LUMORA_WATCH_MODE", "exit");
    WatchServer::setCheckInterval(50);
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    QTRY_VERIFY_WITH_TIMEOUT(started().size() >= 4, 60000);
}

void TestWatchServer::stopsPromptly()
{
    // A pause far longer than the bound below: a stop must not wait it out.
    WatchServer::setCheckInterval(10 * 60 * 1000);
    watcher = std::make_unique<WatchServer>();
    watcher->startServer();
    QPointer<CheckThread> thread = watcher->checkThread;
    QTRY_VERIFY_WITH_TIMEOUT(thread->isRunning(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);
    QElapsedTimer clock;
    clock.start();
    watcher.reset();
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(thread.isNull());
}

QTEST_MAIN(TestWatchServer)
#include "test_watch_server.moc"
