#pragma once

#include "net/PollRequest.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

// The two polls that wait for a QR payment's result: the balance poll of a
// top-up or month card and the order poll of a period card. The window owns
// their timers, which tick its poll slots; this decides whether a tick or a
// reply still belongs to the payment being waited for.
class PaymentPolls
{
public:
    // The purchase a payment belongs to: it decides what closing its QR dialog
    // stops and which success ends it.
    enum class Road
    {
        None,
        TopUp,
        PeriodCard,
        MonthCard
    };

    // A timer that does not exist (yet) is neither started nor stopped.
    PaymentPolls(QPointer<QTimer>& balanceTimer, QPointer<QTimer>& orderTimer);

    // A poll gives up this long after it started; tests shorten it.
    qint64 limitMs = 30 * 60 * 1000;

    // The balance poll's timer, made on the first call, owned by `owner` and
    // ticking `tick`; its interval is set here only.
    QTimer* balanceTimer(QObject* owner, const std::function<void()>& tick);

    // When something a reply tells was true at the service: `answered` is the
    // request it answers (0: none), `sent` the last request sent when it is
    // handed out. A request sent after a reply was handed out is answered
    // after the service made that reply.
    struct Seen
    {
        quint64 answered = 0;
        quint64 sent = 0;
    };

    // ---- the balance poll ----
    // A top-up's result is read from the balance, which names no payment. The
    // session's charges are taken out of the picture: what the balance and
    // every coin the session was charged come to rises only by what was paid
    // in (and falls by spending the client knows nothing of). The baseline is
    // that sum as a balance reply to a request sent after `since` tells it,
    // lowered to the lowest seen since; a top-up counts only a rise of at
    // least what it asks the user to pay.
    void startBalance(Road road, quint64 since, const QString& amountText);
    // Whose balance rise the poll waits for; None while it waits for nothing.
    Road balanceRoad() const { return m_balanceRoad; }
    void stopBalance();
    // Stopped when it waits for that road's payment: no payment follows a
    // reply without a link. A period card is paid through its order.
    void dropBalance(Road road);
    // False once the poll waits for nothing or has waited past the limit.
    bool balanceInTime() const;
    // The balance a balance reply tells. `chargeUnderway`: a charge of the
    // session was asked for and is not answered yet.
    void balanceSeen(double coins, Seen seen, bool chargeUnderway);
    // A bill of the session as a charge reply tells it: what it has cost so
    // far and the balance it left, one moment at the service. `begins`: the
    // reply that began the bill; any other reply of a bill not seen before
    // tells a cost that earlier balances held but no sum did.
    void billSeen(const QString& billNo, double cost, double balance, Seen seen, bool begins);
    // A charge reply without figures: the service charged nothing.
    void chargeAnswered(Seen seen);
    // A charge request ended without an answer: the service may or may not
    // have charged it. Sums from before and after it are not compared, nor
    // are those from before and after the next reply of a bill.
    void chargeLost(Seen seen);
    bool baselineFresh() const { return m_baselineFresh; }
    // True once a reply showed that this payment was made.
    bool paid() const { return m_paid; }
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

    // Each poll's request on its way; a start or a stop lets go of it.
    qob::PollRequest balanceRequest;
    qob::PollRequest orderRequest;

private:
    static constexpr int kBalanceIntervalMs = 1000;
    static constexpr int kBillsKept = 4;

    bool inTime(const QElapsedTimer& clock) const;
    // What the balance and the session's charges come to at one moment.
    void sumSeen(double sum, Seen seen, bool exact);
    double charged() const;
    // -1 for a bill no reply told of.
    double billCost(const QString& billNo) const;
    void keepBillCost(const QString& billNo, double cost);
    // A new baseline from replies to requests sent after `sent`.
    void takeBaselineAfter(quint64 sent);

    QPointer<QTimer>& m_balanceTimer;
    QPointer<QTimer>& m_orderTimer;
    Road m_balanceRoad = Road::None;
    // Replies to requests up to the first are from before the poll; those up
    // to the second may be older than the baseline.
    quint64 m_balanceStart = 0;
    quint64 m_balanceSince = 0;
    bool m_baselineFresh = false;
    double m_baseline = 0;
    bool m_paid = false;
    qint64 m_minRise = 1;
    QElapsedTimer m_balanceClock;
    // What the latest bills cost as far as their replies told, oldest first;
    // older bills, which no reply changes any more, count in one sum.
    QList<QPair<QString, double>> m_billCosts;
    double m_olderBillsCost = 0;
    // The last request sent when a charge reply was handed out: a balance
    // request sent before it may or may not have seen that charge.
    quint64 m_chargeReplied = 0;
    bool m_chargeUnknown = false;
    quint64 m_orderSince = 0;
    QElapsedTimer m_orderClock;
};
