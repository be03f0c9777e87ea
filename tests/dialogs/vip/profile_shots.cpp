// Renders the profile dialog's three pages over a dark stand-in for the main
// window, as the main window fills them, into PNG files for a visual check.
// Usage: profile_shots <output folder>
#include "dialogs/vip/viprulesInfo.h"
#include "ui_vip_rules_info.h"

#include "ShotSupport.h"

#include <QApplication>

using namespace testsupport;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    viprulesInfo dialog;
    dialog.move(200, 150);
    shootWindow(&dialog, "profile_form_as_built");

    Ui_vip_rules_info* ui = dialog.ui;
    ui->label_error->hide();
    ui->label_error_2->hide();
    ui->lineEdit->setText("云端玩家");
    ui->label_91->setText("广东省");
    ui->label_100->setText("深圳市");
    ui->stackedWidget->setCurrentIndex(0);
    shootWindow(&dialog, "profile_page0_empty");

    ui->lineEdit_2->setText("44030519900101123X");
    ui->lineEdit_3->setText("张三");
    ui->label_error->setText("身份证号码格式不正确");
    ui->label_error->show();
    shootWindow(&dialog, "profile_page0_filled");

    ui->label_82->setText("云端玩家");
    ui->label_84->setText("440305********123X");
    ui->label_86->setText("张*");
    ui->label_88->setText("广东省");
    ui->label_89->setText("深圳市");
    ui->stackedWidget->setCurrentIndex(1);
    shootWindow(&dialog, "profile_page1_view");

    ui->label_93->setText("微信用户_5821");
    ui->label_95->setText("浙江省");
    ui->label_96->setText("杭州市");
    ui->lineEdit_4->setText("33010619850615002x");
    ui->stackedWidget->setCurrentIndex(2);
    shootWindow(&dialog, "profile_page2_realname");
    return 0;
}
