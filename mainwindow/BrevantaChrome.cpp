// The window's own painting, minimise, tray and close, quitting, network
// changes, the hot key of the floating button and the mask checks.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/ProcessEnd.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/vip/viprules.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/checkbtn.h"
#include "framework/setwindow.h"
#include "framework/zhemuwidget.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "platform/UserSettings.h"
#include "platform/WindowManager.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "session/TesselServer.h"
#include "ui_MessageYesNoVipDialog.h"
#include "update/UpdateDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

void Brevanta::paintEvent(QPaintEvent*)
{
    if (background.isNull()) {
        const QImage decoded = backgroundDecode.result();
        background =
            decoded.isNull() ? QPixmap(QStringLiteral(":/ui/bg_body.png")) : QPixmap::fromImage(decoded);
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), background);
    // After this frame is flushed, not within it.
    if (initialRequestsDue)
        QTimer::singleShot(0, this, &Brevanta::sendDueInitialRequests);
}

void Brevanta::showEvent(QShowEvent* event)
{
    CFramelessWindow::showEvent(event);
    if (initialRequestsDue)
        QTimer::singleShot(initialRequestsLatestMs, this, &Brevanta::sendDueInitialRequests);
}

void Brevanta::sendDueInitialRequests()
{
    if (!std::exchange(initialRequestsDue, false))
        return;
    if (qob::AsynMgr::instance()->isNetworkOnline())
        requestInitialData();
}

void Brevanta::on_btnMenu_Min_clicked()
{
    minimiseOrHide();
}

void Brevanta::on_hidden_main()
{
    on_restore_Win();
    minimiseOrHide();
}

bool Brevanta::minimiseOrHide()
{
    if (platform::windowManagerRuns()) {
        // Qt may still hold a minimised state the manager has left: as it
        // stands, the request would be dropped and the window stay.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        showMinimized();
        return true;
    }
    // Nothing iconifies the window without a manager, and no taskbar could
    // bring it back: it is hidden, and a second start shows it again.
    hide();
    showRequest->setValue(QStringLiteral("1"));
    return false;
}

void Brevanta::on_restore_Win()
{
    // New flags hide a shown window; it stays shown.
    const bool shown = isVisible();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    if (shown)
        show();
    ui.pzreturn->setEnabled(true);
    ui.btnMenu_Close_pz->setEnabled(true);
    // Back from the session's top-up: the window is dimmed again while the
    // streaming program runs.
    if (std::exchange(topUpOverSession, false) && flagMap.value(QStringLiteral("GameStart")))
        showMask();
}

void Brevanta::on_btnMenu_Close_clicked()
{
    if (accountLoginDialog)
        accountLoginDialog->close();
    if (coinRecordDialog)
        coinRecordDialog->close();
    if (QWidget* phone = phoneLoginWidget())
        phone->close();
    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->hide();
    applyCloseChoice();
}

void Brevanta::on_close_main()
{
    close();
}

void Brevanta::applyCloseChoice()
{
    if (qob::AsynMgr::instance()->isRestarting()) {
        onUserRestartView();
        return;
    }
    MessageYesNoVipDialog* options = closeOptions();
    if (options->ui->radioButton->isChecked())
        on_mian_minimize();
    if (options->ui->radioButton_2->isChecked())
        quitProgram();
}

MessageYesNoVipDialog* Brevanta::closeOptions()
{
    if (closeOptionsDialog)
        return closeOptionsDialog;
    closeOptionsDialog = new MessageYesNoVipDialog();
    closeOptionsDialog->ui->radioButton->setChecked(true);
    // Each of the three only hides it: the widgets hold the choice.
    for (QPushButton* button : {closeOptionsDialog->ui->pushButton_4, closeOptionsDialog->ui->pushButton,
                                closeOptionsDialog->ui->pushButton_17})
        connect(button, &QAbstractButton::clicked, this, &Brevanta::show_messagebox_for_OutExe_click);
    return closeOptionsDialog;
}

void Brevanta::quitProgram()
{
    qob::AsynMgr* state = qob::AsynMgr::instance();
    auto* http = qob::HttpMgr::instance();
    state->setQuitting(true);
    if (state->isLoggedIn()) {
        releaseOwnedObjects();
        // "同时退出云电脑": the machine is left as "注销下机" leaves it, the
        // figures asked for and the bill closed, while the token still holds.
        const QString billNo = state->billNo();
        if (state->isConnected() && !billNo.isEmpty()) {
            http->postBillDownReturn(billNo);
            http->postBillOperating(getToken(), billNo, QStringLiteral("2"));
        }
        if (!state->queueMachineId().isEmpty())
            on_wait_cancelMessageBox();
        // Sent once the bill's requests are answered (endAfterQuitRequests):
        // the bill is closed while the token still holds.
        quitHeldLogout = userInfo.value(QStringLiteral("token"));
    }
    close();
}

void Brevanta::quitBySystem()
{
    if (qob::AsynMgr::instance()->isQuitting())
        return;
    qCDebug(lcWindow) << "asked to quit by the system";
    quitProgram();
}

void Brevanta::closeEvent(QCloseEvent* event)
{
    // The program ends on its own below; a close accepted here could end the
    // event loop and take the window down first.
    event->ignore();
    if (!qob::AsynMgr::instance()->isQuitting())
        on_btnMenu_Close_clicked();
    if (!qob::AsynMgr::instance()->isQuitting())
        return;
    if (localServer)
        localServer->closeAll();
    if (streamProcess)
        stopStreamClient();
    endAfterQuitRequests();
}

void Brevanta::endAfterQuitRequests()
{
    if (quitWaitTimer)
        return;
    // From here on the window answers nothing: no reply, no timer, no window;
    // but a bill that begins now is closed at once.
    auto* http = qob::HttpMgr::instance();
    disconnect(http, nullptr, this, nullptr);
    connect(http, &qob::HttpMgr::handleMessage, this,
            [this](qob::MessageCatetory category, const QByteArray& bytes) {
                if (category == qob::MsgBillBegin || category == qob::MsgBillDiscountBegin)
                    closeLateBill(qob::readEnvelope(bytes));
            });
    for (QTimer* timer : findChildren<QTimer*>())
        timer->stop();
    // Hiding the last window would end the event loop, and with it the
    // wait, before a request has left.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->hide();

    auto leftOrTimedOut = [this](const QElapsedTimer& clock, int waitMs) {
        qob::HttpMgr* http = qob::HttpMgr::instance();
        if (clock.elapsed() >= waitMs)
            return true;
        for (qob::MessageCatetory category :
             {qob::MsgBillBegin, qob::MsgBillDiscountBegin, qob::MsgBillDownReturn, qob::MsgBillOperating})
            if (http->hasPending(category))
                return false;
        if (!quitHeldLogout.isNull())
            http->getUserLogout(std::exchange(quitHeldLogout, QString()));
        return !http->hasPending(qob::MsgMachineCancel) && !http->hasPending(qob::MsgUserLogout);
    };
    QElapsedTimer clock;
    clock.start();
    if (leftOrTimedOut(clock, quitWaitMs)) {
        endProcess(0);
        return;
    }
    quitWaitTimer = new QTimer(this);
    connect(quitWaitTimer, &QTimer::timeout, this, [this, clock, leftOrTimedOut] {
        if (!leftOrTimedOut(clock, quitWaitMs))
            return;
        quitWaitTimer->stop();
        endProcess(0);
    });
    quitWaitTimer->start(20);
}

void Brevanta::on_mian_minimize()
{
    // Without a tray host the icon shows nowhere and a hidden window could
    // never be brought back: the window goes to the taskbar instead, where
    // a manager keeps one.
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    bool minimised = false;
    if (tray)
        hide();
    else
        minimised = minimiseOrHide();
    if (hangUpDialog) {
        hangUpDialog->hide();
        if (floatingWindow) {
            floatingWindow->hide();
            if (floatingWindow->details())
                floatingWindow->details()->hide();
        }
    }
    if (floatingActivity)
        floatingActivity->hide();
    showRequest->setValue(QStringLiteral("1"));
    if (!tray) {
        minimisedForTray = minimised;
        return;
    }

    // Hidden again before it was shown: the icon there is still the one.
    if (!trayIcon) {
        trayIcon = new QSystemTrayIcon(this);
        trayIcon->setIcon(QIcon(QStringLiteral(":/ui/logo.png")));
        trayIcon->setToolTip(QStringLiteral("Lumora"));
        connect(trayIcon, &QSystemTrayIcon::activated, this, &Brevanta::on_activatedSysTrayIcon);
    }
    createTrayActions();
    createTrayMenu();
    trayIcon->show();
}

void Brevanta::on_gua_qi_pai_dui()
{
    if (queueDialog)
        queueDialog->hide();
    on_mian_minimize();
}

void Brevanta::createTrayActions()
{
    // Made once: the icon comes and goes with every hide, its menu stays.
    if (showMainAction)
        return;
    showMainAction = new QAction(QStringLiteral("显示主界面"), this);
    connect(showMainAction, &QAction::triggered, this, &Brevanta::on_showMainAction);
    exitAction = new QAction(QStringLiteral("退出"), this);
    connect(exitAction, &QAction::triggered, this, &Brevanta::on_exitAppAction);
}

void Brevanta::createTrayMenu()
{
    if (trayMenu) {
        trayIcon->setContextMenu(trayMenu);
        return;
    }
    trayMenu = new QMenu(this);
    // The client's dark panel and gold accent, not the desktop's menu colours.
    trayMenu->setStyleSheet(
        QStringLiteral("QMenu{background-color:#1d1b17;border:1px solid rgba(85,79,68,1);padding:4px 0px;"
                       "font:14px \"微软雅黑\";color:#f7f3ea;}"
                       "QMenu::item{padding:6px 28px;}"
                       "QMenu::item:selected{background-color:rgba(255,207,45,0.15);color:#ffcf2d;}"
                       "QMenu::separator{height:1px;background:#3d3a34;margin:4px 8px;}"));
    trayMenu->addAction(showMainAction);
    trayMenu->addSeparator();
    trayMenu->addAction(exitAction);
    trayIcon->setContextMenu(trayMenu);
}

void Brevanta::showFromTray()
{
    minimisedForTray = false;
    // The 11 ms check lands here on every tick while "test" is "0": a window
    // already on the screen is left as it is without a call.
    const bool away = isHidden() || isMinimized();
    if (!away)
        return;
    // Brought back normal, also when minimised before it was hidden: shown
    // with the minimised state kept, it would map iconic and stay off the
    // screen, its tray icon gone.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Brevanta::changeEvent(QEvent* event)
{
    const bool trayRestore = minimisedForTray;
    CFramelessWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        // Off the screen by any road: a second start's "0" is then news to
        // the 11 ms check, which brings the window back.
        if (showRequest)
            showRequest->setValue(QStringLiteral("1"));
        return;
    }
    if (trayRestore)
        on_activatedSysTrayIcon(QSystemTrayIcon::Trigger);
}

void Brevanta::on_showMainAction()
{
    showFromTray();
    if (hangUpDialog) {
        showMask();
        hangUpDialog->show();
    }
    delete trayIcon;
    trayIcon = nullptr;
    if (!floatingWindow && floatingActivity)
        floatingActivity->show();
}

void Brevanta::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    showFromTray();
    if (hangUpDialog) {
        showMask();
        hangUpDialog->show();
    }
    if (!floatingWindow && floatingActivity)
        floatingActivity->show();
    if (!qob::AsynMgr::instance()->queueMachineId().isEmpty() && queueDialog) {
        showMask();
        queueDialog->show();
    }
    // Deleted later: the icon is the sender of this very signal.
    if (trayIcon)
        trayIcon->deleteLater();
    trayIcon = nullptr;
}

void Brevanta::on_exitAppAction()
{
    // The same road as the close choice "退出程序": the queue is left and the
    // user logged out before the process ends.
    quitProgram();
}

void Brevanta::on_restartNetWork()
{
    // The system's bearer watch also reports "online" when nothing changed
    // (its first scan after start-up); only a return from offline asks again,
    // else the banners and lists would be requested and filled twice.
    if (qob::AsynMgr::instance()->isNetworkOnline() || !qob::HttpMgr::instance()->isNetWorkOnline())
        return;
    qob::AsynMgr::instance()->setNetworkOnline(true);
    requestInitialData();
}

void Brevanta::on_restartNetWork2()
{
    qob::AsynMgr::instance()->setNetworkOnline(false);
    // Coming back sends them (on_restartNetWork).
    initialRequestsDue = false;
    if (streamProcess)
        stopStreamClient();
}

void Brevanta::activated()
{
    if (!floatingWindow)
        return;
    if (!floatingWindowHidden) {
        floatingWindow->hide();
        floatingWindowHidden = true;
    } else {
        floatingWindow->show();
        floatingWindowHidden = false;
    }
}

QString Brevanta::autostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + QCoreApplication::applicationName() + QStringLiteral(".desktop");
}

void Brevanta::writeRunValue()
{
    // The desktop's autostart entry stands in for the Run value of the
    // Windows registry; named after the application, it starts this program.
    const QString entry = autostartEntryPath();
    if (!closeOptionsDialog || !closeOptionsDialog->ui->checkbottn->ticked) {
        QFile::remove(entry);
        return;
    }
    QString program = QCoreApplication::applicationFilePath();
    // Quoted as a desktop entry's Exec wants it, then escaped as its values are.
    for (const QChar special : {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')})
        program.replace(special, QStringLiteral("\\") + special);
    program.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    program.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QFile file(entry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\"\n")
                   .arg(QCoreApplication::applicationName(), program)
                   .toUtf8());
}

void Brevanta::activated2() {}

void Brevanta::m_isActiveWindow() {}

void Brevanta::hide_messagebox_for_yes()
{
    if (okBox)
        okBox->hide();
}

void Brevanta::hideZhuXiao()
{
    if (!logoutHideTimer)
        return;
    logoutHideTimer->stop();
    logoutHideTimer = nullptr;
}

void Brevanta::m_stop_sssstt1()
{
    for (QTimer* timer : {scrollTextTimer1, scrollTextTimer2})
        if (timer)
            timer->stop();
}

void Brevanta::m_stop_sssstt2()
{
    for (QTimer* timer : {scrollTextTimer1, scrollTextTimer2})
        if (timer)
            timer->start(1500);
}

// ---- the overlay and the two 11 ms checks ----

void Brevanta::showMask()
{
    windowMask->coverParent();
}

void Brevanta::hideMask()
{
    if (!windowMask->isHidden())
        windowMask->hide();
}

bool Brevanta::keptDialogShown() const
{
    return keptDialogs.shownCount() > 0;
}

void Brevanta::chek_hide_zheZhao()
{
    // A minimised window comes back at a second start whatever is open: its
    // boxes went off the screen with it.
    if (isMinimized() && showRequest->value() == QLatin1String("0"))
        on_showMainAction();
    if (keptDialogShown())
        return;
    if (flagMap.value(QStringLiteral("zhemu")))
        return;
    if (flagMap.value(QStringLiteral("GameStart")) && !topUpOverSession) {
        // Put away while the session charges with no tray icon to bring it
        // back (no tray host, or minimised where no taskbar may show it): a
        // second start is the road back. The layer stays.
        if (showRequest->value() == QLatin1String("0") && !trayIcon && (isHidden() || isMinimized()))
            on_showMainAction();
        return;
    }
    // A second start writes "0" before it finds this instance running; the
    // value is read again only when the settings file changes.
    if (showRequest->value() == QLatin1String("0")) {
        on_showMainAction();
        // The away box it brought back stays over a dimmed page.
        if (keptDialogShown())
            return;
    }
    hideMask();
}

void Brevanta::chek_hide_zheZhao_gameTable()
{
    // Already on the grid there is nothing to turn; the tick stays cheap.
    if (ui.stackedWidget_4->currentIndex() == 2 && expectedGameButtons <= finishedGameButtons
        && ui.stackedWidget_8->currentIndex() != 0)
        showGameGrid();
}
