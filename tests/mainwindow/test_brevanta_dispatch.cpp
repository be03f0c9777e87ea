// The main window's reply dispatcher, the shared reply codes and the banner
// reply, against the stand-in service.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/BannaControl.h"
#include "framework/MessageYesNoTooDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "RealPointer.h"
#include "TestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using testsupport::DispatchedReplies;
using testsupport::MessageCapture;
using testsupport::ModalDriver;

namespace {

// Categories that have a handler, with its name and whether an empty body is dropped.
struct RouteRow
{
    qob::MessageCatetory category;
    const char* handler;
    bool needsBody;
};

const RouteRow kTable[] = {
    {qob::MsgUserBindInviteCode, "handleBindInviteCodeReply", false},
    {qob::MsgUserInviteCode, "handleInviteCodeReply", false},
    {qob::MsgUserFindPassword, "handleLoginReply", false},
    {qob::MsgUserLogin, "handleLoginReply", false},
    {qob::MsgUserLoginPhone, "handleLoginReply", false},
    {qob::MsgUserLoginAuthBind, "handleAuthBindReply", false},
    {qob::MsgUserLoginPhoneCode, "handlePhoneCodeReply", false},
    {qob::MsgUserLogout, "handleLogoutReply", false},
    {qob::MsgUserLoginQqAuth, "handleQqAuthReply", false},
    {qob::MsgUserLoginWechatAuth, "handleWechatAuthReply", false},
    {qob::MsgUserLoginAuthInfoWechat, "handleWechatAuthInfoReply", false},
    {qob::MsgUserLoginAuthInfoQq, "handleQqAuthInfoReply", false},
    {qob::MsgUserPhoneCode, "handlePhoneCodeReply", false},
    {qob::MsgUserInfo, "handleUserInfoReply", true},
    {qob::MsgUserInfoAutoLogin, "handleAutoLoginReply", true},
    {qob::MsgUserInfoWechat, "handleWechatUserInfoReply", true},
    {qob::MsgUserInfoQq, "handleQqUserInfoReply", true},
    {qob::MsgUserVerificationCode, "handleCaptchaReply", false},
    {qob::MsgUserBalance, "handleBalanceReply", false},
    {qob::MsgUserNowinfo, "handleNowInfoReply", false},
    {qob::MsgUserPrefectInfo, "handlePrefectInfoReply", true},
    {qob::MsgMachineDistribution, "handleDistributionReply", false},
    {qob::MsgMachineGetIstribution, "handleQueueStatusReply", false},
    {qob::MsgMachineRemoveJumpTip, "handleRemoveJumpTipReply", false},
    {qob::MsgMachinePrice, "handleMachinePriceReply", false},
    {qob::MsgMachineNetWorkServer, "handleNetworkServerReply", false},
    {qob::MsgMachineNetWorkServerNames, "handleNetworkServerNameReply", false},
    {qob::MsgGameLibraryGameNodeIdInfo, "handleGameNodeInfoReply", false},
    {qob::MsgGameLibraryGameNodeIdInfoNames, "handleGameNodeNameReply", false},
    {qob::MsgMachineRunningStatus, "handleRunningStatusReply", false},
    {qob::MsgMachineNewsReceiveNews, "handleReceiveNewsReply", true},
    {qob::MsgProductDetail, "handleProductDetailReply", false},
    {qob::MsgProductList, "handleProductListReply", false},
    {qob::MsgProductProducts, "handleProductListReply", false},
    {qob::MsgProductDiscountBill, "handleDiscountBillReply", true},
    {qob::MsgProductLastProduct, "handleLastProductReply", false},
    {qob::MsgProductDeployDetail, "handleProductDeployDetailReply", false},
    {qob::MsgProductUpdateBillModelNormal, "handleUpdateBillModelReply", false},
    {qob::MsgProductUpdateBillModelPackage, "handleUpdateBillModelReply2", false},
    {qob::MsgRechargeCycleCard, "handleCycleCardReply", true},
    {qob::MsgRechargeCheckUnderAgeMoney, "handleUnderAgeMoneyReply", true},
    {qob::MsgRechargeGift, "handleRechargeGiftReply", false},
    {qob::MsgRechargeVerification, "handleRechargeVerificationReply", true},
    {qob::MsgRechargeUserIntegral, "handleUserIntegralReply", true},
    {qob::MsgRechargeSingleRechage, "handleSingleRechargeReply", true},
    {qob::MsgRechargeRecord, "handleRechargeRecordReply", true},
    {qob::MsgRechargeCycleCardPurchase, "handleCycleCardPurchaseReply", true},
    {qob::MsgRechargeCycleCardRules, "handleCycleCardRulesReply", true},
    {qob::MsgBillBegin, "handleBillBeginReply", false},
    {qob::MsgBillDiscountBegin, "handleBillBeginReply", false},
    {qob::MsgBillDiscountOperating, "handleBillOperatingReply", false},
    {qob::MsgBillDiscountCutBegin, "handleDiscountCutBeginReply", false},
    {qob::MsgBillOperating, "handleBillOperatingReply", false},
    {qob::MsgBillSufficient, "handleBillSufficientReply", false},
    {qob::MsgBillRelink, "handleRelinkReply", false},
    {qob::MsgBillRestart, "handleRestartReply", false},
    {qob::MsgBillGetlimitDateTime, "handleLimitDateTimeReply", false},
    {qob::MsgBillLimitDateAdopt, "handleLimitDateAdoptReply", false},
    {qob::MsgBillDownReturn, "handleDownReturnReply", true},
    {qob::MsgBillRestartStatus, "handleRestartStatusReply", false},
    {qob::MsgBillUseBill, "handleUseBillReply", true},
    {qob::MsgBillFlows, "handleBillFlowsReply", true},
    {qob::MsgUserViprules, "handleVipRulesReply", false},
    {qob::MsgUserInformation, "handleUserInformationReply", false},
    {qob::MsgUserUpgradeInfo, "handleUpgradeInfoReply", false},
    {qob::MsgIndexBanner, "handleBannerReply", false},
    {qob::MsgIndexNotice, "handleIndexNoticeReply", false},
    {qob::MsgIndexVersion, "handleVersionReply", false},
    {qob::MsgIndexInviteInfo, "handleInviteInfoReply", false},
    {qob::MsgIndexExchangeReward, "handleExchangeRewardReply", false},
    {qob::MsgIndexExchangeRewardInfo, "handleExchangeRewardInfoReply", false},
    {qob::MsgIndexSaveModule, "handleSaveModuleReply", false},
    {qob::MsgIndexPopupWindowActivity, "handlePopupWindowActivityReply", false},
    {qob::MsgGameDetail, "handleProductGameDetailReply", false},
    {qob::MsgGamePage, "handleGamePageReply", false},
    {qob::MsgWxpayTradpay, "handleWxTradePayReply", false},
    {qob::MsgWxpayLimitActivityPay, "handleWxLimitActivityPayReply", false},
    {qob::MsgWxpaySignSeviceWxPay, "handleWxSignServicePayReply", false},
    {qob::MsgWxpayCardStatus, "handleWxCardStatusReply", false},
    {qob::MsgAlipayTradpay, "handleAliTradePayReply", false},
    {qob::MsgAlipayLimitActivityPay, "handleAliLimitActivityPayReply", false},
    {qob::MsgAlipaySignSeviceAliPay, "handleAliSignServicePayReply", false},
    {qob::MsgFileDownload, "handleUpdateDownloadFailed", false},
    {qob::MsgBalanceList, "handleBalanceListReply", true},
    {qob::MsgBalanceType, "handleBalanceTypeReply", true},
    {qob::MsgSignActivityStatus, "handleSignActivityStatusReply", false},
    {qob::MsgSignDays, "handleSignDaysReply", false},
    {qob::MsgSignInfo, "handleSignInfoReply", false},
    {qob::MsgSignToday, "handleSignTodayReply", false},
    {qob::MsgSignTodayStatus, "handleTodayStatusReply", false},
    {qob::MsgGameLibraryFirstDirectory, "handleFirstDirectoryReply", false},
    {qob::MsgGameLibrarySecondDirectory, "handleSecondDirectoryReply", false},
    {qob::MsgGameLibraryGames, "handleGamesReply", false},
    {qob::MsgGameLibraryGamesPage, "handleGamesPageReply", false},
    {qob::MsgGameLibraryGameDetail, "handleGameDetailReply", false},
    {qob::MsgGameLibraryGameDetailNoToken, "handleGameShortcutReply", false},
    {qob::MsgGameLibraryUnlockStatus, "handleUnlockStatusReply", false},
    {qob::MsgGameLibraryUnlockGame, "handleUnlockGameReply", false},
    {qob::MsgGameLibraryGameCollect, "handleCollectGameReply", false},
    {qob::MsgGameLibraryGameCollectDelete, "handleUncollectGameReply", false},
    {qob::MsgGameFeedbackInsertGameFeedback, "handleGameFeedbackReply", false},
    {qob::MsgSignActivitySignPanelDetails, "handleSignPanelReply", false},
    {qob::MsgSignActivityInsertNowSignData, "handleInsertSignReply", false},
    {qob::MsgSignActivityCloudCoinRecord, "handleCloudCoinRecordReply", false},
    {qob::MsgSignActivityReceiveSignTaskReward, "handleSignTaskRewardReply", false},
    {qob::MsgYundouTaskCloudYundouTaskList, "handleYundouTaskListReply", false},
    {qob::MsgYundouTaskYundouReward, "handleYundouRewardReply", false},
    {qob::MsgIndexActivitys, "handleActivitiesReply", true},
    {qob::MsgIndexNoticeDetail, "handleNoticeDetailReply", true},
    {qob::MsgIndexNotices, "handleNoticesReply", true},
    {qob::MsgIndexOneButtonRead, "handleOneButtonReadReply", true},
    {qob::MsgIndexUnreadCount, "handleUnreadCountReply", true},
};

// Some handlers ask the user (the billing check's confirmation, the machine
// request's error box); while the timer lives each box is declined as it opens.
std::unique_ptr<QTimer> declineEveryBox()
{
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else if (box)
            box->close();
    });
    timer->start(20);
    return timer;
}

const QByteArray kSuccess = R"({"status":"success","code":200,"message":"ok","data":{}})";

} // namespace

class TestBrevantaDispatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void successReachesItsHandlerOnce_data();
    void successReachesItsHandlerOnce();
    void categoriesWithoutHandlerAreDropped_data();
    void categoriesWithoutHandlerAreDropped();
    void noReplyCrashesTheWindow();
    void versionReplyOnlyUntilANameIsKnown();
    void httpErrorReachesNoHandler();
    void replyCodes_data();
    void replyCodes();
    void failedBannerShowsTheMessageAndAddsNothing();
    void bannerReplyFillsTheCarousel();
    void stalledBannerPicturesHoldNoClick();

private:
    // Asks for the banners (the handler hands failures to the reply codes) and
    // returns once the reply has been handled.
    bool bannerRoundTrip();

    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaDispatch::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    const DispatchedReplies startUp(window.get());
    // A price reply that a handler's request brings presses the connect
    // button; a clock that never moves holds every press at the double-click
    // guard, so no billing check opens a box in a later case. The road beyond
    // is the connect tests'.
    window->tickCount = [] { return quint32(0); };
    // The network coming online re-sends the start-up requests (the chrome's
    // tests cover it); here their replies would mix with those under test.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::restartnet, window.get(),
                                &Brevanta::on_restartNetWork));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up replies land now: a late one would take the place of a
    // reply that a test waits for.
    for (qob::MessageCatetory handled : {qob::MsgProductProducts, qob::MsgIndexBanner, qob::MsgIndexVersion,
                                         qob::MsgGameLibraryFirstDirectory})
        QVERIFY(startUp.wait(handled));
}

void TestBrevantaDispatch::init()
{
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    // A restart reply of an earlier test starts the restart-status poll, whose
    // tick would end the restart state the reply-code rows set.
    window->stopBillRestartTimer();
    if (!window->isVisible() || window->isMinimized())
        window->showNormal();
}

void TestBrevantaDispatch::successReachesItsHandlerOnce_data()
{
    QTest::addColumn<qob::MessageCatetory>("category");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("needsBody");
    for (const RouteRow& row : kTable)
        QTest::addRow("%d %s", int(row.category), row.handler)
            << row.category << row.handler << row.needsBody;
}

void TestBrevantaDispatch::successReachesItsHandlerOnce()
{
    QFETCH(qob::MessageCatetory, category);
    QFETCH(QString, handler);
    QFETCH(bool, needsBody);
    window->userInfo.remove("versionName");
    MessageCapture capture;
    DispatchedReplies dispatched(window.get());
    // The game-wish feedback's success is told in a box; the driver must see
    // it, so no decliner races it there.
    ModalDriver driver;
    std::unique_ptr<QTimer> decliner;
    if (category == qob::MsgGameFeedbackInsertGameFeedback)
        driver.onNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->done(0); });
    else
        decliner = declineEveryBox();
    window->on_receiveUrlData(category, kSuccess);
    QVERIFY(driver.allHandled());
    QCOMPARE(dispatched.count(category, handler), 1);
    QCOMPARE(dispatched.count(category), 1);
    // Never the body in the trace.
    QVERIFY(!capture.messages().isEmpty());
    QVERIFY(!capture.contains("\"status\""));

    dispatched.clear();
    window->on_receiveUrlData(category, QByteArray());
    QCOMPARE(dispatched.count(category, handler), needsBody ? 0 : 1);
}

void TestBrevantaDispatch::categoriesWithoutHandlerAreDropped_data()
{
    QTest::addColumn<int>("category");
    const int unrouted[] = {-1,
                            0,
                            qob::MsgGatewayAuthLogin,
                            qob::MsgGatewayDesktopGetVmList,
                            qob::MsgGatewayDesktopLoginVm,
                            qob::MsgUserLoginSaveFirstLoginLog,
                            qob::MsgMachineCancel,
                            qob::MsgMachineChangeStatus,
                            qob::MsgMachineInfo,
                            qob::MsgMachineResetStatus,
                            qob::MsgProductDataStatistics,
                            qob::MsgPicture,
                            qob::MsgGameArchaiveList,
                            200};
    for (int category : unrouted)
        QTest::addRow("%d", category) << category;
}

void TestBrevantaDispatch::categoriesWithoutHandlerAreDropped()
{
    QFETCH(int, category);
    const DispatchedReplies dispatched(window.get());
    QVERIFY(!window->dispatchReply(category, kSuccess));
    QVERIFY(dispatched.isEmpty());
}

void TestBrevantaDispatch::noReplyCrashesTheWindow()
{
    // Code 50007 shows nothing, so failed replies run through without a box
    // other than those the connect road asks;
    // none of the dialogs the handlers may touch exists yet.
    QVERIFY(!window->profileDialog);
    QVERIFY(window->restartDialog.isNull());
    const QList<QByteArray> bodies = {
        "not json at all",
        "[1,2,3]",
        "{}",
        R"({"status":"fail","code":50007,"message":"x"})",
        R"({"status":"success","data":[{"bannerUrl":12,"materialUrl":null}, 7, "x"]})",
        R"({"status":"success","data":{"list":[{}],"deployList":7}})",
        QByteArray("\xff\xfe\x00{", 4)};
    int handled = 0;
    for (const RouteRow& row : kTable) {
        window->userInfo.remove("versionName");
        // The game-wish feedback tells each of the two successes in a box.
        ModalDriver driver;
        std::unique_ptr<QTimer> decliner;
        if (row.category == qob::MsgGameFeedbackInsertGameFeedback)
            for (int i = 0; i < 2; ++i)
                driver.onNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->done(0); });
        else
            decliner = declineEveryBox();
        for (const QByteArray& body : bodies)
            handled += window->dispatchReply(row.category, body) ? 1 : 0;
        QVERIFY(driver.allHandled());
    }
    QCOMPARE(handled, int(sizeof kTable / sizeof kTable[0]) * bodies.size());
    QVERIFY(window->isVisible());
    // Some replies send requests of their own (the connect road's price and
    // billing check); their answers may open boxes after the loop, on a
    // loaded machine well after it. They are declined until none is left.
    {
        const auto decliner = declineEveryBox();
        QTRY_VERIFY_WITH_TIMEOUT(qob::HttpMgr::instance()->hasNoPending(), 60000);
    }
    QTRY_VERIFY(!ModalDriver::activeModal());
}

void TestBrevantaDispatch::versionReplyOnlyUntilANameIsKnown()
{
    window->userInfo.remove("versionName");
    QVERIFY(window->dispatchReply(qob::MsgIndexVersion, kSuccess));
    // Reading the key creates it, empty.
    QVERIFY(window->userInfo.contains("versionName"));
    QVERIFY(window->dispatchReply(qob::MsgIndexVersion, kSuccess));
    window->userInfo["versionName"] = "1.5.5";
    QVERIFY(!window->dispatchReply(qob::MsgIndexVersion, kSuccess));
    window->userInfo.remove("versionName");
}

void TestBrevantaDispatch::httpErrorReachesNoHandler()
{
    fixture.service().script("/orvessa/index/index/banner", standin::Reply::httpError(500));
    QSignalSpy errors(qob::HttpMgr::instance(), &qob::HttpMgr::errorMessage);
    const DispatchedReplies dispatched(window.get());
    qob::HttpMgr::instance()->getIndexBanner("1");
    QVERIFY(errors.wait(30000));
    // Nor, through a handler, to the reply codes.
    QCOMPARE(dispatched.count(qob::MsgIndexBanner), 0);
}

bool TestBrevantaDispatch::bannerRoundTrip()
{
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    qob::HttpMgr::instance()->getIndexBanner("1");
    // The spy's slot runs after the window's, so the handler has returned.
    // Only the banner's own reply counts: on a loaded machine a start-up
    // reply may still be on its way.
    return QTest::qWaitFor(
        [&] {
            for (const QList<QVariant>& reply : qAsConst(replies))
                if (reply.at(0).value<qob::MessageCatetory>() == qob::MsgIndexBanner)
                    return true;
            return false;
        },
        60000);
}

void TestBrevantaDispatch::replyCodes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shows"); // "message", "box" or "none"
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("code"); // as the reply codes read it

    auto fail = [](int code, const char* message) {
        return QByteArray(R"({"status":"fail","code":)") + QByteArray::number(code) + R"(,"message":")"
               + message + R"("})";
    };
    QTest::newRow("code as string") << QByteArray(R"({"status":"fail","code":"50001","message":"余额A"})")
                                    << "message" << QStringList{"余额A"} << 0;
    QTest::newRow("fractional code") << QByteArray(R"({"status":"fail","code":50001.5,"message":"半"})")
                                     << "message" << QStringList{"半"} << 0;
    QTest::newRow("no code, no message")
        << QByteArray(R"({"status":"fail"})") << "message" << QStringList{} << 0;
    QTest::newRow("0") << fail(0, "零") << "message" << QStringList{"零"} << 0;
    QTest::newRow("40010 no form open")
        << fail(40010, "表单错") << "message" << QStringList{"表单错"} << 40010;
    QTest::newRow("40032 outside the form range")
        << fail(40032, "范围外") << "message" << QStringList{"范围外"} << 40032;
    QTest::newRow("40005 no log-in dialog") << fail(40005, "x") << "none" << QStringList{} << 40005;
    QTest::newRow("40023 no profile dialog") << fail(40023, "x") << "none" << QStringList{} << 40023;
    QTest::newRow("50001") << fail(50001, "x") << "box"
                           << QStringList{"很抱歉,您的余额不足,", "请充值后使用该服务", "充值"} << 50001;
    QTest::newRow("50002") << fail(50002, "x") << "box"
                           << QStringList{"您的赠送时间已用完，", "请连接其他付费板块   ", "确定"} << 50002;
    QTest::newRow("50003") << fail(50003, "五三") << "message" << QStringList{"五三"} << 50003;
    QTest::newRow("50006") << fail(50006, "五六") << "message" << QStringList{"五六"} << 50006;
    QTest::newRow("50007") << fail(50007, "x") << "none" << QStringList{} << 50007;
    QTest::newRow("50009") << fail(50009, "x") << "none" << QStringList{} << 50009;
    QTest::newRow("50011") << fail(50011, "x") << "box"
                           << QStringList{"存在正在使用的连接", "服务,无法重复连接! "} << 50011;
    QTest::newRow("50012") << fail(50012, "x") << "box"
                           << QStringList{"账号正在电脑端连接云桌面", "如不是本人连接请联系客服处理!"}
                           << 50012;
    QTest::newRow("50013") << fail(50013, "x") << "box"
                           << QStringList{"账号正在安卓端连接云桌面", "如不是本人连接请联系客服处理!"}
                           << 50013;
    QTest::newRow("50014") << fail(50014, "x") << "box"
                           << QStringList{"账号正在IOS端连接云桌面", "如不是本人连接请联系客服处理!"}
                           << 50014;
    QTest::newRow("50015") << fail(50015, "其他") << "message" << QStringList{"其他"} << 50015;
    QTest::newRow("60003") << fail(60003, "六三") << "message" << QStringList{"六三"} << 60003;
    QTest::newRow("60008") << fail(60008, "六八") << "message" << QStringList{"六八"} << 60008;
    QTest::newRow("40002 frozen") << fail(
        40002, "x") << "box" << QStringList{"此账户已被冻结，如有疑问", "请联系客服解除冻结状态! ", "确定"}
                                  << 40002;
}

void TestBrevantaDispatch::replyCodes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shows);
    QFETCH(QStringList, texts);
    QFETCH(int, code);

    fixture.service().script("/orvessa/index/index/banner", standin::Reply::raw(body, "application/json"));
    auto* state = qob::AsynMgr::instance();
    state->setDiscountConnect(true);
    // During a restart a close request leaves the window as it is; the frozen
    // account's close is seen outside one.
    const bool restarting = code != 40002;
    state->setRestarting(restarting);

    ModalDriver driver;
    QStringList seen;
    QString kind;
    driver.onNextModal([&](QWidget* box) {
        seen = ModalDriver::texts(box);
        kind = qobject_cast<MessageYesNoTooDialog*>(box) ? "box" : "message";
        QVERIFY(window->flagMap.value("zhemu"));
        qobject_cast<QDialog*>(box)->reject();
    });
    QVERIFY(bannerRoundTrip());

    if (shows == "none") {
        QVERIFY(!driver.allHandled());
    } else {
        QVERIFY(driver.allHandled());
        QCOMPARE(kind, shows);
        for (const QString& text : texts)
            QVERIFY2(seen.contains(text), qPrintable(seen.join('|')));
    }
    QVERIFY(!window->flagMap.value("zhemu"));
    // The discount flag goes on 50001 whatever the answer, and with the
    // session state the tear-down of 50008 to 50010 clears; the restart flag on 50008 to 50010.
    const bool tornDown = code >= 50008 && code <= 50010;
    QCOMPARE(state->isDiscountConnect(), code != 50001 && !tornDown);
    QCOMPARE(state->isRestarting(), restarting && code != 50009);
    // A frozen account closes the window (to the tray, the close choice of a
    // fresh start; minimised where no tray host runs).
    QCOMPARE(window->isHidden() || window->isMinimized(), code == 40002);
    state->setRestarting(false);
    state->setDiscountConnect(false);
}

void TestBrevantaDispatch::failedBannerShowsTheMessageAndAddsNothing()
{
    fixture.service().script("/orvessa/index/index/banner", standin::Reply::fail(60003, "活动已结束"));
    ModalDriver driver;
    QStringList seen;
    driver.onNextModal([&](QWidget* box) {
        seen = ModalDriver::texts(box);
        qobject_cast<QDialog*>(box)->accept();
    });
    QVERIFY(bannerRoundTrip());
    QVERIFY(driver.allHandled());
    QVERIFY(seen.contains("活动已结束"));
    QVERIFY(fixture.nothingSentTo("/banners/1.png"));
}

void TestBrevantaDispatch::bannerReplyFillsTheCarousel()
{
    QVERIFY(bannerRoundTrip());
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.widget_26->picturesPending(), 0, 30000);
    // The carousel fetched the three pictures (side by side: any order).
    QStringList fetched;
    for (const standin::Request& request : fixture.service().requests())
        if (request.path.startsWith("/banners/"))
            fetched << QString::fromLatin1(request.path);
    fetched.sort();
    QCOMPARE(fetched, QStringList({"/banners/1.png", "/banners/2.png", "/banners/3.png"}));
    // Its three slides show downloaded files, not the placeholders.
    int shown = 0;
    for (QLabel* slide : window->ui.widget_26->findChildren<QLabel*>()) {
        const QString style = slide->styleSheet();
        if (style.startsWith("border-image:url(") && !style.contains(":/ui/"))
            ++shown;
    }
    QVERIFY2(shown >= 3, qPrintable(QString::number(shown)));
}

// Pictures that never come hold neither the reply handler nor the user: a
// real click on the home page is answered while they are still awaited.
void TestBrevantaDispatch::stalledBannerPicturesHoldNoClick()
{
    const QString reason = testsupport::realpointer::unavailableReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    for (const char* path : {"/banners/1.png", "/banners/2.png", "/banners/3.png"})
        fixture.service().script(path, standin::Reply::stalled());
    BannaControl* carousel = window->ui.widget_26;
    // The home page, whatever page an earlier case left shown.
    for (QWidget* page = carousel; page != window.get(); page = page->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
            stack->setCurrentWidget(page);
    QTRY_VERIFY(carousel->isVisible());
    QVERIFY(bannerRoundTrip());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().stalledOpen(), 3, 30000);

    auto* zone = carousel->findChild<QPushButton*>("pushButtonRight");
    QSignalSpy clicks(zone, &QPushButton::clicked);
    QVERIFY(testsupport::realpointer::click(zone, zone->rect().center()));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(carousel->picturesPending(), 3);

    fixture.service().abortConnections();
    QTRY_COMPARE_WITH_TIMEOUT(carousel->picturesPending(), 0, 30000);
}

QTEST_MAIN(TestBrevantaDispatch)
#include "test_brevanta_dispatch.moc"
