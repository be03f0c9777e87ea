// Every road that takes the main window off the screen, against every road
// back, with and without a session, on the desktop the run tells (no
// manager, openbox, openbox with xcompmgr, openbox with trayer, fluxbox with
// its taskbar and tray: LUMORA_TEST_WM, LUMORA_TEST_TRAY,
// LUMORA_TEST_TASKBAR). Whatever the road, the window ends on the screen, as
// a grab of the screen over a backdrop of a colour the client never uses
// shows; while it is hidden to the tray the tray icon is there.
#include "core/AsynMgr.h"
#include "core/MyGlobalShortCut.h"
#include "core/ProcessEnd.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"
#include "platform/WindowManager.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "ui_Brevanta.h"
#include "ui_LoginDialog.h"

#include "RealPointer.h"
#include "ServerProperties.h"
#include "TestSupport.h"

#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace realpointer = testsupport::realpointer;

namespace {

using testsupport::serverActiveWindow;
using testsupport::serverState;

const QColor kBackdrop(255, 0, 255);

bool backdropLike(QRgb pixel)
{
    const int red = qRed(pixel);
    return red >= 40 && qAbs(red - qBlue(pixel)) <= 10 && qGreen(pixel) * 4 <= red;
}

// The share, in percent, of an area of the screen that shows the backdrop.
int backdropShare(const QRect& area)
{
    const QImage seen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    qint64 like = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            like += backdropLike(seen.pixel(x, y));
    return int(like * 100 / qMax(1, seen.width() * seen.height()));
}

class Backdrop : public QWidget
{
public:
    Backdrop()
    {
        // Never focused: the away box's modality blocks it too, and a focus the
        // manager hands it after an iconify Qt passes on as a request to
        // activate the box, which deiconifies the window under test.
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBackdrop); }
};

bool onEnv(const char* name)
{
    return qgetenv(name) == "1";
}

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString winId(QWidget* window)
{
    return QString::number(window->windowHandle()->winId());
}

} // namespace

class TestWindowCensusRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void roadOffAndBack_data();
    void roadOffAndBack();

private:
    void startSession();
    void takeOff(const QString& road);
    void bringBack(const QString& road);
    QRect windowArea() const;

    bool managed = false;
    bool tray = false;
    bool taskbar = false;
    std::unique_ptr<Backdrop> backdrop;
    std::unique_ptr<Brevanta> client;
    std::unique_ptr<MyGlobalShortCut> leaveKey;
};

void TestWindowCensusRoads::initTestCase()
{
    platform::installFontSubstitutions();
    setProcessEndFunction(testsupport::recordProcessEnding);
    managed = onEnv("LUMORA_TEST_WM");
    tray = onEnv("LUMORA_TEST_TRAY");
    taskbar = onEnv("LUMORA_TEST_TASKBAR");
    QTRY_COMPARE_WITH_TIMEOUT(platform::windowManagerRuns(), managed, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), tray, 30000);
    QVERIFY2(realpointer::unavailableReason().isEmpty(), qPrintable(realpointer::unavailableReason()));
    backdrop = std::make_unique<Backdrop>();
    backdrop->show();
    // A loaded machine may take longer than the 5 s default.
    QVERIFY(QTest::qWaitForWindowExposed(backdrop.get(), 30000));
}

void TestWindowCensusRoads::init()
{
    testsupport::processEndings().clear();
    qob::AsynMgr::instance()->resetToDefaults();
    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    client = std::make_unique<Brevanta>();
    // Clear of the desktop's own bars.
    client->move(100, 100);
    client->show();
    QVERIFY(QTest::qWaitForWindowExposed(client.get()));
    QTRY_COMPARE_WITH_TIMEOUT(backdropShare(windowArea()), 0, 30000);
    // The hot key that brings back the away box, as the program's entry makes it.
    leaveKey = std::make_unique<MyGlobalShortCut>(QStringLiteral("ctrl+/"), client.get());
    connect(leaveKey.get(), &MyGlobalShortCut::activated, client.get(), [this] { client->on_pushleaveWI(); });
}

void TestWindowCensusRoads::cleanup()
{
    leaveKey.reset();
    if (client) {
        delete client->closeOptionsDialog;
        delete client->floatingWindow;
        client->floatingWindow = nullptr;
    }
    client.reset();
}

void TestWindowCensusRoads::cleanupTestCase()
{
    backdrop.reset();
}

QRect TestWindowCensusRoads::windowArea() const
{
    return QRect(realpointer::serverPos(client.get()), client->size());
}

// As the session stands once the streaming program's window was closed: the
// away box over the dimmed window, the floating button, the session's flag.
void TestWindowCensusRoads::startSession()
{
    client->flagMap[QStringLiteral("GameStart")] = true;
    client->floatingWindow = new Floatingwindow();
    client->floatingWindow->show();
    client->showHangUpDialog(false);
    QVERIFY(client->hangUpDialog);
    QVERIFY(QTest::qWaitForWindowExposed(client->hangUpDialog));
    if (!managed)
        return;
    // Settled: the manager has mapped both and given the box the focus, and the
    // client has taken the focus changes, before any road off begins.
    QTRY_COMPARE_WITH_TIMEOUT(serverState(client.get()), QStringLiteral("Normal"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(serverState(client->hangUpDialog), QStringLiteral("Normal"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(serverActiveWindow(), winId(client->hangUpDialog), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(client->hangUpDialog->isActiveWindow(), 30000);
}

void TestWindowCensusRoads::takeOff(const QString& road)
{
    if (road == QLatin1String("minimise button")) {
        client->ui.btnMenu_Min->click();
    } else if (road == QLatin1String("close to the tray")) {
        QVERIFY(!client->close());
    } else if (road == QLatin1String("away box minimise")) {
        client->hangUpDialog->ui->pushButton->click();
    } else if (road == QLatin1String("iconified by the manager")) {
        QVERIFY(xdotool({QStringLiteral("windowminimize"), winId(client.get())}));
        QTRY_VERIFY2_WITH_TIMEOUT(client->isMinimized(), "the manager's iconify did not reach the window",
                                  30000);
    } else if (road == QLatin1String("minimised, restored, closed")) {
        client->ui.btnMenu_Min->click();
        QTRY_COMPARE_WITH_TIMEOUT(serverState(client.get()), QStringLiteral("Iconic"), 30000);
        QVERIFY(xdotool({QStringLiteral("windowactivate"), winId(client.get())}));
        // Restored soon after, Qt may take the manager's notice late and hold
        // the window minimised while it is on the screen.
        QTRY_COMPARE_WITH_TIMEOUT(serverState(client.get()), QStringLiteral("Normal"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(backdropShare(windowArea()), 0, 30000);
        QVERIFY(!client->close());
    } else {
        QFAIL("unknown road off");
    }
}

void TestWindowCensusRoads::bringBack(const QString& road)
{
    if (road == QLatin1String("second start")) {
        // What a second start does before it ends: the 11 ms check reads it.
        platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    } else if (road == QLatin1String("tray click")) {
        QVERIFY(client->trayIcon);
        QTRY_VERIFY_WITH_TIMEOUT(client->trayIcon->geometry().isValid(), 30000);
        // Embedded in the host's panel, on the screen; the click itself is
        // what the icon reports of it.
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(client->trayIcon->geometry()));
        emit client->trayIcon->activated(QSystemTrayIcon::Trigger);
    } else if (road == QLatin1String("taskbar click")) {
        // What a taskbar entry asks of the manager.
        QVERIFY(xdotool({QStringLiteral("windowactivate"), winId(client.get())}));
    } else if (road == QLatin1String("hot key")) {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+KP_Divide")}));
    } else {
        QFAIL("unknown road back");
    }
}

void TestWindowCensusRoads::roadOffAndBack_data()
{
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("back");
    QTest::addColumn<bool>("session");
    const bool managed = onEnv("LUMORA_TEST_WM");
    const bool tray = onEnv("LUMORA_TEST_TRAY");
    const bool taskbar = onEnv("LUMORA_TEST_TASKBAR");
    for (const bool session : {false, true}) {
        // In a session the layer over the window keeps its buttons from the
        // pointer: the system's close, the away box and the manager remain.
        QStringList offs{QStringLiteral("close to the tray")};
        if (session)
            offs << QStringLiteral("away box minimise");
        else
            offs.prepend(QStringLiteral("minimise button"));
        if (managed)
            offs << QStringLiteral("iconified by the manager");
        if (managed && !session)
            offs << QStringLiteral("minimised, restored, closed");
        QStringList backs{QStringLiteral("second start")};
        if (tray)
            backs << QStringLiteral("tray click");
        if (taskbar)
            backs << QStringLiteral("taskbar click");
        if (session)
            backs << QStringLiteral("hot key");
        for (const QString& off : offs)
            for (const QString& back : backs) {
                // Only what hides to the tray has an icon to click; only what
                // minimises keeps a taskbar entry (the tray's hide, where a
                // tray shows, takes it away).
                const bool minimises = off == QLatin1String("minimise button")
                                       || off == QLatin1String("iconified by the manager");
                if (back == QLatin1String("tray click") && minimises)
                    continue;
                if (back == QLatin1String("taskbar click") && !minimises && tray)
                    continue;
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 / %2 / %3")
                        .arg(off, back, session ? QStringLiteral("session") : QStringLiteral("no session"))))
                    << off << back << session;
            }
    }
}

void TestWindowCensusRoads::roadOffAndBack()
{
    QFETCH(QString, off);
    QFETCH(QString, back);
    QFETCH(bool, session);
    if (session)
        startSession();
    if (QTest::currentTestFailed())
        return;
    const QRect area = windowArea();

    takeOff(off);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(backdropShare(area) >= 90, "the window is still on the screen", 30000);
    QVERIFY(client->isHidden() || client->isMinimized());
    QVERIFY(testsupport::processEndings().isEmpty());
    // Hidden, it has an icon in a tray that shows it; minimised, the taskbar
    // or a second start has it.
    if (client->isHidden() && tray) {
        QVERIFY(client->trayIcon);
        QVERIFY(client->trayIcon->isVisible());
    }

    bringBack(back);
    if (QTest::currentTestFailed())
        return;
    if (session && back == QLatin1String("second start") && client->trayIcon) {
        // In the tray while the session charges, the window waits for the
        // icon: a second start leaves it there, the icon present.
        client->chek_hide_zheZhao();
        QVERIFY(client->isHidden());
        QVERIFY(client->trayIcon->isVisible());
        emit client->trayIcon->activated(QSystemTrayIcon::Trigger);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(client->isVisible() && !client->isMinimized(), "the window did not come back",
                              30000);
    QTRY_VERIFY2_WITH_TIMEOUT(backdropShare(area) == 0, "the window is not on the screen", 30000);
    if (managed)
        QTRY_COMPARE_WITH_TIMEOUT(serverState(client.get()), QStringLiteral("Normal"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!client->trayIcon, 30000);
    if (!session)
        return;
    // The away box comes back over the dimmed window; after the tray's road
    // the floating button stays away.
    QTRY_VERIFY_WITH_TIMEOUT(client->hangUpDialog && client->hangUpDialog->isVisible(), 30000);
    QVERIFY(client->windowMask->isVisible());
    const QRect box(realpointer::serverPos(client->hangUpDialog), client->hangUpDialog->size());
    QTRY_VERIFY2_WITH_TIMEOUT(backdropShare(box) == 0, "the away box is not on the screen", 30000);
    if (back == QLatin1String("tray click"))
        QVERIFY(client->floatingWindow->isHidden());
}

QTEST_MAIN(TestWindowCensusRoads)
#include "test_window_census_roads.moc"
