// The close choice "minimise to tray" on a desktop with and without a tray
// host: without one the window goes to the taskbar and comes back from it
// with what the tray icon would have brought back; with one, to the tray.
// Without a window manager there is no taskbar: the window is hidden and a
// second start brings it back. The run tells which desktop it is
// (LUMORA_TEST_TRAY, LUMORA_TEST_WM).
#include "core/AsynMgr.h"
#include "core/ProcessEnd.h"
#include "dialogs/activities/Floating_activity.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"
#include "session/LoginDialog.h"
#include "ui_Brevanta.h"

#include "ServerProperties.h"
#include "TestSupport.h"

#include <QProcess>
#include <QWindow>
#include <QtTest>

namespace {

using testsupport::serverState;

QList<int>& g_endings = testsupport::processEndings();

QString testValue()
{
    return platform::openUserSettings()->value(QStringLiteral("test"), QStringLiteral("error")).toString();
}

bool managed()
{
    return qgetenv("LUMORA_TEST_WM") == "1";
}

// Asks the manager to bring the window back, as a taskbar does.
bool activateOnServer(QWidget* window)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                                         QString::number(window->windowHandle()->winId())})
           == 0;
}

// Counts the state changes the window system reports for a window to the
// minimised state.
class IconifyCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous()
            && static_cast<QWindow*>(watched)->windowStates() & Qt::WindowMinimized)
            ++count;
        return false;
    }
};

} // namespace

class TestBrevantaNoTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void trayChoiceKeepsWindowReachable_data();
    void trayChoiceKeepsWindowReachable();
    void restoreBringsSessionWindowsBack();
    void secondStartRestores();

private:
    void leaveByTrayChoice(const QString& road);
    void restore();
    // What a second start does: it writes "test" = "0", which the 11 ms
    // check reads.
    void secondStart();

    bool tray = false;
    std::unique_ptr<Brevanta> window;
    IconifyCounter iconifySeen;
};

void TestBrevantaNoTray::initTestCase()
{
    platform::installFontSubstitutions();
    setProcessEndFunction(testsupport::recordProcessEnding);
    tray = qgetenv("LUMORA_TEST_TRAY") == "1";
    // The tray host may still be taking its selection when the test starts.
    QTRY_COMPARE_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), tray, 30000);
}

void TestBrevantaNoTray::init()
{
    g_endings.clear();
    qob::AsynMgr::instance()->resetToDefaults();
    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    window = std::make_unique<Brevanta>();
    window->maskCheckTimer->stop();
    window->gameTableCheckTimer->stop();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    iconifySeen.count = 0;
    window->windowHandle()->installEventFilter(&iconifySeen);
}

void TestBrevantaNoTray::cleanup()
{
    delete window->closeOptionsDialog;
    window.reset();
}

void TestBrevantaNoTray::leaveByTrayChoice(const QString& road)
{
    if (road == QLatin1String("close button"))
        window->ui.btnMenu_Close->click();
    else if (road == QLatin1String("close request"))
        QVERIFY(!window->close());
    else if (road == QLatin1String("session minimise"))
        window->ui.pushButton_8->click();
    else
        QFAIL("unknown road");
}

// What a user does to get the window back: a click on the tray icon, the
// taskbar (the manager restores), or without a manager a second start.
void TestBrevantaNoTray::restore()
{
    if (tray) {
        QVERIFY(window->trayIcon);
        emit window->trayIcon->activated(QSystemTrayIcon::Trigger);
    } else if (managed()) {
        // Qt reads the manager's state when it takes the notice, not as it
        // was sent: a restore before Qt took the iconify would pass unseen.
        QTRY_VERIFY_WITH_TIMEOUT(iconifySeen.count > 0, 30000);
        QVERIFY(activateOnServer(window.get()));
    } else {
        secondStart();
    }
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && !window->isMinimized(), 30000);
}

void TestBrevantaNoTray::secondStart()
{
    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    // The check reads the value again once it has seen the file change.
    QTRY_VERIFY_WITH_TIMEOUT((window->chek_hide_zheZhao(), window->isVisible()), 30000);
}

void TestBrevantaNoTray::trayChoiceKeepsWindowReachable_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("close button") << "close button";
    QTest::newRow("close request of the system") << "close request";
    QTest::newRow("session buttons' minimise") << "session minimise";
}

void TestBrevantaNoTray::trayChoiceKeepsWindowReachable()
{
    QFETCH(QString, road);
    leaveByTrayChoice(road);
    QCOMPARE(testValue(), QStringLiteral("1"));
    QVERIFY(g_endings.isEmpty());
    if (tray) {
        QVERIFY(window->isHidden());
        QVERIFY(window->trayIcon && window->trayIcon->isVisible());
    } else if (managed()) {
        QVERIFY(!window->trayIcon);
        QVERIFY(window->isMinimized());
        QVERIFY(!window->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(serverState(window.get()), QStringLiteral("Iconic"), 30000);
    } else {
        // Nothing would iconify it: it leaves the screen.
        QVERIFY(!window->trayIcon);
        QVERIFY(window->isHidden());
    }
    // The 11 ms check leaves the window where the user put it.
    window->chek_hide_zheZhao();
    QVERIFY(window->isHidden() || window->isMinimized());

    restore();
    QVERIFY(!window->trayIcon);
    QVERIFY(!window->minimisedForTray);
    if (managed())
        QTRY_COMPARE_WITH_TIMEOUT(serverState(window.get()), QStringLiteral("Normal"), 30000);
    // Minimised by hand later, the window is the user's to restore: nothing
    // of the tray's restore runs. Without a manager the minimise button hides
    // it, and a second start brings it back.
    window->hangUpDialog = new LoginDialog(window.get());
    window->ui.btnMenu_Min->click();
    if (!managed()) {
        QVERIFY(window->isHidden());
        QCOMPARE(testValue(), QStringLiteral("1"));
        secondStart();
        QTRY_VERIFY(window->isVisible() && !window->isMinimized());
        return;
    }
    QTRY_VERIFY(window->isMinimized());
    window->showNormal();
    QTRY_VERIFY(!window->isMinimized());
    QVERIFY(window->hangUpDialog->isHidden());
}

void TestBrevantaNoTray::restoreBringsSessionWindowsBack()
{
    window->hangUpDialog = new LoginDialog(window.get());
    window->floatingActivity = new Floating_activity();
    window->hangUpDialog->show();
    window->floatingActivity->show();

    window->ui.pushButton_8->click();
    QVERIFY(window->hangUpDialog->isHidden());
    QVERIFY(window->floatingActivity->isHidden());
    QCOMPARE(window->isMinimized(), !tray && managed());
    QCOMPARE(window->isHidden(), tray || !managed());

    restore();
    QVERIFY(window->hangUpDialog->isVisible());
    // The 11 ms check that takes a second start's word hides the layer in the
    // same tick: only the tray's and the taskbar's roads leave it dimmed.
    if (tray || managed())
        QVERIFY(window->windowMask->isVisible());
    QVERIFY(window->floatingActivity->isVisible());
    delete window->floatingActivity;
}

void TestBrevantaNoTray::secondStartRestores()
{
    window->maskCheckTimer->start(11);
    window->ui.btnMenu_Close->click();
    QVERIFY(window->isHidden() || window->isMinimized());
    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && !window->isMinimized(), 30000);
    QVERIFY(!window->trayIcon);
    if (managed())
        QTRY_COMPARE_WITH_TIMEOUT(serverState(window.get()), QStringLiteral("Normal"), 30000);
}

QTEST_MAIN(TestBrevantaNoTray)
#include "test_brevanta_notray.moc"
