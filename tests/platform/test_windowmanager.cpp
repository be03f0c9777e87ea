// The taskbar entries of an application's windows as the X server holds
// them, on a bare server, under openbox and under fluxbox (its toolbar has a
// taskbar): only the main window keeps one. And what becomes of a focus-out
// from the X server while a modal box blocks windows.
#include "platform/WindowManager.h"

#include "ServerProperties.h"

#include <QDialog>
#include <QMenu>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <xcb/xcb.h>

Q_DECLARE_METATYPE(std::function<QWidget*(QWidget*)>)

namespace {

// The pager's state is asked for too, but fluxbox, which has no pager, keeps
// it only from the property a window maps with.
bool skipsTaskbar(QWidget* window)
{
    return testsupport::serverWmState(window->windowHandle())
        .contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"));
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        managed = qgetenv("LUMORA_TEST_WM") == "1";
        QTRY_COMPARE_WITH_TIMEOUT(platform::windowManagerRuns(), managed, 30000);
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setWindowTitle(QStringLiteral("main"));
        platform::keepOffTaskbarAllBut(mainWindow.get());
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    void cleanupTestCase() { mainWindow.reset(); }

    void offTaskbar_data()
    {
        QTest::addColumn<std::function<QWidget*(QWidget*)>>("make");
        QTest::addColumn<bool>("again");
        using Make = std::function<QWidget*(QWidget*)>;
        // As the forms make them: a dialog with its parent, tool windows, a
        // frameless window of its own.
        QTest::newRow("dialog of the main window")
            << Make([](QWidget* main) { return new QDialog(main); }) << false;
        QTest::newRow("dialog without a parent") << Make([](QWidget*) { return new QDialog; }) << false;
        QTest::newRow("frameless tool") << Make([](QWidget*) {
            auto* tool = new QWidget;
            tool->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
            return tool;
        }) << false;
        QTest::newRow("frameless window") << Make([](QWidget*) {
            auto* window = new QWidget;
            window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            return window;
        }) << false;
        // The manager withdraws a hidden window and drops its state, maybe
        // only after the next show has set it.
        QTest::newRow("hidden and shown again at once") << Make([](QWidget*) { return new QDialog; }) << true;
    }

    void offTaskbar()
    {
        QFETCH(std::function<QWidget*(QWidget*)>, make);
        QFETCH(bool, again);
        std::unique_ptr<QWidget> window(make(mainWindow.get()));
        window->setWindowTitle(QStringLiteral("Dialog"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (again) {
            QTRY_VERIFY_WITH_TIMEOUT(skipsTaskbar(window.get()), 30000);
            window->hide();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(skipsTaskbar(window.get()),
                                  qPrintable(testsupport::serverWmState(window->windowHandle())), 30000);
        // Its title and flags are its own still.
        QCOMPARE(window->windowTitle(), QStringLiteral("Dialog"));
        // The main window keeps its entry.
        QVERIFY2(!testsupport::serverWmState(mainWindow->windowHandle()).contains(QLatin1String("SKIP")),
                 qPrintable(testsupport::serverWmState(mainWindow->windowHandle())));
    }

    // Hidden and shown again, the main window is shown as it was.
    void mainWindowKeepsItsEntry()
    {
        mainWindow->hide();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        QVERIFY2(!testsupport::serverWmState(mainWindow->windowHandle()).contains(QLatin1String("SKIP")),
                 qPrintable(testsupport::serverWmState(mainWindow->windowHandle())));
    }

    // Only a focus-out of a window the box blocks is taken as the box's own:
    // the box's own, those of windows it owns or that no modality blocks, a
    // focus gained, and any other window's stay as the server sent them.
    void focusOutWhileABoxBlocks_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("modality");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("taken");
        const int out = XCB_FOCUS_OUT;
        const int in = XCB_FOCUS_IN;
        QTest::newRow("main window, focus out") << "main" << int(Qt::ApplicationModal) << out << true;
        QTest::newRow("window of its own, focus out") << "other" << int(Qt::ApplicationModal) << out << true;
        QTest::newRow("the box itself") << "box" << int(Qt::ApplicationModal) << out << false;
        QTest::newRow("dialog the box owns") << "owned" << int(Qt::ApplicationModal) << out << false;
        QTest::newRow("pop-up menu") << "popup" << int(Qt::ApplicationModal) << out << false;
        QTest::newRow("not a window of ours") << "foreign" << int(Qt::ApplicationModal) << out << false;
        QTest::newRow("main window, focus in") << "main" << int(Qt::ApplicationModal) << in << false;
        QTest::newRow("box modal to its window only") << "main" << int(Qt::WindowModal) << out << false;
        QTest::newRow("box not modal") << "main" << int(Qt::NonModal) << out << false;
    }

    void focusOutWhileABoxBlocks()
    {
        QFETCH(QString, window);
        QFETCH(int, modality);
        QFETCH(int, type);
        QFETCH(bool, taken);
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        auto box = std::make_unique<QDialog>(mainWindow.get());
        box->setWindowModality(Qt::WindowModality(modality));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        auto* owned = new QDialog(box.get());
        owned->show();
        QVERIFY(QTest::qWaitForWindowExposed(owned));
        QMenu popup;
        popup.addAction(QStringLiteral("item"));
        popup.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        const std::map<QString, xcb_window_t> ids{{QStringLiteral("main"), xcb_window_t(mainWindow->winId())},
                                                  {QStringLiteral("other"), xcb_window_t(other.winId())},
                                                  {QStringLiteral("box"), xcb_window_t(box->winId())},
                                                  {QStringLiteral("owned"), xcb_window_t(owned->winId())},
                                                  {QStringLiteral("popup"), xcb_window_t(popup.winId())},
                                                  // The root window: the server's, not the application's.
                                                  {QStringLiteral("foreign"), xcb_window_t(0x1ff)}};

        xcb_focus_out_event_t event{};
        event.response_type = uint8_t(type);
        event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        event.event = ids.at(window);
        QCOMPARE(platform::takeBlockedFocusOutAsTheBoxs(&event), taken);
        QCOMPARE(event.event, taken ? ids.at(QStringLiteral("box")) : ids.at(window));
        popup.close();
    }

private:
    bool managed = false;
    std::unique_ptr<QWidget> mainWindow;
};

QTEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"
