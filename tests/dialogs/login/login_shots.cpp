// Renders the phone log-in window (each page, an error shown, a countdown
// running) and the account panel into PNG files for a visual check.
// Usage: login_shots <output folder>
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginPhoneDialog.h"

#include "ShotSupport.h"
#include "StandIn.h"

#include <QApplication>
#include <QPixmap>

using namespace testsupport;

int main(int argc, char** argv)
{
    // The application object must exist before the first QPixmap or widget is made, so it comes
    // ahead of everything else here.
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    // The captcha as the stand-in service draws it.
    standin::Request request;
    request.verb = "GET";
    request.path = "/orvessa/user/user/verification-code";
    QPixmap captcha;
    // The reply body holds the raw bytes of an image; loadFromData() works out the format from
    // them.
    captcha.loadFromData(standin::defaultReply(request).body);

    // One dialog serves four shots in a row, so each step starts from what the last one left
    // behind: texts, countdown and error labels stay until they are changed.
    LoginPhoneDialog dialog;
    dialog.ui->verification->setPixmap(captcha);
    dialog.ui->verification_2->setPixmap(captcha);
    dialog.ui->label_error->hide();
    dialog.ui->label_error_2->hide();
    shootWindow(&dialog, "login_page0_empty");

    dialog.ui->lineEdit_3->setText("13800138000");
    dialog.ui->lineEdit_5->setText("7K3P");
    dialog.startSmsCountdown();
    dialog.ui->lineEdit_11->setText("123456");
    dialog.ui->checkbottn_4->ticked = true;
    dialog.show_loginphone_messagebox_for_yes("验证码输入有误");
    shootWindow(&dialog, "login_page0_filled_error");

    dialog.ui->stackedWidget->setCurrentIndex(1);
    // Clears the error that was put up for the previous shot.
    dialog.ui->label_error->hide();
    dialog.ui->label_error_2->hide();
    shootWindow(&dialog, "login_page1_bind");

    dialog.ui->stackedWidget->setCurrentIndex(2);
    dialog.ui->mian_label_7->setText("微信登陆");
    dialog.startCloseCountdown();
    shootWindow(&dialog, "login_page2_success");

    // Declared before the panel so that it is destroyed after it; otherwise the parent would
    // delete a panel that lives on the stack.
    QWidget host;
    ForgetpwdDialog account(&host);
    account.ui->Account_number->setText("13800138000");
    account.ui->cumulative_use->setText("12.5小时");
    account.ui->cumulative_rmb->setText("1500元");
    account.ui->remaining_points->setText("300");
    shootWindow(&account, "account_dialog", false, 1.0);
    return 0;
}
