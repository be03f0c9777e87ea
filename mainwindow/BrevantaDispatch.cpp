// Replies of the web API: the dispatcher, downloaded pictures, the shared
// reply codes and the home banners.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/CDatabind.h"
#include "core/PictureFiles.h"
#include "core/ProcessEnd.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/BannaControl.h"
#include "mainwindow/ReplyGate.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"
#include "update/UpdateDialog.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace {

using Handler = void (*)(Brevanta* window, const QByteArray& bytes);

// One row of the dispatch table: the message category, the member function that takes its reply,
// and the conditions the reply must meet first.
struct Route
{
    // The lookup key. routeOf stops at the first match, so a second row with the same category
    // would never be reached.
    qob::MessageCatetory category;
    // The handler's name as text, used in the debug output, in replyDispatched and in the rows of
    // replyRoutes.
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // window is passed in on each call.
    Handler handler;
    // When true, dispatchReply drops an empty reply before the handler sees it. With false the
    // handler must cope with empty bytes itself.
    bool needsBody;
    // What the reply belongs to; it is dropped once that is gone.
    replygate::Owner owner;
};

constexpr auto Unowned = replygate::Owner::None;
constexpr auto OfSignIn = replygate::Owner::SignIn;
// Carried by the log-out reply alone, which therefore does not share the rule of the ordinary
// signed-in replies.
constexpr auto OfLogOut = replygate::Owner::LogOut;
constexpr auto OfAttempt = replygate::Owner::Attempt;
// Used for the replies to bill begin and bill operating, plain and discounted, which the gate
// judges by a different owner than the other replies of an attempt.
constexpr auto Closing = replygate::Owner::AttemptClosing;

// The handler's name is used twice, as text and as a call. For handleLogoutReply the row holds the
// string "handleLogoutReply" and a lambda that runs window->handleLogoutReply(bytes), so the
// logged name cannot drift from the function called.
#define ROUTE(category, handler, needsBody, owner)                                                           \
    Route                                                                                                    \
    {                                                                                                        \
        category, #handler, [](Brevanta* window, const QByteArray& bytes) { window->handler(bytes); },       \
            needsBody, owner                                                                                 \
    }

// Several categories may share a handler, as the three log-in replies do with handleLoginReply. A
// new row works only if its category also lies within the range dispatchReply tests, and its owner
// decides whether a late reply is still delivered.
const Route kRoutes[] = {
    // log-in and user information
    ROUTE(qob::MsgUserFindPassword, handleLoginReply, false, Unowned),
    ROUTE(qob::MsgUserLogin, handleLoginReply, false, Unowned),
    ROUTE(qob::MsgUserLoginPhone, handleLoginReply, false, Unowned),
    ROUTE(qob::MsgUserLoginAuthBind, handleAuthBindReply, false, Unowned),
    ROUTE(qob::MsgUserLoginPhoneCode, handlePhoneCodeReply, false, Unowned),
    ROUTE(qob::MsgUserPhoneCode, handlePhoneCodeReply, false, Unowned),
    ROUTE(qob::MsgUserInfo, handleUserInfoReply, true, OfSignIn),
    ROUTE(qob::MsgUserInfoAutoLogin, handleAutoLoginReply, true, Unowned),
    ROUTE(qob::MsgUserInfoWechat, handleWechatUserInfoReply, true, OfSignIn),
    ROUTE(qob::MsgUserInfoQq, handleQqUserInfoReply, true, OfSignIn),
    ROUTE(qob::MsgUserVerificationCode, handleCaptchaReply, false, Unowned),
    ROUTE(qob::MsgProductLastProduct, handleLastProductReply, false, OfSignIn),
    // log-out
    ROUTE(qob::MsgUserLogout, handleLogoutReply, false, OfLogOut),
    // QQ and WeChat log-in
    ROUTE(qob::MsgUserLoginQqAuth, handleQqAuthReply, false, Unowned),
    ROUTE(qob::MsgUserLoginWechatAuth, handleWechatAuthReply, false, Unowned),
    ROUTE(qob::MsgUserLoginAuthInfoWechat, handleWechatAuthInfoReply, false, Unowned),
    ROUTE(qob::MsgUserLoginAuthInfoQq, handleQqAuthInfoReply, false, Unowned),
    // home notice and banners
    ROUTE(qob::MsgIndexBanner, handleBannerReply, false, Unowned),
    ROUTE(qob::MsgIndexNotice, handleIndexNoticeReply, false, Unowned),
    // configurations, games, queue and cloud session
    ROUTE(qob::MsgMachineDistribution, handleDistributionReply, false, OfAttempt),
    ROUTE(qob::MsgMachineGetIstribution, handleQueueStatusReply, false, OfAttempt),
    ROUTE(qob::MsgMachineRemoveJumpTip, handleRemoveJumpTipReply, false, OfAttempt),
    ROUTE(qob::MsgMachinePrice, handleMachinePriceReply, false, OfSignIn),
    ROUTE(qob::MsgMachineNetWorkServer, handleNetworkServerReply, false, Unowned),
    ROUTE(qob::MsgMachineNetWorkServerNames, handleNetworkServerNameReply, false, Unowned),
    ROUTE(qob::MsgGameLibraryGameNodeIdInfo, handleGameNodeInfoReply, false, OfSignIn),
    ROUTE(qob::MsgGameLibraryGameNodeIdInfoNames, handleGameNodeNameReply, false, OfSignIn),
    ROUTE(qob::MsgMachineRunningStatus, handleRunningStatusReply, false, OfSignIn),
    ROUTE(qob::MsgMachineNewsReceiveNews, handleReceiveNewsReply, true, OfAttempt),
    ROUTE(qob::MsgProductDetail, handleProductDetailReply, false, Unowned),
    ROUTE(qob::MsgProductList, handleProductListReply, false, Unowned),
    ROUTE(qob::MsgProductProducts, handleProductListReply, false, Unowned),
    ROUTE(qob::MsgProductDiscountBill, handleDiscountBillReply, true, OfSignIn),
    ROUTE(qob::MsgProductDeployDetail, handleProductDeployDetailReply, false, OfSignIn),
    ROUTE(qob::MsgProductUpdateBillModelNormal, handleUpdateBillModelReply, false, OfSignIn),
    ROUTE(qob::MsgProductUpdateBillModelPackage, handleUpdateBillModelReply2, false, OfSignIn),
    ROUTE(qob::MsgBillBegin, handleBillBeginReply, false, Closing),
    ROUTE(qob::MsgBillDiscountBegin, handleBillBeginReply, false, Closing),
    ROUTE(qob::MsgBillDiscountOperating, handleBillOperatingReply, false, Closing),
    ROUTE(qob::MsgBillOperating, handleBillOperatingReply, false, Closing),
    ROUTE(qob::MsgBillDiscountCutBegin, handleDiscountCutBeginReply, false, OfAttempt),
    ROUTE(qob::MsgBillSufficient, handleBillSufficientReply, false, OfSignIn),
    ROUTE(qob::MsgBillRelink, handleRelinkReply, false, OfAttempt),
    ROUTE(qob::MsgBillRestart, handleRestartReply, false, OfAttempt),
    ROUTE(qob::MsgBillGetlimitDateTime, handleLimitDateTimeReply, false, OfSignIn),
    ROUTE(qob::MsgBillLimitDateAdopt, handleLimitDateAdoptReply, false, OfSignIn),
    ROUTE(qob::MsgBillDownReturn, handleDownReturnReply, true, OfAttempt),
    ROUTE(qob::MsgBillRestartStatus, handleRestartStatusReply, false, OfAttempt),
    ROUTE(qob::MsgGameDetail, handleProductGameDetailReply, false, Unowned),
    ROUTE(qob::MsgGamePage, handleGamePageReply, false, Unowned),
    ROUTE(qob::MsgGameLibraryFirstDirectory, handleFirstDirectoryReply, false, Unowned),
    ROUTE(qob::MsgGameLibrarySecondDirectory, handleSecondDirectoryReply, false, Unowned),
    ROUTE(qob::MsgGameLibraryGames, handleGamesReply, false, Unowned),
    ROUTE(qob::MsgGameLibraryGamesPage, handleGamesPageReply, false, Unowned),
    ROUTE(qob::MsgGameLibraryGameDetail, handleGameDetailReply, false, OfSignIn),
    ROUTE(qob::MsgGameLibraryGameDetailNoToken, handleGameShortcutReply, false, Unowned),
    ROUTE(qob::MsgGameLibraryUnlockStatus, handleUnlockStatusReply, false, OfSignIn),
    ROUTE(qob::MsgGameLibraryUnlockGame, handleUnlockGameReply, false, OfSignIn),
    ROUTE(qob::MsgGameLibraryGameCollect, handleCollectGameReply, false, OfSignIn),
    ROUTE(qob::MsgGameLibraryGameCollectDelete, handleUncollectGameReply, false, OfSignIn),
    ROUTE(qob::MsgGameFeedbackInsertGameFeedback, handleGameFeedbackReply, false, OfSignIn),
    // account, top-up, records and activity panels
    ROUTE(qob::MsgUserBindInviteCode, handleBindInviteCodeReply, false, OfSignIn),
    ROUTE(qob::MsgUserInviteCode, handleInviteCodeReply, false, OfSignIn),
    ROUTE(qob::MsgUserBalance, handleBalanceReply, false, OfSignIn),
    ROUTE(qob::MsgUserNowinfo, handleNowInfoReply, false, OfSignIn),
    ROUTE(qob::MsgUserPrefectInfo, handlePrefectInfoReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeCycleCard, handleCycleCardReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeCheckUnderAgeMoney, handleUnderAgeMoneyReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeGift, handleRechargeGiftReply, false, OfSignIn),
    ROUTE(qob::MsgRechargeVerification, handleRechargeVerificationReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeUserIntegral, handleUserIntegralReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeSingleRechage, handleSingleRechargeReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeRecord, handleRechargeRecordReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeCycleCardPurchase, handleCycleCardPurchaseReply, true, OfSignIn),
    ROUTE(qob::MsgRechargeCycleCardRules, handleCycleCardRulesReply, true, OfSignIn),
    ROUTE(qob::MsgBillUseBill, handleUseBillReply, true, OfSignIn),
    ROUTE(qob::MsgBillFlows, handleBillFlowsReply, true, OfSignIn),
    ROUTE(qob::MsgUserViprules, handleVipRulesReply, false, OfSignIn),
    ROUTE(qob::MsgUserInformation, handleUserInformationReply, false, OfSignIn),
    ROUTE(qob::MsgUserUpgradeInfo, handleUpgradeInfoReply, false, OfSignIn),
    ROUTE(qob::MsgIndexInviteInfo, handleInviteInfoReply, false, OfSignIn),
    ROUTE(qob::MsgIndexExchangeReward, handleExchangeRewardReply, false, OfSignIn),
    ROUTE(qob::MsgIndexExchangeRewardInfo, handleExchangeRewardInfoReply, false, OfSignIn),
    ROUTE(qob::MsgIndexSaveModule, handleSaveModuleReply, false, OfSignIn),
    ROUTE(qob::MsgIndexPopupWindowActivity, handlePopupWindowActivityReply, false, OfSignIn),
    ROUTE(qob::MsgWxpayTradpay, handleWxTradePayReply, false, OfSignIn),
    ROUTE(qob::MsgWxpayLimitActivityPay, handleWxLimitActivityPayReply, false, OfSignIn),
    ROUTE(qob::MsgWxpaySignSeviceWxPay, handleWxSignServicePayReply, false, OfSignIn),
    ROUTE(qob::MsgWxpayCardStatus, handleWxCardStatusReply, false, OfSignIn),
    ROUTE(qob::MsgAlipayTradpay, handleAliTradePayReply, false, OfSignIn),
    ROUTE(qob::MsgAlipayLimitActivityPay, handleAliLimitActivityPayReply, false, OfSignIn),
    ROUTE(qob::MsgAlipaySignSeviceAliPay, handleAliSignServicePayReply, false, OfSignIn),
    ROUTE(qob::MsgBalanceList, handleBalanceListReply, true, OfSignIn),
    ROUTE(qob::MsgBalanceType, handleBalanceTypeReply, true, OfSignIn),
    ROUTE(qob::MsgSignActivityStatus, handleSignActivityStatusReply, false, OfSignIn),
    ROUTE(qob::MsgSignDays, handleSignDaysReply, false, OfSignIn),
    ROUTE(qob::MsgSignInfo, handleSignInfoReply, false, OfSignIn),
    ROUTE(qob::MsgSignToday, handleSignTodayReply, false, OfSignIn),
    ROUTE(qob::MsgSignTodayStatus, handleTodayStatusReply, false, OfSignIn),
    ROUTE(qob::MsgSignActivitySignPanelDetails, handleSignPanelReply, false, OfSignIn),
    ROUTE(qob::MsgSignActivityInsertNowSignData, handleInsertSignReply, false, OfSignIn),
    ROUTE(qob::MsgSignActivityCloudCoinRecord, handleCloudCoinRecordReply, false, OfSignIn),
    ROUTE(qob::MsgSignActivityReceiveSignTaskReward, handleSignTaskRewardReply, false, OfSignIn),
    ROUTE(qob::MsgYundouTaskCloudYundouTaskList, handleYundouTaskListReply, false, OfSignIn),
    ROUTE(qob::MsgYundouTaskYundouReward, handleYundouRewardReply, false, OfSignIn),
    ROUTE(qob::MsgIndexActivitys, handleActivitiesReply, true, OfSignIn),
    ROUTE(qob::MsgIndexNoticeDetail, handleNoticeDetailReply, true, OfSignIn),
    ROUTE(qob::MsgIndexNotices, handleNoticesReply, true, OfSignIn),
    ROUTE(qob::MsgIndexOneButtonRead, handleOneButtonReadReply, true, OfSignIn),
    ROUTE(qob::MsgIndexUnreadCount, handleUnreadCountReply, true, OfSignIn),
    // self-update; the version reply also passes the version-name rule
    ROUTE(qob::MsgIndexVersion, handleVersionReply, false, Unowned),
    ROUTE(qob::MsgFileDownload, handleUpdateDownloadFailed, false, Unowned),
};

#undef ROUTE

// A linear search returning a pointer into the constant table, so the result stays valid for the
// whole run; null means that no row has the category.
const Route* routeOf(int category)
{
    for (const Route& route : kRoutes)
        if (route.category == category)
            return &route;
    return nullptr;
}

} // namespace

// Gives callers a copy of the table without the handlers or the needsBody flags, so it can be
// examined without being able to run anything.
std::vector<replygate::RouteRow> Brevanta::replyRoutes()
{
    std::vector<replygate::RouteRow> rows;
    for (const Route& route : kRoutes)
        rows.push_back({route.category, route.name, route.owner});
    return rows;
}

std::optional<qob::HttpMgr::Owners> Brevanta::ownersOfReply() const
{
    // A reply handed out by the web API client is its request's; one handed
    // in directly has those it came with (none: it counts as the present's).
    const auto* http = qob::HttpMgr::instance();
    // A request number of 0 means the web API client is not handing out a reply at this moment, so
    // the owners recorded by dispatchReply are used.
    return http->deliveringRequest() != 0 ? http->deliveringOwners() : dispatchingOwners;
}

// For callers that have only a category and a body: the owners are taken from the request being
// delivered, or left empty if there is none, which skips the ownership check in the other
// overload.
bool Brevanta::dispatchReply(int category, const QByteArray& bytes)
{
    const auto* http = qob::HttpMgr::instance();
    return dispatchReply(category, bytes,
                         http->deliveringRequest() != 0 ? http->deliveringOwners() : std::nullopt);
}

// Returns true only if a handler ran. The tests go from the general to the particular: a known
// category, an owner that still exists, a body where one is needed, and last the rule for the
// version reply.
bool Brevanta::dispatchReply(int category, const QByteArray& bytes,
                             const std::optional<qob::HttpMgr::Owners>& sentUnder)
{
    // The range relies on these two being the lowest and highest routable values of the
    // enumeration; a category added outside them is dropped even with a row in the table.
    const bool routable = category >= qob::MsgUserBindInviteCode && category <= qob::MsgIndexUnreadCount;
    const Route* route = routable ? routeOf(category) : nullptr;
    if (!route) {
        qCDebug(lcDispatch) << "drop" << category << "no handler," << bytes.size() << "bytes";
        return false;
    }
    // A reply that came without owners is not checked for lateness at all and goes on to the
    // remaining tests.
    if (sentUnder) {
        // Compares the owners at sending time with the present ones. A null result lets the reply
        // through; otherwise the text is the reason written to the log. This keeps, for example, a
        // balance asked for under an earlier sign-in from reaching the next one.
        const char* gone = replygate::dropReason(route->owner, *sentUnder, qob::HttpMgr::instance()->owners(),
                                                 attemptOver());
        if (gone) {
            qCDebug(lcDispatch) << "drop" << category << replygate::ownerName(route->owner) << "reply,"
                                << gone;
            return false;
        }
    }
    // The test comes before replyDispatched is emitted, so listeners never hear of a reply that
    // was dropped for its empty body.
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
    // Emitted before the handler because a handler may open a dialog and not return until the user
    // has answered; listeners learn of the reply when its handling starts.
    emit replyDispatched(route->category, QString::fromLatin1(route->name));
    // A handler can wait in a dialog's event loop while another reply is dispatched inside it. If
    // reply A opens a box and reply B arrives meanwhile, B's owners are in force during B's
    // handler and A's are put back before A continues.
    const auto outer = std::exchange(dispatchingOwners, sentUnder);
    route->handler(this, bytes);
    dispatchingOwners = outer;
    return true;
}

// Entry point for replies from the web API client. Whether the reply was handled or dropped is not
// reported back.
void Brevanta::on_receiveUrlData(qob::MessageCatetory category, const QByteArray& bytes)
{
    dispatchReply(int(category), bytes);
}

void Brevanta::savePicture(const QByteArray& bytes, CDatabind* binding)
{
    // Stored on a worker; the binding on the reply goes with the reply, so a
    // copy of it waits for the file.
    std::shared_ptr<CDatabind> kept = binding ? std::make_shared<CDatabind>(*binding) : nullptr;
    // Only the size is kept for the log line, so the callback does not hold on to the picture's
    // bytes.
    const int size = bytes.size();
    // An empty path means the picture could not be stored; the binding is then not invoked. The
    // shared pointer keeps the copied binding alive until the last copy of the callback is gone.
    qob::storeDownloadedPictureLater(bytes, this, [kept, size](const QString& path) {
        if (path.isEmpty()) {
            qCDebug(lcDispatch) << "picture dropped," << size << "bytes";
            return;
        }
        if (kept)
            kept->invoke(path);
    });
}

// The cast is unchecked, so whatever is attached to a picture request must be a CDatabind or null.
// The binding is not deleted here, because on success it still belongs to the reply.
void Brevanta::on_pictureMessage(QObjectUserData* binding, const QByteArray& bytes)
{
    savePicture(bytes, static_cast<CDatabind*>(binding));
}

// Differs from on_pictureMessage in ownership. Deleting through the base class works because
// QObjectUserData has a virtual destructor, and a null binding does no harm.
void Brevanta::on_pictureError(QObjectUserData* binding, const QString&)
{
    // The web API client has detached the binding from its reply: it is ours
    // to release, and the requester is not told.
    delete binding;
}

void Brevanta::updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    // Progress can be reported while no update dialog exists; it is then ignored.
    if (updateDialog)
        updateDialog->setDownloadProgress(bytesRead, totalBytes);
}

void Brevanta::on_receiveError(qob::MessageCatetory category, const QByteArray&)
{
    // Only a failed game detail request has a consequence here; errors of other categories pass
    // without any action.
    if (category == qob::MsgGameLibraryGameDetail)
        endProcess(0);
}

// Turns a service code into what the user sees. Codes with a fixed text or action are settled in
// the switch; the rest go to the open form or to a message box with the service's own words.
// Dialogs may wait for the user, so callers should expect state to have changed on return.
void Brevanta::handleReplyCode(int code, const QString& message)
{
    qCDebug(lcDispatch) << "reply code" << code;
    auto* state = qob::AsynMgr::instance();
    QWidget* phone = phoneLoginWidget();

    // With the log-in form already open nothing more is done, so several requests failing with
    // these codes do not each put a box over the form.
    if (code == -1 || code == -2) {
        if (phone && phone->isVisible())
            return;
        showMessageDialog(QString(), message, QString());
        // The log-out handler is called directly with an empty body: no request is sent and the
        // checks in dispatchReply do not apply, so the handler has to accept empty bytes.
        handleLogoutReply(QByteArray());
        // The form is offered only if the handler really left the user logged out.
        if (!state->isLoggedIn())
            showPhoneLoginDialog();
        return;
    }
    switch (code) {
    case 50001: {
        const int answer = showYesNoDialog(QString(), QStringLiteral("很抱歉,您的余额不足,"),
                                           QStringLiteral("请充值后使用该服务"), QStringLiteral("充值"));
        // Cleared whatever the answer, and before the top-up page opens, so the next connection
        // does not carry on as a discount one.
        if (state->isDiscountConnect())
            state->setDiscountConnect(false);
        if (answer == 1)
            on_pushTopup();
        return;
    }
    case 40002:
        // The answer is ignored: the window closes once the box has been dismissed.
        showYesNoDialog(QString(), QStringLiteral("此账户已被冻结，如有疑问"),
                        QStringLiteral("请联系客服解除冻结状态! "), QStringLiteral("确定"));
        close();
        return;
    // From here on several codes replace the service's message with a fixed text. The log-in form
    // shows 40005, 40031 and 40040; the profile form shows the 40023 to 40039 cases listed below.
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
        showYesNoDialog(QString(), QStringLiteral("您的赠送时间已用完，"),
                        QStringLiteral("请连接其他付费板块   "), QStringLiteral("确定"));
        return;
    // Swallowed on purpose of the flow: no box and no log line beyond the one at the top.
    case 50007:
        return;
    // These three end the session. The restarting flag must be cleared along with the timer,
    // because while it is set the connect buttons only lead to onUserRestartView.
    case 50008:
    case 50009:
    case 50010:
        on_pushLogoutWI();
        stopBillRestartTimer();
        state->setRestarting(false);
        return;
    case 50011:
        showYesNoDialog(QString(), QStringLiteral("存在正在使用的连接"),
                        QStringLiteral("服务,无法重复连接! "), QStringLiteral("确定"));
        return;
    case 50012:
    case 50013:
    case 50014: {
        // Only the first line of the box depends on the device; the second line and the button are
        // common to the three codes.
        const QString where = code == 50012   ? QStringLiteral("账号正在电脑端连接云桌面")
                              : code == 50013 ? QStringLiteral("账号正在安卓端连接云桌面")
                                              : QStringLiteral("账号正在IOS端连接云桌面");
        showYesNoDialog(QString(), where, QStringLiteral("如不是本人连接请联系客服处理!"),
                        QStringLiteral("确定"));
        return;
    }
    // Every case above returns, so only codes without a case reach the rules below.
    default:
        break;
    }
    // Codes from 40001 to 40030 belong to a form, apart from the four that have their own case. So
    // 40010 goes to a form, while 40032, which has no case and lies above the range, ends in the
    // message box.
    const bool formCode =
        (code >= 40001 && code <= 40030) && code != 40002 && code != 40005 && code != 40023 && code != 40024;
    if (formCode) {
        // The open form shows the service's words; a hidden one swallows them.
        if (phone) {
            // The log-in form takes precedence: the profile form is considered only when no log-in
            // form exists, and the message box only when neither does.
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
    // Decides only whether the code is logged as unhandled; the message box appears either way.
    // 50003 is shown without that log line, 50020 is shown and logged.
    const bool known = (code >= 50003 && code <= 50006) || (code >= 60001 && code <= 60007);
    if (!known)
        qCDebug(lcDispatch).noquote() << "unhandled reply code" << code << message;
    showMessageDialog(QString(), message, QString());
}

// Lets a handler leave early with one test. True means the failure has already been dealt with by
// handleReplyCode, including any dialog, so the caller should stop without reporting it again.
bool Brevanta::passOnFailure(const qob::ReplyEnvelope& reply)
{
    if (!reply.failed)
        return false;
    handleReplyCode(reply.code, reply.message);
    return true;
}

// Returns nothing in two cases the caller cannot tell apart: a failed reply, which has been
// reported to the user, and a successful one whose data is not an object, which passes silently.
// An empty object still counts as a result.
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
    // A successful reply without a list leaves the banners as they are and tells the user nothing.
    if (!reply.data.isArray())
        return;
    for (const QJsonValue element : qob::listEntries(reply.data)) {
        // An entry that is not an object becomes an empty one here, so the lookups below find no
        // keys rather than failing.
        const QJsonObject banner = element.toObject();
        // Each entry hands over a pair: the picture's address first, then the address of the
        // material that goes with it.
        ui.widget_26->addImage(records::text(banner, QStringLiteral("bannerUrl")),
                               records::text(banner, QStringLiteral("materialUrl")));
    }
}

void Brevanta::handleIndexNoticeReply(const QByteArray& bytes)
{
    // Only a failure has an effect here. The result is ignored because nothing follows, and the
    // content of a successful notice is not used.
    passOnFailure(qob::readEnvelope(bytes));
}
