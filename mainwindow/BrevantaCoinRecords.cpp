// Account records and the cloud-coin receipts: the two record lists opened
// from the account popup, the four paged list replies, and the receipt list
// of the month-card sign-in.

#include "core/AsynMgr.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/records/RecordListReply.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"
#include "ui_BalanceListDialog.h"
#include "ui_Brevanta.h"
#include "ui_ForgetWordDialog.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

// Opening a record list and filling it are separate steps: the slots prepare a dialog and send the
// request, and the reply handlers put the rows in later. The record lists share one dialog, made
// on first use and kept, and are shown before their rows arrive. The cloud-coin receipts work the
// other way round: their dialog is made first but appears only with the reply, taking the sign-in
// dialog's place until it is closed. Handlers must therefore cope with a dialog that does not
// exist.
void Brevanta::on_XiaoFei_record()
{
    openRecordList(true);
}

void Brevanta::on_ChongZhi_record()
{
    openRecordList(false);
}

void Brevanta::openRecordList(bool consumption)
{
    auto* http = qob::HttpMgr::instance();
    http->getIndexSaveModule(qob::AsynMgr::instance()->sessionToken(),
                             consumption ? QStringLiteral("2") : QStringLiteral("3"));
    if (accountInfoDialog)
        accountInfoDialog->hide();
    if (!balanceListDialog)
        balanceListDialog = new BalanceListDialog(this);
    // Reset before page 1 is requested below, since the dialog is reused and its pagers may stand
    // on a later page from the last opening.
    balanceListDialog->resetPagers();
    showMask();
    // An empty token sends nothing; the dialog still opens with what it showed last.
    if (consumption)
        http->getBillUseBill(QStringLiteral("1"), QStringLiteral("10"), getToken());
    else
        http->getRechargeRecord(QStringLiteral("1"), QStringLiteral("10"), getToken());
    placePopup(balanceListDialog, true);
    // Page 1 of the stack goes with consumption and page 0 with top-ups, matching the request
    // chosen above.
    balanceListDialog->ui->stackedWidget->setCurrentIndex(consumption ? 1 : 0);
    balanceListDialog->show();
}

void Brevanta::on_pushBalanceList()
{
    // Checked here because this road sends no request of its own: without a log-in the phone
    // log-in opens instead of the list.
    if (!qob::AsynMgr::instance()->isLoggedIn()) {
        showPhoneLoginDialog();
        return;
    }
    if (!balanceListDialog)
        balanceListDialog = new BalanceListDialog(this);
    balanceListDialog->move(width() / 4 - 100, height() / 4 - 10);
    balanceListDialog->show();
}

void Brevanta::on_pushBalanceList(bool)
{
    on_pushBalanceList();
}

void Brevanta::handleUseBillReply(const QByteArray& bytes)
{
    // The four list handlers differ only in the category, which tells the shared routine whose
    // reply it holds. The dialog pointer is handed on as it is, null while no list has been
    // opened.
    applyRecordListReply(balanceListDialog, qob::MsgBillUseBill, bytes);
}

void Brevanta::handleRechargeRecordReply(const QByteArray& bytes)
{
    applyRecordListReply(balanceListDialog, qob::MsgRechargeRecord, bytes);
}

void Brevanta::handleCycleCardPurchaseReply(const QByteArray& bytes)
{
    applyRecordListReply(balanceListDialog, qob::MsgRechargeCycleCardPurchase, bytes);
}

void Brevanta::handleBillFlowsReply(const QByteArray& bytes)
{
    applyRecordListReply(balanceListDialog, qob::MsgBillFlows, bytes);
}

// The balance-change list and its types have no sender that runs; their
// replies reset the pagers and show nothing.
void Brevanta::handleBalanceListReply(const QByteArray& bytes)
{
    qCDebug(lcRecords) << "balance list reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    if (balanceListDialog)
        balanceListDialog->resetPagers();
}

void Brevanta::handleBalanceTypeReply(const QByteArray& bytes)
{
    qCDebug(lcRecords) << "balance type reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    if (!balanceListDialog)
        return;
    balanceListDialog->resetPagers();
    for (const QJsonValue name : qob::listEntries(reply.data))
        if (name.isString())
            balanceListDialog->addSelectType(name.toString());
}

void Brevanta::ensureCoinRecordDialog()
{
    // Returning early keeps both the dialog and its button's connection single, however often the
    // receipts are opened.
    if (coinRecordDialog)
        return;
    coinRecordDialog = new ForgetWordDialog(this);
    connect(coinRecordDialog->ui->pushButton, &QPushButton::clicked, this, &Brevanta::hide_YunQdao_dialog);
}

void Brevanta::Qdao_yunbi_jilu()
{
    // Made before the request goes out, because handleCloudCoinRecordReply shows nothing when
    // there is no dialog.
    ensureCoinRecordDialog();
    // Shown by the reply, not before it.
    qob::HttpMgr::instance()->getSignActivityCloudCoinRecord(getToken(), QStringLiteral("1"),
                                                             QStringLiteral("11"));
}

void Brevanta::hide_YunQdao_dialog()
{
    if (coinRecordDialog)
        coinRecordDialog->hide();
    // Undoes the swap made when the receipts were shown, where the sign-in dialog was hidden.
    if (signDialog)
        signDialog->show();
}

void Brevanta::handleCloudCoinRecordReply(const QByteArray& bytes)
{
    qCDebug(lcRecords) << "cloud coin record reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // Cleared ahead of the failure check, so that a failed reply cannot leave an earlier answer's
    // rows standing as if they were current.
    if (coinRecordDialog)
        coinRecordDialog->clearRecords();
    if (passOnFailure(reply))
        return;
    // A late reply for a dialog dropped at a log-in has nothing to fill.
    if (!coinRecordDialog)
        return;
    // A reply that gets this far without success, or whose list is no array, skips the filling but
    // still brings the dialog up, with no rows.
    if (reply.succeeded) {
        const QJsonObject data = reply.data.toObject();
        const int pages = data.value(QLatin1String("pages")).toInt();
        const int pageNum = data.value(QLatin1String("pageNum")).toInt();
        const QJsonValue list = data.value(QLatin1String("list"));
        if (list.isArray()) {
            const QJsonArray rows = qob::listEntries(list);
            // The dialog drops the rows past its eleven.
            for (int i = 0; i < rows.size(); ++i) {
                const QJsonObject row = rows.at(i).toObject();
                // The page figures travel with each row, so an empty list passes none on. The
                // amount must be a whole JSON number: 50 becomes "50", while 2.5 or the text "50"
                // makes toInt fall back to 0 and shows "0".
                coinRecordDialog->setRecords(i, pages, pageNum,
                                             QString::number(row.value(QLatin1String("amount")).toInt()),
                                             row.value(QLatin1String("createTime")).toString());
            }
        }
    }
    if (signDialog)
        signDialog->hide();
    coinRecordDialog->show();
}
