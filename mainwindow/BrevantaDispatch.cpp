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
    int category;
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
    ROUTE(6, handleLoginReply, false),
    ROUTE(7, handleLoginReply, false),
    ROUTE(8, handleLoginReply, false),
    ROUTE(9, handleAuthBindReply, false),
    ROUTE(10, handlePhoneCodeReply, false),
    ROUTE(16, handlePhoneCodeReply, false),
    ROUTE(17, handleUserInfoReply, true),
    ROUTE(18, handleAutoLoginReply, true),
    ROUTE(19, handleWechatUserInfoReply, true),
    ROUTE(20, handleQqUserInfoReply, true),
    ROUTE(21, handleCaptchaReply, false),
    ROUTE(44, handleLastProductReply, false),
    // log-out
    ROUTE(11, handleLogoutReply, false),
    // QQ and WeChat log-in
    ROUTE(12, handleQqAuthReply, false),
    ROUTE(13, handleWechatAuthReply, false),
    ROUTE(14, handleWechatAuthInfoReply, false),
    ROUTE(15, handleQqAuthInfoReply, false),
    // home notice and banners
    ROUTE(75, handleBannerReply, false),
    ROUTE(76, handleIndexNoticeReply, false),
    // configurations, games, queue and cloud session
    ROUTE(28, handleDistributionReply, false),
    ROUTE(29, handleQueueStatusReply, false),
    ROUTE(30, handleRemoveJumpTipReply, false),
    ROUTE(33, handleMachinePriceReply, false),
    ROUTE(34, handleNetworkServerReply, false),
    ROUTE(35, handleNetworkServerNameReply, false),
    ROUTE(36, handleGameNodeInfoReply, false),
    ROUTE(37, handleGameNodeNameReply, false),
    ROUTE(38, handleRunningStatusReply, false),
    ROUTE(39, handleReceiveNewsReply, true),
    ROUTE(40, handleProductDetailReply, false),
    ROUTE(41, handleProductListReply, false),
    ROUTE(42, handleProductListReply, false),
    ROUTE(43, handleDiscountBillReply, true),
    ROUTE(45, handleProductDeployDetailReply, false),
    ROUTE(46, handleUpdateBillModelReply, false),
    ROUTE(47, handleUpdateBillModelReply2, false),
    ROUTE(58, handleBillBeginReply, false),
    ROUTE(59, handleBillBeginReply, false),
    ROUTE(60, handleBillOperatingReply, false),
    ROUTE(62, handleBillOperatingReply, false),
    ROUTE(61, handleDiscountCutBeginReply, false),
    ROUTE(63, handleBillSufficientReply, false),
    ROUTE(64, handleRelinkReply, false),
    ROUTE(65, handleRestartReply, false),
    ROUTE(66, handleLimitDateTimeReply, false),
    ROUTE(67, handleLimitDateAdoptReply, false),
    ROUTE(68, handleDownReturnReply, true),
    ROUTE(69, handleRestartStatusReply, false),
    ROUTE(83, handleProductGameDetailReply, false),
    ROUTE(84, handleGamePageReply, false),
    ROUTE(101, handleFirstDirectoryReply, false),
    ROUTE(102, handleSecondDirectoryReply, false),
    ROUTE(103, handleGamesReply, false),
    ROUTE(104, handleGamesPageReply, false),
    ROUTE(105, handleGameDetailReply, false),
    ROUTE(106, handleGameShortcutReply, false),
    ROUTE(107, handleUnlockStatusReply, false),
    ROUTE(108, handleUnlockGameReply, false),
    ROUTE(109, handleCollectGameReply, false),
    ROUTE(110, handleUncollectGameReply, false),
    ROUTE(111, handleGameFeedbackReply, false),
    // account, top-up, records and activity panels
    ROUTE(4, handleBindInviteCodeReply, false),
    ROUTE(5, handleInviteCodeReply, false),
    ROUTE(22, handleBalanceReply, false),
    ROUTE(23, handleNowInfoReply, false),
    ROUTE(24, handlePrefectInfoReply, true),
    ROUTE(49, handleCycleCardReply, true),
    ROUTE(50, handleUnderAgeMoneyReply, true),
    ROUTE(51, handleRechargeGiftReply, false),
    ROUTE(52, handleRechargeVerificationReply, true),
    ROUTE(53, handleUserIntegralReply, true),
    ROUTE(54, handleSingleRechargeReply, true),
    ROUTE(55, handleRechargeRecordReply, true),
    ROUTE(56, handleCycleCardPurchaseReply, true),
    ROUTE(57, handleCycleCardRulesReply, true),
    ROUTE(70, handleUseBillReply, true),
    ROUTE(71, handleBillFlowsReply, true),
    ROUTE(72, handleVipRulesReply, false),
    ROUTE(73, handleUserInformationReply, false),
    ROUTE(74, handleUpgradeInfoReply, false),
    ROUTE(78, handleInviteInfoReply, false),
    ROUTE(79, handleExchangeRewardReply, false),
    ROUTE(80, handleExchangeRewardInfoReply, false),
    ROUTE(81, handleSaveModuleReply, false),
    ROUTE(82, handlePopupWindowActivityReply, false),
    ROUTE(85, handleWxTradePayReply, false),
    ROUTE(86, handleWxLimitActivityPayReply, false),
    ROUTE(87, handleWxSignServicePayReply, false),
    ROUTE(88, handleWxCardStatusReply, false),
    ROUTE(89, handleAliTradePayReply, false),
    ROUTE(90, handleAliLimitActivityPayReply, false),
    ROUTE(91, handleAliSignServicePayReply, false),
    ROUTE(94, handleBalanceListReply, true),
    ROUTE(95, handleBalanceTypeReply, true),
    ROUTE(96, handleSignActivityStatusReply, false),
    ROUTE(97, handleSignDaysReply, false),
    ROUTE(98, handleSignInfoReply, false),
    ROUTE(99, handleSignTodayReply, false),
    ROUTE(100, handleTodayStatusReply, false),
    ROUTE(112, handleSignPanelReply, false),
    ROUTE(113, handleInsertSignReply, false),
    ROUTE(114, handleCloudCoinRecordReply, false),
    ROUTE(115, handleSignTaskRewardReply, false),
    ROUTE(116, handleYundouTaskListReply, false),
    ROUTE(117, handleYundouRewardReply, false),
    ROUTE(118, handleActivitiesReply, true),
    ROUTE(119, handleNoticeDetailReply, true),
    ROUTE(120, handleNoticesReply, true),
    ROUTE(121, handleOneButtonReadReply, true),
    ROUTE(122, handleUnreadCountReply, true),
    // self-update; the version reply also passes the version-name rule
    ROUTE(77, handleVersionReply, false),
    ROUTE(93, handleUpdateDownloadFailed, false),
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
    const Route* route = (category >= 4 && category <= 122) ? routeOf(category) : nullptr;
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
    route->handler(this, bytes);
    return true;
}

void Brevanta::on_receiveUrlData(qob::MessageCatetory category, const QByteArray& bytes)
{
    dispatchReply(int(category), bytes);
}

void Brevanta::savePicture(QByteArray bytes, CDatabind* binding)
{
    const QString path = qob::storeDownloadedPicture(bytes);
    if (path.isEmpty()) {
        qCDebug(lcDispatch) << "picture dropped," << bytes.size() << "bytes";
        return;
    }
    if (binding)
        binding->invoke(path);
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
    if (int(category) == 105)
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

std::optional<QJsonObject> Brevanta::replyObject(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed) {
        handleReplyCode(reply.code, reply.message);
        return std::nullopt;
    }
    if (!reply.data.isObject())
        return std::nullopt;
    return reply.data.toObject();
}

void Brevanta::handleBannerReply(const QByteArray& bytes)
{
    // The body stays out of the debug stream, like every reply's.
    qCDebug(lcDispatch) << "banner reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed) {
        handleReplyCode(reply.code, reply.message);
        return;
    }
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
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed)
        handleReplyCode(reply.code, reply.message);
}
