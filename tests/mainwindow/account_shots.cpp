// Renders the account strip and the top-up page as the replies fill them, for
// a visual check. The points deduction comes from the stand-in: the page takes
// it only as the answer to its own request.
// Usage: account_shots <output folder>
#include "core/AsynMgr.h"
#include "framework/checkbtn.h"
#include "framework/mylineedit.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "ShotSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>

using namespace testsupport;

namespace {

void save(Brevanta& window, const QString& name)
{
    QTest::qWait(50);
    window.grab().save(shotPath(name));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    ServiceFixture fixture;
    if (!fixture.start())
        return 1;
    // Scripted before the window exists, so it is ready for the first request. The figures agree
    // with each other: 320 points at 100 to one give 3.2 off, and 30 - 3.2 leaves 26.8 to pay.
    fixture.service().script("/orvessa/recharge/verification",
                             standin::Reply::success(QJsonObject{{"useIntegral", 320},
                                                                 {"deductionMoney", 3.2},
                                                                 {"money", 26.8},
                                                                 {"afterUseIntegral", 0},
                                                                 {"deductionRatio", 100}}));
    Brevanta window;
    window.show();
    // The marker is tried only once the window is exposed; if either fails the tool ends with 1
    // and saves nothing.
    if (!QTest::qWaitForWindowExposed(&window) || !fixture.marker())
        return 1;
    window.userInfo["token"] = QStringLiteral("shot-login");

    Ui_BrevantaClass& ui = window.ui;
    ui.widget_15->hide();
    ui.widget_20->show();
    ui.stackedWidget_9->setCurrentIndex(1);
    ui.stackedWidget_2->setCurrentIndex(0);
    // Longer than an ordinary name on purpose, to show how the strip copes with it, as does the
    // seven-digit balance below.
    window.userInfo["nickName"] = QStringLiteral("云玩家8000的超长昵称测试");
    window.on_receiveUrlData(qob::MsgUserNowinfo, R"({"status":"success","data":{"vipLevel":3,
        "bargainDuration":0,"cycleDuration":1260,"cycleType":2,"balance":1234567,"experienceTime":45}})");
    save(window, "account_strip");
    // The other extreme: each figure is zero, and bargainDuration is left out altogether.
    window.on_receiveUrlData(qob::MsgUserNowinfo, R"({"status":"success","data":{"vipLevel":0,
        "cycleDuration":0,"cycleType":0,"balance":0,"experienceTime":0}})");
    save(window, "account_strip_empty");

    // Puts ordinary figures back, or the top-up page would be drawn over the zeros of the empty
    // strip.
    window.on_receiveUrlData(qob::MsgUserNowinfo, R"({"status":"success","data":{"vipLevel":3,
        "cycleDuration":1260,"cycleType":2,"balance":12800,"experienceTime":45}})");
    window.showTopUpPage();
    // The page's own requests are answered first; what follows is drawn over them.
    if (!fixture.marker())
        return 1;
    // Six offers of two kinds. With activityType 0 the price equals the amount (30 for 30); with
    // activityType 1 it is lower (98 for 100, 480 for 500).
    window.on_receiveUrlData(qob::MsgRechargeGift, R"({"status":"success","data":{"rechargeFlag":0,"list":[
        {"rechargeMoney":30,"giftMoney":0,"actualPayMoney":30,"worth":1,"vipLevel":3,"activityType":0},
        {"rechargeMoney":50,"giftMoney":2,"actualPayMoney":50,"worth":2,"vipLevel":3,"activityType":0},
        {"rechargeMoney":100,"giftMoney":5,"actualPayMoney":98,"worth":3,"vipLevel":3,"activityType":1},
        {"rechargeMoney":200,"giftMoney":12,"actualPayMoney":195,"worth":4,"vipLevel":3,"activityType":1},
        {"rechargeMoney":300,"giftMoney":30,"actualPayMoney":290,"worth":5,"vipLevel":3,"activityType":1},
        {"rechargeMoney":500,"giftMoney":80,"actualPayMoney":480,"worth":6,"vipLevel":3,"activityType":1}]}})");
    window.on_receiveUrlData(qob::MsgRechargeSingleRechage, R"({"status":"success","data":[
        {"vip":1,"singleRecharge":"68"},{"vip":2,"singleRecharge":"98"},{"vip":3,"singleRecharge":"128"},
        {"vip":4,"singleRecharge":"198"},{"vip":5,"singleRecharge":"298"},{"vip":6,"singleRecharge":"398"},
        {"vip":7,"singleRecharge":"498"},{"vip":8,"singleRecharge":"598"},{"vip":9,"singleRecharge":"998"}]})");
    // For this message data is a bare number and not an object. It matches the useIntegral of the
    // scripted deduction.
    window.on_receiveUrlData(qob::MsgRechargeUserIntegral, R"({"status":"success","data":320})");
    window.showVipBadges();
    // Called directly so that the page asks for its deduction now; the marker that follows waits
    // for the answer before the picture is taken.
    window.timeoutslot();
    if (!fixture.marker())
        return 1;
    save(window, "topup_page");

    // Assigning the member emits no signal, so timeoutslot has to be run again for the page to
    // take the change in.
    ui.checkbottn_2->ticked = true;
    window.timeoutslot();
    if (!fixture.marker())
        return 1;
    save(window, "topup_page_points_used");

    ui.checkbottn_2->ticked = false;
    // Replaces the six offers with a single one, now with rechargeFlag 1 and a price that is not a
    // whole number (29.9).
    window.on_receiveUrlData(qob::MsgRechargeGift, R"({"status":"success","data":{"rechargeFlag":1,"list":[
        {"rechargeMoney":30,"giftMoney":0,"actualPayMoney":29.9,"worth":1,"vipLevel":3,"activityType":1}]}})");
    // The points drop from 320 to 24 for the last picture.
    window.on_receiveUrlData(qob::MsgRechargeUserIntegral, R"({"status":"success","data":24})");
    ui.radioButton->setChecked(true);
    window.ownAmountEdit->setFocus();
    // Sends real key events, so the edit handles the text as typed input, with its validator and
    // edit signals, which setText would partly bypass.
    QTest::keyClicks(window.ownAmountEdit, QStringLiteral("25000"));
    window.timeoutslot();
    save(window, "topup_page_own_amount_no_points");
    return 0;
}
