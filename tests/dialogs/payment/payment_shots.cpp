// Renders the two QR pay dialogs and the receipt list over a dark stand-in
// for the main window, dimmed as the mask dims it, into PNG files.
// Usage: payment_shots <output folder>
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/payment/TaobaoDialog.h"
#include "dialogs/payment/WeixinDialog.h"

#include "ShotSupport.h"

#include <QApplication>

using namespace testsupport;

// Each shot first sets the shared amount and code, then builds the dialog and saves it under the
// given name. The order matters, because these values are global and carry over from one shot to
// the next.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    qob::AsynMgr::instance()->setPayAmount("30");
    g_aliPayCode = "https://qr.alipay.example/bax08123xyzAbCdEf";
    TaobaoDialog alipay;
    shootWindow(&alipay, "pay_alipay");

    qob::AsynMgr::instance()->setPayAmount("128.5");
    g_wxPayCode = "weixin://wxpay/bizpayurl?pr=Xq7LmN2aB";
    WeixinDialog wechat;
    shootWindow(&wechat, "pay_wechat");

    // The code of the first shot is still set, so it must be cleared to get the dialog without a
    // link.
    g_aliPayCode.clear();
    qob::AsynMgr::instance()->setPayAmount("0");
    g_payMoney = "50";
    TaobaoDialog blank;
    shootWindow(&blank, "pay_alipay_no_link");

    ForgetWordDialog records;
    shootWindow(&records, "receipts_empty");
    const char* times[] = {"2024-05-01 09:12:33", "2024-05-02 10:01:05", "2024-05-03 08:45:50",
                           "2024-05-04 21:30:12", "2024-05-05 12:00:00", "2024-05-06 07:59:41",
                           "2024-05-07 18:22:09"};
    // Fills seven rows with amounts from 5 to 35 and shows them as page 1 of 3.
    for (int i = 0; i < 7; ++i)
        records.setRecords(i, 3, 1, QString::number(5 * (i + 1)), times[i]);
    shootWindow(&records, "receipts_three_pages");
    records.clearRecords();
    for (int i = 0; i < ForgetWordDialog::RowsPerPage; ++i)
        records.setRecords(i, 12, 12, "10", "2024-06-01 10:00:00");
    // The rows are filled again after this click, so the shot has a full page whatever the click
    // did to the list.
    QMetaObject::invokeMethod(&records, "click_wei");
    for (int i = 0; i < ForgetWordDialog::RowsPerPage; ++i)
        records.setRecords(i, 12, 12, "10", "2024-06-01 10:00:00");
    shootWindow(&records, "receipts_last_of_twelve");
    return 0;
}
