// The period-card page: the offers and rules replies, the buy button's state,
// the first choice and the price display.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/Amount.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/CycleRadioButton.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>

namespace {

// Upper bound for the index into the card arrays in handleCycleCardReply. The loop writes slots 0
// to 9, so each of those arrays needs at least this many elements.
const int kKeptCards = 10;
// Shown as the price while no card is chosen. It is also stored in g_payMoney, so that string does
// not always hold a card's value.
const char* const kNoCard = " --- ";

// A key that is missing, or whose value is not a JSON number, counts as 0. The result is then
// formatAmount(0), not an empty string.
QString priceText(const QJsonObject& entry, const char* key)
{
    return formatAmount(entry.value(QLatin1String(key)).toDouble(0));
}

} // namespace

// Sends both requests and turns to the card page at once, without waiting for the replies. The two
// reply handlers below fill in the offers and the rules text.
void Brevanta::on_jumpCycle_card()
{
    auto* http = qob::HttpMgr::instance();
    const QString token = qob::AsynMgr::instance()->sessionToken();
    http->getRechargeCycleCard(token);
    http->getRechargeCycleCardRules(token);
    ui.stackedWidget_3->setCurrentIndex(1);
    ui.stackedWidget_4->setCurrentIndex(3);
    ui.stackedWidget_6->setCurrentIndex(5);
    if (activityDialog)
        activityDialog->hide();
    if (mailBox)
        mailBox->hide();
    // Paints at once instead of waiting for the next pass of the event loop, as update() would.
    repaint();
}

void Brevanta::handleCycleCardReply(const QByteArray& bytes)
{
    qCDebug(lcPeriodCards) << "offers reply," << bytes.size() << "bytes";
    // If "data" is absent or not an array, toArray() gives an empty array and the loop below does
    // not run.
    const QJsonArray entries = qob::HttpMgr::toJsonObject(bytes).value(QLatin1String("data")).toArray();
    // Only the first three are ever shown; further entries past the tenth are dropped.
    for (int i = 0; i < entries.size() && i < kKeptCards; ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        cardActivityStatus[i] = records::number(entry, QStringLiteral("activityStatus"));
        cardTypes[i] = records::number(entry, QStringLiteral("cardType"));
        cardPrices[i] = priceText(entry, "actualPrice");
        cardLinePrices[i] = priceText(entry, "linePrice");
        cardHourPrices[i] = priceText(entry, "consumptionUnit");
        cardHours[i] = QString::number(records::number(entry, QStringLiteral("bargainDuration")));
    }

    // Position ties everything together: entry k of the reply fills slot k, which is shown by
    // options[k]. The first choice further down indexes the same array, so the order must stay the
    // same in both places.
    CycleRadioButton* const options[3] = {ui.radioButton_3, ui.radioButton_4, ui.radioButton_6};
    for (int k = 0; k < 3; ++k)
        options[k]->setCard(cardActivityStatus[k], cardTypes[k], cardPrices[k], cardLinePrices[k],
                            cardHourPrices[k], cardHours[k]);

    auto anyStatus = [this](int status) {
        for (int k = 0; k < 3; ++k)
            if (cardActivityStatus[k] == status)
                return true;
        return false;
    };
    // Status 1 outranks 3. With statuses 3, 1, 0 the buy button is enabled, although one card is
    // already in effect; 3 decides only when none of the three shown cards has status 1.
    if (anyStatus(1)) {
        ui.stackedWidget_14->setCurrentIndex(0);
        ui.Confirmprepaid_2->setText(QStringLiteral("立即抢购"));
        ui.Confirmprepaid_2->setEnabled(true);
    } else if (anyStatus(3)) {
        ui.stackedWidget_14->setCurrentIndex(1);
        ui.Confirmprepaid_2->setText(QStringLiteral("生效中"));
        ui.Confirmprepaid_2->setEnabled(false);
        ui.label_41->show();
    } else {
        ui.stackedWidget_14->setCurrentIndex(1);
        ui.Confirmprepaid_2->setText(QStringLiteral("活动暂未开放"));
        ui.Confirmprepaid_2->setEnabled(false);
        ui.label_41->hide();
    }

    // The timer is made and connected on the first reply only. Connecting again on each reply
    // would run cycle_time several times per tick.
    if (!cycleTimeTimer) {
        cycleTimeTimer = new QTimer(this);
        connect(cycleTimeTimer, &QTimer::timeout, this, &Brevanta::cycle_time);
    }
    cycleTimeTimer->start(50);
    // Made and connected here, but not started by this method.
    if (!g_orderPollTimer) {
        g_orderPollTimer = new QTimer(this);
        connect(g_orderPollTimer, &QTimer::timeout, this, &Brevanta::timecycle);
    }

    // Picks the first card on sale, from the left. Statuses 3, 1, 1 give chosen = 1, so
    // radioButton_4 is checked and its cardId() goes into g_payMoney. With no status 1, chosen
    // stays -1 and radioButton_7 is checked.
    int chosen = -1;
    for (int k = 0; k < 3 && chosen < 0; ++k)
        if (cardActivityStatus[k] == 1)
            chosen = k;
    if (chosen >= 0) {
        options[chosen]->setChecked(true);
        g_payMoney = options[chosen]->cardId();
    } else {
        ui.radioButton_7->setChecked(true);
        g_payMoney = QString::fromLatin1(kNoCard);
    }
    ui.radioButton_weixin_2->setChecked(true);
}

// Runs every 50 ms once an offers reply has come, so code that changes g_payMoney need not touch
// the label. An empty value is replaced in g_payMoney itself, not just on screen.
void Brevanta::cycle_time()
{
    if (g_payMoney.isEmpty())
        g_payMoney = QString::fromLatin1(kNoCard);
    ui.money_3->setText(g_payMoney);
}

void Brevanta::handleCycleCardRulesReply(const QByteArray& bytes)
{
    // A missing "data" or "content" ends as an empty string, which clears label_5.
    const QJsonObject data = qob::HttpMgr::toJsonObject(bytes).value(QLatin1String("data")).toObject();
    const QString rules = data.value(QLatin1String("content")).toString();
    ui.label_5->setText(rules);
    qCDebug(lcPeriodCards).noquote() << "rules:" << rules;
}
