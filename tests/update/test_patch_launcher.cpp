// The patch launcher as the client starts it: it waits for the client to
// end, unpacks the archive beside the program folder, moves the files in only
// when the whole archive unpacked, and starts the client from the program
// folder in every case: the new one, or the old one when anything failed.
#include "update/PackageCheck.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable || QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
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

// Every entry under folder, hidden ones too, with the bytes of each file.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        entries.insert(QDir(folder).relativeFilePath(entry.filePath()),
                       entry.isSymLink() ? "<link>" : entry.isDir() ? "<folder>" : fileBytes(entry.filePath()));
    }
    return entries;
}

bool pack(const QString& folder, const QString& archive, const QStringList& entries, bool links = false)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QStringList arguments{"a", "-bd"};
    if (links)
        arguments << "-snl";
    process.start(packagecheck::ArchiveLister::listingProgram(), arguments + QStringList{archive} + entries);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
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

    QTemporaryDir root;
    QString archives;
    QString base;    // the program folder's parent: nothing else may stay there
    QString program; // the program folder
    QString marker;
    QMap<QString, QByteArray> before;
};

void TestPatchLauncher::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY2(!packagecheck::ArchiveLister::listingProgram().isEmpty(), "the 7-Zip console program (7zz) is missing");
    archives = root.filePath("archives");
    marker = root.filePath("started.txt");

    const QString patch = archives + "/patch";
    QVERIFY(writeFile(patch + "/client", recordingClient("new", marker), true));
    QVERIFY(writeFile(patch + "/data.txt", "new data"));
    QVERIFY(writeFile(patch + "/lib/added.txt", "added"));
    QVERIFY(pack(patch, "../good.7z", {"client", "data.txt", "lib"}));
    const QByteArray good = fileBytes(archives + "/good.7z");
    QVERIFY(writeFile(archives + "/cut.7z", good.left(good.size() / 2)));
    QVERIFY(writeFile(archives + "/text.7z", "this is no archive\n"));

    const QString linked = archives + "/linked";
    QVERIFY(writeFile(linked + "/client", recordingClient("new", marker), true));
    QVERIFY(QFile::link("keep.txt", linked + "/link"));
    QVERIFY(pack(linked, "../link.7z", {"client", "link"}, true));

    // "folder" is a folder in the program: a file of that name cannot go
    // there, and "client" and "data.txt", placed in name order, are already
    // moved in when it fails.
    const QString clash = archives + "/clash";
    QVERIFY(writeFile(clash + "/client", recordingClient("new", marker), true));
    QVERIFY(writeFile(clash + "/data.txt", "new data"));
    QVERIFY(writeFile(clash + "/folder", "a file"));
    QVERIFY(pack(clash, "../clash.7z", {"client", "data.txt", "folder"}));
}

void TestPatchLauncher::init()
{
    base = root.filePath("base");
    program = base + "/program";
    QVERIFY(QDir(base).removeRecursively() || !QFileInfo::exists(base));
    QFile::remove(marker);
    QVERIFY(writeFile(program + "/client", recordingClient("old", marker), true));
    QVERIFY(writeFile(program + "/data.txt", "old data"));
    QVERIFY(writeFile(program + "/keep.txt", "kept"));
    QVERIFY(writeFile(program + "/folder/inside.txt", "inside"));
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

void TestPatchLauncher::replacesTheFilesAndStartsTheNewClient_data()
{
    QTest::addColumn<bool>("uncollected");
    QTest::newRow("client ended and collected") << false;
    // Its parent has not collected it yet: it has ended all the same.
    QTest::newRow("client ended, not collected") << true;
}

void TestPatchLauncher::replacesTheFilesAndStartsTheNewClient()
{
    QFETCH(bool, uncollected);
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
    startLauncher(launcher, pid, archives + "/good.7z");
    QVERIFY(launcher.waitForFinished(120000));
    if (uncollected)
        ::waitpid(pid_t(pid), nullptr, 0);
    QCOMPARE(launcher.exitCode(), 0);

    QMap<QString, QByteArray> expected = before;
    expected["client"] = recordingClient("new", marker);
    expected["data.txt"] = "new data";
    expected["lib"] = "<folder>";
    expected["lib/added.txt"] = "added";
    QCOMPARE(snapshot(program), expected);
    QVERIFY(QFileInfo(program + "/client").isExecutable());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{"new " + program});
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
    QTest::newRow("archive with a link") << "link.7z" << "";
    QTest::newRow("a file where a folder is") << "clash.7z" << "";
    QTest::newRow("unpacking fails") << "good.7z" << "/bin/false";
    QTest::newRow("no unpacking program") << "good.7z" << "/nonexistent/7zz";
    QTest::newRow("unpacking program not absolute") << "good.7z" << "7zz";
}

void TestPatchLauncher::failedUpdateLeavesTheProgramAndStartsTheOldClient()
{
    QFETCH(QString, archive);
    QFETCH(QString, sevenZip);
    QProcess launcher;
    startLauncher(launcher, endedProcess(), archives + "/" + archive, sevenZip);
    QVERIFY(launcher.waitForFinished(120000));
    QCOMPARE(launcher.exitCode(), 1);
    QCOMPARE(snapshot(program), before);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QCOMPARE(starts(), QStringList{"old " + program});
    expectOnlyTheProgramFolderBeside();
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
