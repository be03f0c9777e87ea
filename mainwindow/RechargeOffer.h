#pragma once

#include <QString>

// One top-up tier of the offers reply, in the forms the tier buttons take.
struct RechargeOffer
{
    QString rechargeMoney;  // whole yuan
    int giftMoney = 0;      // yuan of coins
    QString actualPayMoney; // two decimals, fixed notation
    int worth = 0;
    QString vipLevel;
    QString activityType; // "1": activity tier
};
