// One request of a poll on its way: what counts as answered (a reply, a
// transport error, the very moment it is handed out) and what lets go of it.
#include "TestSupport.h"

#include "net/HttpMgr.h"
#include "net/PollRequest.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace testsupport;
using qob::HttpMgr;
using qob::PollRequest;
using standin::Reply;

namespace {
const QByteArray kPath = "/poll";
} // namespace

class TestPollRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pendingUntilAnswered_data();
    void pendingUntilAnswered();
    void answeredOnceHandedOut_data();
    void answeredOnceHandedOut();
    void refusedBuilderLeavesNothingPending();
    void releaseLetsTheNextGo();
    void newClientStartsAfresh();

private:
    bool sendPoll(PollRequest& poll)
    {
        return poll.send([this] { HttpMgr::instance()->get(url(kPath), qob::MsgUserBalance); });
    }
    QString url(const QByteArray& path) const
    {
        return m_fixture.service().origin() + QString::fromLatin1(path);
    }
    int sent() const { return m_fixture.service().requestsFor(kPath).size(); }
    mutable ServiceFixture m_fixture;
};

void TestPollRequest::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestPollRequest::init()
{
    HttpMgr::setTransferBounds(HttpMgr::TransferBounds());
    m_fixture.service().clearScripts();
    m_fixture.service().script(kPath, Reply::success(1.0));
    QVERIFY(m_fixture.settle());
}

void TestPollRequest::cleanup()
{
    while (m_fixture.service().release(kPath)) {
    }
    QTRY_COMPARE_WITH_TIMEOUT(HttpMgr::instance()->pendingCount(), 0, 30000);
    QVERIFY(m_fixture.marker());
}

void TestPollRequest::pendingUntilAnswered_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<int>("handedOut"); // 0 a reply, 1 a transport error, 2 either
    QTest::newRow("reply") << Reply::success(2.0) << 0;
    QTest::newRow("failure status") << Reply::httpError(503) << 1;
    // The network layer may try once more on a kept link that closed.
    QTest::newRow("link dropped") << Reply::dropped() << 2;
    // Parsed on a worker thread before it is handed out.
    QTest::newRow("large reply") << Reply::raw('"' + QByteArray(200 * 1024, 'x') + '"', "application/json")
                                 << 0;
}

void TestPollRequest::pendingUntilAnswered()
{
    QFETCH(Reply, answer);
    QFETCH(int, handedOut);
    auto& service = m_fixture.service();
    QSignalSpy replies(HttpMgr::instance(), &HttpMgr::handleMessage);
    QSignalSpy errors(HttpMgr::instance(), &HttpMgr::errorMessage);
    PollRequest poll;
    QVERIFY(!poll.pending());
    service.hold(kPath, answer);
    QVERIFY(sendPoll(poll));
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kPath), 1, 30000);
    QVERIFY(poll.pending());
    QVERIFY(!sendPoll(poll));
    QVERIFY(!sendPoll(poll));
    QVERIFY(m_fixture.marker());
    QCOMPARE(sent(), 1);

    QVERIFY(service.release(kPath));
    QTRY_VERIFY_WITH_TIMEOUT(!poll.pending(), 30000);
    const auto ofPoll = [](const QSignalSpy& spy) {
        return std::count_if(spy.begin(), spy.end(), [](const QList<QVariant>& args) {
            return args.at(0).value<qob::MessageCatetory>() == qob::MsgUserBalance;
        });
    };
    QCOMPARE(ofPoll(replies) + ofPoll(errors), 1);
    if (handedOut != 2)
        QCOMPARE(int(ofPoll(errors)), handedOut);
    QVERIFY(sendPoll(poll));
    QTRY_COMPARE_WITH_TIMEOUT(sent(), 2, 30000);
}

void TestPollRequest::answeredOnceHandedOut_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::newRow("reply") << Reply::success(2.0);
    QTest::newRow("transport error") << Reply::httpError(503);
}

// A receiver may hold the answer a long while (a modal box opened in it): the
// poll's next tick, inside that box, may already ask again.
void TestPollRequest::answeredOnceHandedOut()
{
    QFETCH(Reply, answer);
    auto& service = m_fixture.service();
    PollRequest poll;
    service.hold(kPath, answer);
    QVERIFY(sendPoll(poll));
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kPath), 1, 30000);
    int handedOut = 0;
    bool pendingMeanwhile = true;
    bool sentMeanwhile = false;
    const auto inside = [&](qob::MessageCatetory category) {
        if (category != qob::MsgUserBalance || handedOut++ > 0)
            return;
        pendingMeanwhile = poll.pending();
        sentMeanwhile = sendPoll(poll);
    };
    QObject context;
    connect(HttpMgr::instance(), &HttpMgr::handleMessage, &context,
            [&](qob::MessageCatetory category, const QByteArray&) { inside(category); });
    connect(HttpMgr::instance(), &HttpMgr::errorMessage, &context,
            [&](qob::MessageCatetory category, const QString&) { inside(category); });
    QVERIFY(service.release(kPath));
    QTRY_VERIFY_WITH_TIMEOUT(handedOut > 0, 30000);
    QVERIFY(!pendingMeanwhile);
    QVERIFY(sentMeanwhile);
    QTRY_COMPARE_WITH_TIMEOUT(sent(), 2, 30000);
}

void TestPollRequest::refusedBuilderLeavesNothingPending()
{
    PollRequest poll;
    // No order number: the builder sends nothing.
    QVERIFY(poll.send([] { HttpMgr::instance()->postWxpayCardStatus(QStringLiteral("tok"), QString()); }));
    QVERIFY(!poll.pending());
    QVERIFY(sendPoll(poll));
    QVERIFY(poll.pending());
}

void TestPollRequest::releaseLetsTheNextGo()
{
    auto& service = m_fixture.service();
    PollRequest poll;
    service.hold(kPath, Reply::success(2.0));
    QVERIFY(sendPoll(poll));
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kPath), 1, 30000);
    poll.release();
    QVERIFY(!poll.pending());
    QVERIFY(sendPoll(poll));
    QTRY_COMPARE_WITH_TIMEOUT(sent(), 2, 30000);
    // It waits for the new request, answered, not for the old one, held.
    QTRY_VERIFY_WITH_TIMEOUT(!poll.pending(), 30000);
    QCOMPARE(service.heldFor(kPath), 1);
}

// A new web API client numbers its requests from the start again: the number
// kept from the old one, now that of a request of the new one, is not it.
void TestPollRequest::newClientStartsAfresh()
{
    auto& service = m_fixture.service();
    PollRequest poll;
    service.hold(kPath, Reply::success(2.0));
    QVERIFY(sendPoll(poll));
    const quint64 oldNumber = HttpMgr::instance()->lastRequest();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kPath), 1, 30000);
    HttpMgr::destroyInstance();
    QVERIFY(!poll.pending());

    // Unanswered for a few seconds, then ended by the inactivity bound.
    auto bounds = HttpMgr::transferBounds();
    bounds.inactivityMs = 3000;
    HttpMgr::setTransferBounds(bounds);
    service.script(kPath, Reply::stalled());
    QVERIFY(oldNumber < 500);
    auto* fresh = HttpMgr::instance();
    while (fresh->lastRequest() < oldNumber)
        fresh->get(url(kPath), qob::MsgUserBalance);
    QCOMPARE(fresh->lastRequest(), oldNumber);
    QVERIFY(fresh->awaitsAnswer(oldNumber));
    QVERIFY(!poll.pending());
    QVERIFY(sendPoll(poll));
    QVERIFY(poll.pending());
}

QTEST_MAIN(TestPollRequest)
#include "test_poll_request.moc"
