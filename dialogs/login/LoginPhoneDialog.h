#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class QEvent;
class QKeyEvent;
class QPaintEvent;
class QTimer;
class Ui_LoginPhoneDialog;

// The log-in window: phone, picture captcha and SMS code (page 0), the phone
// number a QQ or WeChat account binds (page 1), and the success page with its
// close countdown (page 2). It validates what is typed, fetches captchas and
// starts the QQ or WeChat log-in; the main window sends every other request,
// handles the replies and turns the pages.
class LoginPhoneDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit LoginPhoneDialog(QWidget* parent = nullptr);
    ~LoginPhoneDialog() override;

    QString phoneText() const;
    QString captchaText() const;
    QString smsCodeText() const;
    QString bindPhoneText() const;
    QString bindCaptchaText() const;
    QString bindSmsCodeText() const;
    bool isCountingDown() const { return countdownRunning; }

    void startSmsCountdown();
    void startCloseCountdown();

    Ui_LoginPhoneDialog* ui = nullptr;

signals:
    void clicked();
    void userKeyPress();

public slots:
    void on_btnMenu_Close_clicked();
    void on_update_timer();
    void on_update_timer2();
    void on_jump_weixin();
    void on_jump_qq();
    void on_jump_mian();
    void on_jump_bind_phone();
    void on_jump_bind_success();
    void on_jump_weixin_success();
    void on_jump_qq_success();
    void show_loginphone_messagebox_for_yes(const QString& content);
    void onClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initFields();
    void finishSmsCountdown();
    void stopSmsTimer();
    void finishCloseCountdown();
    void stopCloseTimer();
    // The WeChat or QQ button: checks the agreement box and the pending mark.
    void startThirdPartyLogin(bool wechat);

    bool countdownRunning = false;
    QTimer* smsTimer = nullptr;
    QTimer* closeTimer = nullptr;
    int smsSecondsLeft = 60;
    int closeSecondsLeft = 5;
};
