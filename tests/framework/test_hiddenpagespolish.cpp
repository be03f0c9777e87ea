/*
 * Checks that widgets on hidden pages of a QStackedWidget stay unpolished until their page is
 * shown, and that they are polished by the time they receive their show event. Form builds a
 * window with a three-page stack whose last page holds a two-page stack, then calls settle() on
 * its HiddenPagesPolish. The tests switch pages before or after showing the window and look at the
 * labels through polished() and the font size ShowRecorder noted. The style sheet's 31 pixels are
 * the mark by which both tell that the style has reached a label.
 */
#include "framework/HiddenPagesPolish.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Keeps the font size it had when it was first shown.
class ShowRecorder : public QLabel
{
public:
    using QLabel::QLabel;
    // Stays at -1 until the first show event, so a label that was never shown cannot pass for one
    // shown at 31.
    int pixelSizeAtShow = -1;

protected:
    void showEvent(QShowEvent* event) override
    {
        // Later shows leave the value alone. A label first shown with the wrong font keeps that
        // evidence even if it is styled afterwards.
        if (pixelSizeAtShow < 0)
            pixelSizeAtShow = font().pixelSize();
        QLabel::showEvent(event);
    }
};

// Asks for Qt's polished flag and for the style sheet's font size together, so a flag without the
// font it should bring does not count.
bool polished(const QWidget* widget)
{
    return widget->testAttribute(Qt::WA_WState_Polished) && widget->font().pixelSize() == 31;
}

// A window as a generated form builds it: each stack shows its first page
// as it is added (Qt polishes that page then), then the form picks the
// current page; one page holds a stack of its own.
struct Form
{
    // Parents every widget and the HiddenPagesPolish object below, so the pointers are valid as
    // long as the form lives.
    QWidget window;
    QLabel* outside = nullptr;
    QStackedWidget* stack = nullptr;
    QStackedWidget* inner = nullptr;
    ShowRecorder* labels[3] = {};
    ShowRecorder* innerLabels[2] = {};

    Form(int current, int innerCurrent)
    {
        // Set before any label exists, so a label is styled with this rule whenever it is
        // polished.
        window.setStyleSheet(QStringLiteral("QLabel { font-size: 31px; }"));
        // Created before the stacks and pages, and told to settle only when they are complete.
        auto* polish = new HiddenPagesPolish(&window);
        auto* layout = new QVBoxLayout(&window);
        outside = new QLabel(QStringLiteral("title"), &window);
        layout->addWidget(outside);
        stack = new QStackedWidget(&window);
        layout->addWidget(stack);
        for (int i = 0; i < 3; ++i) {
            auto* page = new QWidget(stack);
            auto* pageLayout = new QVBoxLayout(page);
            labels[i] = new ShowRecorder(QStringLiteral("page %1").arg(i), page);
            pageLayout->addWidget(labels[i]);
            // Only the last page gets the inner stack; its labels are therefore behind two stacks,
            // and both must show their page.
            if (i == 2) {
                inner = new QStackedWidget(page);
                pageLayout->addWidget(inner);
                for (int j = 0; j < 2; ++j) {
                    auto* innerPage = new QWidget(inner);
                    innerLabels[j] = new ShowRecorder(QStringLiteral("inner %1").arg(j), innerPage);
                    inner->addWidget(innerPage);
                }
                inner->setCurrentIndex(innerCurrent);
            }
            stack->addWidget(page);
        }
        stack->setCurrentIndex(current);
        // Must come after the last setCurrentIndex of the building, since which pages count as
        // hidden depends on the final choice.
        polish->settle();
    }
};

} // namespace

class HiddenPagesPolishTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheShownPagesArePolished_data()
    {
        QTest::addColumn<int>("current");
        // The first page was shown, and so polished, while the form was built.
        QTest::newRow("a later page current") << 1;
        QTest::newRow("the first page current") << 0;
    }
    void onlyTheShownPagesArePolished()
    {
        QFETCH(int, current);
        Form form(current, 0);
        // What the form's building polished and lies on no hidden page
        // keeps its polish.
        QCOMPARE(polished(form.labels[current]), true);
        form.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        QVERIFY(polished(form.outside));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(polished(form.labels[i]), i == current);
        // The first inner page is current in its own stack, but that stack sits on page 2, which
        // neither row shows.
        QVERIFY(!polished(form.innerLabels[0]));
        QCOMPARE(form.labels[current]->pixelSizeAtShow, 31);
    }

    void aPageIsPolishedBeforeItsWidgetsShow_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("window shown") << true;
        QTest::newRow("window not shown yet") << false;
    }
    void aPageIsPolishedBeforeItsWidgetsShow()
    {
        QFETCH(bool, windowShown);
        Form form(0, 0);
        if (windowShown) {
            form.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        }
        form.stack->setCurrentIndex(1);
        // Checked straight after the switch with no event loop in between, so the polishing has to
        // happen within setCurrentIndex itself.
        QVERIFY(polished(form.labels[1]));
        // With the window still hidden the label receives no show event, so there is no recorded
        // size to compare.
        if (windowShown)
            QCOMPARE(form.labels[1]->pixelSizeAtShow, 31);
        QVERIFY(!polished(form.labels[2]));
    }

    void aPageWithinAHiddenPageWaitsForItsOwnShowing()
    {
        Form form(0, 0);
        form.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        form.stack->setCurrentIndex(2);
        QVERIFY(polished(form.labels[2]));
        // Showing page 2 also shows the inner stack's current page, so label 0 inside is polished
        // along with it, while inner label 1 waits for its own turn.
        QVERIFY(polished(form.innerLabels[0]));
        QCOMPARE(form.innerLabels[0]->pixelSizeAtShow, 31);
        QVERIFY(!polished(form.innerLabels[1]));
        form.inner->setCurrentIndex(1);
        QVERIFY(polished(form.innerLabels[1]));
        QCOMPARE(form.innerLabels[1]->pixelSizeAtShow, 31);
    }

    void anInnerPageMadeCurrentWithinAHiddenPageWaitsForIt()
    {
        Form form(0, 0);
        form.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        // The inner stack changes its page while page 2, which holds it, is hidden. Nothing
        // becomes visible, so neither the new inner page nor page 2 may be polished yet.
        form.inner->setCurrentIndex(1);
        QVERIFY(!polished(form.innerLabels[1]));
        QVERIFY(!polished(form.labels[2]));
        form.stack->setCurrentIndex(2);
        QVERIFY(polished(form.labels[2]));
        // Showing the outer page uses the inner choice made meanwhile: inner label 1 is polished
        // and inner label 0 still is not.
        QVERIFY(polished(form.innerLabels[1]));
        QCOMPARE(form.innerLabels[1]->pixelSizeAtShow, 31);
        QVERIFY(!polished(form.innerLabels[0]));
        form.inner->setCurrentIndex(0);
        QVERIFY(polished(form.innerLabels[0]));
        QCOMPARE(form.innerLabels[0]->pixelSizeAtShow, 31);
    }

    void aPageShownAsTheWindowShowsIsPolished()
    {
        // The form leaves page 1 current; the window changes its mind before it shows.
        Form form(1, 0);
        // settle() has already run with page 1 current, so this switch comes between settling and
        // the first show.
        form.stack->setCurrentIndex(2);
        form.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        QVERIFY(polished(form.labels[2]));
        QVERIFY(polished(form.innerLabels[0]));
        QCOMPARE(form.labels[2]->pixelSizeAtShow, 31);
        // Page 0 was shown while the stack was being filled, yet it was not the current page at
        // the end, so it must be left without its polish.
        QVERIFY(!polished(form.labels[0]));
    }
};

QTEST_MAIN(HiddenPagesPolishTest)
#include "test_hiddenpagespolish.moc"
