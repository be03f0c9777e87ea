/*
 * Checks which part of a frameless window a screen point hits: a resize border, the draggable
 * caption or nothing special. Each case fills a HitTestInput with the window's edges, the point
 * and, where needed, a title bar, then compares what frameHitTest() returns. The table-driven
 * cases use real widgets, because the caption answer depends on what lies under the point; the
 * border cases with negative coordinates or a wider band need only numbers. Borders are decided
 * before the title bar, so a point outside an active band falls through to the caption test. No
 * window is ever shown: positions come from setGeometry() alone.
 */
#include "platform/FramelessHitTest.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using platform::HitCode;

// Lets HitCode values be stored in the test tables as a column type and fetched back.
Q_DECLARE_METATYPE(platform::HitCode)

// A 400 x 300 window at (100, 50) with a 60-pixel title bar holding a button,
// an ignored label and a probe whose left edge is at global x = 201.
class HitTestTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so every row gets fresh widgets, which cleanup() deletes again.
    void init()
    {
        window = new QWidget;
        window->setGeometry(100, 50, 400, 300);
        titleBar = new QWidget(window);
        titleBar->setGeometry(0, 0, 400, 60);
        button = new QPushButton(titleBar);
        button->setGeometry(300, 10, 60, 30);
        ignored = new QLabel(titleBar);
        ignored->setGeometry(10, 10, 80, 30);
        probe = new QWidget(titleBar);
        probe->setGeometry(101, 0, 50, 60);
    }
    // Deleting the window is enough: the title bar is its child, and the button, label and probe
    // are children of the title bar.
    void cleanup() { delete window; }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("resizeable");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<HitCode>("expected");

        // Gives the columns in the order they were added: point, resizeable, horizontal, vertical,
        // ratio, expected code. A swap among the three flags would still compile.
        auto row = [](const char* name, QPoint p, bool r, bool h, bool v, double ratio, HitCode code) {
            QTest::newRow(name) << p << r << h << v << ratio << code;
        };
        // Title bar.
        row("free title area", {260, 60}, false, true, true, 1.0, platform::HitCaption);
        row("ignored child", {120, 70}, false, true, true, 1.0, platform::HitCaption);
        row("button keeps its clicks", {410, 70}, false, true, true, 1.0, platform::HitNone);
        // The title bar is 60 pixels high from global y = 50, so it covers rows 50 to 109, and 110
        // is the first row below it.
        row("last title row", {260, 109}, false, true, true, 1.0, platform::HitCaption);
        row("below the title bar", {260, 110}, false, true, true, 1.0, platform::HitNone);
        row("outside the window", {600, 60}, false, true, true, 1.0, platform::HitNone);
        // Not resizeable: edges fall through to the title-bar test.
        row("fixed base, left edge", {100, 60}, false, true, true, 1.0, platform::HitCaption);
        row("fixed base, corner", {100, 50}, false, true, true, 1.0, platform::HitCaption);
        row("fixed base, bottom edge", {260, 349}, false, true, true, 1.0, platform::HitNone);
        // Resizeable both ways; band width 5.
        row("left band", {104, 200}, true, true, true, 1.0, platform::HitLeft);
        row("just right of left band", {105, 200}, true, true, true, 1.0, platform::HitNone);
        // The right edge is exclusive: with right = 500 and a band of 5, the band covers x = 495
        // to 499, and 500 is already outside.
        row("right band starts at right - b", {495, 200}, true, true, true, 1.0, platform::HitRight);
        row("right edge itself is outside", {500, 200}, true, true, true, 1.0, platform::HitNone);
        row("top band", {260, 50}, true, true, true, 1.0, platform::HitTop);
        row("bottom band", {260, 349}, true, true, true, 1.0, platform::HitBottom);
        row("top-left corner", {101, 51}, true, true, true, 1.0, platform::HitTopLeft);
        row("top-right corner", {499, 54}, true, true, true, 1.0, platform::HitTopRight);
        // Row 345 is the first of the bottom band, 345 to 349, so this corner is tested at its
        // inner limit.
        row("bottom-left corner", {100, 345}, true, true, true, 1.0, platform::HitBottomLeft);
        row("bottom-right corner", {499, 349}, true, true, true, 1.0, platform::HitBottomRight);
        // Only one axis resizeable.
        row("equal heights: top band is title", {260, 50}, true, true, false, 1.0, platform::HitCaption);
        // Both bands contain the point, but with vertical resizing off the corner shrinks to the
        // one side that can still move.
        row("equal heights: corner is side", {101, 51}, true, true, false, 1.0, platform::HitLeft);
        row("equal widths: corner is top", {101, 51}, true, false, true, 1.0, platform::HitTop);
        // (1, 10) in the window is left of the ignored label, which starts at x = 10, so the bare
        // title bar answers.
        row("equal widths: left band is title", {101, 60}, true, false, true, 1.0, platform::HitCaption);
        row("equal sizes: corner is title", {101, 51}, true, false, false, 1.0, platform::HitCaption);
        // Device pixels at ratio 1.5 are truncated to logical pixels.
        row("ratio 1.5 truncates onto free area", {301, 151}, false, true, true, 1.5, platform::HitCaption);
        row("ratio 1.5 next pixel is the probe", {302, 151}, false, true, true, 1.5, platform::HitNone);
    }

    void hitTest()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, resizeable);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(double, ratio);
        QFETCH(HitCode, expected);

        platform::HitTestInput in;
        in.screenPos = point;
        // The edges are in device pixels like the point: at ratio 1.5 they are 150, 75, 750 and
        // 525. The title bar's geometry stays in logical pixels.
        in.left = int(100 * ratio);
        in.top = int(50 * ratio);
        in.right = int(500 * ratio);
        in.bottom = int(350 * ratio);
        in.resizeable = resizeable;
        in.horizontallyResizeable = horizontal;
        in.verticallyResizeable = vertical;
        in.devicePixelRatio = ratio;
        in.titleBar = titleBar;
        in.ignoreList = {ignored};
        QCOMPARE(platform::frameHitTest(in), expected);
    }

    void negativeCoordinatesWork()
    {
        // A window left of and above the primary screen.
        platform::HitTestInput in;
        in.left = -800;
        in.top = -600;
        in.right = -400;
        in.bottom = -300;
        in.resizeable = in.horizontallyResizeable = in.verticallyResizeable = true;
        // Two pixels in from the left edge at -800, and halfway between top and bottom, so only
        // the left band applies.
        in.screenPos = {-798, -450};
        QCOMPARE(platform::frameHitTest(in), platform::HitLeft);
        // The bands at the far edges are x = -405 to -401 and y = -305 to -301; the point lies in
        // both.
        in.screenPos = {-402, -302};
        QCOMPARE(platform::frameHitTest(in), platform::HitBottomRight);
        in.screenPos = {-600, -450};
        QCOMPARE(platform::frameHitTest(in), platform::HitNone);
    }

    void noTitleBarAnswersNothing()
    {
        platform::HitTestInput in;
        in.left = 100;
        in.top = 50;
        in.right = 500;
        in.bottom = 350;
        // The same point is caption in the "free title area" row; here no title bar is set.
        in.screenPos = {260, 60};
        QCOMPARE(platform::frameHitTest(in), platform::HitNone);
    }

    void widerBandReachesFurther()
    {
        platform::HitTestInput in;
        in.left = 100;
        in.top = 50;
        in.right = 500;
        in.bottom = 350;
        in.resizeable = in.horizontallyResizeable = in.verticallyResizeable = true;
        // Replaces the default width of 5 that the other cases rely on: the left band now covers x
        // = 100 to 107.
        in.borderWidth = 8;
        in.screenPos = {107, 200};
        QCOMPARE(platform::frameHitTest(in), platform::HitLeft);
        in.screenPos = {108, 200};
        QCOMPARE(platform::frameHitTest(in), platform::HitNone);
    }

    // The title bar sits on a stack's page that is not current: its rectangle
    // still marks the caption, but what lies there is the current page's.
    // Window at (100, 50); caption rectangle (50, 50, 300, 100) in it.
    void titleBarOnAnotherPage_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<HitCode>("expected");
        // The hidden button covers global (160, 110) to (209, 139), so the point is on it. The
        // current page's panel starts only at y = 130, which leaves bare page here.
        QTest::newRow("page background over the hidden bar's button")
            << QPoint(170, 120) << platform::HitCaption;
        QTest::newRow("bare point of the current panel") << QPoint(430, 190) << platform::HitCaption;
        QTest::newRow("plain frame of the current page") << QPoint(160, 180) << platform::HitCaption;
        QTest::newRow("ignored widget of the current page") << QPoint(350, 185) << platform::HitCaption;
        QTest::newRow("label of the current page") << QPoint(220, 150) << platform::HitNone;
        QTest::newRow("button of the current page") << QPoint(360, 150) << platform::HitNone;
        // The panel reaches down to y = 289, but the caption rectangle ends at y = 199.
        QTest::newRow("panel below the caption rectangle") << QPoint(300, 250) << platform::HitNone;
    }
    void titleBarOnAnotherPage()
    {
        QFETCH(QPoint, point);
        QFETCH(HitCode, expected);

        QWidget top;
        top.setGeometry(100, 50, 400, 300);
        auto* stack = new QStackedWidget(&top);
        stack->setGeometry(0, 0, 400, 300);
        auto* barPage = new QWidget;
        auto* bar = new QWidget(barPage);
        bar->setGeometry(50, 50, 300, 100);
        (new QPushButton(bar))->setGeometry(10, 10, 50, 30);
        auto* page = new QWidget;
        auto* panel = new QWidget(page);
        panel->setGeometry(40, 80, 320, 160);
        (new QLabel(QStringLiteral("text"), panel))->setGeometry(60, 10, 100, 20);
        (new QPushButton(panel))->setGeometry(200, 10, 80, 30);
        (new QFrame(panel))->setGeometry(10, 40, 40, 30);
        auto* ignoredLabel = new QLabel(panel);
        ignoredLabel->setGeometry(200, 45, 60, 20);
        // The stack takes ownership of both pages here, and goes itself with the window on the
        // test's stack.
        stack->addWidget(barPage);
        stack->addWidget(page);
        // The page added first becomes current by itself, so the bar's page has to be switched
        // away from explicitly.
        stack->setCurrentWidget(page);
        // With no window shown, the layout cannot be relied on to size the pages, least of all the
        // one that is not current; the coordinates in the table assume that both fill the stack.
        barPage->setGeometry(stack->rect());
        page->setGeometry(stack->rect());

        platform::HitTestInput in;
        in.screenPos = point;
        in.left = 100;
        in.top = 50;
        in.right = 500;
        in.bottom = 350;
        in.titleBar = bar;
        in.ignoreList = {ignoredLabel};
        QCOMPARE(platform::frameHitTest(in), expected);
    }

private:
    QWidget* window = nullptr;
    QWidget* titleBar = nullptr;
    QPushButton* button = nullptr;
    QLabel* ignored = nullptr;
    QWidget* probe = nullptr;
};

QTEST_MAIN(HitTestTest)
#include "test_hittest.moc"
