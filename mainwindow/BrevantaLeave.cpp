// Stepping away from a billed session, the away reminder, asking to leave and
// the session summary that comes before the tear-down.

#include "core/Amount.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "ui_Brevanta.h"
#include "ui_LoginDialog.h"

#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>

// Steps away while billing goes on: the streaming program is stopped but no leave request is
// posted. Without a floating window it does nothing beyond restoring the window.
void Brevanta::on_pushleaveWI(bool)
{
    on_restore_Win();
    if (!floatingWindow)
        return;
    // The hot key also reaches a window put away: it comes back with the box.
    if (isHidden() || isMinimized())
        on_showMainAction();
    // Set before the program is stopped: onGame_stateChanged reads this flag when the process
    // ends, and clears "GameStart" on it even while the link still counts as connected.
    qob::AsynMgr::instance()->setClientClosing(true);
    showHangUpDialog(false);
    stopStreamClient();
}

// Builds the reminder anew on each call, after taking down the previous one, so that its texts and
// the page behind it follow the current game or desktop mode. The argument is unused.
void Brevanta::showHangUpDialog(bool)
{
    auto* state = qob::AsynMgr::instance();
    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->hide();
    destroyHangUpDialog();
    hangUpDialog = new LoginDialog(this);
    connect(hangUpDialog->ui->pushButton_4, &QPushButton::clicked, this, &Brevanta::on_beforLogoutWI);
    connect(hangUpDialog->ui->pushButton, &QPushButton::clicked, this, &Brevanta::on_mian_minimize);
    connect(hangUpDialog->ui->pushButton_3, &QPushButton::clicked, this, &Brevanta::on_pushConnectWI_1);
    if (state->isGameMode())
        ui.stackedWidget_17->setCurrentIndex(1);
    else
        ui.stackedWidget_5->setCurrentIndex(2);
    hangUpDialog->ui->stackedWidget->setCurrentIndex(0);
    hangUpDialog->startElapsedClock();
    showMask();
    hangUpDialog->show();
    // The gaps to the right and bottom edges scale with the window. At 1920 by 1080 they are 1920
    // * 68 / 1000 = 130 and 1080 * 747 / 10000 = 80 pixels. Multiplying first matters: in
    // integers, 68 / 1000 alone would be 0.
    const QRect window = geometry();
    hangUpDialog->move(window.x() + window.width() - hangUpDialog->width() - window.width() * 68 / 1000,
                       window.y() + window.height() - hangUpDialog->height() - window.height() * 747 / 10000);
    const bool game = state->isGameMode();
    hangUpDialog->ui->label->setText(game ? QStringLiteral("当前挂机扣费中，回到云游戏请")
                                          : QStringLiteral("当前挂机扣费中，回到云电脑请"));
    hangUpDialog->ui->pushButton_3->setText(game ? QStringLiteral("进入游戏") : QStringLiteral("重新连接"));
    hangUpDialog->ui->pushButton_4->setText(game ? QStringLiteral("退出游戏") : QStringLiteral("注销下机"));
}

void Brevanta::closeHangUpDialog(bool)
{
    destroyHangUpDialog();
}

void Brevanta::destroyHangUpDialog()
{
    if (!hangUpDialog)
        return;
    // Its own buttons lead here: released once their signal has returned.
    hangUpDialog->hide();
    hangUpDialog->deleteLater();
    // Cleared at once, though the object lives until the event loop deletes it: a second call then
    // does nothing, and showHangUpDialog can put a new dialog in its place.
    hangUpDialog = nullptr;
}

void Brevanta::on_beforLogoutWI(bool)
{
    on_restore_Win();
    closeHangUpDialog(true);
    qob::HttpMgr::instance()->getUserNowinfo(getToken());
    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->hide();
    auto* state = qob::AsynMgr::instance();
    // Linked up, the bill not begun yet: the press is kept for the bill.
    if (state->billNo().isEmpty() && !state->isConnected() && localServer && attempt && !attempt->isOver()) {
        // Nothing is posted yet; the wish is only noted on the attempt, so it ends with that
        // attempt.
        attempt->leaveWhenBilled = true;
        return;
    }
    qob::HttpMgr::instance()->postBillDownReturn(state->billNo());
    if (attempt)
        attempt->moveTo(SessionAttempt::Phase::Leaving);
}

// Takes whole minutes and the seconds left over: 135 and 20 give 2 hours, 15 minutes, 20 seconds.
QString Brevanta::summaryTimeText(int useDuration, int mills)
{
    return QStringLiteral("%1小时%2分钟%3秒").arg(useDuration / 60).arg(useDuration % 60).arg(mills);
}

void Brevanta::handleDownReturnReply(const QByteArray& bytes)
{
    auto* state = qob::AsynMgr::instance();
    nowInfoFlag = false;
    qob::HttpMgr::instance()->getProductDeployDetail(QString::number(state->productId()),
                                                     state->sessionToken());
    qCDebug(lcSession) << "down return reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (passOnFailure(envelope))
        return;
    const QJsonObject data = envelope.data.toObject();
    const QJsonValue cost = data.value(QStringLiteral("cost"));
    // A cost that is missing or not a JSON number is shown as 0.
    const QString costText = formatAmount(cost.isDouble() ? cost.toDouble() : 0);
    const int useDuration = records::number(data, QStringLiteral("useDuration"));
    const int mills = records::number(data, QStringLiteral("mills"));

    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->hide();
    state->setClientClosing(true);
    closeHangUpDialog(true);
    // The program is stopped before the user is asked, so a refusal below leads back to the away
    // reminder and not into the running stream.
    stopStreamClient();

    const int leave = showLeaveConfirm();
    // Quitting took the confirmation down: the quit leaves the bill itself.
    if (state->isQuitting())
        return;
    if (leave == 1) {
        if (state->isRestarting())
            state->setRestarting(false);
        // The summary comes before on_pushLogoutWI, from values already read out of the reply, so
        // it needs nothing from the session being torn down.
        showSessionSummary(costText, summaryTimeText(useDuration, mills));
        on_pushLogoutWI();
        return;
    }
    showHangUpDialog(false);
    if (floatingWindow)
        floatingWindow->show();
    // A restart still pending gets its hidden dialog back, since the user chose to stay.
    if (state->isRestarting() && restartDialog && restartDialog->isHidden())
        showRestartDialog();
}
