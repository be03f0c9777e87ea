// Replies of the web API: the dispatcher, downloaded pictures, the shared
// reply codes and the home banners.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/CDatabind.h"
#include "core/PictureFiles.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/BannaControl.h"
#include "mainwindow/ProcessEnd.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "update/UpdateDialog.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDispatch, "lumora.dispatch")

namespace {

using Handler = void (*)(Brevanta* window, const QByteArray& bytes);

struct Route
{
    qob::MessageCatetory category;
    const char* name;
    Handler handler;
    bool needsBody;
};

#define ROUTE(category, handler, needsBody)                                                                  \
    Route                                                                                                    \
    {                                                                                                        \
        category, #handler, [](Brevanta* window, const QByteArray& bytes) { window->handler(bytes); }, needsBody \
    }

const Route kRoutes[] = {
    // log-in and user information
    ROUTE(qob::MsgUserFindPassword, handleLoginReply, false),
    ROUTE(qob::MsgUserLogin, handleLoginReply, false),
    ROUTE(qob::MsgUserLoginPhone, handleLoginReply, false),
    ROUTE(qob::MsgUserLoginAuthBind, handleAuthBindReply, false),
    ROUTE(qob::MsgUserLoginPhoneCode, handlePhoneCodeReply, false),
    ROUTE(qob::MsgUserPhoneCode, handlePhoneCodeReply, false),
    ROUTE(qob::MsgUserInfo, handleUserInfoReply, true),
    ROUTE(qob::MsgUserInfoAutoLogin, handleAutoLoginReply, true),
    ROUTE(qob::MsgUserInfoWechat, handleWechatUserInfoReply, true),
    ROUTE(qob::MsgUserInfoQq, handleQqUserInfoReply, true),
    ROUTE(qob::MsgUserVerificationCode, handleCaptchaReply, false),
    ROUTE(qob::MsgProductLastProduct, handleLastProductReply, false),
    // log-out
    ROUTE(qob::MsgUserLogout, handleLogoutReply, false),
    // QQ and WeChat log-in
    ROUTE(qob::MsgUserLoginQqAuth, handleQqAuthReply, false),
    ROUTE(qob::MsgUserLoginWechatAuth, handleWechatAuthReply, false),
    ROUTE(qob::MsgUserLoginAuthInfoWechat, handleWechatAuthInfoReply, false),
    ROUTE(qob::MsgUserLoginAuthInfoQq, handleQqAuthInfoReply, false),
    // home notice and banners
    ROUTE(qob::MsgIndexBanner, handleBannerReply, false),
    ROUTE(qob::MsgIndexNotice, handleIndexNoticeReply, false),
    // configurations, games, queue and cloud session
    ROUTE(qob::MsgMachineDistribution, handleDistributionReply, false),
    ROUTE(qob::MsgMachineGetIstribution, handleQueueStatusReply, false),
    ROUTE(qob::MsgMachineRemoveJumpTip, handleRemoveJumpTipReply, false),
    ROUTE(qob::MsgMachinePrice, handleMachinePriceReply, false),
    ROUTE(qob::MsgMachineNetWorkServer, handleNetworkServerReply, false),
    ROUTE(qob::MsgMachineNetWorkServerNames, handleNetworkServerNameReply, false),
    ROUTE(qob::MsgGameLibraryGameNodeIdInfo, handleGameNodeInfoReply, false),
    ROUTE(qob::MsgGameLibraryGameNodeIdInfoNames, handleGameNodeNameReply, false),
    ROUTE(qob::MsgMachineRunningStatus, handleRunningStatusReply, false),
    ROUTE(qob::MsgMachineNewsReceiveNews, handleReceiveNewsReply, true),
    ROUTE(qob::MsgProductDetail, handleProductDetailReply, false),
    ROUTE(qob::MsgProductList, handleProductListReply, false),
    ROUTE(qob::MsgProductProducts, handleProductListReply, false),
    ROUTE(qob::MsgProductDiscountBill, handleDiscountBillReply, true),
    ROUTE(qob::MsgProductDeployDetail, handleProductDeployDetailReply, false),
    ROUTE(qob::MsgProductUpdateBillModelNormal, handleUpdateBillModelReply, false),
    ROUTE(qob::MsgProductUpdateBillModelPackage, handleUpdateBillModelReply2, false),
    ROUTE(qob::MsgBillBegin, handleBillBeginReply, false),
    ROUTE(qob::MsgBillDiscountBegin, handleBillBeginReply, false),
    ROUTE(qob::MsgBillDiscountOperating, handleBillOperatingReply, false),
    ROUTE(qob::MsgBillOperating, handleBillOperatingReply, false),
    ROUTE(qob::MsgBillDiscountCutBegin, handleDiscountCutBeginReply, false),
    ROUTE(qob::MsgBillSufficient, handleBillSufficientReply, false),
    ROUTE(qob::MsgBillRelink, handleRelinkReply, false),
    ROUTE(qob::MsgBillRestart, handleRestartReply, false),
    ROUTE(qob::MsgBillGetlimitDateTime, handleLimitDateTimeReply, false),
    ROUTE(qob::MsgBillLimitDateAdopt, handleLimitDateAdoptReply, false),
    ROUTE(qob::MsgBillDownReturn, handleDownReturnReply, true),
    ROUTE(qob::MsgBillRestartStatus, handleRestartStatusReply, false),
    ROUTE(qob::MsgGameDetail, handleProductGameDetailReply, false),
    ROUTE(qob::MsgGamePage, handleGamePageReply, false),
    ROUTE(qob::MsgGameLibraryFirstDirectory, handleFirstDirectoryReply, false),
    ROUTE(qob::MsgGameLibrarySecondDirectory, handleSecondDirectoryReply, false),
    ROUTE(qob::MsgGameLibraryGames, handleGamesReply, false),
    ROUTE(qob::MsgGameLibraryGamesPage, handleGamesPageReply, false),
    ROUTE(qob::MsgGameLibraryGameDetail, handleGameDetailReply, false),
    ROUTE(qob::MsgGameLibraryGameDetailNoToken, handleGameShortcutReply, false),
    ROUTE(qob::MsgGameLibraryUnlockStatus, handleUnlockStatusReply, false),
    ROUTE(qob::MsgGameLibraryUnlockGame, handleUnlockGameReply, false),
    ROUTE(qob::MsgGameLibraryGameCollect, handleCollectGameReply, false),
    ROUTE(qob::MsgGameLibraryGameCollectDelete, handleUncollectGameReply, false),
    ROUTE(qob::MsgGameFeedbackInsertGameFeedback, handleGameFeedbackReply, false),
    // account, top-up, records and activity panels
    ROUTE(qob::MsgUserBindInviteCode, handleBindInviteCodeReply, false),
    ROUTE(qob::MsgUserInviteCode, handleInviteCodeReply, false),
    ROUTE(qob::MsgUserBalance, handleBalanceReply, false),
    ROUTE(qob::MsgUserNowinfo, handleNowInfoReply, false),
    ROUTE(qob::MsgUserPrefectInfo, handlePrefectInfoReply, true),
    ROUTE(qob::MsgRechargeCycleCard, handleCycleCardReply, true),
    ROUTE(qob::MsgRechargeCheckUnderAgeMoney, handleUnderAgeMoneyReply, true),
    ROUTE(qob::MsgRechargeGift, handleRechargeGiftReply, false),
    ROUTE(qob::MsgRechargeVerification, handleRechargeVerificationReply, true),
    ROUTE(qob::MsgRechargeUserIntegral, handleUserIntegralReply, true),
    ROUTE(qob::MsgRechargeSingleRechage, handleSingleRechargeReply, true),
    ROUTE(qob::MsgRechargeRecord, handleRechargeRecordReply, true),
    ROUTE(qob::MsgRechargeCycleCardPurchase, handleCycleCardPurchaseReply, true),
    ROUTE(qob::MsgRechargeCycleCardRules, handleCycleCardRulesReply, true),
    ROUTE(qob::MsgBillUseBill, handleUseBillReply, true),
    ROUTE(qob::MsgBillFlows, handleBillFlowsReply, true),
    ROUTE(qob::MsgUserViprules, handleVipRulesReply, false),
    ROUTE(qob::MsgUserInformation, handleUserInformationReply, false),
    ROUTE(qob::MsgUserUpgradeInfo, handleUpgradeInfoReply, false),
    ROUTE(qob::MsgIndexInviteInfo, handleInviteInfoReply, false),
    ROUTE(qob::MsgIndexExchangeReward, handleExchangeRewardReply, false),
    ROUTE(qob::MsgIndexExchangeRewardInfo, handleExchangeRewardInfoReply, false),
    ROUTE(qob::MsgIndexSaveModule, handleSaveModuleReply, false),
    ROUTE(qob::MsgIndexPopupWindowActivity, handlePopupWindowActivityReply, false),
    ROUTE(qob::MsgWxpayTradpay, handleWxTradePayReply, false),
    ROUTE(qob::MsgWxpayLimitActivityPay, handleWxLimitActivityPayReply, false),
    ROUTE(qob::MsgWxpaySignSeviceWxPay, handleWxSignServicePayReply, false),
    ROUTE(qob::MsgWxpayCardStatus, handleWxCardStatusReply, false),
    ROUTE(qob::MsgAlipayTradpay, handleAliTradePayReply, false),
    ROUTE(qob::MsgAlipayLimitActivityPay, handleAliLimitActivityPayReply, false),
    ROUTE(qob::MsgAlipaySignSeviceAliPay, handleAliSignServicePayReply, false),
    ROUTE(qob::MsgBalanceList, handleBalanceListReply, true),
    ROUTE(qob::MsgBalanceType, handleBalanceTypeReply, true),
    ROUTE(qob::MsgSignActivityStatus, handleSignActivityStatusReply, false),
    ROUTE(qob::MsgSignDays, handleSignDaysReply, false),
    ROUTE(qob::MsgSignInfo, handleSignInfoReply, false),
    ROUTE(qob::MsgSignToday, handleSignTodayReply, false),
    ROUTE(qob::MsgSignTodayStatus, handleTodayStatusReply, false),
    ROUTE(qob::MsgSignActivitySignPanelDetails, handleSignPanelReply, false),
    ROUTE(qob::MsgSignActivityInsertNowSignData, handleInsertSignReply, false),
    ROUTE(qob::MsgSignActivityCloudCoinRecord, handleCloudCoinRecordReply, false),
    ROUTE(qob::MsgSignActivityReceiveSignTaskReward, handleSignTaskRewardReply, false),
    ROUTE(qob::MsgYundouTaskCloudYundouTaskList, handleYundouTaskListReply, false),
    ROUTE(qob::MsgYundouTaskYundouReward, handleYundouRewardReply, false),
    ROUTE(qob::MsgIndexActivitys, handleActivitiesReply, true),
    ROUTE(qob::MsgIndexNoticeDetail, handleNoticeDetailReply, true),
    ROUTE(qob::MsgIndexNotices, handleNoticesReply, true),
    ROUTE(qob::MsgIndexOneButtonRead, handleOneButtonReadReply, true),
    ROUTE(qob::MsgIndexUnreadCount, handleUnreadCountReply, true),
    // self-update; the version reply also passes the version-name rule
    ROUTE(qob::MsgIndexVersion, handleVersionReply, false),
    ROUTE(qob::MsgFileDownload, handleUpdateDownloadFailed, false),
};

#undef ROUTE

const Route* routeOf(int category)
{
    for (const Route& route : kRoutes)
        if (route.category == category)
            return &route;
    return nullptr;
}

} // namespace

bool Brevanta::dispatchReply(int category, const QByteArray& bytes)
{
    const bool routable = category >= qob::MsgUserBindInviteCode && category <= qob::MsgIndexUnreadCount;
    const Route* route = routable ? routeOf(category) : nullptr;
    if (!route) {
        qCDebug(lcDispatch) << "drop" << category << "no handler," << bytes.size() << "bytes";
        return false;
    }
    if (route->needsBody && bytes.isEmpty()) {
        qCDebug(lcDispatch) << "drop" << category << "empty body";
        return false;
    }
    // Reading the key creates it, as the version handler expects.
    if (category == qob::MsgIndexVersion && !userInfo[QStringLiteral("versionName")].isEmpty()) {
        qCDebug(lcDispatch) << "drop" << category << "version already known";
        return false;
    }
    qCDebug(lcDispatch).noquote() << "dispatch" << category << route->name << bytes.size() << "bytes";
    emit replyDispatched(route->category, QString::fromLatin1(route->name));
    route->handler(this, bytes);
    return true;
}

void Brevanta::on_receiveUrlData(qob::MessageCatetory category, const QByteArray& bytes)
{
    dispatchReply(int(category), bytes);
}

void Brevanta::savePicture(QByteArray bytes, CDatabind* binding)
{
    // Stored on a worker; the binding on the reply goes with the reply, so a
    // copy of it waits for the file.
    std::shared_ptr<CDatabind> kept = binding ? std::make_shared<CDatabind>(*binding) : nullptr;
    const int size = bytes.size();
    qob::storeDownloadedPictureLater(bytes, this, [kept, size](const QString& path) {
        if (path.isEmpty()) {
            qCDebug(lcDispatch) << "picture dropped," << size << "bytes";
            return;
        }
        if (kept)
            kept->invoke(path);
    });
}

void Brevanta::on_pictureMessage(QObjectUserData* binding, const QByteArray& bytes)
{
    savePicture(bytes, static_cast<CDatabind*>(binding));
}

void Brevanta::on_pictureError(QObjectUserData* binding, const QString&)
{
    // The web API client has detached the binding from its reply: it is ours
    // to release, and the requester is not told.
    delete binding;
}

void Brevanta::updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    if (updateDialog)
        updateDialog->setDownloadProgress(bytesRead, totalBytes);
}

void Brevanta::on_receiveError(qob::MessageCatetory category, const QByteArray&)
{
    if (category == qob::MsgGameLibraryGameDetail)
        endProcess(0);
}

void Brevanta::handleReplyCode(int code, const QString& message)
{
    qCDebug(lcDispatch) << "reply code" << code;
    auto* state = qob::AsynMgr::instance();
    QWidget* phone = phoneLoginWidget();

    if (code == -1 || code == -2) {
        if (phone && phone->isVisible())
            return;
        showMessageDialog(QString(), message, QString());
        handleLogoutReply(QByteArray());
        if (!state->isLoggedIn())
            showPhoneLoginDialog();
        return;
    }
    switch (code) {
    case 50001: {
        const int answer = showYesNoDialog(QString(), QStringLiteral("很抱歉,您的余额不足,"),
                                           QStringLiteral("请充值后使用该服务"), QStringLiteral("充值"));
        if (state->isDiscountConnect())
            state->setDiscountConnect(false);
        if (answer == 1)
            on_pushTopup();
        return;
    }
    case 40002:
        showYesNoDialog(QString(), QStringLiteral("此账户已被冻结，如有疑问"),
                        QStringLiteral("请联系客服解除冻结状态! "), QStringLiteral("确定"));
        close();
        return;
    case 40005:
        showLoginPhoneError(QStringLiteral("验证码输入有误"));
        return;
    case 40031:
        showLoginPhoneError(QStringLiteral("此账号正在登录, 如不是本人连接请联系客服处理!"));
        return;
    case 40040:
        showLoginPhoneError(QStringLiteral("手机账号违规,请核实手机号!"));
        return;
    case 40023:
        showProfileError(QStringLiteral("昵称应为4-16位之间且不能包含空格!"));
        return;
    case 40024:
        showProfileError(QStringLiteral("昵称中存在敏感词语,请重新填写!"));
        return;
    case 40035:
        showProfileError(QStringLiteral("该昵称已存在，请重新输入"));
        return;
    case 40036:
        showProfileError(QStringLiteral("你已提交过完善资料信息,请勿重复提交"));
        return;
    case 40037:
        showProfileError(QStringLiteral("姓名只能为中文"));
        return;
    case 40038:
        showProfileError(QStringLiteral("身份证号有误"));
        return;
    case 40039:
        showProfileError(QStringLiteral("昵称应为4-16位之间且不能包含空格"));
        return;
    case 50002:
        showYesNoDialog(QString(), QStringLiteral("您的赠送时间已用完，"), QStringLiteral("请连接其他付费板块   "),
                        QStringLiteral("确定"));
        return;
    case 50007:
        return;
    case 50008:
    case 50009:
    case 50010:
        on_pushLogoutWI();
        stopBillRestartTimer();
        state->setRestarting(false);
        return;
    case 50011:
        showYesNoDialog(QString(), QStringLiteral("存在正在使用的连接"), QStringLiteral("服务,无法重复连接! "),
                        QStringLiteral("确定"));
        return;
    case 50012:
    case 50013:
    case 50014: {
        const QString where = code == 50012   ? QStringLiteral("账号正在电脑端连接云桌面")
                              : code == 50013 ? QStringLiteral("账号正在安卓端连接云桌面")
                                              : QStringLiteral("账号正在IOS端连接云桌面");
        showYesNoDialog(QString(), where, QStringLiteral("如不是本人连接请联系客服处理!"), QStringLiteral("确定"));
        return;
    }
    default:
        break;
    }
    const bool formCode = (code >= 40001 && code <= 40030) && code != 40002 && code != 40005 && code != 40023
                          && code != 40024;
    if (formCode) {
        // The open form shows the service's words; a hidden one swallows them.
        if (phone) {
            if (phone->isVisible())
                showLoginPhoneError(message);
        } else if (profileDialog) {
            if (profileDialog->isVisible())
                showProfileError(message);
        } else {
            showMessageDialog(QString(), message, QString());
        }
        return;
    }
    const bool known = (code >= 50003 && code <= 50006) || (code >= 60001 && code <= 60007);
    if (!known)
        qCDebug(lcDispatch).noquote() << "unhandled reply code" << code << message;
    showMessageDialog(QString(), message, QString());
}

bool Brevanta::passOnFailure(const qob::ReplyEnvelope& reply)
{
    if (!reply.failed)
        return false;
    handleReplyCode(reply.code, reply.message);
    return true;
}

std::optional<QJsonObject> Brevanta::replyObject(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply) || !reply.data.isObject())
        return std::nullopt;
    return reply.data.toObject();
}

void Brevanta::handleBannerReply(const QByteArray& bytes)
{
    // The body stays out of the debug stream, like every reply's.
    qCDebug(lcDispatch) << "banner reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    if (!reply.data.isArray())
        return;
    for (const QJsonValue& element : qob::listEntries(reply.data)) {
        const QJsonObject banner = element.toObject();
        ui.widget_26->addImage(records::text(banner, QStringLiteral("bannerUrl")),
                               records::text(banner, QStringLiteral("materialUrl")));
    }
}

void Brevanta::handleIndexNoticeReply(const QByteArray& bytes)
{
    passOnFailure(qob::readEnvelope(bytes));
}
