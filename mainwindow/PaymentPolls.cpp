#include "mainwindow/PaymentPolls.h"

PaymentPolls::PaymentPolls(QPointer<QTimer>& balanceTimer, QPointer<QTimer>& orderTimer)
    : m_balanceTimer(balanceTimer), m_orderTimer(orderTimer)
{
}

qint64 PaymentPolls::coinsOf(const QString& yuan)
{
    bool ok = false;
    const double value = yuan.toDouble(&ok);
    if (!ok || !(value > 0) || value > 1e12)
        return 1;
    return qMax<qint64>(1, qRound64(value * 100));
}

bool PaymentPolls::inTime(const QElapsedTimer& clock) const
{
    return clock.isValid() && clock.elapsed() < limitMs;
}

void PaymentPolls::startBalance(Road road, quint64 since, const QString& amountText)
{
    m_balanceRoad = road;
    m_balanceSince = since;
    m_baselineFresh = false;
    m_minRise = road == Road::TopUp ? coinsOf(amountText) : 1;
    m_balanceClock.start();
    if (m_balanceTimer)
        m_balanceTimer->start(kBalanceIntervalMs);
}

void PaymentPolls::stopBalance()
{
    if (m_balanceTimer)
        m_balanceTimer->stop();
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

bool PaymentPolls::takesBaseline(quint64 answered)
{
    if (m_balanceRoad == Road::None || m_baselineFresh || answered <= m_balanceSince)
        return false;
    m_baselineFresh = true;
    return true;
}

void PaymentPolls::startOrder(quint64 since, bool hasOrder, int intervalMs)
{
    m_orderSince = since;
    if (!hasOrder) {
        stopOrder();
        return;
    }
    m_orderClock.start();
    if (m_orderTimer)
        m_orderTimer->start(intervalMs);
}

void PaymentPolls::stopOrder()
{
    if (m_orderTimer)
        m_orderTimer->stop();
}

bool PaymentPolls::orderInTime() const
{
    return inTime(m_orderClock);
}

bool PaymentPolls::answersOrder(quint64 answered) const
{
    return m_orderTimer && m_orderTimer->isActive() && answered > m_orderSince;
}

void PaymentPolls::reset(quint64 lastRequest)
{
    stopBalance();
    stopOrder();
    m_baselineFresh = false;
    m_orderSince = lastRequest;
}
