// Request builders: sign-in and user.
#include "net/HttpMgr.h"

namespace qob {

// Returns 1 with nothing sent when a needed value is empty, and 0 once the request is handed on;
// that 0 says nothing of the service's answer, which comes later under the category given. Only
// the token is needed here: an empty inviteCode does not stop the request. The list given to
// address() starts at %2, so its first entry, inviteCode, is %2.
int HttpMgr::postUserBindInviteCode(const QString& token, const QString& inviteCode)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/user/bind_invite_code?inviteCode=%2", {inviteCode}), token,
                  MsgUserBindInviteCode);
    return 0;
}

int HttpMgr::getUserInviteCode(const QString& token)
{
    // Refusing has to come before any sending: PollRequest::send() knows a refusal only by
    // HttpMgr's last request number staying the same, not by the 1 returned here.
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/inviteCode"), token, MsgUserInviteCode);
    return 0;
}

int HttpMgr::postUserFindPassword(const QString& phone, const QString& code, const QString& password,
                                  const QString& confirmPassword)
{
    // All four values must be filled, but the two passwords are not compared here: both go out as
    // given, and a mismatch does not lead to 1.
    if (phone.isEmpty() || code.isEmpty() || password.isEmpty() || confirmPassword.isEmpty())
        return 1;
    post(address("%1/orvessa/user/find/password?phone=%2&code=%3&password=%4&confirmPassword=%5",
                 {phone, code, password, confirmPassword}),
         MsgUserFindPassword);
    return 0;
}

int HttpMgr::postUserLogin(const QString& userNameOrPhone, const QString& password, const QString& loginport)
{
    if (userNameOrPhone.isEmpty() || password.isEmpty() || loginport.isEmpty())
        return 1;
    post(address("%1/orvessa/user/login?userNameOrPhone=%2&password=%3&loginport=%4",
                 {userNameOrPhone, password, loginport}),
         MsgUserLogin);
    return 0;
}

int HttpMgr::postUserLoginPhone(const QString& phone, const QString& code, const QString& loginport,
                                const QString& proxyCode, const QString& source, const QString& customizeId)
{
    // Only these three values are required. With proxyCode, source and customizeId all empty the
    // request is still sent and the result is 0.
    if (phone.isEmpty() || code.isEmpty() || loginport.isEmpty())
        return 1;
    post(address("%1/orvessa/user/login/phone?phone=%2&code=%3&loginport=%4&proxyCode=%5&source=%6"
                 "&customizeId=%7",
                 {phone, code, loginport, proxyCode, source, customizeId}),
         MsgUserLoginPhone);
    return 0;
}

int HttpMgr::postUserLoginAuthBind(const QString& phone, const QString& code, const QString& loginAccess,
                                   const QString& proxyCode, const QString& source,
                                   const QString& customizeId)
{
    // loginAccess takes the place that loginport has in postUserLoginPhone(): it must be filled,
    // while the last three values may be empty.
    if (phone.isEmpty() || code.isEmpty() || loginAccess.isEmpty())
        return 1;
    post(address("%1/orvessa/user/login/auth/bind?phone=%2&code=%3&loginAccess=%4&proxyCode=%5&source=%6"
                 "&customizeId=%7",
                 {phone, code, loginAccess, proxyCode, source, customizeId}),
         MsgUserLoginAuthBind);
    return 0;
}

int HttpMgr::postUserLoginPhoneCode(const QString& phone, const QString& verifyCode)
{
    if (phone.isEmpty() || verifyCode.isEmpty())
        return 1;
    post(address("%1/orvessa/user/login/phone/code?phone=%2&verifyCode=%3", {phone, verifyCode}),
         MsgUserLoginPhoneCode);
    return 0;
}

// Only sends the request: the caller's token and any signed-in state are left as they are, and 0
// does not mean that the service has ended the session.
int HttpMgr::getUserLogout(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/logout"), token, MsgUserLogout);
    return 0;
}

// Needs no token and has nothing to check, so the result is always 0.
int HttpMgr::getUserLoginQqAuth()
{
    get(address("%1/orvessa/user/login/qq/auth"), MsgUserLoginQqAuth);
    return 0;
}

int HttpMgr::getUserLoginWechatAuth()
{
    get(address("%1/orvessa/user/login/wechat/auth"), MsgUserLoginWechatAuth);
    return 0;
}

// An empty loginAccess is not refused, so a caller that must not ask without one has to check it
// beforehand.
int HttpMgr::getUserLoginAuthInfoWechat(const QString& loginAccess)
{
    get(address("%1/orvessa/user/login/auth/info?loginAccess=%2", {loginAccess}), MsgUserLoginAuthInfoWechat);
    return 0;
}

// Same address and parameter as getUserLoginAuthInfoWechat(); the category alone tells the two
// replies apart.
int HttpMgr::getUserLoginAuthInfoQq(const QString& loginAccess)
{
    get(address("%1/orvessa/user/login/auth/info?loginAccess=%2", {loginAccess}), MsgUserLoginAuthInfoQq);
    return 0;
}

// Takes the same two values as postUserLoginPhoneCode() but goes to another path under another
// category, so the two cannot stand in for each other.
int HttpMgr::postUserPhoneCode(const QString& phone, const QString& verifyCode)
{
    if (phone.isEmpty() || verifyCode.isEmpty())
        return 1;
    post(address("%1/orvessa/user/phone/code?phone=%2&verifyCode=%3", {phone, verifyCode}), MsgUserPhoneCode);
    return 0;
}

// The four user-information requests are one request; the category tells the
// occasion (phone, auto log-in, WeChat, QQ).
int HttpMgr::requestUserInfo(const QString& token, MessageCatetory category)
{
    // The one token check for the four methods below: they pass this result on unchanged, so an
    // empty token gives 1 from each of them.
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/user/user/info"), token, category);
    return 0;
}

int HttpMgr::getUserInfo(const QString& token)
{
    return requestUserInfo(token, MsgUserInfo);
}

int HttpMgr::getUserInfoAutoLogin(const QString& token)
{
    return requestUserInfo(token, MsgUserInfoAutoLogin);
}

int HttpMgr::getUserInfoWechat(const QString& token)
{
    return requestUserInfo(token, MsgUserInfoWechat);
}

int HttpMgr::getUserInfoQq(const QString& token)
{
    return requestUserInfo(token, MsgUserInfoQq);
}

int HttpMgr::getUserVerificationCode()
{
    get(address("%1/orvessa/user/user/verification-code"), MsgUserVerificationCode);
    return 0;
}

// Hands the token on unchecked, so unlike requestUserInfo() it returns 0 whatever the token is.
int HttpMgr::getUserBalance(const QString& token)
{
    getWithToken(address("%1/orvessa/user/user/balance"), token, MsgUserBalance);
    return 0;
}

int HttpMgr::getUserNowinfo(const QString& token)
{
    getWithToken(address("%1/orvessa/user/user/nowinfo"), token, MsgUserNowinfo);
    return 0;
}

} // namespace qob
