// The top-up page: the service's tiers, the one-off VIP tiers, the own amount,
// points deduction, and the ways into the page from a running session.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprules.h"
#include "framework/VIPRadioButton.h"
#include "framework/checkbtn.h"
#include "framework/moneyRadioButton.h"
#include "framework/mylineedit.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"

#include <QJsonArray>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>

namespace {

const QString kVerifiedAmountKey = QStringLiteral("g_szChargMoneyDate");

// A whole base-10 number that fits 32 bits; anything else is 0.
int wholeAmount(const QString& text)
{
    // toInt rejects the whole text, not just its tail: "50" gives 50, while "50.5", "12a", an
    // empty text and "3000000000" give 0.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString pointsText(int points)
{
    return QStringLiteral("(当前积分%1)").arg(points);
}

// Money as the page keeps it: two decimals, never in exponent form.
QString twoDecimals(const QJsonObject& object, const QString& key)
{
    return QString::number(object.value(key).toDouble(), 'f', 2);
}

} // namespace

// Points count only for a chosen amount other than 0 and from 25 points up: 24 points give false,
// 25 give true.
bool Brevanta::UserIntegral(int money) const
{
    return money != 0 && userPoints > 24;
}

void Brevanta::on_pushTopup(bool)
{
    // Login is checked first, then real-name verification. Either one missing opens its own dialog
    // and leaves the page unopened, so the user has to press again afterwards.
    auto* state = qob::AsynMgr::instance();
    if (!state->isLoggedIn()) {
        showPhoneLoginDialog();
        return;
    }
    if (!state->isRealNameVerified()) {
        show_Shiming();
        return;
    }
    if (vipRulesDialog)
        vipRulesDialog->hide();
    showTopUpPage();
    labelResetTimer->start(500);
    // handleRechargeGiftReply goes on to the cycle card page when this is 1; cleared here, the
    // reply to this opening stays on the top-up page.
    monthCardPageRequested = 0;
}

void Brevanta::showTopUpPage()
{
    ui.stackedWidget_4->setCurrentIndex(1);
    ui.stackedWidget_3->setCurrentIndex(1);
    ui.stackedWidget_6->setCurrentIndex(2);

    for (QRadioButton* tier :
         {static_cast<QRadioButton*>(ui.radioButton_100), static_cast<QRadioButton*>(ui.radioButton_200),
          static_cast<QRadioButton*>(ui.radioButton_300), static_cast<QRadioButton*>(ui.radioButton_500)}) {
        // Exclusive buttons cannot be unchecked one by one.
        const bool exclusive = tier->autoExclusive();
        tier->setAutoExclusive(false);
        tier->setChecked(false);
        tier->setAutoExclusive(exclusive);
    }
    ui.radioButton_weixin->setChecked(true);
    ui.radioButton_zhifubao->setChecked(false);

    ownAmountEdit->clear();
    ownAmountUnitLabel->setText(QStringLiteral("元"));

    ui.stackedWidget->setCurrentIndex(1);
    // timeoutslot reads this flag at each tick. Cleared, it makes the next tick drop an amount
    // reduced by points and show the full one.
    ui.checkbottn_2->ticked = false;
    ui.widget_16->hide();
    repaint();

    auto* http = qob::HttpMgr::instance();
    const QString token = getToken();
    // Each answer has its own handler and none may count on another having come first. The points
    // reply sets userPoints, the gift reply fills the tiers and selects the first one, and the
    // single recharge reply fills the VIP cards.
    http->getRechargeUserIntegral(token);
    http->getUserNowinfo(token);
    http->getUserBalance(token);
    http->getRechargeGift(token);
    http->getRechargeSingleRechage(token);

    showVipBadges();
    hide_login_in_btn();
}

// Copies the reply into the offers table, hands the first six slots to the tier buttons, starts
// the timers the page needs and selects the first tier. Without a data object the table keeps its
// earlier values and the rest still runs.
void Brevanta::handleRechargeGiftReply(const QByteArray& bytes)
{
    const QJsonObject reply = qob::HttpMgr::toJsonObject(bytes);
    const QJsonValue dataValue = reply.value(QStringLiteral("data"));
    int rechargeFlag = 0;
    if (dataValue.isObject()) {
        const QJsonObject data = dataValue.toObject();
        rechargeFlag = records::number(data, QStringLiteral("rechargeFlag"));
        const QJsonArray list = data.value(QStringLiteral("list")).toArray();
        // The table has ten slots; a longer list writes the first ten.
        const int count = qMin(list.size(), kOfferSlots);
        for (int i = 0; i < count; ++i) {
            const QJsonObject entry = list.at(i).toObject();
            RechargeOffer& offer = offers[i];
            offer.rechargeMoney = QString::number(records::number(entry, QStringLiteral("rechargeMoney")));
            offer.giftMoney = records::number(entry, QStringLiteral("giftMoney"));
            offer.worth = records::number(entry, QStringLiteral("worth"));
            offer.actualPayMoney = twoDecimals(entry, QStringLiteral("actualPayMoney"));
            offer.vipLevel = QString::number(records::number(entry, QStringLiteral("vipLevel")));
            offer.activityType = QString::number(records::number(entry, QStringLiteral("activityType")));

            // value() gives a null pointer for a slot without a badge, so such offers are stored
            // without one.
            if (QLabel* badge = activityBadges.value(i))
                badge->setVisible(offer.activityType == QLatin1String("1"));
            qCDebug(lcTopUp).noquote()
                << "offer" << i << offer.rechargeMoney << offer.giftMoney << offer.worth
                << offer.actualPayMoney << offer.vipLevel << offer.activityType
                << records::text(entry, QStringLiteral("remark"));

            // Written on each pass, so the level shown in the end is that of the last entry read.
            ui.m_pVipBt->setStyleSheet(offer.vipLevel == QLatin1String("0")
                                           ? QStringLiteral("border-image: url(:/ui/VIP0.png);")
                                           : QStringLiteral("border-image: url(:/ui/bg_vip.png);"));
            ui.VIP_label->setText(offer.vipLevel);
        }
    }

    // The order here ties a button to its slot: offer 0 goes to radioButton_30 and offer 5 to
    // radioButton_500. It must match the order of the list in the reply.
    moneyRadioButton* const tiers[6] = {ui.radioButton_30,  ui.radioButton_50,  ui.radioButton_100,
                                        ui.radioButton_200, ui.radioButton_300, ui.radioButton_500};
    for (int i = 0; i < 6; ++i) {
        const RechargeOffer& offer = offers[i];
        tiers[i]->setPriceInfo(offer.giftMoney, offer.worth, offer.rechargeMoney, offer.activityType,
                               offer.vipLevel, offer.actualPayMoney);
    }

    // Made with the first gift reply and kept; later replies find it running and must not start a
    // second one.
    if (!amountWatchTimer) {
        amountWatchTimer = new QTimer(this);
        connect(amountWatchTimer, &QTimer::timeout, this, &Brevanta::timeoutslot);
        amountWatchTimer->start(50);
    }
    payPolls.balanceTimer(this, [this] { timeoutslot3(); });

    ui.radioButton_50->rechargeMark = rechargeFlag != 0;
    if (rechargeFlag != 0)
        setGiftBannerStyle();
    else
        hideGiftWidget();
    repaint();

    // The selection and the g_pay values are set together, so that what would be charged is the
    // tier seen as checked. The amount watch takes up the new g_payMoney at its next tick.
    ui.radioButton_30->setChecked(true);
    g_payMoney = ui.radioButton_30->displayPrice();
    g_payBaseAmount = ui.radioButton_30->priceText();
    g_payWorth = ui.radioButton_30->priceId();
    g_payActivityType = ui.radioButton_30->priceText2();

    setFirstChargeBanner();

    if (monthCardPageRequested == 1)
        showCycleCardPage();
}

// The amount watch, run every 50 ms and also directly by holdPressForPoints. It compares the
// chosen amount and the points box with what it saw last, then updates the labels and the amount
// to pay, asking the service for the points deduction where points apply.
void Brevanta::timeoutslot()
{
    auto* state = qob::AsynMgr::instance();
    if (state->flagMap[QStringLiteral("moneyLine")])
        ownAmountEdit->clear();

    // An empty amount becomes "0" and the points area is hidden for this tick; the next tick
    // treats "0" as an ordinary amount without points.
    if (g_payMoney.isEmpty()) {
        g_payMoney = QStringLiteral("0");
        ui.widget_16->hide();
        ui.stackedWidget->hide();
        return;
    }

    const bool usePoints = ui.checkbottn_2->ticked;
    // Acts only when the box changes. Ticking it resets the remembered amount, so the same amount
    // is verified again below; unticking puts the full amount back at once.
    if (usePoints != usePointsState) {
        usePointsState = usePoints;
        if (usePoints) {
            userInfo[kVerifiedAmountKey] = QStringLiteral("0");
        } else {
            ui.money_2->setText(g_payMoney);
            state->setPayAmount(g_payMoney);
            ui.widget_16->hide();
        }
    }

    // Asks once for each amount. The stored amount is what stops a request from going out at every
    // tick: while 100 stays chosen, the ticks after the first return here.
    if (UserIntegral(wholeAmount(g_payMoney))) {
        if (userInfo[kVerifiedAmountKey] == g_payMoney)
            return;
        userInfo[kVerifiedAmountKey] = g_payMoney;
        // Until its own answer comes, the amount to pay is the amount chosen,
        // never what points took off another one.
        ui.widget_16->hide();
        ui.money_2->setText(g_payMoney);
        state->setPayAmount(g_payMoney);
        // Forgotten before the new request, so an answer for the previous amount cannot pass as
        // settled for this one.
        verifiedAmount.clear();
        auto* http = qob::HttpMgr::instance();
        if (http->getRechargeVerification(g_payMoney, getToken()) == 0) {
            // Number and amount are kept as a pair; the reply handler needs both to match before
            // it touches the page.
            verificationRequest = http->lastRequest();
            verificationAmount = g_payMoney;
        }
        return;
    }

    // Points do not apply to this amount. The remembered amount is reset to "0", which no amount
    // that takes points can equal, so coming back to one asks again.
    userInfo[kVerifiedAmountKey] = QStringLiteral("0");
    ui.stackedWidget->setCurrentIndex(0);
    ui.stackedWidget->show();
    ui.label_18->setText(pointsText(userPoints));
    ui.widget_16->hide();
    ui.money_2->setText(g_payMoney);
    state->setPayAmount(g_payMoney);
}

// One answer can serve two parties: a payment press held for it, and the page. They are matched
// separately by request number, since the page may have moved on to another amount while the press
// still needs the answer to its own.
void Brevanta::handleRechargeVerificationReply(const QByteArray& bytes)
{
    qCDebug(lcTopUp) << "points verification reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    const quint64 asked = qob::HttpMgr::instance()->deliveringRequest();
    // A press that waited for this answer goes on only with what it tells.
    bool pressWaits = asked != 0 && asked == payPress.verificationRequest;
    // Cleared before any of the returns below, so a failed answer ends the press and no later
    // answer can set it off.
    if (pressWaits)
        payPress.verificationRequest = 0;
    // Asked again at the next press.
    if (reply.failed && asked != 0 && asked == verificationRequest)
        verificationRequest = 0;
    if (passOnFailure(reply))
        return;
    const QJsonObject data = reply.data.toObject();
    const QString money = twoDecimals(data, QStringLiteral("money"));
    qCDebug(lcTopUp).noquote() << "to pay after points" << money;
    // Tested on the raw value, because twoDecimals has already turned a missing amount into
    // "0.00", which would look like a price.
    if (pressWaits && !data.value(QLatin1String("money")).isDouble()) {
        // What points take off is not told: nothing is charged.
        qCDebug(lcTopUp) << "verification without an amount; the press ends";
        pressWaits = false;
    }
    if (pressWaits) {
        payPress.amountText = money;
        payPress.minorsMoney = money;
    }
    // If 100 was asked and 200 is chosen by now, the answer for 100 must not change the labels. A
    // press that waited for it still goes out, with the amount stored in payPress above.
    if (asked == 0 || asked != verificationRequest || verificationAmount != g_payMoney) {
        qCDebug(lcTopUp) << "verification of another amount dropped";
        if (pressWaits)
            sendTopUpPress();
        return;
    }
    // No request open and verifiedAmount equal to g_payMoney is how holdPressForPoints knows that
    // the points for this amount are settled.
    verificationRequest = 0;
    const int useIntegral = records::number(data, QStringLiteral("useIntegral"));
    const QString deductionMoney = twoDecimals(data, QStringLiteral("deductionMoney"));

    ui.stackedWidget->setCurrentIndex(1);
    ui.stackedWidget->show();
    ui.label_21->setText(pointsText(userPoints));
    ui.label_39->setText(QString::number(useIntegral));
    ui.label_42->setText(deductionMoney);

    auto* state = qob::AsynMgr::instance();
    // With the box ticked and 100 chosen, a money of 97.5 shows and stores "97.50", while
    // verifiedAmount keeps the "100" it was asked for. Unticked, the answer fills the points
    // labels but the full amount stays due.
    if (ui.checkbottn_2->ticked) {
        ui.widget_16->show();
        state->setPayAmount(money);
        ui.money_2->setText(money);
        verifiedAmount = g_payMoney;
    } else {
        ui.widget_16->hide();
        state->setPayAmount(g_payMoney);
        ui.money_2->setText(g_payMoney);
    }
    // Last, so that the amount to pay and its label are already up to date when the press goes on.
    if (pressWaits)
        sendTopUpPress();
}

// Tells whether a press has to wait. False lets the caller go on at once; true means
// handleRechargeVerificationReply sends the press when the matching answer arrives.
bool Brevanta::holdPressForPoints()
{
    // The amount watch catches up with a box ticked or an amount chosen
    // within its last 50 ms: the dialog shows the amount it keeps, and that
    // must be the amount pressed, points or not.
    timeoutslot();
    if (payPress.checkType != QLatin1String("1"))
        return false;
    // No wait is needed when points do not apply to the amount, or when its answer is in and no
    // request is open.
    if (!UserIntegral(wholeAmount(g_payMoney)) || (verificationRequest == 0 && verifiedAmount == g_payMoney))
        return false;
    // Without this reset timeoutslot would find the amount unchanged and return without asking.
    if (verificationRequest == 0) {
        // The last answer failed or never came: ask again.
        userInfo[kVerifiedAmountKey] = QStringLiteral("0");
        timeoutslot();
    }
    // Nothing asked, nothing charged, as with any request refused.
    payPress.verificationRequest = verificationRequest;
    // True even if no request went out: the press then holds number 0, which no reply matches, so
    // it is never sent on.
    return true;
}

void Brevanta::handleUserIntegralReply(const QByteArray& bytes)
{
    qCDebug(lcTopUp) << "points reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    // Here data is the bare number, not an object. It is wrapped under a key so that
    // records::number can read it like any other field.
    const QJsonObject holder{{QStringLiteral("data"), reply.data}};
    // The amount watch reads this at its next tick, so crossing the 25 point limit changes the
    // page without further calls.
    userPoints = records::number(holder, QStringLiteral("data"));
    ui.label_18->setText(pointsText(userPoints));
}

void Brevanta::handleSingleRechargeReply(const QByteArray& bytes)
{
    const QJsonArray list = qob::HttpMgr::toJsonObject(bytes).value(QStringLiteral("data")).toArray();
    // Entries 0, 2, 4 and 8 are the tiers of levels 1, 3, 5 and 9.
    const struct
    {
        int entry;
        VIPRadioButton* card;
    } cards[] = {
        {0, ui.radioButton_V1}, {2, ui.radioButton_V5}, {4, ui.radioButton_V9}, {8, ui.radioButton_v12}};
    for (const auto& slot : cards) {
        // The entries are in rising order, so the first one out of range ends the loop: a list of
        // five fills three cards and leaves the fourth as it was.
        if (slot.entry >= list.size())
            break;
        const QJsonObject entry = list.at(slot.entry).toObject();
        const QString vip = QString::number(records::number(entry, QStringLiteral("vip")));
        const QString price = records::text(entry, QStringLiteral("singleRecharge"));
        slot.card->setData(2, 0, price, vip, vip, price);
    }
}

// Turns whatever was typed into a whole amount from 0 to 10000 and writes it back, so the field,
// the unit label and g_payMoney agree. "007" becomes "7" and "12a" becomes "0".
void Brevanta::onEditChanged(const QString& text)
{
    g_payMoney = text;
    if (g_payMoney.isEmpty()) {
        g_payMoney = QStringLiteral("0");
        ownAmountUnitLabel->setText(QStringLiteral("元"));
    }
    const int amount = wholeAmount(text);
    if (amount > 0) {
        g_payMoney = QString::number(amount);
        ownAmountEdit->setText(g_payMoney);
        // One yuan is 100 coins, so two zeros appended to the number do the multiplication: 50
        // reads as 5000.
        ownAmountUnitLabel->setText(QStringLiteral("元(") + g_payMoney + QStringLiteral("00云币)"));
    } else {
        ownAmountEdit->setText(QStringLiteral("0"));
        ownAmountUnitLabel->setText(QStringLiteral("元"));
        g_payMoney = QStringLiteral("0");
    }
    // Overrides what was set above: 25000 becomes 10000 in the field, the amount and the label.
    if (amount >= 10000) {
        ownAmountEdit->setText(QStringLiteral("10000"));
        g_payMoney = QStringLiteral("10000");
        ownAmountUnitLabel->setText(QStringLiteral("元(1000000云币)"));
    }
}

// A click into the field also selects the own-amount button, so the typed amount replaces a tier
// chosen before. An empty field is turned into "0" by the amount watch.
void Brevanta::onEditClickFruits()
{
    ui.radioButton->setChecked(true);
    g_payMoney = ownAmountEdit->text();
}

// The same link from the other side: choosing the button moves the focus to the field and takes
// its text as the amount.
void Brevanta::onRadioClickFruits()
{
    ownAmountEdit->setFocus();
    g_payMoney = ownAmountEdit->text();
}

void Brevanta::getlabel()
{
    // Once another amount is selected, the coin count beside the own-amount field no longer
    // applies and only the unit stays.
    if (!ui.radioButton->isChecked())
        ownAmountUnitLabel->setText(QStringLiteral("元"));
}

void Brevanta::on_pushTopup_Lack_balance()
{
    if (lowBalanceDialog)
        lowBalanceDialog->hide();
    // Brought back only while a session panel exists; the token below is sent to the machine
    // either way.
    if (floatingWindow && floatingWindow->details())
        floatingWindow->show();
    sendTokenToMachine(qob::AsynMgr::instance()->sessionToken());
}

// Closes the low balance dialog and returns to the session like on_pushTopup_Lack_balance, but
// sends no token to the machine.
void Brevanta::on_pushTopup_Lack_balance2()
{
    if (lowBalanceDialog)
        lowBalanceDialog->hide();
    if (floatingWindow && floatingWindow->details())
        floatingWindow->show();
}

void Brevanta::on_pushChongZhi()
{
    // Above the streaming program as a window the manager keeps on top, not
    // as a tool tip: no manager stacks its windows over a tool tip, so every
    // box the page opens would open beneath it, out of sight and reach.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The layer that dims the window while the streaming program runs would
    // take the page's clicks; the page's own boxes still bring it.
    topUpOverSession = true;
    hideMask();
    // Changing the window flags hides a visible window in Qt, so it has to be shown again before
    // it can be raised and activated.
    show();
    raise();
    activateWindow();
    // Takes the ordinary way in, so the login and real-name checks hold here too.
    on_pushTopup(false);
    // Disabled even when those checks kept the page from opening.
    ui.btnMenu_Close_pz->setEnabled(false);
    ui.pzreturn->setEnabled(false);
}

void Brevanta::setGiftBannerStyle()
{
    // Made once as a child of page_4 and then reused; raise() puts it above the siblings it has to
    // cover. hideGiftWidget only hides it.
    if (!secondTierCover)
        secondTierCover = new QLabel(ui.page_4);
    secondTierCover->setGeometry(341, 279, 181, 90);
    secondTierCover->show();
    secondTierCover->raise();
}

void Brevanta::hideGiftWidget()
{
    if (secondTierCover)
        secondTierCover->hide();
}

void Brevanta::setFirstChargeBanner()
{
    // Runs at each gift reply. The style is set when the label is made; later calls hide it, place
    // it again and show it.
    if (firstChargeBadge) {
        firstChargeBadge->hide();
    } else {
        firstChargeBadge = new QLabel(ui.page_4);
        firstChargeBadge->setStyleSheet(QStringLiteral("border-image: url(:/ui/shouyueshouchong.png);"));
    }
    firstChargeBadge->setGeometry(341, 274, 69, 15);
    firstChargeBadge->show();
}

void Brevanta::setCoinIcon()
{
    // One label is kept and reused, so repeated calls do not stack icons on the button.
    if (!coinIcon)
        coinIcon = new QLabel(ui.game_library_bt);
    coinIcon->setStyleSheet(QStringLiteral("border-image: url(:/ui/pic_ingots_3.png);"));
    coinIcon->setGeometry(340, 0, 62, 25);
    coinIcon->show();
}

void Brevanta::timeoutslot2()
{
    qob::HttpMgr::instance()->getIndexNotice();
}
