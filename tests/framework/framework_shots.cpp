// Renders every framework window over a dark stand-in for the main window,
// dimmed as the mask dims it, into PNG files for a visual check.
// Usage: framework_shots <output folder>
#include "framework/Lackofbalance.h"
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoDialog.h"
#include "framework/MessageYesNoTooDialog.h"
#include "framework/RadiusProgressBar.h"
#include "framework/ScrollText.h"
#include "framework/setwindow.h"
#include "ui_MessageDialog.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace testsupport;

// Sets each dialog or widget to one state at a time and hands it to shootWindow, so a picture
// shows whatever the object holds at that call. One MessageDialog serves six pictures, which is
// why each show call must be followed by its shot before the next one overwrites the text and
// buttons. Two question boxes, the pages of the settings popup, a toast and a strip of loose
// widgets follow.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    MessageDialog message;
    message.showYesNo("", "确定要退出登录吗？", "确定");
    shootWindow(&message, "message_0_yesno");
    message.showConnecting("连接中...");
    shootWindow(&message, "message_1_connecting");
    message.showYes("", "请先登录后再操作");
    shootWindow(&message, "message_2_yes");
    message.showPicture(":/ui/icon_close_sm_3.png", "标题", "图片提示内容");
    shootWindow(&message, "message_3_picture");
    message.showNo("", "当前无法连接");
    shootWindow(&message, "message_4_no");
    message.showBlank("", "");
    shootWindow(&message, "message_5_blank");

    MessageYesNoDialog yesNo;
    yesNo.setContent("排队超时，是否重新排队？", "重新排队");
    shootWindow(&yesNo, "yesno_one_line");

    MessageYesNoTooDialog yesNoToo;
    yesNoToo.setContent("您的云币余额不足1元，", "是否前往充值？", "去充值");
    shootWindow(&yesNoToo, "yesno_two_lines");

    // Parent for the popups and the toast. It is declared before them, so they are destroyed first
    // and it does not try to delete a stack object as its child.
    QWidget host;
    for (int page = 0; page < 3; ++page) {
        // A new popup for each page, so no page inherits state from the one before.
        setwindow popup(&host);
        popup.ui.stackedWidget->setCurrentIndex(page);
        popup.ui.label_8->setText("云豆可在活动中获得，用于兑换时长和道具，有效期为一年。");
        shootWindow(&popup, QString("setwindow_page%1").arg(page), false, 1.0);
    }

    Lackofbalance toast("您的余额不足10分钟，请及时充值", &host);
    shootWindow(&toast, "toast", false, 1.0);

    QWidget strip;
    strip.setStyleSheet("background: #1f1d18;");
    strip.resize(420, 80);
    // The strip owns the bar and the text and deletes them when main ends.
    auto* bar = new RadiusProgressBar(&strip);
    bar->setGeometry(20, 14, 202, 17);
    bar->setValue(60);
    auto* text = new ScrollText(&strip);
    text->setGeometry(20, 44, 380, 24);
    text->setTexts({"欢迎使用 Lumora 云电脑"});
    text->scrollPre();
    strip.show();
    QTest::qWait(1200); // let the line slide in before the picture is taken
    shootWindow(&strip, "widgets", false, 1.0);
    return 0;
}
