#pragma once

#include "StandIn.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>

namespace standin {

// The one user's account as the service keeps it, so that a run's answers
// tell one story: a paid order credits the balance and leaves a top-up
// record; a bill charges its 6-minute steps to the balance, and its closing
// leaves a consumption record with the bill's own figures; a claim changes
// what the lists say afterwards. Only requests that no script answers reach
// it, so a scripted answer changes nothing here.
class Account
{
public:
    using Clock = std::function<QDateTime()>;

    Account();

    // The service's clock: bills, orders and records read it. The system
    // clock unless a test sets one.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    // An order counts as paid this long after it was made, by the clock;
    // negative: only payOrders() pays it.
    void setPaymentDelay(qint64 ms) { m_paymentDelayMs = ms; }
    void payOrders();

    // At the start, what the records leave: the top-ups' coins less the
    // sessions' charges.
    qint64 balance() const { return m_balance; }
    void setBalance(qint64 coins) { m_balance = coins; }
    void credit(qint64 coins) { m_balance += coins; }
    // In yuan, what the user paid for coins over the account's life.
    double totalRecharge() const { return m_totalRecharge; }
    // The hours of every session the records hold, coins and period card.
    double hoursUsed() const;
    // The points: a clock-in adds its 5, a top-up that used some spends them.
    int points() const { return m_points; }

    // The number the user signed in with, whole and as the service shows it
    // to others (its middle four digits hidden).
    QString phone() const { return m_phone; }
    QString maskedPhone() const;
    // The user records of the user-information replies: this user's number,
    // and the name made of its last four digits.
    void tellUser(QJsonObject& user, bool masked) const;

    // The cloud coins one 6-minute step of the zone costs; a tenth of its
    // hourly price.
    static int hourlyPrice(int productId);
    static int stepPrice(int productId) { return hourlyPrice(productId) / 10; }

    // The user's own invitation code: six digits, as the bind field takes.
    static QString inviteCode() { return QStringLiteral("800086"); }
    // The zone whose nodes are marked as queueing: a machine asked for there
    // waits for kQueuePolls queue polls.
    static constexpr int kQueueZone = 33;
    static constexpr int kQueuePolls = 2;
    // What the month card and an exchange code give, in cloud coins.
    static constexpr qint64 kMonthCardCoins = 600;
    static constexpr qint64 kExchangeCoins = 10;

    // The real-name verification, one state that every user-information
    // reply tells and a successful profile submission sets. The demo user
    // starts verified; a test may start one who is not.
    bool realNameVerified() const { return m_realNameVerified; }
    void setRealNameVerified(bool verified);
    // "mark" and, where asked, the verified name and number as the service
    // shows them, masked, into a user record.
    void tellRealName(QJsonObject& user, bool withIdentity) const;

    // True when the account answers the request; path is the part after
    // "/orvessa/".
    bool answer(const Request& request, const QByteArray& path, Reply* reply);

private:
    struct Order
    {
        QString orderNo;
        QString way; // as the top-up records name it
        double money = 0;
        double paid = 0;
        qint64 coins = 0; // none for a period card
        // The sign-in month card: its coins come with the card, not as a
        // top-up, and it counts to no total paid.
        bool monthCard = false;
        int pointsUsed = 0;
        QDateTime made;
        bool settled = false;
        QDateTime settledAt;
    };
    struct Bill
    {
        QString billNo;
        int machineId = 0;
        int productId = 0;
        QDateTime begin;
        QDateTime end; // null while open
        int minutes = 0;
        qint64 cost = 0;
    };

    bool answerMoney(const Request& request, const QByteArray& path, Reply* reply);
    bool answerBill(const Request& request, const QByteArray& path, Reply* reply);
    bool answerClaim(const Request& request, const QByteArray& path, Reply* reply);
    bool answerQueue(const Request& request, const QByteArray& path, Reply* reply);
    Reply bindInviteCode(const Request& request);
    Reply exchange(const Request& request, bool redeem);
    Reply verifyRealName(const Request& request);

    // Orders whose time has come are paid.
    void settleOrders();
    void pay(Order& order);
    Reply makeOrder(const Request& request, const QByteArray& path);
    Reply orderState(const QString& orderNo) const;
    QJsonArray topUpRows() const;

    Reply beginBill(const Request& request);
    Reply chargeBill(const Request& request, bool act);
    Reply billFigures(const Bill& bill) const;
    Reply summary(const QString& billNo);
    void closeBill(Bill& bill);

    QJsonObject signPanel() const;
    QJsonObject taskList() const;
    // The coin movements: top-ups and grants in, sessions out, newest first.
    QJsonArray coinMovements() const;
    void notePhone(const Request& request);

    QString stamp(const QDateTime& at) const;
    // A number of the service: prefix, the day of now, a running count.
    QString numbered(const QString& prefix, int count, int digits) const;

    Clock m_clock;
    qint64 m_paymentDelayMs = 4000;
    qint64 m_balance = 0;
    double m_totalRecharge = 0;
    int m_points = 320;
    QString m_phone = QStringLiteral("13800138000");
    QList<Order> m_orders;
    int m_ordersMade = 0;
    QHash<QString, Bill> m_bills;
    int m_billsBegun = 0;
    QJsonArray m_consumption; // newest first
    QJsonArray m_cardPurchases;
    QJsonArray m_cardUses;
    int m_lastZone = 32;
    // Coins that came without a top-up (the month card, exchange codes), in
    // the order they came, as coin movements of type 3.
    struct Grant
    {
        QDateTime at;
        qint64 coins;
    };
    QList<Grant> m_grants;
    bool m_monthCard = false;

    // The invitation: the user's own code, and whether a friend's is bound.
    bool m_inviteBound = false;
    QStringList m_codesRedeemed;

    // The queue of the zone that queues: the polls still to wait.
    int m_queueAhead = 0;

    bool m_realNameVerified = true;
    QString m_realName = QStringLiteral("张*");
    QString m_identityCard = QStringLiteral("1101**********0018");

    // claims
    int m_continuousDays = 3;
    bool m_clockedInToday = false;
    int m_signRewardsOpen = 1;
    bool m_monthSignedToday = false;
    int m_beans = 150;
    struct Task
    {
        int type;
        const char* name;
        int reward;
        int target;
        int done;
        bool byOnlineTime;
        int status; // 0 not done, 1 to claim, 2 claimed
    };
    QList<Task> m_tasks;
};

} // namespace standin
