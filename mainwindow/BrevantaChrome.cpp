// The window's own painting, minimise, tray and close, network changes, the
// mask checks and the start-up clean-up.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

#include "framework/zhemuwidget.h"

#include <QCloseEvent>
#include <QPaintEvent>

void Brevanta::cleanUpLeftovers() {}

void Brevanta::uploadCrashDump() {}

void Brevanta::on_btnMenu_Min_clicked() {}

void Brevanta::on_btnMenu_Close_clicked() {}

void Brevanta::on_hidden_main() {}

void Brevanta::on_close_main() {}

void Brevanta::on_mian_minimize() {}

void Brevanta::on_gua_qi_pai_dui() {}

void Brevanta::on_showMainAction() {}

void Brevanta::on_restore_Win() {}

void Brevanta::on_restartNetWork() {}

void Brevanta::on_restartNetWork2() {}

void Brevanta::activated() {}

void Brevanta::chek_hide_zheZhao() {}

void Brevanta::chek_hide_zheZhao_gameTable() {}

void Brevanta::showMask()
{
    windowMask->setGeometry(x(), y(), width(), height());
    windowMask->show();
}

void Brevanta::paintEvent(QPaintEvent* event)
{
    CFramelessWindow::paintEvent(event);
}

void Brevanta::closeEvent(QCloseEvent* event)
{
    CFramelessWindow::closeEvent(event);
}
