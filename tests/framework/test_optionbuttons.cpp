/*
 * Checks the widgets a user picks payment and session options with, from two sides: what a press
 * writes and what the widget paints. For presses, a test builds the expected state with
 * selection::plantedWith(), sends mouse events and compares at once with COMPARE_SELECTION,
 * because that state is shared between widgets and tests. For painting, PaintRecorder captures the
 * pictures and texts a widget draws, and these are matched with the resource images and with
 * expected colours, fonts and centres. The widgets themselves are built anew in each test.
 */
#include "PaintRecorder.h"
#include "SelectionSnapshot.h"

#include "TestSupport.h"
#include "framework/CycleRadioButton.h"
#include "framework/SZRadioButton.h"
#include "framework/checkbtn.h"
#include "framework/moneyRadioButton.h"
#include "framework/mylineedit.h"
#include "platform/Fonts.h"

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Converted to one fixed format because QImage treats images of different formats as unequal, even
// when they look alike.
QImage picture(const QString& name)
{
    return QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Compares pixel by pixel, with both sides brought to the same format first. A picture that was
// scaled while being recorded would not match.
bool samePicture(const PaintedPicture& painted, const QString& name)
{
    return painted.image.convertToFormat(QImage::Format_ARGB32_Premultiplied) == picture(name);
}

// Gives an empty string for a text made of spaces alone. The index must be within r.texts, as at()
// does no clamping.
QString nonBlank(const PaintRecorder& r, int i)
{
    return r.texts.at(i).text.trimmed();
}

// Keeps the recorded order and leaves out blank texts, but returns the others untrimmed, so spaces
// inside or around a drawn text still count in a comparison.
QStringList visibleTexts(const PaintRecorder& r)
{
    QStringList out;
    for (int i = 0; i < r.texts.size(); ++i)
        if (!nonBlank(r, i).isEmpty())
            out << r.texts.at(i).text;
    return out;
}

// The first picture is the amount's face when chosen, the second its face when not chosen.
const QString kMoneyOn = QStringLiteral(":/ui/圆角矩形 25 拷贝 10.png");
const QString kMoneyOff = QStringLiteral(":/ui/圆角矩形 25 拷贝 10(1).png");

} // namespace

class OptionButtonsTest : public QObject
{
    Q_OBJECT

private slots:
    // The paint tests compare font families, and text centres to within a pixel, so the fonts have
    // to be settled before any widget is built.
    void initTestCase() { platform::installFontSubstitutions(); }

    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("option chosen") << kMoneyOn << QSize(180, 90);
        QTest::newRow("option not chosen") << kMoneyOff << QSize(180, 90);
        // Each name is used twice, as the row's title and, put into the pattern, as the path: the
        // first card becomes ":/ui/周卡.png".
        for (const char* card : {"周卡", "周卡选中", "月卡", "月卡选中", "季卡", "季卡选中", "不能选"})
            QTest::newRow(card) << QStringLiteral(":/ui/%1.png").arg(QString::fromUtf8(card))
                                << QSize(290, 200);
        QTest::newRow("stamp") << ":/ui/章.png" << QSize(81, 81);
        QTest::newRow("box empty") << ":/ui/btn_Checkbox1.png" << QSize(24, 24);
        QTest::newRow("box ticked") << ":/ui/btn_Checkbox2.png" << QSize(24, 24);
        QTest::newRow("session option chosen") << ":/ui/SZ_n.png" << QSize(106, 46);
        QTest::newRow("session option not chosen") << ":/ui/SZ_p.png" << QSize(106, 46);
    }
    void picturesHaveTheirSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Not used after this line: what matters is that it is constructed before the picture is
        // read.
        checkbtn registersResources;
        // A picture that cannot be loaded has size 0 x 0, so a missing file fails here just like
        // one of the wrong size.
        QCOMPARE(QImage(name).size(), size);
    }

    // One press of each option widget writes exactly what it should into the
    // shared selection and the store's flags, and nothing else.
    void pressWritesSelection_data()
    {
        QTest::addColumn<QString>("kind");
        // Holds the arguments of setPriceInfo() or setCard() in their order. An empty list leaves
        // an amount unfilled; a card row has to bring all six values, as they are read without a
        // check.
        QTest::addColumn<QVariantList>("fill");
        QTest::addColumn<int>("button");
        // Lists just the entries that should differ after the press, so an empty map means the
        // press must leave the selection alone.
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("debugLine");

        const QVariantMap none;
        // With activity type "0" the plain amount is what gets paid: "50", not the "50.00" passed
        // as the last value. The choice is made by the press itself, so no clicked signal is
        // expected.
        QTest::newRow("ordinary amount")
            << "money" << QVariantList{0, 1, "50", "0", "1", "50.00"} << int(Qt::LeftButton)
            << QVariantMap{{"g_payMoney", "50"},
                           {"g_payBaseAmount", "50"},
                           {"g_payWorth", 1},
                           {"g_payActivityType", "0"},
                           {"flag:moneyLine", true}}
            << true << 0 << "50_________";
        // With activity type "1" the last value is paid, "280.00", while the base amount stays at
        // "300".
        QTest::newRow("activity amount pays the actual price")
            << "money" << QVariantList{20, 2, "300", "1", "3", "280.00"} << int(Qt::LeftButton)
            << QVariantMap{{"g_payMoney", "280.00"},
                           {"g_payBaseAmount", "300"},
                           {"g_payWorth", 2},
                           {"g_payActivityType", "1"},
                           {"flag:moneyLine", true}}
            << true << 0 << "280.00_________";
        QTest::newRow("any mouse button selects an amount")
            << "money" << QVariantList{10, 3, "100", "0", "2", "100.00"} << int(Qt::RightButton)
            << QVariantMap{{"g_payMoney", "100"},
                           {"g_payBaseAmount", "100"},
                           {"g_payWorth", 3},
                           {"g_payActivityType", "0"},
                           {"flag:moneyLine", true}}
            << true << 0 << "100_________";
        // No setPriceInfo() call is made for this row. The press still goes through, writing empty
        // texts and a worth of 0, and the debug line has nothing before its underscores.
        QTest::newRow("unfilled amount selects empty texts")
            << "money" << QVariantList() << int(Qt::LeftButton)
            << QVariantMap{{"g_payMoney", ""},
                           {"g_payBaseAmount", ""},
                           {"g_payWorth", 0},
                           {"g_payActivityType", ""},
                           {"flag:moneyLine", true}}
            << true << 0 << "_________";
        // A card writes its price and nothing more: base amount, worth, activity type and the flag
        // keep their values.
        QTest::newRow("period card selects its price")
            << "cycle" << QVariantList{1, 3, "99.9", "120", "1.5", "66"} << int(Qt::LeftButton)
            << QVariantMap{{"g_payMoney", "99.9"}} << true << 0 << "99.9_________";
        QTest::newRow("any mouse button selects a card")
            << "cycle" << QVariantList{1, 2, "19.9", "25", "2", "10"} << int(Qt::MiddleButton)
            << QVariantMap{{"g_payMoney", "19.9"}} << true << 0 << "19.9_________";
        // Status 2 disables the card, and Qt gives a disabled widget no mouse press, so there is
        // no change, no check mark and no debug line.
        QTest::newRow("greyed card takes no press")
            << "cycle" << QVariantList{2, 4, "199", "260", "1.2", "160"} << int(Qt::LeftButton) << none
            << false << 0 << QString();
        // A left press clears the flag that an amount sets, and the field reports it with one
        // clicked signal of its own. The amount to pay is not touched.
        QTest::newRow("custom amount field, left press")
            << "lineedit" << QVariantList() << int(Qt::LeftButton) << QVariantMap{{"flag:moneyLine", false}}
            << false << 1 << QString();
        QTest::newRow("custom amount field, right press")
            << "lineedit" << QVariantList() << int(Qt::RightButton) << none << false << 0 << QString();
        // The box gets its tick without sending clicked, so code that waits for that signal would
        // not hear of it.
        QTest::newRow("check box") << "check" << QVariantList() << int(Qt::LeftButton) << none << true << 0
                                   << QString();
        // Behaves as an ordinary button: it is checked, sends clicked once and leaves the payment
        // selection alone.
        QTest::newRow("in-session option")
            << "sz" << QVariantList() << int(Qt::LeftButton) << none << true << 1 << QString();
    }
    void pressWritesSelection()
    {
        QFETCH(QString, kind);
        QFETCH(QVariantList, fill);
        QFETCH(int, button);
        QFETCH(QVariantMap, changes);
        QFETCH(bool, checkedAfter);
        QFETCH(int, clicks);
        QFETCH(QString, debugLine);

        QWidget host;
        // Stays null for the text field, which is not a button. Everything common to the buttons
        // is set up below from this pointer.
        QAbstractButton* asButton = nullptr;
        QWidget* target = nullptr;
        // Left empty for the text field, which has no checked state, and the comparison at the end
        // is then skipped.
        std::function<bool()> checked;
        // Held by pointer because the signal to watch is known only after the kind has been
        // decided.
        std::unique_ptr<QSignalSpy> clicked;
        if (kind == "money") {
            auto* w = new moneyRadioButton(&host);
            if (!fill.isEmpty())
                w->setPriceInfo(fill[0].toInt(), fill[1].toInt(), fill[2].toString(), fill[3].toString(),
                                fill[4].toString(), fill[5].toString());
            asButton = w;
        } else if (kind == "cycle") {
            auto* w = new CycleRadioButton(&host);
            w->setCard(fill[0].toInt(), fill[1].toInt(), fill[2].toString(), fill[3].toString(),
                       fill[4].toString(), fill[5].toString());
            asButton = w;
        } else if (kind == "check") {
            auto* w = new checkbtn(&host);
            asButton = w;
            // This widget keeps its state in its own member, so isChecked() would be the wrong
            // thing to ask.
            checked = [w] { return w->ticked; };
        } else if (kind == "sz") {
            asButton = new SZRadioButton(&host);
        } else {
            auto* w = new mylineedit(&host);
            clicked.reset(new QSignalSpy(w, &mylineedit::clicked));
            target = w;
        }
        if (asButton) {
            target = asButton;
            clicked.reset(new QSignalSpy(asButton, &QAbstractButton::clicked));
            // Fills in the usual question for the buttons that have not set one of their own
            // above.
            if (!checked)
                checked = [asButton] { return asButton->isChecked(); };
        }
        // Large enough for the press at (10, 10) to land inside, whatever the kind.
        target->resize(120, 40);
        host.show();

        // Comes after the widget has been filled and shown, so the comparison is about the press
        // and not about the setup.
        const QVariantMap expected = selection::plantedWith(changes);
        testsupport::MessageCapture capture;
        QTest::mousePress(target, Qt::MouseButton(button), {}, QPoint(10, 10));
        // The release belongs to the test: a Qt button sends clicked on release, so without it a
        // count of 0 would prove nothing.
        QTest::mouseRelease(target, Qt::MouseButton(button), {}, QPoint(10, 10));
        COMPARE_SELECTION(expected);
        QCOMPARE(clicked->count(), clicks);
        if (checked)
            QCOMPARE(checked(), checkedAfter);
        // Keeps only the lines with the underscore mark, so other messages logged during the press
        // do not matter.
        const QStringList lines = capture.messages().filter(QStringLiteral("_________"));
        // Compares whole lists: the line must appear exactly once, and an empty debugLine means
        // that no such line may appear.
        QCOMPARE(lines, debugLine.isEmpty() ? QStringList() : QStringList{debugLine});
    }

    void pressingTheChosenAmountAgainRewritesIt()
    {
        QWidget host;
        auto* first = new moneyRadioButton(&host);
        auto* second = new moneyRadioButton(&host);
        first->setPriceInfo(0, 1, QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("1"),
                            QStringLiteral("30.00"));
        second->setPriceInfo(5, 4, QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("2"),
                             QStringLiteral("180.00"));
        // A press without a release is enough, as an amount is chosen on press.
        QTest::mousePress(first, Qt::LeftButton);
        // The spies start after the first choice. The one toggle counted for this option below is
        // therefore its loss of the check mark, not its gaining it.
        QSignalSpy firstToggled(first, &QAbstractButton::toggled);
        QSignalSpy secondToggled(second, &QAbstractButton::toggled);

        const QVariantMap chosenSecond = selection::plantedWith({{"g_payMoney", "180.00"},
                                                                 {"g_payBaseAmount", "200"},
                                                                 {"g_payWorth", 4},
                                                                 {"g_payActivityType", "2"},
                                                                 {"flag:moneyLine", true}});
        QTest::mousePress(second, Qt::LeftButton);
        COMPARE_SELECTION(chosenSecond);
        // Both options have the same parent, and choosing the second takes the check mark from the
        // first.
        QVERIFY(!first->isChecked());
        QCOMPARE(firstToggled.count(), 1);
        QCOMPARE(secondToggled.count(), 1);

        // Already checked: no toggle, the same selection written again.
        const QVariantMap again = selection::plantedWith({{"g_payMoney", "180.00"},
                                                          {"g_payBaseAmount", "200"},
                                                          {"g_payWorth", 4},
                                                          {"g_payActivityType", "2"},
                                                          {"flag:moneyLine", true}});
        QTest::mousePress(second, Qt::LeftButton);
        COMPARE_SELECTION(again);
        // The count is still the one from the first press, so code that relies on toggled does not
        // notice a repeated choice, though the selection is written.
        QCOMPARE(secondToggled.count(), 1);
    }

    void amountQueries()
    {
        moneyRadioButton option;
        QCOMPARE(option.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!option.rechargeMark);
        option.setPriceInfo(20, 1, QStringLiteral("300"), QStringLiteral("1"), QStringLiteral("3"),
                            QStringLiteral("280.00"));
        // Activity type "1" makes the actual price the one displayed, while priceText() goes on
        // giving the amount "300".
        QCOMPARE(option.displayPrice(), QStringLiteral("280.00"));
        QCOMPARE(option.priceText(), QStringLiteral("300"));
        // This is the fourth argument, the activity type. The fifth is "3" here, so the two cannot
        // be mixed up.
        QCOMPARE(option.priceText2(), QStringLiteral("1"));
        QCOMPARE(option.priceId(), 1);
        // True while the second argument is 1. The refill below passes 2 and turns it false.
        QVERIFY(option.isWorthOne());
        option.setPriceInfo(0, 2, QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("1"),
                            QStringLiteral("45.00"));
        // With activity type "0" the amount is displayed and the "45.00" is ignored. The refill
        // replaces the earlier values completely.
        QCOMPARE(option.displayPrice(), QStringLiteral("50"));
        QVERIFY(!option.isWorthOne());
    }

    void amountPaintsItsOffer_data()
    {
        QTest::addColumn<int>("gift");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("coin");
        QTest::addColumn<QString>("giftLine");
        QTest::addColumn<QString>("rate");

        // The coin line shows the amount times 100, so 50 gives 5000, and the gift line follows
        // the same rule: 20 gives 2000. A gift of 0 draws no gift line.
        QTest::newRow("50 without gift")
            << 0 << "50"
            << "50.00" << false << "5000云币" << QString() << "¥50.00   3.00元/小时";
        QTest::newRow("300 with gift, chosen") << 20 << "300"
                                               << "280.00" << true << "30000云币"
                                               << "赠2000云币"
                                               << "¥280.00   1.76元/小时";
        QTest::newRow("100 with gift") << 10 << "100"
                                       << "98.00" << false << "10000云币"
                                       << "赠1000云币"
                                       << "¥98.00   1.82元/小时";
        QTest::newRow("500 with gift, chosen") << 50 << "500"
                                               << "450.00" << true << "50000云币"
                                               << "赠5000云币"
                                               << "¥450.00   1.70元/小时";
        // The rates in these rows go with amount and gift together: 1.82 for 100, 1.88 for 200,
        // 1.76 for 300 and 1.70 for 500.
        QTest::newRow("200 with gift keeps the first rate") << 8 << "200"
                                                            << "190.00" << false << "20000云币"
                                                            << "赠800云币"
                                                            << "¥190.00   1.88元/小时";
        // The same amount shows 1.70 in the row with a gift and 3.00 here, so the amount alone
        // does not decide the rate.
        QTest::newRow("500 without gift takes the base rate")
            << 0 << "500"
            << "500.00" << true << "50000云币" << QString() << "¥500.00   3.00元/小时";
    }
    void amountPaintsItsOffer()
    {
        QFETCH(int, gift);
        QFETCH(QString, amount);
        QFETCH(QString, actual);
        QFETCH(bool, chosen);
        QFETCH(QString, coin);
        QFETCH(QString, giftLine);
        QFETCH(QString, rate);

        moneyRadioButton option;
        option.resize(180, 90);
        // The activity type is fixed at "1", so the price in the rate line is the actual one, such
        // as ¥280.00 for an amount of 300.
        option.setPriceInfo(gift, 1, amount, QStringLiteral("1"), QStringLiteral("1"), actual);
        option.setChecked(chosen);
        const auto r = PaintRecorder::of(&option);

        QCOMPARE(r->pictures.size(), 1);
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 180, 90));
        QVERIFY(samePicture(r->pictures[0], chosen ? kMoneyOn : kMoneyOff));

        // The order is that of painting, not from top to bottom: the rate line is drawn first
        // although it sits lowest. The gift line, if there is one, comes between the other two.
        QStringList expected{rate, coin};
        if (!giftLine.isEmpty())
            expected.insert(1, giftLine);
        // An exact comparison, so any further text that is not blank fails the test.
        QCOMPARE(visibleTexts(*r), expected);

        // One expected text with its colour when chosen (on) and when not chosen (off), its pixel
        // size and the centre of its box.
        struct Line
        {
            QString text;
            const char* on;
            const char* off;
            int px;
            QPointF centre;
        };
        // The face is 180 wide, so x = 90 is its middle; the coin line is centred 2.5 to the right
        // of that.
        const QList<Line> lines{{rate, "#ffffff", "#aea696", 14, {90, 74.5}},
                                {giftLine, "#cb5b00", "#aea696", 14, {90, 49}},
                                {coin, "#cb5b00", "#ffa800", 18, {92.5, 21.5}}};
        for (const Line& line : lines) {
            // No gift line is expected for a gift of 0, and an empty string is no use for a
            // search.
            if (line.text.isEmpty())
                continue;
            const PaintedText* t = r->find(line.text);
            // The pointer is followed in the checks below, so a text that was not drawn has to
            // stop the test here.
            QVERIFY2(t, qPrintable(line.text));
            QCOMPARE(t->colour.name(), QString::fromLatin1(chosen ? line.on : line.off));
            QCOMPARE(t->font.pixelSize(), line.px);
            QCOMPARE(t->font.family(), QStringLiteral("Microsoft YaHei"));
            // One pixel of play on each side, since font metrics may round differently: a centre
            // of 92.5 accepts 91.5 to 93.5.
            QVERIFY2(qAbs(t->box.center().x() - line.centre.x()) <= 1.0, qPrintable(line.text));
            QVERIFY2(qAbs(t->box.center().y() - line.centre.y()) <= 1.0, qPrintable(line.text));
        }
    }

    void rechargeMarkChangesNothingDrawn()
    {
        moneyRadioButton plain;
        moneyRadioButton marked;
        // Both options get the same size and the same values, so the mark set afterwards is the
        // one difference between them.
        for (moneyRadioButton* o : {&plain, &marked}) {
            o->resize(180, 90);
            o->setPriceInfo(10, 1, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("1"),
                            QStringLiteral("100.00"));
        }
        marked.rechargeMark = true;
        QCOMPARE(marked.grab().toImage(), plain.grab().toImage());
    }

    void periodCardFills_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<QString>("labelStyle");
        QTest::addColumn<bool>("greyed");
        QTest::addColumn<bool>("stamped");

        // Type 2, 3 or 4 selects the kind and its validity of 7, 30 or 90 days. Status 1 puts the
        // card on sale and gives its labels the colour of that kind.
        QTest::newRow("weekly on sale") << 1 << 2 << ":/ui/周卡.png"
                                        << ":/ui/周卡选中.png"
                                        << "周卡"
                                        << "标配/专业/尊享配置通用，兑换后7天有效"
                                        << "QLabel{color:#907A5E;}" << false << false;
        QTest::newRow("monthly on sale") << 1 << 3 << ":/ui/月卡.png"
                                         << ":/ui/月卡选中.png"
                                         << "月卡"
                                         << "标配/专业/尊享配置通用，兑换后30天有效"
                                         << "QLabel{color:#8E6285;}" << false << false;
        QTest::newRow("quarterly on sale") << 1 << 4 << ":/ui/季卡.png"
                                           << ":/ui/季卡选中.png"
                                           << "季卡"
                                           << "标配/专业/尊享配置通用，兑换后90天有效"
                                           << "QLabel{color:#595E89;}" << false << false;
        // A greyed card uses one picture for both states and one grey for its labels, but kind and
        // validity still follow the type.
        QTest::newRow("not open is greyed") << 2 << 2 << ":/ui/不能选.png"
                                            << ":/ui/不能选.png"
                                            << "周卡"
                                            << "标配/专业/尊享配置通用，兑换后7天有效"
                                            << "QLabel{color:#AAAAAA;}" << true << false;
        // Status 3 is the one status here that shows the stamp as well as greying the card.
        QTest::newRow("in effect is greyed and stamped") << 3 << 4 << ":/ui/不能选.png"
                                                         << ":/ui/不能选.png"
                                                         << "季卡"
                                                         << "标配/专业/尊享配置通用，兑换后90天有效"
                                                         << "QLabel{color:#AAAAAA;}" << true << true;
        // A status outside 1 to 3 falls on the cautious side: greyed and disabled like status 2,
        // without a stamp.
        QTest::newRow("unknown status is greyed") << 0 << 3 << ":/ui/不能选.png"
                                                  << ":/ui/不能选.png"
                                                  << "月卡"
                                                  << "标配/专业/尊享配置通用，兑换后30天有效"
                                                  << "QLabel{color:#AAAAAA;}" << true << false;
    }
    void periodCardFills()
    {
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(QString, normal);
        QFETCH(QString, chosen);
        QFETCH(QString, kind);
        QFETCH(QString, validity);
        QFETCH(QString, labelStyle);
        QFETCH(bool, greyed);
        QFETCH(bool, stamped);

        CycleRadioButton card;
        card.resize(290, 200);
        card.setCard(status, type, QStringLiteral("99.9"), QStringLiteral("120"), QStringLiteral("1.5"),
                     QStringLiteral("66"));
        // Finds a label by its object name, so these names must not change. An unknown name gives
        // null.
        const auto label = [&](const char* name) { return card.findChild<QLabel*>(QLatin1String(name)); };
        QCOMPARE(label("kindLabel")->text(), kind);
        // After status and type, setCard() takes price, struck-through price, hourly rate and
        // hours, so the "66" passed last appears here.
        QCOMPARE(label("hoursLabel")->text(), QStringLiteral("66小时"));
        QCOMPARE(label("rateLabel")->text(), QStringLiteral("1.5元/小时"));
        QCOMPARE(label("linePriceLabel")->text(), QStringLiteral("￥120"));
        QCOMPARE(label("currencyLabel")->text(), QStringLiteral("￥"));
        QCOMPARE(label("priceLabel")->text(), QStringLiteral("99.9"));
        QCOMPARE(label("validityLabel")->text(), validity);
        for (const char* name : {"kindLabel", "hoursLabel", "rateLabel", "validityLabel"})
            QCOMPARE(label(name)->styleSheet(), labelStyle);
        const QString price = greyed ? "QLabel{color: #AAAAAA;}" : "QLabel{color: #E03F3F;}";
        QCOMPARE(label("priceLabel")->styleSheet(), price);
        QCOMPARE(label("currencyLabel")->styleSheet(), price);
        QCOMPARE(label("linePriceLabel")->styleSheet(),
                 QStringLiteral("QLabel{text-decoration:line-through;}QLabel{color: %1;}")
                     .arg(greyed ? "#AAAAAA" : "#333333"));
        QCOMPARE(card.isEnabled(), !greyed);
        // The card's id is its price text, so two cards with the same price have the same id.
        QCOMPARE(card.cardId(), QStringLiteral("99.9"));
        QCOMPARE(card.actualPriceText(), QStringLiteral("99.9"));

        auto* stamp = label("stampLabel");
        // A card without a stamp may have no such label or a hidden one; both pass.
        QCOMPARE(stamp && !stamp->isHidden(), stamped);
        if (stamped) {
            // The size is that of the stamp picture, 81 x 81. With its right edge at 185 + 81 =
            // 266 and its bottom at 85 + 81 = 166 it stays inside the card of 290 x 200.
            QCOMPARE(stamp->geometry(), QRect(185, 85, 81, 81));
            QCOMPARE(stamp->styleSheet(), QStringLiteral("border-image:url(:/ui/章.png);"));
        }

        auto r = PaintRecorder::of(&card);
        // The number of pictures is left open because child labels are recorded too. The first one
        // must be the card's own face.
        QVERIFY(!r->pictures.isEmpty());
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 290, 200));
        QVERIFY(samePicture(r->pictures[0], normal));
        // Checking from code works on a disabled card as well, since disabling blocks input only.
        // That lets the greyed rows check their second picture.
        card.setChecked(true);
        r = PaintRecorder::of(&card);
        QVERIFY(samePicture(r->pictures[0], chosen));
        // The labels draw the texts, the price in 40 px bold.
        const PaintedText* shown = r->find(QStringLiteral("99.9"));
        QVERIFY(shown);
        QCOMPARE(shown->font.pixelSize(), 40);
        QVERIFY(shown->font.bold());
        // QColor::name() writes hex digits in lower case, unlike the style sheets compared above.
        QCOMPARE(shown->colour.name(), QString(greyed ? "#aaaaaa" : "#e03f3f"));
        QVERIFY(r->find(validity));
    }

    void periodCardRefillsAndKeepsUnknownKinds()
    {
        CycleRadioButton card;
        // Starts in effect and therefore stamped, so that the next fill has a stamp and a disabled
        // state to undo.
        card.setCard(3, 2, QStringLiteral("19.9"), QStringLiteral("25"), QStringLiteral("2"),
                     QStringLiteral("10"));
        auto* stamp = card.findChild<QLabel*>(QStringLiteral("stampLabel"));
        QVERIFY(stamp && !stamp->isHidden());
        QVERIFY(!card.isEnabled());

        card.setCard(1, 3, QStringLiteral("59"), QStringLiteral("80"), QStringLiteral("1.6"),
                     QStringLiteral("40"));
        QVERIFY(card.isEnabled());
        QVERIFY(stamp->isHidden());
        // The stamp label is hidden and kept: refilling must not leave a second one behind.
        QCOMPARE(card.findChildren<QLabel*>(QStringLiteral("stampLabel")).size(), 1);

        // Type 7 is not a known kind. Kind, validity and picture stay those of the monthly fill
        // before it, while prices, rate and hours take the new values.
        card.setCard(1, 7, QStringLiteral("66"), QStringLiteral("88"), QStringLiteral("1.1"),
                     QStringLiteral("60"));
        const auto text = [&](const char* name) {
            return card.findChild<QLabel*>(QLatin1String(name))->text();
        };
        QCOMPARE(text("kindLabel"), QStringLiteral("月卡"));
        QCOMPARE(text("validityLabel"), QStringLiteral("标配/专业/尊享配置通用，兑换后30天有效"));
        QCOMPARE(text("priceLabel"), QStringLiteral("66"));
        QCOMPARE(text("linePriceLabel"), QStringLiteral("￥88"));
        QCOMPARE(text("hoursLabel"), QStringLiteral("60小时"));
        QCOMPARE(text("rateLabel"), QStringLiteral("1.1元/小时"));
        card.resize(290, 200);
        // The recorder is a temporary that lasts until the whole expression is done, so the
        // picture taken from it is still valid during the comparison.
        QVERIFY(samePicture(PaintRecorder::of(&card)->pictures[0], QStringLiteral(":/ui/月卡.png")));
        // Expected to be false although the last fill passed status 1, so do not use it to ask
        // whether a card is on sale. These tests ask isEnabled() for that.
        QVERIFY(!card.isStatusOne());
        QCOMPARE(card.reservedValue(), 0);
    }

    void periodCardLabelsPassPressesToTheCard()
    {
        QWidget host;
        auto* card = new CycleRadioButton(&host);
        card->resize(290, 200);
        card->setCard(1, 4, QStringLiteral("199"), QStringLiteral("260"), QStringLiteral("1.2"),
                      QStringLiteral("160"));
        host.show();
        const QVariantMap expected = selection::plantedWith({{"g_payMoney", "199"}});
        auto* price = card->findChild<QLabel*>(QStringLiteral("priceLabel"));
        // The press goes to the label itself, in the label's own coordinates. If the label kept
        // it, neither the selection nor the check mark would change.
        QTest::mousePress(price, Qt::LeftButton, {}, QPoint(5, 5));
        COMPARE_SELECTION(expected);
        QVERIFY(card->isChecked());
    }

    void checkBoxPaintsItsTick()
    {
        checkbtn box;
        // Gives the button a caption on purpose: the empty text list below shows that it is not
        // painted in either state.
        box.setText(QStringLiteral("PushButton"));
        box.resize(24, 24);
        QCOMPARE(box.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!box.ticked);
        auto r = PaintRecorder::of(&box);
        QCOMPARE(r->pictures.size(), 1);
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 24, 24));
        QVERIFY(samePicture(r->pictures[0], QStringLiteral(":/ui/btn_Checkbox1.png")));
        QVERIFY(r->texts.isEmpty());
        // The member is set directly, without a press. The widget has to be recorded again, as the
        // earlier recording keeps the old picture.
        box.ticked = true;
        r = PaintRecorder::of(&box);
        QVERIFY(samePicture(r->pictures[0], QStringLiteral(":/ui/btn_Checkbox2.png")));
        QVERIFY(r->texts.isEmpty());
    }

    void checkBoxIgnoresDoubleClicksAndKeys()
    {
        QWidget host;
        auto* box = new checkbtn(&host);
        host.resize(100, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy pressed(box, &QAbstractButton::pressed);
        QSignalSpy released(box, &QAbstractButton::released);
        QSignalSpy clicked(box, &QAbstractButton::clicked);
        // Puts the window point (30, 30) used below at (10, 10) inside the box.
        box->move(20, 20);
        // Through the window, as the platform delivers it: press, release,
        // double click, release.
        QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        // The whole double click must end with the box unticked. The single click that follows
        // then has to tick it, which shows that the box still reacts.
        QVERIFY(!box->ticked);
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_VERIFY(box->ticked);
        // Counts cannot be negative, so a sum of zero means that none of the three signals was
        // sent.
        QCOMPARE(pressed.count() + released.count() + clicked.count(), 0);
        // A plain button takes Space as a click. Here the tick set by the mouse has to outlast all
        // three keys.
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        QVERIFY(box->ticked);
    }

    void sessionOptionPaintsItsCaption_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("colour");
        // The chosen option uses SZ_n and the gold caption, the other one SZ_p and white. Swapping
        // the pictures would not show in their sizes, which are equal.
        QTest::newRow("chosen") << true << ":/ui/SZ_n.png"
                                << "#ffcf2d";
        QTest::newRow("not chosen") << false << ":/ui/SZ_p.png"
                                    << "#ffffff";
    }
    void sessionOptionPaintsItsCaption()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, picture);
        QFETCH(QString, colour);
        SZRadioButton option;
        QCOMPARE(option.cursor().shape(), Qt::PointingHandCursor);
        option.resize(106, 46);
        option.setText(QStringLiteral("高清"));
        option.setChecked(chosen);
        // The option has a setText() of its own and keeps the caption apart, so the base class's
        // text stays empty and cannot be drawn a second time.
        QVERIFY(option.QAbstractButton::text().isEmpty());
        const auto r = PaintRecorder::of(&option);
        QCOMPARE(r->pictures.size(), 1);
        QCOMPARE(r->pictures[0].target, QRectF(0, 0, 106, 46));
        QVERIFY(samePicture(r->pictures[0], picture));
        QCOMPARE(r->textStrings(), QStringList{QStringLiteral("高清")});
        QCOMPARE(r->texts[0].colour.name(), colour);
        QCOMPARE(r->texts[0].font.pointSize(), 12);
        // 53 is half of the width of 106. The expected height of 22 is one pixel above the middle
        // of 46, so anything from 21 to 23 passes.
        QVERIFY(qAbs(r->texts[0].box.center().x() - 53) <= 1.0);
        QVERIFY(qAbs(r->texts[0].box.center().y() - 22) <= 1.0);
    }

    void sessionOptionTakesClicksOnItsWholeFace()
    {
        QWidget host;
        auto* first = new SZRadioButton(&host);
        auto* second = new SZRadioButton(&host);
        for (SZRadioButton* o : {first, second})
            o->resize(106, 46);
        // The first option is 46 high, so at y = 50 the second lies clear below it and the click
        // cannot reach both.
        second->move(0, 50);
        first->setChecked(true);
        host.show();
        QSignalSpy clicked(second, &QAbstractButton::clicked);
        // The point is the middle of the face. No caption is set in this test, so the area that
        // takes clicks must not depend on the text.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(53, 23));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
    }

    void sessionOptionIgnoresTheButtonsOwnText()
    {
        SZRadioButton option;
        option.resize(106, 46);
        // The cast calls the base class's setText(), which is not virtual, and so goes past the
        // option's own. Text set that way must not be painted.
        static_cast<QAbstractButton&>(option).setText(QStringLiteral("画质"));
        QVERIFY(visibleTexts(*PaintRecorder::of(&option)).isEmpty());
    }

    void amountFieldStillGetsThePress()
    {
        QWidget host;
        auto* field = new mylineedit(&host);
        field->resize(120, 30);
        field->setText(QStringLiteral("123456"));
        host.show();
        // Puts the cursor behind the sixth and last character, as far as possible from where the
        // press should send it.
        field->setCursorPosition(6);
        // A press near the left edge moves the cursor to 0. That happens in the line edit's
        // ordinary handling, so the field's own reaction to the press must still pass the event
        // on.
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(2, 15));
        QCOMPARE(field->cursorPosition(), 0);
    }
};

// The generated include below refers to the test class by name, so it has to stay after the class
// definition.
QTEST_MAIN(OptionButtonsTest)
#include "test_optionbuttons.moc"
