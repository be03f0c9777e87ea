// The program as a process: one instance per session, a dead owner's lock
// taken over, a crash record in the current folder, the program's own quick
// ending, and the first requests of a real start against the stand-in.
// Every instance that lives past its start is the test entry pointed at the
// stand-in; the shipped program, whose origin is built in, is started only
// where it ends before asking anything.
#include "app/Entry.h"
#include "platform/Compositing.h"
#include "platform/KeptToken.h"

#include "TestSupport.h"
#include "WarningGate.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>

#include <sys/types.h>

namespace {

constexpr int kStartMs = 90000;

// A process of the program in a folder of its own: its settings, its runtime
// folder (where the instance lock lives) and its current folder.
struct Session
{
    explicit Session(const standin::StandIn& service)
        : service(&service)
    {
    }

    const standin::StandIn* service;
    QTemporaryDir root;

    QString runtimeDir() const { return root.path() + QStringLiteral("/runtime"); }
    QString configDir() const { return root.path() + QStringLiteral("/config"); }
    QString workDir() const { return root.path() + QStringLiteral("/work"); }
    QString lockPath() const { return runtimeDir() + QStringLiteral("/Brevanta_Mutex.lock"); }
    QString settingsPath() const { return configDir() + QStringLiteral("/HideSolvane/HideSolvane.ini"); }

    bool prepare()
    {
        return root.isValid() && QDir().mkpath(runtimeDir()) && QDir().mkpath(configDir())
               && QDir().mkpath(workDir() + QStringLiteral("/tmp"))
               && QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner);
    }

    std::unique_ptr<QProcess> start(const QString& program, const QMap<QString, QString>& extra = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUMORA_TEST_ORIGIN", service->origin());
        env.insert("LUMORA_TEST_CA_FILE", service->caFile());
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("XDG_CONFIG_HOME", configDir());
        env.insert("TMPDIR", workDir() + QStringLiteral("/tmp"));
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.remove("QT_QPA_PLATFORM");
        // The crash filter, not the sanitizer, answers a crash; leaks of a
        // killed client are not this test's subject.
        env.insert("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigill=0:"
                                   "handle_sigfpe=0:detect_leaks=0");
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(workDir());
        process->start(program, QStringList());
        return process;
    }

    QString value(const QString& name) const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value(name).toString();
    }

    void setValue(const QString& name, const QString& value) const
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(name, value);
    }

    // The process id QLockFile writes on the lock's first line; 0 when none.
    qint64 lockOwner() const
    {
        QFile lock(lockPath());
        if (!lock.open(QIODevice::ReadOnly))
            return 0;
        return lock.readLine().trimmed().toLongLong();
    }
};

void stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(30000);
    }
}

} // namespace

class TestEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void secondStartEndsAtOnce();
    void deadOwnersLockIsTaken();
    void secondStartShowsWindowFromTray();
    void crashLeavesRecordInCurrentFolder_data();
    void crashLeavesRecordInCurrentFolder();
    void quitPathEndsProcessAtOnce();
    void quitSignalLeavesTheSession_data();
    void quitSignalLeavesTheSession();
    void secondQuitSignalEndsAtOnce();
    void translucentPopUpsAreShaped();
    void realStartAsksTheService();
    void centredOnTheWholeDesktop_data();
    void centredOnTheWholeDesktop();

private:
    // A client process of its own in a billed session, and its bill number.
    void billedClient(Session& session, const QMap<QString, QString>& extra,
                      std::unique_ptr<QProcess>* client, QString* billNo);
    int closings(const QString& billNo)
    {
        int n = 0;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/bill/operating"))
            n += request.queryValue("status") == QLatin1String("2") && request.queryValue("billNo") == billNo;
        return n;
    }

    testsupport::ServiceFixture fixture;
};

void TestEntry::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

// A client that signed in keeps its token in the one Secret Service of this
// test: the next one would sign in with it on its own.
void TestEntry::cleanup()
{
    bool forgotten = false;
    platform::keptToken::remove(this, [&forgotten](bool) { forgotten = true; });
    QTRY_VERIFY_WITH_TIMEOUT(forgotten, kStartMs);
}

void TestEntry::secondStartEndsAtOnce()
{
    Session session(fixture.service());
    QVERIFY(session.prepare());
    auto first = session.start(TEST_ENTRY_EXE);
    QTRY_VERIFY_WITH_TIMEOUT(session.lockOwner() == first->processId(), kStartMs);
    // As if the first instance had gone to the tray, days ago: a live owner's
    // lock never turns stale with age.
    session.setValue("test", "1");
    QFile lock(session.lockPath());
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    lock.close();

    auto second = session.start(LUMORA_EXE);
    QVERIFY(second->waitForFinished(kStartMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // No application object, no window: not a word from Qt either.
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(session.value("test"), QStringLiteral("0"));

    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(session.lockOwner(), first->processId());
    stop(*first);
}

void TestEntry::secondStartShowsWindowFromTray()
{
    Session session(fixture.service());
    QVERIFY(session.prepare());
    auto first = session.start(TEST_ENTRY_EXE, {{"LUMORA_TEST_AT_START", "tray"}});
    // Collected, not read afresh: the condition is evaluated more than once.
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += first->readAllStandardOutput()).contains("in tray"), kStartMs);
    QTRY_COMPARE_WITH_TIMEOUT(session.value("test"), QStringLiteral("1"), kStartMs);

    auto second = session.start(LUMORA_EXE);
    QVERIFY(second->waitForFinished(kStartMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(!said.contains("shown again"));
    QTRY_VERIFY_WITH_TIMEOUT((said += first->readAllStandardOutput()).contains("shown again"), kStartMs);
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void TestEntry::deadOwnersLockIsTaken()
{
    Session session(fixture.service());
    QVERIFY(session.prepare());
    auto first = session.start(TEST_ENTRY_EXE);
    QTRY_VERIFY_WITH_TIMEOUT(session.lockOwner() == first->processId(), kStartMs);
    stop(*first);
    // A killed owner leaves its lock file behind.
    QVERIFY(QFile::exists(session.lockPath()));

    auto next = session.start(TEST_ENTRY_EXE);
    QTRY_VERIFY_WITH_TIMEOUT(session.lockOwner() == next->processId(), kStartMs);
    QCOMPARE(next->state(), QProcess::Running);
    stop(*next);
}

void TestEntry::crashLeavesRecordInCurrentFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("bad address") << "segv" << QByteArray("signal 11 at 0x");
    QTest::newRow("abort") << "abort" << QByteArray("signal 6 at 0x");
}

void TestEntry::crashLeavesRecordInCurrentFolder()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, record);
    Session session(fixture.service());
    QVERIFY(session.prepare());
    const QString dump = session.workDir() + QStringLiteral("/dump_file.dmp");
    {
        QFile older(dump);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older record that is longer than nothing");
    }

    auto client = session.start(TEST_ENTRY_EXE, {{"LUMORA_TEST_AT_START", how}});
    QVERIFY(client->waitForFinished(kStartMs));
    QVERIFY(client->readAllStandardOutput().contains("window shown"));
    QCOMPARE(client->exitStatus(), QProcess::CrashExit);

    QFile written(dump);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(text.startsWith(record), text.left(80).constData());
    QVERIFY(text.contains("\nbacktrace:\n"));
    QVERIFY(!text.contains("older record"));
}

void TestEntry::quitPathEndsProcessAtOnce()
{
    Session session(fixture.service());
    QVERIFY(session.prepare());
    auto client = session.start(TEST_ENTRY_EXE, {{"LUMORA_TEST_AT_START", "end:7"}});
    QVERIFY(client->waitForFinished(kStartMs));
    QCOMPARE(client->exitStatus(), QProcess::NormalExit);
    QCOMPARE(client->exitCode(), 7);
    QVERIFY(client->readAllStandardOutput().contains("window shown"));
}

void TestEntry::billedClient(Session& session, const QMap<QString, QString>& extra,
                             std::unique_ptr<QProcess>* client, QString* billNo)
{
    // The machine the service hands out; the streaming program links up at once.
    fixture.service().script("/orvessa/machine/distribution",
                             standin::Reply::success(QJsonObject{{"needQueue", 0},
                                                                 {"queueNum", 0},
                                                                 {"ipAddress", "127.0.0.1"},
                                                                 {"authToken", "machine-entry-2718"},
                                                                 {"machineId", 17},
                                                                 {"productId", 26},
                                                                 {"port", 9008},
                                                                 {"servicePort", 0},
                                                                 {"gamePath", ""}}));
    fixture.service().setBalance(100000);
    QMap<QString, QString> env = extra;
    env.insert("LUMORA_TEST_AT_START", "session");
    env.insert("LUMORA_TEST_STREAM_CLIENT", STREAMCLIENT_STANDIN);
    env.insert("LUMORA_STREAMCLIENT_MODE", "connect");
    *client = session.start(TEST_ENTRY_EXE, env);
    QByteArray said;
    const QRegularExpression billed(QStringLiteral("billed (\\S+)"));
    QTRY_VERIFY_WITH_TIMEOUT(
        billed.match(QString::fromLatin1(said += (*client)->readAllStandardOutput())).hasMatch(), kStartMs);
    *billNo = billed.match(QString::fromLatin1(said)).captured(1);
}

void TestEntry::quitSignalLeavesTheSession_data()
{
    QTest::addColumn<int>("signo");
    QTest::newRow("Ctrl-C (SIGINT)") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

// Told to quit by the terminal or the system during a session: the session's
// bill is left as the quit choice leaves it, then the client ends.
void TestEntry::quitSignalLeavesTheSession()
{
    QFETCH(int, signo);
    Session session(fixture.service());
    QVERIFY(session.prepare());
    fixture.service().clearRequests();
    std::unique_ptr<QProcess> client;
    QString billNo;
    billedClient(session, {}, &client, &billNo);
    if (QTest::currentTestFailed()) {
        if (client)
            stop(*client);
        return;
    }
    QVERIFY(!billNo.isEmpty());
    QVERIFY(fixture.nothingSentTo("/orvessa/bill/down_return"));

    QCOMPARE(::kill(pid_t(client->processId()), signo), 0);
    // Not waitForFinished: the stand-in answers from this thread's event loop.
    QTRY_COMPARE_WITH_TIMEOUT(client->state(), QProcess::NotRunning, kStartMs);
    QCOMPARE(client->exitStatus(), QProcess::NormalExit);
    QCOMPARE(client->exitCode(), 0);
    const auto downReturns = fixture.service().requestsFor("/orvessa/bill/down_return");
    QCOMPARE(downReturns.size(), 1);
    QCOMPARE(downReturns.first().queryValue("billNo"), billNo);
    QCOMPARE(closings(billNo), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/user/logout").size(), 1);
}

// A second signal does not wait for the first one's requests.
void TestEntry::secondQuitSignalEndsAtOnce()
{
    Session session(fixture.service());
    QVERIFY(session.prepare());
    fixture.service().clearRequests();
    std::unique_ptr<QProcess> client;
    QString billNo;
    billedClient(session, {{"LUMORA_TEST_QUIT_WAIT_MS", "600000"}}, &client, &billNo);
    if (QTest::currentTestFailed()) {
        if (client)
            stop(*client);
        return;
    }
    fixture.service().script("/orvessa/bill/down_return", standin::Reply::stalled());

    QCOMPARE(::kill(pid_t(client->processId()), SIGINT), 0);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/bill/down_return").size(), 1, kStartMs);
    // Waiting for its answer, for as long as its bound allows.
    QCOMPARE(client->state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(client->processId()), SIGINT), 0);
    QTRY_COMPARE_WITH_TIMEOUT(client->state(), QProcess::NotRunning, kStartMs);
    QCOMPARE(client->exitStatus(), QProcess::CrashExit);
    fixture.service().abortConnections();
}

// The client's start sets up the shaping of translucent pop-ups: without a
// compositing manager one is cut to its panel at once.
void TestEntry::translucentPopUpsAreShaped()
{
    Session session(fixture.service());
    QVERIFY(session.prepare());
    auto client = session.start(TEST_ENTRY_EXE, {{"LUMORA_TEST_AT_START", "translucent"}});
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += client->readAllStandardOutput()).contains("pop-up "), kStartMs);
    QVERIFY2(output.contains(platform::compositingManagerRuns() ? "pop-up whole" : "pop-up cut to its panel"),
             output.constData());
    stop(*client);
}

void TestEntry::realStartAsksTheService()
{
    QVERIFY(fixture.settle());
    Session session(fixture.service());
    QVERIFY(session.prepare());
    // No scale set in the environment: the program asks for high-DPI scaling.
    auto client = session.start(TEST_ENTRY_EXE, {{"QT_DEVICE_PIXEL_RATIO", ""},
                                                 {"QT_AUTO_SCREEN_SCALE_FACTOR", ""},
                                                 {"QT_SCALE_FACTOR", ""},
                                                 {"QT_SCREEN_SCALE_FACTORS", ""}});
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += client->readAllStandardOutput()).contains("high-dpi scaling"),
                             kStartMs);
    QVERIFY2(output.contains("high-dpi scaling on"), output.constData());

    // The web API requests only: the banner reply goes on to fetch its pictures.
    const auto apiPaths = [this] {
        QStringList paths;
        for (const standin::Request& request : fixture.service().requests())
            if (request.path.startsWith("/orvessa/"))
                paths << QString::fromLatin1(request.path);
        return paths;
    };
    // The first-level game directories go on to the second level and its first page.
    QTRY_COMPARE_WITH_TIMEOUT(apiPaths().size(), 6, kStartMs);
    QStringList paths = apiPaths();
    paths.sort();
    QCOMPARE(paths, QStringList({"/orvessa/game_library/first_directory", "/orvessa/game_library/games",
                                 "/orvessa/game_library/second_directory", "/orvessa/index/index/banner",
                                 "/orvessa/index/version", "/orvessa/product/products"}));
    // None of Qt's warnings of a fault came on the way (a late attribute, a
    // slot named like an automatic connection, a dropped colour, a missing signal).
    QStringList faults;
    for (const QByteArray& line : client->readAllStandardError().split('\n'))
        if (testsupport::isFaultWarning(QString::fromUtf8(line)))
            faults << QString::fromUtf8(line);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QCOMPARE(client->state(), QProcess::Running);
    stop(*client);
}

void TestEntry::centredOnTheWholeDesktop_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("one screen") << QSize(1920, 1080) << QPoint(320, 125);
    QTest::newRow("odd sizes round down") << QSize(1921, 1081) << QPoint(320, 125);
    QTest::newRow("two screens side by side") << QSize(3840, 1080) << QPoint(1280, 125);
    QTest::newRow("desktop smaller than the window") << QSize(1024, 768) << QPoint(-128, -31);
}

void TestEntry::centredOnTheWholeDesktop()
{
    QFETCH(QSize, desktop);
    QFETCH(QPoint, position);
    QCOMPARE(app::centredPosition(desktop, QSize(1280, 830)), position);
}

QTEST_MAIN(TestEntry)
#include "test_entry.moc"
