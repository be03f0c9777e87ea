// The local link server against the stand-in streaming program (started
// with the real command line) and against bare sockets.
#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "net/HttpMgr.h"
#include "session/StreamClientProgram.h"
#include "session/TesselServer.h"

#include "StreamSettings.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// The two tokens differ so that a mix-up shows: this one is expected in the header of the billing
// request, the other on the program's command line.
const char kSessionToken[] = "sess-7f3a";
const char kMachineToken[] = "mach-91c2";

// Builds the frame without the client's own encoder. The total includes the 20 header bytes, and
// the type is written low byte first.
QByteArray frameBytes(quint16 type, const QByteArray& body)
{
    QByteArray h("zur.", 4);
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(20 + body.size()), length.data());
    h += length;
    h += char(type & 0xff);
    h += char(type >> 8);
    h += QByteArray("\x03\x00", 2) + QByteArray(8, '\0');
    return h + body;
}

// The bodies of the type-72 frames in what a client socket received.
QList<QByteArray> pictureBodies(QByteArray bytes)
{
    QList<QByteArray> bodies;
    // Stops at the first incomplete or malformed frame and returns what came before it, so a
    // caller may poll while bytes are still arriving. The copy taken by value is eaten from the
    // front.
    while (bytes.size() >= 20) {
        const quint32 total = qFromLittleEndian<quint32>(bytes.constData() + 4);
        if (bytes.left(4) != "zur." || total < 20 || quint32(bytes.size()) < total)
            break;
        if (qFromLittleEndian<quint16>(bytes.constData() + 8) == 72)
            bodies << bytes.mid(20, int(total) - 20);
        // The check for a total of at least 20 also guarantees progress here; a total of 0 would
        // remove nothing and loop for ever.
        bytes.remove(0, int(total));
    }
    return bodies;
}

// The body expected for a picture frame. The defaults, sensity 5 and mode 0, are what the server
// sends before setSensity() or setCompatibleMouse() has been called.
QByteArray picture(int bitrate, char sensity = '5', int mode = 0)
{
    return "{\"bitrates\":" + QByteArray::number(bitrate)
           + ",\"width\":1920,\"height\":1080,\"fps\":60,\"sensity\":" + sensity
           + ",\"mode\":" + QByteArray::number(mode) + '}';
}

// One run of the stand-in streaming program, started as the client will
// start the real one.
class StreamClientRun
{
public:
    // Started for server: the server takes its connection, as it takes the
    // program the client starts. Without one it is a stranger's copy.
    StreamClientRun(TesselServer* server, const QByteArray& mode, const QByteArray& latency = QByteArray(),
                    int delayMs = 0)
    {
        // Each run logs into its own temporary directory, so lines() never mixes the output of two
        // runs within one test.
        m_log = m_dir.path() + QStringLiteral("/stream.log");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMORA_STREAMCLIENT_MODE"), QString::fromLatin1(mode));
        env.insert(QStringLiteral("LUMORA_STREAMCLIENT_LOG"), m_log);
        env.insert(QStringLiteral("LUMORA_STREAMCLIENT_DELAY_MS"), QString::number(delayMs));
        if (!latency.isEmpty())
            env.insert(QStringLiteral("LUMORA_STREAMCLIENT_LATENCY"), QString::fromLatin1(latency));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The port is read from the store at this moment, so startListen() must have run before a
        // StreamClientRun is made.
        const QString port = QString::number(qob::AsynMgr::instance()->localServerPort());
        m_process.start(streamClientProgram(),
                        {"--uid",          "1",     "--token",     kMachineToken, "--tcpport",    port,
                         "--startport",    "40001", "--ipaddress", "10.1.2.3",    "--fullscreen", "1",
                         "--bitrates",     "15",    "--width",     "1920",        "--height",     "1080",
                         "--fps",          "60",    "--sensity",   "5",           "--mode",       "0",
                         "--transmitMode", "udp"});
        // The process id exists only after start(). The server lives in this thread and handles
        // the connection from the event loop, so the program is made known before its connection
        // can be looked at.
        if (server)
            server->acceptProgram(m_process.processId(), streamClientProgram());
    }
    ~StreamClientRun()
    {
        // The process has to be gone before the members are destroyed. They go in reverse order,
        // so the log's directory is removed last.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    QProcess& process() { return m_process; }
    // Reads the log afresh on each call, which lets the QTRY macros poll it. A log that does not
    // exist yet counts as empty, and the empty piece after the final newline is dropped.
    QList<QByteArray> lines() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> out = file.readAll().split('\n');
        out.removeAll(QByteArray());
        return out;
    }
    QList<QByteArray> pictureFrames() const
    {
        QList<QByteArray> out;
        // The prefix is 9 characters long, counting both tabs, so mid(9) leaves just the body.
        for (const QByteArray& line : lines())
            if (line.startsWith("frame\t72\t"))
                out << line.mid(9);
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
    QProcess m_process;
};

} // namespace

class TestTesselServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void programPath();
    void listenStoresPortAndZoneTier();
    void bitrateTable_data();
    void bitrateTable();
    void firstTickSendsOnePictureFrameThenOnlyOnChange();
    void statusConnectedAsksForBillStart();
    void statusConnectedWhileConnectedSendsNothing();
    void statusHandling_data();
    void statusHandling();
    void retry30SignalsFailureOncePerFrame();
    void failureSignalIsQueued();
    void relaunchedProgramWorksDespiteLeftovers();
    void newConnectionReleasesThePrevious();
    void strangerLeavesTheLinkAlone_data();
    void strangerLeavesTheLinkAlone();
    void latencyReports_data();
    void latencyReports();
    void otherTypesSkippedAndReportsTraced();
    void badHeaderStopsTheConnection();
    void mouseAndSensitivityResendLastQuality();
    void zoneTierZeroSendsNothing();
    void closeAllClosesClientAndListener();
    void standInExitsOnItsOwn();
    void standInWaitsBeforeItsStatus();

private:
    // Waits for a bare client's connection to be taken by the server.
    QTcpSocket* connectBareClient(TesselServer& server);
    // The server's end of its newest connection.
    static QTcpSocket* newestServerSide(TesselServer& server);
    void roundTripMarker();
    ServiceFixture m_fixture;
    // Owns the sockets from connectBareClient(). They are deleted in cleanup(), after the test
    // function has returned, so a test may use the pointers to its end but must not delete them.
    QList<QTcpSocket*> m_bare;
};

void TestTesselServer::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, none of which could work without
    // the service.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
}

void TestTesselServer::init()
{
    // Port, latency, quality level, connected flag and settings live in these singletons. Fresh
    // instances keep one test, or one data row, from seeing what the previous one left.
    qob::AsynMgr::releaseInstance();
    qob::DataMgr::destroyInstance();
    qob::AsynMgr* store = qob::AsynMgr::instance();
    // The position of the product id in this table gives the zone tier: 31 is tier 1, 32 tier 2
    // and 33 tier 3. An id not listed, such as 26, gives tier 0.
    store->productTierIds[0] = 31;
    store->productTierIds[1] = 32;
    store->productTierIds[2] = 33;
    store->setProductId(32); // tier 2
    store->setSessionToken(kSessionToken);
    store->setUserId(QStringLiteral("u-77"));
    store->setMachineId(QStringLiteral("905"));
    store->setDetailId(QStringLiteral("32"));
    qob::HttpMgr::instance()->clientIp = QStringLiteral("10.1.2.3");
    // Tests count requests from zero, so those of the previous test must be forgotten first.
    m_fixture.service().clearRequests();
}

void TestTesselServer::cleanup()
{
    qDeleteAll(m_bare);
    m_bare.clear();
}

QTcpSocket* TestTesselServer::connectBareClient(TesselServer& server)
{
    auto* socket = new QTcpSocket;
    m_bare << socket;
    // The listener is found as a child of the server, so startListen() must come first. Without it
    // the socket is returned unconnected.
    auto* listener = server.findChild<QTcpServer*>();
    if (!listener)
        return socket;
    // This process plays the streaming program.
    server.acceptProgram(QCoreApplication::applicationPid(), QCoreApplication::applicationFilePath());
    // The spy exists before the connection is begun, so the announcement cannot slip past. wait()
    // also runs the event loop that both ends need, as they share this thread.
    QSignalSpy accepted(listener, &QTcpServer::newConnection);
    socket->connectToHost(QHostAddress::LocalHost, quint16(qob::AsynMgr::instance()->localServerPort()));
    // The server has taken it once the listener has announced it.
    if (!accepted.wait(10000))
        qWarning("the local link server did not take the connection");
    return socket;
}

QTcpSocket* TestTesselServer::newestServerSide(TesselServer& server)
{
    auto* listener = server.findChild<QTcpServer*>();
    // QTcpServer makes each accepted socket its own child, and children are listed in order of
    // creation, so the last is the newest. This holds only as long as the server does not give its
    // sockets another parent.
    const QList<QTcpSocket*> sockets =
        listener ? listener->findChildren<QTcpSocket*>() : QList<QTcpSocket*>();
    return sockets.isEmpty() ? nullptr : sockets.last();
}

// Sends a request of its own and waits for the answer. That gives anything sent earlier a full
// round trip to arrive, so an empty request list afterwards says something.
void TestTesselServer::roundTripMarker()
{
    m_fixture.service().script("/marker", standin::Reply::success("marker"));
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    qob::HttpMgr::instance()->get(m_fixture.service().origin() + "/marker", qob::MsgIndexNotice);
    auto markerArrived = [&replies] {
        // Replies to other requests may reach the same spy, so all of them are searched for the
        // marker's category instead of looking at the first alone.
        for (const QList<QVariant>& reply : replies)
            if (reply.at(0).value<qob::MessageCatetory>() == qob::MsgIndexNotice)
                return true;
        return false;
    };
    QTRY_VERIFY(markerArrived());
}

void TestTesselServer::programPath()
{
    QCOMPARE(streamClientProgram(), QStringLiteral(STREAMCLIENT_STANDIN));
    setStreamClientProgramForTesting(QString());
    const QString setting = QStringLiteral(LUMORA_STREAM_CLIENT);
    QCOMPARE(streamClientProgram(),
             setting.isEmpty() ? QCoreApplication::applicationDirPath() + "/qelvo/qelvo" : setting);
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
}

void TestTesselServer::listenStoresPortAndZoneTier()
{
    // This is the store's value before any listening. startListen() must replace it with the port
    // really taken, which the probe then connects to.
    QCOMPARE(qob::AsynMgr::instance()->localServerPort(), 8666);
    TesselServer server;
    QVERIFY(server.startListen());
    const int first = qob::AsynMgr::instance()->localServerPort();
    QVERIFY(first != 8666 && first > 0);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(first));
    QVERIFY(probe.waitForConnected(10000));

    // Listening again takes the tier of the moment and a fresh port.
    qob::AsynMgr::instance()->setProductId(33);
    QVERIFY(server.startListen());
    QVERIFY(qob::AsynMgr::instance()->localServerPort() > 0);
    QTcpSocket* client = connectBareClient(server);
    server.sendQuality1();
    // Product 33 is tier 3, where level 1 means 20; the tier 2 of init() would have given 15.
    // peek() leaves the bytes in place, since QTRY_COMPARE evaluates its arguments again and
    // again.
    QTRY_COMPARE(pictureBodies(client->peek(4096)), QList<QByteArray>{picture(20)});
}

void TestTesselServer::bitrateTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("byTier"); // tiers 0, 1, 2, 3, 4
    // Only tiers 1 to 3 have bitrates. Tiers 0 and 4 stand for values on either side and give 0.
    QTest::newRow("level 1") << 1 << QList<int>{0, 10, 15, 20, 0};
    QTest::newRow("level 2") << 2 << QList<int>{0, 8, 10, 15, 0};
    QTest::newRow("level 3") << 3 << QList<int>{0, 5, 5, 10, 0};
    QTest::newRow("other levels count as 1") << 0 << QList<int>{0, 10, 15, 20, 0};
}

void TestTesselServer::bitrateTable()
{
    QFETCH(int, level);
    QFETCH(QList<int>, byTier);
    for (int tier = 0; tier < byTier.size(); ++tier)
        QCOMPARE(TesselServer::bitrateFor(level, tier), byTier[tier]);
}

void TestTesselServer::firstTickSendsOnePictureFrameThenOnlyOnChange()
{
    TesselServer server;
    server.setTickInterval(15);
    QVERIFY(server.startListen());
    StreamClientRun run(&server, "silent");
    // Nothing here calls a send method, so this frame comes from the tick. Tier 2 at level 1 gives
    // 15.
    QTRY_COMPARE(run.pictureFrames(), QList<QByteArray>{picture(15)});
    QVERIFY2(run.lines().value(0)
                 == "args\t--uid\t1\t--token\t" + QByteArray(kMachineToken) + "\t--tcpport\t"
                        + QByteArray::number(qob::AsynMgr::instance()->localServerPort())
                        + "\t--startport\t40001\t--ipaddress\t10.1.2.3\t--fullscreen\t1"
                          "\t--bitrates\t15\t--width\t1920\t--height\t1080\t--fps\t60"
                          "\t--sensity\t5\t--mode\t0\t--transmitMode\tudp",
             run.lines().value(0).constData());

    // Many more ticks at the same level send nothing; the marker frame shows
    // that everything sent before it has arrived.
    auto* tick = server.findChild<QTimer*>();
    // The marker is the frame that setSensity() causes. Had the ten ticks sent frames of their
    // own, the count would already be past 2.
    QVERIFY(tick && tick->isActive());
    QSignalSpy ticks(tick, &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 10);
    // setSensity() takes a plain char pointer, hence an array instead of a literal.
    char nine[] = "9";
    server.setSensity(nine);
    QTRY_COMPARE(run.pictureFrames().size(), 2);
    QCOMPARE(run.pictureFrames().last(), picture(15, '9'));

    // The next tick notices the new level without a further call. Level 3 in tier 2 is 5, and the
    // sensity set before is kept.
    qob::DataMgr::instance()->setQualityLevel(3);
    QTRY_COMPARE(run.pictureFrames().size(), 3);
    QCOMPARE(run.pictureFrames().last(), picture(5, '9'));

    // Automatic quality off: the tick leaves the level alone.
    qob::AsynMgr::instance()->setAutoQuality(false);
    qob::DataMgr::instance()->setQualityLevel(1);
    // Only ticks after the change of level count. Had one of them followed it, the last frame
    // below would carry 15 instead of 5.
    ticks.clear();
    QTRY_VERIFY(ticks.count() >= 5);
    server.setCompatibleMouse();
    QTRY_COMPARE(run.pictureFrames().size(), 4);
    QCOMPARE(run.pictureFrames().last(), picture(5, '9', 1));
}

void TestTesselServer::statusConnectedAsksForBillStart()
{
    TesselServer server;
    // An hour between ticks keeps picture frames out of the test, so that only the status is at
    // work.
    server.setTickInterval(3600 * 1000);
    QVERIFY(server.startListen());
    StreamClientRun run(&server, "connect");
    QTRY_COMPARE(m_fixture.service().requestsFor("/orvessa/bill/begin").size(), 1);
    const standin::Request request = m_fixture.service().requestsFor("/orvessa/bill/begin").first();
    QCOMPARE(request.verb, QByteArray("POST"));
    QCOMPARE(request.header("token"), QByteArray(kSessionToken));
    // The order of the keys is checked too. gameId is sent even outside game mode, with an empty
    // value.
    QCOMPARE(request.queryKeys(), (QStringList{"userId", "machineId", "productId", "useType", "gameId",
                                               "beginMethod", "ipAddress"}));
    QCOMPARE(request.queryValue("userId"), QStringLiteral("u-77"));
    QCOMPARE(request.queryValue("machineId"), QStringLiteral("905"));
    QCOMPARE(request.queryValue("productId"), QStringLiteral("32"));
    QCOMPARE(request.queryValue("useType"), QStringLiteral("1"));
    QCOMPARE(request.queryValue("gameId"), QString());
    QCOMPARE(request.queryValue("beginMethod"), QStringLiteral("1"));
    QCOMPARE(request.queryValue("ipAddress"), QStringLiteral("10.1.2.3"));
}

void TestTesselServer::statusConnectedWhileConnectedSendsNothing()
{
    // The only difference in state from the test before: with the connected flag already set, the
    // same status must not start the billing a second time.
    qob::AsynMgr::instance()->setConnected(true);
    TesselServer server;
    QVERIFY(server.startListen());
    // The latency report follows the status on the same link: once it has
    // been handled, so has the status.
    StreamClientRun run(&server, "connect", "41");
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 41);
    QVERIFY(m_fixture.nothingSentTo("/orvessa/bill/begin"));
}

void TestTesselServer::statusHandling_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("useType");
    QTest::addColumn<bool>("gameMode");
    QTest::addColumn<QString>("expected"); // "useType gameId beginMethod", or empty: no request

    // The two blanks in "1  1" enclose an empty game id. The id 77 is set for every row but is
    // expected only in the row with game mode on.
    QTest::newRow("desktop, normal billing") << QByteArray("{\"Status\":1}") << 1 << false << "1  1";
    QTest::newRow("game, time package") << QByteArray("{\"Status\":1}") << 2 << true << "2 77 2";
    QTest::newRow("use type 3") << QByteArray("{\"Status\":1}") << 3 << false << QString();
    // The value has to be the JSON number 1; the string "1" does not count as connected.
    QTest::newRow("status as a string") << QByteArray("{\"Status\":\"1\"}") << 1 << false << QString();
    QTest::newRow("status 2") << QByteArray("{\"Status\":2}") << 1 << false << QString();
    QTest::newRow("not JSON") << QByteArray("Status 1") << 1 << false << QString();
}

void TestTesselServer::statusHandling()
{
    QFETCH(QByteArray, body);
    QFETCH(int, useType);
    QFETCH(bool, gameMode);
    QFETCH(QString, expected);
    qob::AsynMgr::instance()->setUseType(useType);
    qob::AsynMgr::instance()->setGameMode(gameMode);
    qob::AsynMgr::instance()->setGameId(77);

    TesselServer server;
    // The handler is called directly, so no listener or connection is needed.
    server.handleStatus(body);
    // For rows that expect no request, this wait is what makes the count of 0 meaningful.
    roundTripMarker();
    const QList<standin::Request> sent = m_fixture.service().requestsFor("/orvessa/bill/begin");
    if (expected.isEmpty()) {
        QCOMPARE(sent.size(), 0);
        return;
    }
    QTRY_COMPARE(m_fixture.service().requestsFor("/orvessa/bill/begin").size(), 1);
    const standin::Request r = m_fixture.service().requestsFor("/orvessa/bill/begin").first();
    QCOMPARE(
        QStringList({r.queryValue("useType"), r.queryValue("gameId"), r.queryValue("beginMethod")}).join(' '),
        expected);
}

void TestTesselServer::retry30SignalsFailureOncePerFrame()
{
    TesselServer server;
    QSignalSpy failed(&server, &TesselServer::tessl_conn_fail);
    QVERIFY(server.startListen());
    StreamClientRun run(&server, "fail");
    QVERIFY(failed.wait(10000));
    // Another frame on the same link shows the first has been handled whole.
    QTcpSocket* client = connectBareClient(server);
    client->write(frameBytes(66, "{\"Status\":0,\"Retry\":30}") + frameBytes(64, "{\"Delay\":12}"));
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 12);
    QTRY_COMPARE(failed.count(), 2);
    // Neither frame may signal: the first has Status 0 but Retry 31, the second Retry 30 but
    // Status 2. Both values have to match.
    client->write(frameBytes(66, "{\"Status\":0,\"Retry\":31,\"MSG\":\"x\",\"VideoWnd\":3}")
                  + frameBytes(66, "{\"Status\":2,\"Retry\":30}") + frameBytes(64, "{\"Delay\":13}"));
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 13);
    // The signal is queued, so a wrong one might still be waiting when the latency is already 13.
    // It has to be delivered before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 2);
}

void TestTesselServer::failureSignalIsQueued()
{
    // The session's end releases the server; from inside its own reader
    // that would pull the object away under the running handler.
    QPointer<TesselServer> server = new TesselServer;
    // True for as long as handleStatus() is running. A direct signal would reach the slot within
    // that time and fail its first check.
    bool inside = true;
    int calls = 0;
    connect(server, &TesselServer::tessl_conn_fail, this, [&] {
        QVERIFY(!inside);
        ++calls;
        delete server;
    });
    server->handleStatus("{\"Status\":0,\"Retry\":30,\"MSG\":\"no machine\",\"VideoWnd\":0}");
    inside = false;
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, 1);
    QVERIFY(server.isNull());
}

void TestTesselServer::relaunchedProgramWorksDespiteLeftovers()
{
    TesselServer server;
    server.setTickInterval(3600 * 1000);
    QVERIFY(server.startListen());
    {
        auto* listener = server.findChild<QTcpServer*>();
        QSignalSpy accepted(listener, &QTcpServer::newConnection);
        // The inner block ends this run completely before the next begins. Waiting for readyRead
        // makes sure its bytes have reached the server before the process is killed.
        StreamClientRun old(&server, "partial");
        QVERIFY(accepted.wait(10000));
        QTcpSocket* serverSide = newestServerSide(server);
        QSignalSpy received(serverSide, &QTcpSocket::readyRead);
        QVERIFY(received.wait(10000));
        // Connected after the server: counted once the server has seen the close.
        QSignalSpy closed(serverSide, &QTcpSocket::disconnected);
        old.process().kill();
        QVERIFY(old.process().waitForFinished(10000));
        QTRY_COMPARE(closed.count(), 1);
    }
    // Were bytes of the old link still in the reader, the new program's first frame would be read
    // as their continuation and its status would not be recognised.
    StreamClientRun relaunched(&server, "connect");
    QTRY_COMPARE(m_fixture.service().requestsFor("/orvessa/bill/begin").size(), 1);
}

void TestTesselServer::newConnectionReleasesThePrevious()
{
    TesselServer server;
    QVERIFY(server.startListen());
    QTcpSocket* first = connectBareClient(server);
    first->write(frameBytes(64, "{\"Delay\":7}"));
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 7);
    // Half a frame left behind on the first link, read by the server.
    QSignalSpy received(newestServerSide(server), &QTcpSocket::readyRead);
    // 15 of 31 bytes, so the cut is inside the header and not even the whole header has arrived.
    first->write(frameBytes(64, "{\"Delay\":8}").left(15));
    QVERIFY(received.wait(10000));

    QTcpSocket* second = connectBareClient(server);
    QTRY_COMPARE(first->state(), QAbstractSocket::UnconnectedState);
    // Delay 9 can only be read if the new link starts with an empty reader. The picture frame then
    // shows that sending has moved to the second socket as well.
    second->write(frameBytes(64, "{\"Delay\":9}"));
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 9);
    server.sendQuality2();
    QTRY_COMPARE(pictureBodies(second->peek(4096)), QList<QByteArray>{picture(10)});
}

void TestTesselServer::strangerLeavesTheLinkAlone_data()
{
    QTest::addColumn<QString>("stranger");
    QTest::newRow("a copy of the streaming program the client did not start") << "program copy";
    QTest::newRow("another program") << "shell";
    QTest::newRow("a socket of the process that started the program") << "this process";
}

void TestTesselServer::strangerLeavesTheLinkAlone()
{
    QFETCH(QString, stranger);
    TesselServer server;
    server.setTickInterval(3600 * 1000);
    QSignalSpy failed(&server, &TesselServer::tessl_conn_fail);
    QVERIFY(server.startListen());
    auto* listener = server.findChild<QTcpServer*>();
    QSignalSpy accepted(listener, &QTcpServer::newConnection);
    StreamClientRun program(&server, "silent");
    QVERIFY(accepted.wait(10000));
    // Taken before the stranger connects, while the program's connection is the only one. Later
    // checks compare against this very socket.
    QTcpSocket* programSide = newestServerSide(server);
    QVERIFY(programSide);
    QSignalSpy programClosed(programSide, &QTcpSocket::disconnected);

    // What ended a session with error 203: the program's failure report.
    const QByteArray forged =
        frameBytes(66, "{\"Status\":0,\"Retry\":30}") + frameBytes(66, "{\"Status\":1}");
    const QString port = QString::number(qob::AsynMgr::instance()->localServerPort());
    accepted.clear();
    std::unique_ptr<StreamClientRun> copy;
    QTemporaryDir dir;
    QProcess shell;
    QTcpSocket bare;
    if (stranger == "program copy") {
        // With no server given, acceptProgram() is not called for this process. It runs the same
        // executable, so only the process id sets it apart.
        copy.reset(new StreamClientRun(nullptr, "fail"));
    } else if (stranger == "shell") {
        QFile file(dir.filePath(QStringLiteral("forged")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(forged) == forged.size());
        file.close();
        // The file name after the script becomes $0 in bash. The sleep keeps the connection open
        // on the shell's side, so its end has to come from the server.
        shell.start(
            QStringLiteral("/bin/bash"),
            {"-c", "exec 3<>/dev/tcp/127.0.0.1/" + port + "; cat \"$0\" >&3; sleep 60", file.fileName()});
    } else {
        // This process started the program, but the id made known to the server is the child's.
        // The bytes written now are held by Qt until the connection stands.
        bare.connectToHost(QHostAddress::LocalHost, quint16(port.toUInt()));
        bare.write(forged);
    }
    QVERIFY(accepted.wait(10000));
    // Closed at once: the server keeps the program's connection alone.
    QTRY_COMPARE(listener->findChildren<QTcpSocket*>(), QList<QTcpSocket*>{programSide});
    if (stranger == "this process")
        QTRY_COMPARE(bare.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(m_fixture.nothingSentTo("/orvessa/bill/begin"));
    // A failure signal would be queued, so it is given the chance to arrive before being counted.
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 0);
    QCOMPARE(programClosed.count(), 0);
    // The program's link carries the picture settings as before.
    server.sendQuality1();
    QTRY_COMPARE(program.pictureFrames(), QList<QByteArray>{picture(15)});
    QVERIFY(!program.lines().contains("closed"));
    if (shell.state() != QProcess::NotRunning) {
        shell.kill();
        shell.waitForFinished(10000);
    }
}

void TestTesselServer::latencyReports_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QVector<int>>("delays");
    QTest::addColumn<int>("latency");
    QTest::addColumn<int>("level");

    // Ten samples are needed before the level moves, here from 1 to 2; with nine it stays at 1.
    QTest::newRow("ten slow samples worsen the level") << true << QVector<int>(10, 60) << 60 << 2;
    QTest::newRow("nine samples change nothing yet") << true << QVector<int>(9, 60) << 60 << 1;
    // The zero would be the tenth sample. It is not counted, and the latency shown stays at 60.
    QTest::newRow("zero is ignored") << true << (QVector<int>(9, 60) << 0) << 60 << 1;
    QTest::newRow("manual quality: shown, not sampled") << false << QVector<int>(10, 60) << 60 << 1;
}

void TestTesselServer::latencyReports()
{
    QFETCH(bool, automatic);
    QFETCH(QVector<int>, delays);
    QFETCH(int, latency);
    QFETCH(int, level);
    qob::AsynMgr::instance()->setAutoQuality(automatic);
    TesselServer server;
    // Reports go straight to the handler, so no link is needed. Latency and level start from the
    // fresh DataMgr that init() arranged.
    for (int delay : delays)
        server.handleDelay("{\"Delay\":" + QByteArray::number(delay) + '}');
    QCOMPARE(qob::DataMgr::instance()->latency(), latency);
    QCOMPARE(qob::DataMgr::instance()->qualityLevel(), level);
}

void TestTesselServer::otherTypesSkippedAndReportsTraced()
{
    MessageCapture capture;
    TesselServer server;
    QVERIFY(server.startListen());
    QTcpSocket* client = connectBareClient(server);
    // The type 64 frame comes last, so a latency of 21 tells that the three frames before it have
    // been gone through. The body of type 67 has to turn up in the captured messages.
    client->write(frameBytes(72, "{\"Delay\":99}") + frameBytes(80, "{\"Delay\":98}")
                  + frameBytes(67, "{\"note\":\"decoder ready\"}") + frameBytes(64, "{\"Delay\":21}"));
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 21);
    QVERIFY(capture.contains("decoder ready"));
}

void TestTesselServer::badHeaderStopsTheConnection()
{
    TesselServer server;
    QVERIFY(server.startListen());
    QTcpSocket* client = connectBareClient(server);
    QTcpSocket* serverSide = newestServerSide(server);
    QVERIFY(serverSide);
    QSignalSpy closed(serverSide, &QTcpSocket::disconnected);
    // 0x13 is a total of 19, one less than the header. With the 12 zeros this is a full 20-byte
    // header, so the fault lies in the length and not in missing bytes.
    client->write(frameBytes(64, "{\"Delay\":5}") + QByteArray("zur.\x13\x00\x00\x00", 8)
                  + QByteArray(12, '\0') + frameBytes(64, "{\"Delay\":6}"));
    QTRY_COMPARE(qob::DataMgr::instance()->latency(), 5);
    client->write(frameBytes(64, "{\"Delay\":7}"));
    client->flush();
    // The server leaves the link open; only the client's close ends it.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(client->state(), QAbstractSocket::ConnectedState);
    // Qt sends what is still pending before it closes, so Delay 7 reaches the server ahead of the
    // end of the link.
    client->disconnectFromHost();
    // The server has read every byte before the close: nothing after the header counted.
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(qob::DataMgr::instance()->latency(), 5);
}

void TestTesselServer::mouseAndSensitivityResendLastQuality()
{
    qob::AsynMgr::instance()->setProductId(33); // tier 3
    TesselServer server;
    QVERIFY(server.startListen());
    QTcpSocket* client = connectBareClient(server);

    // Before any picture frame: stored, nothing sent.
    server.setCompatibleMouse();
    char seven[] = "7";
    server.setSensity(seven);
    server.sendQuality2();
    QTRY_COMPARE(pictureBodies(client->peek(4096)), QList<QByteArray>{picture(15, '7', 1)});

    server.setStandardMouse();
    char nine[] = "9";
    server.setSensity(nine);
    server.setSensity(nullptr);
    // Since peek() takes nothing out, the list holds all frames from the start, each repeating
    // bitrate 15 with one setting changed. The null sensity adds no fourth frame.
    const QList<QByteArray> expected{picture(15, '7', 1), picture(15, '7', 0), picture(15, '9', 0)};
    QTRY_COMPARE(pictureBodies(client->peek(4096)), expected);
}

void TestTesselServer::zoneTierZeroSendsNothing()
{
    // Tier 0 has bitrate 0 at every level, which means that there is nothing to send. The test
    // tries both ways, the ticks and the direct calls.
    qob::AsynMgr::instance()->setProductId(26); // in no zone
    TesselServer server;
    server.setTickInterval(10);
    QVERIFY(server.startListen());
    QTcpSocket* client = connectBareClient(server);
    auto* tick = server.findChild<QTimer*>();
    QVERIFY(tick);
    QSignalSpy ticks(tick, &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 5);
    server.sendQuality1();
    server.sendQuality2();
    server.sendQuality3();
    server.setCompatibleMouse();
    // All that was sent has arrived once the link's end has.
    server.closeAll();
    QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(client->readAll(), QByteArray());
}

void TestTesselServer::closeAllClosesClientAndListener()
{
    TesselServer server;
    QVERIFY(server.startListen());
    // Kept from before closeAll(), so the late socket tries the very port that was in use and has
    // to be turned away.
    const quint16 port = quint16(qob::AsynMgr::instance()->localServerPort());
    QTcpSocket* client = connectBareClient(server);
    server.closeAll();
    QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!late.waitForConnected(10000));
    // Listening again works on the same object.
    QVERIFY(server.startListen());
    QVERIFY(connectBareClient(server)->state() == QAbstractSocket::ConnectedState);
}

void TestTesselServer::standInExitsOnItsOwn()
{
    TesselServer server;
    QVERIFY(server.startListen());
    StreamClientRun run(&server, "exit", QByteArray(), 50);
    QVERIFY(run.process().waitForFinished(10000));
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
    // The first line is the one with the arguments, so mid(1) leaves only what happened
    // afterwards.
    QCOMPARE(run.lines().mid(1), QList<QByteArray>{"exit"});
}

void TestTesselServer::standInWaitsBeforeItsStatus()
{
    TesselServer server;
    QVERIFY(server.startListen());
    QElapsedTimer clock;
    // The clock starts before the process, so start-up time only adds to the 400 ms. A slow
    // machine cannot make this lower bound fail.
    clock.start();
    StreamClientRun run(&server, "connect", QByteArray(), 400);
    QTRY_COMPARE(m_fixture.service().requestsFor("/orvessa/bill/begin").size(), 1);
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
}

// Creates a QCoreApplication without a GUI. The sockets, timers and queued signals need its event
// loop, and connectBareClient() needs its application file path.
QTEST_GUILESS_MAIN(TestTesselServer)
#include "test_tessel_server.moc"
