// What the screen shows while the main window is dimmed and while its
// translucent pop-ups are open, with and without a compositing manager (the
// run tells which: LUMORA_TEST_COMPOSITOR). Pixels are read from a grab of
// the whole screen, as a user would see them.
#include "framework/Lackofbalance.h"
#include "framework/MaskWidget.h"
#include "framework/TranslucentWindows.h"
#include "framework/setwindow.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "platform/Compositing.h"
#include "platform/Fonts.h"

#include "PictureSamples.h"
#include "RealPointer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QtTest>

namespace {

QImage grabScreen(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int lightness(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

// Of the pixels bright enough to tell, the share whose every channel is
// `factor` of what it was, within `slack`.
double shareScaled(const QImage& before, const QImage& after, double factor, int slack)
{
    int counted = 0;
    int scaled = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            if (lightness(was) < 40)
                continue;
            const QRgb now = after.pixel(x, y);
            ++counted;
            scaled += qAbs(qRed(now) - factor * qRed(was)) <= slack
                      && qAbs(qGreen(now) - factor * qGreen(was)) <= slack
                      && qAbs(qBlue(now) - factor * qBlue(was)) <= slack;
        }
    }
    return counted ? double(scaled) / counted : 0;
}

double shareBlack(const QImage& image)
{
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += lightness(image.pixel(x, y)) <= 4;
    return double(black) / (image.width() * image.height());
}

QRect onScreen(QWidget* window)
{
    return QRect(testsupport::realpointer::serverPos(window), window->size());
}

} // namespace

class TestBrevantaDimming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logInDialogDimsThePage();
    void noticeDimsThePage();
    void accountDropDownHasNoBlackBox();
    void lowBalancePromptHasNoBlackBox();

private:
    // The title strip, above any dialog and fed by no reply, once it is still.
    QRect titleStrip(QImage& still);
    // 70 % black over the page leaves 30 % of every colour: dimmed, not black.
    void expectDimmed(const QRect& strip, const QImage& before);

    bool composited = false;
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaDimming::initTestCase()
{
    platform::installFontSubstitutions();
    // As the program's entry does.
    shapeTranslucentWindows();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    composited = qgetenv("LUMORA_TEST_COMPOSITOR") == "1";
    // The manager may still be taking its selection when the test starts.
    QTRY_COMPARE_WITH_TIMEOUT(platform::compositingManagerRuns(), composited, 30000);
}

void TestBrevantaDimming::init()
{
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(fixture.settle());
}

void TestBrevantaDimming::cleanup()
{
    delete window->phoneLoginWidget();
    window.reset();
}

QRect TestBrevantaDimming::titleStrip(QImage& still)
{
    QRect strip = onScreen(window.get());
    strip.setHeight(60);
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((still = grabScreen(strip)) == grabScreen(strip), 30000);
        QVERIFY2(shareScaled(still, still, 1, 0) > 0, "nothing bright enough to tell dimmed from black");
    }();
    return strip;
}

void TestBrevantaDimming::expectDimmed(const QRect& strip, const QImage& before)
{
    QImage after;
    QTRY_VERIFY2_WITH_TIMEOUT(shareScaled(before, after = grabScreen(strip), 0.3, 12) > 0.9,
                              qPrintable(QStringLiteral("%1 of the page dimmed, %2 black")
                                             .arg(shareScaled(before, after, 0.3, 12))
                                             .arg(shareBlack(after))),
                              30000);
}

void TestBrevantaDimming::logInDialogDimsThePage()
{
    QImage before;
    const QRect strip = titleStrip(before);
    if (QTest::currentTestFailed())
        return;

    window->on_login_main();
    QVERIFY(window->phoneLoginWidget() && window->phoneLoginWidget()->isVisible());
    QVERIFY(window->windowMask->isVisible());
    // With a manager the layer is a window of its own as it always was;
    // without one it is a child of the page.
    QCOMPARE(window->windowMask->isChildLayer(), !composited);
    QCOMPARE(window->windowMask->isWindow(), composited);

    expectDimmed(strip, before);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(grabScreen(onScreen(window.get())).save(QStringLiteral("dimmed.png")));

    // The layer follows the window's size, and goes once the dialog has.
    window->resize(window->width() - 40, window->height() - 30);
    QTRY_COMPARE(window->windowMask->size(), window->size());
    window->phoneLoginWidget()->hide();
    QTRY_VERIFY(window->windowMask->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(shareScaled(before, grabScreen(strip), 1, 12) > 0.9, 30000);
}

// The notice box brings the application's mask along, which dims the page as
// the log-in dialog's layer does; bare, from inside the window.
void TestBrevantaDimming::noticeDimsThePage()
{
    QImage before;
    const QRect strip = titleStrip(before);
    if (QTest::currentTestFailed())
        return;

    window->showNoticeDialog({}, QStringLiteral("验证码已发送"));
    auto* notice = window->findChild<QWidget*>(QStringLiteral("frmTest"));
    QVERIFY(notice && notice->isVisible());
    MaskWidget* mask = MaskWidget::instance();
    QVERIFY(mask->isCovering());
    QCOMPARE(mask->isVisible(), composited);
    expectDimmed(strip, before);
    if (QTest::currentTestFailed())
        return;

    notice->close();
    QTRY_VERIFY(!mask->isCovering());
    QTRY_VERIFY_WITH_TIMEOUT(shareScaled(before, grabScreen(strip), 1, 12) > 0.9, 30000);
}

void TestBrevantaDimming::accountDropDownHasNoBlackBox()
{
    window->on_pushSetup();
    setwindow* popup = window->accountPopup;
    QVERIFY(popup && popup->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(popup->testAttribute(Qt::WA_TranslucentBackground));
    const QRect area(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    QImage shown;
    QTRY_VERIFY2_WITH_TIMEOUT(shareBlack(shown = grabScreen(area)) < 0.01,
                              qPrintable(QStringLiteral("%1 black").arg(shareBlack(shown))), 30000);
    // Without a compositing manager the window is cut to its panel: around
    // it the page shows, neither black nor a plate of the panel's colour.
    const QWidget* panel = popup->ui.widget;
    const QRect panelArea(panel->mapTo(popup, QPoint(0, 0)), panel->size());
    QVERIFY(!panelArea.contains(popup->rect().bottomRight()));
    QCOMPARE(popup->mask().isEmpty(), composited);
    if (!composited)
        QVERIFY(!popup->mask().contains(popup->rect().bottomRight()));
    popup->hide();
}

void TestBrevantaDimming::lowBalancePromptHasNoBlackBox()
{
    window->show_balance();
    Lackofbalance* prompt = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Lackofbalance*>(top))
            prompt = found;
    QVERIFY(prompt && prompt->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    QCOMPARE(prompt->testAttribute(Qt::WA_TranslucentBackground), composited);
    if (!composited) {
        const QRect area(prompt->mapToGlobal(QPoint(0, 0)), prompt->size());
        const QColor rim(0xa8, 0x7a, 0x0c);
        QImage shown;
        // The rounded plate's corners show its rim colour, not black.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::nearColour((shown = grabScreen(area)).pixel(1, 1), rim), 30000);
        QVERIFY(testsupport::nearColour(shown.pixel(shown.width() - 2, 1), rim));
        QVERIFY2(shareBlack(shown) < 0.01, qPrintable(QString::number(shareBlack(shown))));
    }
    prompt->close();
}

QTEST_MAIN(TestBrevantaDimming)
#include "test_brevanta_dimming.moc"
