// The patch launcher as the client starts it: it waits for the client to
// end, unpacks the archive beside the program folder, moves the files in only
// when the whole archive unpacked, a replaced file keeping its mode, and
// starts the client from the program folder in every case: the new one, or
// the old one, with the old files put back, when anything failed, the new
// one's start included. Ended by SIGKILL after any step of its own, it
// leaves a folder that the next launcher, or the client's start, makes
// wholly old or wholly new, with a client that runs.
#include "update/PackageCheck.h"
#include "update/PatchJournal.h"

#include "Archives.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// mode < 0: as created.
bool writeFile(const QString& path, const QByteArray& bytes, int mode = -1)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return mode < 0 || ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A client that adds "<which> <its working folder>" to marker when started.
QByteArray recordingClient(const QByteArray& which, const QString& marker)
{
    return "#!/bin/sh\n" + testsupport::shellRecord("'%s %s\\n' '" + which + "' \"$PWD\"", marker);
}

// A file as a snapshot holds it: its mode in octal, then its bytes.
QByteArray fileEntry(int mode, const QByteArray& bytes)
{
    return QByteArray::number(mode, 8) + ' ' + bytes;
}

// Every entry under folder, hidden ones too, with the mode and bytes of each file.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        entries.insert(QDir(folder).relativeFilePath(entry.filePath()),
                       entry.isSymLink() ? "<link>"
                       : entry.isDir()   ? "<folder>"
                                         : fileEntry(modeOf(entry.filePath()), fileBytes(entry.filePath())));
    }
    return entries;
}

// The tree of a patch: the client, a changed file and an added one, each
// file with the mode given.
bool writePatch(const QString& folder, const QByteArray& client, int clientMode, int dataMode, int addedMode)
{
    return writeFile(folder + "/client", client, clientMode)
           && writeFile(folder + "/data.txt", "new data", dataMode)
           && writeFile(folder + "/lib/added.txt", "added", addedMode);
}

// The launcher's steps, in order, and what the folder is once the client's
// start has put right what a launcher ended after each left: "old", "new", or
// empty where the client there is a new one that cannot run, and so cannot
// put anything right (only a launcher can).
struct Step
{
    const char* name;
    const char* afterClient;
};

const Step kMovesIn[] = {
    {"folders made", "old"},        {"unpacked", "old"},       {"journal written", "old"},
    {"folder lib", "old"},          {"aside data.txt", "old"}, {"place data.txt", "old"},
    {"place lib/added.txt", "old"}, {"aside client", "old"},
};
// The new client runs.
const Step kKept[] = {
    {"place client", "new"},  {"client started", "new"},   {"commit", "new"},
    {"aside removed", "new"}, {"unpacked removed", "new"}, {"journal removed", "new"},
};
// The new client ends at once with a failure.
const Step kPutBack[] = {
    {"place client", ""},       {"client started", ""},          {"rollback", "old"},
    {"restore client", "old"},  {"remove lib/added.txt", "old"}, {"restore data.txt", "old"},
    {"unmake lib", "old"},      {"aside removed", "old"},        {"unpacked removed", "old"},
    {"journal removed", "old"},
};

QList<Step> stepsOf(bool newClientRuns)
{
    QList<Step> steps(std::begin(kMovesIn), std::end(kMovesIn));
    if (newClientRuns)
        steps.append(QList<Step>(std::begin(kKept), std::end(kKept)));
    else
        steps.append(QList<Step>(std::begin(kPutBack), std::end(kPutBack)));
    return steps;
}

} // namespace

class TestPatchLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void replacesTheFilesAndStartsTheNewClient_data();
    void replacesTheFilesAndStartsTheNewClient();
    void newClientThatDoesNotRunPutsTheOldFilesBack_data();
    void newClientThatDoesNotRunPutsTheOldFilesBack();
    void newClientThatRunsIsLeftRunning();
    void waitsUntilTheClientHasEnded();
    void failedUpdateLeavesTheProgramAndStartsTheOldClient_data();
    void failedUpdateLeavesTheProgramAndStartsTheOldClient();
    void argumentsWithoutAProgramStartNothing_data();
    void argumentsWithoutAProgramStartNothing();
    void everyStepHasARow_data();
    void everyStepHasARow();
    void killedAfterAnyStepLeavesAWholeFolder_data();
    void killedAfterAnyStepLeavesAWholeFolder();
    void leftoversOfEarlierUpdatesAreRemoved_data();
    void leftoversOfEarlierUpdatesAreRemoved();
    void clientLeavesALiveLaunchersWorkAlone();
    void unreadableJournalLeavesEverything_data();
    void unreadableJournalLeavesEverything();

private:
    // A process that has ended and been collected.
    qint64 endedProcess();
    void startLauncher(QProcess& launcher, qint64 pid, const QString& archive,
                       const QString& sevenZip = QString(), const QString& client = "client");
    QStringList starts() const;
    void expectOnlyTheProgramFolderBeside();
    // The launcher given the archive fails: the program as it was, the old
    // client started, nothing left beside.
    void expectTheOldClientBack(const QString& archive, const QString& sevenZip = QString());

    // The test build of the launcher, killed after the step named (none:
    // runs through), its steps written to stepLog.
    void startStepLauncher(QProcess& launcher, const QString& archive, const QString& killAfter);
    QMap<QString, QByteArray> newFolder() const;
    QString stepLog() const { return root.filePath("steps.log"); }

    QTemporaryDir root;
    QString archives;
    QString base;    // the program folder's parent: nothing else may stay there
    QString program; // the program folder
    QString marker;
    QMap<QString, QByteArray> before;
};

void TestPatchLauncher::initTestCase()
{
    // What 7zz gives an entry without a mode of its own, and what the
    // launcher inherits.
    ::umask(022);
    QVERIFY(root.isValid());
    QVERIFY2(!packagecheck::ArchiveLister::listingProgram().isEmpty(),
             "the 7-Zip console program (7zz) is missing");
    archives = root.filePath("archives");
    marker = root.filePath("started.txt");
    const QStringList patchEntries{"client", "data.txt", "lib"};

    const QString patch = archives + "/patch";
    QVERIFY(writePatch(patch, recordingClient("new", marker), 0755, 0644, 0644));
    QVERIFY(testsupport::packArchive(patch, "../good.7z", patchEntries));
    const QByteArray good = fileBytes(archives + "/good.7z");
    QVERIFY(writeFile(archives + "/cut.7z", good.left(good.size() / 2)));
    QVERIFY(writeFile(archives + "/text.7z", "this is no archive\n"));

    // Modes unlike those of the files they replace, the client's among them.
    const QString moded = archives + "/moded";
    QVERIFY(writePatch(moded, recordingClient("new", marker), 0644, 0755, 0640));
    QVERIFY(testsupport::packArchive(moded, "../modes.7z", patchEntries));
    QVERIFY(testsupport::packArchive(moded, "../modes.zip", patchEntries, {"-tzip"}));
    QVERIFY(testsupport::packArchive(moded, "../modes.tar", patchEntries, {"-ttar"}));
    // No Unix modes at all, as a packer on Windows makes them.
    QVERIFY(testsupport::packArchive(moded, "../nomodes.7z", patchEntries, {"-mtr-"}));
    const QByteArray windowsZip = testsupport::withoutUnixModes(fileBytes(archives + "/modes.zip"));
    QVERIFY(!windowsZip.isEmpty());
    QVERIFY(writeFile(archives + "/nomodes.zip", windowsZip));

    const QString linked = archives + "/linked";
    QVERIFY(writeFile(linked + "/client", recordingClient("new", marker), 0755));
    QVERIFY(QFile::link("keep.txt", linked + "/link"));
    for (const char* type : {"7z", "zip", "tar"})
        QVERIFY(testsupport::packArchive(linked, QString("../link.") + type, {"client", "link"},
                                         {QString("-t") + type, "-snl"}));

    // A new client that ends at once with a failure: the old files come back.
    const QString failing = archives + "/failing";
    QVERIFY(writePatch(failing, "#!/bin/sh\nexit 3\n", 0755, 0644, 0644));
    QVERIFY(testsupport::packArchive(failing, "../failing.7z", patchEntries));

    // "folder" is a folder in the program: a file of that name cannot go
    // there, and "client" and "data.txt", placed in name order, are already
    // moved in when it fails.
    const QString clash = archives + "/clash";
    QVERIFY(writeFile(clash + "/client", recordingClient("new", marker), 0755));
    QVERIFY(writeFile(clash + "/data.txt", "new data"));
    QVERIFY(writeFile(clash + "/folder", "a file"));
    QVERIFY(testsupport::packArchive(clash, "../clash.7z", {"client", "data.txt", "folder"}));
}

void TestPatchLauncher::init()
{
    base = root.filePath("base");
    program = base + "/program";
    QVERIFY(QDir(base).removeRecursively() || !QFileInfo::exists(base));
    QFile::remove(marker);
    QFile::remove(stepLog());
    QVERIFY(writeFile(program + "/client", recordingClient("old", marker), 0755));
    QVERIFY(writeFile(program + "/data.txt", "old data", 0640));
    QVERIFY(writeFile(program + "/keep.txt", "kept", 0644));
    QVERIFY(writeFile(program + "/folder/inside.txt", "inside", 0644));
    before = snapshot(program);
}

qint64 TestPatchLauncher::endedProcess()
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

void TestPatchLauncher::startLauncher(QProcess& launcher, qint64 pid, const QString& archive,
                                      const QString& sevenZip, const QString& client)
{
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(PATCH_LAUNCHER,
                   {QString::number(pid), program, archive, client,
                    sevenZip.isEmpty() ? packagecheck::ArchiveLister::listingProgram() : sevenZip});
    QVERIFY(launcher.waitForStarted(30000));
}

QStringList TestPatchLauncher::starts() const
{
    return QString::fromUtf8(fileBytes(marker)).split('\n', Qt::SkipEmptyParts);
}

void TestPatchLauncher::expectOnlyTheProgramFolderBeside()
{
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"program"});
}

void TestPatchLauncher::expectTheOldClientBack(const QString& archive, const QString& sevenZip)
{
    QProcess launcher;
    startLauncher(launcher, endedProcess(), archive, sevenZip);
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), 1);
    QCOMPARE(snapshot(program), before);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{"old " + program});
    expectOnlyTheProgramFolderBeside();
}

void TestPatchLauncher::replacesTheFilesAndStartsTheNewClient_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("uncollected");
    QTest::addColumn<int>("addedMode"); // of the file the patch adds: as 7zz made it
    QTest::newRow("client ended and collected") << "good.7z" << false << 0644;
    // Its parent has not collected it yet: it has ended all the same.
    QTest::newRow("client ended, not collected") << "good.7z" << true << 0644;
    // A replaced file keeps its mode, whatever the archive says or leaves out.
    QTest::newRow("7z, other modes") << "modes.7z" << false << 0640;
    QTest::newRow("zip, other modes") << "modes.zip" << false << 0640;
    QTest::newRow("tar, other modes") << "modes.tar" << false << 0640;
    QTest::newRow("7z without modes") << "nomodes.7z" << false << 0644;
    QTest::newRow("zip without modes") << "nomodes.zip" << false << 0644;
}

void TestPatchLauncher::replacesTheFilesAndStartsTheNewClient()
{
    QFETCH(QString, archive);
    QFETCH(bool, uncollected);
    QFETCH(int, addedMode);
    qint64 pid = 0;
    if (uncollected) {
        pid = ::fork();
        if (pid == 0)
            ::_exit(0);
    } else {
        pid = endedProcess();
    }
    QVERIFY(pid > 0);

    QProcess launcher;
    startLauncher(launcher, pid, archives + "/" + archive);
    QVERIFY(launcher.waitForFinished(120000));
    if (uncollected)
        ::waitpid(pid_t(pid), nullptr, 0);
    QCOMPARE(launcher.exitCode(), 0);

    QMap<QString, QByteArray> expected = before;
    expected["client"] = fileEntry(0755, recordingClient("new", marker));
    expected["data.txt"] = fileEntry(0640, "new data");
    expected["lib"] = "<folder>";
    expected["lib/added.txt"] = fileEntry(addedMode, "added");
    QCOMPARE(snapshot(program), expected);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{"new " + program});
    expectOnlyTheProgramFolderBeside();
}

void TestPatchLauncher::newClientThatDoesNotRunPutsTheOldFilesBack_data()
{
    QTest::addColumn<QByteArray>("client");
    QTest::newRow("no interpreter") << QByteArray("#!/nonexistent/sh\n");
    QTest::newRow("no program at all") << QByteArray("this is no program\n");
    QTest::newRow("ends at once with a failure") << QByteArray("#!/bin/sh\nexit 3\n");
    QTest::newRow("killed at once") << QByteArray("#!/bin/sh\nkill -KILL $$\n");
}

void TestPatchLauncher::newClientThatDoesNotRunPutsTheOldFilesBack()
{
    QFETCH(QByteArray, client);
    // Made on Windows: the client runs only if it keeps its old mode.
    const QString tree = root.filePath(QString("failing-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    const QString archive = tree + ".7z";
    if (!QFile::exists(archive)) {
        QVERIFY(writePatch(tree, client, 0644, 0644, 0644));
        QVERIFY(testsupport::packArchive(tree, archive, {"client", "data.txt", "lib"}, {"-mtr-"}));
    }

    expectTheOldClientBack(archive);
}

void TestPatchLauncher::newClientThatRunsIsLeftRunning()
{
    // It tells its process id, then runs on.
    const QByteArray client =
        "#!/bin/sh\n" + testsupport::shellRecord("'new %s\\n' \"$$\"", marker) + "exec sleep 600\n";
    const QString tree = root.filePath("running");
    QVERIFY(writePatch(tree, client, 0755, 0644, 0644));
    QVERIFY(testsupport::packArchive(tree, "../running.7z", {"client", "data.txt", "lib"}));

    QProcess launcher;
    startLauncher(launcher, endedProcess(), root.filePath("running.7z"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 60000);
    const pid_t pid = pid_t(starts().value(0).section(' ', 1).toLongLong());
    QVERIFY(pid > 0);
    auto stop = qScopeGuard([pid] { ::kill(pid, SIGKILL); });
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), 0);
    // The launcher has ended; the client it started runs on.
    QCOMPARE(::kill(pid, 0), 0);
    QCOMPARE(fileBytes(program + "/data.txt"), QByteArray("new data"));
    QCOMPARE(modeOf(program + "/data.txt"), 0640);
    expectOnlyTheProgramFolderBeside();
}

void TestPatchLauncher::waitsUntilTheClientHasEnded()
{
    QProcess client;
    client.start("sleep", {"600"});
    QVERIFY(client.waitForStarted(30000));
    QProcess launcher;
    startLauncher(launcher, client.processId(), archives + "/good.7z");

    // However long it is given, it touches nothing while the client runs.
    QVERIFY(!launcher.waitForFinished(1500));
    QCOMPARE(snapshot(program), before);
    QVERIFY(!QFile::exists(marker));

    client.kill();
    QVERIFY(client.waitForFinished(30000));
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), 0);
    QCOMPARE(fileBytes(program + "/data.txt"), QByteArray("new data"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{"new " + program});
}

void TestPatchLauncher::failedUpdateLeavesTheProgramAndStartsTheOldClient_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("sevenZip"); // empty: the real one
    QTest::newRow("archive cut in half") << "cut.7z"
                                         << "";
    QTest::newRow("no archive") << "text.7z"
                                << "";
    QTest::newRow("missing archive") << "missing.7z"
                                     << "";
    QTest::newRow("7z with a link") << "link.7z"
                                    << "";
    QTest::newRow("zip with a link") << "link.zip"
                                     << "";
    QTest::newRow("tar with a link") << "link.tar"
                                     << "";
    QTest::newRow("a file where a folder is") << "clash.7z"
                                              << "";
    QTest::newRow("unpacking fails") << "good.7z"
                                     << "/bin/false";
    QTest::newRow("no unpacking program") << "good.7z"
                                          << "/nonexistent/7zz";
    QTest::newRow("unpacking program not absolute") << "good.7z"
                                                    << "7zz";
}

void TestPatchLauncher::failedUpdateLeavesTheProgramAndStartsTheOldClient()
{
    QFETCH(QString, archive);
    QFETCH(QString, sevenZip);
    expectTheOldClientBack(archives + "/" + archive, sevenZip);
}

void TestPatchLauncher::argumentsWithoutAProgramStartNothing_data()
{
    QTest::addColumn<QString>("client");
    QTest::newRow("client name with a folder") << "../program/client";
    QTest::newRow("empty client name") << "";
    QTest::newRow("client name ..") << "..";
}

void TestPatchLauncher::argumentsWithoutAProgramStartNothing()
{
    QFETCH(QString, client);
    QProcess launcher;
    startLauncher(launcher, endedProcess(), archives + "/good.7z", QString(), client);
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), 2);
    QCOMPARE(snapshot(program), before);
    QVERIFY(!QFile::exists(marker));

    // Too few arguments: nothing is known, nothing is done.
    QProcess bare;
    bare.setProcessChannelMode(QProcess::ForwardedChannels);
    bare.start(PATCH_LAUNCHER, {QString::number(endedProcess()), program});
    QVERIFY(bare.waitForFinished(120000));
    QCOMPARE(bare.exitCode(), 2);
    QCOMPARE(snapshot(program), before);
    QVERIFY(!QFile::exists(marker));
}

void TestPatchLauncher::startStepLauncher(QProcess& launcher, const QString& archive,
                                          const QString& killAfter)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMORA_LAUNCHER_STEP_LOG", stepLog());
    if (!killAfter.isEmpty())
        env.insert("LUMORA_LAUNCHER_KILL_AFTER", killAfter);
    launcher.setProcessEnvironment(env);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(PATCH_LAUNCHER_STEPS, {QString::number(endedProcess()), program, archive, "client",
                                          packagecheck::ArchiveLister::listingProgram()});
    QVERIFY(launcher.waitForStarted(30000));
}

QMap<QString, QByteArray> TestPatchLauncher::newFolder() const
{
    QMap<QString, QByteArray> expected = before;
    expected["client"] = fileEntry(0755, recordingClient("new", marker));
    expected["data.txt"] = fileEntry(0640, "new data");
    expected["lib"] = "<folder>";
    expected["lib/added.txt"] = fileEntry(0644, "added");
    return expected;
}

void TestPatchLauncher::everyStepHasARow_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("newClientRuns");
    QTest::newRow("new client runs") << "good.7z" << true;
    QTest::newRow("new client fails") << "failing.7z" << false;
}

// The table below covers every step the launcher takes: one added without a
// row fails here.
void TestPatchLauncher::everyStepHasARow()
{
    QFETCH(QString, archive);
    QFETCH(bool, newClientRuns);
    QFile::remove(stepLog());
    QProcess launcher;
    startStepLauncher(launcher, archives + "/" + archive, QString());
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), newClientRuns ? 0 : 1);
    QStringList expected;
    for (const Step& step : stepsOf(newClientRuns))
        expected << step.name;
    QCOMPARE(QString::fromUtf8(fileBytes(stepLog())).split('\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(snapshot(program), newClientRuns ? newFolder() : before);
    expectOnlyTheProgramFolderBeside();
}

void TestPatchLauncher::killedAfterAnyStepLeavesAWholeFolder_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("byClient"); // else a launcher given the same patch
    QTest::addColumn<bool>("newClientRan");
    QTest::addColumn<QString>("outcome");
    for (const bool newClientRuns : {true, false}) {
        bool started = false;
        for (const Step& step : stepsOf(newClientRuns)) {
            started = started || QByteArray(step.name) == "client started";
            const QString patch = newClientRuns ? "good.7z" : "failing.7z";
            const QByteArray tag = QByteArray(newClientRuns ? "new client runs" : "new client fails")
                                   + ", killed after " + step.name;
            // A launcher applies the patch again from the start.
            QTest::newRow(tag + ", launcher again")
                << patch << QString(step.name) << false << (newClientRuns && started)
                << QString(newClientRuns ? "new" : "old");
            if (*step.afterClient)
                QTest::newRow(tag + ", client's start")
                    << patch << QString(step.name) << true << (newClientRuns && started)
                    << QString(step.afterClient);
        }
    }
}

void TestPatchLauncher::killedAfterAnyStepLeavesAWholeFolder()
{
    QFETCH(QString, archive);
    QFETCH(QString, step);
    QFETCH(bool, byClient);
    QFETCH(bool, newClientRan);
    QFETCH(QString, outcome);

    QProcess killed;
    startStepLauncher(killed, archives + "/" + archive, step);
    QVERIFY(killed.waitForFinished(120000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    QVERIFY(fileBytes(stepLog()).endsWith(step.toUtf8() + '\n'));
    if (newClientRan) {
        // Started in a session of its own, it outlives the launcher.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
        QCOMPARE(starts(), QStringList{"new " + program});
        QVERIFY(QFile::remove(marker));
    }

    if (byClient) {
        QVERIFY(patchjournal::recover(program, patchjournal::Runner::Client));
        QCOMPARE(snapshot(program), outcome == "new" ? newFolder() : before);
        expectOnlyTheProgramFolderBeside();
        QProcess client;
        client.setWorkingDirectory(program);
        client.start(program + "/client", QStringList());
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitCode(), 0);
    } else {
        QProcess launcher;
        startLauncher(launcher, endedProcess(), archives + "/" + archive);
        QVERIFY(launcher.waitForFinished(120000));
        QCOMPARE(launcher.exitCode(), outcome == "new" ? 0 : 1);
        QCOMPARE(snapshot(program), outcome == "new" ? newFolder() : before);
        expectOnlyTheProgramFolderBeside();
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{outcome + " " + program});
}

void TestPatchLauncher::leftoversOfEarlierUpdatesAreRemoved_data()
{
    QTest::addColumn<bool>("byClient");
    QTest::addColumn<bool>("emptyJournal");
    QTest::newRow("by the next update") << false << false;
    QTest::newRow("by the next update, empty journal") << false << true;
    QTest::newRow("by the client's start") << true << false;
    QTest::newRow("by the client's start, empty journal") << true << true;
}

void TestPatchLauncher::leftoversOfEarlierUpdatesAreRemoved()
{
    QFETCH(bool, byClient);
    QFETCH(bool, emptyJournal);
    // What launchers of earlier versions left, and what is not theirs.
    QVERIFY(writeFile(base + "/.program-old-Ab12Cd/data.txt", "older data"));
    QVERIFY(writeFile(base + "/.program-update-Xy34Zw/client", "an older client"));
    QVERIFY(QDir().mkpath(base + "/.program-update-"));
    QVERIFY(writeFile(base + "/.programme-update-Qq11Rr/own.txt", "another program's"));
    QVERIFY(writeFile(base + "/notes/own.txt", "the user's"));
    const QString elsewhere = root.filePath("elsewhere");
    QVERIFY(writeFile(elsewhere + "/own.txt", "behind a link"));
    QVERIFY(QFile::link(elsewhere, base + "/.program-old-Link99"));
    if (emptyJournal)
        QVERIFY(writeFile(patchjournal::journalPath(program), QByteArray()));

    if (byClient) {
        QVERIFY(patchjournal::recover(program, patchjournal::Runner::Client));
        QCOMPARE(snapshot(program), before);
    } else {
        QProcess launcher;
        startLauncher(launcher, endedProcess(), archives + "/good.7z");
        QVERIFY(launcher.waitForFinished(120000));
        QCOMPARE(launcher.exitCode(), 0);
        QCOMPARE(snapshot(program), newFolder());
    }
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{".program-old-Link99", ".programme-update-Qq11Rr", "notes", "program"}));
    QCOMPARE(fileBytes(elsewhere + "/own.txt"), QByteArray("behind a link"));
}

void TestPatchLauncher::clientLeavesALiveLaunchersWorkAlone()
{
    const QString unpacked = base + "/.program-update-Live01";
    QVERIFY(writeFile(unpacked + "/data.txt", "new data"));
    {
        patchjournal::Lock launchers(program, 0);
        QVERIFY(launchers.held());
        // The client's start while the launcher works: nothing of it moves.
        QVERIFY(patchjournal::recover(program, patchjournal::Runner::Client));
        QVERIFY(QFileInfo::exists(unpacked + "/data.txt"));
        QVERIFY(QFileInfo::exists(patchjournal::journalPath(program)));
        QCOMPARE(snapshot(program), before);
    }
    // Its launcher gone, what it left goes.
    QVERIFY(patchjournal::recover(program, patchjournal::Runner::Client));
    QVERIFY(!QFileInfo::exists(unpacked));
    expectOnlyTheProgramFolderBeside();
}

void TestPatchLauncher::unreadableJournalLeavesEverything_data()
{
    QTest::addColumn<QByteArray>("journal");
    const QByteArray head = "lumora-patch 1\nunpacked .program-update-Ab12Cd\naside .program-old-Ef34Gh\n";
    QTest::newRow("a path out of the folder") << head + "replace ../elsewhere.txt\nbegin\n";
    QTest::newRow("an absolute path") << head + "add /etc/passwd\nbegin\n";
    QTest::newRow("an aside folder not its own") << QByteArray(
        "lumora-patch 1\nunpacked .program-update-Ab12Cd\naside ../old\nreplace data.txt\nbegin\n");
    QTest::newRow("an unknown line") << head + "move data.txt\nbegin\n";
    QTest::newRow("another format") << QByteArray("lumora-patch 2\n") + head.mid(15) + "begin\n";
}

// Begun, but nothing in it can say where the old files are: the files set
// aside may be the only copy, so nothing is removed.
void TestPatchLauncher::unreadableJournalLeavesEverything()
{
    QFETCH(QByteArray, journal);
    QVERIFY(writeFile(base + "/.program-old-Ef34Gh/kept/data.txt", "old data"));
    QVERIFY(writeFile(base + "/.program-update-Ab12Cd/client", "a client"));
    QVERIFY(writeFile(patchjournal::journalPath(program), journal));
    const QMap<QString, QByteArray> beside = snapshot(base);

    QVERIFY(!patchjournal::recover(program, patchjournal::Runner::Client));
    QCOMPARE(snapshot(base), beside);
    QProcess launcher;
    startLauncher(launcher, endedProcess(), archives + "/good.7z");
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), 1);
    QCOMPARE(snapshot(base), beside);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{"old " + program});
}

QTEST_GUILESS_MAIN(TestPatchLauncher)
#include "test_patch_launcher.moc"
