/*
 * Works out from balance and charge replies whether a QR payment has arrived, and runs the clocks
 * and timers of the two polls. Balance and bill replies both become one sum, balance plus known
 * charges, which goes to sumSeen; the first acceptable sum is the baseline, and a later rise of at
 * least m_minRise marks the payment. Request numbers, not arrival times, decide which replies may
 * be compared. Starting a poll restarts only a timer that exists, so balanceTimer() has to make
 * the balance timer first.
 */
#include "mainwindow/PaymentPolls.h"

PaymentPolls::PaymentPolls(QPointer<QTimer>& balanceTimer, QPointer<QTimer>& orderTimer)
    : m_balanceTimer(balanceTimer)
    , m_orderTimer(orderTimer)
{
}

qint64 PaymentPolls::coinsOf(const QString& yuan)
{
    bool ok = false;
    const double value = yuan.toDouble(&ok);
    // The negated comparison also turns away NaN, and the upper bound keeps the product below well
    // inside qint64.
    if (!ok || !(value > 0) || value > 1e12)
        return 1;
    // Rounding matters because 19.99 * 100 comes to just under 1999 in a double and would truncate
    // to 1998. An amount that rounds to 0 still asks for 1, since a required rise of 0 would be
    // met by an unchanged balance.
    return qMax<qint64>(1, qRound64(value * 100));
}

bool PaymentPolls::inTime(const QElapsedTimer& clock) const
{
    return clock.isValid() && clock.elapsed() < limitMs;
}

QTimer* PaymentPolls::balanceTimer(QObject* owner, const std::function<void()>& tick)
{
    // The QPointer turns null when the owner deletes the timer, so a later call makes a fresh one.
    if (!m_balanceTimer) {
        m_balanceTimer = new QTimer(owner);
        m_balanceTimer->setInterval(kBalanceIntervalMs);
        QObject::connect(m_balanceTimer, &QTimer::timeout, owner, tick);
    }
    return m_balanceTimer;
}

void PaymentPolls::startBalance(Road road, quint64 since, const QString& amountText)
{
    m_balanceRoad = road;
    m_balanceStart = since;
    m_balanceSince = since;
    // The old m_baseline value may stay: it is not read until this flag is set again.
    m_baselineFresh = false;
    m_paid = false;
    m_minRise = road == Road::TopUp ? coinsOf(amountText) : 1;
    m_balanceClock.start();
    balanceRequest.release();
    if (m_balanceTimer)
        m_balanceTimer->start(kBalanceIntervalMs);
}

void PaymentPolls::stopBalance()
{
    balanceRequest.release();
    if (m_balanceTimer)
        m_balanceTimer->stop();
    // m_paid is kept, so paid() still answers after the poll has stopped.
    m_balanceRoad = Road::None;
}

void PaymentPolls::dropBalance(Road road)
{
    if (road == Road::PeriodCard || m_balanceRoad != road)
        return;
    stopBalance();
}

bool PaymentPolls::balanceInTime() const
{
    return m_balanceRoad != Road::None && inTime(m_balanceClock);
}

double PaymentPolls::charged() const
{
    double sum = m_olderBillsCost;
    for (const auto& bill : m_billCosts)
        sum += bill.second;
    return sum;
}

double PaymentPolls::billCost(const QString& billNo) const
{
    for (const auto& bill : m_billCosts)
        if (bill.first == billNo)
            return bill.second;
    return -1;
}

void PaymentPolls::keepBillCost(const QString& billNo, double cost)
{
    for (auto& bill : m_billCosts) {
        if (bill.first == billNo) {
            bill.second = cost;
            return;
        }
    }
    m_billCosts.append({billNo, cost});
    // Moving the oldest cost into the single sum leaves charged() unchanged: with 10, 20, 30, 40
    // and a new 50, the 10 moves over and the total stays 150.
    if (m_billCosts.size() > kBillsKept)
        m_olderBillsCost += m_billCosts.takeFirst().second;
}

void PaymentPolls::balanceSeen(double coins, Seen seen, bool chargeUnderway)
{
    // Only a balance whose charges are all known tells the sum: none may be
    // on its way, or answered after the balance was asked for.
    const bool exact = !chargeUnderway && seen.answered > m_chargeReplied;
    // Spending leaves the sum level: a balance of 500 with 30 charged gives 530, and so does 480
    // with 50 charged.
    sumSeen(coins + charged(), seen, exact);
}

void PaymentPolls::billSeen(const QString& billNo, double cost, double balance, Seen seen, bool begins)
{
    // The reply's cost and balance are of one moment, whatever came between.
    const double known = billCost(billNo);
    // The bill's kept cost is swapped for the one in this reply: balance 480, kept 30, told 50
    // gives 480 + 30 - 30 + 50 = 530. An unknown bill's -1 counts as 0.
    const double sum = balance + charged() - qMax(known, 0.0) + cost;
    m_chargeReplied = qMax(m_chargeReplied, seen.sent);
    // A cost below the kept one is not stored, which would shrink charged(), but with its own
    // balance it still makes a valid sum.
    if (cost < known) {
        sumSeen(sum, seen, true);
        return;
    }
    keepBillCost(billNo, cost);
    if (m_chargeUnknown || (known < 0 && !begins)) {
        // This cost may hold a charge that earlier sums lacked.
        m_chargeUnknown = false;
        takeBaselineAfter(seen.sent);
        return;
    }
    sumSeen(sum, seen, true);
}

void PaymentPolls::chargeAnswered(Seen seen)
{
    m_chargeReplied = qMax(m_chargeReplied, seen.sent);
}

void PaymentPolls::chargeLost(Seen seen)
{
    m_chargeUnknown = true;
    takeBaselineAfter(seen.sent);
}

void PaymentPolls::takeBaselineAfter(quint64 sent)
{
    m_baselineFresh = false;
    // The start only moves forward, so replies already ruled out stay ruled out.
    m_balanceStart = qMax(m_balanceStart, sent);
    m_balanceSince = m_balanceStart;
}

void PaymentPolls::sumSeen(double sum, Seen seen, bool exact)
{
    // A balance from before the press may predate an earlier payment's credit.
    if (m_balanceRoad == Road::None || m_paid || !exact || seen.answered <= m_balanceStart)
        return;
    // The first sum only sets the baseline and cannot prove a payment. Requests already sent by
    // then may be answered with an older balance, so m_balanceSince shuts them out of the rise
    // check.
    if (!m_baselineFresh) {
        m_baseline = sum;
        m_baselineFresh = true;
        m_balanceSince = seen.sent;
        return;
    }
    // Compared only with a baseline the service had made before this reply.
    if (seen.answered > m_balanceSince && sum - m_baseline >= m_minRise) {
        m_paid = true;
        return;
    }
    // Following the sum down keeps unknown spending from hiding a payment: with a baseline of 1000
    // and a required 4550, a fall to 900 lets 5450 count, which against 1000 would be a rise of
    // only 4450.
    if (sum < m_baseline) {
        m_baseline = sum;
        m_balanceSince = seen.sent;
    }
}

void PaymentPolls::startOrder(quint64 since, bool hasOrder, int intervalMs)
{
    // Set even when there is no order, so that replies about the previous one stay excluded.
    m_orderSince = since;
    if (!hasOrder) {
        stopOrder();
        return;
    }
    m_orderClock.start();
    orderRequest.release();
    if (m_orderTimer)
        m_orderTimer->start(intervalMs);
}

void PaymentPolls::stopOrder()
{
    orderRequest.release();
    if (m_orderTimer)
        m_orderTimer->stop();
}

bool PaymentPolls::orderInTime() const
{
    return inTime(m_orderClock);
}

bool PaymentPolls::answersOrder(quint64 answered) const
{
    // The active timer stands for "an order is being polled"; after stopOrder() no reply matches.
    return m_orderTimer && m_orderTimer->isActive() && answered > m_orderSince;
}

void PaymentPolls::reset(quint64 lastRequest)
{
    stopBalance();
    stopOrder();
    m_baselineFresh = false;
    m_paid = false;
    m_orderSince = lastRequest;
    m_balanceStart = lastRequest;
    // The next user's sessions are billed anew.
    m_billCosts.clear();
    m_olderBillsCost = 0;
    m_chargeUnknown = false;
    m_chargeReplied = lastRequest;
}
