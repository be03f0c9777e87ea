// The home page's zones against the stand-in: the product list's time-package
// lock, the zone press, the deployment detail with its prices and the billing
// model replies.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/ScrollText.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include <QLabel>
#include <QtTest>

using testsupport::DispatchedReplies;
using testsupport::ModalDriver;
using Texts = QMap<QString, QString>;

// Lets the map serve as a test data column, with label object names as keys and expected texts as
// values. The alias matters: written out, the type's comma would split it into two macro
// arguments.
Q_DECLARE_METATYPE(Texts)

namespace {

// badgeCount() compares the whole style sheet with this text, so it has to match what the window
// sets character for character.
const char* const kBadge = "border-image: url(:/ui/pic_time.png);";
// Object names in zone order: the index is the one used for zoneProductIds, so 0 is standard, 1
// professional and 2 premium. The lookups use the found button directly, so the names must exist
// in the form.
const char* const kZoneNames[3] = {"With_low_bt", "professional_bt", "Honour_enjoy_bt"};

// Builds a product list reply from pairs of id and status. {{41, 1}, {42, 3}} gives two entries,
// the second with status 3, the value that locks a zone. A comma goes before each entry except the
// first, which is recognised by the list still being empty.
QByteArray productList(std::initializer_list<std::pair<int, int>> entries)
{
    QByteArray list;
    for (const auto& entry : entries)
        list += (list.isEmpty() ? "" : ",") + QByteArray(R"({"id":)") + QByteArray::number(entry.first)
                + R"(,"name":"区","status":)" + QByteArray::number(entry.second) + "}";
    return R"({"status":"success","code":200,"message":"ok","data":{"list":[)" + list + "]}}";
}

// The data is pasted in as raw JSON, so a test can pass an object, an array, null or a quoted
// string to try shapes the window has to turn down.
QByteArray success(const QByteArray& data)
{
    return R"({"status":"success","code":200,"message":"ok","data":)" + data + "}";
}

// The message is placed between quotes without escaping, so it must hold no quote or backslash.
// The reply has no data member.
QByteArray fail(int code, const QByteArray& message)
{
    return R"({"status":"fail","code":)" + QByteArray::number(code) + R"(,"message":")" + message + R"("})";
}

// Every badge a lock ever put on a zone button and that still lives.
int badgeCount(Brevanta& window)
{
    // Counts among the buttons' children rather than looking at zoneBadge, because a badge left
    // over from an earlier lock would no longer be reachable through that pointer.
    int count = 0;
    for (const char* name : kZoneNames)
        for (QLabel* label : window.findChild<QPushButton*>(name)->findChildren<QLabel*>())
            count += label->styleSheet() == QLatin1String(kBadge) ? 1 : 0;
    return count;
}

} // namespace

// One window serves all tests, and init() puts it back to a signed-in, unlocked home page before
// each row. Tests about how a reply is read hand it over with reply(); tests about requests script
// the service, act on the window and wait for the dispatched reply.
class TestBrevantaZones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void productListLocksAndUnlocks_data();
    void productListLocksAndUnlocks();
    void repeatedLocksLeaveOneBadgeAndOneCaption();
    void refreshTimerAsksUntilTheLockEnds();
    void loggedOutViewUnlocks();

    void zonePress_data();
    void zonePress();
    void zonePressKeepsTheModelChoiceUnderAPackage();
    void gameDetailSwitchesToTheGamePage();

    void deploymentDetail_data();
    void deploymentDetail();
    void deploymentDetailResetsTheBillingModel();
    void deploymentDetailFillsAndEmptiesTheHardwareLists();
    void hardwareValuesShowWhole();

    void billingModel_data();
    void billingModel();

private:
    // Calls the window's slot directly, without the network, so the tests can check the effects as
    // soon as this returns.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    testsupport::ServiceFixture fixture;
    // Declared after the fixture so that it is destroyed before the service.
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaZones::initTestCase()
{
    // Done before the window is built, since hardwareValuesShowWhole() measures texts in the fonts
    // the labels really get.
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    // Starts watching before the window is shown: waiting for exposure runs the event loop, and a
    // reply handled during that wait has to count as well.
    const DispatchedReplies dispatched(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up product list lands now, not in the middle of a test.
    QVERIFY(dispatched.wait(qob::MsgProductProducts));
    // Nothing here may reach a real node.
    window->latencyProbe = [](const QStringList& addresses, QObject*, const nodechoice::LatenciesDone& done) {
        // Answers at once with one default entry per address, so the result has the length the
        // caller asked about.
        done(nodechoice::Latencies(addresses.size()));
    };
}

void TestBrevantaZones::init()
{
    // Runs before each data row too. Requests are cleared because several tests count them
    // exactly, and scripts because a leftover one would answer the next test.
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    auto* state = qob::AsynMgr::instance();
    // Signed in with a known token, which the request checks compare, and with use type 1, normal
    // billing.
    state->setLoggedIn(true);
    state->setSessionToken(QStringLiteral("tok-zones-5"));
    state->setUseType(1);
    // An unlocking list: it removes whatever lock the previous test left and stores the ids 31, 32
    // and 33, which later rows rely on when a reply leaves a zone out.
    reply(qob::MsgProductProducts, productList({{31, 1}, {32, 1}, {33, 1}}));
    // Keeps a tick from sending a request in the middle of a test; a test that needs the timer
    // starts it itself.
    window->productRefreshTimer->stop();
    window->ui.stackedWidget_3->setCurrentIndex(0);
    window->ui.label_64->show();
}

void TestBrevantaZones::productListLocksAndUnlocks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("ids");
    // -1: unlocked.
    QTest::addColumn<int>("badged");

    QTest::newRow("no zone in a package")
        << productList({{41, 1}, {42, 2}, {43, 0}}) << QList<int>{41, 42, 43} << -1;
    // Status 3 on the third entry puts the badge on index 2; the statuses 0, 1 and 2 of the row
    // above lock nothing.
    QTest::newRow("premium alone") << productList({{41, 1}, {42, 1}, {43, 3}}) << QList<int>{41, 42, 43} << 2;
    QTest::newRow("standard alone") << productList({{41, 3}, {42, 1}, {43, 1}}) << QList<int>{41, 42, 43}
                                    << 0;
    // Zones 0 and 1 both have status 3, yet there is one badge and it goes to index 1. The next
    // row shows the same with premium locked as well.
    QTest::newRow("standard and professional: professional wins")
        << productList({{41, 3}, {42, 3}, {43, 1}}) << QList<int>{41, 42, 43} << 1;
    QTest::newRow("all three: professional wins")
        << productList({{41, 3}, {42, 3}, {43, 3}}) << QList<int>{41, 42, 43} << 1;
    // The third zone is missing from the reply, so it keeps 33 from init() instead of falling to
    // 0.
    QTest::newRow("two entries: premium keeps its id")
        << productList({{41, 1}, {42, 1}}) << QList<int>{41, 42, 33} << -1;
    QTest::newRow("fourth entry ignored")
        << productList({{41, 1}, {42, 1}, {43, 1}, {44, 3}}) << QList<int>{41, 42, 43} << -1;
    // Ids are read as JSON numbers, so "41" becomes 0, the id zonePress() treats as maintenance.
    // The two zones not in the reply keep 32 and 33.
    QTest::newRow("id as a string reads 0, maintenance")
        << QByteArray(R"({"status":"success","data":{"list":[{"id":"41","status":1}]}})")
        << QList<int>{0, 32, 33} << -1;
    // The id is a proper number and is stored, but the status "3" does not count as 3, so no lock
    // begins.
    QTest::newRow("status as a string is no lock")
        << QByteArray(R"({"status":"success","data":{"list":[{"id":41,"status":"3"}]}})")
        << QList<int>{41, 32, 33} << -1;
}

// Feeds one product list and checks both outcomes: without a lock everything is enabled and the
// timer stops; with one, a single zone stays usable and the timer runs on.
void TestBrevantaZones::productListLocksAndUnlocks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, ids);
    QFETCH(int, badged);
    // As a session's tear-down leaves it.
    window->productRefreshTimer->start();

    reply(qob::MsgProductProducts, bytes);

    Ui_BrevantaClass& ui = window->ui;
    auto* state = qob::AsynMgr::instance();
    // The ids are kept twice, in the window and in the shared state, and the two copies have to
    // agree.
    QCOMPARE(QList<int>({window->zoneProductIds[0], window->zoneProductIds[1], window->zoneProductIds[2]}),
             ids);
    QCOMPARE(QList<int>({state->productTierIds[0], state->productTierIds[1], state->productTierIds[2]}), ids);
    // Same order as the ids, so a zone number can index both.
    QPushButton* zones[3] = {ui.With_low_bt, ui.professional_bt, ui.Honour_enjoy_bt};
    if (badged < 0) {
        // The timer was started above, so finding it stopped shows that the unlocking reply ended
        // it.
        QVERIFY(!window->productRefreshTimer->isActive());
        QCOMPARE(badgeCount(*window), 0);
        for (QPushButton* button : {zones[0], zones[1], zones[2], ui.game_library_bt, ui.pushButton_10})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        // The caption label does not exist until the first lock, hence the null check; after that
        // it is only hidden.
        QVERIFY(!window->tickerLabel || !window->tickerLabel->isVisible());
        return;
    }
    QVERIFY(window->productRefreshTimer->isActive());
    QVERIFY(window->zoneBadge);
    QCOMPARE(window->zoneBadge->parentWidget(), zones[badged]);
    QCOMPARE(window->zoneBadge->geometry(), QRect(322, 0, 79, 78));
    QVERIFY(window->zoneBadge->isVisible());
    QCOMPARE(badgeCount(*window), 1);
    for (int zone = 0; zone < 3; ++zone) {
        // The zone with the package stays enabled and the others are greyed. With the badge on 2,
        // zones 0 and 1 carry the pictures configure1 and configure2, since picture numbers start
        // at 1.
        QCOMPARE(zones[zone]->isEnabled(), zone == badged);
        if (zone != badged)
            QCOMPARE(
                zones[zone]->styleSheet(),
                QStringLiteral("border-image: url(:/ui/pic_home_configure%1_disabled.png);").arg(zone + 1));
    }
    QVERIFY(!ui.game_library_bt->isEnabled());
    QCOMPARE(ui.game_library_bt->styleSheet(),
             QStringLiteral("border-image: url(:/ui/pic_home_configure4_disabled.png);"));
    // The greyed game-library card, not the log-in window's success mark.
    const QImage greyCard(QStringLiteral(":/ui/pic_home_configure4_disabled.png"));
    // Comparing with the normal card's size also catches a missing picture, because an image that
    // fails to load has an empty size.
    QCOMPARE(greyCard.size(), QImage(QStringLiteral(":/ui/pic_home_configure4_n.png")).size());
    QVERIFY(greyCard != QImage(QStringLiteral(":/ui/login_success.png")));
    QVERIFY(!ui.pushButton_10->isEnabled());
    QCOMPARE(ui.pushButton_10->styleSheet(), QStringLiteral("border-image: url(:/ui/btn_home_n.png);"));
    QVERIFY(window->tickerLabel && window->tickerLabel->isVisible());
    QCOMPARE(window->tickerLabel->geometry(), QRect(990, 80, 260, 20));
    QCOMPARE(window->tickerLabel->font().pixelSize(), 18);
    QVERIFY(window->tickerTimer->isActive());
    QCOMPARE(window->tickerTimer->interval(), 500);
}

// Locks over and over on changing zones and counts labels, so that a badge or caption left behind
// by any round shows up in the totals.
void TestBrevantaZones::repeatedLocksLeaveOneBadgeAndOneCaption()
{
    // Taken after init() has unlocked the window, so no badge is part of this number.
    const int labelsBefore = window->findChildren<QLabel*>().size();
    // The caption label is made by the first lock ever and then kept.
    const int caption = window->tickerLabel ? 0 : 1;
    // Even rounds lock premium alone; odd rounds lock professional as well, which wins. The badge
    // therefore changes zone each round, and round 9, the last, is odd and ends on professional.
    for (int round = 0; round < 10; ++round)
        reply(qob::MsgProductProducts, productList({{31, 1}, {32, round % 2 ? 3 : 1}, {33, 3}}));
    QCOMPARE(badgeCount(*window), 1);
    // The last reply locked on the professional zone.
    QCOMPARE(window->zoneBadge->parentWidget(), window->ui.professional_bt);
    // Ten locks may add one badge, plus the caption if this test made it.
    QCOMPARE(window->findChildren<QLabel*>().size(), labelsBefore + caption + 1);

    reply(qob::MsgProductProducts, productList({{31, 1}, {32, 1}, {33, 1}}));
    QCOMPARE(badgeCount(*window), 0);
    QVERIFY(!window->zoneBadge);
    QVERIFY(!window->tickerLabel->isVisible());
    QVERIFY(!window->tickerTimer->isActive());
    const QPushButton* tiles[4] = {window->ui.With_low_bt, window->ui.professional_bt,
                                   window->ui.Honour_enjoy_bt, window->ui.game_library_bt};
    // The fourth tile is the game library, whose pictures continue the zones' numbering: n = 3
    // gives configure4.
    for (int n = 0; n < 4; ++n) {
        QVERIFY(tiles[n]->isEnabled());
        const QString style = tiles[n]->styleSheet();
        QVERIFY2(
            style.contains(QStringLiteral("border-image: url(:/ui/pic_home_configure%1_n.png)").arg(n + 1))
                && style.contains(
                    QStringLiteral(":hover{border-image: url(:/ui/pic_home_configure%1_p.png)").arg(n + 1))
                && style.contains(
                    QStringLiteral(":pressed{border-image: url(:/ui/pic_home_configure%1_p.png)").arg(n + 1))
                && style.contains("border-radius:2px"),
            qPrintable(style));
    }
    QVERIFY(window->ui.pushButton_10->isEnabled());
    QCOMPARE(window->ui.pushButton_10->styleSheet(),
             QStringLiteral("border-image: url(:/ui/btn_home_Use.png);"));
    // findChildren() finds hidden labels too, so the badge has to be gone, not merely hidden, for
    // the count to drop by one.
    QCOMPARE(window->findChildren<QLabel*>().size(), labelsBefore + caption);
}

// Follows the timer through a locked answer, which keeps it running, and an unlocked one, which
// stops it. The ticks are raised by hand, so the test need not wait a minute for each.
void TestBrevantaZones::refreshTimerAsksUntilTheLockEnds()
{
    QCOMPARE(window->productRefreshTimer->interval(), 60000);
    // init() stopped the timer, and the check after the first answer needs it running.
    window->productRefreshTimer->start();
    fixture.service().script(
        "/orvessa/product/products",
        standin::Reply::raw(productList({{31, 1}, {32, 3}, {33, 1}}), "application/json"));
    DispatchedReplies dispatched(window.get());
    // A tick of the 60 s timer.
    QVERIFY(QMetaObject::invokeMethod(window->productRefreshTimer, "timeout"));
    QVERIFY(dispatched.wait(qob::MsgProductProducts));
    QCOMPARE(fixture.service().requestsFor("/orvessa/product/products").size(), 1);
    QVERIFY(window->productRefreshTimer->isActive());
    QCOMPARE(badgeCount(*window), 1);

    // Without this the second wait could be met by the reply already counted, and the checks would
    // run before the unlocking answer is handled.
    dispatched.clear();
    fixture.service().script(
        "/orvessa/product/products",
        standin::Reply::raw(productList({{31, 1}, {32, 1}, {33, 1}}), "application/json"));
    QVERIFY(QMetaObject::invokeMethod(window->productRefreshTimer, "timeout"));
    QVERIFY(dispatched.wait(qob::MsgProductProducts));
    QVERIFY(!window->productRefreshTimer->isActive());
    QCOMPARE(badgeCount(*window), 0);
}

// Puts a lock and several widgets into the opposite of the signed-out state first, so that each
// check shows a change made by resetLoggedOutView().
void TestBrevantaZones::loggedOutViewUnlocks()
{
    reply(qob::MsgProductProducts, productList({{31, 3}, {32, 1}, {33, 1}}));
    Ui_BrevantaClass& ui = window->ui;
    ui.widget_20->show();
    ui.widget_15->hide();
    ui.RW_bt->show();
    ui.stackedWidget_2->setCurrentIndex(0);
    ui.stackedWidget_9->setCurrentIndex(1);
    // The reset must clear this flag as well as the widgets.
    window->popupActivityRequested = true;

    window->resetLoggedOutView();

    QVERIFY(ui.widget_20->isHidden());
    QVERIFY(!ui.widget_15->isHidden());
    for (QWidget* button : std::initializer_list<QWidget*>{ui.pushButton_2, ui.pushButton_13, ui.DuiHuanbt,
                                                           ui.QianDaobt, ui.RW_bt, ui.SC_bt, ui.ZhouKabt})
        QVERIFY2(button->isHidden(), qPrintable(button->objectName()));
    QCOMPARE(ui.stackedWidget_2->currentIndex(), 1);
    QCOMPARE(ui.stackedWidget_9->currentIndex(), 0);
    QVERIFY(!window->popupActivityRequested);
    // No product list arrives here; the reset itself has to lift the lock set at the start of the
    // test.
    QCOMPARE(badgeCount(*window), 0);
    QVERIFY(ui.professional_bt->isEnabled() && ui.game_library_bt->isEnabled()
            && ui.pushButton_10->isEnabled());
}

// Each row gives a zone its product id, with 0 for maintenance, and the page of stackedWidget_6
// that belongs to the zone: 1, 4 and 0 for the three zones in order.
void TestBrevantaZones::zonePress_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("productId");
    // Empty: the zone page opens.
    QTest::addColumn<QString>("maintenance");
    QTest::addColumn<int>("titlePage");

    QTest::newRow("standard") << 0 << true << 31 << QString() << 1;
    QTest::newRow("professional") << 1 << true << 32 << QString() << 4;
    QTest::newRow("premium") << 2 << true << 33 << QString() << 0;
    QTest::newRow("standard in maintenance")
        << 0 << true << 0 << QStringLiteral("标准配置区维护中，敬请期待") << 1;
    QTest::newRow("professional in maintenance")
        << 1 << true << 0 << QStringLiteral("专业配置区维护中，敬请期待") << 4;
    QTest::newRow("premium in maintenance")
        << 2 << true << 0 << QStringLiteral("尊享配置区维护中，敬请期待") << 0;
    QTest::newRow("signed out") << 1 << false << 32 << QString() << 4;
    // Being signed out is decided before maintenance: the id is 0, yet no notice is expected, only
    // the log-in window.
    QTest::newRow("signed out, in maintenance") << 2 << false << 0 << QString() << 0;
}

// Clicks a zone and checks one of three results: the zone page with its two requests, the
// maintenance notice, or the log-in window. The last two leave the page and the stored product id
// as they were.
void TestBrevantaZones::zonePress()
{
    QFETCH(int, zone);
    QFETCH(bool, loggedIn);
    QFETCH(int, productId);
    QFETCH(QString, maintenance);
    QFETCH(int, titlePage);

    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(loggedIn);
    // No row uses 26 as a zone's id, so finding it afterwards proves a refused press did not store
    // one.
    state->setProductId(26);
    window->zoneProductIds[zone] = productId;
    // Starts from another value because the press must set "7" in all rows, including those that
    // open no page.
    window->moduleCode = QStringLiteral("8");
    window->ui.stackedWidget_7->setCurrentIndex(0);
    // No node names: their reply asks for nothing more.
    fixture.service().script("/orvessa/machine/getNetWorkServer",
                             standin::Reply::raw(success("[]"), "application/json"));
    const DispatchedReplies dispatched(window.get());

    // The handler has to be in place before the click: a modal box runs its own event loop, so
    // click() does not return until the box is closed.
    ModalDriver driver;
    QStringList seen;
    if (!maintenance.isEmpty())
        driver.onNextModal([&](QWidget* box) {
            seen = ModalDriver::texts(box);
            qobject_cast<QDialog*>(box)->reject();
        });
    window->findChild<QPushButton*>(kZoneNames[zone])->click();

    Ui_BrevantaClass& ui = window->ui;
    QCOMPARE(window->moduleCode, QStringLiteral("7"));
    const bool opens = loggedIn && maintenance.isEmpty();
    if (!maintenance.isEmpty()) {
        QVERIFY(driver.allHandled());
        QVERIFY2(seen.contains(maintenance), qPrintable(seen.join('|')));
    }
    if (!opens) {
        // Neither the nodes nor the detail are asked for; the page stays home.
        QCOMPARE(ui.stackedWidget_3->currentIndex(), 0);
        QVERIFY(!ui.label_64->isHidden());
        QCOMPARE(state->productId(), 26);
        // The log-in window asks for its captcha once it is up, which can come
        // after the marker on a loaded machine.
        if (!loggedIn)
            QTRY_VERIFY_WITH_TIMEOUT(
                !fixture.service().requestsFor("/orvessa/user/user/verification-code").isEmpty(), 30000);
        QVERIFY(fixture.marker());
        QStringList paths;
        for (const standin::Request& request : fixture.service().requests())
            paths << QString::fromLatin1(request.path);
        // The order of arrival is not part of the contract. Sorting puts the machine path before
        // the user path, which is also the order in which the expected list is built.
        paths.sort();
        // A refused press still sends this one request, whether the user is signed in or not.
        QStringList expected{QStringLiteral("/orvessa/machine/cancel")};
        if (!loggedIn) {
            // The log-in window opens instead, and asks for its captcha.
            QVERIFY(window->phoneLoginDialog && window->phoneLoginDialog->isVisible());
            // Removed and cleared here so that the next row cannot mistake this dialog for one of
            // its own.
            delete window->phoneLoginDialog;
            window->phoneLoginDialog = nullptr;
            expected << QStringLiteral("/orvessa/user/user/verification-code");
        }
        QCOMPARE(paths, expected);
        return;
    }
    QCOMPARE(ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(ui.stackedWidget_4->currentIndex(), 0);
    QCOMPARE(ui.stackedWidget_6->currentIndex(), titlePage);
    QVERIFY(ui.label_64->isHidden());
    QCOMPARE(ui.stackedWidget_7->currentIndex(), 1);
    QCOMPARE(state->productId(), productId);

    // Both replies are handled before the next test begins.
    QVERIFY(dispatched.wait(qob::MsgMachineNetWorkServerNames));
    QVERIFY(dispatched.wait(qob::MsgProductDeployDetail));
    QCOMPARE(fixture.service().requestsFor("/orvessa/machine/getNetWorkServer").size(), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/product/product_deploy_detail").size(), 1);
    const standin::Request names = fixture.service().requestsFor("/orvessa/machine/getNetWorkServer").first();
    const standin::Request detail =
        fixture.service().requestsFor("/orvessa/product/product_deploy_detail").first();
    // A POST, but the product id travels in the query, as it does for the GET below.
    QCOMPARE(names.verb, QByteArray("POST"));
    QCOMPARE(names.path, QByteArray("/orvessa/machine/getNetWorkServer"));
    QCOMPARE(names.queryValue("productId"), QString::number(productId));
    // The node names are asked for without the session token; the deployment detail carries it in
    // a header.
    QVERIFY(!names.hasHeader("token"));
    QCOMPARE(detail.verb, QByteArray("GET"));
    QCOMPARE(detail.path, QByteArray("/orvessa/product/product_deploy_detail"));
    QCOMPARE(detail.queryValue("productId"), QString::number(productId));
    QCOMPARE(detail.header("token"), QByteArray("tok-zones-5"));
}

// With use type 2 the press leaves stackedWidget_7 on page 0, where the press in zonePress() moves
// it to 1. The change to page 1 comes later, with the detail reply.
void TestBrevantaZones::zonePressKeepsTheModelChoiceUnderAPackage()
{
    qob::AsynMgr::instance()->setUseType(2);
    window->ui.stackedWidget_7->setCurrentIndex(0);
    fixture.service().script("/orvessa/machine/getNetWorkServer",
                             standin::Reply::raw(success("[]"), "application/json"));
    const DispatchedReplies dispatched(window.get());
    window->ui.professional_bt->click();
    // Read before the event loop runs again, so these two checks see the press alone and not the
    // replies to it.
    QCOMPARE(window->ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(window->ui.stackedWidget_7->currentIndex(), 0);
    QVERIFY(dispatched.wait(qob::MsgMachineNetWorkServerNames));
    QVERIFY(dispatched.wait(qob::MsgProductDeployDetail));
    // The detail then starts over on normal billing.
    QCOMPARE(qob::AsynMgr::instance()->useType(), 1);
    QCOMPARE(window->ui.stackedWidget_7->currentIndex(), 1);
}

// The game page shares the outer page 1 with the zones; page 4 of the inner stack tells it from a
// zone's page 0.
void TestBrevantaZones::gameDetailSwitchesToTheGamePage()
{
    window->on_jumpdetailspagevideo();
    QVERIFY(window->ui.label_64->isHidden());
    QCOMPARE(window->ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 4);
}

// Each row lists only the labels it cares about. The price column is what ends up in the shared
// state, and priceStack is the page expected in both price stacks, 1 when the reply has a card
// type other than 0.
void TestBrevantaZones::deploymentDetail_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("priceStack");

    const QStringList discountShown{"label_113", "label_153", "label_94", "label_97", "label_155"};
    const QStringList discountHidden{"label_53", "label_152"};
    // A positive originalPrice is the discounted price: 8 is stored and shown beside the list
    // price 10. The discountPrice of 6 is not used here. The hidden labels get their texts too.
    QTest::newRow("discounted") << QByteArray(
        R"({"price":10,"originalPrice":8,"discountPrice":6,"cardType":0})")
                                << Texts{{"label_113", "10云币/小时"}, {"label_153", "10云币/小时"},
                                         {"label_53", "10云币/小时"},  {"label_152", "10云币/小时"},
                                         {"label_97", "8云币/小时"},   {"label_155", "8云币/小时"},
                                         {"label_94", "折后价："}}
                                << discountShown << discountHidden << "8" << 0;
    // An originalPrice of 0 means no discount, so 10 is stored, label_155 shows a slash and the
    // discount labels are hidden.
    QTest::newRow("no discount") << QByteArray(R"({"price":10,"originalPrice":0,"cardType":0})")
                                 << Texts{{"label_53", "10云币/小时"},
                                          {"label_152", "10云币/小时"},
                                          {"label_155", "/"},
                                          {"label_153", "10云币/小时"}}
                                 << QStringList{"label_53", "label_153"}
                                 << QStringList{"label_94", "label_97", "label_113", "label_152"} << "10"
                                 << 0;
    // Prices are read as numbers, so the string "10" counts as 0, and that 0 is both shown and
    // stored.
    QTest::newRow("price sent as a string")
        << QByteArray(R"({"price":"10","originalPrice":0})") << Texts{{"label_53", "0云币/小时"}}
        << QStringList{"label_53"} << QStringList{} << "0" << 0;
    // The string "8" reads as 0 as well, which for this field means no discount, so the price of
    // 12 applies.
    QTest::newRow("discounted price as a string is no discount")
        << QByteArray(R"({"price":12,"originalPrice":"8"})")
        << Texts{{"label_53", "12云币/小时"}, {"label_155", "/"}} << QStringList{"label_53"}
        << QStringList{"label_97"} << "12" << 0;
    // Card type 2 gives the weekly caption, 3 the monthly and 4 the quarterly one. The duration
    // and the end date are each written to two labels.
    QTest::newRow("weekly card") << QByteArray(
        R"({"price":10,"originalPrice":0,"cardType":2,"cycleDuration":300,"useEndTime":"2026-12-31"})")
                                 << Texts{{"label_116", "周卡余额："}, {"label_117", "300分钟"},
                                          {"label_159", "300分钟"},    {"label_118", "2026-12-31"},
                                          {"label_157", "2026-12-31"}, {"label_124", "10云币/小时"}}
                                 << QStringList{} << QStringList{} << "10" << 1;
    // A card and a discount go together: the card page is shown, while 7 rather than 10 is stored
    // as the price.
    QTest::newRow("monthly card, discounted")
        << QByteArray(R"({"price":10,"originalPrice":7,"cardType":3,"cycleDuration":60})")
        << Texts{{"label_116", "月卡余额："}, {"label_117", "60分钟"}, {"label_97", "7云币/小时"}}
        << QStringList{} << QStringList{} << "7" << 1;
    // No duration was sent, so it reads as 0 and still gets its unit.
    QTest::newRow("quarterly card") << QByteArray(R"({"price":10,"cardType":4})")
                                    << Texts{{"label_116", "季卡余额："}, {"label_117", "0分钟"}}
                                    << QStringList{} << QStringList{} << "10" << 1;
    // Type 1 switches to the card page but has no caption of its own, so the text the test put
    // there beforehand stays.
    QTest::newRow("card type 1 keeps the caption")
        << QByteArray(R"({"price":10,"cardType":1})") << Texts{{"label_116", "旧标题"}} << QStringList{}
        << QStringList{} << "10" << 1;
    QTest::newRow("periods shown as they come")
        << QByteArray(R"({"price":5,"discountBeginTime":"12:00","discountEndTime":"15:00"})")
        << Texts{{"label_59", "12:00-15:00"}} << QStringList{} << QStringList{} << "5" << 0;
    // The text is begin, hyphen, end; with both missing only the hyphen is left.
    QTest::newRow("no periods: a lone hyphen") << QByteArray(R"({"price":5})") << Texts{{"label_59", "-"}}
                                               << QStringList{} << QStringList{} << "5" << 0;
}

// Sets the caption, the stacks and the price to values the reply should replace, sends one detail
// reply and compares labels, visibility, price and pages.
void TestBrevantaZones::deploymentDetail()
{
    QFETCH(QByteArray, data);
    QFETCH(Texts, texts);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QString, price);
    QFETCH(int, priceStack);
    window->ui.label_116->setText(QStringLiteral("旧标题"));
    // Starts both stacks on the other page, so the final check needs a real switch: a row
    // expecting 1 begins on 0.
    window->ui.stackedWidget_13->setCurrentIndex(1 - priceStack);
    window->ui.stackedWidget_15->setCurrentIndex(1 - priceStack);
    qob::AsynMgr::instance()->setPrice(QStringLiteral("99"));

    reply(qob::MsgProductDeployDetail, success(data));

    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QCOMPARE(window->findChild<QLabel*>(it.key())->text(), it.value());
    // isHidden() reads the label's own flag, so it works even while the page around the label is
    // not the current one; isVisible() would be false there.
    for (const QString& name : shown)
        QVERIFY2(!window->findChild<QLabel*>(name)->isHidden(), qPrintable(name));
    for (const QString& name : hidden)
        QVERIFY2(window->findChild<QLabel*>(name)->isHidden(), qPrintable(name));
    QCOMPARE(qob::AsynMgr::instance()->price(), price);
    QCOMPARE(window->ui.stackedWidget_13->currentIndex(), priceStack);
    QCOMPARE(window->ui.stackedWidget_15->currentIndex(), priceStack);
}

// A valid detail puts billing back to normal, while an unusable one must leave the user's choice
// and the price alone.
void TestBrevantaZones::deploymentDetailResetsTheBillingModel()
{
    auto* state = qob::AsynMgr::instance();
    // Sets the baseline: the discounted price 8, which the unusable replies must not change, and a
    // duration kept as the text "45".
    reply(qob::MsgProductDeployDetail, success(R"({"price":10,"originalPrice":8,"cycleDuration":45})"));
    QCOMPARE(window->cycleCardDuration, QStringLiteral("45"));

    state->setUseType(2);
    window->ui.radioButton_9->setChecked(true);
    window->ui.stackedWidget_7->setCurrentIndex(0);
    // Three ways to be unusable: a failure status, data that is an array instead of an object, and
    // bytes that are not JSON.
    for (const QByteArray& bytes : {fail(50007, "busy"), success("[1,2]"), QByteArray("not json")}) {
        reply(qob::MsgProductDeployDetail, bytes);
        // Nothing changes.
        QCOMPARE(state->useType(), 2);
        QCOMPARE(state->price(), QStringLiteral("8"));
        QVERIFY(window->ui.radioButton_9->isChecked());
    }

    reply(qob::MsgProductDeployDetail, success(R"({"price":10})"));
    QCOMPARE(state->useType(), 1);
    QVERIFY(window->ui.radioButton_8->isChecked());
    QVERIFY(!window->ui.radioButton_9->isChecked());
    QCOMPARE(window->ui.stackedWidget_7->currentIndex(), 1);
    // The programmatic check asks the service nothing.
    QVERIFY(fixture.nothingSentTo("/orvessa/product/update_bill_model"));
}

// Checks that real hardware names fit their lists unshortened, which depends on the layout width
// and on the fonts installed in initTestCase().
void TestBrevantaZones::hardwareValuesShowWhole()
{
    // The zone's page, as a user opens it.
    window->ui.stackedWidget_3->setCurrentIndex(1);
    window->ui.stackedWidget_4->setCurrentIndex(0);
    reply(qob::MsgProductDeployDetail, success(R"({"price":6,"deployList":[
        {"id":1,"productId":32,"cpu":"Intel i7-12700 12核","graphics":"NVIDIA RTX 3060 12G","ram":"32G DDR4",
         "status":1}]})"));
    // One list each for processor, graphics card and memory; with a single entry, texts().value(0)
    // is the line to be shown.
    for (ScrollText* list : {window->ui.m_label_46, window->ui.m_label_48, window->ui.m_label_50}) {
        list->scrollPre();
        auto* shown = list->findChild<QLabel*>(QStringLiteral("inLabel"));
        const QString line = list->texts().value(0);
        // Polled, because the label may take a moment to reach its text. A shortened text would
        // differ from the line and fail with the width in the message.
        QTRY_VERIFY2(shown->text() == line,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(shown->text()).arg(list->width())));
        // Measured with the label's own font, so the result holds for what is drawn.
        QVERIFY2(shown->fontMetrics().horizontalAdvance(line) <= list->width(),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(line).arg(list->width())));
        QVERIFY(shown->toolTip().isEmpty());
    }
}

// Fills the three lists from two entries, then checks that an empty list clears them instead of
// leaving the old rows.
void TestBrevantaZones::deploymentDetailFillsAndEmptiesTheHardwareLists()
{
    reply(qob::MsgProductDeployDetail, success(R"({"price":6,"deployList":[
        {"id":1,"productId":31,"cpu":"i7-12700","graphics":"RTX 3060","ram":"32G","status":1},
        {"id":2,"productId":31,"cpu":"i5-12400","graphics":"RTX 3050","ram":16,"status":1}]})"));
    QCOMPARE(window->ui.m_label_46->texts(), QStringList({"i7-12700", "i5-12400"}));
    QCOMPARE(window->ui.m_label_48->texts(), QStringList({"RTX 3060", "RTX 3050"}));
    // A number where a text belongs reads as empty.
    QCOMPARE(window->ui.m_label_50->texts(), QStringList({"32G", ""}));
    QCOMPARE(window->deploys.size(), 2);
    // The id came as the number 2 and is kept as text.
    QCOMPARE(window->deploys.at(1).id, QStringLiteral("2"));

    reply(qob::MsgProductDeployDetail, success(R"({"price":6,"deployList":[]})"));
    QVERIFY(window->ui.m_label_46->texts().isEmpty());
    QVERIFY(window->ui.m_label_48->texts().isEmpty());
    QVERIFY(window->ui.m_label_50->texts().isEmpty());

    // An object where the list belongs is read as no entries, so nothing is added.
    reply(qob::MsgProductDeployDetail, success(R"({"price":6,"deployList":{"cpu":"x"}})"));
    QVERIFY(window->ui.m_label_46->texts().isEmpty());
}

// The columns after the notice give the state once the answer is handled. A price of 99 and the
// old period text mean the answer changed nothing, as billingModel() puts both there beforehand.
void TestBrevantaZones::billingModel_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<QByteArray>("answer");
    // "", "accept" or "reject": the billing-mode notice; "message": a message box.
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("useType");
    QTest::addColumn<int>("modelStack");
    QTest::addColumn<QString>("price");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<bool>("normalChecked");

    // The product: list price 10, discounted 8, package 6 between 20:00 and 23:00.
    QTest::newRow("normal accepted") << false
                                     << success(R"({"discountBeginTime":"12:00","discountEndTime":"15:00"})")
                                     << "" << 1 << 1 << "8"
                                     << Texts{{"label_59", "12:00-15:00"},
                                              {"label_97", "8云币/小时"},
                                              {"label_113", "10云币/小时"}}
                                     << true;
    // The choice is stored on the click and a failure does not take it back, so use type and
    // button are normal while page, price and texts stay as they were.
    QTest::newRow("normal failed") << false << fail(50007, "busy") << "" << 1 << 0 << "99"
                                   << Texts{{"label_59", "旧时段"}} << true;
    QTest::newRow("normal without data")
        << false << success("null") << "" << 1 << 0 << "99" << Texts{{"label_59", "旧时段"}} << true;
    // The 30 from the answer becomes the price and fills label_53; the 6 in label_152 comes from
    // the earlier product detail.
    QTest::newRow("package accepted")
        << true << success(R"({"discountPrice":30,"discountBeginTime":"20:00","discountEndTime":"23:59"})")
        << "" << 2 << 0 << "30"
        << Texts{{"label_53", "30云币"},
                 {"label_152", "6云币"},
                 {"label_155", "/"},
                 {"label_59", "20:00-23:59"}}
        << false;
    // Code 0 with the message "0" brings up the billing notice. Confirming it goes back to normal
    // billing entirely: use type 1, page 1, price 8 and the period from the product detail.
    QTest::newRow("package refused, notice confirmed")
        << true << fail(0, "0") << "accept" << 1 << 1 << "8"
        << Texts{{"label_59", "20:00-23:00"}, {"label_97", "8云币/小时"}, {"label_155", "8云币/小时"}}
        << true;
    // Closing the notice restores the use type, price and texts too, but leaves page 0 and the
    // package button as they are.
    QTest::newRow("package refused, notice closed")
        << true << fail(0, "0") << "reject" << 1 << 0 << "8"
        << Texts{{"label_59", "20:00-23:00"}, {"label_97", "8云币/小时"}} << false;
    // Same code 0 with another message: it is shown in a box, and use type 2 stays.
    QTest::newRow("package failed otherwise: the message")
        << true << fail(0, "套餐已售罄") << "message" << 2 << 0 << "99" << Texts{{"label_59", "旧时段"}}
        << false;
    // The data is a string rather than an object, so the success has nothing to apply.
    QTest::newRow("package without data")
        << true << success("\"ok\"") << "" << 2 << 0 << "99" << Texts{{"label_59", "旧时段"}} << false;
}

// Clicks one of the two billing buttons, answers the request from the row and checks state, page,
// price and labels, together with the notice or message box if one is due.
void TestBrevantaZones::billingModel()
{
    QFETCH(bool, package);
    QFETCH(QByteArray, answer);
    QFETCH(QString, notice);
    QFETCH(int, useType);
    QFETCH(int, modelStack);
    QFETCH(QString, price);
    QFETCH(Texts, texts);
    QFETCH(bool, normalChecked);

    auto* state = qob::AsynMgr::instance();
    // Has to come first: the detail supplies the prices and periods used later, but also resets
    // the billing model and price, so the marker values below would be lost if set earlier.
    reply(qob::MsgProductDeployDetail,
          success(R"({"price":10,"originalPrice":8,"discountPrice":6,"discountBeginTime":"20:00",
                          "discountEndTime":"23:00","cardType":0})"));
    state->setProductId(32);
    state->setPrice(QStringLiteral("99"));
    window->ui.label_59->setText(QStringLiteral("旧时段"));
    window->ui.stackedWidget_7->setCurrentIndex(0);
    // The detail has just checked the normal button, and clicking a button that is already checked
    // would change nothing. Checking the package button first makes the click a real change.
    if (!package)
        window->ui.radioButton_9->setChecked(true);
    fixture.service().script("/orvessa/product/update_bill_model",
                             standin::Reply::raw(answer, "application/json"));

    ModalDriver driver;
    QStringList seen;
    // Stays -1 if the box is not a LoginUseDialog, because the cast then gives null; page 8 below
    // therefore proves the kind of dialog as well as its page.
    int noticePage = -1;
    if (!notice.isEmpty())
        driver.onNextModal([&](QWidget* box) {
            seen = ModalDriver::texts(box);
            if (auto* dialog = qobject_cast<LoginUseDialog*>(box))
                noticePage = dialog->ui->stackedWidget->currentIndex();
            if (notice == "reject")
                qobject_cast<QDialog*>(box)->reject();
            else
                qobject_cast<QDialog*>(box)->accept();
        });
    // Created before the click, so that an answer handled while a box is open is not missed.
    const DispatchedReplies dispatched(window.get());
    (package ? window->ui.radioButton_9 : window->ui.radioButton_8)->click();
    // Stored at once, before any answer.
    QCOMPARE(state->useType(), package ? 2 : 1);

    QVERIFY(dispatched.wait(package ? qob::MsgProductUpdateBillModelPackage
                                    : qob::MsgProductUpdateBillModelNormal));
    const QList<standin::Request> sent = fixture.service().requestsFor("/orvessa/product/update_bill_model");
    // Exactly one: neither preparing the buttons nor falling back to normal after a refusal may
    // send a request of its own.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().queryValue("type"), package ? QStringLiteral("2") : QStringLiteral("1"));
    QCOMPARE(sent.first().queryValue("productId"), QStringLiteral("32"));
    // This request carries the token twice, in the query and in the header.
    QCOMPARE(sent.first().queryValue("token"), QStringLiteral("tok-zones-5"));
    QCOMPARE(sent.first().header("token"), QByteArray("tok-zones-5"));

    if (!notice.isEmpty()) {
        QVERIFY(driver.allHandled());
        if (notice == "message")
            QVERIFY2(seen.contains("套餐已售罄"), qPrintable(seen.join('|')));
        else
            QCOMPARE(noticePage, 8);
    }
    QCOMPARE(state->useType(), useType);
    QCOMPARE(window->ui.stackedWidget_7->currentIndex(), modelStack);
    QCOMPARE(state->price(), price);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QCOMPARE(window->findChild<QLabel*>(it.key())->text(), it.value());
    // The two buttons exclude each other, so one expected value covers both.
    QCOMPARE(window->ui.radioButton_8->isChecked(), normalChecked);
    QCOMPARE(window->ui.radioButton_9->isChecked(), !normalChecked);
}

QTEST_MAIN(TestBrevantaZones)
#include "test_brevanta_zones.moc"
