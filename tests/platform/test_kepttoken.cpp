// The kept log-in token: written to the user's Secret Service, read back by a
// later process, removed, and never kept where no Secret Service answers or
// the service refuses.
#include "platform/KeptToken.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QString kToken = QStringLiteral("kept-token-5e1d0c9a77");

struct ProbeResult
{
    bool finished = false;
    QString output;
};

ProbeResult runProbe(const QStringList& args,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KEPTTOKEN_PROBE), args);
    ProbeResult result;
    result.finished = probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit;
    result.output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    return result;
}

// A store from this process; *ok tells whether it was kept once *finished.
void storeHere(const QString& token, bool* finished, bool* ok)
{
    *finished = false;
    platform::keptToken::store(token, QCoreApplication::instance(), [=](platform::keptToken::Stored result) {
        *ok = result == platform::keptToken::Stored::Kept;
        *finished = true;
    });
}

// A session bus of the test's own, which starts nothing on demand, and the
// services the test puts on it; all of them end with it.
class PrivateBus
{
public:
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(connectionName());
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    bool start()
    {
        QProcess* daemon = launch(QStringLiteral("dbus-daemon"),
                                  {QStringLiteral("--config-file=" SESSION_BUS_CONFIG),
                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
                                  QProcessEnvironment::systemEnvironment());
        if (!QTest::qWaitFor([daemon] { return daemon->canReadLine(); }, 30000))
            return false;
        m_address = QString::fromUtf8(daemon->readLine()).trimmed();
        return QDBusConnection::connectToBus(m_address, connectionName()).isConnected();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return environment;
    }

    // Starts a service and waits until it owns its name.
    QProcess* run(const QString& program, const QStringList& args, const QString& name,
                  const QProcessEnvironment& environment)
    {
        QProcess* service = launch(program, args, environment);
        const QDBusConnection bus(connectionName());
        const bool owned = QTest::qWaitFor(
            [&] {
                return bus.interface()->isServiceRegistered(name).value()
                       || service->state() == QProcess::NotRunning;
            },
            30000);
        return owned && service->state() != QProcess::NotRunning ? service : nullptr;
    }

private:
    QString connectionName() const { return QStringLiteral("private-bus-") + m_address; }

    QProcess* launch(const QString& program, const QStringList& args, const QProcessEnvironment& environment)
    {
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess* process = m_processes.back().get();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, args);
        process->waitForStarted(30000);
        return process;
    }

    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// Every file under the test's own folders (settings, data, temporary files).
QStringList filesHolding(const QString& text)
{
    QStringList holding;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
        const QString root = qEnvironmentVariable(variable);
        if (root.isEmpty())
            continue;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                holding << file.fileName();
        }
    }
    return holding;
}

} // namespace

class TestKeptToken : public QObject
{
    Q_OBJECT

private slots:
    void keptTokenIsReadByALaterProcess();
    void removedTokenIsGoneForALaterProcess();
    void storingAnEmptyTokenRemovesTheKeptOne();
    void aTokenNobodyKeepsSaysWhy_data();
    void aTokenNobodyKeepsSaysWhy();
};

void TestKeptToken::keptTokenIsReadByALaterProcess()
{
    bool finished = false, ok = false;
    storeHere(kToken, &finished, &ok);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(ok);
    const ProbeResult read = runProbe({"read"});
    QVERIFY(read.finished);
    QCOMPARE(read.output, QStringLiteral("found ") + kToken);
    QVERIFY2(filesHolding(kToken).isEmpty(), qPrintable(filesHolding(kToken).join(", ")));
}

void TestKeptToken::removedTokenIsGoneForALaterProcess()
{
    QCOMPARE(runProbe({"store", kToken}).output, QStringLiteral("kept"));
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("found ") + kToken);
    QCOMPARE(runProbe({"remove"}).output, QStringLiteral("ok"));
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("none"));
    // Removing what is not there is no failure.
    QCOMPARE(runProbe({"remove"}).output, QStringLiteral("ok"));
}

void TestKeptToken::storingAnEmptyTokenRemovesTheKeptOne()
{
    bool finished = false, ok = false;
    storeHere(kToken, &finished, &ok);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(ok);
    storeHere(QString(), &finished, &ok);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(ok);
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("none"));
}

// The bus each row runs the probe on.
enum class Road
{
    NoBus,
    NoService,
    DismissedPrompt
};
Q_DECLARE_METATYPE(Road)

void TestKeptToken::aTokenNobodyKeepsSaysWhy_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("said");
    const QString nobody = QStringLiteral("not kept: no Secret Service answered");
    QTest::newRow("no session bus") << Road::NoBus << nobody;
    QTest::newRow("nothing owns the service's name") << Road::NoService << nobody;
    // gnome-keyring without a keyring asks for a password to make one.
    QTest::newRow("the user dismisses the prompt")
        << Road::DismissedPrompt << QStringLiteral("not kept: the Secret Service refused");
}

void TestKeptToken::aTokenNobodyKeepsSaysWhy()
{
    QFETCH(Road, road);
    QFETCH(QString, said);
    QCOMPARE(runProbe({"remove"}).output, QStringLiteral("ok"));

    // Outlives the daemon, which the bus ends as it goes.
    QTemporaryDir runtime(QStringLiteral("/tmp/lumora-keyring-XXXXXX"));
    PrivateBus bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/bus"));
    QProcess* prompter = nullptr;
    if (road != Road::NoBus) {
        QVERIFY(bus.start());
        environment = bus.environment();
    }
    if (road == Road::DismissedPrompt) {
        prompter = bus.run(QStringLiteral(SECRET_PROMPTER), {},
                           QStringLiteral("org.gnome.keyring.SystemPrompter"), environment);
        QVERIFY(prompter);
        // An empty data folder: no keyring yet. Its own runtime folder, so
        // that it meets no other daemon; a short one, since the daemon's
        // socket lies in it and a socket's path may not pass 107 bytes,
        // which the test's own folders do in a deep checkout.
        QProcessEnvironment keyring = environment;
        const QString home = QDir::temp().filePath(QStringLiteral("dismissed-keyring"));
        QDir(home).removeRecursively();
        QVERIFY(QDir().mkpath(home + QStringLiteral("/data")) && runtime.isValid());
        keyring.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        keyring.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QVERIFY(bus.run(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")},
                        QStringLiteral("org.freedesktop.secrets"), keyring));
    }

    const ProbeResult stored = runProbe({"store", kToken}, environment);
    QVERIFY(stored.finished);
    QCOMPARE(stored.output, said);
    if (prompter) {
        QByteArray prompts;
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return (prompts += prompter->readAllStandardOutput()).contains("dismissed"); }, 30000),
            "the refusal came without a prompt");
    }
    QCOMPARE(runProbe({"read"}, environment).output, QStringLiteral("none"));
    // Nor did it land anywhere else, in the clear.
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("none"));
    QVERIFY2(filesHolding(kToken).isEmpty(), qPrintable(filesHolding(kToken).join(", ")));
}

QTEST_GUILESS_MAIN(TestKeptToken)
#include "test_kepttoken.moc"
