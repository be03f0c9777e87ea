// Account, top-up, records and activity panels.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

// Gives a group of Brevanta slots and reply handlers empty bodies, so callers and signal
// connections can name them while a call changes nothing. Control returns to the caller at once:
// no widget is touched, no request goes out and no field is written. The reply handlers take the
// raw bytes by const reference and drop them unread, so success, failure and an empty body all end
// the same way. Since no method here leaves anything behind for another, they can be called in any
// order and any number of times.
void Brevanta::on_pushTopup(bool) {}

void Brevanta::on_ctrl_c() {}

void Brevanta::show_binding_yaoqing_box() {}

void Brevanta::on_show_mall() {}

void Brevanta::on_RW_list() {}

void Brevanta::show_on_viprulesbt() {}

void Brevanta::show_on_viprulesbt2() {}

void Brevanta::on_show_DuiHuan() {}

void Brevanta::on_show_clockin_therules() {}

void Brevanta::on_jumpCycle_card() {}

void Brevanta::on_invitation_therules() {}

void Brevanta::on_invitation_url() {}

void Brevanta::on_show_sign_today() {}

void Brevanta::on_show_mail2() {}

void Brevanta::game_fanded_box() {}

void Brevanta::on_show_email() {}

void Brevanta::changeBalanceUpdate() {}

// Wired from two places in the billing code: the session panel's pushTopupx button and the
// low-balance dialog's pushButton_6. Whatever body stands here serves both, so it can't assume
// which of the two windows the press came from.
void Brevanta::on_pushTopup_Lack_balance() {}

// Connected to pushButton_7 of the low-balance dialog. That connection is made once, when the
// dialog is first built, and lasts as long as the dialog is reused.
void Brevanta::on_pushTopup_Lack_balance2() {}

// The session panel's pushTopupx_2 button is connected here by member pointer, so the definition
// has to exist for the billing code to link.
void Brevanta::on_pushChongZhi() {}

void Brevanta::show_balance() {}

void Brevanta::m_Email_Mix() {}

void Brevanta::getlabel() {}

void Brevanta::bing_yaoqing_label() {}

void Brevanta::onRadioClickFruits() {}

void Brevanta::onEditClickFruits() {}

void Brevanta::onEditChanged(const QString&) {}

// The flag has no name because the body doesn't read it; this keeps the signature without an
// unused-parameter warning. The same holds for the other bool slots.
void Brevanta::onPayAmountClicked(bool) {}

void Brevanta::onPayCycleCardClicked(bool) {}

void Brevanta::onPayMonthCardClicked(bool) {}

void Brevanta::showCycleCardPage(bool) {}

void Brevanta::show_Qiandaoyueke() {}

void Brevanta::show_Qdao_shuoming() {}

void Brevanta::Qdao_Lj_ling() {}

void Brevanta::Qdao_yunbi_jilu() {}

void Brevanta::Qdao_buqian2() {}

void Brevanta::Qdao_X() {}

void Brevanta::setCoinIcon() {}

void Brevanta::timeoutslot() {}

void Brevanta::timeoutslot2() {}

void Brevanta::on_time_update() {}

void Brevanta::show_Fuchuang() {}

void Brevanta::on_show_freetime() {}

void Brevanta::on_show_cycletime(int) {}

void Brevanta::on_Integral_description() {}

void Brevanta::on_XiaoFei_record() {}

void Brevanta::on_ChongZhi_record() {}

void Brevanta::on_pushBalanceList() {}

void Brevanta::on_pushSignInList() {}

void Brevanta::showVipBadges() {}

// Here and in the handlers below, the bytes never reach qob::readEnvelope or passOnFailure, so a
// reply that reports a failure shows no message and logs nobody out, unlike the bill replies of
// the session code.
void Brevanta::handleBindInviteCodeReply(const QByteArray&) {}

void Brevanta::handleInviteCodeReply(const QByteArray&) {}

void Brevanta::handleBalanceReply(const QByteArray&) {}

void Brevanta::handleNowInfoReply(const QByteArray&) {}

void Brevanta::handlePrefectInfoReply(const QByteArray&) {}

void Brevanta::handleCycleCardReply(const QByteArray&) {}

void Brevanta::handleUnderAgeMoneyReply(const QByteArray&) {}

void Brevanta::handleRechargeGiftReply(const QByteArray&) {}

void Brevanta::handleRechargeVerificationReply(const QByteArray&) {}

void Brevanta::handleUserIntegralReply(const QByteArray&) {}

void Brevanta::handleSingleRechargeReply(const QByteArray&) {}

void Brevanta::handleRechargeRecordReply(const QByteArray&) {}

void Brevanta::handleCycleCardPurchaseReply(const QByteArray&) {}

void Brevanta::handleCycleCardRulesReply(const QByteArray&) {}

void Brevanta::handleUseBillReply(const QByteArray&) {}

void Brevanta::handleBillFlowsReply(const QByteArray&) {}

void Brevanta::handleVipRulesReply(const QByteArray&) {}

void Brevanta::handleUpgradeInfoReply(const QByteArray&) {}

void Brevanta::handleInviteInfoReply(const QByteArray&) {}

void Brevanta::handleExchangeRewardReply(const QByteArray&) {}

void Brevanta::handleExchangeRewardInfoReply(const QByteArray&) {}

void Brevanta::handleSaveModuleReply(const QByteArray&) {}

void Brevanta::handlePopupWindowActivityReply(const QByteArray&) {}

// Dropping a payment reply leaves the balance held by AsynMgr and userInfo as it was; a new figure
// reaches them only through a handler that stores one.
void Brevanta::handleWxTradePayReply(const QByteArray&) {}

void Brevanta::handleWxLimitActivityPayReply(const QByteArray&) {}

void Brevanta::handleWxSignServicePayReply(const QByteArray&) {}

void Brevanta::handleWxCardStatusReply(const QByteArray&) {}

void Brevanta::handleAliTradePayReply(const QByteArray&) {}

void Brevanta::handleAliLimitActivityPayReply(const QByteArray&) {}

void Brevanta::handleAliSignServicePayReply(const QByteArray&) {}

void Brevanta::handleBalanceListReply(const QByteArray&) {}

void Brevanta::handleBalanceTypeReply(const QByteArray&) {}

void Brevanta::handleSignActivityStatusReply(const QByteArray&) {}

void Brevanta::handleSignDaysReply(const QByteArray&) {}

void Brevanta::handleSignInfoReply(const QByteArray&) {}

void Brevanta::handleSignTodayReply(const QByteArray&) {}

void Brevanta::handleTodayStatusReply(const QByteArray&) {}

void Brevanta::handleSignPanelReply(const QByteArray&) {}

void Brevanta::handleInsertSignReply(const QByteArray&) {}

void Brevanta::handleCloudCoinRecordReply(const QByteArray&) {}

void Brevanta::handleSignTaskRewardReply(const QByteArray&) {}

void Brevanta::handleYundouTaskListReply(const QByteArray&) {}

void Brevanta::handleYundouRewardReply(const QByteArray&) {}

void Brevanta::handleActivitiesReply(const QByteArray&) {}

void Brevanta::handleNoticeDetailReply(const QByteArray&) {}

void Brevanta::handleNoticesReply(const QByteArray&) {}

void Brevanta::handleOneButtonReadReply(const QByteArray&) {}

void Brevanta::handleUnreadCountReply(const QByteArray&) {}
