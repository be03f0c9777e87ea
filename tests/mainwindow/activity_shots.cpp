// Screenshots of the clock-in boxes, the task box and the pop-up activity
// with its floating icon, filled by the stand-in's replies.
// Usage: activity_shots <output folder>
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/setwindow.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "ShotSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace testsupport;

namespace {

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage can write only to a device that is already open. The PNG is built in memory, and no
    // file is made.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage banner(const QSize& size, const QString& title, const QString& line)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Clearing it to transparent also leaves the corners
    // outside the rounded frame see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor("#3a2f1c"));
    fill.setColorAt(1, QColor("#1d1b17"));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor("#ffcf2d"), 3));
    // The pen is 3 pixels wide and centred on the outline, so 1.5 pixels fall outside it; the
    // inset of 2 keeps the frame from being cut off at the image's edge.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(2, 2, -2, -2), 14, 14);
    painter.setPen(QColor("#ffcf2d"));
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), size.height() / 7, QFont::Bold));
    painter.drawText(QRect(0, 0, size.width(), size.height() * 3 / 5), Qt::AlignCenter, title);
    painter.setPen(QColor("#f7f3ea"));
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), size.height() / 14));
    // The two text bands overlap, but each text is centred in its own: at 360 high the title sits
    // around y 108 and the line around y 240.
    painter.drawText(QRect(0, size.height() / 2, size.width(), size.height() / 3), Qt::AlignCenter, line);
    return image;
}

// Builds one row of the task list. done and target are each written under two keys, completeCount
// with taskUps and duration with durationUps, so the same helper serves counted and timed tasks;
// online decides isSeeDuration, 1 or 0.
QJsonObject task(const QString& name, int type, int status, int reward, int done, int target, bool online)
{
    return QJsonObject{{"taskName", name},     {"taskType", type},      {"taskStatus", status},
                       {"taskYundou", reward}, {"taskImg", ""},         {"isSeeDuration", online ? 1 : 0},
                       {"taskUps", target},    {"completeCount", done}, {"durationUps", target},
                       {"duration", done}};
}

// Handles events while it polls, so replies can come in. The outcome is dropped on purpose: after
// 20 seconds without success the picture is taken anyway. The further 300 ms leave time for
// painting.
void wait(const std::function<bool()>& ready)
{
    (void)QTest::qWaitFor(ready, 20000);
    QTest::qWait(300);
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
    standin::StandIn& service = fixture.service();
    // One token for both places that hold it, the shared state and the window's userInfo, so that
    // they describe the same login.
    const QString token = QStringLiteral("shots-token");
    auto* state = qob::AsynMgr::instance();
    // The shared state is filled before the window is made, so what the window reads from it while
    // being built is already that of a signed-in user.
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setSessionToken(token);

    Brevanta window;
    window.userInfo["token"] = token;
    if (!showForShots(window))
        return 1;
    window.ui.widget_15->hide();
    window.ui.widget_20->show();
    window.ui.stackedWidget_9->setCurrentIndex(1);
    fixture.settle();

    // Clock-in: the result, then the rules.
    window.on_show_sign_today();
    // The arrival of the reply is seen by the label losing this beginning. An answer that also
    // gave one day would look like no answer, and the wait would then run to its limit.
    wait([&] {
        return !window.noticeDialog->ui->label_78->text().startsWith(QLatin1String("您已连续打卡1天"));
    });
    shootScreen("clockin_result");
    window.noticeDialog->hide();
    // Scripted only after the result has been pictured, so that the first request was not answered
    // with it. Its text has to contain the words that the next wait looks for.
    service.script(
        "/orvessa/sign/sign-info",
        standin::Reply::success(QJsonObject{
            {"continuousDays", 4},
            {"signRole", "1.每日登录后点击“立即打卡”即可完成打卡；\n2.连续打卡满7天，共可获得300积分；\n"
                         "3.连续打卡满7天，共可获得120分钟免费时长；\n4.中断后连续天数重新计算。"}}));
    window.on_show_clockin_therules();
    wait([&] { return window.noticeDialog->ui->label_69->text().contains(QLatin1String("立即打卡")); });
    shootScreen("clockin_rules");
    window.noticeDialog->hide();
    // Taken after the box is hidden, and from the window itself, to show the panel as the clock-in
    // left it.
    window.grab().save(shotPath("clockin_panel_done"));

    // Tasks: five rows, two to a line, then the reward and the wish pages.
    service.script("/orvessa/yundouTask/getCloudYundouTaskList",
                   standin::Reply::success(QJsonObject{
                       {"yunDou", 150},
                       {"yundouText", "云豆可在积分商城兑换上机时长和周边礼品，每日完成任务即可领取。"},
                       {"cloudYundouTaskVoList", QJsonArray{task("每日上机60分钟", 1, 0, 10, 30, 60, true),
                                                            task("首次充值", 2, 1, 20, 1, 1, false),
                                                            task("分享给好友", 3, 2, 15, 1, 1, false),
                                                            task("收藏3款游戏", 4, 0, 10, 1, 3, false),
                                                            task("连续打卡3天", 5, 1, 30, 3, 3, false)}}}));
    window.on_RW_list();
    // The number must match the tasks scripted above. Between them those five cover the statuses
    // 0, 1 and 2.
    wait([&] { return window.taskBox->ui->widget_81->findChildren<RW_Dialog*>().size() == 5; });
    shootScreen("task_grid");
    // A scroll bar limits the value to its range, so 400 means the bottom of the list whenever the
    // range is shorter than that.
    window.taskBox->ui->scrollArea->verticalScrollBar()->setValue(400);
    QTest::qWait(200);
    shootScreen("task_grid_scrolled");
    window.show_YD_SM();
    QTest::qWait(300);
    shootScreen("task_bean_note");
    window.rulesPopup->hide();
    // The reply below carries only a message and no amount, so the amount is set beforehand. 20 is
    // the reward of the scripted first top-up task, whose status is 1.
    state->setClaimedReward(20);
    window.on_receiveUrlData(qob::MsgYundouTaskYundouReward, R"({"status":"success","data":"领取成功"})");
    QTest::qWait(300);
    shootScreen("task_reward");
    window.game_fanded_box();
    window.taskBox->ui->textEdit->setPlainText(QStringLiteral("黑神话：悟空"));
    window.taskBox->ui->lineEdit->setText(QStringLiteral("QQ 12345678"));
    QTest::qWait(300);
    shootScreen("task_feedback");
    window.hide_RW_box();

    // The pop-up activity, then its icon after closing it.
    service.script("/pictures/activity.png",
                   standin::Reply::raw(png(banner(QSize(560, 360), QStringLiteral("双旦狂欢"),
                                                  QStringLiteral("充值满100送20云币"))),
                                       "image/png"));
    service.script(
        "/pictures/icon.png",
        standin::Reply::raw(png(banner(QSize(104, 103), QStringLiteral("活动"), QStringLiteral("限时"))),
                            "image/png"));
    const QString origin = service.origin();
    const QJsonArray entries{QJsonObject{{"uniqueCode", "双旦"},
                                         {"imgUrl", origin + "/pictures/activity.png"},
                                         {"floatingWindowUrl", origin + "/pictures/icon.png"},
                                         {"activityUrl", "https://www.lumora.example/activity/newyear"}}};
    // Only the list is handed over directly. The pictures it names are still fetched over HTTP,
    // hence the settling and the extra half second before the shot.
    window.on_receiveUrlData(qob::MsgIndexPopupWindowActivity,
                             QJsonDocument(QJsonObject{{"status", "success"}, {"data", entries}}).toJson());
    fixture.settle();
    QTest::qWait(500);
    shootScreen("activity_popup");
    window.hide_activity();
    // Gives the window time to change from the pop-up to its icon.
    QTest::qWait(500);
    shootScreen("activity_icon");
    return 0;
}
