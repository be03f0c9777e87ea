// Screenshots of the account corner as the replies fill it: the account popup,
// the three pages of the profile dialog, the points description, the VIP rules
// dialog's two pages and the main window's VIP panel.
// Usage: account_corner_shots <output folder>
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprules.h"
#include "dialogs/vip/viprulesInfo.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"
#include "ui_vip_rules.h"
#include "ui_vip_rules_info.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    Brevanta window;
    if (!showForShots(window))
        return 1;
    auto* state = qob::AsynMgr::instance();
    // Set before the first reply is handed over, so the whole run is that of a signed-in user.
    state->setLoggedIn(true);
    state->setNetworkOnline(true);
    window.userInfo["nickName"] = QStringLiteral("云玩家8000");

    window.show_on_vipinit();
    // Here mark is 0 and the identity fields are empty. The later reply of the same kind sets mark
    // to 1 and fills both fields, which gives the dialog a different account to show.
    window.on_receiveUrlData(qob::MsgUserInformation, R"({"status":"success","data":{"phone":"138****8000",
        "totalRecharge":1500,"useDuration":12.5,"usableCredit":320,"vipLevel":3,"mark":0,
        "province":"广东","city":"深圳","identityCard":"","realName":""}})");
    shootScreen("profile_account_popup");

    state->setLoginType(0);
    state->setRealNameVerified(false);
    window.show_on_viprulesbt2();
    Ui_vip_rules_info* form = window.profileDialog->ui;
    // This is the only field the tool fills before the submit below, and the picture after it
    // shows how the dialog answers.
    form->lineEdit_2->setText(QStringLiteral("44010619900307251X"));
    shootScreen("profile_page0");
    window.on_push_viprulesInfobt();
    shootScreen("profile_page0_error");
    window.on_vip_close2();

    // The dialog is closed and opened again around each change of state, so that it is opened with
    // the new login type.
    state->setLoginType(1);
    window.show_on_viprulesbt2();
    shootScreen("profile_page2");
    window.on_vip_close2();

    // Delivered while the dialog is closed; the login type stays 1, so the difference from the
    // previous picture comes from this reply.
    window.on_receiveUrlData(qob::MsgUserInformation, R"({"status":"success","data":{"phone":"138****8000",
        "totalRecharge":1500,"useDuration":12.5,"usableCredit":370,"vipLevel":3,"mark":1,
        "province":"广东","city":"深圳","identityCard":"44010619900307251X","realName":"张晓明"}})");
    window.show_on_viprulesbt2();
    shootScreen("profile_page1");
    window.on_vip_close2();

    window.show_on_vipinit();
    window.on_Integral_description();
    shootScreen("profile_points");
    // Hidden by hand, or the points description would still be up for the rules table.
    window.noticeDialog->hide();

    // Twelve levels. The discounts come both as whole numbers (9) and as decimals (9.8), and
    // commodityName stays empty up to level 4, so the table is drawn with blank cells as well as
    // filled ones.
    window.on_receiveUrlData(qob::MsgUserViprules, R"({"status":"success","data":[
        {"vip":1,"discount":9.8,"luckyDraw":0,"presentIntegral":100,"commodityName":""},
        {"vip":2,"discount":9.5,"luckyDraw":1,"presentIntegral":200,"commodityName":""},
        {"vip":3,"discount":9.2,"luckyDraw":1,"presentIntegral":300,"commodityName":""},
        {"vip":4,"discount":9,"luckyDraw":2,"presentIntegral":400,"commodityName":""},
        {"vip":5,"discount":8.8,"luckyDraw":2,"presentIntegral":500,"commodityName":"鼠标垫"},
        {"vip":6,"discount":8.5,"luckyDraw":3,"presentIntegral":600,"commodityName":"鼠标垫"},
        {"vip":7,"discount":8.2,"luckyDraw":3,"presentIntegral":700,"commodityName":"键盘"},
        {"vip":8,"discount":8,"luckyDraw":4,"presentIntegral":800,"commodityName":"键盘"},
        {"vip":9,"discount":7.8,"luckyDraw":4,"presentIntegral":900,"commodityName":"耳机"},
        {"vip":10,"discount":7.5,"luckyDraw":5,"presentIntegral":1000,"commodityName":"耳机"},
        {"vip":11,"discount":7.2,"luckyDraw":5,"presentIntegral":1100,"commodityName":"显示器"},
        {"vip":12,"discount":7,"luckyDraw":6,"presentIntegral":1200,"commodityName":"显示器"}]})");
    // Here the level is the string "3", where the user information above sends a number. The first
    // singleRecharge holds two values parted by a comma, and the list has nine entries against the
    // twelve levels of the table.
    window.on_receiveUrlData(qob::MsgUserUpgradeInfo, R"({"status":"success","data":{"nowVipLevel":"3",
        "distanceAmount":350,"percentage":0.29,"discount":9.2,"vipRules":[
        {"singleRecharge":"68,30"},{"singleRecharge":"98"},{"singleRecharge":"128"},{"singleRecharge":"198"},
        {"singleRecharge":"298"},{"singleRecharge":"398"},{"singleRecharge":"498"},{"singleRecharge":"598"},
        {"singleRecharge":"998"}]}})");
    window.show_on_viprulesbt();
    shootScreen("viprules_table");
    // click() acts as a user's click does and emits the button's signals, so the page changes
    // through the dialog's own connections.
    window.vipRules()->ui->radioButton_2->click();
    shootScreen("viprules_upgrade");
    window.on_vip_close();
    window.hideMask();
    // The signed-in home page, where the VIP panel sits.
    window.ui.widget_15->hide();
    window.ui.widget_20->show();
    window.ui.stackedWidget_9->setCurrentIndex(1);
    // Runs the event loop for a moment so that pending layout and paint events are handled before
    // the grab.
    QTest::qWait(50);
    // grab() renders the window and its child widgets and not the screen, so separate top-level
    // windows do not appear in it.
    window.grab().save(shotPath("vip_panel_window"));
    return 0;
}
