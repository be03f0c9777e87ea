#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>
#include <QStringList>

class QEvent;
class QKeyEvent;
class QNetworkAccessManager;
class QNetworkReply;
class QPaintEvent;
class QTimer;
class Ui_LoginUseDialog;

// The multi-page notice and confirmation dialog. Callers pick a page through
// one of the page operations (or by index on ui->stackedWidget), fill what
// they need, wire the page's buttons and show the dialog. A reused instance
// keeps its texts, page and counters between notices.
class LoginUseDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit LoginUseDialog(QWidget* parent = nullptr);
    ~LoginUseDialog() override;

    QString activityUrl() const { return activityLink; }
    void setActivityUrl(const QString& url) { activityLink = url; }

    void showCostPage(const QString& amount, const QString& duration);
    void setGameReminder(const QString& area, const QString& billing);
    void showGoOnlinePage(const QString& area, const QString& price, const QString& hours);
    void showMessagePage(const QString& text);
    void showMessagePageWithButton(const QString& text, const QString& caption);
    void showRestartPage();
    void showQueuePage(const QString& position);
    void showQueueReadyPage();
    void showBillingModePage();
    void setGameReminderMinutes(const QString& area, const QString& minutes);
    void showResumePackagePage();
    void setExitTexts(int seconds, int minutes, int hours);
    void setScrollTexts(QStringList lines);
    void stopWaitTimer();

    // Fetches the activity picture for stack index 21 and shows it on
    // pushButton_30 once stored. Only http and https addresses are fetched;
    // a later call supersedes an earlier one still under way.
    void loadImage(const QString& url);
    // A transfer that moves no byte for this long ends; 30 s unless a test shortens it.
    // `length` letters and digits from the process-wide generator.
    static QString randomString(int length);

signals:
    void LoginUseDialogGuaQi();
    void clicked();
    void userKeyPress();
    void requeueMessage();

private slots:
    void onClicked();
    void on_textEdit_textChanged();
    void on_time_update();
    void on_btnMenu_Close_clicked();
    void on_hide();
    void on_ok_clicked();
    void on_gua_qi();
    void on_cancle_que();
    void on_hide_mian();
    void SetMyAppAutoRun();
    void on_show_DuiHuan_error();
    void on_Duihuan();
    void on_Duihuan2();
    void replyFinished(QNetworkReply* reply);
    void on_update_timer();
    void on_update_timer_wait();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startRestartProgress();
    void stopRestartProgress();
    void startCloseCountdown();
    void stopCloseCountdown();
    void finishRestart();
    void startWaitCountdown();
    void placeTitleBar();
    QTimer* makeTimer(int intervalMs, void (LoginUseDialog::*slot)());
    static void releaseTimer(QTimer*& timer);

    QString activityLink;
    QTimer* waitTimer = nullptr;
    int waitSeconds = 0;
    QTimer* restartTimer = nullptr;
    int restartCounter = 0;
    QTimer* closeTimer = nullptr;
    int closeSeconds = 0;
    QNetworkAccessManager* pictureManager = nullptr; // made on the first picture
    QNetworkReply* latestPictureReply = nullptr;     // the one whose picture may show
    QString shownPicturePath;
    quint64 pictureRequests = 0; // counts loadImage: a picture stored late shows only if none came after

public:
    // The generated form; callers reach the page widgets through it.
    Ui_LoginUseDialog* ui;
};
