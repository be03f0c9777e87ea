#pragma once

#include "framework/CFramelessDialog.h"

class QPaintEvent;
class Ui_ForgetpwdDialog;

// The account panel that drops down from the avatar: phone number, use,
// top-up and points, with four buttons. A pure view: the main window connects
// the buttons, writes the labels and shows it.
class ForgetpwdDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit ForgetpwdDialog(QWidget* parent = nullptr);
    ~ForgetpwdDialog() override;

    Ui_ForgetpwdDialog* ui = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};
