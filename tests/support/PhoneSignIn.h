#pragma once
// Fills the phone sign-in form as a user would and presses it. The stand-in
// takes any phone number and codes; the agreement box must be ticked.
#include "dialogs/login/LoginPhoneDialog.h"
#include "framework/checkbtn.h"
#include "mainwindow/Brevanta.h"
#include "ui_LoginPhoneDialog.h"

#include <QLineEdit>
#include <QPushButton>

inline void pressPhoneSignIn(Brevanta& window)
{
    window.showPhoneLoginDialog();
    LoginPhoneDialog* login = window.phoneLoginDialog;
    login->ui->lineEdit_3->setText(QStringLiteral("13800138000"));
    login->ui->lineEdit_5->setText(QStringLiteral("7K3P"));
    login->ui->lineEdit_11->setText(QStringLiteral("246810"));
    login->ui->checkbottn_4->ticked = true;
    login->ui->btnPhoneLogin->click();
}
