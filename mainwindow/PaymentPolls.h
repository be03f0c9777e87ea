#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

// The two polls that wait for a QR payment's result: the balance poll of a
// top-up or month card and the order poll of a period card. The window makes
// their timers, which tick its poll slots; this decides whether a tick or a
// reply still belongs to the payment being waited for.
class PaymentPolls
{
public:
    // The purchase a payment belongs to: it decides what closing its QR dialog
    // stops and which success ends it.
    enum class Road { None, TopUp, PeriodCard, MonthCard };

    // A timer that does not exist (yet) is neither started nor stopped.
    PaymentPolls(QPointer<QTimer>& balanceTimer, QPointer<QTimer>& orderTimer);

    // A poll gives up this long after it started; tests shorten it.
    qint64 limitMs = 30 * 60 * 1000;

    // ---- the balance poll ----
    // A top-up's result is read from the balance, which names no payment: the
    // baseline comes from a balance reply to a request sent after `since`, and
    // a top-up counts only a rise of at least what it asks the user to pay.
    void startBalance(Road road, quint64 since, const QString& amountText);
    // Whose balance rise the poll waits for; None while it waits for nothing.
    Road balanceRoad() const { return m_balanceRoad; }
    void stopBalance();
    // Stopped when it waits for that road's payment: no payment follows a
    // reply without a link. A period card is paid through its order.
    void dropBalance(Road road);
    // False once the poll waits for nothing or has waited past the limit.
    bool balanceInTime() const;
    // A balance reply to request `answered`: true when it gives the baseline.
    bool takesBaseline(quint64 answered);
    bool baselineFresh() const { return m_baselineFresh; }
    // Whether a rise of the balance by that many coins is this payment.
    bool riseCounts(qint64 rise) const { return rise >= m_minRise; }
    // Coins of an amount in yuan ("45.50" is 4550); an amount that cannot be
    // read asks for no more than a rise.
    static qint64 coinsOf(const QString& yuan);

    // ---- the order poll ----
    // The order kept after request `since`: replies to earlier requests are
    // about another order. Without an order number nothing is polled.
    void startOrder(quint64 since, bool hasOrder, int intervalMs);
    void stopOrder();
    bool orderInTime() const;
    // An order-state reply to request `answered` is about the polled order.
    bool answersOrder(quint64 answered) const;

    // Log-out and account switch: both polls stopped, and the replies to
    // requests up to `lastRequest` belong to the user who has gone.
    void reset(quint64 lastRequest);

private:
    static constexpr int kBalanceIntervalMs = 1000;

    bool inTime(const QElapsedTimer& clock) const;

    QPointer<QTimer>& m_balanceTimer;
    QPointer<QTimer>& m_orderTimer;
    Road m_balanceRoad = Road::None;
    quint64 m_balanceSince = 0;
    bool m_baselineFresh = false;
    qint64 m_minRise = 1;
    QElapsedTimer m_balanceClock;
    quint64 m_orderSince = 0;
    QElapsedTimer m_orderClock;
};
