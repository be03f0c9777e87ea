/*
 * Exercises the single AsynMgr instance: its defaults, derived values, debug traces, busy guard,
 * resets, queue cancelling and stored log-in type. All tests share that instance, so init resets
 * it before each one, but some values outlive the reset. Qt Test runs the slots in the order they
 * are declared, and defaults has to stay ahead of the tests that change the node id. Requests go
 * to the fixture's service, which records them for the queue tests to inspect.
 */
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "net/HttpMgr.h"
#include "platform/UserSettings.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using qob::AsynMgr;

class TestAsynMgr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void defaults();
    void tokensReadNoneWhenEmpty();
    void balanceAnnouncedOnEveryStore();
    void restartingDebugLines();
    void idChangesAreTraced_data();
    void idChangesAreTraced();
    void checkRechargeDone_data();
    void checkRechargeDone();
    void pricePerStep_data();
    void pricePerStep();
    void protocolName_data();
    void protocolName();
    void productTier();
    void busyGuardLastsOneInterval();
    void busyGuardRealTime();
    void flagMapAbsentKeyReadsFalse();
    void clearSessionState();
    void resetToDefaultsKeepsSessionAndNetwork();
    void cancelQueueSendsAndClears();
    void cancelQueueWithoutQueueSendsNothing();
    void loginTypeVisibleToAnotherProcess();

private:
    AsynMgr* s() { return AsynMgr::instance(); }
    ServiceFixture m_fixture;
};

// A failure here makes Qt Test skip every test, so none runs without the service.
void TestAsynMgr::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

// The session token survives resetToDefaults and is therefore emptied separately. Clearing the
// recorded requests lets a test count only what it sent itself.
void TestAsynMgr::init()
{
    s()->resetToDefaults();
    s()->setSessionToken(QString());
    m_fixture.service().clearRequests();
}

// The node id of 1 is the initial value, not the work of init: resetToDefaults keeps the node id,
// so this check fails once another test has set one.
void TestAsynMgr::defaults()
{
    QCOMPARE(s(), AsynMgr::instance());
    QCOMPARE(s()->detailId(), QString("26"));
    QCOMPARE(s()->localServerPort(), 8666);
    QCOMPARE(s()->productId(), 26);
    QCOMPARE(s()->nodeId(), 1);
    QCOMPARE(s()->queuePosition(), 1);
    QCOMPARE(s()->price(), QString("0"));
    QCOMPARE(s()->payAmount(), QString("0"));
    QCOMPARE(s()->loginType(), -1);
    QCOMPARE(s()->useType(), 1);
    QCOMPARE(s()->updateMode(), 1);
    QVERIFY(s()->isAutoQuality());
    QVERIFY(!s()->isLoggedIn());
    QVERIFY(!s()->isBusy());
    QCOMPARE(s()->protocolName(), QString("udp"));
}

// An empty token reads back as "0000", both before any is set and after a real one has been
// emptied again.
void TestAsynMgr::tokensReadNoneWhenEmpty()
{
    QCOMPARE(s()->sessionToken(), QString("0000"));
    QCOMPARE(s()->machineAuthToken(), QString("0000"));
    s()->setSessionToken("abc");
    QCOMPARE(s()->sessionToken(), QString("abc"));
    s()->setSessionToken("");
    QCOMPARE(s()->sessionToken(), QString("0000"));
}

// The second store passes the same value and must still emit, so listeners cannot take the signal
// as proof of a change.
void TestAsynMgr::balanceAnnouncedOnEveryStore()
{
    QSignalSpy changed(s(), &AsynMgr::changeBalance);
    s()->setBalance("12");
    s()->setBalance("12");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(s()->balance(), QString("12"));
}

// The success line belongs to the step from true to false. The first call passes false with no
// restart under way and must not produce it.
void TestAsynMgr::restartingDebugLines()
{
    MessageCapture capture;
    s()->setRestarting(false);
    QVERIFY(!capture.contains("用户重启成功"));
    s()->setRestarting(true);
    QVERIFY(capture.contains("用户正在重启"));
    QVERIFY(s()->isRestarting());
    s()->setRestarting(false);
    QVERIFY(capture.contains("用户重启成功"));
}

using IdSetter = void (AsynMgr::*)(const QString&);
using IdGetter = QString (AsynMgr::*)() const;
// Qt Test keeps table cells as meta-type values, so both member pointer types must be declared
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(IdSetter)
Q_DECLARE_METATYPE(IdGetter)

void TestAsynMgr::idChangesAreTraced_data()
{
    QTest::addColumn<IdSetter>("set");
    QTest::addColumn<IdGetter>("get");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("left");
    QTest::newRow("detail page") << &AsynMgr::setDetailId << &AsynMgr::detailId << "用户已经进入31的详情界面"
                                 << "用户已经退出31的详情界面";
    QTest::newRow("billing") << &AsynMgr::setBillingMachineId << &AsynMgr::billingMachineId
                             << "用户已经开始扣费ID为31的机器"
                             << "用户已经结束扣费ID为31的机器";
    QTest::newRow("queue") << &AsynMgr::setQueueMachineId << &AsynMgr::queueMachineId
                           << "用户已经开始排队ID为31的机器"
                           << "用户已经结束排队ID为31的机器";
}

// Leaving names the id that was left, not the empty new one.
void TestAsynMgr::idChangesAreTraced()
{
    QFETCH(IdSetter, set);
    QFETCH(IdGetter, get);
    QFETCH(QString, entered);
    QFETCH(QString, left);
    MessageCapture capture;
    (s()->*set)(QStringLiteral("31"));
    QCOMPARE((s()->*get)(), QStringLiteral("31"));
    // Comparing the whole list also fails on a second or unrelated message, which a search for the
    // text would miss.
    QCOMPARE(capture.messages(), QStringList{entered});
    capture.clear();
    (s()->*set)(QString());
    QCOMPARE((s()->*get)(), QString());
    QCOMPARE(capture.messages(), QStringList{left});
}

// The expected results fit a whole-number comparison in which unreadable text counts as 0. "abc"
// against "5" is 0 to 5, a rise. "5" against "12.5" is 5 to 0, no rise, because the decimal text
// is not read as 12.
void TestAsynMgr::checkRechargeDone_data()
{
    QTest::addColumn<QString>("baseline");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("done");
    QTest::newRow("unchanged") << "100"
                               << "100" << false;
    QTest::newRow("risen") << "99"
                           << "100" << true;
    QTest::newRow("fallen") << "100"
                            << "99" << false;
    QTest::newRow("baseline not a number") << "abc"
                                           << "5" << true;
    QTest::newRow("balance not a number") << "5"
                                          << "12.5" << false;
    QTest::newRow("both not numbers") << ""
                                      << "x" << false;
}

void TestAsynMgr::checkRechargeDone()
{
    QFETCH(QString, baseline);
    QFETCH(QString, balance);
    QFETCH(bool, done);
    s()->setRechargeBaseline(baseline);
    QCOMPARE(s()->checkRechargeDone(balance), done);
}

// The step is a tenth of the price with the fraction cut off: 95 gives 9, not 10, and 9 gives 0.
// Text that is not a number counts as 0.
void TestAsynMgr::pricePerStep_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("step");
    QTest::newRow("95") << "95"
                        << "9";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("not a number") << "x1"
                                  << "0";
    QTest::newRow("under ten") << "9"
                               << "0";
    QTest::newRow("120") << "120"
                         << "12";
}

void TestAsynMgr::pricePerStep()
{
    QFETCH(QString, price);
    QFETCH(QString, step);
    s()->setPrice(price);
    QCOMPARE(s()->pricePerStep(), step);
}

// Numbers outside 0 to 2, negative ones included, fall back to udp.
void TestAsynMgr::protocolName_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "udp";
    QTest::newRow("1") << 1 << "tcp";
    QTest::newRow("2") << 2 << "webrtc";
    QTest::newRow("3") << 3 << "udp";
    QTest::newRow("-1") << -1 << "udp";
}

void TestAsynMgr::protocolName()
{
    QFETCH(int, protocol);
    QFETCH(QString, name);
    s()->setProtocol(protocol);
    QCOMPARE(s()->protocolName(), name);
    // The flag reads "1" after setProtocol in every row, also where the name is udp, the default.
    QCOMPARE(s()->protocolChanged(), QString("1"));
}

// The result is the one-based place of the first tier id equal to the product id, or 0 if none
// matches. With product 26, tiers 5, 26, 0 give 2 and tiers 5, 6, 26 give 3. The ids are zeroed at
// the end so that later tests do not inherit them.
void TestAsynMgr::productTier()
{
    QCOMPARE(s()->productTier(), 0); // all tiers 0, product 26
    s()->productTierIds[0] = 26;
    s()->productTierIds[1] = 26;
    QCOMPARE(s()->productTier(), 1); // first match wins
    s()->productTierIds[0] = 5;
    QCOMPARE(s()->productTier(), 2);
    s()->productTierIds[1] = 6;
    s()->productTierIds[2] = 26;
    QCOMPARE(s()->productTier(), 3);
    s()->productTierIds[0] = s()->productTierIds[1] = s()->productTierIds[2] = 0;
}

// Calls the timer slot directly instead of waiting. No event loop runs in between, so the real
// timer cannot fire and disturb the steps.
void TestAsynMgr::busyGuardLastsOneInterval()
{
    s()->startBusyTimer();
    QVERIFY(s()->isBusy());
    s()->startBusyTimer(); // a second start adds no timer
    s()->on_update_timer();
    QVERIFY(!s()->isBusy());
    s()->on_update_timer(); // no timer: nothing happens
    QVERIFY(!s()->isBusy());
}

// The second start comes at 400 ms, while the guard is still up, and must not extend it. With an
// interval of 500 ms the guard ends near 500, whereas a restart would move that to 900. The lower
// bound of 475 leaves room for a timer firing 5 percent early, as Qt's coarse timers may.
void TestAsynMgr::busyGuardRealTime()
{
    QElapsedTimer clock;
    clock.start();
    s()->startBusyTimer();
    // qWait keeps the event loop running, so the timer could fire during the wait; a plain sleep
    // would hold it back.
    QTest::qWait(400);
    s()->startBusyTimer();
    QVERIFY(s()->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!s()->isBusy(), 2000);
    // One interval from the first start; a renewed guard would last to 900 ms.
    QVERIFY2(clock.elapsed() >= 475 && clock.elapsed() < 850, qPrintable(QString::number(clock.elapsed())));
}

void TestAsynMgr::flagMapAbsentKeyReadsFalse()
{
    // The key is removed first because reading through operator[] inserts a missing key with
    // false. The contains check below confirms that insertion.
    s()->flagMap.remove("moneyLine");
    QCOMPARE(s()->flagMap["moneyLine"], false);
    QVERIFY(s()->flagMap.contains("moneyLine"));
    s()->flagMap["onPrefectInfo"] = true;
    QVERIFY(s()->flagMap["onPrefectInfo"]);
}

// The queue position ends at 0 here, unlike the 1 it has by default.
void TestAsynMgr::clearSessionState()
{
    s()->setBillNo("B1");
    s()->setConnected(true);
    s()->setClientClosing(true);
    s()->setQueueMachineId("31");
    s()->setQueuePosition(4);
    s()->setDiscountConnect(true);
    s()->setDiscountSwitch(true);
    s()->clearSessionState();
    QCOMPARE(s()->billNo(), QString());
    QVERIFY(!s()->isConnected() && !s()->isClientClosing());
    QCOMPARE(s()->queueMachineId(), QString());
    QCOMPARE(s()->queuePosition(), 0);
    QVERIFY(!s()->isDiscountConnect() && !s()->isDiscountSwitch());
}

// Separates what a reset keeps (token, node id, network state, bill number, balance) from what it
// returns to defaults (log-in flag, product, detail id, log-in type, busy guard). The log-in type
// drops to -1 in memory only, so the reset must not write that value to the user settings.
void TestAsynMgr::resetToDefaultsKeepsSessionAndNetwork()
{
    s()->setSessionToken("tk");
    s()->setNodeId(7);
    s()->setNetworkOnline(true);
    s()->setBillNo("B9");
    s()->setBalance("50");
    s()->setLoggedIn(true);
    s()->setProductId(31);
    s()->setDetailId("31");
    s()->setLoginType(1);
    s()->startBusyTimer();
    s()->resetToDefaults();
    QCOMPARE(s()->sessionToken(), QString("tk"));
    QCOMPARE(s()->nodeId(), 7);
    QVERIFY(s()->isNetworkOnline());
    QCOMPARE(s()->billNo(), QString("B9"));
    QCOMPARE(s()->balance(), QString("50"));
    QVERIFY(!s()->isLoggedIn());
    QCOMPARE(s()->productId(), 26);
    QCOMPARE(s()->detailId(), QString("26"));
    QCOMPARE(s()->loginType(), -1);
    QVERIFY(!s()->isBusy());
    // The stored log-in type is left as it was.
    QCOMPARE(platform::openUserSettings()->value("logintype").toInt(), 1);
}

void TestAsynMgr::cancelQueueSendsAndClears()
{
    // The spy has to exist before the request goes out, or an early reply would be missed.
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    s()->setNodeId(3);
    s()->setQueueMachineId("31");
    s()->cancelQueue("tk-q");
    // The queue id is cleared at once, without waiting for the service to answer.
    QCOMPARE(s()->queueMachineId(), QString());
    // Waiting for the reply ensures that the service has received the request before its record is
    // read.
    QTRY_COMPARE(replies.count(), 1);
    const auto sent = m_fixture.service().requestsFor("/orvessa/machine/cancel");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().verb, QByteArray("POST"));
    // The token sent is the argument of cancelQueue; the session token is empty in this test.
    QCOMPARE(sent.first().header("token"), QByteArray("tk-q"));
    // productId carries the queued machine's id, 31, not the current product id, which init has
    // set to 26.
    QCOMPARE(sent.first().queryValue("productId"), QString("31"));
    QCOMPARE(sent.first().queryValue("nodeId"), QString("3"));
}

// With an empty queue id the call must neither reach the service nor leave a request pending in
// HttpMgr.
void TestAsynMgr::cancelQueueWithoutQueueSendsNothing()
{
    s()->setQueueMachineId(QString());
    s()->cancelQueue("tk-q");
    QVERIFY(m_fixture.nothingSent());
    QVERIFY(qob::HttpMgr::instance()->hasNoPending());
}

// The child process opens the user settings itself and prints the value, so this passes only if
// setLoginType has made the value visible outside this process by the time the child reads it.
// Reading it back here could be satisfied by a cached copy.
void TestAsynMgr::loginTypeVisibleToAnotherProcess()
{
    s()->setLoginType(2);
    QCOMPARE(s()->loginType(), 2);
    QProcess probe;
    probe.start(SETTINGS_PROBE, {"logintype"});
    QVERIFY(probe.waitForFinished(10000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), QString("2"));
}

// The guiless main still creates a QCoreApplication, whose event loop the timer and network tests
// depend on.
QTEST_GUILESS_MAIN(TestAsynMgr)
#include "test_asynmgr.moc"
