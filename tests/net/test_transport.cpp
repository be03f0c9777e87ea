// Reply delivery by category, transport errors, downloads with progress, the
// crash-dump upload, and what reaches the debug stream and the log file.
#include "TestSupport.h"

#include "core/CDatabind.h"
#include "net/HttpMgr.h"
#include "net/ReplyLists.h"
#include "net/TlsTrust.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace testsupport;
using qob::HttpMgr;
using qob::MessageCatetory;

namespace {

// The pieces of file downloads as they arrive, each with the request it
// names, and whether one came after a download had ended.
class FilePieces : public QObject
{
public:
    explicit FilePieces(HttpMgr* http)
    {
        connect(http, &HttpMgr::fileData, this, [this, http](const QByteArray& piece) {
            body += piece;
            sizes << piece.size();
            numbers << http->deliveringRequest();
            if (ended)
                afterEnd = true;
        });
        connect(http, &HttpMgr::handleMessage, this,
                [this, http](MessageCatetory category, const QByteArray&) {
                    if (category == qob::MsgFileDownload) {
                        ended = true;
                        endMarked = http->deliveringMarkedEnd();
                    }
                });
        connect(http, &HttpMgr::errorMessage, this, [this](MessageCatetory category) {
            if (category == qob::MsgFileDownload)
                ended = true;
        });
    }
    QByteArray body;
    QList<int> sizes;
    QList<quint64> numbers;
    bool ended = false;
    bool afterEnd = false;
    bool endMarked = false;
};

} // namespace

class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void replyDeliveredOnceByCategory();
    void answersNameTheirRequest();
    void brokenJsonStillReachesHandler();
    void transportErrors_data();
    void transportErrors();
    void untrustedCertificateIsAnError();
    void trustedOnceItsCaFileIsAdded();
    void laterStandInsTakeFreshPorts();
    void gatewayCategoriesAreNotHandedOn();
    void stalledReplyStaysPending();
    void nonWebAddressEndsAsTransportError_data();
    void nonWebAddressEndsAsTransportError();
    void fileAddressWithSpaceGoesOutEncoded();
    void sixStalledRepliesEndAtInactivityBound();
    void movingDownloadOutlivesInactivityBound();
    void replyBodyBound_data();
    void replyBodyBound();
    void webApiRedirects_data();
    void webApiRedirects();
    void compressedBodyBound_data();
    void compressedBodyBound();
    void compressedBombEndsEarly();
    void compressedPictureIsNotInflated();
    void endlessReplyEndsWithMemoryHeld();
    void drippingReplyEndsAtTotalBound_data();
    void drippingReplyEndsAtTotalBound();
    void answeredRequestsLeaveNoTimers();
    void largeBodyParsedAside_data();
    void largeBodyParsedAside();
    void listsCutAsTheyArrive_data();
    void listsCutAsTheyArrive();
    void toJsonObject_data();
    void toJsonObject();
    void fileDownloadReportsProgressThenBody();
    void fileDownloadArrivesInBoundedPieces_data();
    void fileDownloadArrivesInBoundedPieces();
    void refusedDownloadHandsOnNothing_data();
    void refusedDownloadHandsOnNothing();
    void otherCategoriesReportNoProgress();
    void crashDumpUploadRemovesFile_data();
    void crashDumpUploadRemovesFile();
    void tokenNeverReachesDebugOrLog();
    void onlineStateChangesAreAnnounced();

private:
    QString url(const char* path) { return m_fixture.service().origin() + path; }
    // A request sent last and answered: whatever was still to come for the
    // requests before it has come by then.
    void roundTripMarker();
    ServiceFixture m_fixture;
    HttpMgr* m_http = nullptr;
};

void TestTransport::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_http = HttpMgr::instance();
}

void TestTransport::init()
{
    HttpMgr::setTransferBounds(HttpMgr::TransferBounds());
    m_fixture.service().clearScripts();
    m_fixture.service().clearRequests();
}

void TestTransport::roundTripMarker()
{
    m_fixture.service().script("/marker", standin::Reply::success("marker"));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    m_http->get(url("/marker"), qob::MsgIndexNotice);
    QTRY_COMPARE(replies.count(), 1);
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgIndexNotice);
}

void TestTransport::replyDeliveredOnceByCategory()
{
    m_fixture.service().script("/a", standin::Reply::success("A"));
    m_fixture.service().script("/b", standin::Reply::success("B"));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->get(url("/a"), qob::MsgUserInfo);
    m_http->post(url("/b"), qob::MsgUserBalance);
    QTRY_COMPARE(replies.count(), 2);
    QTest::qWait(50); // nothing further may follow
    QCOMPARE(replies.count(), 2);
    QCOMPARE(errors.count(), 0);
    QMap<int, QByteArray> byCategory;
    for (const auto& args : replies)
        byCategory.insert(int(args.at(0).value<MessageCatetory>()), args.at(1).toByteArray());
    QCOMPARE(HttpMgr::toJsonObject(byCategory.value(qob::MsgUserInfo)).value("data").toString(),
             QString("A"));
    QCOMPARE(HttpMgr::toJsonObject(byCategory.value(qob::MsgUserBalance)).value("data").toString(),
             QString("B"));
    QVERIFY(m_http->hasNoPending());
}

// Three requests of one category: the first is answered last, the third ends
// in a transport error. Each answer names the request it belongs to.
void TestTransport::answersNameTheirRequest()
{
    auto& service = m_fixture.service();
    service.hold("/first", standin::Reply::success("first"));
    service.script("/second", standin::Reply::success("second"));
    service.script("/third", standin::Reply::dropped());
    QList<QPair<QString, quint64>> answered;
    const auto onReply =
        connect(m_http, &HttpMgr::handleMessage, this, [&](MessageCatetory, const QByteArray& b) {
            answered.append({HttpMgr::toJsonObject(b).value("data").toString(), m_http->deliveringRequest()});
        });
    const auto onError = connect(m_http, &HttpMgr::errorMessage, this, [&](MessageCatetory, const QString&) {
        answered.append({QStringLiteral("error"), m_http->deliveringRequest()});
    });
    m_http->get(url("/first"), qob::MsgUserBalance);
    const quint64 first = m_http->lastRequest();
    m_http->get(url("/second"), qob::MsgUserBalance);
    const quint64 second = m_http->lastRequest();
    m_http->get(url("/third"), qob::MsgUserBalance);
    const quint64 third = m_http->lastRequest();
    QVERIFY(first > 0 && first < second && second < third);
    QTRY_COMPARE(answered.size(), 2);
    QTRY_COMPARE(service.heldFor("/first"), 1);
    QVERIFY(service.release("/first"));
    QTRY_COMPARE(answered.size(), 3);
    QVERIFY(disconnect(onReply));
    QVERIFY(disconnect(onError));
    QCOMPARE(answered.last(), qMakePair(QStringLiteral("first"), first));
    QVERIFY(answered.contains(qMakePair(QStringLiteral("second"), second)));
    QVERIFY(answered.contains(qMakePair(QStringLiteral("error"), third)));
    // Outside a delivery no request is being answered.
    QCOMPARE(m_http->deliveringRequest(), quint64(0));
    QVERIFY(!service.release("/first"));
}

void TestTransport::brokenJsonStillReachesHandler()
{
    m_fixture.service().script("/broken", standin::Reply::raw("{\"status\": \"succ", "application/json"));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    m_http->get(url("/broken"), qob::MsgUserInfo);
    QTRY_COMPARE(replies.count(), 1);
    const QJsonObject envelope = HttpMgr::toJsonObject(replies.first().at(1).toByteArray());
    QVERIFY(envelope.isEmpty());
    QCOMPARE(envelope.value("status").toString(), QString());
}

void TestTransport::transportErrors_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<standin::Reply>("reply");
    QTest::newRow("404") << QString() << QByteArray("/missing") << standin::Reply::httpError(404);
    QTest::newRow("500") << QString() << QByteArray("/oops") << standin::Reply::httpError(500);
    QTest::newRow("dropped link") << QString() << QByteArray("/drop") << standin::Reply::dropped();
    QTest::newRow("refused port") << QStringLiteral("https://127.0.0.1:%1/x").arg(closedPort())
                                  << QByteArray() << standin::Reply();
}

void TestTransport::transportErrors()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, path);
    QFETCH(standin::Reply, reply);
    if (!path.isEmpty()) {
        m_fixture.service().script(path, reply);
        address = url(path.constData());
    }
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->getWithToken(address, "tk", qob::MsgUserNowinfo);
    QTRY_COMPARE(errors.count(), 1);
    QTest::qWait(50);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(replies.count(), 0);
    QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgUserNowinfo);
    QVERIFY(!errors.first().at(1).toString().isEmpty());
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::untrustedCertificateIsAnError()
{
    // A second stand-in whose CA nobody trusts.
    standin::StandIn stranger;
    QVERIFY2(stranger.start(), qPrintable(stranger.errorString()));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->get(stranger.origin() + "/orvessa/user/user/info", qob::MsgUserInfo);
    QTRY_COMPARE(errors.count(), 1);
    QTest::qWait(50);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(replies.count(), 0);
    QVERIFY(m_fixture.nothingSentTo(stranger));
    QVERIFY(m_http->hasNoPending());
}

// The demo build names the stand-in's CA file; adding it makes the same
// kind of server verify.
void TestTransport::trustedOnceItsCaFileIsAdded()
{
    standin::StandIn other;
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    QCOMPARE(qob::trustCaFile(other.caFile()), 1);
    QCOMPARE(qob::trustCaFile(QDir::currentPath() + "/no-such.pem"), 0);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->get(other.origin() + "/orvessa/user/user/info", qob::MsgUserInfo);
    QTRY_COMPARE(replies.count(), 1);
    QCOMPARE(errors.count(), 0);
}

// The client keeps its links to a host and port, with the trust they were
// made with, for a while: a stand-in on a port an earlier one had (each has
// its own CA) would be refused. Ports are drawn by the kernel, so a reuse
// shows only now and then; many stand-ins in turn make it likely.
void TestTransport::laterStandInsTakeFreshPorts()
{
    QSet<quint16> seen{m_fixture.service().port()};
    quint16 earlier = 0;
    for (int i = 0; i < 24; ++i) {
        standin::StandIn later;
        QVERIFY2(later.start(), qPrintable(later.errorString()));
        QVERIFY2(!seen.contains(later.port()), qPrintable(QString::number(later.port())));
        seen.insert(later.port());
        earlier = later.port();
    }
    // A port the caller names is taken as named, used before or not.
    standin::StandIn again;
    QVERIFY2(again.start(earlier), qPrintable(again.errorString()));
    QCOMPARE(again.port(), earlier);
}

void TestTransport::gatewayCategoriesAreNotHandedOn()
{
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    m_fixture.service().script("/gw", standin::Reply::raw("{\"vms\": []}"));
    m_http->post(url("/gw"), qob::MsgGatewayDesktopGetVmList);
    m_http->post(url("/gw"), qob::MsgUserBindInviteCode);
    QTRY_COMPARE(m_fixture.service().requests().size(), 2);
    QTRY_VERIFY(m_http->hasNoPending());
    QCOMPARE(replies.count(), 1);
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgUserBindInviteCode);
}

void TestTransport::stalledReplyStaysPending()
{
    m_fixture.service().script("/stall", standin::Reply::stalled());
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->get(url("/stall"), qob::MsgUserInfo);
    QTRY_COMPARE(m_fixture.service().requests().size(), 1);
    QTest::qWait(200);
    QCOMPARE(replies.count() + errors.count(), 0);
    QVERIFY(!m_http->hasNoPending());
    // Once the link drops, the request ends as one error (the network layer
    // may ask once more, and then meets a failing service).
    m_fixture.service().script("/stall", standin::Reply::httpError(503));
    m_fixture.service().abortConnections();
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(replies.count(), 0);
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::nonWebAddressEndsAsTransportError_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("resource") << QStringLiteral("qrc:/images/logo.png");
    QTest::newRow("data") << QStringLiteral("data:text/plain,hello");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/patch.7z");
    QTest::newRow("relative") << QStringLiteral("download/patch.7z");
    QTest::newRow("https without host") << QStringLiteral("https:///patch.7z");
}

// The network layer would read a file or a resource and hand its bytes on as
// the update package; such an address ends like an unreachable one instead.
void TestTransport::nonWebAddressEndsAsTransportError()
{
    QFETCH(QString, address);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    QSignalSpy progress(m_http, &HttpMgr::getFileMessage);
    QCOMPARE(m_http->downloadFile(address), 0);
    QVERIFY(m_http->hasNoPending()); // nothing was handed to the network
    QCOMPARE(errors.count(), 0);     // like a transport error: not inside the call
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgFileDownload);
    QVERIFY(!errors.first().at(1).toString().isEmpty());

    roundTripMarker();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(replies.count(), 1); // the marker alone
    QCOMPARE(progress.count(), 0);
    QCOMPARE(m_fixture.service().requests().size(), 1);
}

void TestTransport::fileAddressWithSpaceGoesOutEncoded()
{
    const QByteArray package("7z package bytes");
    m_fixture.service().script("/download/lumora%20patch.7z",
                               standin::Reply::raw(package, "application/x-7z"));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    FilePieces pieces(m_http);
    QCOMPARE(m_http->downloadFile(url("/download/lumora patch.7z")), 0);
    QTRY_COMPARE(replies.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgFileDownload);
    QCOMPARE(pieces.body, package);
    QCOMPARE(replies.first().at(1).toByteArray(), QByteArray());
    QCOMPARE(m_fixture.service().requests().size(), 1);
    QCOMPARE(m_fixture.service().requests().first().path, QByteArray("/download/lumora%20patch.7z"));
}

// Qt opens six links to one host; six replies that never end used to hold
// them all, and every later request waited behind them for good.
void TestTransport::sixStalledRepliesEndAtInactivityBound()
{
    HttpMgr::TransferBounds bounds;
    bounds.inactivityMs = 1500;
    HttpMgr::setTransferBounds(bounds);
    m_fixture.service().script("/stall", standin::Reply::stalled());
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 6; ++i)
        m_http->get(url("/stall"), qob::MsgUserInfo);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 6, 30000);
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 1425, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_fixture.service().requests().size(), 6); // each reached the service and stalled there
    QCOMPARE(replies.count(), 0);
    for (const auto& args : errors) {
        QCOMPARE(args.at(0).value<MessageCatetory>(), qob::MsgUserInfo);
        QVERIFY(!args.at(1).toString().isEmpty());
    }
    QVERIFY(m_http->hasNoPending());

    m_fixture.service().script("/fresh", standin::Reply::success("fresh"));
    m_http->get(url("/fresh"), qob::MsgUserBalance);
    QTRY_COMPARE(replies.count(), 1);
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgUserBalance);
    QCOMPARE(errors.count(), 6);
}

// The bound counts silence, not length: a download that keeps moving runs
// well past it.
void TestTransport::movingDownloadOutlivesInactivityBound()
{
    HttpMgr::TransferBounds bounds;
    bounds.inactivityMs = 1500;
    HttpMgr::setTransferBounds(bounds);
    const QByteArray file(96 * 1024, 'p');
    standin::Reply slow = standin::Reply::raw(file, "application/octet-stream");
    slow.chunks = 12;
    slow.chunkDelayMs = 250;
    m_fixture.service().script("/slow.7z", slow);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    FilePieces pieces(m_http);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(m_http->downloadFile(url("/slow.7z")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count() + errors.count(), 1, 30000);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(pieces.body, file);
    QVERIFY2(clock.elapsed() > 1500, qPrintable(QString::number(clock.elapsed())));
}

void TestTransport::replyBodyBound_data()
{
    QTest::addColumn<MessageCatetory>("category");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("chunks"); // 0: the length is announced
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<int>("bound");
    const int bound = 64 * 1024;
    QTest::newRow("at the bound") << qob::MsgUserInfo << bound << 0 << true << bound;
    QTest::newRow("one byte over") << qob::MsgUserInfo << bound + 1 << 0 << false << bound;
    QTest::newRow("over, length not announced") << qob::MsgUserInfo << 4 * bound << 8 << false << bound;
    QTest::newRow("over, posted with token") << qob::MsgBillOperating << 2 * bound << 0 << false << bound;
    QTest::newRow("file download: silence bounds it, not size")
        << qob::MsgFileDownload << 4 * bound << 8 << true << bound;
    // A bound wider than one piece taken from the reply: the count runs
    // across the pieces.
    const int wide = 600 * 1024;
    QTest::newRow("wide bound, at it, not announced") << qob::MsgUserInfo << wide << 1 << true << wide;
    QTest::newRow("wide bound, one byte over, not announced")
        << qob::MsgUserInfo << wide + 1 << 1 << false << wide;
}

void TestTransport::replyBodyBound()
{
    QFETCH(MessageCatetory, category);
    QFETCH(int, size);
    QFETCH(int, chunks);
    QFETCH(bool, delivered);
    QFETCH(int, bound);
    HttpMgr::TransferBounds bounds;
    bounds.replyBytes = bound;
    HttpMgr::setTransferBounds(bounds);
    const QByteArray body(size, 'b');
    standin::Reply reply = standin::Reply::raw(body, "application/json");
    reply.chunks = chunks;
    m_fixture.service().script("/body", reply);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    FilePieces pieces(m_http);
    if (category == qob::MsgBillOperating)
        m_http->postWithToken(url("/body"), "tk", category);
    else
        m_http->get(url("/body"), category);
    QTRY_COMPARE(replies.count() + errors.count(), 1);
    roundTripMarker();
    QCOMPARE(replies.count() + errors.count(), 2); // that one, then the marker
    const auto& ended = delivered ? replies.first() : errors.first();
    QCOMPARE(ended.at(0).value<MessageCatetory>(), category);
    // A file download's body went on in pieces; its end carries none.
    if (delivered && category == qob::MsgFileDownload)
        QCOMPARE(pieces.body + ended.at(1).toByteArray(), body);
    else if (delivered)
        QCOMPARE(ended.at(1).toByteArray(), body);
    else
        QVERIFY(!ended.at(1).toString().isEmpty());
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::webApiRedirects_data()
{
    QTest::addColumn<int>("status");
    // %1: this origin, %2: another origin whose CA is trusted too, %3: this
    // port over http; empty: no Location at all.
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("hops");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<bool>("completes");
    for (int status : {301, 302, 303, 307, 308}) {
        const QByteArray n = QByteArray::number(status);
        QTest::newRow(n + " same origin") << status << "%1/final" << 1 << QByteArray("GET") << true;
        QTest::newRow(n + " same origin, posted") << status << "%1/final" << 1 << QByteArray("POST") << true;
        QTest::newRow(n + " relative") << status << "/final" << 1 << QByteArray("GET") << true;
        QTest::newRow(n + " other origin") << status << "%2/final" << 1 << QByteArray("GET") << false;
        QTest::newRow(n + " other origin, posted")
            << status << "%2/final" << 1 << QByteArray("POST") << false;
        QTest::newRow(n + " http downgrade")
            << status << "http://127.0.0.1:%3/final" << 1 << QByteArray("GET") << false;
        QTest::newRow(n + " without Location") << status << "" << 1 << QByteArray("GET") << false;
    }
    QTest::newRow("five hops") << 307 << "%1/final" << 5 << QByteArray("GET") << true;
    QTest::newRow("six hops") << 307 << "%1/final" << 6 << QByteArray("GET") << false;
    QTest::newRow("six hops, posted") << 302 << "%1/final" << 6 << QByteArray("POST") << false;
    QTest::newRow("other origin at the third hop") << 302 << "%2/final" << 3 << QByteArray("GET") << false;
    // Statuses the network layer does not take for redirects: their bodies
    // are no answer either.
    QTest::newRow("300 with Location") << 300 << "%1/final" << 1 << QByteArray("GET") << false;
    QTest::newRow("304") << 304 << "%1/final" << 1 << QByteArray("GET") << false;
}

// A redirect on the way (a reverse proxy's) is followed while it stays on
// the request's origin over https; any other ends as the request's transport
// error. A redirect's own body never reaches a handler.
void TestTransport::webApiRedirects()
{
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(int, hops);
    QFETCH(QByteArray, verb);
    QFETCH(bool, completes);
    auto& service = m_fixture.service();
    standin::StandIn other;
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    QVERIFY(qob::trustCaFile(other.caFile()) > 0);
    other.script("/final", standin::Reply::success("elsewhere"));
    service.script("/final", standin::Reply::success("final"));
    const QString target = location.isEmpty() ? QString()
                                              : QString(location)
                                                    .replace("%1", service.origin())
                                                    .replace("%2", other.origin())
                                                    .replace("%3", QString::number(service.port()));
    for (int hop = 1; hop <= hops; ++hop) {
        const QByteArray next = hop < hops ? "/hop" + QByteArray::number(hop + 1) : target.toUtf8();
        standin::Reply moved = standin::Reply::redirect(next, status);
        if (next.isEmpty())
            moved.headers.clear();
        service.script("/hop" + QByteArray::number(hop), moved);
    }
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    if (verb == "POST")
        m_http->postWithTokenBody(url("/hop1"), "tk", "{\"a\":1}", qob::MsgUserInfoAutoLogin);
    else
        m_http->getWithToken(url("/hop1"), "tk", qob::MsgUserInfoAutoLogin);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count() + errors.count(), 1, 30000);
    QVERIFY(m_fixture.nothingSentTo(other));
    QCOMPARE(replies.count() + errors.count(), 2); // that one, then the marker
    if (completes) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgUserInfoAutoLogin);
        QCOMPARE(HttpMgr::toJsonObject(replies.first().at(1).toByteArray()).value("data").toString(),
                 QString("final"));
        const QList<standin::Request> arrived = service.requestsFor("/final");
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().header("token"), QByteArray("tk"));
        if (status == 307 || status == 308) {
            QCOMPARE(arrived.first().verb, verb);
            QCOMPARE(arrived.first().body, verb == "POST" ? QByteArray("{\"a\":1}") : QByteArray());
        }
    } else {
        QCOMPARE(errors.count(), 1);
        QCOMPARE(replies.count(), 1); // the marker's
        QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgUserInfoAutoLogin);
        QVERIFY(!errors.first().at(1).toString().isEmpty());
        QVERIFY(m_fixture.nothingSentTo("/final"));
    }
    for (int hop = 1; hop <= qMin(hops, HttpMgr::kMaxRedirects + 1); ++hop)
        QCOMPARE(service.requestsFor("/hop" + QByteArray::number(hop)).size(), 1);
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::compressedBodyBound_data()
{
    QTest::addColumn<standin::Reply>("reply");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QByteArray>("delivered"); // null: a transport error
    QByteArray json = "{\"status\":\"success\",\"code\":200,\"data\":\"";
    json += QByteArray(200000, 'z') + "\"}";
    const qint64 size = json.size();
    QTest::newRow("gzip") << standin::Reply::compressed(json, "gzip") << 0 << size << json;
    QTest::newRow("gzip, chunked") << standin::Reply::compressed(json, "gzip") << 7 << size << json;
    QTest::newRow("deflate") << standin::Reply::compressed(json, "deflate") << 0 << size << json;
    QTest::newRow("deflate without its header")
        << standin::Reply::compressed(json, "raw-deflate") << 3 << size << json;
    QTest::newRow("decoded one byte past the bound")
        << standin::Reply::compressed(json, "gzip") << 0 << size - 1 << QByteArray();
    QTest::newRow("64 MB of zeros in 64 kB")
        << standin::Reply::gzipOfZeros(64 << 20) << 0 << qint64(1 << 20) << QByteArray();
    standin::Reply broken = standin::Reply::raw("not compressed at all, but said to be", "application/json");
    broken.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
    QTest::newRow("broken gzip") << broken << 0 << size << QByteArray();
    standin::Reply cut = standin::Reply::compressed(json, "gzip");
    cut.body.chop(cut.body.size() / 2);
    QTest::newRow("gzip cut short") << cut << 0 << size << QByteArray();
    standin::Reply other = standin::Reply::compressed(json, "gzip");
    other.headers = {{QByteArray("Content-Encoding"), QByteArray("br")}};
    QTest::newRow("an encoding not asked for") << other << 0 << size << QByteArray();
}

// The body bound counts what a compressed body decodes to, and a body that
// does not decode ends as the request's transport error.
void TestTransport::compressedBodyBound()
{
    QFETCH(standin::Reply, reply);
    QFETCH(int, chunks);
    QFETCH(qint64, bound);
    QFETCH(QByteArray, delivered);
    HttpMgr::TransferBounds bounds;
    bounds.replyBytes = bound;
    HttpMgr::setTransferBounds(bounds);
    reply.chunks = chunks;
    m_fixture.service().script("/packed", reply);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->getWithToken(url("/packed"), "tk", qob::MsgUserInfo);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count() + errors.count(), 1, 30000);
    roundTripMarker();
    QCOMPARE(replies.count() + errors.count(), 2); // that one, then the marker
    if (!delivered.isNull()) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(replies.first().at(1).toByteArray(), delivered);
    } else {
        QCOMPARE(errors.count(), 1);
        QCOMPARE(replies.count(), 1); // the marker's
        QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgUserInfo);
    }
    QVERIFY(m_http->hasNoPending());
}

// A megabyte on the wire that inflates to a gigabyte, four at once: each
// ends at the bound without the client ever holding what it inflates to.
void TestTransport::compressedBombEndsEarly()
{
    m_fixture.service().script("/bomb", standin::Reply::gzipOfZeros(qint64(1) << 30));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    for (int i = 0; i < 4; ++i)
        m_http->get(url("/bomb"), qob::MsgUserInfo);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 4, 60000);
    QCOMPARE(replies.count(), 0);
    for (const auto& args : errors)
        QVERIFY2(args.at(1).toString().contains(QString::number(HttpMgr::transferBounds().replyBytes)),
                 qPrintable(args.at(1).toString()));
    // Four at once may each hold up to the bound before it ends them, and the
    // stand-in that makes the stream runs in this process too: the decoded
    // gibibytes (over 500 MB grown before the bound counted decoded bytes)
    // never come near.
    const qint64 boundKb = 4 * HttpMgr::transferBounds().replyBytes / 1024 + 32 * 1024;
    QVERIFY2(memory.growthKb() < boundKb + sanitizerHeldBackKb(),
             qPrintable(QString::number(memory.growthKb()) + " kB"));
    QVERIFY(m_http->hasNoPending());
}

// A picture is not decoded on the way, so it is asked for as it is; one
// sent compressed all the same arrives as the bytes that came, never
// inflated to what they would make.
void TestTransport::compressedPictureIsNotInflated()
{
    m_fixture.service().script("/packed.png", standin::Reply::gzipOfZeros(qint64(1) << 30));
    QSignalSpy delivered(m_http, &HttpMgr::pictureMessage);
    QSignalSpy failed(m_http, &HttpMgr::pictureErrorMessage);
    // The error road hands the binding over; the delivered one goes with its reply.
    const auto release = connect(m_http, &HttpMgr::pictureErrorMessage, this,
                                 [](QObjectUserData* binding, const QString&) { delete binding; });
    PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    QCOMPARE(m_http->downloadPicture(url("/packed.png"), new CDatabind), 0);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count() + failed.count(), 1, 30000);
    QVERIFY(disconnect(release));
    QVERIFY2(memory.growthKb() < 64 * 1024 + sanitizerHeldBackKb(),
             qPrintable(QString::number(memory.growthKb()) + " kB"));
    if (!delivered.isEmpty())
        QVERIFY(delivered.first().at(1).toByteArray().size() < 2 * 1024 * 1024);
    QCOMPARE(m_fixture.service().requestsFor("/packed.png").first().header("Accept-Encoding"),
             QByteArray("identity"));
    QTRY_VERIFY(m_http->hasNoPending());
}

// A reply that streams without end used to grow the client past 1.5 GB in
// seconds; the body bound ends it and what it held goes with it.
void TestTransport::endlessReplyEndsWithMemoryHeld()
{
    m_fixture.service().script("/endless", standin::Reply::endlessStream());
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    m_http->get(url("/endless"), qob::MsgUserInfo);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 60000);
    QCOMPARE(replies.count(), 0);
    QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgUserInfo);
    QVERIFY2(memory.growthKb() < 100 * 1024 + sanitizerHeldBackKb(),
             qPrintable(QString::number(memory.growthKb()) + " kB"));
    QVERIFY(m_http->hasNoPending());
    QTRY_COMPARE(m_fixture.service().openConnections(), 0); // the stream was cut, not left running
}

void TestTransport::drippingReplyEndsAtTotalBound_data()
{
    QTest::addColumn<MessageCatetory>("category");
    QTest::addColumn<bool>("ended");
    QTest::newRow("web API request") << qob::MsgUserInfo << true;
    QTest::newRow("posted with token") << qob::MsgBillOperating << true;
    QTest::newRow("file download: silence bounds it, not time") << qob::MsgFileDownload << false;
}

// A byte every 200 ms is never silence: only the total bound ends such a
// reply and frees its connection.
void TestTransport::drippingReplyEndsAtTotalBound()
{
    QFETCH(MessageCatetory, category);
    QFETCH(bool, ended);
    HttpMgr::TransferBounds bounds;
    bounds.inactivityMs = 1000;
    bounds.totalMs = 2000;
    HttpMgr::setTransferBounds(bounds);
    m_fixture.service().script("/drip", standin::Reply::drip(200));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    QElapsedTimer clock;
    clock.start();
    if (category == qob::MsgBillOperating)
        m_http->postWithToken(url("/drip"), "tk", category);
    else
        m_http->get(url("/drip"), category);
    if (ended) {
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 30000);
        // Qt's coarse timers may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(errors.first().at(0).value<MessageCatetory>(), category);
        QVERIFY2(errors.first().at(1).toString().contains("not complete within"),
                 qPrintable(errors.first().at(1).toString()));
    } else {
        QTest::qWait(3 * bounds.totalMs);
        QCOMPARE(errors.count(), 0);
        QVERIFY(m_http->hasPending(category));
        m_fixture.service().abortConnections();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 30000);
    }
    QCOMPARE(replies.count(), 0);
    QVERIFY(m_http->hasNoPending());
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().openConnections(), 0, 30000);
}

// The bound on a request's whole time goes with its reply: a timer left for
// each answered request held its slot for a minute, thousands of them for a
// busy client.
void TestTransport::answeredRequestsLeaveNoTimers()
{
    m_fixture.service().script("/a", standin::Reply::success("A"));
    roundTripMarker();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt's single shots wait as children of the thread's event dispatcher.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const int before = dispatcher->children().size();
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    for (int i = 0; i < 20; ++i)
        m_http->get(url("/a"), qob::MsgUserInfo);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 20, 30000);
    QTRY_VERIFY(m_http->hasNoPending());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fewer when one set before has fired meanwhile.
    QVERIFY2(
        dispatcher->children().size() <= before,
        qPrintable(QStringLiteral("%1 after, %2 before").arg(dispatcher->children().size()).arg(before)));
}

void TestTransport::largeBodyParsedAside_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<bool>("aside");
    const int bound = HttpMgr::kParseAsideBytes;
    QTest::newRow("at the bound") << bound << false << false;
    QTest::newRow("one byte over") << bound + 1 << false << true;
    QTest::newRow("15 MB") << 15 * 1024 * 1024 << false << true;
    QTest::newRow("over, broken") << 2 * bound << true << true;
}

// A large body reaches its receiver as any other does, once, by category and
// with its request's number; reading it gives the same object as parsing it.
void TestTransport::largeBodyParsedAside()
{
    QFETCH(int, size);
    QFETCH(bool, broken);
    QFETCH(bool, aside);
    const QByteArray head = R"({"status":"success","code":200,"data":")";
    QByteArray body = head + QByteArray(size - head.size() - 2, 'd') + "\"}";
    QCOMPARE(body.size(), size);
    if (broken)
        body.chop(1);
    m_fixture.service().script("/large", standin::Reply::raw(body, "application/json"));
    const quint64 asideBefore = m_http->parsedAside();
    QList<QPair<int, quint64>> delivered;
    QJsonObject read;
    const auto onReply =
        connect(m_http, &HttpMgr::handleMessage, this, [&](MessageCatetory c, const QByteArray& b) {
            delivered.append({int(c), m_http->deliveringRequest()});
            read = HttpMgr::toJsonObject(b);
            QCOMPARE(read, QJsonDocument::fromJson(body).object());
            QCOMPARE(b, body);
        });
    m_http->get(url("/large"), qob::MsgGameLibraryGames);
    const quint64 number = m_http->lastRequest();
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 30000);
    QVERIFY(disconnect(onReply));
    roundTripMarker();
    QCOMPARE(delivered.size(), 1);
    QCOMPARE(delivered.first(), qMakePair(int(qob::MsgGameLibraryGames), number));
    QCOMPARE(read.isEmpty(), broken);
    if (!broken)
        QCOMPARE(read.value("data").toString().size(), size - head.size() - 2);
    QCOMPARE(m_http->parsedAside() - asideBefore, quint64(aside ? 1 : 0));
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::listsCutAsTheyArrive_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("handedOut");
    QTest::addColumn<int>("entries"); // -1: reads as no object
    QByteArray list = "[0";
    for (int i = 1; list.size() < 4 * 1024 * 1024; ++i)
        list += R"(,{"name":"a,b]\"[)" + QByteArray::number(i) + R"("})";
    const QByteArray body = R"({"status":"success","data":{"list":)" + list + "]}}";
    QTest::newRow("4 MB of entries") << body << qob::withBoundedLists(body) << qob::kMaxListEntries;
    QByteArray wrong = body;
    wrong.insert(wrong.size() - 3, '{');
    QTest::newRow("bracket wrong among the entries left out") << wrong << QByteArray() << -1;
    const QByteArray bytes = "GIF89a[" + QByteArray(200 * 1024, ',') + "]";
    QTest::newRow("no JSON") << bytes << bytes << -1;
}

// A long list is cut as its reply arrives: what reaches the receiver is the
// text with its lists bounded, never the whole body.
void TestTransport::listsCutAsTheyArrive()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, handedOut);
    QFETCH(int, entries);
    standin::Reply reply = standin::Reply::raw(body, "application/json");
    reply.chunks = 64;
    m_fixture.service().script("/long", reply);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QJsonObject read;
    const auto onReply =
        connect(m_http, &HttpMgr::handleMessage, this,
                [&read](MessageCatetory, const QByteArray& b) { read = HttpMgr::toJsonObject(b); });
    m_http->get(url("/long"), qob::MsgGameLibraryGames);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 30000);
    QVERIFY(disconnect(onReply));
    if (!handedOut.isNull())
        QCOMPARE(replies.first().at(1).toByteArray(), handedOut);
    if (entries < 0)
        QVERIFY(read.isEmpty());
    else
        QCOMPARE(read.value("data").toObject().value("list").toArray().size(), entries);
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::toJsonObject_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("empty");
    QTest::newRow("object") << QByteArray("{\"status\":\"fail\",\"code\":5}") << false;
    QTest::newRow("array") << QByteArray("[1,2]") << true;
    QTest::newRow("single value") << QByteArray("\"x\"") << true;
    QTest::newRow("broken") << QByteArray("{\"status\":") << true;
    QTest::newRow("empty bytes") << QByteArray() << true;
    QTest::newRow("html") << QByteArray("<html></html>") << true;
}

void TestTransport::toJsonObject()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, empty);
    const QJsonObject o = HttpMgr::toJsonObject(bytes);
    QCOMPARE(o.isEmpty(), empty);
    if (!empty)
        QCOMPARE(o.value("code").toInt(), 5);
}

void TestTransport::fileDownloadReportsProgressThenBody()
{
    QByteArray file(256 * 1024, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i * 7);
    standin::Reply reply = standin::Reply::raw(file, "application/octet-stream");
    reply.chunks = 8;
    // Qt reports progress at most every 100 ms: pieces further apart than
    // that are each reported, however slow the machine.
    reply.chunkDelayMs = 150;
    m_fixture.service().script("/pkg.zip", reply);

    QSignalSpy progress(m_http, &HttpMgr::getFileMessage);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    FilePieces pieces(m_http);
    m_http->get(url("/pkg.zip"), qob::MsgFileDownload);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 10000);
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgFileDownload);
    QCOMPARE(pieces.body, file);
    QVERIFY2(progress.count() >= 3, qPrintable(QString::number(progress.count())));
    qlonglong last = -1;
    for (const auto& args : progress) {
        QVERIFY(args.at(0).toLongLong() >= last);
        last = args.at(0).toLongLong();
    }
    QCOMPARE(last, qlonglong(file.size()));
}

void TestTransport::fileDownloadArrivesInBoundedPieces_data()
{
    QTest::addColumn<int>("shape"); // 0 length announced, 1 chunked, 2 ended by the close
    QTest::addColumn<bool>("endMarked");
    QTest::newRow("length announced") << 0 << true;
    QTest::newRow("chunked") << 1 << true;
    QTest::newRow("ended by the close") << 2 << false;
}

// A package went to the receiver whole at its end, held in memory until
// then: it now goes on in pieces of a bounded size as it arrives, every one
// named by its download and before the end, which carries no bytes.
void TestTransport::fileDownloadArrivesInBoundedPieces()
{
    QFETCH(int, shape);
    QFETCH(bool, endMarked);
    const int size = 3 * 1024 * 1024 + 17;
    standin::Reply reply = standin::Reply::raw(QByteArray(), "application/octet-stream");
    if (shape == 0) {
        reply.generatedLength = size;
    } else {
        reply.body = standin::generatedBytes(0, size);
        reply.chunks = shape == 1 ? 6 : 0;
        reply.endByClose = shape == 2;
    }
    m_fixture.service().script("/big.msi", reply);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    FilePieces pieces(m_http);
    QCOMPARE(m_http->downloadFile(url("/big.msi")), 0);
    const quint64 download = m_http->lastRequest();
    QTRY_COMPARE_WITH_TIMEOUT(replies.count() + errors.count(), 1, 60000);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgFileDownload);
    QCOMPARE(replies.first().at(1).toByteArray(), QByteArray());
    QCOMPARE(pieces.body.size(), size);
    QVERIFY(pieces.body == standin::generatedBytes(0, size));
    QVERIFY2(pieces.sizes.size() > 1, qPrintable(QString::number(pieces.sizes.size())));
    QVERIFY2(*std::max_element(pieces.sizes.begin(), pieces.sizes.end()) <= 256 * 1024,
             qPrintable(QString::number(*std::max_element(pieces.sizes.begin(), pieces.sizes.end()))));
    QCOMPARE(QSet<quint64>(pieces.numbers.begin(), pieces.numbers.end()), QSet<quint64>{download});
    QVERIFY(!pieces.afterEnd);
    QCOMPARE(pieces.endMarked, endMarked);
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::refusedDownloadHandsOnNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("announced"); // -1: the body's own length
    QTest::addColumn<bool>("piecesGoOn");
    QTest::addColumn<QString>("text");
    QTest::newRow("404 with a body") << 404 << -1 << false << "HTTP status 404";
    QTest::newRow("500 with a body") << 500 << -1 << false << "HTTP status 500";
    // Followed only while it stays on https.
    QTest::newRow("302 to plain http") << 302 << -1 << false << "";
    // What arrived went on, but the end says it was not whole.
    QTest::newRow("shorter than announced") << 200 << 2 * 1024 * 1024 << true << "";
}

// A refusal's body is no package: none of it reaches the receiver, and the
// download ends as an error rather than being read to its end.
void TestTransport::refusedDownloadHandsOnNothing()
{
    QFETCH(int, status);
    QFETCH(int, announced);
    QFETCH(bool, piecesGoOn);
    QFETCH(QString, text);
    const QByteArray body = standin::generatedBytes(0, 1024 * 1024);
    standin::Reply reply = standin::Reply::raw(body, "application/octet-stream");
    reply.status = status;
    reply.announcedLength = announced;
    if (status == 302) {
        m_fixture.service().script("/refused.msi",
                                   standin::Reply::redirect("http://" + url("/moved.msi").mid(8).toUtf8()));
        m_fixture.service().script("/moved.msi", standin::Reply::raw(body, "application/octet-stream"));
    } else {
        m_fixture.service().script("/refused.msi", reply);
    }
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    FilePieces pieces(m_http);
    QCOMPARE(m_http->downloadFile(url("/refused.msi")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 60000);
    roundTripMarker();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(replies.count(), 1); // the marker alone
    QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgFileDownload);
    if (!text.isEmpty())
        QCOMPARE(errors.first().at(1).toString(), text);
    if (piecesGoOn)
        QVERIFY(body.startsWith(pieces.body) && !pieces.body.isEmpty());
    else
        QCOMPARE(pieces.sizes.size(), 0);
    QVERIFY(m_http->hasNoPending());
}

void TestTransport::otherCategoriesReportNoProgress()
{
    standin::Reply reply = standin::Reply::raw(QByteArray(64 * 1024, 'x'));
    reply.chunks = 4;
    reply.chunkDelayMs = 20;
    m_fixture.service().script("/big", reply);
    QSignalSpy progress(m_http, &HttpMgr::getFileMessage);
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    m_http->get(url("/big"), qob::MsgUserInfo);
    QTRY_COMPARE(replies.count(), 1);
    QCOMPARE(progress.count(), 0);
}

void TestTransport::crashDumpUploadRemovesFile_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("uploaded") << true;
    QTest::newRow("service unreachable") << false;
}

void TestTransport::crashDumpUploadRemovesFile()
{
    QFETCH(bool, reachable);
    const QString dump = QDir::currentPath() + "/dump_file.dmp";
    const QByteArray bytes("MDMP\x00\x01 crash record", 20);
    {
        QFile f(dump);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    if (!reachable)
        HttpMgr::setOriginForTesting(QStringLiteral("https://127.0.0.1:%1").arg(closedPort()));
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    QCOMPARE(m_http->postFileSaveWinLog(bytes.size(), bytes.constData()), 0);
    QTRY_VERIFY(!QFile::exists(dump));
    HttpMgr::setOriginForTesting(m_fixture.service().origin());
    QCOMPARE(replies.count() + errors.count(), 0);
    if (reachable) {
        const auto uploads = m_fixture.service().requestsFor("/orvessa/file/save_win_log");
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().verb, QByteArray("POST"));
        QCOMPARE(uploads.first().body, bytes);
        QCOMPARE(uploads.first().header("Content-Type"), QByteArray("application/json"));
        QVERIFY(!uploads.first().hasHeader("token"));
    }
}

// Requests that carry the token in the header and in the query, replies that
// echo it, and failures whose error text quotes the address: none of it may
// put the token into the debug stream or the log file.
void TestTransport::tokenNeverReachesDebugOrLog()
{
    const QString token = QStringLiteral("SeCrEt-token-4711");
    QFile::remove("PipeLog.log");
    m_fixture.service().script("/orvessa/user/user/info",
                               standin::Reply::success(QJsonObject{{"token", token}}));
    m_fixture.service().script("/orvessa/machineNews/receiveNews", standin::Reply::httpError(404));
    m_fixture.service().script("/orvessa/machine/remove-jump-tip",
                               standin::Reply::raw("not json " + token.toUtf8()));

    MessageCapture capture;
    QSignalSpy replies(m_http, &HttpMgr::handleMessage);
    QSignalSpy errors(m_http, &HttpMgr::errorMessage);
    m_http->getUserInfo(token);
    m_http->postMachineNewsReceiveNews(token, "B1");
    m_http->postMachineRemoveJumpTip("J", "u1", token, token, "31", "2");
    m_http->postBillBegin(token, "u1", "m1", "31", "1", false, "");
    QTRY_COMPARE(replies.count() + errors.count(), 4);
    QCOMPARE(errors.count(), 1);
    HttpMgr::toJsonObject(replies.last().at(1).toByteArray());

    QVERIFY(!capture.messages().isEmpty()); // the debug stream was on
    for (const QString& line : capture.messages())
        QVERIFY2(!line.contains(token), qPrintable(line));
    QVERIFY2(!errors.first().at(1).toString().contains(token), qPrintable(errors.first().at(1).toString()));

    QFile log("PipeLog.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray written = log.readAll();
    QVERIFY(written.contains("shangjiLog"));
    QVERIFY(!written.contains(token.toUtf8()));
}

void TestTransport::onlineStateChangesAreAnnounced()
{
    QSignalSpy online(m_http, &HttpMgr::restartnet);
    QSignalSpy offline(m_http, &HttpMgr::restartnet2);
    const bool first = m_http->isNetWorkOnline();
    QCOMPARE(m_http->isNetWorkOnline(), first);
    // What the configuration manager reports on a change.
    QVERIFY(QMetaObject::invokeMethod(m_http, "onIsNetWorkOnline", Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(m_http, "onIsNetWorkOnline", Q_ARG(bool, true)));
    QVERIFY(QMetaObject::invokeMethod(m_http, "onIsNetWorkOnline", Q_ARG(bool, false)));
    QCOMPARE(offline.count(), 2);
    QCOMPARE(online.count(), 1);
}

QTEST_MAIN(TestTransport)
#include "test_transport.moc"
