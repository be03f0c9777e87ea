#pragma once

#include <QDialog>
#include <QString>
#include <QTime>

class QPaintEvent;
class QTimer;
class Ui_LoginDialog;

// The away reminder: counts the time since the user stepped away while the
// session is still billed. The main window sets its texts and wires its
// buttons (ui->pushButton_4 log off, ui->pushButton minimise,
// ui->pushButton_3 reconnect).
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);
    ~LoginDialog() override;

    void startElapsedClock();
    QString elapsedText() const { return m_elapsedText; }

    Ui_LoginDialog* ui;

signals:
    void outPush();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_update_timer();

private:
    QTimer* m_clock = nullptr;
    QTime m_startTime;
    QString m_elapsedText;
};
