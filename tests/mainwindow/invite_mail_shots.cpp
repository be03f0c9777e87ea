// Screenshots of the invitation panel, the exchange, binding and rules
// popups and the mail box with its rows, against the stand-in.
// Usage: invite_mail_shots <output folder>
#include "core/AsynMgr.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/activities/mailbtui.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_mailDialog.h"
#include "ui_mailbtui.h"

#include "ShotSupport.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace testsupport;
using standin::Reply;

// Walks one window through the invitation and mail popups in a fixed order. Each step scripts the
// service's answer first, then triggers the request through a click or a slot, and takes the
// screen once the reply has had time to arrive. Boxes are put away before the next subject, since
// the shots share the same window and screen. A failed start of the service or the window ends the
// run with 1; later waits that time out do not.
int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);
    ServiceFixture fixture;
    if (!fixture.start())
        return 1;
    standin::StandIn& service = fixture.service();

    auto* state = qob::AsynMgr::instance();
    // Sign-in state is set before the window is constructed, so code that runs during construction
    // already finds it.
    state->setLoggedIn(true);
    state->setSessionToken("shot-session");
    Brevanta window;
    // The login token here and the session token above have different values on purpose of the
    // setup: they are two separate entries and neither is copied from the other.
    window.userInfo["token"] = "shot-login";
    window.userInfo["inviteCode"] = "800086";
    if (!showForShots(window))
        return 1;
    (void)fixture.marker();
    // The code and the stack pages are set directly on the widgets, so the panel's look does not
    // depend on a sign-in reply.
    window.ui.label_101->setText("800086");
    window.ui.stackedWidget_9->setCurrentIndex(1);
    window.ui.stackedWidget_11->setCurrentIndex(0);
    window.ui.pushButton_2->show();
    QTest::keyClicks(window.ui.textEdit, "204816");
    window.on_ctrl_c();
    shootScreen("invite_panel");

    // The refusal is scripted before the button is clicked. The same path gets a success further
    // down, so one open dialog yields both the error and the confirmation picture.
    service.script("/orvessa/index/exchange_reward_info", Reply::fail(40041, "兑换码不存在"));
    window.on_show_DuiHuan();
    QTest::keyClicks(window.noticeDialog->ui->lineEdit_3, "QQ000000");
    window.noticeDialog->ui->btnPhoneLogin->click();
    (void)fixture.marker();
    shootScreen("invite_exchange_error");
    // The reply is built raw because its text sits in the top-level "message" and there is no
    // "data" member.
    service.script(
        "/orvessa/index/exchange_reward_info",
        Reply::raw(
            QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"message", "60分钟免费时长"}})
                .toJson(QJsonDocument::Compact),
            "application/json"));
    window.noticeDialog->ui->btnPhoneLogin->click();
    (void)fixture.marker();
    shootScreen("invite_exchange_confirm");
    window.noticeDialog->hide();

    window.on_invitation_therules();
    shootScreen("invite_rules");
    window.noticeDialog->hide();

    window.ui.pushButton_bangding->click();
    shootScreen("invite_bind_confirm");
    // The box and the mask are put away by separate calls, so the dimming does not carry over into
    // the mail shots.
    window.bindInviteNotice->hide();
    window.hideMask();

    QJsonArray list;
    const char* const titles[] = {"系统维护公告", "新游上线：永劫无间", "周卡限时特惠", "春节活动预告"};
    // The rows run from id 90 dated 2026-12-14 down to id 87 dated 2026-12-11. readFlag alternates
    // 0, 1, 0, 1, so two rows carry 0, which agrees with the unread count of 2 scripted below.
    for (int i = 0; i < 4; ++i)
        list.append(QJsonObject{{"noticeId", 90 - i},
                                {"title", titles[i]},
                                {"createTime", QString("2026-12-1%1 09:00").arg(4 - i)},
                                {"content", "本周四凌晨2点至4点例行维护，届时将无法登录，请提前下机。"},
                                {"readFlag", i % 2}});
    service.script("/orvessa/index/notices",
                   Reply::success(QJsonObject{{"pageNum", 1}, {"pages", 1}, {"list", list}}));
    service.script("/orvessa/index/unread_count", Reply::success(2));
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    window.ui.pushButton_2->click();
    (void)fixture.marker();
    (void)QTest::qWaitFor(
        [&] {
            // The rows are looked up afresh on each poll, so ones added later are checked too. The
            // wait ends when there is at least one row and each row's button has a style sheet; an
            // empty list does not count as ready.
            const QList<mailbtui*> rows = window.mailBox->ui->widget_6->findChildren<mailbtui*>();
            for (mailbtui* row : rows)
                if (row->ui->pushButton_2->styleSheet().isEmpty())
                    return false;
            return !rows.isEmpty();
        },
        10000);
    shootScreen("mail_activities");
    window.mailBox->ui->radioButton_2->click();
    (void)fixture.marker();
    (void)fixture.marker();
    shootScreen("mail_notices");
    // The text is passed in directly, so this shot needs no click on a row and can use a longer
    // body than the scripted notices have.
    window.get_MailNotices2(
        "系统维护公告", "本周四凌晨2点至4点例行维护，届时将无法登录，请提前下机。给您带来的不便敬请谅解。");
    shootScreen("mail_notice_text");
    return 0;
}
