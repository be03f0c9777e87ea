/*
 * Checks the membership widgets: the selectable price card, the progress bar, the picture card and
 * the badge. Painting tests set a widget's state first, then have PaintRecorder paint it and
 * compare the recorded pictures and texts with the expected ones, so no window has to be shown.
 * The card press test instead shows a host window, sends real mouse events and compares the global
 * selection that the press leaves behind. Expected pictures are loaded from the same resource
 * names that the size test checks.
 */
#include "PaintRecorder.h"
#include "SelectionSnapshot.h"

#include "TestSupport.h"
#include "framework/VIPRadioButton.h"
#include "framework/VIPpar.h"
#include "framework/vipbtn.h"
#include "framework/vipcontrols.h"
#include "platform/Fonts.h"

#include <QBitmap>
#include <QtTest>

namespace {

// Both sides are brought to one format first, because QImage treats images of different formats as
// unequal even when they look the same.
bool samePicture(const PaintedPicture& painted, const QString& name)
{
    return painted.image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
           == QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One line of text a card is expected to paint. The rows fill it by position, so the order of the
// fields matters.
struct Text
{
    QString text;
    QString colour;
    int pointSize;
    int weight;
    // In widget coordinates; cardPaints() accepts a deviation of one pixel in each direction.
    QPointF centre;
};

} // namespace

// Lets the list travel through a test data column and QFETCH. It has to stand outside the unnamed
// namespace and ahead of the first use of the type.
Q_DECLARE_METATYPE(QList<Text>)

class VipWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests, so text is laid out with the substitutions already in place.
    void initTestCase() { platform::installFontSubstitutions(); }

    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("progress groove") << ":/ui/VIPyellow2.png" << QSize(200, 12);
        QTest::newRow("progress fill") << ":/ui/VIPyellow1.png" << QSize(200, 12);
        QTest::newRow("card") << ":/ui/Recharge_cz1.png" << QSize(110, 40);
        QTest::newRow("card chosen") << ":/ui/Recharge_cz2.png" << QSize(110, 40);
    }
    void picturesHaveTheirSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Nothing reads this bar. It is built for what its construction sets up, and so must come
        // before the first picture is looked up by name.
        VIPpar registersResources;
        QCOMPARE(QImage(name).size(), size);
    }

    void cardPressWritesSelection_data()
    {
        QTest::addColumn<QVariantList>("data");
        QTest::addColumn<bool>("checkedBefore");
        QTest::addColumn<int>("button");
        QTest::addColumn<QVariantMap>("changes");
        // Lists the selection values a press should write. The activity type and the money line
        // flag are the same in every row; only the amount to pay, the base amount and the worth
        // vary.
        const auto changes = [](const char* money, const char* base, int worth) {
            return QVariantMap{{"g_payMoney", money},
                               {"g_payBaseAmount", base},
                               {"g_payWorth", worth},
                               {"g_payActivityType", "0"},
                               {"flag:moneyLine", true}};
        };
        // The six values go to setData() in this order. The third is the card's amount, the second
        // its first top-up value and the last the offer price.
        QTest::newRow("VIP card as the main window fills it")
            << QVariantList{2, 0, "300", "5", "5", "300"} << false << int(Qt::LeftButton)
            << changes("300", "300", 0);
        // The card is checked already, so no toggle follows, yet the press must write the
        // selection again.
        QTest::newRow("chosen card pressed again") << QVariantList{2, 0, "1000", "9", "9", "1000"} << true
                                                   << int(Qt::LeftButton) << changes("1000", "1000", 0);
        // With a first top-up value of 1 the last entry is what gets paid: 30 to pay, while the
        // base amount stays 50 and the worth becomes 1.
        QTest::newRow("first top-up pays the offer") << QVariantList{1, 1, "50", "", "x", "30"} << false
                                                     << int(Qt::LeftButton) << changes("30", "50", 1);
        // With a first top-up value of 0 the last entry, 90, is ignored and 100 is paid. The row
        // also uses the right button, which selects just as the left one does.
        QTest::newRow("coin card pays its amount") << QVariantList{1, 0, "100", "1", "", "90"} << false
                                                   << int(Qt::RightButton) << changes("100", "100", 0);
        // setData() is not called for this row; a press still writes, with empty amounts and a
        // worth of 0.
        QTest::newRow("unfilled card")
            << QVariantList() << false << int(Qt::LeftButton) << changes("", "", 0);
    }
    void cardPressWritesSelection()
    {
        QFETCH(QVariantList, data);
        QFETCH(bool, checkedBefore);
        QFETCH(int, button);
        QFETCH(QVariantMap, changes);
        QWidget host;
        auto* card = new VIPRadioButton(&host);
        auto* sibling = new VIPRadioButton(&host);
        card->resize(110, 40);
        sibling->setGeometry(0, 50, 110, 40);
        // The unfilled row has an empty list, which must not be indexed.
        if (!data.isEmpty())
            card->setData(data[0].toInt(), data[1].toInt(), data[2].toString(), data[3].toString(),
                          data[4].toString(), data[5].toString());
        (checkedBefore ? card : sibling)->setChecked(true);
        host.show();
        // The spies are created after the initial setChecked(), so that only changes made by the
        // press are counted.
        QSignalSpy clicked(card, &QAbstractButton::clicked);
        QSignalSpy toggled(card, &QAbstractButton::toggled);

        const QVariantMap expected = selection::plantedWith(changes);
        // Must be in place before the press, since the card logs its amount while handling the
        // mouse.
        testsupport::MessageCapture capture;
        QTest::mousePress(card, Qt::MouseButton(button), {}, QPoint(50, 20));
        QTest::mouseRelease(card, Qt::MouseButton(button), {}, QPoint(50, 20));
        COMPARE_SELECTION(expected);
        QVERIFY(card->isChecked());
        // The two cards share a parent, and choosing one has to clear the other.
        QVERIFY(!sibling->isChecked());
        // A full press and release emits no clicked(), so code that wants to follow the choice
        // cannot rely on that signal. toggled() does arrive, but only if the card was not chosen
        // before.
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(toggled.count(), checkedBefore ? 0 : 1);
        // Exactly one such line is expected, the paid amount followed by the underscores. For the
        // unfilled card it is the underscores alone.
        QCOMPARE(capture.messages().filter(QStringLiteral("_________")),
                 QStringList{changes.value("g_payMoney").toString() + QStringLiteral("_________")});
    }

    void cardQueries()
    {
        VIPRadioButton card;
        QCOMPARE(card.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!card.reached);
        QCOMPARE(card.firstChargeValue(), 0);
        card.setData(1, 1, QStringLiteral("5"), QString(), QString(), QStringLiteral("1"));
        QCOMPARE(card.selectedAmount(), QStringLiteral("1"));
        QCOMPARE(card.amount(), QStringLiteral("5"));
        QVERIFY(card.isFirstCharge());
        // Only the value 1 counts as a first top-up. With 2 the raw value is still reported, but
        // the selected amount returns from the offer of 1 to the full 5.
        card.setData(1, 2, QStringLiteral("5"), QString(), QString(), QStringLiteral("1"));
        QCOMPARE(card.selectedAmount(), QStringLiteral("5"));
        QCOMPARE(card.firstChargeValue(), 2);
        QVERIFY(!card.isFirstCharge());
    }

    void cardPaints_data()
    {
        QTest::addColumn<QVariantList>("data");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<QList<Text>>("texts");
        // The middle of the 110 by 40 card, where the single line of a VIP card sits.
        const QPointF mid(55, 20);
        QTest::newRow("VIP card") << QVariantList{2, 0, "300", "5", "5", "300"} << false << false
                                  << QList<Text>{{"VIP5", "#efc320", 13, QFont::Normal, mid}};
        QTest::newRow("VIP card chosen") << QVariantList{2, 0, "300", "5", "5", "300"} << true << false
                                         << QList<Text>{{"VIP5", "#cd5b00", 13, QFont::Normal, mid}};
        // Reached wins over chosen for the text colour, while the background is still the chosen
        // picture.
        QTest::newRow("VIP card reached and chosen")
            << QVariantList{2, 0, "300", "5", "5", "300"} << true << true
            << QList<Text>{{"VIP5", "#b9b6af", 13, QFont::Normal, mid}};
        // Without a level there is nothing to write, so not even a bare "VIP" is painted.
        QTest::newRow("VIP card without level")
            << QVariantList{2, 0, "300", "", "", "300"} << false << false << QList<Text>{};
        // Texts are listed in the order they are painted: the coin line at the bottom first, then
        // the title above it. The coins are a hundred times the amount, here 5 to 500.
        QTest::newRow("beginner first top-up")
            << QVariantList{1, 1, "5", "", "", "1"} << false << false
            << QList<Text>{{"500云币", "#f7f3ea", 13, QFont::Normal, {55, 31}},
                           {"新手首充", "#f7f3ea", 13, QFont::Normal, {55, 9}}};
        QTest::newRow("monthly first top-up chosen")
            << QVariantList{1, 1, "50", "", "", "30"} << true << false
            << QList<Text>{{"5000云币", "#cd5b00", 13, QFont::Normal, {55, 31}},
                           {"每月首充", "#cd5b00", 13, QFont::Normal, {55, 9}}};
        QTest::newRow("first top-up reached")
            << QVariantList{1, 1, "50", "", "", "30"} << false << true
            << QList<Text>{{"5000云币", "#b9b6af", 13, QFont::Normal, {55, 31}},
                           {"每月首充", "#b9b6af", 13, QFont::Normal, {55, 9}}};
        // The hourly line is centred far below this small card, as placed for taller ones.
        QTest::newRow("coin card with price line")
            << QVariantList{1, 0, "100", "1", "", "100"} << false << false
            << QList<Text>{{"1.2元/小时", "#aea696", 11, QFont::Thin, {55, 35}},
                           {"10000云币", "#ffbb16", 15, QFont::Thin, {57.5, 12.5}}};
        // Reached greys the coin line only. The price line follows the chosen state, hence #cb5b00
        // here against #aea696 in the row above.
        QTest::newRow("coin card reached keeps the price colour")
            << QVariantList{1, 0, "100", "1", "", "100"} << true << true
            << QList<Text>{{"1.2元/小时", "#cb5b00", 11, QFont::Thin, {55, 35}},
                           {"10000云币", "#b9b6af", 15, QFont::Thin, {57.5, 12.5}}};
        // The empty fourth entry drops the hourly line; the coin line keeps its place and does not
        // move to the middle.
        QTest::newRow("coin card without price line")
            << QVariantList{1, 0, "20", "", "", "20"} << true << false
            << QList<Text>{{"2000云币", "#cd5b00", 15, QFont::Thin, {57.5, 12.5}}};
    }
    void cardPaints()
    {
        QFETCH(QVariantList, data);
        QFETCH(bool, chosen);
        QFETCH(bool, reached);
        QFETCH(QList<Text>, texts);
        VIPRadioButton card;
        card.resize(110, 40);
        card.setData(data[0].toInt(), data[1].toInt(), data[2].toString(), data[3].toString(),
                     data[4].toString(), data[5].toString());
        card.setChecked(chosen);
        card.reached = reached;
        // Records the painting as the card stands now, so data, chosen and reached must all be set
        // before this.
        const auto r = PaintRecorder::of(&card);
        QCOMPARE(r->pictures.size(), 1);
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 110, 40));
        QVERIFY(samePicture(r->pictures[0], chosen ? QStringLiteral(":/ui/Recharge_cz2.png")
                                                   : QStringLiteral(":/ui/Recharge_cz1.png")));
        // The strings are compared as a whole first. QCOMPARE leaves the function on a mismatch,
        // so the loop below cannot index past the end of the recorded texts.
        QStringList expectedTexts;
        for (const Text& t : texts)
            expectedTexts << t.text;
        QCOMPARE(r->textStrings(), expectedTexts);
        for (int i = 0; i < texts.size(); ++i) {
            const PaintedText& painted = r->texts[i];
            QCOMPARE(painted.colour.name(), texts[i].colour);
            QCOMPARE(painted.font.pointSize(), texts[i].pointSize);
            QCOMPARE(painted.font.weight(), texts[i].weight);
            QCOMPARE(painted.font.family(), QStringLiteral("Microsoft YaHei"));
            // One pixel of slack absorbs rounding of the text box, as some expected centres lie on
            // half pixels.
            QVERIFY2(qAbs(painted.box.center().x() - texts[i].centre.x()) <= 1.0, qPrintable(painted.text));
            QVERIFY2(qAbs(painted.box.center().y() - texts[i].centre.y()) <= 1.0, qPrintable(painted.text));
        }
    }

    void progressFill_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("fill");
        QTest::newRow("minimum shows the groove only") << 0 << 100 << 0 << 0;
        QTest::newRow("half is 100 pixels") << 0 << 100 << 50 << 100;
        QTest::newRow("maximum fills the bar") << 0 << 100 << 100 << 200;
        QTest::newRow("fraction truncates") << 0 << 100 << 33 << 66;
        // The fill follows the position within the range, not the bare value: (75 - 50) / (150 -
        // 50) is a quarter, and a quarter of 200 pixels is 50.
        QTest::newRow("offset range") << 50 << 150 << 75 << 50;
        // With equal bounds the range has no width to divide by, so the bar must show the bare
        // groove. The next row checks the same away from zero.
        QTest::newRow("empty range fills nothing") << 0 << 0 << 0 << 0;
        QTest::newRow("equal bounds fill nothing") << 40 << 40 << 40 << 0;
    }
    void progressFill()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, fill);
        VIPpar bar;
        // The defaults are read before setRange() and setValue() replace them.
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 100);
        QCOMPARE(bar.value(), 0);
        bar.resize(200, 12);
        bar.setRange(minimum, maximum);
        bar.setValue(value);
        const auto r = PaintRecorder::of(&bar);
        QVERIFY(r->texts.isEmpty());
        // The groove is painted in every case. At a fill of 0 no second picture is painted at all,
        // not even an empty one.
        QCOMPARE(r->pictures.size(), fill ? 2 : 1);
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 200, 12));
        QVERIFY(samePicture(r->pictures[0], QStringLiteral(":/ui/VIPyellow2.png")));
        if (fill) {
            // The fill is the picture's left part at one-to-one scale.
            QCOMPARE(r->pictures[1].target, QRectF(0, 0, fill, 12));
            QCOMPARE(r->pictures[1].source, QRectF(0, 0, fill, 12));
            QVERIFY(samePicture(r->pictures[1], QStringLiteral(":/ui/VIPyellow1.png")));
        }
    }

    // reset() leaves the value at -1, below the minimum of 0. That must count as no fill and not
    // give a negative width, so the groove is the only picture.
    void progressAfterResetFillsNothing()
    {
        VIPpar bar;
        bar.resize(200, 12);
        bar.setValue(60);
        bar.reset();
        QCOMPARE(bar.value(), -1);
        QCOMPARE(PaintRecorder::of(&bar)->pictures.size(), 1);
    }

    void pictureCardPaints()
    {
        vipcontrols card;
        card.resize(100, 100);
        card.setText(QStringLiteral("专属客服"));
        auto r = PaintRecorder::of(&card);
        QVERIFY(r->pictures.isEmpty());
        QCOMPARE(r->textStrings(), QStringList{QStringLiteral("专属客服")});
        QCOMPARE(r->texts[0].font.pointSize(), 8);
        QCOMPARE(r->texts[0].font.weight(), 63);
        // The expected centre is (45.5, 64) on a card of 100 by 100, so the text lies left of the
        // middle and below it.
        QVERIFY(qAbs(r->texts[0].box.center().x() - 45.5) <= 1.0);
        QVERIFY(qAbs(r->texts[0].box.center().y() - 64) <= 1.0);

        // A path that cannot be loaded must leave the card without a picture, just as if none had
        // been set.
        card.setImagePath(QStringLiteral(":/ui/no-such-picture.png"));
        QVERIFY(PaintRecorder::of(&card)->pictures.isEmpty());

        // The band picture is not in the resources: only the card's picture shows.
        card.setImagePath(QStringLiteral(":/ui/Recharge_cz1.png"));
        r = PaintRecorder::of(&card);
        QCOMPARE(r->pictures.size(), 1);
        // The 110 by 40 picture is drawn into a square of 80 by 80 at the top left, whatever its
        // own proportions.
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 80, 80));
        QVERIFY(samePicture(r->pictures[0], QStringLiteral(":/ui/Recharge_cz1.png")));
    }

    void roundedPixmapIsACircle()
    {
        // A null pixmap gives a null result, so callers can pass on a picture that failed to load.
        QVERIFY(vipcontrols::roundedPixmap(QPixmap(), 10).isNull());
        QPixmap source(50, 30);
        source.fill(Qt::red);
        const QImage round =
            vipcontrols::roundedPixmap(source, 10).toImage().convertToFormat(QImage::Format_ARGB32);
        // The size comes from the radius alone: 10 gives 20 by 20, although the source is 50 by
        // 30.
        QCOMPARE(round.size(), QSize(20, 20));
        QCOMPARE(qAlpha(round.pixel(10, 10)), 255);
        QCOMPARE(QColor(round.pixel(10, 10)), QColor(Qt::red));
        // Besides the four corners, (2, 2) is tested: its pixel centre lies 7.5 from the middle
        // both ways, about 10.6 in a straight line, and so just outside the radius of 10. A result
        // with merely rounded corners would fail there.
        for (const QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19), QPoint(2, 2)})
            QCOMPARE(qAlpha(round.pixel(corner)), 0);
        // These points lie close to the rim but inside it, about 8.5 from the middle, so they must
        // be fully opaque.
        for (const QPoint edge : {QPoint(10, 1), QPoint(1, 10), QPoint(18, 10), QPoint(10, 18)})
            QCOMPARE(qAlpha(round.pixel(edge)), 255);
    }

    // The text is set on a badge that was never shown, and the first painting after that must
    // already carry it.
    void badgeShowsItsTextAtTheNextPaint()
    {
        vipbtn badge;
        QCOMPARE(badge.cursor().shape(), Qt::PointingHandCursor);
        badge.resize(60, 24);
        badge.setBadgeText(QStringLiteral("VIP3"));
        const auto r = PaintRecorder::of(&badge);
        QVERIFY(r->pictures.isEmpty());
        QCOMPARE(r->textStrings(), QStringList{QStringLiteral("VIP3")});
        QCOMPARE(r->texts[0].colour.name(), QStringLiteral("#ffa81d"));
        QCOMPARE(r->texts[0].font.pixelSize(), 12);
        // The text sits slightly off the middle of the 60 by 24 badge, which is (30, 12): one
        // pixel to the right and three down.
        QVERIFY(qAbs(r->texts[0].box.center().x() - 31) <= 1.0);
        QVERIFY(qAbs(r->texts[0].box.center().y() - 15) <= 1.0);
    }
};

// Supplies main() with an application object, which widgets need. The include after it brings in
// the meta-object code for the class, as Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(VipWidgetsTest)
#include "test_vipwidgets.moc"
