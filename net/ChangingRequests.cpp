/*
 * Names the web API paths whose requests must not be repeated and tests an address against them.
 * HttpMgr::send() asks before sending and gives a matching request a body that refuses to be
 * rewound for a resend.
 */
#include "net/ChangingRequests.h"

#include <QUrl>

namespace qob {

const QStringList& changingRequestPaths()
{
    // Built on the first call and kept, so the returned reference stays valid. A path left out of
    // the list is sent through the ordinary calls, without that guard.
    static const QStringList paths{
        // bills: begin, charges, end, down-return, a restart of the machine
        QStringLiteral("/orvessa/bill/begin"),
        QStringLiteral("/orvessa/bill/discount_begin"),
        QStringLiteral("/orvessa/bill/operating"),
        QStringLiteral("/orvessa/bill/discount_operating"),
        QStringLiteral("/orvessa/bill/discount_cut_begin"),
        QStringLiteral("/orvessa/bill/down_return"),
        QStringLiteral("/orvessa/bill/restart"),
        // pay links and trades
        QStringLiteral("/orvessa/wxpay/tradpay"),
        QStringLiteral("/orvessa/wxpay/limitActivityPay"),
        QStringLiteral("/orvessa/wxpay/signSeviceWxPay"),
        QStringLiteral("/orvessa/alipay/tradpay"),
        QStringLiteral("/orvessa/alipay/limitActivityPay"),
        QStringLiteral("/orvessa/alipay/signSeviceAliPay"),
        QStringLiteral("/orvessa/game_library/unlock_game"),
        // exchange codes, rewards and sign-ins
        QStringLiteral("/orvessa/index/exchange_reward"),
        QStringLiteral("/orvessa/yundouTask/yundouReward"),
        QStringLiteral("/orvessa/SignActivity/receiveSignTaskReward"),
        QStringLiteral("/orvessa/SignActivity/insertNowSignData"),
        QStringLiteral("/orvessa/sign/sign-today"),
        // the session's end on the service
        QStringLiteral("/orvessa/user/logout"),
    };
    return paths;
}

bool isChangingRequest(const QUrl& url)
{
    // The path is compared whole, decoded and case-sensitively: "/orvessa/user/log%6Fut" matches,
    // but a trailing slash or other capitals do not.
    return changingRequestPaths().contains(url.path(QUrl::FullyDecoded));
}

} // namespace qob
