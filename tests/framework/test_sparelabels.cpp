// The spare labels and animations: the marquee, the rotating notice line,
// the click label, the two background panels and the frame animation.
#include "framework/TextTicker.h"
#include "framework/Windowanimation.h"
#include "framework/labelnote.h"
#include "framework/myLabel.h"
#include "framework/myWidget.h"
#include "platform/Fonts.h"

#include "Painted.h"
#include "SiteSettings.h"
#include "UrlCatcher.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using testsupport::painted;

namespace {

// Steps until the marquee starts over; -1 when it never does.
int stepsToStartOver(TextTicker& ticker)
{
    // Calls advance() directly and does not wait for the timer. No events are processed in
    // between, so these calls alone move the marquee. The limit ends the loop if the step never
    // returns to 0.
    for (int steps = 1; steps < 10000; ++steps) {
        ticker.advance();
        if (ticker.step() == 0)
            return steps;
    }
    return -1;
}

} // namespace

class TestSpareLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    void tickerStartsOverAfterItsWidth();
    void tickerMovesThroughItsTexts();
    void tickerWithoutTexts();
    void noteRotates();
    void noteWithOneText();
    void noteRestartKeepsTheLastText();
    void notePositionIsShared();
    void notePressOpensTheNoticePage();
    void clickLabel();
    void panels();
    void frameAnimation();
};

void TestSpareLabels::tickerStartsOverAfterItsWidth()
{
    TextTicker ticker;
    QCOMPARE(ticker.minimumSize(), QSize(150, 40));
    // The width decides when the marquee starts over, so it is fixed before the steps are counted.
    ticker.resize(150, 40);
    QCOMPARE(ticker.characterWidth(), ticker.fontMetrics().horizontalAdvance("a"));
    QVERIFY(ticker.characterWidth() > 0);
    ticker.setTickerText("云端畅玩，即开即玩");
    // The first step past the width, e.g. 22 x 7 = 154 > 150.
    QCOMPARE(stepsToStartOver(ticker), 150 / ticker.characterWidth() + 1);
    QCOMPARE(ticker.tickerText(), QString("云端畅玩，即开即玩"));
    // The timer is reached as a child of the ticker, so it must keep the ticker as its parent.
    QTimer* timer = ticker.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 200);
}

void TestSpareLabels::tickerMovesThroughItsTexts()
{
    TextTicker ticker;
    ticker.resize(150, 40);
    // The first text is shown at once; the following ones appear each time the marquee starts
    // over.
    ticker.setTexts({"A", "B", "C"});
    QCOMPARE(ticker.tickerText(), QString("A"));
    QStringList shown;
    // Four rounds over three texts also show the wrap from the last one back to the first.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(stepsToStartOver(ticker) > 0);
        shown << ticker.tickerText();
    }
    QCOMPARE(shown, (QStringList{"B", "C", "A", "B"}));
    // Painting part-way, and with more steps than characters, is sound.
    ticker.advance();
    ticker.advance();
    QVERIFY(!painted(ticker).isNull());
}

void TestSpareLabels::tickerWithoutTexts()
{
    TextTicker ticker;
    ticker.resize(150, 40);
    // A text set alone, without a list, must survive starting over.
    ticker.setTickerText("只有一条");
    QVERIFY(stepsToStartOver(ticker) > 0);
    QVERIFY(stepsToStartOver(ticker) > 0);
    QCOMPARE(ticker.tickerText(), QString("只有一条"));
    // An empty list clears the text, and stepping and painting must then still work with nothing
    // to show.
    ticker.setTexts({});
    QCOMPARE(ticker.tickerText(), QString());
    QVERIFY(stepsToStartOver(ticker) > 0);
    QVERIFY(!painted(ticker).isNull());
}

void TestSpareLabels::noteRotates()
{
    labelnote note;
    QCOMPARE(note.timer()->interval(), 2000);
    QVERIFY(note.timer()->isActive());
    note.addText("A");
    note.addText("B");
    note.addText("C");
    // The position is shared and kept; bring it to the first text.
    for (int i = 0; i < 3 && note.text() != "A"; ++i)
        note.myrun();
    QCOMPARE(note.text(), QString("A"));
    QStringList shown;
    // myrun() is called directly, so the test does not wait two seconds for each text.
    for (int i = 0; i < 4; ++i) {
        note.myrun();
        shown << note.text();
    }
    QCOMPARE(shown, (QStringList{"B", "C", "A", "B"}));
}

void TestSpareLabels::noteWithOneText()
{
    labelnote note;
    note.addText("唯一");
    // With a single text every position leads to the same one, wherever the shared position
    // stands.
    for (int i = 0; i < 3; ++i) {
        note.myrun();
        QCOMPARE(note.text(), QString("唯一"));
    }
}

void TestSpareLabels::noteRestartKeepsTheLastText()
{
    labelnote note;
    note.addText("旧的");
    note.myrun();
    // The restart empties the list of texts but leaves the label as it is: the runs below find
    // nothing to show and change nothing.
    note.restart();
    QVERIFY(note.timer()->isActive());
    QCOMPARE(note.timer()->interval(), 2000);
    note.myrun();
    note.myrun();
    QCOMPARE(note.text(), QString("旧的"));
    // One run is enough to show the new text, as the old one is no longer part of the rotation.
    note.addText("新的");
    note.myrun();
    QCOMPARE(note.text(), QString("新的"));
}

void TestSpareLabels::notePositionIsShared()
{
    labelnote first;
    labelnote second;
    // Other tests have already moved the shared position, so only the difference is compared: two
    // runs on two labels add 2.
    const int before = labelnote::rotationPosition();
    first.myrun();
    second.myrun(); // neither has texts: the position only grows
    QCOMPARE(labelnote::rotationPosition(), before + 2);
}

void TestSpareLabels::notePressOpensTheNoticePage()
{
    // Must exist before the click, so that the address is recorded.
    testsupport::UrlCatcher catcher;
    labelnote note;
    // A right click opens the page too, and the list compared below allows it to be opened only
    // once.
    QTest::mouseClick(&note, Qt::RightButton);
    QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral(LUMORA_SITE_URL "/post"))}));
}

void TestSpareLabels::clickLabel()
{
    myLabel label;
    QSignalSpy clicked(&label, &myLabel::labelSignal);
    // The signal belongs to the release, so nothing may be sent at the press.
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestSpareLabels::panels()
{
    const QImage backdrop(":/ui/connect_bg.png");
    QCOMPARE(backdrop.size(), QSize(1846, 340));
    myWidget panel;
    // Larger than the 1846 x 340 backdrop in both directions, so the margins come to 77 and 80
    // pixels.
    panel.resize(2000, 500);
    const QImage image = painted(panel);
    // The backdrop at its natural size, centred (integer halves) over the stretched one.
    const QPoint corner((2000 - 1846) / 2, (500 - 340) / 2);
    // The two opposite corners, the middle and one other point together show that the backdrop is
    // neither scaled nor shifted.
    for (const QPoint& p : {QPoint(923, 170), QPoint(0, 0), QPoint(1845, 339), QPoint(700, 120)})
        QCOMPARE(image.pixelColor(corner + p), backdrop.pixelColor(p));

    myWidget2 plain;
    plain.resize(50, 50);
    const QImage empty = painted(plain);
    // Samples every seventh pixel, 8 x 8 points, which is enough to find a painted background.
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 7)
            QCOMPARE(empty.pixelColor(x, y).alpha(), 0);
}

void TestSpareLabels::frameAnimation()
{
    Windowanimation first;
    Windowanimation second;
    QTimer* timer = first.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 50);
    first.setText("x");
    // The frame number is shared by all instances and may have been moved already, so the expected
    // pictures are worked out from its present value.
    const int f = Windowanimation::frameNumber();
    first.myrun();
    QCOMPARE(first.text(), QString());
    QCOMPARE(first.styleSheet(), QStringLiteral("background-image:url(:/ui/%1.png)").arg(f + 1));
    // The second advances the first's sequence.
    second.myrun();
    // The number wraps after seven: with f at 6 the first label shows 7.png and the second 1.png.
    QCOMPARE(second.styleSheet(), QStringLiteral("background-image:url(:/ui/%1.png)").arg((f + 1) % 7 + 1));
    QStringList seen;
    for (int i = 0; i < 7; ++i) {
        first.myrun();
        seen << first.styleSheet();
    }
    // removeDuplicates leaves seven entries only if all the frames differ. Sorting as text puts 1
    // first and 7 last, which works because the numbers have one digit.
    seen.sort();
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 7); // a full cycle of seven frames
    QCOMPARE(seen.first(), QString("background-image:url(:/ui/1.png)"));
    QCOMPARE(seen.last(), QString("background-image:url(:/ui/7.png)"));
}

QTEST_MAIN(TestSpareLabels)
#include "test_sparelabels.moc"
