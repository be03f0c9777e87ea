#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class QTimer;
class Ui_MessageYesNoTimerDialog;

// Two lines and a 60-second countdown with "立即进入" and "取消". At zero it
// keeps announcing the end every second until it is cancelled.
class MessageYesNoTimerDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageYesNoTimerDialog(QWidget* parent = nullptr);
    ~MessageYesNoTimerDialog() override;

    void setContent(const QString& line1, const QString& line2);
    void startCountdown();
    void stopCountdown();
    QString marginsText() const;

    Ui_MessageYesNoTimerDialog* form() const { return ui; }
    int remainingSeconds() const { return remaining; }
    QTimer* countdownTimer() const { return countdown; }

signals:
    void okMessage();
    void cancelMessage();
    void requeueMessage();
    void Theendoftheline();

private slots:
    void on_btnMenu_Close_clicked();
    void on_ok_clicked();
    void on_update_timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTimer* countdown = nullptr;
    int remaining = 60;
    Ui_MessageYesNoTimerDialog* ui;
};
