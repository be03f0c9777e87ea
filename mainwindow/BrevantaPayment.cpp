// QR payment: the three pay buttons, the minors' check, the link replies and
// their QR dialogs, the balance poll of a top-up or month card and the order
// poll of a period card.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/PayInfo.h"
#include "dialogs/payment/TaobaoDialog.h"
#include "dialogs/payment/WeixinDialog.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "ui_LoginUseDialog.h"
#include "ui_TaobaoDialog.h"
#include "ui_WeixinDialog.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>

// A QPointer turns null when its timer is deleted, so the delete in releaseOwnedObjects() leaves
// no dangling pointer behind.
QPointer<QTimer> g_payResultTimer;
// The timer is a child of the window and goes with it; the pointer is null from then on, and
// startOrderPoll() makes a new one.
QPointer<QTimer> g_orderPollTimer;

namespace {

const char* const kAgreement = "请先阅读并勾选Lumora充值协议!";

// Where a link reply puts its link, and which dialog and road follow it.
struct LinkReply
{
    // True reads "codeUrl" into g_wxPayCode and opens the WeChat dialog; false reads "qrCode" into
    // g_aliPayCode and opens the Alipay one.
    bool wechat;
    Brevanta::PayRoad road;
    // The Alipay top-up answers with the link itself as "data".
    bool plainData;
};

// Must be asked straight after a send that was not refused: after a refusal or another send the
// number belongs to some other request.
quint64 lastRequest()
{
    return qob::HttpMgr::instance()->lastRequest();
}

// The request whose reply is being handled; 0 when it came from no request.
quint64 answeredRequest()
{
    return qob::HttpMgr::instance()->deliveringRequest();
}

// The common end of the six link replies. The reply must first prove to be the one the current
// press waits for; then it must have succeeded, with the user still logged in and a link in it.
// Only after that are the code and the road stored and the dialog opened.
void openPayLink(Brevanta& window, const QByteArray& bytes, const LinkReply& kind)
{
    qCDebug(lcPayment) << "link reply," << bytes.size() << "bytes";
    Brevanta::PayPress& press = window.payPress;
    const quint64 asked = answeredRequest();
    // If one press sent request 41 and the next 42, the answer to 41 ends here. The test for 0 is
    // needed because a press that waits for nothing holds 0 too, and a reply that came from no
    // request would match it.
    if (asked == 0 || asked != press.linkRequest || press.road != kind.road) {
        qCDebug(lcPayment) << "link reply of an earlier press dropped";
        return;
    }
    // The press waits no longer. The same reply cannot open a second dialog, and beginPayPress()
    // will not take this press for an unanswered one and drop its poll.
    press.linkRequest = 0;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // The balance poll of a top-up or month card starts when the request is sent, not when the
    // link comes. Without a link there is nothing to pay, so the poll has to be dropped here and
    // again below for an empty link.
    if (reply.failed)
        window.payPolls.dropBalance(kind.road);
    if (window.passOnFailure(reply))
        return;
    // A late answer must not open a payment for a user who has gone.
    if (!qob::AsynMgr::instance()->isLoggedIn()) {
        qCDebug(lcPayment) << "link reply after log-out dropped";
        return;
    }
    // For the plain Alipay answer this is an empty object, as toObject() gives for a string; the
    // link is then taken from reply.data itself.
    const QJsonObject data = reply.data.toObject();
    const QString link = kind.plainData
                             ? reply.data.toString()
                             : data.value(QLatin1String(kind.wechat ? "codeUrl" : "qrCode")).toString();
    // Covers a missing field and one that is not a string as well, since toString() gives an empty
    // text for both.
    if (link.isEmpty()) {
        qCDebug(lcPayment) << "link reply without a link";
        window.payPolls.dropBalance(kind.road);
        return;
    }
    (kind.wechat ? g_wxPayCode : g_aliPayCode) = link;
    if (kind.road == Brevanta::PayRoad::PeriodCard) {
        // Must be stored before the poll starts: startOrderPoll() looks whether there is a number,
        // and timecycle() sends it. WeChat orders are asked about every 3 seconds, Alipay orders
        // every second.
        window.orderNo = data.value(QLatin1String("orderNo")).toString();
        window.startOrderPoll(kind.wechat ? 3000 : 1000);
    }
    // The amount of the press, whatever the page shows by now.
    if (kind.wechat) {
        // Remembers what the dialog was opened for: the close buttons and closePayDialogs() go by
        // this road, not by the current press, which may be another by then.
        window.weChatPayRoad = kind.road;
        window.showWeChatPayDialog();
        // The member is kept as a plain QDialog. The cast holds because showWeChatPayDialog() has
        // just put a new WeixinDialog there.
        static_cast<WeixinDialog*>(window.wechatPayDialog.data())->ui->label_5->setText(press.amountText);
    } else {
        window.alipayRoad = kind.road;
        window.showAlipayDialog();
        static_cast<TaobaoDialog*>(window.alipayDialog.data())->ui->label_8->setText(press.amountText);
    }
}

// The QR dialogs have no parent; they go with the window at the latest.
void tieToWindow(QObject* window, QDialog* dialog)
{
    // The dialog is also the context of the connection: if it is deleted first, Qt removes the
    // connection, and the window's end does not delete it a second time.
    QObject::connect(window, &QObject::destroyed, dialog, [dialog] { delete dialog; });
}

void dropDialog(Kept<QDialog>& dialog)
{
    if (!dialog)
        return;
    dialog->close();
    // Deleted only once control is back in the event loop, so a dialog with a call of its own
    // still running is not destroyed under it. The pointer is cleared at once, and a new dialog
    // can take its place.
    dialog->deleteLater();
    dialog = nullptr;
}

} // namespace

// ---- pay buttons ----

void Brevanta::beginPayPress(PayRoad road)
{
    // A press still waiting for its answers has shown nothing yet: its poll
    // would count a payment that cannot have been made.
    if (payPress.minorsRequest != 0 || payPress.linkRequest != 0)
        payPolls.dropBalance(payPress.road);
    // The request numbers of the earlier press go with it, so answers to them no longer match and
    // are dropped.
    payPress = PayPress();
    payPress.road = road;
}

// The callers come here only after the new request has been accepted; a refused press leaves the
// earlier QR dialogs open.
void Brevanta::supersedePayments(PayRoad road)
{
    // A top-up and a month card share the balance poll; a period card has an
    // order of its own, which only another period card replaces.
    if (road == PayRoad::PeriodCard) {
        closePayDialogs(PayRoad::PeriodCard);
    } else {
        closePayDialogs(PayRoad::TopUp);
        closePayDialogs(PayRoad::MonthCard);
    }
}

void Brevanta::onPayAmountClicked(bool)
{
    payKind = true;
    checkType = ui.checkbottn_2->ticked ? QStringLiteral("1") : QStringLiteral("0");
    // Comes before the checks below, so even a press that they turn away ends the wait of the
    // press before it.
    beginPayPress(PayRoad::TopUp);
    auto* state = qob::AsynMgr::instance();
    // The month card's "30" belongs to its own dialog only.
    state->setMonthCardPay(0);
    // The balance before the payment. It moves up in timeoutslot3() once a payment has been seen.
    state->setRechargeBaseline(state->balance());
    if (!ui.radioButton_weixin->isChecked() && !ui.radioButton_zhifubao->isChecked()) {
        showMessageDialog(QString(), QStringLiteral("请选择金额及支付方式!"), QString());
        return;
    }
    if (!ui.checkbottn->ticked) {
        showMessageDialog(QString(), QString::fromUtf8(kAgreement), QString());
        return;
    }
    if (g_payMoney == QLatin1String("0")) {
        showMessageDialog(QString(), QStringLiteral("请输入金额!"), QString());
        return;
    }
    // The choices are copied into the press because the minors' check may answer much later, when
    // the page can show something else. sendTradePayment() reads the press and not the page.
    payPress.wechat = ui.radioButton_weixin->isChecked();
    // An amount typed by the user goes without an activity type; an offer goes with its base
    // amount and its type.
    payPress.ownAmount = ui.radioButton->isChecked();
    payPress.money = payPress.ownAmount ? g_payMoney : g_payBaseAmount;
    payPress.activityType = payPress.ownAmount ? QString() : g_payActivityType;
    payPress.worth = g_payWorth;
    payPress.checkType = checkType;
    // A held press sends nothing from here, and the fields below are not yet filled in.
    if (holdPressForPoints())
        return;
    payPress.amountText = payAmountText();
    payPress.minorsMoney = state->payAmount();
    sendTopUpPress();
}

// Unless cardYearConfirm is set, only the minors' check goes out, and handleUnderAgeMoneyReply()
// sends the payment later. With the flag set, the payment and its balance poll start at once.
void Brevanta::sendTopUpPress()
{
    if (!cardYearConfirm) {
        // The request calls return 0 when the request was taken; any other value means that no
        // reply will come, so there is no number to wait for.
        if (qob::HttpMgr::instance()->postRechargeCheckUnderAgeMoney(getToken(), payPress.minorsMoney) == 0) {
            payPress.minorsRequest = lastRequest();
            supersedePayments(PayRoad::TopUp);
        }
        return;
    }
    if (sendTradePayment()) {
        supersedePayments(PayRoad::TopUp);
        startBalancePoll(PayRoad::TopUp);
    }
}

void Brevanta::onPayCycleCardClicked(bool)
{
    payKind = false;
    beginPayPress(PayRoad::PeriodCard);
    QString cardType;
    // With none of the three chosen the type stays empty; the amount test below is what catches a
    // missing card.
    if (ui.radioButton_3->isChecked())
        cardType = QStringLiteral("2");
    else if (ui.radioButton_4->isChecked())
        cardType = QStringLiteral("3");
    else if (ui.radioButton_6->isChecked())
        cardType = QStringLiteral("4");
    auto* state = qob::AsynMgr::instance();
    state->setMonthCardPay(0);
    state->setPayAmount(g_payMoney);
    state->setRechargeBaseline(state->balance());
    if (!ui.radioButton_weixin_2->isChecked() && !ui.radioButton_zhifubao_2->isChecked()) {
        showMessageDialog(QString(), QStringLiteral("请选择周期卡及支付方式!"), QString());
        return;
    }
    if (!ui.checkbottn_4->ticked) {
        showMessageDialog(QString(), QString::fromUtf8(kAgreement), QString());
        return;
    }
    // Compared with its spaces: exactly this text in g_payMoney counts as no card chosen.
    if (g_payMoney == QLatin1String(" --- ")) {
        showMessageDialog(QString(), QStringLiteral("请选择周期卡!"), QString());
        return;
    }
    auto* http = qob::HttpMgr::instance();
    payPress.amountText = payAmountText();
    // No minors' check for period cards; the order poll starts with the link.
    int refused = 0;
    // The means of payment is not kept in the press: no later request of this road needs it, and
    // the two reply handlers already tell WeChat from Alipay.
    if (ui.radioButton_weixin_2->isChecked()) {
        g_wxPayCode.clear();
        refused = http->postWxpayLimitActivityPay(getToken(), g_payMoney, cardType);
    } else {
        g_aliPayCode.clear();
        refused = http->postAlipayLimitActivityPay(getToken(), g_payMoney, cardType);
    }
    if (!refused) {
        payPress.linkRequest = lastRequest();
        // Only an earlier period card's dialog is closed here. A top-up that is still open has a
        // poll of its own and goes on.
        supersedePayments(PayRoad::PeriodCard);
    }
}

void Brevanta::onPayMonthCardClicked(bool)
{
    beginPayPress(PayRoad::MonthCard);
    auto* state = qob::AsynMgr::instance();
    state->setMonthCardPay(1);
    state->setRechargeBaseline(state->balance());
    // showCycleCardPage() ticks WeChat beforehand, so a press normally finds one of the two
    // chosen; otherwise it ends without a message.
    if (!ui.radioButton_weixin_3->isChecked() && !ui.radioButton_zhifubao_3->isChecked())
        return;
    if (!ui.checkbottn_5->ticked) {
        showMessageDialog(QString(), QString::fromUtf8(kAgreement), QString());
        return;
    }
    payPress.wechat = ui.radioButton_weixin_3->isChecked();
    payPress.amountText = payAmountText();
    if (!cardYearConfirm) {
        // The price "30" also stands in sendMonthCardPayment() and showCycleCardPage(). The three
        // have to change together, or the amount checked, the amount shown and the amount paid
        // would differ.
        if (qob::HttpMgr::instance()->postRechargeCheckUnderAgeMoney(getToken(), QStringLiteral("30")) == 0) {
            payPress.minorsRequest = lastRequest();
            supersedePayments(PayRoad::MonthCard);
        }
        return;
    }
    if (sendMonthCardPayment()) {
        supersedePayments(PayRoad::MonthCard);
        startBalancePoll(PayRoad::MonthCard);
    }
}

void Brevanta::showCycleCardPage(bool)
{
    ui.stackedWidget_4->setCurrentIndex(6);
    ui.radioButton_weixin_3->setChecked(true);
    qob::AsynMgr::instance()->setPayAmount(QStringLiteral("30"));
    topupPageMode = 1;
}

// Takes its figures from payPress alone, so it can run at the press or later from the minors'
// check. False means that the request was refused: linkRequest stays unset, and the caller must
// not start a poll.
bool Brevanta::sendTradePayment()
{
    const PayPress& press = payPress;
    auto* http = qob::HttpMgr::instance();
    int refused = 0;
    if (press.wechat) {
        // The former code goes before the request, so a payment that fails leaves no old code
        // behind.
        g_wxPayCode.clear();
        refused =
            http->postWxpayTradpay(getToken(), press.money, press.worth, press.activityType, press.checkType);
    } else {
        g_aliPayCode.clear();
        refused = http->postAlipayTradpay(getToken(), press.money, press.worth, press.activityType,
                                          press.checkType);
    }
    if (refused)
        return false;
    payPress.linkRequest = lastRequest();
    return true;
}

// Keeps the same contract as sendTradePayment(): on true linkRequest is set and the caller starts
// the balance poll.
bool Brevanta::sendMonthCardPayment()
{
    auto* http = qob::HttpMgr::instance();
    int refused = 0;
    if (payPress.wechat) {
        g_wxPayCode.clear();
        refused = http->postWxpaySignSeviceWxPay(getToken(), QStringLiteral("30"), QStringLiteral("0"));
    } else {
        g_aliPayCode.clear();
        refused = http->postAlipaySignSeviceAliPay(getToken(), QStringLiteral("30"), QStringLiteral("0"));
    }
    if (refused)
        return false;
    payPress.linkRequest = lastRequest();
    return true;
}

// ---- minors' check ----

void Brevanta::handleUnderAgeMoneyReply(const QByteArray& bytes)
{
    qCDebug(lcPayment) << "minors' check reply," << bytes.size() << "bytes";
    const quint64 asked = answeredRequest();
    if (asked == 0 || asked != payPress.minorsRequest) {
        qCDebug(lcPayment) << "minors' check of an earlier press dropped";
        return;
    }
    // From here the press waits for its link only. Cleared before the payment is sent, so a
    // repeated answer cannot send it twice.
    payPress.minorsRequest = 0;
    const qob::ReplyEnvelope body = qob::readEnvelope(bytes);
    // The verdict is a code of its own inside "data", apart from the success of the reply that
    // readEnvelope() judges.
    const QJsonObject data = body.data.toObject();
    const QString code = data.value(QLatin1String("code")).toString();
    const QString error = data.value(QLatin1String("error")).toString();
    if (!body.succeeded || code == QLatin1String("200")) {
        // The press decides, not the view shown by now.
        if (payPress.road == PayRoad::MonthCard) {
            // The poll starts after the send, because startBalancePoll() takes the number of the
            // last request. Earlier dialogs were already closed when the check went out.
            if (sendMonthCardPayment())
                startBalancePoll(PayRoad::MonthCard);
        } else if (sendTradePayment()) {
            startBalancePoll(PayRoad::TopUp);
        }
        return;
    }
    if (code == QLatin1String("205")) {
        if (error == QLatin1String("1"))
            show_WCN_box1();
        else if (error == QLatin1String("2"))
            show_WCN_box2();
        return;
    }
    showMessageDialog(QString(), data.value(QLatin1String("msg")).toString(), QString());
}

LoginUseDialog* Brevanta::minorsBox()
{
    // Made once, with the buttons of its three notices wired together; both details buttons lead
    // to the third notice.
    if (!minorNoticeDialog) {
        auto* box = new LoginUseDialog(this);
        for (QPushButton* ok : {box->ui->pushButton_38, box->ui->pushButton_42, box->ui->pushButton_44})
            connect(ok, &QPushButton::clicked, this, &Brevanta::hide_WCN_box);
        for (QPushButton* details : {box->ui->pushButton_40, box->ui->pushButton_41})
            connect(details, &QPushButton::clicked, this, &Brevanta::show_WCN_box3);
        minorNoticeDialog = box;
    }
    return static_cast<LoginUseDialog*>(minorNoticeDialog.data());
}

// The page numbers passed in must match the LoginUseDialog form: 28 and 29 answer the errors "1"
// and "2" of code 205, and 30 holds the details.
static void showMinorsPage(Brevanta& window, int page)
{
    LoginUseDialog* box = window.minorsBox();
    box->ui->stackedWidget->setCurrentIndex(page);
    window.showMask();
    box->show();
}

void Brevanta::show_WCN_box1()
{
    showMinorsPage(*this, 28);
}

void Brevanta::show_WCN_box2()
{
    showMinorsPage(*this, 29);
}

void Brevanta::show_WCN_box3()
{
    showMinorsPage(*this, 30);
}

void Brevanta::hide_WCN_box()
{
    if (minorNoticeDialog)
        minorNoticeDialog->hide();
}

// ---- link replies and the QR dialogs ----

void Brevanta::handleWxTradePayReply(const QByteArray& bytes)
{
    // The braces hold wechat, road and plainData, in that order; the handlers below differ in
    // nothing else.
    openPayLink(*this, bytes, {true, PayRoad::TopUp, false});
}

void Brevanta::handleWxLimitActivityPayReply(const QByteArray& bytes)
{
    openPayLink(*this, bytes, {true, PayRoad::PeriodCard, false});
}

void Brevanta::handleWxSignServicePayReply(const QByteArray& bytes)
{
    openPayLink(*this, bytes, {true, PayRoad::MonthCard, false});
}

void Brevanta::handleAliTradePayReply(const QByteArray& bytes)
{
    openPayLink(*this, bytes, {false, PayRoad::TopUp, true});
}

void Brevanta::handleAliLimitActivityPayReply(const QByteArray& bytes)
{
    openPayLink(*this, bytes, {false, PayRoad::PeriodCard, false});
}

void Brevanta::handleAliSignServicePayReply(const QByteArray& bytes)
{
    openPayLink(*this, bytes, {false, PayRoad::MonthCard, false});
}

void Brevanta::showWeChatPayDialog()
{
    dropDialog(wechatPayDialog);
    auto* dialog = new WeixinDialog();
    wechatPayDialog = dialog;
    tieToWindow(this, dialog);
    // Must come before show(): Qt does not apply a change of modality to a window that is already
    // visible.
    dialog->setWindowModality(Qt::ApplicationModal);
    showMask();
    placePopup(dialog, true);
    dialog->show();
    // The dialog is new each time, so these connections do not pile up.
    connect(dialog->ui->btnMenu_Close2, &QPushButton::clicked, this, &Brevanta::on_Push_weixin_Clicked);
    connect(dialog->ui->btnMenu_Close, &QPushButton::clicked, this, &Brevanta::on_Push_weixin_Clicked);
}

void Brevanta::showAlipayDialog()
{
    dropDialog(alipayDialog);
    auto* dialog = new TaobaoDialog();
    alipayDialog = dialog;
    tieToWindow(this, dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    showMask();
    placePopup(dialog, true);
    dialog->show();
    connect(dialog->ui->btnMenu_Close3, &QPushButton::clicked, this, &Brevanta::on_Push_taobao_Clicked);
    connect(dialog->ui->btnMenu_Close_2, &QPushButton::clicked, this, &Brevanta::on_Push_taobao_Clicked);
}

static void leavePayDialog(Brevanta& window, QDialog* dialog, Brevanta::PayRoad road)
{
    auto* http = qob::HttpMgr::instance();
    // The road splits what closing means. A period card only has its page loaded again; a top-up
    // or month card also returns to the top-up page and gives up its balance poll.
    if (road == Brevanta::PayRoad::PeriodCard) {
        // The user may still pay after closing: the order poll goes on.
        http->getRechargeCycleCard(qob::AsynMgr::instance()->sessionToken());
    } else {
        http->getUserNowinfo(window.getToken());
        http->getRechargeGift(window.getToken());
        window.changeBalanceUpdate();
        window.userInfo[QStringLiteral("g_szChargMoneyDate")] = QStringLiteral("0");
        window.showTopUpPage();
        window.payPolls.dropBalance(road);
    }
    if (dialog)
        dialog->close();
    window.repaint();
}

void Brevanta::on_Push_weixin_Clicked()
{
    leavePayDialog(*this, wechatPayDialog, weChatPayRoad);
}

void Brevanta::on_Push_taobao_Clicked()
{
    leavePayDialog(*this, alipayDialog, alipayRoad);
}

// None closes both dialogs; another road closes only a dialog opened for it. If a top-up poll runs
// out while a period card's code is on show, that code stays. The close buttons' slots do not run,
// so the page is not changed.
void Brevanta::closePayDialogs(PayRoad road)
{
    if (wechatPayDialog && (road == PayRoad::None || weChatPayRoad == road))
        wechatPayDialog->close();
    if (alipayDialog && (road == PayRoad::None || alipayRoad == road))
        alipayDialog->close();
}

// ---- the polls ----

void Brevanta::startBalancePoll(PayRoad road)
{
    // To be called straight after the payment request: lastRequest() is then the number of that
    // request, from which the poll counts.
    payPolls.balanceTimer(this, [this] { timeoutslot3(); });
    payPolls.startBalance(road, lastRequest(), payPress.amountText);
}

void Brevanta::beginUserReplies()
{
    auto* http = qob::HttpMgr::instance();
    // This is a copy, so the raised number takes effect only when setOwners() puts it back.
    auto owners = http->owners();
    ++owners.signIn;
    http->setOwners(owners);
}

void Brevanta::beginSignIn()
{
    auto* http = qob::HttpMgr::instance();
    auto owners = http->owners();
    ++owners.signIn;
    // Counts real sign-ins only; a log-out, which comes through stopPayments() and
    // beginUserReplies(), leaves it alone.
    ++owners.signInsBegun;
    http->setOwners(owners);
}

namespace {

// The replies that charge the session or tell its bill's figures.
bool chargesSession(qob::MessageCatetory category)
{
    switch (category) {
    case qob::MsgBillBegin:
    case qob::MsgBillDiscountBegin:
    case qob::MsgBillOperating:
    case qob::MsgBillDiscountOperating:
    case qob::MsgBillDiscountCutBegin:
        return true;
    default:
        return false;
    }
}

bool chargeUnderway()
{
    // The same five categories as in chargesSession(). One added there alone would be watched, yet
    // not be noticed here while its answer is still out.
    const auto* http = qob::HttpMgr::instance();
    for (auto category : {qob::MsgBillBegin, qob::MsgBillDiscountBegin, qob::MsgBillOperating,
                          qob::MsgBillDiscountOperating, qob::MsgBillDiscountCutBegin})
        if (http->hasPending(category))
            return true;
    return false;
}

PaymentPolls::Seen seenNow()
{
    // The request being answered comes first, the latest one sent second; swapped, they would
    // still compile.
    return {answeredRequest(), lastRequest()};
}

} // namespace

void Brevanta::watchBalance(const QString& balance)
{
    bool ok = false;
    const double coins = balance.toDouble(&ok);
    if (ok)
        payPolls.balanceSeen(coins, seenNow(), chargeUnderway());
}

void Brevanta::watchPaymentRequests()
{
    auto* http = qob::HttpMgr::instance();
    // UniqueConnection lets this be called again: a second connection would hand each charge to
    // the poll twice.
    connect(http, &qob::HttpMgr::handleMessage, this, &Brevanta::watchPaymentReply, Qt::UniqueConnection);
    connect(http, &qob::HttpMgr::errorMessage, this, &Brevanta::watchPaymentError, Qt::UniqueConnection);
}

void Brevanta::watchPaymentReply(qob::MessageCatetory category, const QByteArray& bytes)
{
    if (!chargesSession(category))
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // There are three outcomes: a failed reply is an answered charge, a complete bill is handed
    // over with its figures, and anything between counts as lost.
    if (reply.failed) {
        payPolls.chargeAnswered(seenNow());
        return;
    }
    const QJsonObject data = reply.data.toObject();
    const QJsonValue cost = data.value(QLatin1String("cost"));
    const QJsonValue balance = data.value(QLatin1String("balance"));
    const QString billNo = data.value(QLatin1String("billNo")).toString();
    if (!reply.succeeded || billNo.isEmpty() || !cost.isDouble() || !balance.isDouble()) {
        // Whether it charged anything, and how much, is not told.
        payPolls.chargeLost(seenNow());
        return;
    }
    // True for the two categories that open a bill; the other three are passed on as going on with
    // one.
    const bool begins = category == qob::MsgBillBegin || category == qob::MsgBillDiscountBegin;
    payPolls.billSeen(billNo, cost.toDouble(), balance.toDouble(), seenNow(), begins);
}

void Brevanta::watchPaymentError(qob::MessageCatetory category, const QString&)
{
    if (chargesSession(category)) {
        // Without an answer it is unknown whether the server charged the session, so this is not
        // the same as a failed reply.
        payPolls.chargeLost(seenNow());
        return;
    }
    if (category != qob::MsgRechargeVerification || answeredRequest() == 0)
        return;
    // Asked again at the next press; a press waiting for it waits no more.
    if (answeredRequest() == verificationRequest)
        verificationRequest = 0;
    if (answeredRequest() == payPress.verificationRequest)
        payPress.verificationRequest = 0;
}

void Brevanta::startOrderPoll(int intervalMs)
{
    // Made and connected once, then used again for each order, so that a tick runs timecycle() one
    // time only.
    if (!g_orderPollTimer) {
        g_orderPollTimer = new QTimer(this);
        connect(g_orderPollTimer, &QTimer::timeout, this, &Brevanta::timecycle);
    }
    payPolls.startOrder(lastRequest(), !orderNo.isEmpty(), intervalMs);
}

void Brevanta::timeoutslot3()
{
    // Read before the poll is stopped, which may reset it: with None, closePayDialogs() would also
    // close a period card's dialog.
    const PayRoad road = payPolls.balanceRoad();
    if (!payPolls.balanceInTime()) {
        qCDebug(lcPayment) << "balance poll ended without a rise";
        payPolls.stopBalance();
        closePayDialogs(road);
        return;
    }
    auto* state = qob::AsynMgr::instance();
    auto* http = qob::HttpMgr::instance();
    payPolls.balanceRequest.send([&] { http->getUserBalance(getToken()); });
    changeBalanceUpdate();
    repaint();
    // The balance reply of this tick is seen at the next one.
    if (!payPolls.paid())
        return;
    // Stopped before the modal message, so that no later tick shows a second one.
    payPolls.stopBalance();
    closePayDialogs(road);
    http->getRechargeUserIntegral(getToken());
    // The paid balance becomes the new starting point, so these coins are not counted again for
    // the next payment.
    state->setRechargeBaseline(state->balance());
    userInfo[QStringLiteral("g_szChargMoneyDate")] = QStringLiteral("0");
    showTopUpPage();
    if (road == PayRoad::MonthCard)
        showSignResultPopup(3);
    else
        showMessageDialog(QString(), QStringLiteral("充值成功"), QString());
}

void Brevanta::timecycle()
{
    if (!payPolls.orderInTime()) {
        qCDebug(lcPayment) << "order poll ended without a payment";
        payPolls.stopOrder();
        closePayDialogs(PayRoad::PeriodCard);
        return;
    }
    // The same status request serves both means of payment, since openPayLink() starts this poll
    // for WeChat and Alipay alike.
    payPolls.orderRequest.send([this] {
        qob::HttpMgr::instance()->postWxpayCardStatus(qob::AsynMgr::instance()->sessionToken(), orderNo);
    });
}

void Brevanta::handleWxCardStatusReply(const QByteArray& bytes)
{
    qCDebug(lcPayment) << "order state reply," << bytes.size() << "bytes";
    // Only an answer to a request of the running poll may end it; one left over from an earlier
    // order stops here.
    if (!payPolls.answersOrder(answeredRequest())) {
        qCDebug(lcPayment) << "not an answer about the polled order";
        return;
    }
    const qob::ReplyEnvelope body = qob::readEnvelope(bytes);
    // The service need not name the order; one that names another is not
    // this purchase. A failed or broken answer leaves the poll running.
    const QJsonValue named = body.data.toObject().value(QLatin1String("orderNo"));
    const bool namesNone = named.isUndefined() || named.isNull() || named == QJsonValue(QString());
    // With orderNo "A1", a successful answer that names no order, null, an empty text or "A1"
    // counts as paid; "B2" or a bare number does not. An empty orderNo is refused first, so
    // nothing counts as paid after stopPayments().
    if (!body.succeeded || orderNo.isEmpty() || (!namesNone && named != QJsonValue(orderNo))) {
        qCDebug(lcPayment) << "order not paid yet";
        return;
    }
    // Stopped before the message opens, so that no tick asks about a paid order meanwhile.
    payPolls.stopOrder();
    closePayDialogs(PayRoad::PeriodCard);
    qob::HttpMgr::instance()->getRechargeCycleCard(qob::AsynMgr::instance()->sessionToken());
    if (purchaseMessageArmed) {
        // Cleared before the message is shown: another answer that arrives while it is open finds
        // nothing armed and shows no second one.
        purchaseMessageArmed = false;
        showMessageDialog(QString(), QStringLiteral("购买成功"), QString());
    }
}

void Brevanta::stopPayments()
{
    // Answers still on their way belong to the user who has gone.
    payPolls.reset(lastRequest());
    beginUserReplies();
    weChatPayRoad = PayRoad::None;
    alipayRoad = PayRoad::None;
    // An empty press waits for no request, so link and check replies that still come in find no
    // match.
    payPress = PayPress();
    verificationRequest = 0;
    verifiedAmount.clear();
    orderNo.clear();
    g_wxPayCode.clear();
    g_aliPayCode.clear();
    // Dropped and not just closed: the old QR code must not be within reach of the next user.
    dropDialog(wechatPayDialog);
    dropDialog(alipayDialog);
    hide_WCN_box();
}
