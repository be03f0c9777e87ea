// The single-instance lock against real processes: a live holder wins, and
// a lock file that no live process holds is taken over, whatever it holds.
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What became of the first process before the second one claims the lock: never started, still
// running, or killed.
enum class Holder
{
    None,
    Live,
    Ended
};

// Gives the id of a process that has just ended, or 0 if none could be started. The id is read
// before the kill, since QProcess forgets it once the process has finished, and waiting for the
// end reaps the child, so that no zombie keeps the id alive.
qint64 endedProcess()
{
    QProcess sleeper;
    sleeper.start("sleep", {"600"});
    if (!sleeper.waitForStarted(30000))
        return 0;
    const qint64 pid = sleeper.processId();
    sleeper.kill();
    sleeper.waitForFinished(30000);
    return pid;
}

} // namespace
Q_DECLARE_METATYPE(Holder)

class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void takenUnlessALiveProcessHoldsIt_data();
    void takenUnlessALiveProcessHoldsIt();
    void pathIsInTheRuntimeFolder();

private:
    // Starts the helper program with this row's runtime folder as its own and returns without
    // waiting. The caller must keep the pointer as long as the process should live, since
    // destroying a QProcess kills it.
    std::unique_ptr<QProcess> probe(const QStringList& arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime->path());
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(INSTANCELOCK_PROBE, arguments);
        return process;
    }
    QString lockPath() const { return runtime->filePath("Brevanta_Mutex.lock"); }
    // Empty both for an empty file and for one that cannot be opened.
    QByteArray lockBytes() const
    {
        QFile file(lockPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Truncates the file in place instead of replacing it, so a process that has it open still has
    // the same file, only with other bytes.
    bool writeLock(const QByteArray& bytes) const
    {
        QFile file(lockPath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    std::unique_ptr<QTemporaryDir> runtime;
};

void TestInstanceLock::init()
{
    // A new folder for each row, so no lock file is carried over; the previous folder is deleted
    // as it is replaced.
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime->isValid());
    QVERIFY(QFile::setPermissions(runtime->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void TestInstanceLock::takenUnlessALiveProcessHoldsIt_data()
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // Process id, program name and host, one per line. The host is this machine's, so the id can
    // be looked up here and found dead.
    const QByteArray deadOwner = QByteArray::number(endedProcess()) + "\nlumora\n" + host + "\n";
    // A live process, on another host by its line: nothing here can tell.
    const QByteArray otherHost = QByteArray::number(qint64(::getpid())) + "\nlumora\nanother-host.invalid\n";
    static const char garbageBytes[] = "\xff\xfe garbage\0\x01\n\n\n";
    // The array's size keeps the NUL in the middle, where a plain C string would stop; minus 1
    // drops the closing one.
    const QByteArray garbage(garbageBytes, sizeof garbageBytes - 1);

    QTest::addColumn<Holder>("holder");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QByteArray>("content"); // written before the claim
    QTest::addColumn<int>("mode");           // < 0: as written
    QTest::addColumn<bool>("taken");

    QTest::newRow("no file") << Holder::None << false << QByteArray() << -1 << true;
    // Created, never written: a crash or a power cut in between.
    QTest::newRow("empty") << Holder::None << true << QByteArray() << -1 << true;
    QTest::newRow("garbage") << Holder::None << true << garbage << -1 << true;
    // Mode 0 denies reading even to the owner. The row passes only if the file can be read again
    // afterwards, because the new owner's id is taken from it.
    QTest::newRow("unreadable") << Holder::None << true << garbage << 0 << true;
    QTest::newRow("dead owner") << Holder::None << true << deadOwner << -1 << true;
    QTest::newRow("another host's owner") << Holder::None << true << otherHost << -1 << true;
    // The holder killed: its own line stays behind.
    QTest::newRow("owner ended") << Holder::Ended << true << QByteArray() << -1 << true;
    // QByteArray("") is empty but not null, so the file is really emptied; the null QByteArray()
    // in the row above leaves the holder's line in place.
    QTest::newRow("owner ended, file emptied") << Holder::Ended << true << QByteArray("") << -1 << true;

    QTest::newRow("live owner") << Holder::Live << true << QByteArray() << -1 << false;
    QTest::newRow("live owner, file emptied") << Holder::Live << true << QByteArray("") << -1 << false;
    QTest::newRow("live owner, garbage") << Holder::Live << true << garbage << -1 << false;
    // Judging by the file's content alone would find a dead process and take the lock from a
    // running one.
    QTest::newRow("live owner, dead owner's line") << Holder::Live << true << deadOwner << -1 << false;
    QTest::newRow("live owner, another host's line") << Holder::Live << true << otherHost << -1 << false;
}

void TestInstanceLock::takenUnlessALiveProcessHoldsIt()
{
    QFETCH(Holder, holder);
    QFETCH(bool, fileThere);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, taken);

    std::unique_ptr<QProcess> first;
    if (holder != Holder::None) {
        first = probe({"stay"});
        QVERIFY(first->waitForStarted(30000));
        // Waiting for the first line of output makes sure the lock is held before the file is
        // altered or the second process starts.
        QVERIFY(first->waitForReadyRead(30000));
        QCOMPARE(first->readLine().trimmed(), QByteArray("held"));
        QCOMPARE(lockBytes().left(lockBytes().indexOf('\n')).toLongLong(), first->processId());
        if (holder == Holder::Ended) {
            // A kill leaves the process no chance to clean up, so its lock file stays behind.
            first->kill();
            QVERIFY(first->waitForFinished(30000));
        }
    }
    // A null content leaves the file as the holder wrote it.
    if (fileThere && (holder == Holder::None || !content.isNull()))
        QVERIFY(writeLock(content));
    if (mode >= 0)
        QCOMPARE(::chmod(QFile::encodeName(lockPath()).constData(), mode_t(mode)), 0);
    // Read after the row's own changes and before the second process starts, so any later
    // difference is that process's doing.
    const QByteArray before = lockBytes();

    auto second = probe();
    QVERIFY(second->waitForStarted(30000));
    // Has to be read while the process object still knows it: after the end processId() returns 0,
    // and the check of the new owner's line would fail.
    const qint64 secondPid = second->processId();
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->readAllStandardOutput().trimmed(), taken ? QByteArray("held") : QByteArray("refused"));
    QCOMPARE(second->exitCode(), taken ? 0 : 1);
    if (taken) {
        // The new owner's line, first the process id.
        const QList<QByteArray> lines = lockBytes().split('\n');
        QCOMPARE(lines.value(0).toLongLong(), secondPid);
    } else {
        // The loser touches nothing, and the live holder keeps its lock.
        QCOMPARE(lockBytes(), before);
        // A further claim must fail too: the refused one may not have loosened the lock on its way
        // out.
        auto third = probe();
        QVERIFY(third->waitForFinished(30000));
        QCOMPARE(third->exitCode(), 1);
        QCOMPARE(first->state(), QProcess::Running);
    }
    if (first && first->state() == QProcess::Running) {
        // End of input is the signal for the "stay" process to leave by itself, in contrast to the
        // kill above, and it must then exit with 0.
        first->closeWriteChannel();
        QVERIFY(first->waitForFinished(30000));
        QCOMPARE(first->exitCode(), 0);
        // Its end lets go of the lock.
        auto next = probe();
        QVERIFY(next->waitForFinished(30000));
        QCOMPARE(next->exitCode(), 0);
    }
}

void TestInstanceLock::pathIsInTheRuntimeFolder()
{
    // Here the path is computed in the test process itself, whose environment probe() does not
    // touch, so the variable must be set here as well.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    QCOMPARE(platform::instanceLockPath("Brevanta_Mutex"), lockPath());
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instancelock.moc"
