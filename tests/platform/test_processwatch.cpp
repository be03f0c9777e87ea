// The process table and the hidden start the local watcher relies on, against
// real processes, and the lookup of a loopback connection's owner.
#include "platform/ProcessWatch.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Ends a process this test started and waits until it is gone from the table.
void endProcess(qint64 pid)
{
    // kill() takes 0 as the caller's own process group and negative values as other groups, so a
    // pid that was never filled in must not reach it.
    if (pid <= 0)
        return;
    kill(pid_t(pid), SIGKILL);
    // On a timeout the macro fails the test but returns from this helper only; the caller carries
    // on with its next statement.
    QTRY_VERIFY_WITH_TIMEOUT(platform::processExecutableName(pid).isEmpty(), 30000);
}

// Writes a shell script that its owner may run. False means that it could not be opened or given
// its permissions.
bool writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body + "\n");
    // Closed before anyone starts it: Linux can refuse to execute a file that is still open for
    // writing.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Target of a symbolic link as bytes, or an empty array where there is no such link, so callers
// can poll it until the link appears.
QByteArray linkOf(const QByteArray& path)
{
    return QFile::symLinkTarget(QString::fromLocal8Bit(path)).toLocal8Bit();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and these tests depend on it:
// initTestCase starts one probe for the whole run, runningProcessFoundByExactName needs it alive,
// and endedProcessNoLongerCounts ends it. From hiddenStartTakesOnlyAnAbsolutePath on, PATH and the
// current folder are changed as well.
class TestProcessWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fileNameOfLinkTarget_data();
    void fileNameOfLinkTarget();
    void runningProcessFoundByExactName_data();
    void runningProcessFoundByExactName();
    void programRemovedWhileRunningStillCounts();
    void endedProcessNoLongerCounts();
    void hiddenStartTakesOnlyAnAbsolutePath();
    void hiddenStartHasNoStreams();
    void socketOfTable_data();
    void socketOfTable();
    void ownerOfALoopbackConnection();
    void peerOfAnAcceptedConnection();

private:
    // Holds the copied programs and scripts, and is removed along with the test object.
    QTemporaryDir dir;
    QString probe;
    // Kept out of the started list, as cleanup() would otherwise kill the probe after the first
    // test.
    qint64 probePid = 0;
    // Processes of the current test only; cleanup() ends them and empties the list.
    QList<qint64> started;
};

void TestProcessWatch::initTestCase()
{
    QVERIFY(dir.isValid());
    // Longer than the kernel's 15-character short name, so only the program
    // file's own name can match it whole.
    probe = dir.filePath(QStringLiteral("LumoraWatchProbe.exe"));
    // A copy of sleep gives a real, idle process under a name no other program is likely to have.
    // Its argument of 120 seconds limits how long it lives if no test ends it.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), probe));
    QVERIFY(QFile::setPermissions(probe, QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(QProcess::startDetached(probe, {QStringLiteral("120")}, dir.path(), &probePid));
    // Once the table shows the name, later tests can check the probe directly without polling.
    QTRY_COMPARE_WITH_TIMEOUT(platform::processExecutableName(probePid), QByteArray("LumoraWatchProbe.exe"),
                              30000);
}

void TestProcessWatch::cleanup()
{
    // Runs after each test function and each data row, failed ones included, so a check that
    // returns early leaves no process behind.
    for (const qint64 pid : std::as_const(started))
        endProcess(pid);
    started.clear();
}

// The targets have the form of Linux's /proc/<pid>/exe link, to which the kernel adds " (deleted)"
// once the program file is unlinked.
void TestProcessWatch::fileNameOfLinkTarget_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("path") << QByteArray("/opt/lumora/WatchClient.exe") << QByteArray("WatchClient.exe");
    QTest::newRow("removed since the start")
        << QByteArray("/opt/lumora/WatchClient.exe (deleted)") << QByteArray("WatchClient.exe");
    // The marker counts only at the very end; inside a folder name it is ordinary text and goes
    // with the folder.
    QTest::newRow("spaces in the folder") << QByteArray("/home/a b/x (deleted)/prog") << QByteArray("prog");
    // Only one marker is cut, so a removed program whose real name ends in " (deleted)" keeps that
    // name.
    QTest::newRow("marker only once")
        << QByteArray("/bin/odd (deleted) (deleted)") << QByteArray("odd (deleted)");
    QTest::newRow("bare name") << QByteArray("prog") << QByteArray("prog");
}

void TestProcessWatch::fileNameOfLinkTarget()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, name);
    QCOMPARE(platform::executableFileName(target), name);
}

void TestProcessWatch::runningProcessFoundByExactName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("running");
    QTest::newRow("exact") << QByteArray("LumoraWatchProbe.exe") << true;
    QTest::newRow("other capitals") << QByteArray("lumorawatchprobe.exe") << false;
    QTest::newRow("all capitals") << QByteArray("LUMORAWATCHPROBE.EXE") << false;
    // The first 15 of the probe's 20 characters, which is what a comparison with the short name
    // would accept.
    QTest::newRow("the kernel's short name") << QByteArray("LumoraWatchProb") << false;
    QTest::newRow("without suffix") << QByteArray("LumoraWatchProbe") << false;
    QTest::newRow("longer") << QByteArray("LumoraWatchProbe.exe2") << false;
    // Needs the path that initTestCase() has set; a full path must not match although its last
    // part would.
    QTest::newRow("with its folder") << QByteArray(QFile::encodeName(probe)) << false;
    // constData() of a null QByteArray points to a terminator, so the function gets an empty
    // string here and not a null pointer.
    QTest::newRow("empty") << QByteArray() << false;
}

void TestProcessWatch::runningProcessFoundByExactName()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, running);
    QCOMPARE(platform::isProcessRunning(name.constData()), running);
}

void TestProcessWatch::programRemovedWhileRunningStillCounts()
{
    const QString copy = dir.filePath(QStringLiteral("LumoraRemovedProbe"));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
    qint64 pid = 0;
    QVERIFY(QProcess::startDetached(copy, {QStringLiteral("120")}, dir.path(), &pid));
    // Noted before the first check, so that cleanup() ends the process even if that check fails.
    started << pid;
    QTRY_VERIFY_WITH_TIMEOUT(platform::isProcessRunning("LumoraRemovedProbe"), 30000);
    // Unlinking the file does not stop the process; it only changes the link target to one with
    // the deleted marker. The next check needs no polling, as the process has been seen already.
    QVERIFY(QFile::remove(copy));
    QVERIFY(platform::isProcessRunning("LumoraRemovedProbe"));
}

void TestProcessWatch::endedProcessNoLongerCounts()
{
    // Makes sure the probe is still there, since the checks after endProcess() would prove nothing
    // about a process that had gone earlier.
    QVERIFY(platform::isProcessRunning("LumoraWatchProbe.exe"));
    endProcess(probePid);
    QVERIFY(!platform::isProcessRunning("LumoraWatchProbe.exe"));
    QVERIFY(platform::processExecutableName(probePid).isEmpty());
}

void TestProcessWatch::hiddenStartTakesOnlyAnAbsolutePath()
{
    // A program of that name in the search path and the current folder.
    const QString marker = dir.filePath(QStringLiteral("bare-name-ran"));
    const QString script = dir.filePath(QStringLiteral("lumora-bare-probe"));
    QVERIFY(writeScript(script, "touch '" + QFile::encodeName(marker) + "'"));
    // The folder goes in front and the old PATH stays behind it, so the bare name could be found
    // while the scripts still find touch and sleep. The change lasts for the rest of the run.
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + qgetenv("PATH"));
    QVERIFY(QDir::setCurrent(dir.path()));

    // A value no start can return: if it is still -7 after both refusals, a refused start leaves
    // the caller's pid alone.
    qint64 pid = -7;
    QVERIFY(!platform::startHidden(QStringLiteral("lumora-bare-probe"), &pid));
    QVERIFY(!platform::startHidden(QStringLiteral("./lumora-bare-probe"), &pid));
    QCOMPARE(pid, qint64(-7));
    QVERIFY(!QFile::exists(marker));

    // The same script by its full path does run, which shows that the form of the name caused the
    // refusals. It ends by itself after touch, so its pid is not added to the started list.
    QVERIFY(platform::startHidden(script, &pid));
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
}

void TestProcessWatch::hiddenStartHasNoStreams()
{
    const QString script = dir.filePath(QStringLiteral("lumora-quiet-probe"));
    // exec puts sleep in the shell's place under the same pid, so killing that pid leaves no sleep
    // behind.
    QVERIFY(writeScript(script, "exec sleep 120"));
    qint64 pid = 0;
    QVERIFY(platform::startHidden(script, &pid));
    started << pid;
    // Descriptors 0, 1 and 2 are standard input, output and error; each must lead to /dev/null,
    // not to a stream of this test.
    const QByteArray fds = "/proc/" + QByteArray::number(pid) + "/fd/";
    for (const char* fd : {"0", "1", "2"})
        QTRY_COMPARE_WITH_TIMEOUT(linkOf(fds + fd), QByteArray("/dev/null"), 30000);
}

void TestProcessWatch::socketOfTable_data()
{
    // Lines in the format of Linux's /proc/net/tcp. Addresses are hex with the bytes reversed, as
    // a little-endian machine prints them: 0100007F is 7F.00.00.01, or 127.0.0.1. Ports are plain
    // hex: 2078 is 8312 and 9C40 is 40000. The column after the endpoints is the state: 0A
    // listening, 01 connected, 06 the closing one.
    const QByteArray header =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
        "timeout inode\n";
    // 127.0.0.1:8312 listening; a peer 127.0.0.1:40000 connected to it, seen
    // from both ends; a closing socket of the same endpoints without owner;
    // 192.0.2.2:40001 to 127.0.0.1:8312.
    const QByteArray listening =
        "   0: 0100007F:2078 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5001 1 "
        "0000000000000000 100 0 0 10 0\n";
    const QByteArray peerEnd =
        "   1: 0100007F:9C40 0100007F:2078 01 00000000:00000000 00:00000000 00000000  1000        0 5002 1 "
        "0000000000000000 20 4 30 10 -1\n";
    const QByteArray serverEnd =
        "   2: 0100007F:2078 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 5003 1 "
        "0000000000000000 20 4 30 10 -1\n";
    const QByteArray closing =
        "   3: 0100007F:9C40 0100007F:2078 06 00000000:00000000 03:00000A1B 00000000     0        0 0 3 "
        "0000000000000000\n";
    const QByteArray otherUser =
        "   4: 020200C0:9C41 0100007F:2078 01 00000000:00000000 00:00000000 00000000  1001        0 5004 1 "
        "0000000000000000 20 4 30 10 -1\n";
    const QString loopback = QStringLiteral("127.0.0.1");

    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("local");
    QTest::addColumn<int>("localPort");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<int>("remotePort");
    QTest::addColumn<quint64>("inode");
    QTest::addColumn<uint>("uid");

    // Both ends of one connection are in the table with their endpoints swapped, so a lookup has
    // to respect which side is local: 40000 to 8312 gives inode 5002, the reverse gives 5003.
    const QByteArray table = header + listening + peerEnd + serverEnd + otherUser;
    QTest::newRow("the peer's end") << table << loopback << 40000 << loopback << 8312 << quint64(5002)
                                    << 1000u;
    QTest::newRow("the server's end")
        << table << loopback << 8312 << loopback << 40000 << quint64(5003) << 1000u;
    QTest::newRow("from another address")
        << table << QStringLiteral("192.0.2.2") << 40001 << loopback << 8312 << quint64(5004) << 1001u;
    QTest::newRow("other port") << table << loopback << 40001 << loopback << 8312 << quint64(0) << 0u;
    QTest::newRow("other address") << table << QStringLiteral("127.0.0.2") << 40000 << loopback << 8312
                                   << quint64(0) << 0u;
    // The closing entry has the same four endpoints and comes first, so the search must pass over
    // it and go on to 5002.
    QTest::newRow("closing one before the live one")
        << (header + closing + peerEnd) << loopback << 40000 << loopback << 8312 << quint64(5002) << 1000u;
    QTest::newRow("closing one only")
        << (header + closing) << loopback << 40000 << loopback << 8312 << quint64(0) << 0u;
    // The first line is skipped whatever it holds: this one would match if it were read as an
    // entry.
    QTest::newRow("the header is no entry")
        << QByteArray("0: 0100007F:9C40 0100007F:2078 01 0:0 0:0 0 1000 0 5002\n") << loopback << 40000
        << loopback << 8312 << quint64(0) << 0u;
    // The first line stops before its inode, the second has a G among its hex digits and the third
    // has a remote address without a port. Each is passed over, and the intact entry after them is
    // still found.
    QTest::newRow("cut and malformed lines")
        << (header
            + "   1: 0100007F:9C40 0100007F:2078 01\n   2: 0100007G:9C40 0100007F:2078 01 0:0 0:0 0 1 0 9\n"
            + "   3: 0100007F:9C40 0100007F 01 0:0 0:0 0 1 0 9\n" + peerEnd)
        << loopback << 40000 << loopback << 8312 << quint64(5002) << 1000u;
    QTest::newRow("IPv6 is not looked up")
        << table << QStringLiteral("::1") << 40000 << loopback << 8312 << quint64(0) << 0u;
    QTest::newRow("empty") << QByteArray() << loopback << 40000 << loopback << 8312 << quint64(0) << 0u;
}

void TestProcessWatch::socketOfTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, local);
    QFETCH(int, localPort);
    QFETCH(QString, remote);
    QFETCH(int, remotePort);
    QFETCH(quint64, inode);
    QFETCH(uint, uid);
    const platform::TcpSocketEntry entry = platform::findTcpSocket(
        table, QHostAddress(local), quint16(localPort), QHostAddress(remote), quint16(remotePort));
    // Inode 0 is the sign of no match. The uid alone could not tell, since 0 is also root's.
    QCOMPARE(entry.inode, inode);
    QCOMPARE(entry.uid, uid);
}

void TestProcessWatch::ownerOfALoopbackConnection()
{
    QTcpServer server;
    // Without a port given, the system picks a free one, so parallel runs do not collide.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(30000));
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 30000);
    // The server stays the parent of this socket and deletes it, so nothing here does.
    QTcpSocket* accepted = server.nextPendingConnection();

    // Without a table argument the lookup works on the system's live connections. The two calls
    // swap the endpoints to get each end's own inode.
    const platform::TcpSocketEntry clientEnd = platform::findTcpSocket(
        client.localAddress(), client.localPort(), accepted->localAddress(), accepted->localPort());
    const platform::TcpSocketEntry serverEnd = platform::findTcpSocket(
        accepted->localAddress(), accepted->localPort(), client.localAddress(), client.localPort());
    QVERIFY(clientEnd.inode != 0);
    QVERIFY(serverEnd.inode != 0);
    QVERIFY(clientEnd.inode != serverEnd.inode);
    QCOMPARE(clientEnd.uid, uint(geteuid()));
    QVERIFY(platform::processHoldsSocket(getpid(), clientEnd.inode));

    // A child of this process does not inherit the socket.
    const QString script = dir.filePath(QStringLiteral("lumora-child-probe"));
    QVERIFY(writeScript(script, "exec sleep 120"));
    qint64 child = 0;
    QVERIFY(platform::startHidden(script, &child));
    started << child;
    // The name is "sleep" only after the script's exec, so by then the child has dropped every
    // descriptor marked close-on-exec and the next check sees what it really kept.
    QTRY_COMPARE_WITH_TIMEOUT(platform::processExecutableName(child), QByteArray("sleep"), 30000);
    QVERIFY(!platform::processHoldsSocket(child, clientEnd.inode));
    // Inode 0 means no socket and pid 0 no process, so neither may count as a match, even beside a
    // valid other argument.
    QVERIFY(!platform::processHoldsSocket(getpid(), 0));
    QVERIFY(!platform::processHoldsSocket(0, clientEnd.inode));

    // Once closed on both ends, no process holds it any more.
    client.abort();
    accepted->abort();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::processHoldsSocket(getpid(), clientEnd.inode), 30000);
}

void TestProcessWatch::peerOfAnAcceptedConnection()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(30000));
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 30000);
    QTcpSocket* accepted = server.nextPendingConnection();

    // The accepted end leads to the connecting end, held by this process.
    const platform::TcpSocketEntry peer = platform::loopbackPeer(*accepted);
    // The reference for loopbackPeer(): the same connecting end, looked up from endpoints spelled
    // out by hand.
    const platform::TcpSocketEntry clientEnd = platform::findTcpSocket(
        client.localAddress(), client.localPort(), accepted->localAddress(), accepted->localPort());
    QVERIFY(peer.inode != 0);
    QCOMPARE(peer.inode, clientEnd.inode);
    // Read from the process table, so the test does not depend on what its own program file is
    // called.
    const QByteArray ownName = platform::processExecutableName(getpid());
    QVERIFY(!ownName.isEmpty());
    QVERIFY(platform::programHoldsSocket(getpid(), ownName, peer.inode));
    // Another program's name, no name, or another process: not its holder.
    QVERIFY(!platform::programHoldsSocket(getpid(), ownName + "x", peer.inode));
    QVERIFY(!platform::programHoldsSocket(getpid(), QByteArray(), peer.inode));
    // The parent is asked about under its own name, so the name is no reason for a refusal; it
    // simply does not hold the socket.
    QVERIFY(!platform::programHoldsSocket(getppid(), platform::processExecutableName(getppid()), peer.inode));

    // Gone on the other side: nothing is found for it.
    client.abort();
    // Only the connecting end was closed. The accepted socket stays open as the argument, and the
    // lookup is repeated until the other end no longer counts.
    QTRY_COMPARE_WITH_TIMEOUT(platform::loopbackPeer(*accepted).inode, quint64(0), 30000);
}

QTEST_GUILESS_MAIN(TestProcessWatch)
#include "test_processwatch.moc"
