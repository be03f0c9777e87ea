/*
 * Numbers the purposes of requests, so that code receiving a reply can tell what it answers
 * without looking at its address. The builders in HttpMgr pass one of these values along with each
 * address they send to. The enum is unscoped with int beneath it: a value turns into an int by
 * itself, while an int needs a cast to become a value. The numbers run from 1 to 123 with no gap
 * and no repeat, so 0 stands for no request.
 */
#pragma once

#include <QMetaType>

namespace qob {

// What a reply answers. The value travels with the request and comes back with
// its reply; two requests to one address for different purposes use different
// values, so that the receiver can tell them apart.
enum MessageCatetory : int
{
    // cloud-desktop gateway chain
    MsgGatewayAuthLogin = 1,
    // The compiler accepts two enumerators with the same number, so a repeated one would show only
    // when two kinds of reply were mixed up, or when a switch naming both failed to compile.
    MsgGatewayDesktopGetVmList = 2,
    MsgGatewayDesktopLoginVm = 3,

    // sign-in and user
    MsgUserBindInviteCode = 4,
    MsgUserInviteCode = 5,
    MsgUserFindPassword = 6,
    MsgUserLogin = 7,
    MsgUserLoginPhone = 8,
    MsgUserLoginAuthBind = 9,
    // Used for login/phone/code, while MsgUserPhoneCode is used for phone/code; both requests
    // carry phone and verifyCode.
    MsgUserLoginPhoneCode = 10,
    MsgUserLogout = 11,
    MsgUserLoginQqAuth = 12,
    MsgUserLoginWechatAuth = 13,
    MsgUserLoginAuthInfoWechat = 14,
    // Shares address and parameter with MsgUserLoginAuthInfoWechat, so the two must keep different
    // numbers.
    MsgUserLoginAuthInfoQq = 15,
    MsgUserPhoneCode = 16,
    MsgUserInfo = 17,
    // 17 to 20 all come from requestUserInfo(): one address with four values, one for each
    // occasion.
    MsgUserInfoAutoLogin = 18,
    MsgUserInfoWechat = 19,
    MsgUserInfoQq = 20,
    MsgUserVerificationCode = 21,
    MsgUserBalance = 22,
    MsgUserNowinfo = 23,
    MsgUserPrefectInfo = 24,
    // The groups leave no spare numbers between them: this one ends at 25 and the next begins at
    // 26. An entry added here needs a number after the last one in use, or all later ones have to
    // move up.
    MsgUserLoginSaveFirstLoginLog = 25,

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

    // products and zones
    MsgProductDetail = 40,
    MsgProductList = 41,
    MsgProductProducts = 42,
    MsgProductDiscountBill = 43,
    MsgProductLastProduct = 44,
    MsgProductDeployDetail = 45,
    MsgProductUpdateBillModelNormal = 46,
    MsgProductUpdateBillModelPackage = 47,
    MsgProductDataStatistics = 48,

    // top-up and period cards
    MsgRechargeCycleCard = 49,
    MsgRechargeCheckUnderAgeMoney = 50,
    MsgRechargeGift = 51,
    MsgRechargeVerification = 52,
    MsgRechargeUserIntegral = 53,
    MsgRechargeSingleRechage = 54,
    MsgRechargeRecord = 55,
    MsgRechargeCycleCardPurchase = 56,
    MsgRechargeCycleCardRules = 57,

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

    // account, home and messages
    MsgUserViprules = 72,
    MsgUserInformation = 73,
    MsgUserUpgradeInfo = 74,
    MsgIndexBanner = 75,
    MsgIndexNotice = 76,
    MsgIndexVersion = 77,
    MsgIndexInviteInfo = 78,
    MsgIndexExchangeReward = 79,
    MsgIndexExchangeRewardInfo = 80,
    MsgIndexSaveModule = 81,
    MsgIndexPopupWindowActivity = 82,

    // games
    MsgGameDetail = 83,
    MsgGamePage = 84,

    // payments
    MsgWxpayTradpay = 85,
    MsgWxpayLimitActivityPay = 86,
    MsgWxpaySignSeviceWxPay = 87,
    MsgWxpayCardStatus = 88,
    MsgAlipayTradpay = 89,
    MsgAlipayLimitActivityPay = 90,
    MsgAlipaySignSeviceAliPay = 91,

    // downloads
    MsgPicture = 92,
    MsgFileDownload = 93,

    // records and daily sign-in
    MsgBalanceList = 94,
    MsgBalanceType = 95,
    MsgSignActivityStatus = 96,
    MsgSignDays = 97,
    MsgSignInfo = 98,
    MsgSignToday = 99,
    MsgSignTodayStatus = 100,

    // game library
    MsgGameLibraryFirstDirectory = 101,
    MsgGameLibrarySecondDirectory = 102,
    MsgGameLibraryGames = 103,
    MsgGameLibraryGamesPage = 104,
    MsgGameLibraryGameDetail = 105,
    MsgGameLibraryGameDetailNoToken = 106,
    MsgGameLibraryUnlockStatus = 107,
    MsgGameLibraryUnlockGame = 108,
    MsgGameLibraryGameCollect = 109,
    MsgGameLibraryGameCollectDelete = 110,
    MsgGameFeedbackInsertGameFeedback = 111,

    // sign-in activity and tasks
    MsgSignActivitySignPanelDetails = 112,
    MsgSignActivityInsertNowSignData = 113,
    MsgSignActivityCloudCoinRecord = 114,
    MsgSignActivityReceiveSignTaskReward = 115,
    MsgYundouTaskCloudYundouTaskList = 116,
    MsgYundouTaskYundouReward = 117,

    // messages
    MsgIndexActivitys = 118,
    MsgIndexNoticeDetail = 119,
    MsgIndexNotices = 120,
    MsgIndexOneButtonRead = 121,
    MsgIndexUnreadCount = 122,

    // saved games
    MsgGameArchaiveList = 123,
};

} // namespace qob

// Lets a QVariant hold the value. The macro specialises a Qt template, so it has to stand outside
// the namespace and name the type in full.
Q_DECLARE_METATYPE(qob::MessageCatetory)
