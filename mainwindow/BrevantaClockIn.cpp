// The daily clock-in panel: the clock-in and its rules on the shared notice
// dialog, today's state on the panel's stack, and the calendar of clocked-in days.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/activities/SignInReplies.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "ui_LoginUseDialog.h"

#include <QDebug>

namespace {

// Slots send their requests and show their dialog at once; the answers arrive later in the
// handlers, which fill whichever dialog exists by then. A handler that reads its reply stops as
// soon as passOnFailure takes it, so a failed reply leaves the panel's stack and the calendar as
// they were. An accepted clock-in asks for the rules and today's state again, so the status reply
// has the last word on which page the stack shows.
constexpr int kClockInPage = 11;
constexpr int kClockInRulesPage = 13;

} // namespace

void Brevanta::on_show_sign_today()
{
    auto* http = qob::HttpMgr::instance();
    const QString session = qob::AsynMgr::instance()->sessionToken();
    http->getSignToday(session);
    if (!noticeDialog)
        makeNoticeDialog();
    // Sent without waiting for the clock-in's answer, so this reply may still carry the state from
    // before it; handleSignTodayReply asks once more after a success.
    http->getSignTodayStatus(session);
    noticeDialog->ui->stackedWidget->setCurrentIndex(kClockInPage);
    placePopup(noticeDialog, true);
    showMask();
    noticeDialog->show();
    // The new-mail picture: the clock-in's reward notice arrives as mail.
    setMailIconNew();
    http->getUserNowinfo(getToken());
}

void Brevanta::on_show_clockin_therules()
{
    if (!noticeDialog)
        makeNoticeDialog();
    noticeDialog->ui->stackedWidget->setCurrentIndex(kClockInRulesPage);
    placePopup(noticeDialog, true);
    qob::HttpMgr::instance()->getSignInfo(qob::AsynMgr::instance()->sessionToken());
    showMask();
    noticeDialog->show();
}

void Brevanta::handleSignTodayReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "sign-today reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    // Set before the failure check, so that a refusal's message also reaches the open dialog.
    if (noticeDialog)
        noticeDialog->ui->label_78->setText(envelope.message);
    if (passOnFailure(envelope))
        return;
    // Without a status the service has not said that today is done.
    if (!envelope.statusIsText)
        return;
    const QString session = qob::AsynMgr::instance()->sessionToken();
    qob::HttpMgr::instance()->getSignInfo(session);
    qob::HttpMgr::instance()->getSignTodayStatus(session);
    // Turned at once rather than after the round trip; the status reply requested above sets the
    // page again from the service's own figure.
    ui.stackedWidget_10->setCurrentIndex(1);
}

void Brevanta::handleSignInfoReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "sign-info reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (passOnFailure(envelope))
        return;
    const std::optional<signin::SignInfo> info = signin::signInfo(qob::HttpMgr::toJsonObject(bytes));
    if (!info)
        return;
    if (noticeDialog)
        noticeDialog->ui->label_69->setText(info->signRole);
    if (signCalendar)
        signCalendar->setRewardInfo(info->signStatus, info->continuousDays, info->receiveCost, info->lastCost,
                                    info->signRole);
    repaint();
}

void Brevanta::handleTodayStatusReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "today-status reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (passOnFailure(envelope))
        return;
    // Only the number 1 counts as clocked in and selects page 1; 0 or another number selects page
    // 0.
    const bool clockedIn = records::number(envelope.data) == 1;
    ui.stackedWidget_10->setCurrentIndex(clockedIn ? 1 : 0);
}

void Brevanta::handleSignDaysReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "sign-days reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (passOnFailure(envelope))
        return;
    if (signCalendar)
        signin::markSignedDays(*signCalendar, qob::HttpMgr::toJsonObject(bytes));
}

void Brevanta::handleSignActivityStatusReply(const QByteArray&) {}

void Brevanta::on_pushSignInList()
{
    if (!signCalendar)
        signCalendar = new SignInDialog(this);
    // Worked out at each opening, so the place follows the window's current size: 1280 by 720
    // gives (220, 170). A width below 400 makes x negative.
    signCalendar->move(width() / 4 - 100, height() / 4 - 10);
    signCalendar->requestSignData();
    signCalendar->show();
}

void Brevanta::on_pushSignInList(bool)
{
    on_pushSignInList();
}
