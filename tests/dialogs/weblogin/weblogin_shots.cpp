// Screenshots of the QQ and WeChat log-in windows over the main window, each
// with a stand-in log-in page (a drawn QR code) loaded in its web view, taken
// from the whole screen.
// Usage: weblogin_shots <output folder>
#include "dialogs/weblogin/qqtest.h"
#include "dialogs/weblogin/weixintest.h"
#include "framework/WebViewSlot.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "ShotSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace testsupport;

namespace {

QByteArray qrPage()
{
    // A QR-like grid of dark cells, enough to judge the page's place.
    QByteArray cells;
    // One loop over all 441 cells in row order, which matches how the page's grid fills its 21
    // columns: i = 22 is row 1, column 1.
    for (int i = 0; i < 21 * 21; ++i) {
        const int r = i / 21, c = i % 21;
        const bool finder = (r < 7 && c < 7) || (r < 7 && c > 13) || (r > 13 && c < 7);
        // Outside the corner squares a fixed formula picks the cells, so each run draws the same
        // picture. Row 8, column 8 gives 56 + 104 = 160, remainder 0, dark; row 7, column 8 gives
        // 153, remainder 3, light.
        const bool dark =
            finder ? (r % 6 == 0 || c % 6 == 0 || (r % 7 > 1 && r % 7 < 5 && c % 7 > 1 && c % 7 < 5))
                   : ((r * 7 + c * 13) % 5 < 2);
        cells += dark ? "<i style='background:#000'></i>" : "<i></i>";
    }
    return "<html><head><title>扫码登录</title><style>body{margin:0;background:#fff;display:flex;"
           "align-items:center;justify-content:center;height:100vh}div{display:grid;"
           "grid-template-columns:repeat(21,9px);grid-auto-rows:9px}i{display:block}</style></head>"
           "<body><div>"
           + cells + "</div></body></html>";
}

// A template because each window class has its own ui member. If the window is not exposed, no
// picture is saved; if the page does not load in 60 seconds, the picture is taken anyway.
template <class Window>
void shoot(Window& window, const QString& name)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return;
    (void)QTest::qWaitFor(
        [&] {
            // view() is tested first because the title can be read only from an existing view.
            return window.ui.webEngineView->view()
                   && window.ui.webEngineView->view()->property("title").toString() == "扫码登录";
        },
        60000);
    // The title can arrive before the page is drawn, so this leaves time for painting.
    QTest::qWait(800);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shotPath(name));
    window.hide();
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object exists, or it has no effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);
    ServiceFixture fixture;
    if (!fixture.start())
        return 1;
    fixture.service().script("/login/page", standin::Reply::raw(qrPage(), "text/html; charset=utf-8"));

    Brevanta main;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    // Stays up for both log-in pictures and is taken away before the menu is shown.
    main.showMask();
    const QString page = fixture.service().origin() + QStringLiteral("/login/page");
    qqtest qq(page);
    // Half of the 520 width and about half of the 597 height, which centres the log-in window over
    // the main one.
    qq.move(main.geometry().center() - QPoint(260, 300));
    shoot(qq, QStringLiteral("qqtest.png"));
    weixintest wechat(page);
    wechat.move(main.geometry().center() - QPoint(260, 300));
    shoot(wechat, QStringLiteral("weixintest.png"));

    // The tray's menu as it pops up.
    main.hideMask();
    main.on_mian_minimize();
    // popup() returns at once, unlike exec(), so the steps below can run while the menu is open.
    main.trayMenu->popup(QPoint(800, 400));
    QTest::qWait(300);
    // Highlights an entry, so the pictures include the look of a selected item.
    main.trayMenu->setActiveAction(main.showMainAction);
    QTest::qWait(300);
    main.trayMenu->grab().save(shotPath(QStringLiteral("tray_menu.png")));
    QGuiApplication::primaryScreen()->grabWindow(0).save(shotPath(QStringLiteral("tray_menu_screen.png")));
    std::fflush(nullptr);
    // Ends the process without running destructors, so the pictures must be saved by now. It need
    // not flush stdio buffers either, hence the flush before it.
    std::_Exit(0);
}
