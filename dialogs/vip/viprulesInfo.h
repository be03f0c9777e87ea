#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class QKeyEvent;
class QPaintEvent;
class Ui_vip_rules_info;

// The profile dialog: three pages (complete the profile after a phone
// log-in, view a verified profile, complete it after a QQ or WeChat log-in).
// It only filters what is typed and hands the values out; the main window
// picks and fills the page, wires the buttons and submits.
class viprulesInfo : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit viprulesInfo(QWidget* parent = nullptr);
    ~viprulesInfo() override;

    // Page 0.
    QString nickName() const;
    QString idCardNumber() const;
    QString realName() const;
    // Page 2.
    QString authIdCardNumber() const;
    QString authRealName() const;
    QString authNickName() const;

    // Empties the five input fields.
    void clearInputs();
    // Empties the input fields and every value label; page and error labels stay.
    void resetProfile();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initControls();

public:
    // The generated form; the main window reaches the pages through it.
    Ui_vip_rules_info* ui;
};
