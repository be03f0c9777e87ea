/*
 * Drives frameless windows with synthetic mouse events and direct calls to pin down where a drag
 * starts, what hit testing answers near an edge, which window flags count as managed, and which
 * flags the constructors set. The drag tests build a Fixture, show it, send events to its QWindow
 * and compare the dialog's position before and after. A slot ending in _data supplies rows to the
 * slot of the same name, which runs once per row. The windows are local to each test, so none
 * passes its state on to the next.
 */
#include "framework/CFramelessDialog.h"
#include "framework/CFramelessWidget.h"
#include "framework/CFramelessWindow.h"
#include "framework/FramelessHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

// Drags run on a bare X server: the platform refuses the system move there,
// so these also exercise the fallback that follows the mouse.
class FramelessTest : public QObject
{
    Q_OBJECT

private:
    // The 300 by 40 title bar holds an ignored label at x 10 to 70, a plain label at 150 to 210
    // and a button at 250 to 290. The tests' press points depend on this layout: (30, 20) hits the
    // ignored label, (110, 20) free caption, (170, 20) the plain label and (270, 20) the button.
    struct Fixture
    {
        CFramelessDialog dialog;
        // The Qt parents own these widgets. Deleting the title bar also deletes the button and
        // both labels, and leaves these pointers dangling.
        QWidget* titleBar;
        QPushButton* button;
        QLabel* ignoredLabel;
        QLabel* plainLabel;

        Fixture()
        {
            dialog.resize(300, 200);
            // Equal minimum and maximum sizes pin the dialog at 300 by 200, so the press points
            // keep their meaning once it is on screen.
            dialog.setMinimumSize(300, 200);
            dialog.setMaximumSize(300, 200);
            titleBar = new QWidget(&dialog);
            titleBar->setGeometry(0, 0, 300, 40);
            button = new QPushButton(QStringLiteral("x"), titleBar);
            button->setGeometry(250, 5, 40, 30);
            ignoredLabel = new QLabel(QStringLiteral("drag"), titleBar);
            ignoredLabel->setGeometry(10, 5, 60, 30);
            plainLabel = new QLabel(QStringLiteral("text"), titleBar);
            plainLabel->setGeometry(150, 5, 60, 30);
            dialog.setTitleBar(titleBar);
            dialog.addIgnoreWidget(ignoredLabel);
            dialog.move(200, 200);
        }
        bool show()
        {
            // The tests read pos() and send mouse events after this wait, because the native
            // window and its handle exist only once the dialog has been shown.
            dialog.show();
            return QTest::qWaitForWindowExposed(&dialog);
        }
    };

    // Positions are window-local: once the window follows the mouse, the
    // cursor is back over the point it was pressed on.
    static void drag(QWidget* widget, QPoint from, QPoint by)
    {
        // The events go to the QWindow rather than to the widget, so Qt itself picks the child
        // under the point, as it does for real input. The handle is null before the native window
        // exists, so the widget must be shown first.
        QWindow* window = widget->windowHandle();
        const QPoint startPos = widget->pos();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + by);
        // Pressed at (110, 20) and moved by (40, 30), the cursor is at local (150, 50) if the
        // window stayed put. If the window followed, the same screen point is local (110, 20)
        // again, and releasing at (150, 50) would look like a further move.
        const QPoint releaseAt = widget->pos() == startPos ? from + by : from;
        QTest::mouseRelease(window, Qt::LeftButton, {}, releaseAt);
    }

private slots:
    void dragMovesOnlyFromCaption_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<bool>("moves");
        QTest::newRow("free title area") << QPoint(110, 20) << true;
        QTest::newRow("ignored label") << QPoint(30, 20) << true;
        QTest::newRow("plain label in title bar") << QPoint(170, 20) << false;
        QTest::newRow("below the title bar") << QPoint(110, 120) << false;
    }
    void dragMovesOnlyFromCaption()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(bool, moves);
        Fixture f;
        QVERIFY(f.show());
        const QPoint start = f.dialog.pos();
        drag(&f.dialog, pressAt, QPoint(40, 30));
        if (moves) {
            // Retried, since the window's new position may take a few turns of the event loop to
            // reach pos().
            QTRY_COMPARE(f.dialog.pos(), start + QPoint(40, 30));
        } else {
            // Handling the pending events first lets an unwanted move that is still queued show up
            // before the comparison.
            QCoreApplication::processEvents();
            QCOMPARE(f.dialog.pos(), start);
        }
    }

    void buttonInTitleBarStillClicks()
    {
        Fixture f;
        QVERIFY(f.show());
        QSignalSpy clicked(f.button, &QPushButton::clicked);
        const QPoint start = f.dialog.pos();
        // The point lies inside the button, which spans x 250 to 290 and y 5 to 35 of the window.
        QTest::mouseClick(f.dialog.windowHandle(), Qt::LeftButton, {}, QPoint(270, 20));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(f.dialog.pos(), start);
    }

    void pressBringsQtInLineWithTheServer()
    {
        // As when a manager placed the window without telling Qt: the press's
        // screen position is the server's account of where the window is.
        Fixture f;
        QVERIFY(f.show());
        const QPoint start = f.dialog.pos();
        const QPoint local(110, 20);
        const QPoint actual = start + QPoint(37, 23);
        // The two local positions agree with Qt, but the screen position is (37, 23) further on
        // than start + local. Screen minus local gives the place the dialog must take over: start
        // + (37, 23).
        QMouseEvent press(QEvent::MouseButtonPress, local, local, actual + local, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.dialog, &press);
        QCOMPARE(f.dialog.pos(), actual);
        // The release repeats the press's screen position, so the dialog has no distance left to
        // travel and must stay where the press put it.
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, actual + local, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&f.dialog, &release);
        QCOMPARE(f.dialog.pos(), actual);
    }

    void destroyedTitleBarStopsDragging()
    {
        Fixture f;
        QVERIFY(f.show());
        delete f.titleBar;
        QCOMPARE(f.dialog.titleBarWidget(), nullptr);
        // The point would have been free caption while the title bar lived, so the answer depends
        // on the dialog having forgotten it.
        QCOMPARE(f.dialog.hitTest(f.dialog.mapToGlobal(QPoint(110, 20))), platform::HitNone);
        const QPoint start = f.dialog.pos();
        drag(&f.dialog, QPoint(110, 20), QPoint(40, 30));
        QCoreApplication::processEvents();
        QCOMPARE(f.dialog.pos(), start);
    }

    void dialogOwningItsTitleBarDiesCleanly()
    {
        // The title bar dies inside QWidget's destructor, after the dialog part.
        auto* f = new Fixture;
        QVERIFY(f->show());
        delete f;
    }

    void bandWidthIsAtLeastOne_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << 0 << 1;
        // Widths below 1 are raised to 1, while 8 passes through unchanged.
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("eight") << 8 << 8;
    }
    void bandWidthIsAtLeastOne()
    {
        QFETCH(int, width);
        QFETCH(int, expected);
        CFramelessWindow window;
        window.setResizeableAreaWidth(width);
        QCOMPARE(window.resizeableAreaWidth(), expected);
    }

    void onlyTheWindowBaseResizes()
    {
        CFramelessWindow window;
        window.setGeometry(100, 100, 400, 300);
        CFramelessDialog dialog;
        dialog.setGeometry(100, 100, 400, 300);
        // In screen coordinates: one pixel in from the left edge at x 100, and well away from the
        // corners, as the windows span y 100 to 400.
        const QPoint leftEdge(101, 200);

        QCOMPARE(window.hitTest(leftEdge), platform::HitNone);
        window.setResizeable(true);
        QCOMPARE(window.hitTest(leftEdge), platform::HitLeft);
        // A fixed size wins over the resizeable switch, which is still on here: the edge no longer
        // counts as a resize band.
        window.setFixedSize(400, 300);
        QCOMPARE(window.hitTest(leftEdge), platform::HitNone);

        // The dialog takes the call but keeps reporting that it cannot be resized.
        dialog.setResizeable(true);
        QVERIFY(!dialog.isResizeable());
        QCOMPARE(dialog.hitTest(leftEdge), platform::HitNone);
    }

    // Which windows a manager moves when asked; the others follow the mouse.
    void managerControls_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("managed");
        auto row = [](const char* name, Qt::WindowFlags flags, bool managed) {
            // The flags travel through the table as a plain int and are turned back into
            // Qt::WindowFlags in the test.
            QTest::newRow(name) << int(flags) << managed;
        };
        row("frameless window", Qt::Window | Qt::FramelessWindowHint, true);
        row("frameless dialog", Qt::Dialog | Qt::FramelessWindowHint, true);
        // Qt builds Tool and SplashScreen out of bits that include those of Popup. Testing for the
        // Popup bits alone would therefore put these managed kinds among the pop-ups; the window
        // type has to be compared as a whole.
        row("tool (two-line box, notice dialog)", Qt::Tool | Qt::FramelessWindowHint, true);
        row("splash screen", Qt::SplashScreen, true);
        row("tool tip (one-line box, message box)", Qt::ToolTip | Qt::FramelessWindowHint, false);
        row("pop-up", Qt::Popup, false);
        row("bypassing the manager", Qt::Window | Qt::BypassWindowManagerHint, false);
        row("tool bypassing the manager", Qt::Tool | Qt::X11BypassWindowManagerHint, false);
    }
    void managerControls()
    {
        QFETCH(int, flags);
        QFETCH(bool, managed);
        QCOMPARE(FramelessHelper::isManagedWindow(Qt::WindowFlags(flags)), managed);
    }

    void constructorsMakeFramelessTopLevels()
    {
        QWidget parent;
        // A widget with a parent is normally embedded in it; the window flag is what makes these
        // top-level. The first check compares the flags exactly, while those for the dialog and
        // the widget leave room for further flags.
        CFramelessWindow window(&parent);
        QCOMPARE(window.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
        CFramelessDialog dialog(&parent);
        QVERIFY(dialog.isWindow());
        QCOMPARE(dialog.windowType(), Qt::Dialog);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        CFramelessWidget widget(&parent);
        QVERIFY(widget.isWindow());
        QVERIFY(widget.windowFlags() & Qt::FramelessWindowHint);
    }
};

QTEST_MAIN(FramelessTest)
#include "test_frameless.moc"
