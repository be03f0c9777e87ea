/*
 * Turns the reply for one of the four record lists into what the dialog shows. The category first
 * picks the stack page, table and pager bar. The envelope is then read, and a failed reply ends
 * there with the dialog unchanged. Otherwise the no-data label, table height, bar and stack page
 * follow the reply's figures, and last of all each record goes to the row filler of its list,
 * which also passes the page figures to the pager.
 */
#include "dialogs/records/RecordListReply.h"

#include "ui_BalanceListDialog.h"

#include "dialogs/records/BalanceListDialog.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace {

// Serves for each record row and for the one fixed band a table keeps even without records.
const int RowHeight = 50;
const int RowCount = 10;

// The widgets of one list as the form holds them; the pointers are borrowed and used within a
// single call.
struct ListParts
{
    int stackIndex;
    QWidget* table;
    int tableWidth;
    QWidget* bar;
};

void fillRows(BalanceListDialog* dialog, qob::MessageCatetory category, const QJsonArray& list, int pages,
              int pageNum)
{
    // The array's length is not capped here; the fillers write no cell for an index of 10 or more.
    for (int i = 0; i < list.size(); ++i) {
        // An entry that is not an object becomes an empty one, so its texts come out blank and its
        // numbers 0.
        const QJsonObject r = list.at(i).toObject();
        auto text = [&r](const char* key) { return r.value(QLatin1String(key)).toString(); };
        // toInt gives 0 for a missing key, for a number sent as text and for a number with a
        // fraction.
        auto whole = [&r](const char* key) { return r.value(QLatin1String(key)).toInt(); };
        auto number = [&r](const char* key) { return r.value(QLatin1String(key)).toDouble(); };
        switch (category) {
        case qob::MsgBillUseBill:
            dialog->fillUseBillPage(i, text("orderNo"), text("productName"), whole("money"), text("type"),
                                    text("consumeTime"), text("endTime"), pages, pageNum);
            break;
        case qob::MsgRechargeRecord:
            dialog->fillRechargePage(i, number("amount"), whole("useIntegral"), number("actualPayAmount"),
                                     whole("actualArrivalCurrency"), text("rechargeWayString"),
                                     text("statusString"), text("arrivalTimeString"), pages, pageNum);
            break;
        case qob::MsgRechargeCycleCardPurchase:
            dialog->fillCyclePurchasePage(i, text("sycleCardTypeStr"), text("exchangeCode"),
                                          number("payPrice"), whole("bargainDuration"), text("payTime"),
                                          text("endTime"), pages, pageNum);
            break;
        case qob::MsgBillFlows:
            dialog->fillCycleUsePage(i, text("productName"), text("cardTypeString"), whole("billDuration"),
                                     whole("remainDuration"), text("billBeginTime"), text("billEndTime"),
                                     pages, pageNum);
            break;
        default:
            return;
        }
    }
}

} // namespace

void applyRecordListReply(BalanceListDialog* dialog, qob::MessageCatetory category, const QByteArray& bytes)
{
    if (!dialog)
        return;
    Ui_BalanceListDialogClass* ui = dialog->ui;
    ListParts parts{};
    // Chosen before the bytes are read, so a category without a list returns with nothing touched.
    switch (category) {
    case qob::MsgRechargeRecord:
        parts = {0, ui->widget, 792, ui->widget_4};
        break;
    case qob::MsgBillUseBill:
        parts = {1, ui->widget_2, 792, ui->widget_3};
        break;
    case qob::MsgRechargeCycleCardPurchase:
        parts = {2, ui->widget_9, 800, ui->widget_6};
        break;
    case qob::MsgBillFlows:
        parts = {3, ui->widget_8, 800, ui->widget_7};
        break;
    default:
        return;
    }

    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    const QJsonObject data = reply.data.toObject();
    // Logs the size and code, not the reply's contents.
    qCDebug(lcHttp) << "record list reply" << int(category) << bytes.size() << "bytes, code" << reply.code;
    if (reply.failed)
        return;

    // Missing figures read as 0, which leads to the no-data label and a hidden pager bar.
    const int pageNum = data.value(QLatin1String("pageNum")).toInt();
    const int pages = data.value(QLatin1String("pages")).toInt();
    const int size = data.value(QLatin1String("size")).toInt();
    if (size == 0)
        dialog->showNoData();
    else
        dialog->hideNoData();
    // The service's count could overflow the height; the table holds ten rows.
    const int rows = std::clamp(size, 0, RowCount);
    // Three rows give 50 + 150 = 200, ten give 550, and none leaves 50.
    parts.table->setGeometry(15, 10, parts.tableWidth, RowHeight + RowHeight * rows);
    parts.bar->setVisible(pages != 0);
    ui->stackedWidget->setCurrentIndex(parts.stackIndex);

    // Each of these two lists leaves just its own tab button visible; the period-card lists change
    // none of the four. setChecked emits no clicked, so marking the tab does not start another
    // request.
    if (category == qob::MsgBillUseBill) {
        ui->pushButton_10->hide();
        ui->pushButton_11->hide();
        ui->pushButton_6->show();
        ui->pushButton_7->hide();
        ui->pushButton_6->setChecked(true);
    } else if (category == qob::MsgRechargeRecord) {
        ui->pushButton_10->show();
        ui->pushButton_11->hide();
        ui->pushButton_6->hide();
        ui->pushButton_7->hide();
        ui->pushButton_10->setChecked(true);
    }

    const QJsonValue list = data.value(QLatin1String("list"));
    // Without an array no filler runs, so the cells and the pager's stored figures stay as they
    // were.
    if (list.isArray())
        fillRows(dialog, category, qob::listEntries(list), pages, pageNum);
}
