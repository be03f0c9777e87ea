// The stand-in's account keeps one story over its HTTPS interface: a paid
// order raises the balance and shows in the top-up records; a bill's charges
// lower it, and its summary and consumption record carry the same figures
// by the bill's own clock; a claim is granted once and the lists say so; the
// real-name state is one, whichever reply tells it.
#include "AccountSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QtTest>

namespace {

// Goes out in the "token" header of the requests that ask(), data() and balance() send, so one
// test talks to the service as one user throughout.
const QString kToken = QStringLiteral("tok-account-1");
// What the account's records leave: a 200 yuan top-up of 20000 coins, less
// an evening's 80.
const qint64 kStartBalance = 19920;

// Gives a time in the text form the records use, so it can be compared as a string. Milliseconds
// are dropped: two times within the same second give the same stamp.
QString stamp(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// AccountSession is a private base, so the tests use its service, clock and advance() as their
// own. QObject has to stay the first base, because moc requires it.
class TestStandInAccount : public QObject, private AccountSession
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, before the tests, and init() before each test function
    // and again before each row of a data table. So a row never sees what an earlier row did to
    // its account.
    void initTestCase();
    void init();

    void recordsAddUp();
    void numbersCarryTheDay();
    // A slot named like a test with _data added fills that test's table and is not run as a test
    // itself. The two names must be changed together.
    void signsInAsTheNumberGiven_data();
    void signsInAsTheNumberGiven();
    void topUpPaysAfterItsDelay_data();
    void topUpPaysAfterItsDelay();
    void periodCardOrderPaysWithoutCoins();
    void sessionFiguresAgree_data();
    void sessionFiguresAgree();
    void shortBalanceEndsTheBill();
    void claimsAreGrantedOnce_data();
    void claimsAreGrantedOnce();
    void lastConfigurationIsAZone();
    void realNameIsOneState_data();
    void realNameIsOneState();

private:
    // One request as the client sends it; the reply's JSON envelope.
    QJsonObject ask(const QByteArray& verb, const QString& pathAndQuery)
    {
        return askAs(kToken, verb, pathAndQuery);
    }
    QJsonObject data(const QByteArray& verb, const QString& pathAndQuery)
    {
        // When "data" is missing or not an object this gives an empty object, whose values then
        // read as 0, false or an empty string. Tests that care about success or failure look at
        // the envelope through ask() instead.
        return ask(verb, pathAndQuery).value("data").toObject();
    }
    // This reply's "data" is a bare number, which data() would turn into an empty object, so the
    // envelope is read directly. JSON numbers arrive as doubles, which hold whole coin amounts
    // like these exactly.
    qint64 balance() { return qint64(ask("GET", "user/user/balance").value("data").toDouble()); }
};

void TestStandInAccount::initTestCase()
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
}

// Each case meets a fresh account at 20:00:00 on the service's clock.
void TestStandInAccount::init()
{
    // startService() replaces the service, so the previous account goes with it, and sets the
    // clock back. If this check fails, Qt Test does not run the test function that was to follow.
    QVERIFY2(startService(), qPrintable(service->errorString()));
}

// ---- the records' story ----

// The balance is what the records leave, the hours used are the records'
// hours, the total paid is what the top-ups paid; a session keeps it so.
void TestStandInAccount::recordsAddUp()
{
    // Length of a record from two of its time columns. The pattern must match the one in stamp():
    // text that does not parse gives an invalid time, and secsTo() then returns 0.
    const auto seconds = [](const QJsonObject& row, const char* from, const char* to) {
        return QDateTime::fromString(row.value(from).toString(), "yyyy-MM-dd HH:mm:ss")
            .secsTo(QDateTime::fromString(row.value(to).toString(), "yyyy-MM-dd HH:mm:ss"));
    };
    // Adds up the lists afresh on each call and compares them with the balance and the user
    // information. The page size of 50 has to exceed the number of records, or the sums would miss
    // some. A failed comparison leaves only this lambda, but the test still counts as failed.
    const auto check = [&] {
        qint64 in = 0;
        double paid = 0;
        // toArray() returns an array of its own, which the loop keeps alive even though the object
        // from data() is already gone.
        for (const QJsonValue row :
             data("GET", "recharge/recharge_record?page=1&pageSize=50").value("list").toArray()) {
            in += qint64(row.toObject().value("actualArrivalCurrency").toDouble());
            // Coins credited and yuan paid are summed apart, since a gift or a reduced price means
            // one does not follow from the other.
            paid += row.toObject().value("actualPayAmount").toDouble();
        }
        qint64 out = 0;
        qint64 used = 0;
        for (const QJsonValue row : data("GET", "bill/use_bill?page=1&pageSize=50").value("list").toArray()) {
            out += qint64(row.toObject().value("money").toDouble());
            used += seconds(row.toObject(), "consumeTime", "endTime");
        }
        // These rows add only time to the sums, not coins. Their duration is taken as minutes,
        // hence the factor 60, while the use records above give seconds.
        for (const QJsonValue row : data("GET", "bill/bill_flows?page=1&pageSize=50").value("list").toArray())
            used += row.toObject().value("billDuration").toInt() * 60;
        // The amounts in this list carry a sign, so adding them up plainly must give top-ups less
        // charges.
        qint64 moved = 0;
        for (const QJsonValue row : data("GET", "balance/list?pageNum=1&pageSize=50").value("list").toArray())
            moved += qint64(row.toObject().value("amount").toDouble());
        QCOMPARE(balance(), in - out);
        QCOMPARE(moved, in - out);
        const QJsonObject information = data("GET", "user/information");
        QCOMPARE(information.value("totalRecharge").toDouble(), paid);
        // Hours rounded to one decimal: 360 seconds are a tenth of an hour. For example 16200
        // seconds give 45 tenths, which is 4.5.
        QCOMPARE(information.value("useDuration").toDouble(), qRound(used / 360.0) / 10.0);
    };
    // check() compares the replies only with one another, so the two lines after it tie them to
    // known figures before the session starts.
    check();
    QCOMPARE(balance(), kStartBalance);
    QCOMPARE(data("GET", "user/information").value("useDuration").toDouble(), 3.0);

    // An hour and a half on the premium zone, then a top-up.
    const QString billNo = data("POST", "bill/begin?userId=10086&machineId=2041&productId=33&useType=1")
                               .value("billNo")
                               .toString();
    // Opening the bill has already charged the first step, so 14 more requests make 15 steps of
    // six minutes, the 90 minutes the clock is then moved by. The charges follow the requests,
    // which here all come before the clock moves.
    for (int step = 1; step < 15; ++step)
        data("POST", "bill/operating?billNo=" + billNo + "&status=1");
    advance(90 * 60 * 1000);
    data("POST", "bill/down_return?billNo=" + billNo);
    data("POST", "wxpay/tradpay?money=30&worth=1&activityType=0&checkType=0");
    // The payment falls due 4000 ms after the order, so the order is paid by the time the lists
    // are read again.
    advance(5000);
    check();
    // 19920 less 15 steps at 12 coins, which is 180, plus 3000 for the 30 yuan top-up: 22740.
    QCOMPARE(balance(), kStartBalance - 15 * 12 + 3000);
    QCOMPARE(data("GET", "user/information").value("useDuration").toDouble(), 4.5);
}

// Bills and orders are numbered by the day of the service's clock.
void TestStandInAccount::numbersCarryTheDay()
{
    // Set after init() and before the first request. The service calls back for the time and reads
    // this member, so a plain assignment is enough to move its day.
    clock = QDateTime(QDate(2027, 1, 2), QTime(9, 15, 0));
    const QString billNo = data("POST", "bill/begin?userId=10086&machineId=2041&productId=31&useType=1")
                               .value("billNo")
                               .toString();
    // The letter B, the day as 20270102, then a four-digit count that starts at 0001.
    QCOMPARE(billNo, QString("B202701020001"));
    advance(60 * 1000);
    data("POST", "bill/down_return?billNo=" + billNo);
    const QJsonObject row =
        data("GET", "bill/use_bill?page=1&pageSize=10").value("list").toArray().first().toObject();
    // The consumption record has the bill's digits behind another prefix, which is how a record
    // can be matched to its bill.
    QCOMPARE(row.value("orderNo").toString(), QString("XF202701020001"));
    QCOMPARE(row.value("consumeTime").toString(), QString("2027-01-02 09:15:00"));
    // The order also ends in 0001 although a bill was numbered before it, so orders and bills are
    // counted separately.
    QCOMPARE(
        data("POST", "wxpay/tradpay?money=30&worth=1&activityType=0&checkType=0").value("orderNo").toString(),
        QString("W202701020001"));
}

// The masked form keeps the first three and last four digits, and the nickname ends in the last
// four: 13912345678 gives 139****5678 and 云玩家5678.
void TestStandInAccount::signsInAsTheNumberGiven_data()
{
    QTest::addColumn<QString>("login"); // empty: none
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("nickName");
    QTest::newRow("before any log-in") << ""
                                       << "13800138000"
                                       << "138****8000"
                                       << "云玩家8000";
    QTest::newRow("by phone")
        << "user/login/phone?phone=13912345678&code=1234&loginport=1&proxyCode=&source=1"
        << "13912345678"
        << "139****5678"
        << "云玩家5678";
    QTest::newRow("a binding after a web log-in")
        << "user/login/auth/bind?phone=15000001234&code=1234&loginAccess=a&proxyCode=&source=1"
        << "15000001234"
        << "150****1234"
        << "云玩家1234";
    // This log-in must still be answered with success, but the account keeps the number and
    // nickname it had before any log-in.
    QTest::newRow("not a phone number")
        << "user/login/phone?phone=12345&code=1234&loginport=1&proxyCode=&source=1"
        << "13800138000"
        << "138****8000"
        << "云玩家8000";
}

void TestStandInAccount::signsInAsTheNumberGiven()
{
    QFETCH(QString, login);
    QFETCH(QString, phone);
    QFETCH(QString, masked);
    QFETCH(QString, nickName);
    if (!login.isEmpty())
        QCOMPARE(ask("POST", login).value("status").toString(), QString("success"));
    // These two replies give the full number, while user/information below gives the masked one.
    // The nickname is the same in all three.
    for (const char* reader : {"user/user/info", "user/user/nowinfo"}) {
        QCOMPARE(data("GET", reader).value("phone").toString(), phone);
        QCOMPARE(data("GET", reader).value("nickName").toString(), nickName);
    }
    QCOMPARE(data("GET", "user/information").value("phone").toString(), masked);
    QCOMPARE(data("GET", "user/information").value("nickName").toString(), nickName);
}

// ---- top-ups ----

void TestStandInAccount::topUpPaysAfterItsDelay_data()
{
    // "coins" is what the balance gains and "paid" is the yuan added to the total. The first row
    // shows why both are needed: 98.0 is paid, yet 10500 coins arrive, 500 more than the 100 coins
    // per yuan that the other two rows get.
    QTest::addColumn<QString>("order");
    QTest::addColumn<qint64>("coins");
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("way");
    QTest::newRow("WeChat, the 100 tier and its gift")
        << "wxpay/tradpay?money=100&worth=3&activityType=1&checkType=0" << qint64(10500) << 98.0
        << "微信支付";
    QTest::newRow("WeChat, the 30 tier")
        << "wxpay/tradpay?money=30&worth=1&activityType=0&checkType=0" << qint64(3000) << 30.0 << "微信支付";
    QTest::newRow("Alipay, an own amount")
        << "alipay/tradpay?money=45.50&worth=0&activityType=&checkType=0" << qint64(4550) << 45.5 << "支付宝";
}

void TestStandInAccount::topUpPaysAfterItsDelay()
{
    QFETCH(QString, order);
    QFETCH(qint64, coins);
    QFETCH(double, paid);
    QFETCH(QString, way);
    QCOMPARE(balance(), kStartBalance);

    const QJsonObject made = ask("POST", order);
    QCOMPARE(made.value("status").toString(), QString("success"));
    // Kept as a copy, because advance() changes the clock and the arrival time is checked against
    // the moment of the order.
    const QDateTime madeAt = clock;
    // Unpaid until its time: listed as waiting, nothing credited.
    advance(3999);
    // One millisecond short of the 4000 that startService() sets as the payment delay.
    QCOMPARE(balance(), kStartBalance);
    QCOMPARE(data("GET", "user/user/info").value("totalRecharge").toDouble(), 200.0);
    QJsonObject records = data("GET", "recharge/recharge_record?page=1&pageSize=10");
    // "size" is the number of rows on this page, not the page size asked for: the earlier top-up
    // and the waiting order.
    QCOMPARE(records.value("size").toInt(), 2);
    QCOMPARE(records.value("list").toArray().first().toObject().value("statusString").toString(),
             QString("待支付"));

    // Now exactly 4000 ms have passed, so the limit is inclusive: an order is paid at its due
    // time, not just after it.
    advance(1);
    QCOMPARE(balance(), kStartBalance + coins);
    const QJsonObject user = data("GET", "user/user/info");
    QCOMPARE(qint64(user.value("balance").toDouble()), kStartBalance + coins);
    QCOMPARE(user.value("totalRecharge").toDouble(), 200 + paid);
    records = data("GET", "recharge/recharge_record?page=1&pageSize=10");
    QCOMPARE(records.value("total").toInt(), 2);
    QCOMPARE(records.value("pages").toInt(), 1);
    QCOMPARE(records.value("size").toInt(), 2);
    const QJsonObject row = records.value("list").toArray().first().toObject();
    QCOMPARE(qint64(row.value("actualArrivalCurrency").toDouble()), coins);
    QCOMPARE(row.value("actualPayAmount").toDouble(), paid);
    QCOMPARE(row.value("rechargeWayString").toString(), way);
    QCOMPARE(row.value("statusString").toString(), QString("已到账"));
    // An order made at 20:00:00 arrives at 20:00:04.
    QCOMPARE(row.value("arrivalTimeString").toString(), stamp(madeAt.addMSecs(4000)));
    // Paid once: later requests credit nothing more.
    advance(60000);
    QCOMPARE(balance(), kStartBalance + coins);
    QCOMPARE(data("GET", "user/user/nowinfo").value("totalRecharge").toDouble(), 200 + paid);
    QCOMPARE(data("GET", "user/information").value("totalRecharge").toDouble(), 200 + paid);

    // Pages of one: the new record first, the earlier one on the second.
    const QJsonObject second = data("GET", "recharge/recharge_record?page=2&pageSize=1");
    // Two records in pages of one give two pages, and the second is the last. The fixed arrival
    // time expected below belongs to the top-up the account starts with.
    QCOMPARE(second.value("pages").toInt(), 2);
    QCOMPARE(second.value("size").toInt(), 1);
    QCOMPARE(second.value("isLastPage").toBool(), true);
    QCOMPARE(second.value("list").toArray().first().toObject().value("arrivalTimeString").toString(),
             QString("2026-12-15 19:32:10"));
}

void TestStandInAccount::periodCardOrderPaysWithoutCoins()
{
    const QJsonObject made = data("POST", "wxpay/limitActivityPay?money=69.00&cardType=3");
    const QString orderNo = made.value("orderNo").toString();
    QVERIFY(!orderNo.isEmpty());
    QVERIFY(made.value("codeUrl").toString().endsWith(orderNo));
    // The status request reports failure as long as the card order is unpaid. Card orders wait for
    // the same 4000 ms as top-ups.
    QCOMPARE(ask("POST", "wxpay/card_status?orderNo=" + orderNo).value("status").toString(), QString("fail"));
    advance(4000);
    const QJsonObject state = ask("POST", "wxpay/card_status?orderNo=" + orderNo);
    QCOMPARE(state.value("status").toString(), QString("success"));
    QCOMPARE(state.value("data").toObject().value("orderNo").toString(), orderNo);
    // A paid card changes neither the coin balance nor the total recharged, unlike a paid top-up.
    QCOMPARE(balance(), kStartBalance);
    QCOMPARE(data("GET", "user/user/info").value("totalRecharge").toDouble(), 200.0);
    const QJsonObject cards = data("GET", "recharge/cycle_card_purchase?page=1&pageSize=10");
    // The account starts with one card purchase, and the new one is listed ahead of it.
    QCOMPARE(cards.value("size").toInt(), 2);
    const QJsonObject row = cards.value("list").toArray().first().toObject();
    QCOMPARE(row.value("sycleCardTypeStr").toString(), QString("月卡"));
    // The record shows when the order was made, 20:00:00, not the moment four seconds later when
    // it was paid.
    QCOMPARE(row.value("payTime").toString(), stamp(clock.addMSecs(-4000)));
    // Top-up records list coins only.
    QCOMPARE(data("GET", "recharge/recharge_record?page=1&pageSize=10").value("size").toInt(), 1);
}

// ---- a session ----

void TestStandInAccount::sessionFiguresAgree_data()
{
    // "charges" counts the requests after the opening one, so the cost is the step price times
    // charges + 1: 6 × 1 = 6, 8 × 3 = 24, 12 × 13 = 156. The lengths agree with this: 14 minutes 5
    // seconds reach into the third six-minute step, and 75 minutes 9 seconds into the thirteenth.
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("charges");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("cost");
    QTest::newRow("standard, left within the first step") << 31 << "标准配置区" << 0 << qint64(78) << 6;
    QTest::newRow("professional, three steps") << 32 << "专业配置区" << 2 << qint64(14 * 60 + 5) << 24;
    QTest::newRow("premium, an hour and a quarter") << 33 << "尊享配置区" << 12 << qint64(75 * 60 + 9) << 156;
}

void TestStandInAccount::sessionFiguresAgree()
{
    QFETCH(int, productId);
    QFETCH(QString, zone);
    QFETCH(int, charges);
    QFETCH(qint64, seconds);
    QFETCH(int, cost);
    // Taken from the account's own price table. The literal costs in the data rows keep a changed
    // price from passing unnoticed.
    const int step = standin::Account::stepPrice(productId);
    service->setBalance(1000);
    QCOMPARE(ask("POST", QString("bill/sufficient?userId=10086&productId=%1&useType=1").arg(productId))
                 .value("status")
                 .toString(),
             QString("success"));

    // The client reads the machine and the zone as numbers from the machine
    // it is given, and bills with them; the zone page's price is the bill's.
    QJsonObject machine = data(
        "POST", QString("machine/distribution?productId=%1&gameId=&nodeId=1&useType=1&ip=").arg(productId));
    // The premium zone queues: its machine comes with a later poll.
    for (int poll = 0; poll < 10 && machine.value("needQueue").toInt() == 1; ++poll)
        machine = data(
            "POST",
            QString("machine/get-istribution?productId=%1&gameId=&nodeId=1&useType=1&ip=").arg(productId));
    // toInt() gives 0 when the value is missing or is sent as a string, so the check below also
    // insists on a JSON number.
    const int machineId = machine.value("machineId").toInt();
    QVERIFY(machineId > 0);
    QCOMPARE(machine.value("productId").toInt(), productId);
    // The zone page prices an hour and the bill a step of six minutes, so ten steps make the
    // page's price: 6 coins a step show as 60.
    QCOMPARE(data("GET", QString("product/product_deploy_detail?productId=%1").arg(productId))
                 .value("originalPrice")
                 .toInt(),
             step * 10);

    // Kept because the clock moves on before the record's start and end times are checked.
    const QDateTime began = clock;
    const QJsonObject begun = data(
        "POST", QString("bill/begin?userId=10086&machineId=%1&productId=%2&useType=1&gameId=&beginMethod=1"
                        "&ipAddress=127.0.0.1")
                    .arg(machineId)
                    .arg(machine.value("productId").toInt()));
    const QString billNo = begun.value("billNo").toString();
    QVERIFY(!billNo.isEmpty());
    QCOMPARE(begun.value("billingDuration").toInt(), 6);
    // The first step is paid on opening: on the standard zone the balance goes from 1000 to 994 at
    // once.
    QCOMPARE(begun.value("cost").toInt(), step);
    QCOMPARE(qint64(begun.value("balance").toDouble()), qint64(1000 - step));

    for (int i = 1; i <= charges; ++i) {
        const QJsonObject charged = data("POST", "bill/operating?billNo=" + billNo + "&status=1");
        // The replies carry running totals, not the single charge. After two charges on the
        // professional zone they say 18 minutes and 24 coins.
        QCOMPARE(charged.value("billingDuration").toInt(), 6 * (i + 1));
        QCOMPARE(charged.value("cost").toInt(), step * (i + 1));
        QCOMPARE(charged.value("productId").toInt(), productId);
        QCOMPARE(charged.value("machineId").toInt(), machineId);
    }
    advance(seconds * 1000);

    const QJsonObject summary = data("POST", "bill/down_return?billNo=" + billNo);
    QCOMPARE(summary.value("cost").toInt(), cost);
    // The length is split in two: "useDuration" holds whole minutes and "mills" the seconds left
    // over. 4509 seconds give 75 and 9.
    QCOMPARE(qint64(summary.value("useDuration").toInt()), seconds / 60);
    QCOMPARE(qint64(summary.value("mills").toInt()), seconds % 60);
    // Leaving ended the bill: its closing, a moment later, moves nothing.
    advance(24000);
    // The closing request comes 24 seconds after the bill has ended. It must repeat the same cost,
    // and the end time checked further down must not include those seconds.
    const QJsonObject closed = data("POST", "bill/operating?billNo=" + billNo + "&status=2");
    QCOMPARE(closed.value("cost").toInt(), cost);
    QCOMPARE(balance(), qint64(1000 - cost));
    QCOMPARE(qint64(data("GET", "user/user/nowinfo").value("balance").toDouble()), qint64(1000 - cost));

    const QJsonObject records = data("GET", "bill/use_bill?page=1&pageSize=10");
    QCOMPARE(records.value("size").toInt(), 2);
    QCOMPARE(records.value("pages").toInt(), 1);
    const QJsonObject row = records.value("list").toArray().first().toObject();
    QCOMPARE(row.value("money").toInt(), cost);
    QCOMPARE(row.value("productName").toString(), zone);
    QCOMPARE(row.value("consumeTime").toString(), stamp(began));
    QCOMPARE(row.value("endTime").toString(), stamp(began.addSecs(seconds)));
    // mid(1) drops the leading letter of the bill number, and the digits left must end the
    // record's order number.
    QVERIFY(row.value("orderNo").toString().endsWith(billNo.mid(1)));

    // A closed bill charges nothing more.
    data("POST", "bill/operating?billNo=" + billNo + "&status=1");
    QCOMPARE(balance(), qint64(1000 - cost));
    QCOMPARE(data("GET", "bill/use_bill?page=1&pageSize=10").value("size").toInt(), 2);
    // The next bill has a number of its own.
    const QJsonObject next =
        data("POST", QString("bill/begin?userId=10086&machineId=2041&productId=%1&useType=1").arg(productId));
    QVERIFY(next.value("billNo").toString() != billNo);
}

void TestStandInAccount::shortBalanceEndsTheBill()
{
    // Enough for one step at 6 coins but not for a second, so 1 coin is left once the bill is
    // open.
    service->setBalance(7);
    const QString billNo = data("POST", "bill/begin?userId=10086&machineId=2041&productId=31&useType=1")
                               .value("billNo")
                               .toString();
    QCOMPARE(balance(), qint64(1));
    QCOMPARE(ask("POST", "bill/sufficient?userId=10086&productId=31&useType=1").value("status").toString(),
             QString("fail"));
    advance(6 * 60 * 1000);
    // The refused charge takes nothing, so the balance stays at 1 instead of going below zero. It
    // also ends the bill: the record checked below has its end time and the 6 coins of the first
    // step, though down_return was never called.
    QCOMPARE(ask("POST", "bill/operating?billNo=" + billNo + "&status=1").value("status").toString(),
             QString("fail"));
    QCOMPARE(balance(), qint64(1));
    const QJsonObject row =
        data("GET", "bill/use_bill?page=1&pageSize=10").value("list").toArray().first().toObject();
    QCOMPARE(row.value("money").toInt(), 6);
    QCOMPARE(row.value("endTime").toString(), stamp(clock));
    QCOMPARE(ask("POST", "bill/begin?userId=10086&machineId=2041&productId=31&useType=1")
                 .value("status")
                 .toString(),
             QString("fail"));
}

// ---- claims ----

void TestStandInAccount::claimsAreGrantedOnce_data()
{
    // "countKey" names the number in the list's reply that the claim must change. It may rise, as
    // the beans do from 150 to 170, or fall where it counts what is still open, as taskCount does
    // from 1 to 0.
    QTest::addColumn<QString>("claim");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("countKey");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("the recharge task's beans") << "yundouTask/yundouReward?taskType=2"
                                               << "yundouTask/getCloudYundouTaskList"
                                               << "yunDou" << 150 << 170;
    QTest::newRow("the month card's reward") << "SignActivity/receiveSignTaskReward?signOrderId=7310"
                                             << "SignActivity/getSignPanelDetails"
                                             << "taskCount" << 1 << 0;
    QTest::newRow("the month card's day") << "SignActivity/insertNowSignData"
                                          << "SignActivity/getSignPanelDetails"
                                          << "signDayCount" << 3 << 4;
    QTest::newRow("the clock-in") << "sign/sign-today"
                                  << "sign/sign-info"
                                  << "continuousDays" << 3 << 4;
    // The same claim as in the row above, looked at through the credit it earns: 320 plus 5. Both
    // rows can clock in because each has a fresh account.
    QTest::newRow("the clock-in's points") << "sign/sign-today"
                                           << "user/information"
                                           << "usableCredit" << 320 << 325;
}

void TestStandInAccount::claimsAreGrantedOnce()
{
    QFETCH(QString, claim);
    QFETCH(QString, list);
    QFETCH(QString, countKey);
    QFETCH(int, before);
    QFETCH(int, after);
    QCOMPARE(data("GET", list).value(countKey).toInt(), before);
    QCOMPARE(ask("POST", claim).value("status").toString(), QString("success"));
    QCOMPARE(data("GET", list).value(countKey).toInt(), after);
    // The second try must be refused, and the count read after it shows that the refusal changed
    // nothing.
    QCOMPARE(ask("POST", claim).value("status").toString(), QString("fail"));
    QCOMPARE(data("GET", list).value(countKey).toInt(), after);
}

void TestStandInAccount::lastConfigurationIsAZone()
{
    // The two replies name their fields differently: "productName" here is "name" in the zone
    // list. Id and name have to match on the same zone, so a right id with another zone's name
    // does not pass.
    const QJsonObject last = data("GET", "product/last_product");
    bool found = false;
    for (const QJsonValue zone : data("POST", "product/products").value("list").toArray())
        found |= zone.toObject().value("id").toInt() == last.value("id").toInt()
                 && zone.toObject().value("name").toString() == last.value("productName").toString();
    QVERIFY2(found, qPrintable(last.value("productName").toString()));

    // The zone of the latest session becomes the last one.
    data("POST", "bill/begin?userId=10086&machineId=2041&productId=33&useType=1");
    // Opening the bill is enough; it does not have to be ended first.
    QCOMPARE(data("GET", "product/last_product").value("productName").toString(), QString("尊享配置区"));
}

// ---- real name ----

void TestStandInAccount::realNameIsOneState_data()
{
    QTest::addColumn<QString>("identityCard");
    QTest::addColumn<QString>("realName");
    QTest::addColumn<int>("code"); // 0: verified
    // The two refused rows each spoil one field and keep the other valid, so the code expected can
    // only come from that field.
    QTest::newRow("verified") << "110101199003070018"
                              << "张三" << 0;
    QTest::newRow("a number too short") << "11010119900307"
                                        << "张三" << 40038;
    QTest::newRow("no name") << "110101199003070018"
                             << "" << 40037;
}

// Every user-information reply carries the same "mark"; a successful
// submission sets it, and only once.
void TestStandInAccount::realNameIsOneState()
{
    QFETCH(QString, identityCard);
    QFETCH(QString, realName);
    QFETCH(int, code);
    const QStringList readers = {"user/user/info", "user/user/nowinfo", "user/information"};
    // The demo user starts verified.
    for (const QString& reader : readers)
        QCOMPARE(data("GET", reader).value("mark").toInt(), 1);
    // The details sent are the ones the "verified" row uses, so the refusal is due to the
    // account's state and not to the input.
    QCOMPARE(ask("POST", "user/prefect_info?identityCard=110101199003070018&realName=%E5%BC%A0%E4%B8%89")
                 .value("code")
                 .toInt(),
             40036);

    // Set directly on the account, since the user starts verified and a submission would otherwise
    // be refused as above.
    service->account().setRealNameVerified(false);
    for (const QString& reader : readers)
        QCOMPARE(data("GET", reader).value("mark").toInt(), 0);
    QCOMPARE(data("GET", "user/information").value("realName").toString(), QString());

    // The name is sent as percent-encoded UTF-8. Filling both markers in one call matters: the
    // encoded name contains sequences such as %89, which a further arg() call could take for a
    // marker.
    const QString submission = QStringLiteral("user/prefect_info?identityCard=%1&realName=%2")
                                   .arg(identityCard, QString::fromLatin1(QUrl::toPercentEncoding(realName)));
    const QJsonObject answer = ask("POST", submission);
    if (code != 0) {
        QCOMPARE(answer.value("status").toString(), QString("fail"));
        QCOMPARE(answer.value("code").toInt(), code);
        // A refused submission must leave the state unset in all three replies, and the row ends
        // here.
        for (const QString& reader : readers)
            QCOMPARE(data("GET", reader).value("mark").toInt(), 0);
        return;
    }
    QCOMPARE(answer.value("status").toString(), QString("success"));
    // "data" is plain text in this reply, so it is read from the envelope and not through data().
    QCOMPARE(answer.value("data").toString(), QString("实名认证成功"));
    for (const QString& reader : readers)
        QCOMPARE(data("GET", reader).value("mark").toInt(), 1);
    const QJsonObject information = data("GET", "user/information");
    QCOMPARE(information.value("realName").toString(), QString("张*"));
    // The first four and last four of the 18 characters stay, with ten stars between them. The
    // name keeps only its first character.
    QCOMPARE(information.value("identityCard").toString(), QString("1101**********0018"));
    QCOMPARE(ask("POST", submission).value("code").toInt(), 40036);
}

// Runs the tests under a QCoreApplication, without a GUI. The network requests and
// QSignalSpy::wait() need its event loop. The .moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStandInAccount)
#include "test_standin_account.moc"
