#include "RecordPages.h"

#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/records/RecordListReply.h"
#include "net/HttpMgr.h"
#include "net/MessageCatetory.h"

#include <QJsonArray>

namespace recordtests {

ListInfo listInfo(int category)
{
    switch (category) {
    case qob::MsgRechargeRecord:
        return {"/orvessa/recharge/recharge_record", category, "ChongZhi", "", "rechargeWayString"};
    case qob::MsgRechargeCycleCardPurchase:
        return {"/orvessa/recharge/cycle_card_purchase", category, "Jiner", "_2", "sycleCardTypeStr"};
    case qob::MsgBillFlows:
        return {"/orvessa/bill/bill_flows", category, "Jiner", "_3", "productName"};
    default:
        // A category without a case of its own gets the coin-use list, and the category returned
        // is then MsgBillUseBill, not the one passed in.
        return {"/orvessa/bill/use_bill", qob::MsgBillUseBill, "PeiZhi", "", "productName"};
    }
}

QString probeText(int category, int index)
{
    return QStringLiteral("%1-%2").arg(listInfo(category).probeKey).arg(index);
}

QJsonObject record(int category, int index)
{
    QJsonObject r;
    r.insert(listInfo(category).probeKey, probeText(category, index));
    r.insert(QStringLiteral("orderNo"), QStringLiteral("N%1").arg(index, 17, 10, QLatin1Char('0')));
    r.insert(QStringLiteral("money"), index);
    r.insert(QStringLiteral("amount"), index + 0.5);
    return r;
}

QJsonObject pageOf(int category, int total, int page)
{
    // Rounds up: 14 records make 2 pages, 0 records make 0.
    const int pages = (total + 9) / 10;
    QJsonArray list;
    // Page 2 of 14 records holds indexes 10 to 13. Page 0, which toInt() yields for unreadable
    // text, gives an empty list.
    for (int i = (page - 1) * 10; page >= 1 && i < qMin(total, page * 10); ++i)
        list.append(record(category, i));
    return QJsonObject{
        {"pageNum", page}, {"pages", pages}, {"size", list.size()}, {"total", total}, {"list", list}};
}

PagedList::PagedList(standin::StandIn& service, int category, int total)
{
    const QByteArray path = listInfo(category).path;
    // requestReceived comes before the stand-in picks its answer.
    connect(&service, &standin::StandIn::requestReceived, this,
            [&service, category, total, path](const standin::Request& request) {
                if (request.path != path)
                    return;
                const int page = request.queryValue(QStringLiteral("page")).toInt();
                service.scriptOnce(path, standin::Reply::success(pageOf(category, total, page)));
            });
}

ReplyFeed::ReplyFeed(BalanceListDialog* dialog)
{
    // The lambda keeps a bare pointer, so the dialog must outlive this object.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, this,
            [dialog](qob::MessageCatetory category, const QByteArray& bytes) {
                applyRecordListReply(dialog, category, bytes);
            });
}

} // namespace recordtests
