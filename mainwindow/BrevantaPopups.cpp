// Message boxes, confirmations and page setters over the dimmed window.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoTooDialog.h"
#include "net/HttpMgr.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "ui_LoginUseDialog.h"
#include "ui_vip_rules_info.h"

#include <QLabel>
#include <QStackedWidget>

#include <memory>

// Centres a popup on the window and, with clamp, pulls it back onto the desktop. A window at (100,
// 50) of 1280 x 720 and a popup of 400 x 300 give x = 100 + (640 - 200) = 540 and y = 50 + (360 -
// 150) = 260. On a desktop 1920 wide, the same popup centred at x = 1700 is moved to 1920 - 400 =
// 1520, with y unchanged.
QPoint Brevanta::popupPosition(const QRect& windowGeometry, const QSize& popupSize, int desktopWidth,
                               int desktopHeight, bool clamp)
{
    const int cx = windowGeometry.x() + (windowGeometry.width() / 2 - popupSize.width() / 2);
    const int cy = windowGeometry.y() + (windowGeometry.height() / 2 - popupSize.height() / 2);
    // Without clamping the popup stays centred even if part of it lies off the desktop.
    // showYesNoDialog and showBlankMessageBox ask for this.
    if (!clamp)
        return {cx, cy};
    // Only the first edge that applies: a popup moved sideways is not checked
    // against the bottom, and nothing moves it down from above the top.
    if (cx > desktopWidth - popupSize.width())
        return {desktopWidth - popupSize.width(), cy};
    if (cx < 0)
        return {0, cy};
    if (cy > desktopHeight - popupSize.height())
        return {cx, desktopHeight - popupSize.height()};
    return {cx, cy};
}

// Takes the popup's size at the moment of the call. A popup that is resized afterwards is not
// centred again.
void Brevanta::placePopup(QWidget* popup, bool clamp)
{
    popup->move(
        popupPosition(QRect(x(), y(), width(), height()), popup->size(), desktopWidth, desktopHeight, clamp));
}

// Common path of the blocking popups. exec() runs its own event loop, so other slots, timers and
// replies go on running before this returns. The result is 1 for Accepted and 0 for any other way
// of closing. The dialog stays the caller's: it is not deleted here.
int Brevanta::runModalPopup(QDialog* dialog)
{
    // A popup opened from inside another one's loop must not drop the flag
    // while the outer one is still open.
    ++modalPopupDepth;
    flagMap[QStringLiteral("zhemu")] = true;
    showMask();
    const int result = dialog->exec();
    // With one popup inside another the depth goes 1, 2; closing the inner one gives 1 and the
    // flag stays true, closing the outer one gives 0 and clears it. Each increment therefore needs
    // exactly one decrement.
    if (--modalPopupDepth == 0)
        flagMap[QStringLiteral("zhemu")] = false;
    return result == QDialog::Accepted ? 1 : 0;
}

int Brevanta::showMessageDialog(const QString&, const QString& text, const QString&)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    dialog->showMessagePage(text);
    // Has to come before the dialog is shown, because setWindowFlags hides a widget that is
    // already visible.
    dialog->setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

// Shows the same page as showMessageDialog but leaves the window flags alone. The dialog has no
// parent; the unique_ptr destroys it on return, after exec() has ended.
int Brevanta::showConfirmDialog(const QString& text)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    dialog->showMessagePage(text);
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

int Brevanta::showYesNoDialog(const QString&, const QString& line1, const QString& line2,
                              const QString& okText)
{
    auto dialog = std::make_unique<MessageYesNoTooDialog>();
    dialog->setContent(line1, line2, okText);
    placePopup(dialog.get(), false);
    return runModalPopup(dialog.get());
}

// Does not block: the notice is still open when this returns, and the verification-code request
// goes out meanwhile. No pointer is kept, since WA_DeleteOnClose frees the dialog when it closes.
void Brevanta::showNoticeDialog(const QString& title, const QString& text)
{
    auto* dialog = new MessageDialog(this);
    dialog->setObjectName(QStringLiteral("frmTest"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showYes(title, text);
    placePopup(dialog, true);
    dialog->show();
    qob::HttpMgr::instance()->getUserVerificationCode();
}

// Keeps to one restart dialog. A visible one is left as it is; a hidden one is placed afresh and
// shown again, with the page it was given when made.
void Brevanta::showRestartDialog()
{
    if (restartDialog && restartDialog->isVisible())
        return;
    if (!restartDialog) {
        restartDialog = new LoginUseDialog(this);
        restartDialog->showRestartPage();
    }
    placePopup(restartDialog, true);
    showMask();
    restartDialog->show();
}

void Brevanta::closeRestartDialog()
{
    if (!restartDialog)
        return;
    restartDialog->hide();
    delete restartDialog;
    // showRestartDialog tests this pointer and then uses it, so it must not keep pointing at the
    // deleted dialog. The next call makes a new one.
    restartDialog = nullptr;
}

int Brevanta::showBillModelSwitchDialog(const QString&, const QString&)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    dialog->showBillingModePage();
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

int Brevanta::showSessionSummary(const QString& cost, const QString& timeText)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    dialog->showCostPage(cost, timeText);
    placePopup(dialog.get(), true);
    dialog->show();
    // Blocks until the summary is closed, so the verification-code request below is sent only
    // after that. How the user closed it is ignored, and the method returns 0 either way.
    runModalPopup(dialog.get());
    qob::HttpMgr::instance()->getUserVerificationCode();
    return 0;
}

int Brevanta::showQueueReadyDialog()
{
    // This dialog is a member and is reused, so it outlives the call. makeNoticeDialog must leave
    // noticeDialog set, as it is used straight afterwards.
    if (!noticeDialog)
        makeNoticeDialog();
    noticeDialog->showQueueReadyPage();
    placePopup(noticeDialog, true);
    noticeDialog->show();
    return runModalPopup(noticeDialog);
}

namespace {

// One zone with status 3 is enough: 0, 3, 0 gives true. The three confirmations below use this to
// show the resume page instead of their own.
bool periodBillingRunning(const int (&zoneStatus)[3])
{
    return zoneStatus[0] == 3 || zoneStatus[1] == 3 || zoneStatus[2] == 3;
}

} // namespace

// A running period comes first, whatever the card duration is. Otherwise cycleCardDuration is
// compared as text: exactly "0" shows unitText, while anything else, such as "120" or an empty
// string, shows the fixed card-time wording and ignores unitText.
int Brevanta::showCycleCardConfirm(const QString& zoneText, const QString& unitText)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    if (periodBillingRunning(zoneStatus))
        dialog->showResumePackagePage();
    else if (cycleCardDuration == QLatin1String("0"))
        dialog->setGameReminder(zoneText, unitText);
    else
        dialog->setGameReminder(zoneText, QStringLiteral("周期卡时长"));
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

int Brevanta::showCoinBillingConfirm(const QString& zoneText, const QString& experienceText)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    if (periodBillingRunning(zoneStatus)) {
        dialog->showResumePackagePage();
    } else {
        dialog->setGameReminderMinutes(zoneText, experienceText);
        // Written only along with the reminder page; the resume page is left without this note on
        // how time and coins are deducted.
        dialog->ui->label_66->setText(QStringLiteral("*优先扣除免费时长，每6分钟扣除一次云币"));
    }
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

// Returns 1 when the user accepts, whether the resume page or the price page was shown, so the
// result alone does not tell the caller which one it was.
int Brevanta::showGoOnlineConfirm(const QString& zoneText, const QString& priceText,
                                  const QString& periodText)
{
    auto dialog = std::make_unique<LoginUseDialog>();
    if (periodBillingRunning(zoneStatus))
        dialog->showResumePackagePage();
    else
        dialog->showGoOnlinePage(zoneText, priceText, periodText);
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

int Brevanta::showLeaveConfirm()
{
    auto dialog = std::make_unique<LoginUseDialog>();
    // Without a floating window, or without its details panel, the times are given as 0. The
    // arguments go in the order seconds, minutes, hours, and are read once, before the dialog
    // opens.
    const DetailsDialog* panel = floatingWindow ? floatingWindow->details() : nullptr;
    if (panel)
        dialog->setExitTexts(panel->elapsedSeconds(), panel->elapsedMinutes(), panel->elapsedHours());
    else
        dialog->setExitTexts(0, 0, 0);
    placePopup(dialog.get(), true);
    return runModalPopup(dialog.get());
}

// During a restart no question is asked and control passes to onUserRestartView. Otherwise this
// blocks for the answer, and only acceptance while still logged in leads to the log-out steps.
void Brevanta::showLogoutConfirm(const QString&, const QString& text, const QString&, const QString&)
{
    auto* state = qob::AsynMgr::instance();
    if (state->isRestarting()) {
        onUserRestartView();
        return;
    }
    // Drops the dialog left from an earlier call; deleting a null pointer does nothing, so the
    // first call needs no check.
    delete logoutConfirmDialog;
    logoutConfirmDialog = new LoginUseDialog(this);
    showMask();
    logoutConfirmDialog->showMessagePage(text);
    placePopup(logoutConfirmDialog, true);
    logoutConfirmDialog->show();
    // Calls exec() directly, so modalPopupDepth and the "zhemu" flag are not changed. The log-in
    // state is read after the dialog closes because it can change while its event loop runs.
    if (logoutConfirmDialog->exec() != QDialog::Accepted || !state->isLoggedIn())
        return;
    // Local state is torn down before the service is told. The token is read from userInfo in the
    // last line, so the steps in between must leave that entry in place.
    state->setLoggedIn(false);
    releaseOwnedObjects();
    resetLoggedOutView();
    endAttemptForLogOut();
    // Only a non-empty machine id means there is a queue place to cancel.
    if (!state->queueMachineId().isEmpty())
        on_wait_cancelMessageBox();
    qob::HttpMgr::instance()->getUserLogout(userInfo.value(QStringLiteral("token")));
}

void Brevanta::showLoginPhoneError(const QString& text)
{
    QWidget* dialog = phoneLoginWidget();
    if (!dialog)
        return;
    for (const char* name : {"label_error_2", "label_error"}) {
        // The form is known only as a QWidget, so its labels are looked up by object name. A name
        // that is not found is skipped; if both exist, both show the text. Renaming them in the
        // form would silently stop the message.
        if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name))) {
            label->setText(text);
            label->show();
        }
    }
}

void Brevanta::showProfileError(const QString& text)
{
    if (!profileDialog)
        return;
    for (QLabel* label : {profileDialog->ui->label_error, profileDialog->ui->label_error_2}) {
        label->setText(text);
        label->show();
    }
}

// Made once with empty texts, then kept and reused. It does not block; the caller takes it down
// with hideBlankMessageBox, which keeps the object for next time.
void Brevanta::showBlankMessageBox()
{
    if (!blankMessageBox) {
        blankMessageBox = new MessageDialog(this);
        blankMessageBox->showBlank(QString(), QString());
    }
    placePopup(blankMessageBox, false);
    showMask();
    blankMessageBox->show();
}

void Brevanta::hideBlankMessageBox()
{
    if (blankMessageBox)
        blankMessageBox->hide();
}

// Sets two stacks, of which showGameGrid turns back only stackedWidget_8; stackedWidget_16 stays
// at page 0.
void Brevanta::showGameListLoading()
{
    ui.stackedWidget_8->setCurrentIndex(1);
    ui.stackedWidget_16->setCurrentIndex(0);
}

void Brevanta::showGameGrid()
{
    ui.stackedWidget_8->setCurrentIndex(0);
}

void Brevanta::showGameListPage()
{
    showGameGrid();
}

void Brevanta::showFirstPage()
{
    ui.stackedWidget->setCurrentIndex(0);
}
