// The panel's four clocks, the counters they share and their notices.
#include "session/DetailsDialog.h"

#include "core/AsynMgr.h"
#include "framework/Lackofbalance.h"
#include "net/HttpMgr.h"
#include "session/TimeOfDay.h"
#include "ui_DetailsDialog.h"

#include <QTimer>

// Counts a running session second by second in four modes and turns the counts into notices,
// heartbeats, signals and run-out requests. A start method stores the mode's minutes, if it has
// any, and calls startClock(), which clears the give-way flags and starts a one-second timer. Each
// tick handler refreshes the online time, advances the shared m_seconds, m_minutes, m_heartMinutes
// and m_limitMinutes, and then tests thresholds. Since a threshold can hold for many ticks, flags
// keep it from firing again. Every notice ends in showLowBalanceNotice() or showTimeNotice(), and
// each of these can make the other give way once.
int DetailsDialog::balanceValue()
{
    return qob::AsynMgr::instance()->balance().toInt();
}

// toInt() yields 0 for text that is not a whole number, here and in balanceValue(), so an
// unreadable balance counts as low.
int DetailsDialog::chargeValue()
{
    return qob::AsynMgr::instance()->pricePerStep().toInt();
}

// ---- start operations ----

void DetailsDialog::startClock(QTimer* clock, const QString& cost)
{
    m_lowBalanceShown = false;
    m_timeNoticeShown = false;
    // Must be set before showMoneyLabels(), which reads m_cost for the label text.
    m_cost = cost;
    showMoneyLabels();
    clock->start(1000);
    update();
}

void DetailsDialog::showMoneyLabels()
{
    const QFont font(QStringLiteral("Microsoft YaHei"), 11, 72);
    ui->consumptionrmb->setFont(font);
    ui->consumptionrmb->setText(m_cost + QStringLiteral("云币"));
    setBalance();
}

void DetailsDialog::startPayPerUseClock(const QString& cost)
{
    startClock(m_payClock, cost);
}

void DetailsDialog::startFreeTimeClock(const QString& cost, int freeMinutes)
{
    m_freeMinutes = freeMinutes;
    startClock(m_freeClock, cost);
}

void DetailsDialog::startPackageClock(const QString& cost, int packageMinutes)
{
    m_packageMinutes = packageMinutes;
    startClock(m_packageClock, cost);
}

// The card's minutes go into m_freeMinutes, the counter the free-time clock also uses;
// on_zhouka_time() counts it down together with m_freeSeconds.
void DetailsDialog::startPeriodCardClock(const QString& cost, int cardMinutes)
{
    m_freeMinutes = cardMinutes;
    startClock(m_cardClock, cost);
}

void DetailsDialog::setBalance()
{
    ui->remainingrmb->setFont(QFont(QStringLiteral("Microsoft YaHei"), 11, 72));
    ui->remainingrmb->setText(qob::AsynMgr::instance()->balance() + QStringLiteral("云币"));
    update();
}

// Makes the minors notice due again and arms one check for the next tick of the pay or free clock,
// so a limit that is already short need not wait for the minute to end.
void DetailsDialog::setRemainingMinutes(int minutes)
{
    m_limitMinutes = minutes;
    m_minorsNoticePending = 1;
    m_minorsArmed = 1;
}

// ---- shared steps ----

void DetailsDialog::tickOnlineClock()
{
    // Derived from the start time and the present time, not from the tick counters, so late or
    // lost ticks do not shift the display.
    m_onlineText = session::elapsedText(m_startTime, session::currentTimeOfDay());
    ui->lcdNumber->display(m_onlineText);
}

// Returns true only on the tick that completes a minute, which lets callers act once per minute
// although they run every second.
bool DetailsDialog::countSecond()
{
    m_seconds += 1;
    if (m_seconds != 60)
        return false;
    m_minutes += 1;
    m_heartMinutes += 1;
    m_seconds = 0;
    m_limitMinutes -= 1;
    return true;
}

void DetailsDialog::countHoursAndHeartbeat()
{
    if (m_minutes == 60) {
        m_hours += 1;
        m_minutes = 0;
    }
    // Resetting the count after the signal spaces heartbeats ten counted minutes apart; otherwise
    // every later tick would send one.
    if (m_heartMinutes >= 10) {
        emit m_send_heart();
        m_heartMinutes = 0;
    }
}

// While no limit is set the count is negative, so this runs every minute and
// a low test that held once uses the one deferral up.
void DetailsDialog::minorsCheck(bool lowTest)
{
    if (lowTest && m_minorsDeferred != 1) {
        m_minorsDeferred = 1;
        return;
    }
    showMinorsNotice(m_minorsNoticePending);
}

// Looks at the limit once after setRemainingMinutes(), then disarms whatever the outcome. With a
// limit of 8 the check runs on the next tick; with 25 nothing happens here, and the minute-end
// checks take over once the count is down to 10.
void DetailsDialog::minorsArmedCheck(bool lowTest)
{
    if (m_minorsArmed != 1)
        return;
    if (m_limitMinutes <= 10)
        minorsCheck(lowTest);
    m_minorsArmed = 0;
}

void DetailsDialog::packageMinorsCheck(bool minuteEnded)
{
    // Tried on every tick, but the pending flag drops to 0 once the notice has been shown, so it
    // appears once.
    if (m_limitMinutes <= 10)
        showMinorsNotice(m_minorsNoticePending);
    // The count stays at 0 for a whole minute: the limit is reported on the
    // tick that reached it.
    if (minuteEnded && m_limitMinutes == 0)
        emit m_DateAdopt();
}

void DetailsDialog::sendRunOut(const QString& status, bool askUserInfo)
{
    qob::AsynMgr* store = qob::AsynMgr::instance();
    qob::HttpMgr::instance()->postBillOperating(store->sessionToken(), store->billNo(), status);
    if (askUserInfo)
        qob::HttpMgr::instance()->getUserNowinfo(store->sessionToken());
}

// ---- clocks ----

void DetailsDialog::showtime()
{
    tickOnlineClock();
    update();
    m_seconds += 1;
    // A balance equal to one charge already counts as low.
    const bool low = balanceValue() <= chargeValue();
    minorsArmedCheck(low);

    if (m_seconds == 60) {
        m_minutes += 1;
        m_noticeMinutes += 1;
        m_chargeMinutes += 1;
        m_heartMinutes += 1;
        m_seconds = 0;
        m_limitMinutes -= 1;
        if (m_limitMinutes <= 10)
            minorsCheck(balanceValue() <= chargeValue());
        // Tested only as a minute ends, so the signal goes out once; the next minute takes the
        // count to -1.
        if (m_limitMinutes == 0)
            emit m_DateAdopt();
        update();
    }
    countHoursAndHeartbeat();

    struct TimedCheck
    {
        int minute;
        bool* done;
    };
    // Each check stays open for the whole minute it names, so a balance that turns low at 30
    // minutes and 20 seconds is still caught. The done flag then stops the remaining ticks of that
    // minute, even if the notice itself gave way.
    for (const TimedCheck& check :
         {TimedCheck{30, &m_firstNotice}, TimedCheck{40, &m_secondNotice}, TimedCheck{50, &m_thirdNotice}}) {
        if (m_noticeMinutes == check.minute && !*check.done && balanceValue() <= chargeValue()) {
            showLowBalanceNotice();
            emit m_pLackBalanceTimer();
            *check.done = true;
        }
    }
    // Starts a new cycle, so the three checks come round again every 60 counted minutes.
    if (m_noticeMinutes == 60) {
        m_noticeMinutes = 0;
        m_firstNotice = m_secondNotice = m_thirdNotice = false;
    }

    if (m_chargeMinutes == 6) {
        m_chargeMinutes = 0;
        const int balance = balanceValue();
        const int charge = chargeValue();
        // Covers a balance good for one more charge but not two: with a charge of 10, balances 10
        // to 19 pass, while 9 and 20 do not. The balance is read before m_cancellation goes out.
        if (charge <= balance && balance < 2 * charge) {
            showLowBalanceNotice();
            emit m_pLackBalanceTimer();
        }
        emit m_cancellation();
        update();
    }
}

void DetailsDialog::on_preferential_time()
{
    tickOnlineClock();
    update();
    // Kept apart from m_seconds, which carries over between clocks. If m_seconds stands at 40 and
    // m_freeSeconds at 0, the online minute ends after 20 ticks, but a free minute is taken off
    // only after 60.
    m_freeSeconds += 1;
    m_seconds += 1;
    minorsArmedCheck(m_freeMinutes <= 30);

    if (m_seconds == 60) {
        m_minutes += 1;
        m_heartMinutes += 1;
        m_seconds = 0;
        m_limitMinutes -= 1;
        if (m_limitMinutes <= 10)
            minorsCheck(m_freeMinutes <= 30);
        if (m_limitMinutes == 0)
            emit m_DateAdopt();
    }
    countHoursAndHeartbeat();

    if (m_freeSeconds == 60) {
        m_freeMinutes -= 1;
        m_freeSeconds = 0;
    }
    // The lower bounds keep a short allowance from setting off all the notices at once: starting
    // with 15 minutes skips this one and shows only the 20-minute notice on the first tick.
    if (m_freeMinutes > 20 && m_freeMinutes <= 30 && !m_firstNotice) {
        m_firstNotice = true;
        showFreeTimeNotice(30);
    }
    if (m_freeMinutes > 10 && m_freeMinutes <= 20 && !m_secondNotice) {
        m_secondNotice = true;
        showFreeTimeNotice(20);
    }
    if (m_freeMinutes > 1 && m_freeMinutes <= 10 && !m_thirdNotice) {
        m_thirdNotice = true;
        if (balanceValue() <= chargeValue()) {
            showFreeTimeOfflineNotice(10);
            emit m_pLackBalanceTimer();
        } else {
            showFreeTimeNotice(10);
        }
    }
    // The flag is set before the balance is tested, so the decision falls once, on the first tick
    // at 5 minutes or less; a balance that turns low later brings no notice here.
    if (m_freeMinutes <= 5 && !m_fiveMinuteNotice) {
        m_fiveMinuteNotice = true;
        if (!qob::AsynMgr::instance()->hasNoRecharge() && balanceValue() <= chargeValue()) {
            showFreeTimeOfflineNotice(5);
            emit m_pLackBalanceTimer();
        }
    }
    if (m_freeMinutes <= 0 && !m_runOutSent) {
        m_runOutSent = true;
        sendRunOut(QStringLiteral("1"), true);
        m_freeClock->stop();
    }
}

void DetailsDialog::on_baoshi_time()
{
    tickOnlineClock();
    update();
    m_packageSeconds += 1;
    const bool minuteEnded = countSecond();
    countHoursAndHeartbeat();
    packageMinorsCheck(minuteEnded);

    // Runs before the thresholds below, so they see the new minute count on the same tick.
    if (m_packageSeconds == 60) {
        m_packageMinutes -= 1;
        m_packageSeconds = 0;
    }
    if (m_packageMinutes > 20 && m_packageMinutes <= 30 && !m_firstNotice) {
        m_firstNotice = true;
        showPackageNotice(30);
    }
    if (m_packageMinutes > 10 && m_packageMinutes <= 20 && !m_secondNotice) {
        m_secondNotice = true;
        showPackageNotice(20);
    }
    // Has no lower bound, unlike the two bands above, so a package started with 10 minutes or less
    // still gets its end notice on the first tick.
    if (m_packageMinutes <= 10 && !m_thirdNotice) {
        m_thirdNotice = true;
        showPackageEndNotice();
    }
    // The clock keeps running: the session ends from the reply.
    if (m_packageMinutes <= 0 && !m_runOutSent) {
        // The ticks go on after this, so without the flag each of them would post the run-out
        // again.
        m_runOutSent = true;
        sendRunOut(QStringLiteral("2"), false);
    }
}

void DetailsDialog::on_zhouka_time()
{
    tickOnlineClock();
    m_freeSeconds += 1;
    const bool minuteEnded = countSecond();
    countHoursAndHeartbeat();
    packageMinorsCheck(minuteEnded);

    if (m_freeSeconds == 60) {
        m_freeMinutes -= 1;
        m_freeSeconds = 0;
    }
    // The card has this single band and its own flags; a card started with 20 minutes or less gets
    // no notice.
    if (m_freeMinutes > 20 && m_freeMinutes <= 30 && !m_cardNotice) {
        m_cardNotice = true;
        showCardNotice();
    }
    if (m_freeMinutes <= 0 && !m_cardRunOutSent) {
        m_cardRunOutSent = true;
        sendRunOut(QStringLiteral("1"), true);
        m_cardClock->stop();
    }
}

// ---- notices ----

void DetailsDialog::showLowBalanceNotice()
{
    // Right after a time notice the low-balance notice gives way once.
    if (m_timeNoticeShown) {
        // Clearing the flag limits the give-way to one notice. After a time notice, the first
        // low-balance notice is dropped and a second one is shown.
        m_timeNoticeShown = false;
        return;
    }
    (new Lackofbalance(QStringLiteral("您的余额已不足，请及时充值")))->show();
    m_lowBalanceShown = true;
}

void DetailsDialog::showTimeNotice(const QString& text, ToastLook look)
{
    // Right after a low-balance notice a time notice gives way once.
    if (m_lowBalanceShown) {
        m_lowBalanceShown = false;
        return;
    }
    auto* toast = new Lackofbalance(text);
    toast->ui.label->setFont(QFont(QStringLiteral("Microsoft YaHei"), look == ToastLook::Minors ? 20 : 26));
    toast->ui.label->setWordWrap(true);
    toast->ui.label->setAlignment(Qt::AlignTop);
    if (look == ToastLook::Minors) {
        toast->ui.label->setStyleSheet(QStringLiteral("color: rgb(255, 170, 0);"));
        // Reached only when the notice is really shown. One that gave way above stays pending and
        // is tried again at the next check.
        m_minorsNoticePending = 0;
    }
    toast->show();
    m_timeNoticeShown = true;
}

void DetailsDialog::showFreeTimeNotice(int minutes)
{
    showTimeNotice(QStringLiteral("本次免费剩余时间已不足%1分钟,到期后将扣除周期卡/云币,"
                                  "邀请好友注册可获得30分钟免费时长~")
                       .arg(minutes));
}

void DetailsDialog::showFreeTimeOfflineNotice(int minutes)
{
    showTimeNotice(QStringLiteral("本次免费剩余时间已不足%1分钟,到期后将自动下机,"
                                  "邀请好友注册可获得30分钟免费时长~")
                       .arg(minutes));
}

void DetailsDialog::showPackageNotice(int minutes)
{
    showTimeNotice(QStringLiteral("本次包时剩余时间已不足%1分钟").arg(minutes));
}

void DetailsDialog::showPackageEndNotice()
{
    showTimeNotice(QStringLiteral("本次包时剩余时间已不足10分钟，包时用完后将自动下机"));
}

void DetailsDialog::showCardNotice()
{
    showTimeNotice(QStringLiteral("温馨提示：当前周期卡余额不足30分钟，到期后将恢复正常扣费。请继续购买！"));
}

void DetailsDialog::showMinorsNotice(int pending)
{
    if (pending != 1)
        return;
    showTimeNotice(QStringLiteral("未成年用户仅可在周五、周六、周日和法定节假日的20:00-21:00进行游戏服务。"
                                  "21:00将自动结算下机，请提前安排好游戏时间。"),
                   ToastLook::Minors);
}
