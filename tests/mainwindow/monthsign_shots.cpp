// Screenshots of the records dialog with rows, the cloud-coin receipts, the
// month-card sign-in calendar and its boxes over the main window, fed with
// replies as the service sends them.
// Usage: monthsign_shots <output folder>
#include "core/AsynMgr.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "mainwindow/Brevanta.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace testsupport;

namespace {

// Wraps the data in the envelope of a successful reply. The bytes go straight into
// on_receiveUrlData(), so these shots need no service running.
QByteArray success(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"data", data}}).toJson();
}

// Builds a December 2026 time with the hour padded to two digits: day 15 and hour 9 give
// "2026-12-15 09:12:00". The day must exist in December, as an invalid QDate turns into an empty
// string; the callers stay between 5 and 15.
QString stamp(int day, int hour)
{
    return QDate(2026, 12, day).toString("yyyy-MM-dd")
           + QStringLiteral(" %1:12:00").arg(hour, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    Brevanta window;
    if (!showForShots(window))
        return 1;
    qob::AsynMgr::instance()->setLoggedIn(true);
    window.userInfo["token"] = "shot";

    const QStringList zones = {"高配专区", "电竞专区 RTX3060", "标准专区", "尊享专区"};
    QJsonArray use;
    // Eight rows run backwards from the 15th to the 8th. Rows 0, 3 and 6 take the second billing
    // type because i % 3 is zero there. Order numbers are zero-padded to eight digits after the
    // prefix, so row 1 ends in 00004817.
    for (int i = 0; i < 8; ++i)
        use.append(QJsonObject{
            {"orderNo", QStringLiteral("XF20261215%1").arg(4810 + i * 7, 8, 10, QLatin1Char('0'))},
            {"productName", zones.at(i % 4)},
            {"money", 6 + i * 3},
            {"type", i % 3 ? "按时计费" : "包时段"},
            {"consumeTime", stamp(15 - i, 20)},
            {"endTime", stamp(15 - i, 22)}});
    // The dialog is opened first and the reply handed in afterwards, the order in which a real
    // request and its answer would come.
    window.on_XiaoFei_record();
    window.on_receiveUrlData(
        qob::MsgBillUseBill,
        success(QJsonObject{{"pageNum", 1}, {"pages", 3}, {"size", use.size()}, {"list", use}}));
    shootScreen("records_consumption");
    window.balanceListDialog->hide();

    QJsonArray days;
    // One type for each of the first eight days, mixed so that one picture shows several cell
    // states. Later days get type 6, and the d <= 8 test keeps the index inside the array. Day 1
    // is 2026-12-09, so day 30 falls on 2027-01-07 and the calendar crosses a year's end.
    const int types[] = {1, 1, 2, 3, 1, 4, 1, 5};
    for (int d = 1; d <= 30; ++d)
        days.append(QJsonObject{{"number", d},
                                {"signDayTime", QDate(2026, 12, 9).addDays(d - 1).toString("yyyy-MM-dd")},
                                {"signType", d <= 8 ? types[d - 1] : 6}});
    // The flag is set before the two show calls, so they already find a card present. The details
    // that fill the calendar follow as a reply.
    window.hasSignCard = 1;
    window.show_Fuchuang();
    window.show_Qiandaoyueke();
    window.on_receiveUrlData(qob::MsgSignActivitySignPanelDetails,
                             success(QJsonObject{{"signOrderId", 7310},
                                                 {"signDayCount", 6},
                                                 {"duration", 45},
                                                 {"signDayRepair", 2},
                                                 {"taskCount", 1},
                                                 {"everyDayDetailed", days}}));
    shootScreen("monthsign_calendar");

    window.show_Qdao_buqian();
    shootScreen("monthsign_makeup_box");
    window.signBox->hide();

    // Receipts 0, 4 and 8 are 600 and the other eight are 180, so both amounts appear among the
    // rows.
    QJsonArray receipts;
    for (int i = 0; i < 11; ++i)
        receipts.append(QJsonObject{{"amount", i % 4 ? 180 : 600}, {"createTime", stamp(15 - i, 9)}});
    window.Qdao_yunbi_jilu();
    window.on_receiveUrlData(qob::MsgSignActivityCloudCoinRecord,
                             success(QJsonObject{{"pageNum", 1}, {"pages", 2}, {"list", receipts}}));
    shootScreen("monthsign_receipts");
    window.hide_YunQdao_dialog();

    window.on_receiveUrlData(qob::MsgSignActivityInsertNowSignData, success(QJsonObject{}));
    shootScreen("monthsign_result");
    // An HTML error page stands where JSON is expected, so parsing fails and the picture shows how
    // a broken answer is presented.
    window.on_receiveUrlData(qob::MsgSignActivityReceiveSignTaskReward, "<html>502</html>");
    shootScreen("monthsign_result_failed");
    // The result box is hidden before the calendar is closed, so that it does not cover the icon
    // in the last shot.
    window.signBox->hide();
    window.Qdao_X();
    shootScreen("monthsign_closed_icon");
    return 0;
}
