#pragma once

#include <QMetaType>

namespace qob {

// What a reply answers. The value travels with the request and comes back with
// its reply; two requests to one address for different purposes use different
// values, so that the receiver can tell them apart.
enum MessageCatetory : int {
    // cloud-desktop gateway chain
    MsgGatewayAuthLogin = 1,
    MsgGatewayDesktopGetVmList = 2,
    MsgGatewayDesktopLoginVm = 3,

    // sign-in and user
    MsgUserBindInviteCode = 4,
    MsgUserInviteCode = 5,
    MsgUserFindPassword = 6,
    MsgUserLogin = 7,
    MsgUserLoginPhone = 8,
    MsgUserLoginAuthBind = 9,
    MsgUserLoginPhoneCode = 10,
    MsgUserLogout = 11,
    MsgUserLoginQqAuth = 12,
    MsgUserLoginWechatAuth = 13,
    MsgUserLoginAuthInfoWechat = 14,
    MsgUserLoginAuthInfoQq = 15,
    MsgUserPhoneCode = 16,
    MsgUserInfo = 17,
    MsgUserInfoAutoLogin = 18,
    MsgUserInfoWechat = 19,
    MsgUserInfoQq = 20,
    MsgUserVerificationCode = 21,
    MsgUserBalance = 22,
    MsgUserNowinfo = 23,

    // machines and nodes
    MsgMachineCancel = 26,
    MsgMachineChangeStatus = 27,
    MsgMachineDistribution = 28,
    MsgMachineGetIstribution = 29,
    MsgMachineRemoveJumpTip = 30,
    MsgMachineInfo = 31,
    MsgMachineResetStatus = 32,
    MsgMachinePrice = 33,
    MsgMachineNetWorkServer = 34,
    MsgMachineNetWorkServerNames = 35,
    MsgGameLibraryGameNodeIdInfo = 36,
    MsgGameLibraryGameNodeIdInfoNames = 37,
    MsgMachineRunningStatus = 38,
    MsgMachineNewsReceiveNews = 39,

    // billing and session
    MsgBillBegin = 58,
    MsgBillDiscountBegin = 59,
    MsgBillDiscountOperating = 60,
    MsgBillDiscountCutBegin = 61,
    MsgBillOperating = 62,
    MsgBillSufficient = 63,
    MsgBillRelink = 64,
    MsgBillRestart = 65,
    MsgBillGetlimitDateTime = 66,
    MsgBillLimitDateAdopt = 67,
    MsgBillDownReturn = 68,
    MsgBillRestartStatus = 69,
    MsgBillUseBill = 70,
    MsgBillFlows = 71,

    // downloads
    MsgPicture = 92,
    MsgFileDownload = 93,
};

} // namespace qob

Q_DECLARE_METATYPE(qob::MessageCatetory)
