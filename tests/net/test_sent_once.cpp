// Requests that change money or a session reach the service at most once:
// a link closed after the service read the request, before any answer, ends
// that request as a transport error instead of sending it again. Requests
// that only read may still be sent again by the network layer.
#include "TestSupport.h"

#include "net/ChangingRequests.h"
#include "net/HttpMgr.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace testsupport;
using qob::HttpMgr;
using qob::MessageCatetory;

namespace {
using Call = std::function<int(HttpMgr*)>;
const QString T = QStringLiteral("tok-once");
} // namespace

// Lets Call be a column of the test data. The macro has to stand at global scope, outside the
// namespace that holds the alias.
Q_DECLARE_METATYPE(Call)

class TestSentOnce : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error())); }
    // Qt Test runs this before every row, not just before every test function. HttpMgr::instance()
    // and the fixture live through the whole run, so bounds or scripts left by one row would
    // otherwise act on the next.
    void init()
    {
        HttpMgr::setTransferBounds(HttpMgr::TransferBounds());
        m_fixture.service().clearScripts();
        // Several rows share a path and each counts its copies from zero, so nothing of an earlier
        // row may still be on its way when the next one starts.
        QVERIFY(m_fixture.settle());
    }

    void changingRequestReachesServiceOnce_data();
    void changingRequestReachesServiceOnce();
    void everyChangingPathIsCovered();
    void readingRequestMayBeSentAgain_data();
    void readingRequestMayBeSentAgain();
    void answeredChangingRequestsKeepTheirBody_data();
    void answeredChangingRequestsKeepTheirBody();
    void eachPressIsItsOwnRequest();
    void changingRequestFollowsSameOriginRedirect();
    void redirectedChangingRequestIsNotSentAgain();
    void isChanging_data();
    void isChanging();

private:
    ServiceFixture m_fixture;
};

// The table of changing requests, handed out through a callback because two tests use it: one
// turns each entry into a test row, the other only collects the paths. An entry gives a name, the
// call to make, the path it must arrive at and the category its error must carry. A new changing
// path needs an entry here as well as its mark in the table.
static void rows(const std::function<void(const char*, Call, const char*, int)>& row)
{
    row(
        "bill begin", [](HttpMgr* h) { return h->postBillBegin(T, "u1", "m1", "p1", "1", false, ""); },
        "/orvessa/bill/begin", qob::MsgBillBegin);
    // Same path and category as the row above, but with the flag set and a game given, so both
    // forms of the call are held to one copy.
    row(
        "bill begin by game",
        [](HttpMgr* h) { return h->postBillBegin(T, "u1", "m1", "p1", "1", true, "g7"); },
        "/orvessa/bill/begin", qob::MsgBillBegin);
    row(
        "discount bill begin",
        [](HttpMgr* h) { return h->postBillDiscountBegin(T, "u1", "m1", "p1", "10.0.0.1"); },
        "/orvessa/bill/discount_begin", qob::MsgBillDiscountBegin);
    row(
        "charge", [](HttpMgr* h) { return h->postBillOperating(T, "B1", "1"); }, "/orvessa/bill/operating",
        qob::MsgBillOperating);
    // Differs from "charge" only in the last argument, "2" for "1"; path and category are the
    // same, so the error alone does not tell the two apart.
    row(
        "bill end", [](HttpMgr* h) { return h->postBillOperating(T, "B1", "2"); }, "/orvessa/bill/operating",
        qob::MsgBillOperating);
    row(
        "discount charge", [](HttpMgr* h) { return h->postBillDiscountOperating(T, "B1"); },
        "/orvessa/bill/discount_operating", qob::MsgBillDiscountOperating);
    row(
        "discount cut", [](HttpMgr* h) { return h->postBillDiscountCutBegin(T, "B1", "p1", true); },
        "/orvessa/bill/discount_cut_begin", qob::MsgBillDiscountCutBegin);
    row(
        "down-return", [](HttpMgr* h) { return h->postBillDownReturn("B1"); }, "/orvessa/bill/down_return",
        qob::MsgBillDownReturn);
    row(
        "machine restart", [](HttpMgr* h) { return h->postBillRestart("B1"); }, "/orvessa/bill/restart",
        qob::MsgBillRestart);
    row(
        "wechat trade", [](HttpMgr* h) { return h->postWxpayTradpay(T, "30", 1, "0", "1"); },
        "/orvessa/wxpay/tradpay", qob::MsgWxpayTradpay);
    row(
        "wechat limited offer", [](HttpMgr* h) { return h->postWxpayLimitActivityPay(T, "30", "2"); },
        "/orvessa/wxpay/limitActivityPay", qob::MsgWxpayLimitActivityPay);
    row(
        "wechat period card", [](HttpMgr* h) { return h->postWxpaySignSeviceWxPay(T, "30", "C1"); },
        "/orvessa/wxpay/signSeviceWxPay", qob::MsgWxpaySignSeviceWxPay);
    row(
        "alipay trade", [](HttpMgr* h) { return h->postAlipayTradpay(T, "30", 1, "0", "1"); },
        "/orvessa/alipay/tradpay", qob::MsgAlipayTradpay);
    row(
        "alipay limited offer", [](HttpMgr* h) { return h->postAlipayLimitActivityPay(T, "30", "2"); },
        "/orvessa/alipay/limitActivityPay", qob::MsgAlipayLimitActivityPay);
    row(
        "alipay period card", [](HttpMgr* h) { return h->postAlipaySignSeviceAliPay(T, "30", "C1"); },
        "/orvessa/alipay/signSeviceAliPay", qob::MsgAlipaySignSeviceAliPay);
    row(
        "exchange code", [](HttpMgr* h) { return h->putIndexExchangeReward(T, "EX-1"); },
        "/orvessa/index/exchange_reward", qob::MsgIndexExchangeReward);
    row(
        "bean task reward", [](HttpMgr* h) { return h->postYundouTaskYundouReward(T, "3"); },
        "/orvessa/yundouTask/yundouReward", qob::MsgYundouTaskYundouReward);
    // A call named "get" is not a reading one for that: this one, the clock-in and the log-out are
    // held to one copy like the posts.
    row(
        "sign-in task reward", [](HttpMgr* h) { return h->getSignActivityReceiveSignTaskReward(T, "S1"); },
        "/orvessa/SignActivity/receiveSignTaskReward", qob::MsgSignActivityReceiveSignTaskReward);
    row(
        "month sign-in",
        [](HttpMgr* h) { return h->postSignActivityInsertNowSignData(T, "2026-12-19", "1", "0"); },
        "/orvessa/SignActivity/insertNowSignData", qob::MsgSignActivityInsertNowSignData);
    row(
        "clock-in", [](HttpMgr* h) { return h->getSignToday(T); }, "/orvessa/sign/sign-today",
        qob::MsgSignToday);
    row(
        "game unlock", [](HttpMgr* h) { return h->postGameLibraryUnlockGame(T, "{\"gameId\":7}"); },
        "/orvessa/game_library/unlock_game", qob::MsgGameLibraryUnlockGame);
    row(
        "log-out", [](HttpMgr* h) { return h->getUserLogout(T); }, "/orvessa/user/logout",
        qob::MsgUserLogout);
}

void TestSentOnce::changingRequestReachesServiceOnce_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("category");
    // The lambdas in rows() have become Call through the callback's parameter type, which the
    // "call" column needs. The category travels as an int and is turned back into the enum when
    // compared.
    rows([](const char* name, const Call& call, const char* path, int category) {
        QTest::newRow(name) << call << QByteArray(path) << category;
    });
}

// The service reads the request and closes the link without an answer. The row then expects one
// transport error of the right category, one copy at the service and no reply but the marker's.
void TestSentOnce::changingRequestReachesServiceOnce()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, path);
    QFETCH(int, category);
    auto& service = m_fixture.service();
    service.script(path, standin::Reply::dropped());
    HttpMgr* http = HttpMgr::instance();
    // Both spies stand before the call, so no signal can slip by before they listen.
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    QSignalSpy errors(http, &HttpMgr::errorMessage);
    // A return of 0 only says that the request was taken on; how it ended comes later through the
    // signals.
    QCOMPARE(call(http), 0);
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).value<MessageCatetory>(), MessageCatetory(category));
    // The text is checked too, so that an error with another cause, such as a refused link, does
    // not pass for the one wanted here.
    QVERIFY2(errors.first().at(1).toString().contains("not sent again"),
             qPrintable(errors.first().at(1).toString()));
    // A second copy would come on a link of its own, after the error: the
    // marker's round trip lets it arrive.
    QVERIFY(m_fixture.marker());
    // Counted after the marker's answer; counted right after the error, a late second copy could
    // be missed.
    QCOMPARE(service.requestsFor(path).size(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(replies.count(), 1); // the marker's
    // Shows that the single reply is the marker's and that the dropped request did not get one as
    // well.
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgMachineCancel);
}

// Every path the table marks has its row above, so that a path added to the
// table without a test, or a row whose path is not marked, shows.
void TestSentOnce::everyChangingPathIsCovered()
{
    // A set, because several rows share a path, such as "charge" and "bill end". The calls are not
    // made here; only the paths are read.
    QSet<QString> tested;
    rows([&](const char*, const Call&, const char* path, int) { tested.insert(QString::fromLatin1(path)); });
    const QStringList& marked = qob::changingRequestPaths();
    // Equality checks both directions at once: a marked path without a row and a row without a
    // mark both fail.
    QCOMPARE(QSet<QString>(marked.begin(), marked.end()), tested);
}

void TestSentOnce::readingRequestMayBeSentAgain_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("path");
    // The explicit Call is needed: a bare lambda has a type of its own, which does not match the
    // column.
    QTest::newRow("balance") << Call([](HttpMgr* h) { return h->getUserBalance(T); })
                             << QByteArray("/orvessa/user/user/balance");
    // Named "post", yet it only asks for an order's state, so the verb in a name does not decide
    // whether a request may be repeated.
    QTest::newRow("order state") << Call([](HttpMgr* h) { return h->postWxpayCardStatus(T, "O1"); })
                                 << QByteArray("/orvessa/wxpay/card_status");
    // The path starts with the whole of a marked one, "/orvessa/index/exchange_reward", and still
    // has to count as reading.
    QTest::newRow("exchange code info")
        << Call([](HttpMgr* h) { return h->getIndexExchangeRewardInfo(T, "EX-1"); })
        << QByteArray("/orvessa/index/exchange_reward_info");
}

// The control of the rows above: the same closed link makes the network
// layer send a reading request again, so one copy there is the transport's doing.
void TestSentOnce::readingRequestMayBeSentAgain()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, path);
    auto& service = m_fixture.service();
    service.script(path, standin::Reply::dropped());
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy errors(http, &HttpMgr::errorMessage);
    QCOMPARE(call(http), 0);
    // However many copies are sent, the caller sees a single error, at the end.
    QTRY_COMPARE(errors.count(), 1);
    QVERIFY(m_fixture.marker());
    // Only "more than one" is asked for, as the number of tries is the network layer's own affair.
    QVERIFY2(service.requestsFor(path).size() > 1, "the network layer did not send the request again");
}

void TestSentOnce::answeredChangingRequestsKeepTheirBody_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("post with body") << Call([](HttpMgr* h) {
        return h->postGameLibraryUnlockGame(T, "{\"gameId\":7}");
    }) << QByteArray("/orvessa/game_library/unlock_game")
                                    << QByteArray("POST") << QByteArray("{\"gameId\":7}");
    // The arguments "B1" and "1" do not travel in the body, which has to arrive empty.
    QTest::newRow("post without body")
        << Call([](HttpMgr* h) { return h->postBillOperating(T, "B1", "1"); })
        << QByteArray("/orvessa/bill/operating") << QByteArray("POST") << QByteArray();
    QTest::newRow("put") << Call([](HttpMgr* h) { return h->putIndexExchangeReward(T, "EX-1"); })
                         << QByteArray("/orvessa/index/exchange_reward") << QByteArray("PUT") << QByteArray();
    // The one row that is a GET on the wire: being sent once must not change the verb.
    QTest::newRow("get") << Call([](HttpMgr* h) { return h->getUserLogout(T); })
                         << QByteArray("/orvessa/user/logout") << QByteArray("GET") << QByteArray();
}

// Sent on a road of their own, they still go out as before and their
// answers arrive as before.
void TestSentOnce::answeredChangingRequestsKeepTheirBody()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, body);
    auto& service = m_fixture.service();
    service.script(path, standin::Reply::success("done"));
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    QSignalSpy errors(http, &HttpMgr::errorMessage);
    // The three calls start without waiting for one another's answers, so the row also covers
    // several changing requests under way together.
    for (int i = 0; i < 3; ++i) // on a kept link too
        QCOMPARE(call(http), 0);
    QTRY_COMPARE(replies.count(), 3);
    QCOMPARE(errors.count(), 0);
    // Each reply has to bring the scripted body, not just arrive.
    for (const auto& args : replies)
        QCOMPARE(HttpMgr::toJsonObject(args.at(1).toByteArray()).value("data").toString(), QString("done"));
    const QList<standin::Request> arrived = service.requestsFor(path);
    QCOMPARE(arrived.size(), 3);
    // Checked for each copy, so a verb, body or token lost on the second or third request shows as
    // well.
    for (const standin::Request& request : arrived) {
        QCOMPARE(request.verb, verb);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("token"), T.toLatin1());
    }
}

// Two presses are two requests: the transport sends each once, it does not
// fold them into one.
void TestSentOnce::eachPressIsItsOwnRequest()
{
    auto& service = m_fixture.service();
    service.script("/orvessa/bill/begin", standin::Reply::dropped());
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy errors(http, &HttpMgr::errorMessage);
    // The two calls are alike in every argument and both start before the event loop runs again,
    // the likeliest case for them to be taken as one.
    QCOMPARE(http->postBillBegin(T, "u1", "m1", "p1", "1", false, ""), 0);
    QCOMPARE(http->postBillBegin(T, "u1", "m1", "p1", "1", false, ""), 0);
    QTRY_COMPARE(errors.count(), 2);
    QVERIFY(m_fixture.marker());
    // With two errors above, two copies mean one each: folding would leave 1, and sending again
    // would give 3 or more.
    QCOMPARE(service.requestsFor("/orvessa/bill/begin").size(), 2);
}

// A redirect is an answer: the request was not taken, so following it to
// the same origin sends it on once.
void TestSentOnce::changingRequestFollowsSameOriginRedirect()
{
    auto& service = m_fixture.service();
    const QByteArray path = "/orvessa/game_library/unlock_game";
    // Status 307 asks for the same verb and body at the new address, which the checks on "/moved"
    // rely on. The address is built from the service's own origin, so it stays the same origin.
    service.script(path, standin::Reply::redirect(service.origin().toLatin1() + "/moved", 307));
    service.script("/moved", standin::Reply::success("moved"));
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    QSignalSpy errors(http, &HttpMgr::errorMessage);
    QCOMPARE(http->postGameLibraryUnlockGame(T, "{\"gameId\":7}"), 0);
    // Waiting for the sum ends the wait on either outcome; the next line then tells a wrong error
    // at once instead of after a timeout.
    QTRY_COMPARE(replies.count() + errors.count(), 1);
    QCOMPARE(errors.count(), 0);
    // The reply keeps the category of the call that was made, although the answer came from
    // another path. It is read before the marker adds a reply of its own.
    QCOMPARE(replies.first().at(0).value<MessageCatetory>(), qob::MsgGameLibraryUnlockGame);
    QCOMPARE(HttpMgr::toJsonObject(replies.first().at(1).toByteArray()).value("data").toString(),
             QString("moved"));
    QVERIFY(m_fixture.marker());
    // One copy on each path: the redirect moves the request on and neither leg is repeated.
    QCOMPARE(service.requestsFor(path).size(), 1);
    const QList<standin::Request> moved = service.requestsFor("/moved");
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().verb, QByteArray("POST"));
    QCOMPARE(moved.first().body, QByteArray("{\"gameId\":7}"));
}

// Once redirected, the request on its new way is sent once too.
void TestSentOnce::redirectedChangingRequestIsNotSentAgain()
{
    auto& service = m_fixture.service();
    const QByteArray path = "/orvessa/bill/operating";
    service.script(path, standin::Reply::redirect(service.origin().toLatin1() + "/moved", 307));
    // "/moved" is not among the marked paths, so the ban on sending again has to come with the
    // request from its first address. Judging the new address alone would let it be repeated.
    service.script("/moved", standin::Reply::dropped());
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy errors(http, &HttpMgr::errorMessage);
    QCOMPARE(http->postBillOperating(T, "B1", "1"), 0);
    QTRY_COMPARE(errors.count(), 1);
    // The error still names the charge, though the link broke at "/moved".
    QCOMPARE(errors.first().at(0).value<MessageCatetory>(), qob::MsgBillOperating);
    QVERIFY(m_fixture.marker());
    QCOMPARE(service.requestsFor(path).size(), 1);
    QCOMPARE(service.requestsFor("/moved").size(), 1);
}

// The whole path has to equal a marked one. The rows try what a looser comparison would let
// through or miss: queries, prefixes, longer paths and encoded letters.
void TestSentOnce::isChanging_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("changing");
    // The query takes no part in the match, and neither does the host, which is not the test
    // service's here.
    QTest::newRow("charge with query")
        << "https://a.example/orvessa/bill/operating?billNo=1&status=1" << true;
    QTest::newRow("log-out") << "https://a.example/orvessa/user/logout" << true;
    QTest::newRow("trailing slash is another path") << "https://a.example/orvessa/user/logout/" << false;
    QTest::newRow("longer path") << "https://a.example/orvessa/bill/operating2" << false;
    QTest::newRow("prefix only") << "https://a.example/orvessa/bill" << false;
    // A marked path inside the query must not count, as a plain search through the address text
    // would have it.
    QTest::newRow("path in the query") << "https://a.example/orvessa/x?p=/orvessa/bill/begin" << false;
    // Shares "/orvessa/bill/" with marked paths, so marking by directory would wrongly catch this
    // one.
    QTest::newRow("reading bill records") << "https://a.example/orvessa/bill/use_bill?page=1" << false;
    // "%62" is an encoded "b", so the path is "/orvessa/bill/begin". Compared without decoding, it
    // would pass for a reading request and could be sent twice.
    QTest::newRow("encoded path") << "https://a.example/orvessa/bill/%62egin" << true;
}

void TestSentOnce::isChanging()
{
    QFETCH(QString, address);
    QFETCH(bool, changing);
    // Only the address is given, so the answer can't depend on the verb or the body.
    QCOMPARE(qob::isChangingRequest(QUrl(address)), changing);
}

QTEST_MAIN(TestSentOnce)
#include "test_sent_once.moc"
