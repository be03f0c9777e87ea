// The link to the assigned machine against a stand-in machine on loopback:
// each message on a connection of its own, kept until released; the
// heartbeat's answer, its failures and what silences them; the status poll.
#include "mainwindow/MachineLink.h"

#include "MachineService.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

namespace {

const QHostAddress kLoopback(QHostAddress::LocalHost);
const QByteArray kHeartbeatBody = R"({"data":{"isOutGame":"Running"},"status":true})";

} // namespace

class TestMachineLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void messageOnAConnectionOfItsOwn_data();
    void messageOnAConnectionOfItsOwn();
    void connectionsStayUntilReleased();
    void whatTheMachineWritesBackIsDropped_data();
    void whatTheMachineWritesBackIsDropped();
    void heartbeatAnswer_data();
    void heartbeatAnswer();
    void heartbeatWithoutConnection_data();
    void heartbeatWithoutConnection();
    void laterHeartbeatReplacesTheEarlier_data();
    void laterHeartbeatReplacesTheEarlier();
    void heartbeatOnItsWaySilenced_data();
    void heartbeatOnItsWaySilenced();
    void statusPollTicksUntilStopped();

private:
    standin::MachineService machine;
};

void TestMachineLink::initTestCase()
{
    QVERIFY(machine.start());
}

void TestMachineLink::init()
{
    QTRY_COMPARE_WITH_TIMEOUT(machine.openConnections(), 0, 30000);
    machine.clear();
    machine.setHeartbeatAnswer(R"({"status":"success","data":{"isOutGame":"Running"}})");
}

void TestMachineLink::messageOnAConnectionOfItsOwn_data()
{
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("start message, a long game path")
        << quint16(72)
        << QByteArray(R"({"data":{"gamePath":")") + QByteArray(1450, 'x') + R"("},"status":true})";
    QTest::newRow("user token") << quint16(80)
                                << QByteArray(R"({"data":{"portType":"1","userToken":"t-1"},"status":true})");
    QTest::newRow("token, plain text") << quint16(73) << QByteArray("session-token-3");
    QTest::newRow("token, empty") << quint16(73) << QByteArray();
}

void TestMachineLink::messageOnAConnectionOfItsOwn()
{
    QFETCH(quint16, type);
    QFETCH(QByteArray, body);
    MachineLink link;
    link.send(kLoopback, machine.port(), type, body);
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 1, 30000);
    const standin::MachineService::Frame frame = machine.frames().first();
    QCOMPARE(frame.type, type);
    QCOMPARE(frame.totalLength, quint32(20 + body.size()));
    QCOMPARE(frame.body, body);
    QCOMPARE(machine.connections().size(), 1);
    QVERIFY(!machine.connections().first().broken);
}

void TestMachineLink::connectionsStayUntilReleased()
{
    MachineLink link;
    for (quint16 type : {72, 80, 73})
        link.send(kLoopback, machine.port(), type, QByteArray::number(type));
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 3, 30000);
    QCOMPARE(machine.connections().size(), 3);
    for (const auto& connection : machine.connections())
        QCOMPARE(connection.frames.size(), 1);
    // The machine answers nothing on them and the client closes none.
    QCOMPARE(machine.openConnections(), 3);
    link.release();
    QTRY_COMPARE_WITH_TIMEOUT(machine.openConnections(), 0, 30000);
    // A release with nothing open, and sends after it, work as before.
    link.release();
    link.send(kLoopback, machine.port(), 73, "again");
    QTRY_COMPARE_WITH_TIMEOUT(machine.openConnections(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 4, 30000);
}

void TestMachineLink::whatTheMachineWritesBackIsDropped_data()
{
    QTest::addColumn<quint16>("type");
    QTest::newRow("start message") << quint16(72);
    QTest::newRow("user token") << quint16(80);
    QTest::newRow("token") << quint16(73);
}

void TestMachineLink::whatTheMachineWritesBackIsDropped()
{
    // Far more than loopback's socket buffers hold: the machine can only
    // have written it all when the client went on reading.
    constexpr qint64 kFlood = 64 * 1024 * 1024;
    QFETCH(quint16, type);
    machine.setFlood(kFlood);
    MachineLink link;
    link.send(kLoopback, machine.port(), type, "x");
    QTRY_COMPARE_WITH_TIMEOUT(machine.floodWritten(), kFlood, 120000);
    const QList<QTcpSocket*> sockets = link.findChildren<QTcpSocket*>();
    QCOMPARE(sockets.size(), 1);
    // Nothing of it is kept, and the connection stays open as before.
    QTRY_COMPARE(sockets.first()->bytesAvailable(), qint64(0));
    QCOMPARE(sockets.first()->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(machine.openConnections(), 1);
    QTRY_COMPARE(machine.frames().size(), 1);
    QCOMPARE(machine.frames().first().type, type);
}

void TestMachineLink::heartbeatAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("running") << QByteArray(R"({"status":"success","data":{"isOutGame":"Running"}})");
    QTest::newRow("not running") << QByteArray(R"({"status":"success","data":{"isOutGame":"notRunning"}})");
    QTest::newRow("failed") << QByteArray(R"({"status":"fail"})");
    QTest::newRow("not JSON") << QByteArray("busy");
}

void TestMachineLink::heartbeatAnswer()
{
    QFETCH(QByteArray, answer);
    machine.setHeartbeatAnswer(answer);
    MachineLink link;
    QSignalSpy answered(&link, &MachineLink::heartbeatAnswered);
    QSignalSpy failed(&link, &MachineLink::heartbeatFailed);
    link.sendHeartbeat(kLoopback, machine.port());
    QVERIFY(link.heartbeatOpen());
    QVERIFY(link.heartbeatConnecting());
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() >= 1, 30000);
    QCOMPARE(machine.frames().size(), 1);
    QCOMPARE(machine.frames().first().type, quint16(68));
    QCOMPARE(machine.frames().first().body, kHeartbeatBody);
    // Connected: nothing is left to fail.
    QVERIFY(!link.heartbeatConnecting());
    QCOMPARE(link.takeHeartbeatAnswer(), answer);
    QVERIFY(!link.heartbeatOpen());
    QTRY_COMPARE_WITH_TIMEOUT(machine.openConnections(), 0, 30000);
    QVERIFY(link.takeHeartbeatAnswer().isEmpty());
    QCOMPARE(failed.count(), 0);
}

void TestMachineLink::heartbeatWithoutConnection_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("wait");
    // The real wait: a refusal must not sit it out.
    QTest::newRow("refused at once") << true << 30000;
    // Nothing answers: only the wait ends it (shortened here).
    QTest::newRow("never answered") << false << 500;
}

void TestMachineLink::heartbeatWithoutConnection()
{
    QFETCH(bool, refused);
    QFETCH(int, wait);
    testsupport::PendingPort pending;
    QVERIFY(pending.isValid());
    MachineLink link;
    link.heartbeatConnectWait = wait;
    QSignalSpy failed(&link, &MachineLink::heartbeatFailed);
    QSignalSpy answered(&link, &MachineLink::heartbeatAnswered);
    QElapsedTimer clock;
    clock.start();
    link.sendHeartbeat(kLoopback, refused ? testsupport::closedPort() : pending.port());
    // Never reported from inside the call that sends it.
    QCOMPARE(failed.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 60000);
    const qint64 ended = clock.elapsed();
    if (refused)
        // Well inside the wait, with room for a loaded machine.
        QVERIFY2(ended < 10000, qPrintable(QString::number(ended)));
    else
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(ended >= testsupport::coarseTimerEarliest(wait), qPrintable(QString::number(ended)));
    QVERIFY(!link.heartbeatOpen());
    QVERIFY(!link.heartbeatConnecting());
    QCOMPARE(answered.count(), 0);
}

void TestMachineLink::laterHeartbeatReplacesTheEarlier_data()
{
    QTest::addColumn<bool>("earlierRefused");
    QTest::newRow("earlier refused") << true;
    QTest::newRow("earlier still connecting") << false;
}

void TestMachineLink::laterHeartbeatReplacesTheEarlier()
{
    QFETCH(bool, earlierRefused);
    testsupport::PendingPort pending;
    QVERIFY(pending.isValid());
    MachineLink link;
    link.heartbeatConnectWait = 500;
    QSignalSpy failed(&link, &MachineLink::heartbeatFailed);
    QSignalSpy answered(&link, &MachineLink::heartbeatAnswered);
    link.sendHeartbeat(kLoopback, earlierRefused ? testsupport::closedPort() : pending.port());
    link.sendHeartbeat(kLoopback, machine.port());
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() >= 1, 30000);
    QCOMPARE(machine.frames().size(), 1);
    QVERIFY(!link.takeHeartbeatAnswer().isEmpty());
    // The wait ended with the later connection: nothing of the earlier
    // heartbeat is reported.
    QVERIFY(!link.heartbeatConnecting());
    QCOMPARE(failed.count(), 0);
}

void TestMachineLink::heartbeatOnItsWaySilenced_data()
{
    QTest::addColumn<bool>("release");
    QTest::newRow("the link released") << true;
    QTest::newRow("the heartbeat closed") << false;
}

void TestMachineLink::heartbeatOnItsWaySilenced()
{
    QFETCH(bool, release);
    testsupport::PendingPort pending;
    QVERIFY(pending.isValid());
    MachineLink link;
    link.heartbeatConnectWait = 300;
    QSignalSpy failed(&link, &MachineLink::heartbeatFailed);
    link.sendHeartbeat(kLoopback, pending.port());
    QVERIFY(link.heartbeatConnecting());
    if (release)
        link.release();
    else
        link.closeHeartbeat();
    QVERIFY(!link.heartbeatOpen());
    QVERIFY(!link.heartbeatConnecting());
    // A later heartbeat works and is the only one reported.
    QSignalSpy answered(&link, &MachineLink::heartbeatAnswered);
    link.sendHeartbeat(kLoopback, machine.port());
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() >= 1, 30000);
    QCOMPARE(failed.count(), 0);
}

void TestMachineLink::statusPollTicksUntilStopped()
{
    MachineLink link;
    link.statusPollMs = 20;
    QSignalSpy due(&link, &MachineLink::statusPollDue);
    QVERIFY(!link.statusPoll().isActive());
    link.startStatusPoll();
    QTRY_VERIFY_WITH_TIMEOUT(due.count() >= 3, 30000);
    // A second start restarts the one poll.
    link.startStatusPoll();
    QVERIFY(link.statusPoll().isActive());
    QCOMPARE(link.statusPoll().interval(), 20);
    link.stopStatusPoll();
    QVERIFY(!link.statusPoll().isActive());
    // Releasing the connections leaves the poll alone: the tear-down stops it.
    link.startStatusPoll();
    link.release();
    QVERIFY(link.statusPoll().isActive());
}

QTEST_GUILESS_MAIN(TestMachineLink)
#include "test_machine_link.moc"
