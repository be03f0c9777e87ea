// The taskbar entries of an application's windows as the X server holds
// them, on a bare server, under openbox and under fluxbox (its toolbar has a
// taskbar): only the main window keeps one.
#include "platform/WindowManager.h"

#include <QDialog>
#include <QProcess>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget*(QWidget*)>)

namespace {

QString serverWmState(QWidget* window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->windowHandle()->winId()),
                 QStringLiteral("_NET_WM_STATE")});
    if (!xprop.waitForFinished(30000))
        return QStringLiteral("xprop hung");
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The pager's state is asked for too, but fluxbox, which has no pager, keeps
// it only from the property a window maps with.
bool skipsTaskbar(QWidget* window)
{
    return serverWmState(window).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"));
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
        QTRY_VERIFY2_WITH_TIMEOUT(skipsTaskbar(window.get()), qPrintable(serverWmState(window.get())), 30000);
        // Its title and flags are its own still.
        QCOMPARE(window->windowTitle(), QStringLiteral("Dialog"));
        // The main window keeps its entry.
        QVERIFY2(!serverWmState(mainWindow.get()).contains(QLatin1String("SKIP")),
                 qPrintable(serverWmState(mainWindow.get())));
    }

    // Hidden and shown again, the main window is shown as it was.
    void mainWindowKeepsItsEntry()
    {
        mainWindow->hide();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        QVERIFY2(!serverWmState(mainWindow.get()).contains(QLatin1String("SKIP")),
                 qPrintable(serverWmState(mainWindow.get())));
    }

private:
    bool managed = false;
    std::unique_ptr<QWidget> mainWindow;
};

QTEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"
