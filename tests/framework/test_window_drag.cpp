// Drags and clicks given with the X server's own pointer. Runs on the bare
// server, where the platform refuses the system move and the windows follow
// the mouse, and again under openbox, which moves the windows it manages and
// never moves those it does not (tool tips, pop-ups).
#include "framework/CFramelessWindow.h"
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoDialog.h"
#include "framework/MessageYesNoTooDialog.h"
#include "platform/Fonts.h"
#include "ui_MessageDialog.h"
#include "ui_MessageYesNoDialog.h"
#include "ui_MessageYesNoTooDialog.h"

#include "RealPointer.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace rp = testsupport::realpointer;

namespace {

// Each test builds one of five windows, asks for it at (600, 400) and then works it with the X
// server's own pointer through rp. A data row carries an enum value as an int, makeScene turns it
// into a window with a grip and a button, and showAndSettle holds the test back until the server
// reports the starting position. That position is written out in makeScene, in showAndSettle and
// in the expected results, so the three have to change together.
enum Subject
{
    OneLineBox,
    TwoLineBox,
    MessageBoxLabel,
    MessageBoxPage,
    FramelessWindow
};

// One window under test: where to grip it and which button to click.
struct Scene
{
    // Owns the whole scene. The grip and the button are the window itself or widgets inside it, so
    // neither pointer may be used after the Scene is gone.
    std::unique_ptr<QWidget> window;
    QWidget* grip = nullptr;
    // In the grip's own coordinates, not the window's.
    QPoint gripAt;
    QAbstractButton* button = nullptr;
};

Scene makeScene(Subject subject)
{
    Scene s;
    switch (subject) {
    case OneLineBox: {
        auto* box = new MessageYesNoDialog;
        box->setContent(QStringLiteral("排队超时，是否重新排队？"), QStringLiteral("重新排队"));
        s.window.reset(box);
        s.grip = box; // the free area above the text
        s.gripAt = QPoint(20, 20);
        s.button = box->form()->pushButton_ok2;
        break;
    }
    case TwoLineBox: {
        auto* box = new MessageYesNoTooDialog;
        box->setContent(QStringLiteral("您的云币余额不足1元，"), QStringLiteral("是否前往充值？"),
                        QStringLiteral("去充值"));
        s.window.reset(box);
        s.grip = box;
        s.gripAt = QPoint(20, 20);
        s.button = box->form()->pushButton_ok2;
        break;
    }
    case MessageBoxLabel:
    // Both subjects use the same box and differ only in the widget that is gripped: the label or
    // the page.
    case MessageBoxPage: {
        auto* box = new MessageDialog;
        box->showYes(QString(), QStringLiteral("请先登录后再操作"));
        s.window.reset(box);
        if (subject == MessageBoxLabel) {
            s.grip = box->form()->label_yes_content;
            s.gripAt = s.grip->rect().center();
        } else {
            s.grip = box->form()->yes;
            s.gripAt = QPoint(6, 60);
        }
        s.button = box->form()->pushButton_ok1;
        break;
    }
    case FramelessWindow: {
        auto* window = new CFramelessWindow;
        auto* central = new QWidget(window);
        central->setStyleSheet(QStringLiteral("background: #1d1b17;"));
        auto* titleBar = new QWidget(central);
        // The button covers x 330 to 389 of this 400 pixel bar, so the grip at (150, 20) lands on
        // bare title bar and not on the button.
        titleBar->setGeometry(0, 0, 400, 40);
        auto* button = new QPushButton(QStringLiteral("设置"), titleBar);
        button->setGeometry(330, 5, 60, 30);
        window->setCentralWidget(central);
        window->setTitleBar(titleBar);
        window->resize(400, 260);
        s.window.reset(window);
        s.grip = titleBar;
        s.gripAt = QPoint(150, 20);
        s.button = button;
        break;
    }
    }
    // Set before the window is shown, so it is only a request until showAndSettle sees it granted.
    s.window->move(600, 400);
    return s;
}

void addSubjects()
{
    // The enum is not registered with Qt's meta-type system, so it travels as an int. QFETCH must
    // name this same type, and the tests cast back to Subject.
    QTest::addColumn<int>("subject");
    QTest::newRow("one-line box") << int(OneLineBox);
    QTest::newRow("two-line box") << int(TwoLineBox);
    QTest::newRow("message box by its label") << int(MessageBoxLabel);
    QTest::newRow("message box by its page") << int(MessageBoxPage);
    QTest::newRow("frameless window") << int(FramelessWindow);
}

// Shown where it was asked to be: a manager may place a window after mapping
// it.
bool showAndSettle(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Asks the server and not the widget, and polls for up to five seconds. A drag begun before
    // the window has settled would be measured from the wrong place.
    return QTest::qWaitFor([window] { return rp::serverPos(window) == QPoint(600, 400); }, 5000);
}

} // namespace

class WindowDragTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the tests that follow as well.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X11 display");
        const QString missing = rp::unavailableReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        platform::installFontSubstitutions();
    }

    void dragMovesByTheMouse_data() { addSubjects(); }
    void dragMovesByTheMouse()
    {
        QFETCH(int, subject);
        Scene s = makeScene(Subject(subject));
        QVERIFY(showAndSettle(s.window.get()));
        QVERIFY(rp::drag(s.grip, s.gripAt, QPoint(-50, 40)));
        // 600 - 50 = 550 and 400 + 40 = 440. The server's position and Qt's own record are both
        // compared, since a move made by a window manager reaches Qt only as an event.
        QCOMPARE(rp::serverPos(s.window.get()), QPoint(550, 440));
        QCOMPARE(s.window->pos(), QPoint(550, 440));
        QVERIFY(s.window->isVisible());
    }

    void buttonStillClicks_data() { addSubjects(); }
    void buttonStillClicks()
    {
        QFETCH(int, subject);
        Scene s = makeScene(Subject(subject));
        QVERIFY(showAndSettle(s.window.get()));
        // The spy has to be connected before the click, or the signal would be missed.
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        QVERIFY(rp::click(s.button, s.button->rect().center()));
        // The click comes back from the server through the event loop, so the count is retried and
        // not read once.
        QTRY_COMPARE(clicked.count(), 1);
        // A press on the button must not be taken for the start of a drag.
        QCOMPARE(rp::serverPos(s.window.get()), QPoint(600, 400));
    }
};

QTEST_MAIN(WindowDragTest)
#include "test_window_drag.moc"
