// Request builders: payments, records and activities.
#include "net/HttpMgr.h"

namespace qob {

// Builds the requests for wxpay and alipay payments, the balance list, sign activities and yundou
// tasks. Every method here refuses an empty token with 1 and sends nothing; the token goes to the
// sender and is not written into the address. The payment methods also need an amount or an order
// number, while most other values may be empty. A return of 0 says only that the request was
// handed over, so the outcome of a payment can't be read from it.
int HttpMgr::postWxpayTradpay(const QString& token, const QString& money, const int& worth,
                              const QString& activityType, const QString& checkType)
{
    // money is checked for being empty and nothing more; it is passed on as text, so "0" would get
    // through.
    if (token.isEmpty() || money.isEmpty())
        return 1;
    // worth is an int and is sent even when it is 0. For example money "30" and worth 300 give
    // money=30&worth=300.
    postWithToken(address("%1/orvessa/wxpay/tradpay?money=%2&worth=%3&activityType=%4&checkType=%5",
                          {money, QString::number(worth), activityType, checkType}),
                  token, MsgWxpayTradpay);
    return 0;
}

// cardType is not checked and may go out empty.
int HttpMgr::postWxpayLimitActivityPay(const QString& token, const QString& money, const QString& cardType)
{
    if (token.isEmpty() || money.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/wxpay/limitActivityPay?money=%2&cardType=%3", {money, cardType}), token,
                  MsgWxpayLimitActivityPay);
    return 0;
}

// Follows the limit-activity payment but names the card by cardCode, which may be empty.
int HttpMgr::postWxpaySignSeviceWxPay(const QString& token, const QString& money, const QString& cardCode)
{
    if (token.isEmpty() || money.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/wxpay/signSeviceWxPay?money=%2&cardCode=%3", {money, cardCode}), token,
                  MsgWxpaySignSeviceWxPay);
    return 0;
}

// Asks about one existing order, so orderNo is required and no amount is sent.
int HttpMgr::postWxpayCardStatus(const QString& token, const QString& orderNo)
{
    if (token.isEmpty() || orderNo.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/wxpay/card_status?orderNo=%2", {orderNo}), token, MsgWxpayCardStatus);
    return 0;
}

// Twin of postWxpayTradpay with the same keys and checks; path and category differ. A new key
// usually has to be added to both.
int HttpMgr::postAlipayTradpay(const QString& token, const QString& money, const int& worth,
                               const QString& activityType, const QString& checkType)
{
    if (token.isEmpty() || money.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/alipay/tradpay?money=%2&worth=%3&activityType=%4&checkType=%5",
                          {money, QString::number(worth), activityType, checkType}),
                  token, MsgAlipayTradpay);
    return 0;
}

int HttpMgr::postAlipayLimitActivityPay(const QString& token, const QString& money, const QString& cardType)
{
    if (token.isEmpty() || money.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/alipay/limitActivityPay?money=%2&cardType=%3", {money, cardType}),
                  token, MsgAlipayLimitActivityPay);
    return 0;
}

// Takes the same arguments as postWxpaySignSeviceWxPay, so a caller can switch between the two
// payment ways without changing them.
int HttpMgr::postAlipaySignSeviceAliPay(const QString& token, const QString& money, const QString& cardCode)
{
    if (token.isEmpty() || money.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/alipay/signSeviceAliPay?money=%2&cardCode=%3", {money, cardCode}),
                  token, MsgAlipaySignSeviceAliPay);
    return 0;
}

// Token and paging are required. The dates and the type are optional, and their keys are left out
// of the address altogether when unset.
int HttpMgr::postBalanceList(const QString& token, const QString& pageNum, const QString& pageSize,
                             const QString& beginDate, const QString& endDate, const int& type)
{
    if (token.isEmpty() || pageNum.isEmpty() || pageSize.isEmpty())
        return 1;
    // Pattern and values grow together below, so each value keeps a marker of its own.
    QString path = QStringLiteral("%1/orvessa/balance/list?pageNum=%2&pageSize=%3");
    QStringList values{pageNum, pageSize};
    // Adds one key with its marker. The lambda holds path and values by reference and changes
    // both.
    auto optional = [&](const char* key, const QString& value) {
        // The value has to be added before the marker is numbered. Values start at %2, so the
        // number is the new size plus one: after pageNum and pageSize, the third value gets %4.
        values << value;
        path +=
            QLatin1Char('&') + QLatin1String(key) + QLatin1String("=%") + QString::number(values.size() + 1);
    };
    // The marker numbers depend on what came before: with no dates type becomes %4, with both
    // dates %6.
    if (!beginDate.isEmpty())
        optional("beginDate", beginDate);
    if (!endDate.isEmpty())
        optional("endDate", endDate);
    // 0 means no filter by type, so it can't be asked for as a type of its own.
    if (type != 0)
        optional("type", QString::number(type));
    postWithToken(address(path, values), token, MsgBalanceList);
    return 0;
}

int HttpMgr::getBalanceType(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/balance/type"), token, MsgBalanceType);
    return 0;
}

int HttpMgr::getSignActivityStatus(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/sign/activity-status"), token, MsgSignActivityStatus);
    return 0;
}

// year and month are both required but are not checked for range or format.
int HttpMgr::getSignDays(const QString& token, const QString& year, const QString& month)
{
    if (token.isEmpty() || year.isEmpty() || month.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/sign/sign-days?year=%2&month=%3", {year, month}), token, MsgSignDays);
    return 0;
}

int HttpMgr::getSignInfo(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/sign/sign-info"), token, MsgSignInfo);
    return 0;
}

int HttpMgr::getSignToday(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/sign/sign-today"), token, MsgSignToday);
    return 0;
}

int HttpMgr::getSignTodayStatus(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/sign/today-status"), token, MsgSignTodayStatus);
    return 0;
}

int HttpMgr::getSignActivitySignPanelDetails(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/SignActivity/getSignPanelDetails"), token,
                 MsgSignActivitySignPanelDetails);
    return 0;
}

// Only the token is checked; the date and both types go into the query as given, even when empty.
int HttpMgr::postSignActivityInsertNowSignData(const QString& token, const QString& signDate,
                                               const QString& signType, const QString& repairType)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/SignActivity/insertNowSignData?signDate=%2&signType=%3&repairType=%4",
                          {signDate, signType, repairType}),
                  token, MsgSignActivityInsertNowSignData);
    return 0;
}

// page and pageSize may be empty here, unlike in postBalanceList.
int HttpMgr::getSignActivityCloudCoinRecord(const QString& token, const QString& page,
                                            const QString& pageSize)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/SignActivity/getCloudCoinRecord?page=%2&pageSize=%3", {page, pageSize}),
                 token, MsgSignActivityCloudCoinRecord);
    return 0;
}

// Sent as a GET, and an empty signOrderId is not refused.
int HttpMgr::getSignActivityReceiveSignTaskReward(const QString& token, const QString& signOrderId)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/SignActivity/receiveSignTaskReward?signOrderId=%2", {signOrderId}),
                 token, MsgSignActivityReceiveSignTaskReward);
    return 0;
}

int HttpMgr::getYundouTaskCloudYundouTaskList(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/yundouTask/getCloudYundouTaskList"), token,
                 MsgYundouTaskCloudYundouTaskList);
    return 0;
}

// The task is named by taskType in the query; an empty one is not refused.
int HttpMgr::postYundouTaskYundouReward(const QString& token, const QString& taskType)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/yundouTask/yundouReward?taskType=%2", {taskType}), token,
                  MsgYundouTaskYundouReward);
    return 0;
}

} // namespace qob
