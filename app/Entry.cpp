#include "app/Entry.h"

#include "app/ProcessGuard.h"
#include "core/MyGlobalShortCut.h"
#include "framework/TranslucentWindows.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/TlsTrust.h"
#include "platform/Fonts.h"
#include "platform/QuitSignals.h"
#include "platform/UserSettings.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSessionManager>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace app {

MainWindowKeys::MainWindowKeys() = default;
MainWindowKeys::MainWindowKeys(MainWindowKeys&&) noexcept = default;
MainWindowKeys& MainWindowKeys::operator=(MainWindowKeys&&) noexcept = default;
MainWindowKeys::~MainWindowKeys() = default;

QPoint centredPosition(const QSize& desktop, const QSize& window)
{
    return QPoint((desktop.width() - window.width()) / 2, (desktop.height() - window.height()) / 2);
}

MainWindowKeys presentMainWindow(Brevanta& window, const QByteArray& programPath)
{
    window.setAppFolder(programPath);
    window.show();

    MainWindowKeys keys;
    keys.restoreKey = std::make_unique<MyGlobalShortCut>(QStringLiteral("Ctrl+Alt+R"), &window);
    keys.leaveKey = std::make_unique<MyGlobalShortCut>(QStringLiteral("ctrl+/"), &window);
    QObject::connect(keys.restoreKey.get(), &MyGlobalShortCut::activated, &window, &Brevanta::activated);
    QObject::connect(keys.leaveKey.get(), &MyGlobalShortCut::activated, &window,
                     [&window] { window.on_pushleaveWI(); });

    window.setWindowIcon(QIcon(QStringLiteral(":/ui/logo.png")));
    window.setWindowTitle(QStringLiteral("Lumora"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualGeometry().size() : window.size();
    window.move(centredPosition(desktop, window.size()));
    return keys;
}

int runEntry(int& argc, char** argv, const EntryOptions& options)
{
#ifdef __GLIBC__
    // Before any thread: each access manager's network thread would get a
    // malloc arena of its own, and an arena keeps its peak after the thread
    // has gone; over a day of requests that was megabytes no heap held.
    mallopt(M_ARENA_MAX, 2);
    // A fixed bound for blocks served by their own mapping: glibc raises it to
    // the size of every such block freed, after which read buffers and
    // pictures of a kept link's replies stay in the heap and its resident
    // size climbs for thousands of requests with no more memory in use.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Before the check: a running instance shows its window when it reads "0".
    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    if (!checkSingleInstance())
        return 0;

    // The web views share their GL context with the window; Qt wants it
    // said before the application exists, as it wants high-DPI scaling,
    // which a scale the user sets in the environment overrides.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QT_DEVICE_PIXEL_RATIO")
        && qEnvironmentVariableIsEmpty("QT_AUTO_SCREEN_SCALE_FACTOR")
        && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
        && qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS"))
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // The desktop session's end reaches the window as a request to quit
    // (below), not as a close of every window, which the window refuses.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    QApplication application(argc, argv);
    // Before anything can be started: a signal that comes during the start
    // still finds its way to the quit.
    platform::QuitSignals quitSignals;
    platform::installFontSubstitutions();
    shapeTranslucentWindows();
    qob::applyNetworkSettings();
    if (!options.serviceOrigin.isEmpty()) {
        qob::HttpMgr::setOriginForTesting(options.serviceOrigin);
        qob::HttpMgr::setNetworkOnlineForTesting(true);
    }
    if (!options.caFile.isEmpty())
        qob::trustCaFile(options.caFile);

    installCrashFilter();
    int result = 0;
    {
        Brevanta window;
        // Told to quit by the terminal, the system or the desktop: the quit
        // choice's steps, the session's bill left first.
        QObject::connect(&quitSignals, &platform::QuitSignals::quitAsked, &window, &Brevanta::quitBySystem);
        QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                         [&window](QSessionManager&) { window.quitBySystem(); });
        MainWindowKeys keys = presentMainWindow(window, QByteArray(argc > 0 ? argv[0] : ""));
        if (options.beforeEventLoop)
            options.beforeEventLoop(window);
        result = application.exec();
        // The keys go first: they unregister from the display the window uses.
        keys = MainWindowKeys();
    }
    // The web API client's network threads end before the application does.
    qob::HttpMgr::instance()->closeLinks();
    return result;
}

} // namespace app
