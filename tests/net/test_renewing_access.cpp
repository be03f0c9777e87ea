// The access manager of a client that runs all day: renewed after its
// handshakes, so that what OpenSSL keeps of each TLS session goes with the
// manager replaced; a reply under way on the replaced one ends as usual.
#include "TestSupport.h"

#include "net/HttpMgr.h"
#include "net/RenewingAccess.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <malloc.h>

using namespace testsupport;
using qob::HttpMgr;
using qob::RenewingAccess;

namespace {

// The heap this process uses now, in kB, as the C library counts it.
qint64 heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
}

// Threads of access managers in this process: Qt names each after its class.
int networkThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QNetworkAccess"))
            ++count;
    }
    return count;
}

} // namespace

class TestRenewingAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void renewedAfterItsHandshakes();
    void replyUnderWayOnReplacedManagerEnds();
    void keptLinkNeedsNoRenewal();
    void cookiesOutliveRenewal();
    void closedLinksLeaveNoNetworkThread();
    void webApiClientHeapStaysBoundedWhileServiceCloses();

private:
    QUrl url(const char* path) { return QUrl(m_fixture.service().origin() + path); }
    // Sends a GET on the access's manager and waits for its end; the body.
    QByteArray fetch(RenewingAccess& access, const char* path);
    ServiceFixture m_fixture;
};

void TestRenewingAccess::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestRenewingAccess::init()
{
    m_fixture.service().clearScripts();
    m_fixture.service().clearRequests();
    m_fixture.service().setCloseAfterAnswer(true);
    m_fixture.service().script("/a", standin::Reply::raw("A"));
}

QByteArray TestRenewingAccess::fetch(RenewingAccess& access, const char* path)
{
    QNetworkReply* reply = access.manager()->get(QNetworkRequest(url(path)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(30000))
        return QByteArray("(no end)");
    QByteArray body =
        reply->error() == QNetworkReply::NoError ? reply->readAll() : reply->errorString().toUtf8();
    delete reply;
    return body;
}

// Against a service that closes every link, each request is a handshake:
// after three, the next request goes on a fresh manager, and the one
// replaced goes once its replies have.
void TestRenewingAccess::renewedAfterItsHandshakes()
{
    RenewingAccess access(nullptr, 3);
    QPointer<QNetworkAccessManager> first = access.manager();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 1);
    QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 2);
    QVERIFY(access.manager() != first);
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 30000);
    QCOMPARE(access.retiredAlive(), 0);
    QCOMPARE(access.handshakes(), 1);
    QCOMPARE(m_fixture.service().requests().size(), 4);
}

// The renewal comes while a reply is held: that reply still gets its answer
// on the manager replaced, which goes only afterwards.
void TestRenewingAccess::replyUnderWayOnReplacedManagerEnds()
{
    m_fixture.service().hold("/held", standin::Reply::raw("late"));
    RenewingAccess access(nullptr, 2);
    QPointer<QNetworkAccessManager> first = access.manager();
    QNetworkReply* held = first->get(QNetworkRequest(url("/held")));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service().heldFor("/held"), 1, 30000);
    QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 1);
    QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 2);
    QVERIFY(first);
    QCOMPARE(access.retiredAlive(), 1);

    QSignalSpy finished(held, &QNetworkReply::finished);
    QVERIFY(m_fixture.service().release("/held"));
    QVERIFY(finished.wait(30000) || finished.count() == 1);
    QCOMPARE(held->error(), QNetworkReply::NoError);
    QCOMPARE(held->readAll(), QByteArray("late"));
    QVERIFY(first);
    held->deleteLater();
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 30000);
    QCOMPARE(access.retiredAlive(), 0);
}

// A service that keeps its links makes one handshake do for many requests.
void TestRenewingAccess::keptLinkNeedsNoRenewal()
{
    m_fixture.service().setCloseAfterAnswer(false);
    RenewingAccess access(nullptr, 2);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 1);
    QCOMPARE(access.handshakes(), 1);
    QCOMPARE(m_fixture.service().keptConnections(), 1);
}

// What the service set as a cookie is sent on after a renewal.
void TestRenewingAccess::cookiesOutliveRenewal()
{
    standin::Reply setting = standin::Reply::raw("set");
    setting.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("route=b7; Path=/")));
    m_fixture.service().script("/set", setting);
    RenewingAccess access(nullptr, 1);
    QCOMPARE(fetch(access, "/set"), QByteArray("set"));
    QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 2);
    const QList<standin::Request> seen = m_fixture.service().requestsFor("/a");
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().header("Cookie"), QByteArray("route=b7"));
}

// A network thread that runs on while the application goes dispatches into
// it. Once the links are closed, no manager of the web API client, nor one it
// replaced while a reply was still on it, has a thread left; the next
// request opens a new link.
void TestRenewingAccess::closedLinksLeaveNoNetworkThread()
{
    auto& service = m_fixture.service();
    service.setCloseAfterAnswer(false);
    // Each handshake replaces the manager: the first is replaced while a
    // reply of its own is held open, the second once its reply is in.
    RenewingAccess access(nullptr, 1);
    service.hold("/held", standin::Reply::raw("late"));
    QNetworkReply* held = access.manager()->get(QNetworkRequest(url("/held")));
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor("/held"), 1, 30000);
    QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(access.managersMade(), 2);
    QSignalSpy heldEnded(held, &QNetworkReply::finished);
    QVERIFY(service.release("/held"));
    QVERIFY(held->isFinished() || heldEnded.wait(30000));
    // Its reply not deleted yet, the first manager stays, with its link.
    QTRY_COMPARE_WITH_TIMEOUT(access.retiredAlive(), 1, 30000);
    HttpMgr* http = HttpMgr::instance();
    QVERIFY(m_fixture.marker());
    QVERIFY(networkThreads() >= 2);

    access.closeLinks();
    http->closeLinks();
    // A thread waited for has ended its run; the system may list it a moment
    // longer while it exits.
    QTRY_COMPARE_WITH_TIMEOUT(networkThreads(), 0, 10000);
    delete held;
    QTRY_COMPARE_WITH_TIMEOUT(service.keptConnections() + service.openConnections(), 0, 30000);

    QCOMPARE(fetch(access, "/a"), QByteArray("A"));
    QCOMPARE(networkThreads(), 1);
}

// Qt keeps every TLS session the service hands out in an OpenSSL context
// the manager's links share: against a service that closes each link, some
// 10 kB a request that only the manager's end releases.
void TestRenewingAccess::webApiClientHeapStaysBoundedWhileServiceCloses()
{
#ifdef LUMORA_TEST_ASAN
    QSKIP("the C library's count of the heap does not see the sanitizer's allocator");
#endif
    auto& service = m_fixture.service();
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    auto send = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int before = replies.count();
            http->get(url("/a").toString(), qob::MsgIndexNotice);
            if (!QTest::qWaitFor([&] { return replies.count() > before; }, 30000))
                return false;
        }
        replies.clear();
        service.clearRequests();
        return QTest::qWaitFor([&] { return http->hasNoPending(); }, 30000);
    };
    QVERIFY(send(2 * RenewingAccess::kHandshakesPerManager));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 before = heapInUseKb();
    QVERIFY(send(300));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 growth = heapInUseKb() - before;
    QVERIFY2(growth < 1024, qPrintable(QString::number(growth) + " kB"));
}

QTEST_GUILESS_MAIN(TestRenewingAccess)
#include "test_renewing_access.moc"
