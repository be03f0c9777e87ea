// Each request carries the owners the client held when it was sent, and its
// reply or transport error gives them back, whatever the owners are by then.
#include "StandIn.h"
#include "TestSupport.h"

#include "net/HttpMgr.h"

#include <QSignalSpy>
#include <QTest>

using qob::HttpMgr;

namespace {

using Owners = HttpMgr::Owners;

bool same(const std::optional<Owners>& seen, const Owners& expected)
{
    return seen && seen->signIn == expected.signIn && seen->signInsBegun == expected.signInsBegun
           && seen->attempt == expected.attempt;
}

} // namespace

class TestRequestOwners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replyGivesTheOwnersOfItsRequest();
    void transportErrorGivesTheOwnersOfItsRequest();
    void refusedAddressGivesTheOwnersOfItsRequest();

private:
    testsupport::ServiceFixture fixture;
};

void TestRequestOwners::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QVERIFY(!HttpMgr::instance()->deliveringOwners());
}

// Two requests under different owners, the first answered last: each reply
// gives its own request's, never the present's.
void TestRequestOwners::replyGivesTheOwnersOfItsRequest()
{
    auto* http = HttpMgr::instance();
    const Owners first{3, 2, 5};
    const Owners second{4, 3, 6};
    const QByteArray path = "/orvessa/index/index/banner";
    fixture.service().hold(path, standin::Reply::success());
    http->setOwners(first);
    http->getIndexBanner("1");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor(path), 1, 30000);
    http->setOwners(second);
    http->getIndexBanner("1");

    QList<std::optional<Owners>> seen;
    const QMetaObject::Connection watch =
        connect(http, &HttpMgr::handleMessage, this, [&] { seen << http->deliveringOwners(); });
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 30000);
    QVERIFY(same(seen.at(0), second));
    http->setOwners({9, 9, 9});
    QVERIFY(fixture.service().release(path));
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 30000);
    QVERIFY(same(seen.at(1), first));
    disconnect(watch);
    // Outside a delivery there is no reply to give owners of.
    QVERIFY(!http->deliveringOwners());
    QTRY_VERIFY(http->hasNoPending());
}

void TestRequestOwners::transportErrorGivesTheOwnersOfItsRequest()
{
    auto* http = HttpMgr::instance();
    const Owners sent{11, 7, 2};
    fixture.service().script("/orvessa/index/index/banner", standin::Reply::dropped());
    http->setOwners(sent);
    http->getIndexBanner("1");
    http->setOwners({12, 8, 3});
    std::optional<Owners> seen;
    int errors = 0;
    const QMetaObject::Connection watch = connect(http, &HttpMgr::errorMessage, this, [&] {
        seen = http->deliveringOwners();
        ++errors;
    });
    QTRY_COMPARE_WITH_TIMEOUT(errors, 1, 30000);
    disconnect(watch);
    QVERIFY(same(seen, sent));
    fixture.service().clearScripts();
}

// An address refused before anything is sent fails later, like a transport
// error, and still as its request's.
void TestRequestOwners::refusedAddressGivesTheOwnersOfItsRequest()
{
    auto* http = HttpMgr::instance();
    const Owners sent{21, 13, 8};
    http->setOwners(sent);
    QCOMPARE(http->downloadFile(QStringLiteral("file:///etc/hostname")), 0);
    http->setOwners({22, 14, 9});
    std::optional<Owners> seen;
    int errors = 0;
    const QMetaObject::Connection watch = connect(http, &HttpMgr::errorMessage, this, [&] {
        seen = http->deliveringOwners();
        ++errors;
    });
    QTRY_COMPARE_WITH_TIMEOUT(errors, 1, 30000);
    disconnect(watch);
    QVERIFY(same(seen, sent));
}

QTEST_MAIN(TestRequestOwners)
#include "test_request_owners.moc"
