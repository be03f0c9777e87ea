// Request builders: account, home and messages.
#include "net/HttpMgr.h"

namespace qob {

// Turns account, home-page and message queries into web API requests: a builder fills a path
// template through address and hands the result, with the token where one is taken, to a generic
// sender under its own message category. The builders hold no state and see no reply; the answer
// arrives later through handleMessage or errorMessage, matched by that category. A return of 1
// means a required token or type was empty and nothing was handed on. A return of 0 means only
// that the request reached the sender, not that the service accepted it.
int HttpMgr::postUserPrefectInfoWithNickName(const QString& token, const QString& identityCard,
                                             const QString& realName, const QString& nickName)
{
    postWithToken(address("%1/orvessa/user/prefect_info?identityCard=%2&realName=%3&nickName=%4",
                          {identityCard, realName, nickName}),
                  token, MsgUserPrefectInfo);
    return 0;
}

// Shares its category with the variant that sends a nickname, so a receiver has to use the request
// number to tell the two answers apart. Here nickName is left out of the address altogether,
// rather than sent empty.
int HttpMgr::postUserPrefectInfo(const QString& token, const QString& identityCard, const QString& realName)
{
    postWithToken(
        address("%1/orvessa/user/prefect_info?identityCard=%2&realName=%3", {identityCard, realName}), token,
        MsgUserPrefectInfo);
    return 0;
}

int HttpMgr::getUserLoginSaveFirstLoginLog(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/login/save_first_login_log"), token, MsgUserLoginSaveFirstLoginLog);
    return 0;
}

int HttpMgr::getUserViprules(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/get_viprules"), token, MsgUserViprules);
    return 0;
}

int HttpMgr::getUserInformation(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/information"), token, MsgUserInformation);
    return 0;
}

int HttpMgr::getUserUpgradeInfo(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/upgrade_info"), token, MsgUserUpgradeInfo);
    return 0;
}

int HttpMgr::getIndexBanner(const QString& portType)
{
    get(address("%1/orvessa/index/index/banner?portType=%2", {portType}), MsgIndexBanner);
    return 0;
}

int HttpMgr::getIndexNotice()
{
    get(address("%1/orvessa/index/index/notice"), MsgIndexNotice);
    return 0;
}

int HttpMgr::getIndexVersion(const QString& type, const QString& proxyCode, const QString& customizeId)
{
    // Only type is required. An empty proxyCode or customizeId still goes out as a parameter with
    // no value.
    if (type.isEmpty())
        return 1;
    get(address("%1/orvessa/index/version?type=%2&proxyCode=%3&customizeId=%4",
                {type, proxyCode, customizeId}),
        MsgIndexVersion);
    return 0;
}

int HttpMgr::getIndexInviteInfo(const QString& token)
{
    // No check for an empty token here, unlike the neighbours that return 1: the request is handed
    // on and 0 comes back either way.
    getWithToken(address("%1/orvessa/index/invite_info"), token, MsgIndexInviteInfo);
    return 0;
}

int HttpMgr::putIndexExchangeReward(const QString& token, const QString& exchangeCode)
{
    putWithToken(address("%1/orvessa/index/exchange_reward?exchangeCode=%2", {exchangeCode}), token,
                 MsgIndexExchangeReward);
    return 0;
}

int HttpMgr::getIndexExchangeRewardInfo(const QString& token, const QString& exchangeCode)
{
    // Takes the same code as putIndexExchangeReward but asks with GET and under a separate
    // category, so the two answers stay distinguishable.
    getWithToken(address("%1/orvessa/index/exchange_reward_info?exchangeCode=%2", {exchangeCode}), token,
                 MsgIndexExchangeRewardInfo);
    return 0;
}

int HttpMgr::getIndexSaveModule(const QString& token, const QString& moduleType)
{
    getWithToken(address("%1/orvessa/index/save_module?moduleType=%2", {moduleType}), token,
                 MsgIndexSaveModule);
    return 0;
}

int HttpMgr::getIndexPopupWindowActivity(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/index/popup_window_activity"), token, MsgIndexPopupWindowActivity);
    return 0;
}

// The token comes last here but first in most builders; all three parameters are strings, so
// swapped arguments still compile.
int HttpMgr::getIndexActivitys(const QString& pageNum, const QString& pageSize, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/index/activitys?pageNum=%2&pageSize=%3", {pageNum, pageSize}), token,
                 MsgIndexActivitys);
    return 0;
}

int HttpMgr::getIndexNoticeDetail(const QString& noticeId, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/index/notice_detail?noticeId=%2", {noticeId}), token,
                 MsgIndexNoticeDetail);
    return 0;
}

int HttpMgr::getIndexNotices(const int& pageNum, const int& pageSize, const QString& token)
{
    if (token.isEmpty())
        return 1;
    // address takes text, so the numbers are converted first: page 2 with size 10 ends in
    // "pageNum=2&pageSize=10". Zero and negative values pass through unchanged.
    getWithToken(address("%1/orvessa/index/notices?pageNum=%2&pageSize=%3",
                         {QString::number(pageNum), QString::number(pageSize)}),
                 token, MsgIndexNotices);
    return 0;
}

int HttpMgr::putIndexOneButtonRead(const QString& token)
{
    if (token.isEmpty())
        return 1;
    putWithToken(address("%1/orvessa/index/one_button_read"), token, MsgIndexOneButtonRead);
    return 0;
}

int HttpMgr::getIndexUnreadCount(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/index/unread_count"), token, MsgIndexUnreadCount);
    return 0;
}

} // namespace qob
