#include "BuilderTable.h"

#include <QSignalSpy>
#include <QTest>

namespace testsupport {

void addBuilderColumns()
{
    QTest::addColumn<BuilderCall>("call");
    QTest::addColumn<int>("result");
    QTest::addColumn<Expected>("expected");
}

void sent(const char* name, const BuilderCall& call, const Expected& expected)
{
    QTest::newRow(name) << call << 0 << expected;
}

void refused(const char* name, const BuilderCall& call)
{
    QTest::newRow(name) << call << 1 << Expected();
}

static QueryPairs decodedQuery(const standin::Request& r)
{
    QueryPairs pairs;
    const QStringList keys = r.queryKeys();
    for (const QString& key : keys)
        pairs.append({key, r.queryValue(key)});
    return pairs;
}

void checkBuilderRow(standin::StandIn& service)
{
    QFETCH(BuilderCall, call);
    QFETCH(int, result);
    QFETCH(Expected, expected);

    qob::HttpMgr* http = qob::HttpMgr::instance();
    // The spies must listen before the call, or an early reply would go uncounted.
    QSignalSpy replies(http, &qob::HttpMgr::handleMessage);
    QSignalSpy errors(http, &qob::HttpMgr::errorMessage);
    service.clearRequests();

    QCOMPARE(call(http), result);

    if (result == 1) {
        // The marker goes out after the refused call; if the refused call had
        // sent anything, it would be recorded before or beside the marker.
        QCOMPARE(http->getUserLoginQqAuth(), 0);
        QTRY_COMPARE(replies.count(), 1);
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(service.requests().first().path, QByteArray("/orvessa/user/login/qq/auth"));
        QCOMPARE(errors.count(), 0);
        return;
    }

    // Waits for either outcome, so a failed request ends the wait at once instead of running into
    // the timeout.
    QTRY_COMPARE(replies.count() + errors.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(replies.first().at(0).value<qob::MessageCatetory>(), qob::MessageCatetory(expected.category));
    QCOMPARE(service.requests().size(), 1);
    const standin::Request r = service.requests().first();
    QCOMPARE(r.verb, expected.verb);
    QCOMPARE(r.path, expected.path);
    QCOMPARE(decodedQuery(r), expected.query);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    // Tests for null, not empty: an empty but non-null token demands a header without a value.
    QCOMPARE(r.hasHeader("token"), !expected.token.isNull());
    if (!expected.token.isNull())
        QCOMPARE(r.header("token"), expected.token);
    QVERIFY(http->hasNoPending());
}

} // namespace testsupport
