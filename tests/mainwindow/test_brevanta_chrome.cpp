// The main window's chrome: the close choice (tray or quit), the tray icon and
// its menu, quitting with its bounded wait for its own requests, the show
// request of a second start, the overlay and game-table checks, network
// changes and the floating button's hot key.
#include "core/AsynMgr.h"
#include "core/ProcessEnd.h"
#include "dialogs/activities/Floating_activity.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/checkbtn.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "ui_Brevanta.h"
#include "ui_MessageYesNoVipDialog.h"
#include "update/UpdateDialog.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "SiteSettings.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <sys/types.h>

// The trayClick table keeps this enum in a column, and QTest::addColumn and QFETCH carry their
// values through the meta-type system, so the type has to be declared to it.
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

namespace {

// A reference, not a copy: init empties the same list that the ending function installed in
// initTestCase fills. A test that expects one orderly end compares it with {0}; two ends would
// give {0, 0} and fail.
QList<int>& g_endings = testsupport::processEndings();

// Reads the key afresh on each call. "0" asks for the window to be shown and "1" is what hiding to
// the tray writes; a missing key reads as "error", so it can't be mistaken for either.
QString testValue()
{
    return platform::openUserSettings()->value(QStringLiteral("test"), QStringLiteral("error")).toString();
}

// Writing the key does not make the window act at once. It acts on a tick of chek_hide_zheZhao,
// after its showRequest has taken in the new value.
void setTestValue(const QString& value)
{
    platform::openUserSettings()->setValue(QStringLiteral("test"), value);
}

// Flattens a menu into one list with "|" for a separator, so a single comparison covers the texts,
// their order and the divider: "显示主界面", "|", "退出".
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each test
// and, where a _data slot supplies a table, around each of its rows. The window is new each time,
// but the service fixture and the AsynMgr and HttpMgr singletons live through the whole run. State
// left in them, or a late request, can therefore reach a later test, which is why several tests
// reset flags in a scope guard or count only requests bearing their own token.
class TestBrevantaChrome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closeOnFreshStartHidesToTray_data();
    void closeOnFreshStartHidesToTray();
    void closeDuringRestartKeepsWindow();
    void settingsDialogEitherRoad_data();
    void settingsDialogEitherRoad();
    void settingsDialogCancelKeepsTheTrayChoice_data();
    void settingsDialogCancelKeepsTheTrayChoice();
    void trayClick_data();
    void trayClick();
    void trayShowActionRestores();
    void hideAndRestoreWithSessionWindows();
    void quitChoice_data();
    void quitChoice();
    void quitWaitIsBounded();
    void quitClosesABillThatBeginsMeanwhile();
    void quitBySystemDuringARestart();
    void trayExitRunsTheQuitSteps();
    void destroyedWhileTheProgramRuns();
    void minimiseRestoresFlags();
    void maskCheck_data();
    void maskCheck();
    void secondStartShowsWindowWithinTicks();
    void gameTableCheck_data();
    void gameTableCheck();
    void networkChanges();
    void hotKeyTogglesFloatingButton();
    void startWithDesktopEntry();
    void webLinks_data();
    void webLinks();

private:
    // A window of its own for each test: quitting leaves it deaf for good.
    void makeWindow();

    testsupport::ServiceFixture fixture;
    // Made by init and released by cleanup. destroyedWhileTheProgramRuns releases it early, so
    // cleanup has to allow for null.
    std::unique_ptr<Brevanta> window;
    ProcessEndFunction realEnding = nullptr;
};

// A failure here makes Qt Test skip all the tests. The recording function must be in place before
// the first window exists: a quit then leaves an entry in g_endings instead of ending the test
// program with it.
void TestBrevantaChrome::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    realEnding = setProcessEndFunction(testsupport::recordProcessEnding);
}

void TestBrevantaChrome::makeWindow()
{
    window = std::make_unique<Brevanta>();
    // The checks are driven by hand here, not by their 11 ms timers.
    window->maskCheckTimer->stop();
    window->gameTableCheckTimer->stop();
    window->show();
    // A failed QVERIFY returns from makeWindow only, not from its caller. init calls it last, so
    // nothing further is done with a window that was never exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Puts the shared state back before the window is built, so that the window starts from it. The
// quit tests leave isQuitting set in the singleton, and without the reset the next window would
// start in a program that is already quitting. The value "0" is the one
// closeOnFreshStartHidesToTray then sees turn into "1".
void TestBrevantaChrome::init()
{
    g_endings.clear();
    qob::AsynMgr::instance()->resetToDefaults();
    qob::AsynMgr::instance()->setQuitting(false);
    qob::AsynMgr::instance()->setLoggedIn(false);
    qob::AsynMgr::instance()->setRestarting(false);
    setTestValue(QStringLiteral("0"));
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    makeWindow();
}

void TestBrevantaChrome::cleanup()
{
    // Tests start "sleep 60" in the place of the streaming client, and a test that fails early may
    // leave it running. It is stopped and waited for while its QProcess still exists;
    // waitForFinished returns as soon as it ends, and after 30 seconds at the latest.
    if (window && window->streamProcess->state() != QProcess::NotRunning) {
        window->stopStreamClient();
        window->streamProcess->waitForFinished(30000);
    }
    // Deleted before its window. In tests that never opened the dialog the pointer is null, and
    // the delete does nothing.
    if (window)
        delete window->closeOptionsDialog;
    window.reset();
}

void TestBrevantaChrome::closeOnFreshStartHidesToTray_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("close button") << true;
    QTest::newRow("close request of the system") << false;
}

// With no settings dialog made yet, closing has to fall back on the tray. Both rows must end
// alike, whether the button or the system's request starts it.
void TestBrevantaChrome::closeOnFreshStartHidesToTray()
{
    QFETCH(bool, byButton);
    if (byButton)
        window->ui.btnMenu_Close->click();
    else
        QVERIFY(!window->close());

    QVERIFY(window->isHidden());
    QCOMPARE(testValue(), QStringLiteral("1"));
    // The first close makes the settings dialog without showing it, with radioButton, the tray
    // choice, already checked. Other tests rely on this and click the close button just to get the
    // dialog made.
    QVERIFY(window->closeOptionsDialog);
    QVERIFY(window->closeOptionsDialog->ui->radioButton->isChecked());
    QVERIFY(!window->closeOptionsDialog->isVisible());
    QVERIFY(window->trayIcon);
    QCOMPARE(window->trayIcon->toolTip(), QStringLiteral("Lumora"));
    QVERIFY(!window->trayIcon->icon().isNull());
    QCOMPARE(window->trayIcon->contextMenu(), window->trayMenu);
    QCOMPARE(menuTexts(window->trayMenu), (QStringList{"显示主界面", "|", "退出"}));
    QVERIFY(g_endings.isEmpty());
    QVERIFY(!qob::AsynMgr::instance()->isQuitting());

    // Later hides make a fresh icon; its menu and actions are the first ones,
    // whatever the number of hides.
    QMenu* firstMenu = window->trayMenu;
    QAction* firstShow = window->showMainAction;
    // Each round restores the window, which must drop the icon, and hides it again, which must
    // make one. With the first close that is 21 hides, so anything created per hide and not
    // released would show in the counts below.
    for (int cycle = 0; cycle < 20; ++cycle) {
        window->on_showMainAction();
        QVERIFY(!window->trayIcon);
        window->ui.btnMenu_Close->click();
        QVERIFY(window->trayIcon);
    }
    QCOMPARE(window->trayMenu, firstMenu);
    QCOMPARE(window->showMainAction, firstShow);
    QCOMPARE(window->trayIcon->contextMenu(), firstMenu);
    // Only direct children are counted, so menus that belong to widgets inside the window don't
    // disturb the number.
    QCOMPARE(window->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(window->findChildren<QSystemTrayIcon*>().size(), 1);
    QCOMPARE(menuTexts(window->trayMenu), (QStringList{"显示主界面", "|", "退出"}));
}

// While a restart is under way, closing is refused with a notice and changes nothing: no hide, no
// icon, no settings dialog and no write of the value.
void TestBrevantaChrome::closeDuringRestartKeepsWindow()
{
    qob::AsynMgr::instance()->setRestarting(true);
    // The close button and the system's close request each get the restart notice.
    testsupport::ModalDriver driver;
    QStringList notices;
    // Both answers are queued before the first click, because a modal notice keeps click() and
    // close() from returning until it has been dismissed. Each handler notes the matching text and
    // then rejects the box.
    for (int i = 0; i < 2; ++i)
        driver.onNextModal([&](QWidget* box) {
            notices << testsupport::ModalDriver::texts(box).filter(QStringLiteral("重启需要一至两分钟"));
            qobject_cast<QDialog*>(box)->reject();
        });
    window->ui.btnMenu_Close->click();
    QVERIFY(!window->close());
    QVERIFY(driver.allHandled());
    QCOMPARE(notices, (QStringList{"重启需要一至两分钟,请稍后再试!", "重启需要一至两分钟,请稍后再试!"}));
    QVERIFY(window->isVisible());
    QVERIFY(!window->trayIcon);
    QVERIFY(!window->closeOptionsDialog);
    QCOMPARE(testValue(), QStringLiteral("0"));
    QVERIFY(g_endings.isEmpty());
}

// Two ways of making the dialog times three ways of leaving it give six rows. The button column
// holds object names inside the dialog, looked up with findChild.
void TestBrevantaChrome::settingsDialogEitherRoad_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<QString>("button");
    for (const bool closeFirst : {true, false}) {
        const char* road = closeFirst ? "made by the close button" : "made by the settings button";
        QTest::addRow("%s, 确认", road) << closeFirst << "pushButton_4";
        QTest::addRow("%s, 取消", road) << closeFirst << "pushButton_17";
        QTest::addRow("%s, close cross", road) << closeFirst << "pushButton";
    }
}

void TestBrevantaChrome::settingsDialogEitherRoad()
{
    QFETCH(bool, closeFirst);
    QFETCH(QString, button);
    // On this road the dialog already exists, made unseen by the first close, when the settings
    // button is clicked. On the other road that button has to make it. The rest of the test must
    // not be able to tell the two apart.
    if (closeFirst) {
        window->ui.btnMenu_Close->click();
        QVERIFY(window->isHidden());
        window->on_showMainAction();
    }
    // Opened, changed, and left by one of its three buttons: each only hides
    // it, and what the user chose stays.
    window->ui.pushButton_4->click();
    MessageYesNoVipDialog* dialog = window->closeOptionsDialog;
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->ui->radioButton->isChecked());
    QVERIFY(dialog->ui->checkbottn->ticked);
    dialog->ui->radioButton_2->click();
    // checkbottn is clicked with a real mouse event and read through its ticked member. It starts
    // ticked, so one click must leave it unticked.
    QTest::mouseClick(dialog->ui->checkbottn, Qt::LeftButton);
    QVERIFY(!dialog->ui->checkbottn->ticked);
    dialog->findChild<QPushButton*>(button)->click();
    QVERIFY(dialog->isHidden());
    QVERIFY(dialog->ui->radioButton_2->isChecked());
    QVERIFY(!dialog->ui->radioButton->isChecked());
    QVERIFY(!dialog->ui->checkbottn->ticked);

    // Opened again it shows what it now holds, and the close button follows it.
    window->ui.pushButton_4->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->ui->radioButton_2->isChecked());
    QVERIFY(!dialog->ui->checkbottn->ticked);
    dialog->ui->pushButton_17->click();
    QVERIFY(dialog->isHidden());
    QVERIFY(dialog->ui->radioButton_2->isChecked());
    window->ui.btnMenu_Close->click();
    QCOMPARE(window->closeOptionsDialog.data(), dialog);
    // radioButton_2, the quit choice, is still checked although the dialog was last left by 取消.
    // The close button therefore quits: one end with 0, and no tray icon on the way.
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    QVERIFY(!window->trayIcon);
    QVERIFY(window->isHidden());
}

void TestBrevantaChrome::settingsDialogCancelKeepsTheTrayChoice_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("取消") << "pushButton_17";
    QTest::newRow("close cross") << "pushButton";
}

// The counterpart of settingsDialogEitherRoad: there a quit choice survives leaving without 确认,
// here a tray choice does. Together they pin down that the close button goes by the radio button
// checked now, not by the one last confirmed.
void TestBrevantaChrome::settingsDialogCancelKeepsTheTrayChoice()
{
    // Quit confirmed once, then the tray chosen and the dialog left without
    // confirming: the tray holds, not the confirmed quit.
    QFETCH(QString, button);
    window->ui.pushButton_4->click();
    MessageYesNoVipDialog* dialog = window->closeOptionsDialog;
    QVERIFY(dialog);
    dialog->ui->radioButton_2->click();
    dialog->ui->pushButton_4->click();
    window->ui.pushButton_4->click();
    QVERIFY(dialog->isVisible());
    dialog->ui->radioButton->click();
    dialog->findChild<QPushButton*>(button)->click();
    QVERIFY(dialog->isHidden());
    QVERIFY(dialog->ui->radioButton->isChecked());
    window->ui.btnMenu_Close->click();
    QVERIFY(window->isHidden());
    QVERIFY(window->trayIcon);
    QVERIFY(g_endings.isEmpty());
}

// Only a plain Trigger may bring the window back; the other reasons must leave both the window and
// the icon as they are.
void TestBrevantaChrome::trayClick_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("restores");
    QTest::newRow("single click") << QSystemTrayIcon::Trigger << true;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << false;
    QTest::newRow("context menu") << QSystemTrayIcon::Context << false;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << false;
}

void TestBrevantaChrome::trayClick()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, restores);
    window->on_mian_minimize();
    // Watches the icon object itself, apart from the window's own pointer. The window can let go
    // of its pointer at once while the object, which is just then emitting the signal, is deleted
    // a little later; QTRY_COMPARE below gives the event loop time for that.
    QPointer<QSystemTrayIcon> icon = window->trayIcon;
    QVERIFY(icon);
    emit icon->activated(reason);
    QCOMPARE(window->isVisible(), restores);
    QCOMPARE(window->trayIcon == nullptr, restores);
    QTRY_COMPARE(icon.isNull(), restores);
    // The click leaves the value: the mask check does not act on it.
    QCOMPARE(testValue(), QStringLiteral("1"));
}

void TestBrevantaChrome::trayShowActionRestores()
{
    window->on_mian_minimize();
    window->showMainAction->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(!window->trayIcon);
    QCOMPARE(testValue(), QStringLiteral("1"));
    QVERIFY(g_endings.isEmpty());
}

// Hiding takes every session window along, but restoring is selective: the away box and the mask
// come back, the floating button, its details and the activity icon do not.
void TestBrevantaChrome::hideAndRestoreWithSessionWindows()
{
    window->hangUpDialog = new LoginDialog(window.get());
    window->floatingWindow = new Floatingwindow();
    // details() is shown a few lines below, so the details dialog has to be made first.
    window->floatingWindow->ensureDetails();
    window->floatingActivity = new Floating_activity();
    window->hangUpDialog->show();
    window->floatingWindow->show();
    window->floatingWindow->details()->show();
    window->floatingActivity->show();

    window->ui.pushButton_8->click();
    QVERIFY(window->isHidden());
    QVERIFY(window->hangUpDialog->isHidden());
    QVERIFY(window->floatingWindow->isHidden());
    QVERIFY(window->floatingWindow->details()->isHidden());
    QVERIFY(window->floatingActivity->isHidden());
    QVERIFY(window->trayIcon);

    window->showMainAction->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(window->hangUpDialog->isVisible());
    QVERIFY(window->windowMask->isVisible());
    // A window over the main window's, or a child layer over its content.
    QCOMPARE(testsupport::screenRect(window->windowMask), testsupport::screenRect(window.get()));
    QVERIFY(window->floatingWindow->isHidden());
    // With a floating button the activity icon stays away.
    QVERIFY(window->floatingActivity->isHidden());

    // These two were made without a parent, so they are deleted here by hand, and the window's
    // pointers are cleared so that it doesn't reach for them when cleanup takes it down.
    // hangUpDialog has the window as its parent and goes with it.
    delete window->floatingWindow;
    window->floatingWindow = nullptr;
    delete window->floatingActivity;
    window->floatingActivity = nullptr;
}

// The logouts column is the number of log-out requests the service must have seen: one for a
// signed-in user, billed or not, and none for a signed-out one.
void TestBrevantaChrome::quitChoice_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("billed");
    QTest::addColumn<int>("logouts");
    QTest::newRow("signed in") << true << false << 1;
    QTest::newRow("signed in, a session billed") << true << true << 1;
    QTest::newRow("signed out") << false << false << 0;
}

// Follows a quit chosen by the close button to its end: the requests sent, their token and bill
// number, the stopping of the streaming client, and the end coming only after the answers.
void TestBrevantaChrome::quitChoice()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, billed);
    QFETCH(int, logouts);
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(loggedIn);
    state->setConnected(billed);
    state->setBillNo(billed ? QStringLiteral("B-QUIT-3") : QString());
    // Runs on every way out, including the return that a failed QVERIFY or QCOMPARE makes, so a
    // connected state with a bill number doesn't pass from this test to the next.
    const auto sessionLeft = qScopeGuard([state] {
        state->setConnected(false);
        state->setBillNo(QString());
    });
    window->userInfo.insert(QStringLiteral("token"), QStringLiteral("tok-quit-7"));
    // The sleep lasts far longer than the quit should take, so if it has gone by then, the quit
    // has stopped it.
    window->streamProcess->start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(window->streamProcess->waitForStarted(30000));
    // A slow answer: the process ends only once the log-out has been answered.
    // The wait's bound is quitWaitIsBounded's subject; here a loaded machine
    // must not reach it first.
    window->quitWaitMs = 60000;
    fixture.service().script("/orvessa/user/logout", [] {
        standin::Reply reply = standin::Reply::success();
        reply.delayMs = 400;
        return reply;
    }());

    window->ui.btnMenu_Close->click(); // makes the settings with the tray choice
    window->on_showMainAction();
    // Chosen in the hidden dialog, without 确认; the close button below goes by the radio button's
    // state alone.
    window->closeOptionsDialog->ui->radioButton_2->setChecked(true);
    window->ui.btnMenu_Close->click();

    QVERIFY(qob::AsynMgr::instance()->isQuitting());
    QVERIFY(window->isHidden());
    QVERIFY(window->closeOptionsDialog->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    const auto sent = fixture.service().requestsFor("/orvessa/user/logout");
    QCOMPARE(sent.size(), logouts);
    if (logouts)
        QCOMPARE(sent.first().header("token"), QByteArray("tok-quit-7"));
    // This shows that the quit waited. The answer takes 400 ms, so an end that came as soon as the
    // log-out was sent would still find it pending here.
    QVERIFY(!qob::HttpMgr::instance()->hasPending(qob::MsgUserLogout));
    // "同时退出云电脑": the bill is left as "注销下机" leaves it, before the
    // log-out, and both are answered before the end.
    const auto downReturns = fixture.service().requestsFor("/orvessa/bill/down_return");
    const auto closings = fixture.service().requestsFor("/orvessa/bill/operating");
    // A billed session is closed with one down_return and one operating request, both naming
    // B-QUIT-3. The rows without a bill must send neither, even for a signed-in user.
    QCOMPARE(downReturns.size(), billed ? 1 : 0);
    QCOMPARE(closings.size(), billed ? 1 : 0);
    if (billed) {
        QCOMPARE(downReturns.first().queryValue("billNo"), QStringLiteral("B-QUIT-3"));
        QCOMPARE(closings.first().queryValue("billNo"), QStringLiteral("B-QUIT-3"));
        QCOMPARE(closings.first().queryValue("status"), QStringLiteral("2"));
        QCOMPARE(closings.first().header("token"), QByteArray("tok-quit-7"));
        QVERIFY(!qob::HttpMgr::instance()->hasPending(qob::MsgBillDownReturn));
        QVERIFY(!qob::HttpMgr::instance()->hasPending(qob::MsgBillOperating));
    }
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    // CrashExit means that the process was ended by a signal. A sleep that had run its 60 seconds
    // would report NormalExit.
    QCOMPARE(window->streamProcess->exitStatus(), QProcess::CrashExit);
    // makeWindow had stopped this timer already, so the check is that neither the hide, the
    // restore nor the quit has set it going again.
    QVERIFY(!window->maskCheckTimer->isActive());
}

// The log-out is never answered, so only the bound can end the program. The bound is lowered to
// 400 ms, and the end must come neither at once nor before that time has passed.
void TestBrevantaChrome::quitWaitIsBounded()
{
    qob::AsynMgr::instance()->setLoggedIn(true);
    window->userInfo.insert(QStringLiteral("token"), QStringLiteral("tok-stall"));
    fixture.service().script("/orvessa/user/logout", standin::Reply::stalled());
    window->quitWaitMs = 400;
    QElapsedTimer clock;
    clock.start();
    window->on_exitAppAction();
    // on_exitAppAction returns while the wait is still running; the wait goes on in the event
    // loop, which QTRY_COMPARE_WITH_TIMEOUT turns.
    QVERIFY(g_endings.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    QVERIFY(clock.elapsed() >= 400);
    // On a loaded machine the bound can pass before the request has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/user/logout").size(), 1, 30000);
    // Breaks the stalled connection, which would otherwise stay open in the shared service after
    // this test.
    fixture.service().abortConnections();
}

// Linked up, the bill's begin still on its way: the quit waits for it,
// closes the bill it names, and only then logs out.
void TestBrevantaChrome::quitClosesABillThatBeginsMeanwhile()
{
    // An earlier test's log-out, answered now, would sign this user out.
    QVERIFY(fixture.settle());
    QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(qob::MsgUserLogout), 30000);
    qob::AsynMgr::instance()->setLoggedIn(true);
    window->userInfo.insert(QStringLiteral("token"), QStringLiteral("tok-begin-5"));
    window->quitWaitMs = 60000;
    // The service keeps the answer back until release() is called. The bill number B-LATE-9 exists
    // only in that answer, so the window can't name the bill before it arrives.
    fixture.service().hold(
        "/orvessa/bill/begin",
        standin::Reply::success(
            QJsonObject{{"billNo", "B-LATE-9"}, {"billingDuration", 6}, {"cost", 6}, {"balance", 94}}));
    auto* http = qob::HttpMgr::instance();
    QCOMPARE(http->postBillBegin(QStringLiteral("tok-begin-5"), QStringLiteral("u-1"), QStringLiteral("17"),
                                 QStringLiteral("26"), QStringLiteral("1"), false, QString()),
             0);
    // Waits until the service really holds the request. The quit then certainly starts with the
    // begin under way, not before it was sent.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor("/orvessa/bill/begin"), 1, 30000);

    // Only this window's log-out (an earlier test's stalled one may be resent).
    const auto logouts = [this] {
        QList<standin::Request> own;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/user/logout"))
            if (request.header("token") == "tok-begin-5")
                own << request;
        return own;
    };
    window->on_exitAppAction();
    // An absence proves something only after a request has had time to arrive, so the marker comes
    // first. With the begin still held, there must be neither a log-out nor an end.
    QVERIFY(fixture.marker());
    QVERIFY(logouts().isEmpty());
    QVERIFY(g_endings.isEmpty());

    QVERIFY(fixture.service().release("/orvessa/bill/begin"));
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    const auto closings = fixture.service().requestsFor("/orvessa/bill/operating");
    QCOMPARE(closings.size(), 1);
    QCOMPARE(closings.first().queryValue("billNo"), QStringLiteral("B-LATE-9"));
    QCOMPARE(closings.first().queryValue("status"), QStringLiteral("2"));
    QCOMPARE(closings.first().header("token"), QByteArray("tok-begin-5"));
    QCOMPARE(logouts().size(), 1);
    // Takes the log in order of arrival and keeps just the closing of the bill and this user's
    // log-out. Counts alone would also pass if the log-out went first.
    QStringList order;
    for (const standin::Request& request : fixture.service().requests())
        if (request.path == "/orvessa/bill/operating"
            || (request.path == "/orvessa/user/logout" && request.header("token") == "tok-begin-5"))
            order << QString::fromLatin1(request.path);
    QCOMPARE(order, (QStringList{"/orvessa/bill/operating", "/orvessa/user/logout"}));
}

// The system's quit takes no account of the close choice, nor of a restart,
// which keeps the close button's quit back.
void TestBrevantaChrome::quitBySystemDuringARestart()
{
    QVERIFY(fixture.settle());
    QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(qob::MsgUserLogout), 30000);
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setRestarting(true);
    state->setConnected(true);
    state->setBillNo(QStringLiteral("B-RESTART-4"));
    // The restart flag is put back along with the connection and the bill, since a later close
    // would otherwise meet the restart notice.
    const auto sessionLeft = qScopeGuard([state] {
        state->setConnected(false);
        state->setBillNo(QString());
        state->setRestarting(false);
    });
    window->userInfo.insert(QStringLiteral("token"), QStringLiteral("tok-sys-2"));
    window->quitWaitMs = 60000;

    window->quitBySystem();
    QVERIFY(state->isQuitting());
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/operating").size(), 1);
    // Each comparison adds 0 or 1, so this counts the log-outs with this test's token and leaves
    // out any other user's.
    const auto logouts = [this] {
        int n = 0;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/user/logout"))
            n += request.header("token") == "tok-sys-2";
        return n;
    };
    QCOMPARE(logouts(), 1);
    // Told again (a second signal is the handler's own business): once only.
    window->quitBySystem();
    // Gives a second log-out, had one been sent, the time to reach the service before the count is
    // taken again.
    QVERIFY(fixture.marker());
    QCOMPARE(logouts(), 1);
    QCOMPARE(g_endings, QList<int>{0});
}

void TestBrevantaChrome::trayExitRunsTheQuitSteps()
{
    qob::AsynMgr::instance()->setLoggedIn(true);
    window->userInfo.insert(QStringLiteral("token"), QStringLiteral("tok-tray"));
    // A top-level widget without a parent, unknown to the main window. The quit has to hide it
    // too, and at once: it is checked before the event loop runs again. Being parentless, it is
    // deleted at the end by hand.
    auto* other = new QWidget();
    other->show();
    window->on_mian_minimize();
    window->exitAction->trigger();
    QVERIFY(qob::AsynMgr::instance()->isQuitting());
    QVERIFY(other->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    // Only this window's log-out (an earlier test's stalled one may be resent).
    int logouts = 0;
    for (const standin::Request& request : fixture.service().requestsFor("/orvessa/user/logout"))
        logouts += request.header("token") == "tok-tray";
    QCOMPARE(logouts, 1);
    delete other;
}

// The program ends with its window: not into the slots of a window half
// taken down.
void TestBrevantaChrome::destroyedWhileTheProgramRuns()
{
    auto* state = qob::AsynMgr::instance();
    // Linked up: an end of the program on its own would bring the away reminder.
    state->setConnected(true);
    const auto sessionLeft = qScopeGuard([state] { state->setConnected(false); });
    window->streamProcess->start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(window->streamProcess->waitForStarted(30000));
    // Taken before the reset, because the QProcess that knows the id goes with the window.
    const qint64 pid = window->streamProcess->processId();
    window.reset();
    // Stopped and reaped with the window.
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    QCOMPARE(errno, ESRCH);
}

void TestBrevantaChrome::minimiseRestoresFlags()
{
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Changing the flags of a visible window hides it, so it must be shown again before the
    // minimise button is tried.
    window->show();
    window->ui.pzreturn->setEnabled(false);
    window->ui.btnMenu_Close_pz->setEnabled(false);
    window->ui.btnMenu_Min->click();
    // This server runs no window manager: nothing would iconify the window,
    // so it is hidden instead.
    QTRY_VERIFY(window->isHidden());
    // The stay-on-top hint has gone and the system menu, minimise and maximise hints are there.
    // The two buttons disabled above must also be usable again.
    QCOMPARE(window->windowFlags(), Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    QVERIFY(window->ui.pzreturn->isEnabled());
    QVERIFY(window->ui.btnMenu_Close_pz->isEnabled());
}

// One row is one tick of the check. A blocker (client running, popup, settings or update dialog
// shown) must leave both the window and the mask alone. Without one the mask goes, and the window
// comes back only for "0". A dialog that is merely made but hidden does not block, and the away
// box is the case where the window returns with its mask kept.
void TestBrevantaChrome::maskCheck_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<bool>("maskGoes");
    QTest::newRow("second start") << "0"
                                  << "" << true << true;
    // Hidden to the tray from the away box: it comes back with it, dimmed.
    QTest::newRow("second start, away box made") << "0"
                                                 << "away" << true << false;
    QTest::newRow("hidden to the tray") << "1"
                                        << "" << false << true;
    QTest::newRow("value missing") << ""
                                   << "" << false << true;
    QTest::newRow("streaming client runs") << "0"
                                           << "GameStart" << false << false;
    QTest::newRow("popup open") << "0"
                                << "zhemu" << false << false;
    QTest::newRow("settings dialog shown") << "0"
                                           << "settings" << false << false;
    QTest::newRow("settings dialog made, hidden") << "0"
                                                  << "settings hidden" << true << true;
    QTest::newRow("update dialog shown") << "0"
                                         << "update" << false << false;
}

void TestBrevantaChrome::maskCheck()
{
    QFETCH(QString, value);
    QFETCH(QString, blocker);
    QFETCH(bool, shows);
    QFETCH(bool, maskGoes);
    // Hides the window and makes the settings dialog that the rows and the release step below
    // need. It also writes "1", so the row's own value has to be set after it.
    window->ui.btnMenu_Close->click();
    QVERIFY(window->isHidden());
    if (value.isEmpty())
        platform::openUserSettings()->remove(QStringLiteral("test"));
    else
        setTestValue(value);
    // As from another process: the window sees it once the change notice is in.
    QTRY_COMPARE_WITH_TIMEOUT(window->showRequest->value(), value.isEmpty() ? QStringLiteral("error") : value,
                              30000);
    if (blocker == QLatin1String("GameStart") || blocker == QLatin1String("zhemu"))
        window->flagMap.insert(blocker, true);
    if (blocker == QLatin1String("settings"))
        window->closeOptionsDialog->show();
    if (blocker == QLatin1String("update")) {
        if (!window->updateDialog)
            window->updateDialog = new qob::UpdateDialog(window.get());
        window->updateDialog->show();
    }
    // Made and then hidden again, which is the state the box is in after the window was hidden to
    // the tray from it.
    if (blocker == QLatin1String("away")) {
        window->showHangUpDialog();
        window->hangUpDialog->hide();
    }
    // Shown last, so that each row starts with a mask for the tick to remove or to keep.
    window->showMask();

    window->chek_hide_zheZhao();
    QCOMPARE(window->isVisible(), shows);
    QCOMPARE(window->trayIcon == nullptr, shows);
    QCOMPARE(window->windowMask->isHidden(), maskGoes);
    if (blocker == QLatin1String("away")) {
        QVERIFY(window->hangUpDialog->isVisible());
        // The next ticks keep it so.
        window->chek_hide_zheZhao();
        QVERIFY(!window->windowMask->isHidden());
    }

    // Once nothing holds it back, the next tick acts.
    window->flagMap.clear();
    window->closeOptionsDialog->hide();
    if (window->updateDialog)
        window->updateDialog->hide();
    window->destroyHangUpDialog();
    window->chek_hide_zheZhao();
    // A show request that was held back is not lost: the rows with "0" end visible once the
    // blocker has gone. The rows with "1" or without a value stay in the tray.
    QCOMPARE(window->isVisible(), value == QLatin1String("0"));
    QVERIFY(window->windowMask->isHidden());
}

void TestBrevantaChrome::secondStartShowsWindowWithinTicks()
{
    // makeWindow stopped this timer; here the real ticking is the subject, so it runs again at 11
    // ms.
    window->maskCheckTimer->start(11);
    // Must come before the write below: hiding writes "1" itself and would overwrite the request.
    window->on_mian_minimize();
    QVERIFY(window->trayIcon);
    setTestValue(QStringLiteral("0")); // what a second start writes first
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 10000);
    QVERIFY(!window->trayIcon);
}

// The library is page 2. There the grid appears once the finished buttons reach the expected
// number: 11 of 12 waits, 12 of 12 shows, and 0 of 0 counts as complete, so an empty list doesn't
// wait for ever. On page 0 the same 0 of 0 must change nothing.
void TestBrevantaChrome::gameTableCheck_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("finished");
    QTest::addColumn<bool>("grid");
    QTest::newRow("eleven of twelve") << 2 << 12 << 11 << false;
    QTest::newRow("twelve of twelve") << 2 << 12 << 12 << true;
    QTest::newRow("empty list") << 2 << 0 << 0 << true;
    QTest::newRow("library not shown") << 0 << 0 << 0 << false;
}

void TestBrevantaChrome::gameTableCheck()
{
    QFETCH(int, page);
    QFETCH(int, expected);
    QFETCH(int, finished);
    QFETCH(bool, grid);
    window->ui.stackedWidget_4->setCurrentIndex(page);
    // Starts on page 1, the one shown while buttons are being made, so that a change to 0, the
    // grid, can only come from the check.
    window->ui.stackedWidget_8->setCurrentIndex(1);
    window->expectedGameButtons = expected;
    window->finishedGameButtons = finished;
    window->chek_hide_zheZhao_gameTable();
    QCOMPARE(window->ui.stackedWidget_8->currentIndex(), grid ? 0 : 1);
}

void TestBrevantaChrome::networkChanges()
{
    window->streamProcess->start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(window->streamProcess->waitForStarted(30000));
    qob::AsynMgr::instance()->setNetworkOnline(true);
    // restartnet2 reports the network lost: the online flag must drop within the emit, and the
    // streaming client is stopped, which may take a little longer.
    emit qob::HttpMgr::instance()->restartnet2();
    QVERIFY(!qob::AsynMgr::instance()->isNetworkOnline());
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);

    // Coming back re-sends the first requests only when really online.
    const bool online = qob::HttpMgr::instance()->isNetWorkOnline();
    // Made only now, so that it covers what is sent from the return of the network onwards. The
    // first requests are compared as a list, in the order they go out.
    testsupport::SentRequests sent;
    emit qob::HttpMgr::instance()->restartnet();
    QCOMPARE(qob::AsynMgr::instance()->isNetworkOnline(), online);
    const QList<int> firstRequests{qob::MsgProductProducts, qob::MsgIndexVersion,
                                   qob::MsgGameLibraryFirstDirectory, qob::MsgIndexBanner};
    QCOMPARE(sent.categories(), online ? firstRequests : QList<int>());
    // "Online" again while online changes nothing: no second round of requests.
    sent.clear();
    emit qob::HttpMgr::instance()->restartnet();
    QCOMPARE(sent.categories(), QList<int>());
}

// Without a floating button the hot key must do nothing, not even flip floatingWindowHidden. With
// one, the flag and the button's visibility have to change together on each press.
void TestBrevantaChrome::hotKeyTogglesFloatingButton()
{
    window->activated();
    QVERIFY(!window->floatingWindowHidden);

    window->floatingWindow = new Floatingwindow();
    window->floatingWindow->show();
    window->activated();
    QVERIFY(window->floatingWindow->isHidden());
    QVERIFY(window->floatingWindowHidden);
    window->activated();
    QVERIFY(window->floatingWindow->isVisible());
    QVERIFY(!window->floatingWindowHidden);
    delete window->floatingWindow;
    window->floatingWindow = nullptr;
}

// writeRunValue goes by the tick in the settings dialog: ticked writes the desktop entry, unticked
// removes the file. Both directions are run in turn, so the file is there to be removed.
void TestBrevantaChrome::startWithDesktopEntry()
{
    const QString entry = Brevanta::autostartEntryPath();
    QVERIFY(entry.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + QStringLiteral("/autostart/")));
    window->ui.btnMenu_Close->click(); // makes the settings dialog
    window->closeOptionsDialog->ui->checkbottn->ticked = true;
    window->writeRunValue();
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The quotes keep a program path with spaces in one piece. The line breaks on both sides make
    // sure that Exec starts a line and that nothing follows the path.
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() + "\"\n"),
             qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));

    window->closeOptionsDialog->ui->checkbottn->ticked = false;
    window->writeRunValue();
    QVERIFY(!QFile::exists(entry));
}

// The link column names either a button in the window or one of its slots; webLinks tries them in
// that order. The site macros are joined to other literals at compile time, so they have to be
// string literals themselves.
void TestBrevantaChrome::webLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("expected");
    const QString site = QStringLiteral(LUMORA_SITE_URL);
    const QUrl recharge(site + QStringLiteral("/agree/recharge-agreement"));
    QTest::newRow("top-up agreement") << "agreementbtn" << recharge;
    QTest::newRow("period-card agreement") << "agreementbtn_2" << recharge;
    QTest::newRow("month-card agreement") << "agreementbtn_3" << recharge;
    QTest::newRow("registration agreement")
        << "on_pushagreement2" << QUrl(site + QStringLiteral("/agree/registration-agreement"));
    QTest::newRow("home page") << "on_pushWebsite" << QUrl(site + QStringLiteral("/"));
    QTest::newRow("customer service")
        << "on_pushService"
        << QUrl(QStringLiteral(LUMORA_CHAT_ORIGIN "/wapchat.html?accessId=" LUMORA_CHAT_ACCESS_ID));
}

void TestBrevantaChrome::webLinks()
{
    QFETCH(QString, link);
    QFETCH(QUrl, expected);
    // Has to exist before the click, since it collects the addresses that are opened; the test
    // compares the whole list, so opening a page twice fails as well.
    testsupport::UrlCatcher catcher;
    // A name that is no button is called as a slot. invokeMethod returns false for an unknown one,
    // so renaming a slot makes its row fail instead of passing unnoticed.
    if (auto* button = window->findChild<QAbstractButton*>(link))
        button->click();
    else
        QVERIFY(QMetaObject::invokeMethod(window.get(), link.toLatin1().constData()));
    QCOMPARE(catcher.opened, QList<QUrl>{expected});
    // Guards the joining of the parts: a site address ending in "/" followed by "/agree/..." would
    // give a doubled slash. path() leaves out the scheme, so the "//" after it doesn't count.
    QVERIFY(!expected.path().contains(QLatin1String("//")));
}

// Supplies main with an application object and runs the class. The moc output is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestBrevantaChrome)
#include "test_brevanta_chrome.moc"
