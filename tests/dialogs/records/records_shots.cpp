// Renders the records dialog on each of its four lists, and with no records,
// into PNG files for a visual check.
// Usage: records_shots <output folder>
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/records/RecordListReply.h"
#include "net/MessageCatetory.h"
#include "ui_BalanceListDialog.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace testsupport;

namespace {

// Wraps a list in the reply envelope that applyRecordListReply() takes. The size comes from the
// list, while pages is free, so ten records can pose as page 1 of 12 and bring up a full pager.
QByteArray page(const QJsonArray& list, int pages, int pageNum)
{
    const QJsonObject data{{"pageNum", pageNum}, {"pages", pages}, {"size", list.size()}, {"list", list}};
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"data", data}}).toJson();
}

// Zero-pads both parts: time(6, 20) gives "2026-12-06 20:05:00". The day is not checked, so
// callers keep it within 1 to 31.
QString time(int day, int hour)
{
    return QStringLiteral("2026-12-%1 %2:05:00")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    // Widgets can only be made once the application object exists.
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    const QStringList zones = {"高配专区", "电竞专区 RTX3060", "标准专区", "尊享专区"};
    QJsonArray use, topUps, purchases, cardUse;
    for (int i = 0; i < 10; ++i) {
        // i runs to 9, so the days go from 15 down to 6, and the order numbers end in 004810 to
        // 004873, eighteen characters in all.
        use.append(QJsonObject{
            {"orderNo", QStringLiteral("XF2026121500%1").arg(4810 + i * 7, 6, 10, QLatin1Char('0'))},
            {"productName", zones.at(i % 4)},
            {"money", 6 + i * 3},
            {"type", i % 3 ? "按时计费" : "包时段"},
            {"consumeTime", time(15 - i, 20)},
            {"endTime", time(15 - i, 22)}});
        // The first top-up is still being processed and has an empty arrival time, which the
        // dialog shows as "/".
        topUps.append(QJsonObject{{"amount", i % 2 ? 30 : 100.5},
                                  {"useIntegral", i % 3 ? 0 : 150},
                                  {"actualPayAmount", i % 2 ? 30 : 97.5},
                                  {"actualArrivalCurrency", i % 2 ? 33 : 110},
                                  {"rechargeWayString", i % 2 ? "微信支付" : "支付宝"},
                                  {"statusString", i == 0 ? "处理中" : "已到账"},
                                  {"arrivalTimeString", i == 0 ? "" : time(14 - i, 19)}});
    }
    // Four records, because zones.at(i) has only four entries to give.
    for (int i = 0; i < 4; ++i) {
        purchases.append(QJsonObject{{"sycleCardTypeStr", i % 2 ? "周卡" : "月卡"},
                                     {"exchangeCode", QStringLiteral("ZK8F3Q%1").arg(21 + i)},
                                     {"payPrice", i % 2 ? 19.9 : 69},
                                     {"bargainDuration", i % 2 ? 20 : 90},
                                     {"payTime", time(10 - i * 2, 10)},
                                     {"endTime", time(30 - i * 2, 10)}});
        cardUse.append(QJsonObject{{"productName", zones.at(i)},
                                   {"cardTypeString", i % 2 ? "周卡" : "月卡"},
                                   {"billDuration", 2 + i},
                                   {"remainDuration", 88 - i * 5},
                                   {"billBeginTime", time(12 - i, 20)},
                                   {"billEndTime", time(12 - i, 22)}});
    }

    BalanceListDialog dialog;
    dialog.resetPagers();
    // Twelve pages bring up all five number buttons; the three pages of the top-ups below leave
    // two of them hidden.
    applyRecordListReply(&dialog, qob::MsgBillUseBill, page(use, 12, 1));
    shootWindow(&dialog, "records_1_coin_use", true, 0.8);
    dialog.resetPagers();
    applyRecordListReply(&dialog, qob::MsgRechargeRecord, page(topUps, 3, 1));
    shootWindow(&dialog, "records_0_top_ups", true, 0.8);
    // No records and no pages: the pager bar is hidden and the no-data label appears.
    applyRecordListReply(&dialog, qob::MsgBillUseBill, page(QJsonArray(), 0, 0));
    shootWindow(&dialog, "records_4_no_data", true, 0.8);

    // The period-card tabs show only until a coin list has come in.
    BalanceListDialog cards;
    // Replies for the card lists do not check a tab, so it is done here. setChecked() emits no
    // clicked() signal, unlike a click.
    cards.ui->pushButton_11->setChecked(true);
    applyRecordListReply(&cards, qob::MsgRechargeCycleCardPurchase, page(purchases, 1, 1));
    shootWindow(&cards, "records_2_card_purchases", true, 0.8);
    cards.ui->pushButton_7->setChecked(true);
    applyRecordListReply(&cards, qob::MsgBillFlows, page(cardUse, 1, 1));
    shootWindow(&cards, "records_3_card_use", true, 0.8);
    return 0;
}
