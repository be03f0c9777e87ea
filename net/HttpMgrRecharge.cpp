// Request builders: top-up and period cards.
#include "net/HttpMgr.h"

namespace qob {

// Builds the requests for top-ups, gifts, points and cycle cards. Every method refuses an empty
// token with 1 and checks nothing else, so empty amounts and page values are handed on. The token
// always goes to the sender; the cycle card and gift requests also repeat it in the query.
int HttpMgr::getRechargeCycleCard(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/cycle_card?token=%2", {token}), token, MsgRechargeCycleCard);
    return 0;
}

// Takes the token first and the amount second, the reverse of getRechargeVerification.
int HttpMgr::postRechargeCheckUnderAgeMoney(const QString& token, const QString& money)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/recharge/checkUnderAgeMoney?money=%2", {money}), token,
                  MsgRechargeCheckUnderAgeMoney);
    return 0;
}

int HttpMgr::getRechargeGift(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/gift?token=%2", {token}), token, MsgRechargeGift);
    return 0;
}

// The amount comes first here. Both arguments are strings, so swapping them would compile and put
// the token into the money key.
int HttpMgr::getRechargeVerification(const QString& money, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/verification?money=%2", {money}), token,
                 MsgRechargeVerification);
    return 0;
}

int HttpMgr::getRechargeUserIntegral(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/user_integral"), token, MsgRechargeUserIntegral);
    return 0;
}

int HttpMgr::getRechargeSingleRechage(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/single_rechage"), token, MsgRechargeSingleRechage);
    return 0;
}

// The token is the last argument, after the paging values, which are not checked.
int HttpMgr::getRechargeRecord(const QString& page, const QString& pageSize, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/recharge_record?page=%2&pageSize=%3", {page, pageSize}), token,
                 MsgRechargeRecord);
    return 0;
}

// Same paging and argument order as getRechargeRecord, with its own path and category.
int HttpMgr::getRechargeCycleCardPurchase(const QString& page, const QString& pageSize, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/cycle_card_purchase?page=%2&pageSize=%3", {page, pageSize}),
                 token, MsgRechargeCycleCardPurchase);
    return 0;
}

int HttpMgr::getRechargeCycleCardRules(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/recharge/cycle_card_rules"), token, MsgRechargeCycleCardRules);
    return 0;
}

} // namespace qob
