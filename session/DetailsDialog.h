#pragma once

#include "framework/CFramelessDialog.h"

#include <QPixmap>
#include <QString>
#include <QTime>

class QCloseEvent;
class QPaintEvent;
class QTimer;
class Ui_DetailsDialog;

// The in-session panel: online clock, cost and balance, the periodic charge
// and heartbeat, the free-time, package, period-card and minors' countdowns
// with their notices, and the streaming settings. It acts on nothing itself:
// the main window connects its signals and its action buttons (ui->...).
class DetailsDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit DetailsDialog(QWidget* parent = nullptr);
    ~DetailsDialog() override;

    void startPayPerUseClock(const QString& cost);
    void startFreeTimeClock(const QString& cost, int freeMinutes);
    void startPackageClock(const QString& cost, int packageMinutes);
    void startPeriodCardClock(const QString& cost, int cardMinutes);
    void setBalance();
    void setRemainingMinutes(int minutes);
    void refresh();

    int elapsedSeconds() const { return m_seconds; }
    int elapsedMinutes() const { return m_minutes; }
    int elapsedHours() const { return m_hours; }
    QString onlineText() const { return m_onlineText; }

    // Cloud-save and idle notices of the machine link.
    void showToast(int code);

    Ui_DetailsDialog* ui;

signals:
    void m_cancellation();
    void m_restat_tessel(int type);
    void m_restat_tessel2(int type);
    void m_restat_tessel3(char* type);
    void m_connect_type(int type);
    void m_pLackBalanceTimer();
    void m_send_heart();
    void m_DateAdopt();

public slots:
    void showtime();
    void on_bottnhide();
    void show_SZ_box();
    void change_number();
    void show_switch_Image();
    void show_mouse_Compatible_with();
    void show_mouse_Compatible_with2();
    void show_mouse_Compatible_with3();
    void ShuBiao_BiaoZhun();
    void ShuBiao_JianRong();
    void udp_Connect();
    void tcp_Connect();
    void webrtc_Connect();
    void FBL_ZiDong();
    void FBL_BiaoQing();
    void FBL_GaoQing();
    void FBL_ChaoQing();
    void on_preferential_time();
    void on_baoshi_time();
    void on_zhouka_time();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showLowBalanceNotice();
    void showFreeTimeNotice(int minutes);
    void showFreeTimeOfflineNotice(int minutes);
    void showPackageNotice(int minutes);
    void showPackageEndNotice();
    void showCardNotice();
    void showMinorsNotice(int pending);

    enum class ToastLook
    {
        Own,
        Time,
        Minors
    };
    void showTimeNotice(const QString& text, ToastLook look = ToastLook::Time);
    void startClock(QTimer* clock, const QString& cost);
    void showMoneyLabels();
    void tickOnlineClock();
    // Seconds and minutes of the online count as the package and card clocks
    // count them; true when a minute ended.
    bool countSecond();
    void countHoursAndHeartbeat();
    void minorsCheck(bool lowTest);
    void minorsArmedCheck(bool lowTest);
    // Minutes of the minors' limit on the package and card clocks.
    void packageMinorsCheck(bool minuteEnded);
    void sendRunOut(const QString& status, bool askUserInfo);
    static int balanceValue();
    static int chargeValue();

    int m_seconds = 0;
    int m_minutes = 0;
    int m_hours = 0;
    int m_noticeMinutes = 0;
    int m_chargeMinutes = 0;
    int m_limitMinutes = -1;
    int m_minorsNoticePending = 0;
    int m_minorsDeferred = 0;
    int m_minorsArmed = 0;
    int m_heartMinutes = 0;
    QTimer* m_payClock = nullptr;
    QTimer* m_freeClock = nullptr;
    QTimer* m_packageClock = nullptr;
    QTimer* m_cardClock = nullptr;
    QTime m_startTime;
    QString m_onlineText;
    QString m_cost;
    bool m_lowBalanceShown = false;
    int m_freeMinutes = 0;
    int m_packageMinutes = 0;
    int m_freeSeconds = 0;
    int m_packageSeconds = 0;
    bool m_runOutSent = false;
    bool m_firstNotice = false;
    bool m_secondNotice = false;
    bool m_thirdNotice = false;
    bool m_fiveMinuteNotice = false;
    bool m_cardNotice = false;
    bool m_cardRunOutSent = false;
    bool m_settingsCollapsed = true;
    bool m_timeNoticeShown = false;
    QPixmap m_background;
};
