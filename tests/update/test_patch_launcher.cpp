// The patch launcher as the client starts it: it waits for the client to
// end, unpacks the archive beside the program folder, moves the files in only
// when the whole archive unpacked, a replaced file keeping its mode, and
// starts the client from the program folder in every case: the new one, or
// the old one, with the old files put back, when anything failed, the new
// one's start included.
#include "update/PackageCheck.h"

#include "Archives.h"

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
    const QByteArray m = marker.toUtf8();
    return "#!/bin/sh\nprintf '%s %s\\n' '" + which + "' \"$PWD\" > '" + m + ".part'\nmv '" + m + ".part' '" + m +
           "'\n";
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
    return writeFile(folder + "/client", client, clientMode) &&
           writeFile(folder + "/data.txt", "new data", dataMode) &&
           writeFile(folder + "/lib/added.txt", "added", addedMode);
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
    QVERIFY2(!packagecheck::ArchiveLister::listingProgram().isEmpty(), "the 7-Zip console program (7zz) is missing");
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
    const QByteArray m = marker.toUtf8();
    const QByteArray client = "#!/bin/sh\nprintf 'new %s\\n' \"$$\" > '" + m + ".part'\nmv '" + m +
                              ".part' '" + m + "'\nexec sleep 600\n";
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
    QTest::newRow("archive cut in half") << "cut.7z" << "";
    QTest::newRow("no archive") << "text.7z" << "";
    QTest::newRow("missing archive") << "missing.7z" << "";
    QTest::newRow("7z with a link") << "link.7z" << "";
    QTest::newRow("zip with a link") << "link.zip" << "";
    QTest::newRow("tar with a link") << "link.tar" << "";
    QTest::newRow("a file where a folder is") << "clash.7z" << "";
    QTest::newRow("unpacking fails") << "good.7z" << "/bin/false";
    QTest::newRow("no unpacking program") << "good.7z" << "/nonexistent/7zz";
    QTest::newRow("unpacking program not absolute") << "good.7z" << "7zz";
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

QTEST_GUILESS_MAIN(TestPatchLauncher)
#include "test_patch_launcher.moc"
