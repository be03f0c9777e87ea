/*
 * Builds the account panel as a frameless pop-up and renews its backdrop whenever it is painted.
 * The form must be set up before the cursors are assigned, since the buttons exist only from then
 * on.
 */
#include "dialogs/login/ForgetpwdDialog.h"

#include "dialogs/login/LoginResources.h"
#include "framework/Backdrop.h"
#include "ui_ForgetpwdDialog.h"

ForgetpwdDialog::ForgetpwdDialog(QWidget* parent)
    : CFramelessDialog(parent)
{
    ensureLoginResources();
    ui = new Ui_ForgetpwdDialog;
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    // A pop-up closes itself on any click outside it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup);
    for (QPushButton* button : {ui->pushButton, ui->pushButton_3, ui->pushButton_4, ui->pushButton_5})
        button->setCursor(Qt::PointingHandCursor);
}

ForgetpwdDialog::~ForgetpwdDialog()
{
    delete ui;
}

void ForgetpwdDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}
