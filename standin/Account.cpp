// The account's money: orders and their payment, the balance, the bills and
// the two record lists that show them.
#include "Account.h"

#include "DefaultDataCatalogue.h"

#include <QRegularExpression>
#include <QtMath>

#include <algorithm>

namespace standin {

namespace {

// The service's page of a record list, newest first; page counts from 1.
QJsonObject pageOf(const QJsonArray& rows, const Request& request,
                   const QString& pageKey = QStringLiteral("page"))
{
    // A missing or unreadable number becomes 0 and is raised to 1, which also keeps the division
    // below from dividing by zero. With 7 rows and a page size of 3 there are (7 + 2) / 3 = 3
    // pages, and page 3 holds only the row at index 6. A page past the end gives an empty list
    // that still counts as the last page, as does page 1 of no rows.
    const int pageSize = qMax(1, request.queryValue(QStringLiteral("pageSize")).toInt());
    const int page = qMax(1, request.queryValue(pageKey).toInt());
    const int pages = (rows.size() + pageSize - 1) / pageSize;
    QJsonArray list;
    for (int i = (page - 1) * pageSize; i < rows.size() && i < page * pageSize; ++i)
        list.append(rows.at(i));
    return QJsonObject{
        {"total", rows.size()}, {"pageNum", page},          {"pageSize", pageSize},        {"pages", pages},
        {"size", list.size()},  {"isFirstPage", page == 1}, {"isLastPage", page >= pages}, {"list", list}};
}

QJsonObject zoneOf(int productId)
{
    // An empty object means the zone is unknown. beginBill then leaves the last zone as it was,
    // and closeBill falls back to a general product name.
    for (const QJsonValue zone : products())
        if (zone.toObject().value("id").toInt() == productId)
            return zone.toObject();
    return QJsonObject();
}

// The gift of the offer tier the press named, in yuan; none for an own amount.
double tierGift(double money, const QString& activityType)
{
    // The activity type only switches the lookup on; the tier itself is found by its exact amount.
    // An amount that matches no tier gets no gift.
    if (activityType.isEmpty())
        return 0;
    for (const QJsonValue tier : rechargeTiers().value("list").toArray())
        if (tier.toObject().value("rechargeMoney").toDouble() == money)
            return tier.toObject().value("giftMoney").toDouble();
    return 0;
}

double tierPaid(double money, const QString& activityType)
{
    // Same lookup as tierGift, but without a matching tier the amount itself is the price.
    if (activityType.isEmpty())
        return money;
    for (const QJsonValue tier : rechargeTiers().value("list").toArray())
        if (tier.toObject().value("rechargeMoney").toDouble() == money)
            return tier.toObject().value("actualPayMoney").toDouble();
    return money;
}

// What the points take off an amount: one yuan per hundred, at most a tenth.
QJsonObject pointsDeduction(const QString& moneyText, int available)
{
    const double money = moneyText.toDouble();
    // Ten points per yuan at a hundredth of a yuan each make the limit of a tenth. For 50 yuan and
    // 1000 points, 500 are used, 5 yuan come off, 45 are left to pay and 500 points remain; with
    // only 120 points, 1.20 yuan come off. This only works the figures out: the points themselves
    // are taken in pay.
    const int points = qMin(available, static_cast<int>(money * 10));
    const double deduction = points / 100.0;
    return QJsonObject{{"useIntegral", points},
                       {"deductionMoney", deduction},
                       {"money", money - deduction},
                       {"afterUseIntegral", available - points},
                       {"deductionRatio", 100}};
}

QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

Account::Account()
    : m_clock([] { return QDateTime::currentDateTime(); })
{
    // What the account did before this run: a month card and one top-up,
    // an evening on the professional zone by coins, two hours by the card.
    // The balance, the total paid and the hours used are what these leave.
    m_cardPurchases.append(QJsonObject{{"sycleCardTypeStr", "月卡"},
                                       {"exchangeCode", "YK7Q2M9D"},
                                       {"payPrice", 69},
                                       {"bargainDuration", 90},
                                       {"payTime", "2026-12-01 10:00:00"},
                                       {"endTime", "2026-12-31 10:00:00"}});
    // Durations of card use are in minutes, while the card's bargainDuration counts hours: 90 * 60
    // - 120 leaves 5280 minutes.
    m_cardUses.append(QJsonObject{{"productName", "专业配置区"},
                                  {"cardTypeString", "月卡"},
                                  {"billDuration", 120},
                                  {"remainDuration", 90 * 60 - 120},
                                  {"billBeginTime", "2026-12-14 10:00:00"},
                                  {"billEndTime", "2026-12-14 12:00:00"}});
    Order earlier;
    earlier.orderNo = "W202612150001";
    earlier.way = "微信支付";
    earlier.money = 200;
    earlier.paid = 200;
    earlier.coins = 20000;
    earlier.made = at("2026-12-15 19:31:48");
    earlier.settled = true;
    earlier.settledAt = at("2026-12-15 19:32:10");
    m_orders.append(earlier);
    // The balance is kept in coins, a hundred to the yuan, while the total paid is in yuan.
    m_balance = earlier.coins;
    m_totalRecharge = earlier.paid;
    // 58 minutes 41 seconds: the step charged at the start and nine more.
    Bill evening;
    evening.billNo = "B202612150001";
    evening.productId = 32;
    evening.begin = at("2026-12-15 20:00:00");
    evening.end = at("2026-12-15 20:58:41");
    // 58:41 is 3521 seconds; 3521 / 360 gives 9 in whole numbers, plus the first step makes 10
    // steps.
    evening.cost = stepPrice(32) * (evening.begin.secsTo(evening.end) / 360 + 1);
    m_balance -= evening.cost;
    // closeBill keeps an end that is already set, so the record shows the evening's own times and
    // not the moment of construction. The cost has to be final by now, because the record copies
    // it.
    closeBill(evening);

    m_tasks = {
        {1, "每日上机60分钟", 10, 60, 30, true, 0},
        {2, "首次充值", 20, 1, 1, false, 1},
    };
}

int Account::hourlyPrice(int productId)
{
    // Zones other than 32 and 33 cost 60, and so does a missing id, which reads as 0.
    switch (productId) {
    case 32:
        return 80;
    case 33:
        return 120;
    default:
        return 60;
    }
}

QString Account::stamp(const QDateTime& at) const
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Account::numbered(const QString& prefix, int count, int digits) const
{
    // Count 1 with four digits and prefix B on 16 December 2026 gives B202612160001. The width is
    // a minimum: a count of 12345 is written in full, not cut. Only the date comes from the clock;
    // the count does not start again on a new day here.
    return prefix + now().toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("%1").arg(count, digits, 10, QLatin1Char('0'));
}

double Account::hoursUsed() const
{
    // Coin use is measured from the record's two time texts, card use from its minutes. The
    // initial records give 3521 + 7200 = 10721 seconds, about 2.98 hours. A running bill adds
    // nothing until closeBill writes its record.
    qint64 seconds = 0;
    for (const QJsonValue& row : m_consumption)
        seconds +=
            QDateTime::fromString(row.toObject().value("consumeTime").toString(), "yyyy-MM-dd HH:mm:ss")
                .secsTo(
                    QDateTime::fromString(row.toObject().value("endTime").toString(), "yyyy-MM-dd HH:mm:ss"));
    for (const QJsonValue& row : m_cardUses)
        seconds += row.toObject().value("billDuration").toInt() * 60;
    return seconds / 3600.0;
}

QString Account::maskedPhone() const
{
    // Keeps the first three and last four of eleven digits; a number of another length is returned
    // unmasked.
    return m_phone.size() == 11 ? m_phone.left(3) + QStringLiteral("****") + m_phone.right(4) : m_phone;
}

void Account::tellUser(QJsonObject& user, bool masked) const
{
    // The nicknames are built from the last four digits, so they follow the number set by
    // notePhone. The two platform names are replaced only where the user object already has them;
    // no key is added for an account that is not linked.
    const QString tail = m_phone.right(4);
    user.insert("phone", masked ? maskedPhone() : m_phone);
    user.insert("nickName", QStringLiteral("云玩家") + tail);
    if (user.contains("wxName"))
        user.insert("wxName", QStringLiteral("微信玩家") + tail);
    if (user.contains("qqName"))
        user.insert("qqName", QStringLiteral("QQ玩家") + tail);
    user.insert("inviteCode", inviteCode());
    // Bound once: the panel then says no more code can be bound.
    user.insert("bindCodeFlag", m_inviteBound);
    user.insert("beInviteUserPhone", m_inviteBound ? QStringLiteral("13900139000") : QString());
    // Written only once the month card is paid; before that, whatever the object already holds is
    // left alone.
    if (m_monthCard)
        user.insert("signCardConfirm", true);
}

// A phone log-in or binding signs in as the number given.
void Account::notePhone(const Request& request)
{
    const QString phone = request.queryValue(QStringLiteral("phone"));
    // A 1 followed by exactly ten digits. Anything else, a missing phone included, leaves the
    // earlier number in place.
    static const QRegularExpression digits(QStringLiteral("^1\\d{10}$"));
    if (digits.match(phone).hasMatch())
        m_phone = phone;
}

QJsonArray Account::coinMovements() const
{
    struct Movement
    {
        QString at;
        QJsonObject row;
    };
    QList<Movement> all;
    // Three sources are merged into one list: grants as type 3, paid top-ups as type 2 and closed
    // bills as type 1 with a negative amount. pay also books the month card's coins as a grant, so
    // month card orders are left out of the top-ups; otherwise the same coins would be listed
    // twice.
    for (const Grant& grant : m_grants)
        all.append({stamp(grant.at), QJsonObject{{"type", 3},
                                                 {"amount", double(grant.coins)},
                                                 {"consumeTime", stamp(grant.at)},
                                                 {"productName", ""},
                                                 {"billDuration", 0}}});
    for (const Order& order : m_orders)
        if (order.settled && order.coins > 0 && !order.monthCard)
            all.append({stamp(order.settledAt), QJsonObject{{"type", 2},
                                                            {"amount", double(order.coins)},
                                                            {"consumeTime", stamp(order.settledAt)},
                                                            {"productName", ""},
                                                            {"billDuration", 0}}});
    for (const QJsonValue& value : m_consumption) {
        const QJsonObject use = value.toObject();
        const QString end = use.value("endTime").toString();
        // Whole minutes, rounded down: 3521 seconds are shown as 58.
        const qint64 seconds =
            QDateTime::fromString(use.value("consumeTime").toString(), "yyyy-MM-dd HH:mm:ss")
                .secsTo(QDateTime::fromString(end, "yyyy-MM-dd HH:mm:ss"));
        all.append({end, QJsonObject{{"type", 1},
                                     {"amount", -use.value("money").toDouble()},
                                     {"consumeTime", end},
                                     {"productName", use.value("productName")},
                                     {"billDuration", int(seconds / 60)}}});
    }
    // The stamps run from year to second with fixed widths, so comparing them as text orders them
    // by time. The stable sort keeps rows of the same second in the order they were added: grants,
    // top-ups, then use.
    std::stable_sort(all.begin(), all.end(),
                     [](const Movement& a, const Movement& b) { return a.at > b.at; });
    QJsonArray rows;
    for (const Movement& movement : all)
        rows.append(movement.row);
    return rows;
}

bool Account::answer(const Request& request, const QByteArray& path, Reply* reply)
{
    // No timer settles orders; time is looked at when a request comes in. Settling first lets this
    // very answer show the payment, in the balance as well as in the order's state.
    settleOrders();
    if (path == "user/login/phone" || path == "user/login/auth/bind")
        notePhone(request);
    // The first group that knows the path fills the reply and ends the chain. False means that
    // none did and the reply is left to the caller, which is also how a log-in goes on after its
    // number was noted.
    return answerMoney(request, path, reply) || answerBill(request, path, reply)
           || answerClaim(request, path, reply) || answerQueue(request, path, reply);
}

// ---- orders and the balance ----

void Account::settleOrders()
{
    // A negative delay switches settling by time off, so orders wait for payOrders. With 3000, an
    // order made at 10:00:00 is paid by the first request from 10:00:03 on, and its settledAt is
    // the time of that request. With 0 the next request pays it.
    if (m_paymentDelayMs < 0)
        return;
    const QDateTime at = now();
    for (Order& order : m_orders)
        if (!order.settled && order.made.msecsTo(at) >= m_paymentDelayMs)
            pay(order);
}

void Account::payOrders()
{
    for (Order& order : m_orders)
        if (!order.settled)
            pay(order);
}

void Account::pay(Order& order)
{
    // Both callers pass only unsettled orders. The flag is what keeps an order from being paid
    // twice, since the coins below are added without a further check.
    order.settled = true;
    order.settledAt = now();
    m_balance += order.coins;
    if (order.monthCard) {
        // The grant is what makes the coins appear in coinMovements. The month card leaves early,
        // so it does not count towards the total recharge, the points or the top-up task.
        m_grants.append({order.settledAt, order.coins});
        m_monthCard = true;
        return;
    }
    // An order without coins is a period card: it is marked as settled and changes nothing else.
    if (order.coins == 0)
        return;
    m_totalRecharge += order.paid;
    // The points were set aside only as a figure when the order was made. Two open orders can name
    // the same ones: with 500 points and 400 used in each, the first payment leaves 100 and the
    // second stops at 0 instead of -300.
    m_points = qMax(0, m_points - order.pointsUsed);
    for (Task& task : m_tasks)
        if (task.type == 2 && task.status == 0) {
            // The first paid top-up completes the task at once. Its status then differs from 0, so
            // later top-ups pass it by.
            task.done = task.target;
            task.status = 1;
        }
}

Reply Account::makeOrder(const Request& request, const QByteArray& path)
{
    const bool wechat = path.startsWith("wxpay/");
    // The prefix goes in apart: "%1202612160" would read as placeholder %12.
    Order order;
    // The counter is raised for each order of either way of paying, so W and A numbers share one
    // sequence.
    order.orderNo = numbered(QLatin1String(wechat ? "W" : "A"), ++m_ordersMade, 4);
    order.way = wechat ? QStringLiteral("微信支付") : QStringLiteral("支付宝");
    order.money = request.queryValue(QStringLiteral("money")).toDouble();
    order.made = now();
    const QString activityType = request.queryValue(QStringLiteral("activityType"));
    if (path.endsWith("/limitActivityPay")) {
        // A period card: time, no coins.
        order.paid = order.money;
    } else if (path.contains("/signSevice")) {
        // The month card: its coins at once, the sign-in from then on.
        order.paid = order.money;
        // Set here but added to the balance only in pay, like the coins of any other order.
        order.coins = kMonthCardCoins;
        order.monthCard = true;
    } else {
        order.paid = tierPaid(order.money, activityType);
        // Coins come from the listed amount plus the gift, not from the price paid: 100 yuan with
        // a gift of 10 make 11000 coins. Rounding matters because 19.9 * 100 is slightly below
        // 1990 as a double, and cutting it off would lose a coin.
        order.coins = qRound64((order.money + tierGift(order.money, activityType)) * 100);
        // The use-points box: one yuan off per hundred points, at most a tenth.
        if (request.queryValue(QStringLiteral("checkType")) == QLatin1String("1")) {
            // The limit is taken from the listed amount, as in pointsDeduction, while the
            // deduction comes off the tier's price; the outer qMax keeps that from falling below
            // zero. For 100 yuan and 300 points, all 300 are used and 3 yuan come off.
            order.pointsUsed = qMin(m_points, int(order.money * 10));
            order.paid = qMax(0.0, order.paid - order.pointsUsed / 100.0);
        }
    }
    if (path.endsWith("/limitActivityPay")) {
        const int cardType = request.queryValue(QStringLiteral("cardType")).toInt();
        // The card's price and hours come from the catalogue entry of the same type; without such
        // an entry no purchase is listed.
        for (const QJsonValue card : cycleCards()) {
            if (card.toObject().value("cardType").toInt() != cardType)
                continue;
            static const char* const names[] = {"", "", "周卡", "月卡", "季卡"};
            const int days[] = {0, 0, 7, 30, 90};
            // Keeps the index inside the two five-entry tables above. Type 2 runs 7 days, so a
            // card ordered on 16 December ends on the 23rd at the same time of day.
            const int kind = qBound(0, cardType, 4);
            m_cardPurchases.prepend(QJsonObject{{"sycleCardTypeStr", names[kind]},
                                                {"exchangeCode", "ZQ" + order.orderNo.right(6)},
                                                {"payPrice", card.toObject().value("actualPrice")},
                                                {"bargainDuration", card.toObject().value("bargainDuration")},
                                                {"payTime", stamp(order.made)},
                                                {"endTime", stamp(order.made.addDays(days[kind]))}});
        }
    }
    // Kept even before payment, because orderState and settleOrders find the order in this list.
    m_orders.append(order);

    const QString link = wechat ? "weixin://wxpay/bizpayurl?pr=" + order.orderNo
                                : "https://qr.alipay.com/" + order.orderNo.toLower();
    if (wechat)
        return Reply::success(QJsonObject{{"codeUrl", link}, {"orderNo", order.orderNo}});
    // The Alipay top-up answers with the bare link.
    if (path == "alipay/tradpay")
        return Reply::success(link);
    return Reply::success(QJsonObject{{"qrCode", link}, {"orderNo", order.orderNo}});
}

Reply Account::orderState(const QString& orderNo) const
{
    // answer has settled the due orders before this runs, so the first poll after the delay
    // already reads as paid.
    for (const Order& order : m_orders)
        if (order.orderNo == orderNo)
            return Reply::orderState(order.settled ? Reply::Order::Paid : Reply::Order::Pending, orderNo);
    // Not one of this account's: the order of a scripted link, taken as paid.
    return Reply::orderState(Reply::Order::Paid, orderNo);
}

QJsonArray Account::topUpRows() const
{
    QJsonArray rows;
    for (const Order& order : m_orders) {
        if (order.coins == 0 || order.monthCard)
            continue;
        // Orders are stored oldest first; prepending turns them round to the newest-first order
        // that pageOf expects. Cards are left out, so only coin top-ups are listed, the unpaid
        // ones included.
        rows.prepend(QJsonObject{{"amount", order.money},
                                 {"useIntegral", order.pointsUsed},
                                 {"actualPayAmount", order.paid},
                                 {"actualArrivalCurrency", order.coins},
                                 {"rechargeWayString", order.way},
                                 {"statusString", order.settled ? "已到账" : "待支付"},
                                 {"arrivalTimeString", order.settled ? stamp(order.settledAt) : QString()}});
    }
    return rows;
}

bool Account::answerMoney(const Request& request, const QByteArray& path, Reply* reply)
{
    // The order of these tests matters: wxpay/card_status has to come before the wxpay/ prefix, or
    // asking for an order's state would make a new order.
    if (path == "user/user/balance")
        *reply = Reply::success(double(m_balance));
    else if (path == "wxpay/card_status")
        *reply = orderState(request.queryValue(QStringLiteral("orderNo")));
    else if (path.startsWith("wxpay/") || path.startsWith("alipay/"))
        *reply = makeOrder(request, path);
    else if (path == "recharge/recharge_record")
        *reply = Reply::success(pageOf(topUpRows(), request));
    else if (path == "recharge/cycle_card_purchase")
        *reply = Reply::success(pageOf(m_cardPurchases, request));
    else if (path == "bill/use_bill")
        *reply = Reply::success(pageOf(m_consumption, request));
    else if (path == "bill/bill_flows")
        *reply = Reply::success(pageOf(m_cardUses, request));
    else if (path == "balance/list")
        *reply = Reply::success(pageOf(coinMovements(), request, QStringLiteral("pageNum")));
    else if (path == "recharge/user_integral")
        *reply = Reply::success(m_points);
    else if (path == "recharge/verification")
        *reply = Reply::success(pointsDeduction(request.queryValue(QStringLiteral("money")), m_points));
    else if (path == "product/last_product")
        *reply = Reply::success(QJsonObject{{"id", m_lastZone},
                                            {"productId", m_lastZone},
                                            {"productName", zoneOf(m_lastZone).value("name")},
                                            {"nodeId", 1}});
    else if (path == "machine/price")
        *reply = Reply::success(QJsonObject{
            {"price", QString::number(hourlyPrice(request.queryValue(QStringLiteral("productId")).toInt()))},
            {"type", request.queryValue(QStringLiteral("type"))}});
    else
        return false;
    return true;
}

// ---- bills ----

bool Account::answerBill(const Request& request, const QByteArray& path, Reply* reply)
{
    if (path == "bill/begin" || path == "bill/discount_begin")
        *reply = beginBill(request);
    else if (path == "bill/operating" || path == "bill/discount_operating")
        *reply = chargeBill(request, true);
    else if (path == "bill/discount_cut_begin")
        *reply = chargeBill(request, false);
    else if (path == "bill/down_return")
        *reply = summary(request.queryValue(QStringLiteral("billNo")));
    else if (path == "bill/sufficient") {
        // Only asks whether one more step could be paid; nothing is charged and no bill is
        // touched.
        const int step = stepPrice(request.queryValue(QStringLiteral("productId")).toInt());
        if (m_balance < step)
            *reply = Reply::fail(201, QStringLiteral("余额不足"));
        else
            *reply =
                Reply::success(QJsonObject{{"sufficient", true}, {"balance", QString::number(m_balance)}});
    } else
        return false;
    return true;
}

// The first 6-minute step is charged as the bill begins.
Reply Account::beginBill(const Request& request)
{
    const int productId = request.queryValue(QStringLiteral("productId")).toInt();
    const int step = stepPrice(productId);
    // Refused before the counter moves, so a failed begin uses up no bill number and leaves the
    // balance alone.
    if (m_balance < step)
        return Reply::fail(201, QStringLiteral("余额不足"));
    Bill bill;
    bill.billNo = numbered(QStringLiteral("B"), ++m_billsBegun, 4);
    bill.machineId = request.queryValue(QStringLiteral("machineId")).toInt();
    bill.productId = productId;
    bill.begin = now();
    bill.minutes = 6;
    bill.cost = step;
    // Cost and balance move by the same step, here and in chargeBill, so what the bill shows is
    // what the account lost.
    m_balance -= step;
    // The map stores a copy, so the bill has to be complete by this line. Later changes go through
    // the stored bill that find returns.
    m_bills.insert(bill.billNo, bill);
    if (!zoneOf(productId).isEmpty())
        m_lastZone = productId;
    return billFigures(bill);
}

Reply Account::billFigures(const Bill& bill) const
{
    return Reply::success(QJsonObject{{"billNo", bill.billNo},
                                      {"machineId", bill.machineId},
                                      {"productId", bill.productId},
                                      {"billingDuration", bill.minutes},
                                      {"cost", double(bill.cost)},
                                      {"balance", double(m_balance)}});
}

// Status "1" charges the next step, "2" closes the bill; without act only
// the bill's figures are told.
Reply Account::chargeBill(const Request& request, bool act)
{
    const QString billNo = request.queryValue(QStringLiteral("billNo"));
    auto found = m_bills.find(billNo);
    if (found == m_bills.end()) {
        // A bill this account never began (a test scripted its begin).
        return Reply::success(QJsonObject{{"billNo", billNo},
                                          {"machineId", 2041},
                                          {"productId", 26},
                                          {"billingDuration", 6},
                                          {"cost", 6},
                                          {"balance", double(m_balance)}});
    }
    // A reference into the map, so that the changes below stay with the account.
    Bill& bill = *found;
    // A bill with an end is closed: a late charge or a second close changes nothing and just gets
    // the final figures. This also keeps closeBill from writing a second record.
    if (act && !bill.end.isValid()) {
        // Only "2" closes; any other status, or none at all, charges a step.
        if (request.queryValue(QStringLiteral("status")) == QLatin1String("2")) {
            closeBill(bill);
        } else {
            const int step = stepPrice(bill.productId);
            // The check comes before the charge, so the balance cannot go below zero here. The
            // bill is closed with the steps already paid, and the failure tells the client that
            // the session is over.
            if (m_balance < step) {
                closeBill(bill);
                return Reply::fail(201, QStringLiteral("余额不足，已为您下机"));
            }
            m_balance -= step;
            bill.cost += step;
            bill.minutes += 6;
        }
    }
    return billFigures(bill);
}

// ---- the queue ----

// A machine of the zone that queues waits for its turn: the first request
// and the polls before the last answer "queue" with the places still ahead;
// the last poll finds the machine, as the service's default answers it.
bool Account::answerQueue(const Request& request, const QByteArray& path, Reply* reply)
{
    const auto queued = [reply](int ahead) {
        *reply = Reply::success(QJsonObject{{"needQueue", 1}, {"queueNum", ahead}});
        return true;
    };
    if (path == "machine/distribution") {
        // A new request drops any earlier wait, so polls after a change to another zone are not
        // held back by the old queue.
        m_queueAhead = 0;
        if (request.queryValue(QStringLiteral("productId")).toInt() != kQueueZone)
            return false;
        m_queueAhead = kQueuePolls;
        return queued(m_queueAhead);
    }
    if (path == "machine/get-istribution" && m_queueAhead > 0) {
        // If kQueuePolls were 3, the request would answer 3, the next two polls 2 and 1, and the
        // third would reach 0 and return false, leaving the answer to the caller.
        if (--m_queueAhead > 0)
            return queued(m_queueAhead);
        return false;
    }
    // Forgets the place in the queue, but the cancel itself is not answered here.
    if (path == "machine/cancel")
        m_queueAhead = 0;
    return false;
}

void Account::closeBill(Bill& bill)
{
    // An end set beforehand is kept; otherwise the bill ends now. It has to be set before the
    // record is built, since the record's endTime is what hoursUsed and coinMovements read.
    if (!bill.end.isValid())
        bill.end = now();
    // Put in front, because the list is paged newest first. The record number swaps the bill's
    // one-letter prefix for XF: B202612150001 becomes XF202612150001.
    m_consumption.prepend(
        QJsonObject{{"orderNo", "XF" + bill.billNo.mid(1)},
                    {"productName", zoneOf(bill.productId).value("name").toString("云电脑")},
                    {"money", double(bill.cost)},
                    {"type", "按时计费"},
                    {"consumeTime", stamp(bill.begin)},
                    {"endTime", stamp(bill.end)}});
}

// Leaving ends the bill: its figures are what it cost and how long it ran
// by the service's clock, in minutes and the seconds past them, the same
// as its consumption record's.
Reply Account::summary(const QString& billNo)
{
    const auto found = m_bills.find(billNo);
    // An unknown bill number gets fixed figures and leaves no record.
    if (found == m_bills.end())
        return Reply::success(
            QJsonObject{{"cost", 12}, {"useDuration", 75}, {"mills", 9}, {"freeDuration", 0}});
    Bill& bill = *found;
    // Closes the bill on the first call only, so asking again gives the same end and the same
    // figures.
    if (!bill.end.isValid())
        closeBill(bill);
    // A clock that was set back would give a negative span; it counts as 0. A span of 3521 seconds
    // is told as 58 minutes and 41 seconds, while the cost stays that of the steps charged.
    const qint64 seconds = qMax<qint64>(0, bill.begin.secsTo(bill.end));
    return Reply::success(QJsonObject{{"cost", double(bill.cost)},
                                      {"useDuration", int(seconds / 60)},
                                      {"mills", int(seconds % 60)},
                                      {"freeDuration", 0}});
}

} // namespace standin
