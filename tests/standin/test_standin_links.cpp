// The stand-in keeps a link open between requests, as a web service does,
// within its bounds, and closes it after one answer in its closing mode: seen
// on the wire by a client that reads its answers as they come.
#include "StandIn.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslSocket>
#include <QtTest>

#include <memory>

namespace {

// One answer as it came: its head lines and its body.
struct Answer
{
    int status = 0;
    QList<QByteArray> head;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : head)
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return QByteArray();
    }
    bool saysClose() const { return header("Connection").toLower() == "close"; }
};

// A TLS link to the stand-in that sends requests as written and reads
// answers of a known length or chunked.
class Link
{
public:
    explicit Link(const standin::StandIn& service)
    {
        QSslConfiguration tls = socket.sslConfiguration();
        tls.setCaCertificates({service.caCertificate()});
        socket.setSslConfiguration(tls);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), service.port());
    }
    // The stand-in answers on this thread: waits turn the event loop.
    bool encrypted()
    {
        return QTest::qWaitFor([this] { return socket.isEncrypted(); }, 30000);
    }
    void send(const QByteArray& path, const QByteArray& extraHeaders = QByteArray())
    {
        socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n");
    }
    // The next whole answer; status 0 when none came.
    Answer next()
    {
        Answer answer;
        (void)QTest::qWaitFor(
            [this, &answer] {
                buffer += socket.readAll();
                return take(&answer) || socket.state() != QAbstractSocket::ConnectedState;
            },
            30000);
        return answer;
    }
    bool open() const { return socket.state() == QAbstractSocket::ConnectedState; }

    QSslSocket socket;

private:
    bool take(Answer* answer)
    {
        const int headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Answer got;
        got.status = lines.value(0).split(' ').value(1).toInt();
        for (int i = 1; i < lines.size(); ++i)
            got.head << lines[i].trimmed();
        int at = headEnd + 4;
        if (got.header("Transfer-Encoding").toLower() == "chunked") {
            while (true) {
                const int lineEnd = buffer.indexOf("\r\n", at);
                if (lineEnd < 0)
                    return false;
                const int size = buffer.mid(at, lineEnd - at).toInt(nullptr, 16);
                if (buffer.size() < lineEnd + 2 + size + 2)
                    return false;
                got.body += buffer.mid(lineEnd + 2, size);
                at = lineEnd + 2 + size + 2;
                if (size == 0)
                    break;
            }
        } else {
            const int length = got.header("Content-Length").toInt();
            if (buffer.size() < at + length)
                return false;
            got.body = buffer.mid(at, length);
            at += length;
        }
        buffer.remove(0, at);
        *answer = got;
        return true;
    }

    QByteArray buffer;
};

} // namespace

class TestStandInLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keptLinkAnswersInTurn_data();
    void keptLinkAnswersInTurn();
    void lastAnswerOnALinkSaysClose_data();
    void lastAnswerOnALinkSaysClose();
    void idleLinkIsClosed();
    void linkWithoutARequestIsClosed();
    void heldAnswerKeepsTheLinkInUse();

private:
    std::unique_ptr<standin::StandIn> service;
};

void TestStandInLinks::init()
{
    service = std::make_unique<standin::StandIn>();
    // The suite may run in the closing mode: these cases say their own mode.
    service->setCloseAfterAnswer(false);
    QVERIFY2(service->start(), qPrintable(service->errorString()));
    service->script("/n", standin::Reply::raw("n"));
}

void TestStandInLinks::keptLinkAnswersInTurn_data()
{
    QTest::addColumn<standin::Reply>("first");
    QTest::addColumn<bool>("together");
    const QByteArray large(3 * 1024 * 1024, 'x');
    standin::Reply chunked = standin::Reply::raw("one two three four", "text/plain");
    chunked.chunks = 4;
    QTest::newRow("small answers, one request at a time") << standin::Reply::raw("first") << false;
    QTest::newRow("both requests written at once") << standin::Reply::raw("first") << true;
    QTest::newRow("a large answer sent as the client reads") << standin::Reply::raw(large) << false;
    QTest::newRow("a chunked answer") << chunked << false;
}

// Each request on a kept link gets its own whole answer, in turn; between
// them the link is kept, not in use.
void TestStandInLinks::keptLinkAnswersInTurn()
{
    QFETCH(standin::Reply, first);
    QFETCH(bool, together);
    service->script("/first", first);
    service->script("/second", standin::Reply::raw("second"));
    Link link(*service);
    QVERIFY(link.encrypted());
    link.send("/first");
    if (together)
        link.send("/second");
    const Answer one = link.next();
    QCOMPARE(one.status, 200);
    QCOMPARE(one.body.size(), first.body.size());
    QVERIFY(!one.saysClose());
    QVERIFY(one.header("Keep-Alive").startsWith("timeout="));
    if (!together)
        link.send("/second");
    const Answer two = link.next();
    QCOMPARE(two.status, 200);
    QCOMPARE(two.body, QByteArray("second"));
    QVERIFY(!two.saysClose());
    QTRY_COMPARE_WITH_TIMEOUT(service->keptConnections(), 1, 30000);
    QCOMPARE(service->openConnections(), 0);
    QVERIFY(link.open());
    QCOMPARE(service->requests().size(), 2);
}

void TestStandInLinks::lastAnswerOnALinkSaysClose_data()
{
    QTest::addColumn<bool>("closingMode");
    QTest::addColumn<int>("requestsPerLink");
    QTest::addColumn<QByteArray>("clientHeaders");
    QTest::addColumn<int>("answersKept");
    QTest::newRow("closing mode: after the first answer") << true << 100 << QByteArray() << 0;
    QTest::newRow("kept up to its bound of requests") << false << 3 << QByteArray() << 2;
    QTest::newRow("the client asks for it") << false << 100 << QByteArray("Connection: close\r\n") << 0;
}

// The answer that ends a link says so, and the link is then no longer kept
// for another request.
void TestStandInLinks::lastAnswerOnALinkSaysClose()
{
    QFETCH(bool, closingMode);
    QFETCH(int, requestsPerLink);
    QFETCH(QByteArray, clientHeaders);
    QFETCH(int, answersKept);
    service->setCloseAfterAnswer(closingMode);
    service->setLinkBounds(requestsPerLink, 60000);
    Link link(*service);
    QVERIFY(link.encrypted());
    for (int i = 0; i < answersKept; ++i) {
        link.send("/n");
        const Answer kept = link.next();
        QCOMPARE(kept.status, 200);
        QVERIFY(!kept.saysClose());
    }
    link.send("/n", clientHeaders);
    const Answer last = link.next();
    QCOMPARE(last.status, 200);
    QVERIFY(last.saysClose());
    QVERIFY(last.header("Keep-Alive").isEmpty());
    // Still open until the client closes it, and in use, not kept.
    QCOMPARE(service->keptConnections(), 0);
    link.socket.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(service->openConnections(), 0, 30000);
    QCOMPARE(service->requests().size(), answersKept + 1);
}

// A kept link without a request for its idle bound is closed by the stand-in.
void TestStandInLinks::idleLinkIsClosed()
{
    service->setLinkBounds(100, 300);
    Link link(*service);
    QVERIFY(link.encrypted());
    QSignalSpy closed(&link.socket, &QSslSocket::disconnected);
    link.send("/n");
    QCOMPARE(link.next().status, 200);
    QVERIFY(closed.wait(30000) || closed.count() == 1);
    QTRY_COMPARE_WITH_TIMEOUT(service->keptConnections(), 0, 30000);
}

// A link that never brings a request (a client's spare) is closed too, but
// not before the usual bound, whatever shorter idle bound is set: a slow
// handshake is never cut.
void TestStandInLinks::linkWithoutARequestIsClosed()
{
    service->setLinkBounds(100, 300);
    QElapsedTimer clock;
    clock.start();
    Link link(*service);
    QVERIFY(link.encrypted());
    QSignalSpy closed(&link.socket, &QSslSocket::disconnected);
    QVERIFY(closed.wait(60000) || closed.count() == 1);
    QVERIFY2(clock.elapsed() >= standin::StandIn::kIdleMs * 95 / 100,
             qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(service->openConnections(), 0, 30000);
    QCOMPARE(service->requests().size(), 0);
}

// A held request keeps its link in use, not kept, until it is answered; the
// link is kept afterwards.
void TestStandInLinks::heldAnswerKeepsTheLinkInUse()
{
    service->setLinkBounds(100, 60000);
    service->hold("/held", standin::Reply::raw("late"));
    Link link(*service);
    QVERIFY(link.encrypted());
    link.send("/held");
    QTRY_COMPARE_WITH_TIMEOUT(service->heldFor("/held"), 1, 30000);
    QCOMPARE(service->openConnections(), 1);
    QCOMPARE(service->keptConnections(), 0);
    QVERIFY(service->release("/held"));
    const Answer answer = link.next();
    QCOMPARE(answer.body, QByteArray("late"));
    QTRY_COMPARE_WITH_TIMEOUT(service->keptConnections(), 1, 30000);
    QCOMPARE(service->openConnections(), 0);
}

QTEST_GUILESS_MAIN(TestStandInLinks)
#include "test_standin_links.moc"
