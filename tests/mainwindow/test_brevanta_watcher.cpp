// The main window's side of the local watcher: nothing starts it with the
// window; its one operation starts it once, and it ends with the window.
#include "mainwindow/Brevanta.h"
#include "platform/ProcessWatch.h"
#include "update/WatchServer.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/types.h>

class TestBrevantaWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void notStartedWithTheWindow();
    void startedOnceByItsOperationAndEndedWithTheWindow();

private:
    QList<qint64> started() const;

    testsupport::ServiceFixture fixture;
    QTemporaryDir dir;
    QByteArray companionName;
    QString logPath;
};

void TestBrevantaWatcher::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    logPath = dir.filePath(QStringLiteral("companion.log"));
    qputenv("LUMORA_WATCH_LOG", QFile::encodeName(logPath));
    // A name of this run's own: other runs' companions do not count.
    const QString name = QStringLiteral("WatchClient-%1.exe").arg(QCoreApplication::applicationPid());
    companionName = QFile::encodeName(name);
    const QString companion = dir.filePath(name);
    QVERIFY(QFile::copy(QStringLiteral(WATCHCLIENT_STANDIN), companion));
    WatchServer::setCompanionProgram(companion);
    // Port 0 lets the system pick a free port, so parallel runs do not collide.
    WatchServer::setPort(0);
}

void TestBrevantaWatcher::cleanupTestCase()
{
    for (const qint64 pid : started()) {
        // A process id can be reused after its process ends, so the name is compared before the
        // kill.
        if (platform::processExecutableName(pid) == companionName)
            kill(pid_t(pid), SIGKILL);
    }
}

// Takes the second tab-separated field of each "started" line: "started\t4711" gives 4711. A log
// that cannot be opened gives an empty list, which is how "nothing launched" looks.
QList<qint64> TestBrevantaWatcher::started() const
{
    QList<qint64> pids;
    QFile file(logPath);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("started\t"))
                pids << line.split('\t').value(1).toLongLong();
        }
    }
    return pids;
}

void TestBrevantaWatcher::notStartedWithTheWindow()
{
    Brevanta window;
    QVERIFY(fixture.settle());
    QVERIFY(!window.watchServer);
    QVERIFY(window.findChildren<WatchServer*>().isEmpty());
    // Only the watcher starts the companion, and it returns once it runs.
    QVERIFY(!platform::isProcessRunning(companionName.constData()));
    QCOMPARE(started(), QList<qint64>());
}

void TestBrevantaWatcher::startedOnceByItsOperationAndEndedWithTheWindow()
{
    // Held by pointer so that the test can destroy the window midway and look at what is left.
    auto window = std::make_unique<Brevanta>();
    window->startWatchServer();
    QPointer<WatchServer> watcher = window->watchServer;
    QVERIFY(watcher);
    QVERIFY(watcher->server->isListening());
    QCOMPARE(watcher->server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    // QPointer turns null when its object is deleted, which the last two checks rely on.
    QPointer<CheckThread> thread = watcher->checkThread;
    QVERIFY(thread->isRunning());
    QVERIFY(!watcher->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(started().size(), 1, 30000);

    // A second call keeps the one watcher and its one server.
    QTcpServer* server = watcher->server;
    window->startWatchServer();
    QCOMPARE(window->watchServer, watcher.data());
    QCOMPARE(watcher->server, server);
    QCOMPARE(watcher->findChildren<QTcpServer*>().size(), 1);
    QCOMPARE(window->findChildren<WatchServer*>().size(), 1);

    window.reset();
    QVERIFY(watcher.isNull());
    QVERIFY(thread.isNull());
}

QTEST_MAIN(TestBrevantaWatcher)
#include "test_brevanta_watcher.moc"
