// The VIP rules dialog: its window, the form's starting texts, the level rows
// and the one-off tiers written by the main window.
#include "dialogs/vip/viprules.h"
#include "framework/VIPpar.h"
#include "ui_vip_rules.h"

#include <QLabel>
#include <QTextDocument>
#include <QtTest>

namespace {

// Gives the text a reader sees. Plain text is returned as it stands; markup goes through a
// QTextDocument, which drops the tags, so a label holding V6 inside styling tags still compares
// equal to "V6".
QString shown(QLabel* label)
{
    if (!Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// Every text of the level table, cell name to text.
QMap<QString, QString> tableTexts(viprules& dialog)
{
    // findChildren searches at every depth below widget_2. The object name is the key, so two
    // labels of one name would collapse into a single entry and the table would be compared
    // incompletely.
    QMap<QString, QString> texts;
    for (QLabel* label : dialog.ui->widget_2->findChildren<QLabel*>())
        texts.insert(label->objectName(), label->text());
    return texts;
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same base name once
// per row. Every test builds its own dialog, so texts written by one row cannot reach the next.
class TestVipRules : public QObject
{
    Q_OBJECT
private slots:
    void window();
    void formStartsWithSamples();
    void levelRow_data();
    void levelRow();
    void indexOutsideTheTableChangesNothing_data();
    void indexOutsideTheTableChangesNothing();
    void oneOffTier_data();
    void oneOffTier();
    void opacityFromTheFirstPaint();
};

void TestVipRules::window()
{
    QWidget main;
    viprules dialog(&main);
    // The flags are compared as a whole, so an extra flag fails as surely as a lost one. Qt::Tool
    // keeps the dialog a window of its own although it has a parent.
    QCOMPARE(dialog.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.objectName(), QStringLiteral("vip_rules"));
    QCOMPARE(dialog.minimumSize(), QSize(860, 770));
    // 16777215 is Qt's default maximum size, so the height may grow freely from 770 while the
    // width stays between 860 and 940.
    QCOMPARE(dialog.maximumSize(), QSize(940, 16777215));
    // A braced list in a range-for needs one element type, hence the casts to QWidget*.
    for (QWidget* w :
         {static_cast<QWidget*>(dialog.ui->pushButton), static_cast<QWidget*>(dialog.ui->pushButton_2),
          static_cast<QWidget*>(dialog.ui->radioButton), static_cast<QWidget*>(dialog.ui->radioButton_2)})
        QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    // The two page buttons share a parent and exclude each other.
    dialog.ui->radioButton->setChecked(true);
    dialog.ui->radioButton_2->setChecked(true);
    QVERIFY(!dialog.ui->radioButton->isChecked());
}

// No setter is called here, so each value compared is what the constructor and the form leave
// behind.
void TestVipRules::formStartsWithSamples()
{
    viprules dialog;
    // Pages count from 0, so the second page is showing, while neither page button is checked yet.
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 1);
    QVERIFY(!dialog.ui->radioButton->isChecked() && !dialog.ui->radioButton_2->isChecked());
    QCOMPARE(shown(dialog.ui->label_7), QStringLiteral("V6"));
    // qobject_cast gives null for any other class, so this fails if the form falls back to an
    // ordinary progress bar.
    QVERIFY(qobject_cast<VIPpar*>(dialog.ui->progressBar));
    QCOMPARE(dialog.ui->progressBar->value(), 70);
    QCOMPARE(shown(dialog.ui->parVIPlabel), QStringLiteral("100%"));
    QCOMPARE(shown(dialog.ui->label_10), QStringLiteral("1000元"));
    // Labels and samples are paired by position, so both lists must keep the same order.
    const QList<QLabel*> amounts{dialog.ui->label_16, dialog.ui->label_18, dialog.ui->label_19,
                                 dialog.ui->label_20};
    const QStringList samples{"50元", "800元", "6000元", "10000元"};
    for (int i = 0; i < amounts.size(); ++i)
        QCOMPARE(shown(amounts.at(i)), samples.at(i));
    // Row 0 is never written: it keeps the form's texts.
    QCOMPARE(dialog.ui->label_51->text(), QStringLiteral("0"));
    // Compared without shown(), so these cells must hold the bare text with no markup around it.
    QCOMPARE(dialog.ui->discount0->text(), QStringLiteral("无"));
    QCOMPARE(dialog.ui->smoke0->text(), QStringLiteral("无"));
    QCOMPARE(dialog.ui->integral0->text(), QStringLiteral("0"));
    QCOMPARE(dialog.ui->reward0->text(), QStringLiteral("无"));
    QCOMPARE(dialog.ui->label_15->minimumWidth(), 200);
    QCOMPARE(dialog.ui->label_15->maximumWidth(), 110);
    QCOMPARE(dialog.ui->label_66->maximumWidth(), 11111);
}

// Index 0 writes table row 1, since row 0 is fixed: index i fills discount(i+1), smoke(i+1) and so
// on. The cells column names the labels in the order of the given texts.
void TestVipRules::levelRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("given"); // level, discount, draws, points, reward
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("texts");
    const QStringList row1{"label_52", "discount1", "smoke1", "integral1", "reward1"};
    QTest::newRow("first level, empty reward") << 0 << QStringList{"1", "9.5折", "1", "100", ""} << row1
                                               << QStringList{"1", "9.5折", "1", "100", "无"};
    // The replacement of "0" applies to level, discount, draws and points. The reward is
    // different: it keeps "0" and is replaced when it is empty.
    QTest::newRow("zeros become 无") << 0 << QStringList{"0", "0", "0", "0", "0"} << row1
                                     << QStringList{"无", "无", "无", "无", "0"};
    // The match is on the text, not on its numeric value, so "00" and " 0" pass through unchanged.
    QTest::newRow("only an exact 0") << 0 << QStringList{"0.0", "0.0折", " 0", "00", "手柄"} << row1
                                     << QStringList{"0.0", "0.0折", " 0", "00", "手柄"};
    QTest::newRow("empty texts stay empty")
        << 0 << QStringList{"", "", "", "", ""} << row1 << QStringList{"", "", "", "", "无"};
    // The level shown is the text passed in, not one worked out from the index: index 2 writes row
    // 3, yet its level cell reads 7.
    QTest::newRow("level from the service")
        << 2 << QStringList{"7", "9.0折", "2", "300", "耳机"}
        << QStringList{"label_54", "discount3", "smoke3", "integral3", "reward3"}
        << QStringList{"7", "9.0折", "2", "300", "耳机"};
    // The level labels are not numbered without a gap. Index 0 is label_52 and index 2 is
    // label_54, but index 10 is label_67 and not label_62, so a name cannot be computed as 52 plus
    // the index.
    QTest::newRow("row 11 is label_67")
        << 10 << QStringList{"11", "8.0折", "5", "900", "显卡"}
        << QStringList{"label_67", "discount11", "smoke11", "integral11", "reward11"}
        << QStringList{"11", "8.0折", "5", "900", "显卡"};
    // Index 11 is the highest one that writes; 12 is covered by the out-of-range test.
    QTest::newRow("last row") << 11 << QStringList{"12", "7.5折", "6", "1000", "电竞椅"}
                              << QStringList{"label_68", "discount12", "smoke12", "integral12", "reward12"}
                              << QStringList{"12", "7.5折", "6", "1000", "电竞椅"};
}

void TestVipRules::levelRow()
{
    QFETCH(int, index);
    QFETCH(QStringList, given);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, texts);
    viprules dialog;
    // Starts from the untouched table and changes just the five expected cells, so comparing the
    // whole map also catches a write to a wrong row.
    QMap<QString, QString> expected = tableTexts(dialog);
    // operator[] adds a missing key, so a misspelt cell name shows up as an extra entry and fails
    // the comparison.
    for (int i = 0; i < cells.size(); ++i)
        expected[cells.at(i)] = texts.at(i);
    dialog.setLevelRow(index, given.at(0), given.at(1), given.at(2), given.at(3), given.at(4));
    QCOMPARE(tableTexts(dialog), expected);
}

// Covers the first index past the end, the first below zero and one far outside.
void TestVipRules::indexOutsideTheTableChangesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("12") << 12;
    QTest::newRow("-1") << -1;
    QTest::newRow("large") << 1000;
}

void TestVipRules::indexOutsideTheTableChangesNothing()
{
    QFETCH(int, index);
    viprules dialog;
    // The snapshot must come before the call, as it is the reference for "nothing changed".
    const QMap<QString, QString> before = tableTexts(dialog);
    dialog.setLevelRow(index, "13", "5.0折", "9", "9999", "跑车");
    QCOMPARE(tableTexts(dialog), before);
}

// The index is the tier number less one: V1 is 0 and V9 is 8. The tiers V1, V3, V5 and V9 have a
// label here.
void TestVipRules::oneOffTier_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cell"); // empty: nothing written
    QTest::addColumn<QString>("text");
    QTest::newRow("V1") << 0 << "50"
                        << "label_16"
                        << "50元";
    QTest::newRow("V3") << 2 << "800"
                        << "label_18"
                        << "800元";
    QTest::newRow("V5") << 4 << "5000"
                        << "label_19"
                        << "5000元";
    QTest::newRow("V9") << 8 << "20000"
                        << "label_20"
                        << "20000元";
    // The unit is appended even to an empty amount, so the label ends up as the unit alone.
    QTest::newRow("empty amount") << 0 << ""
                                  << "label_16"
                                  << "元";
    // From here on the rows have an index without a label; the empty cell name tells the test to
    // expect no change.
    QTest::newRow("index 1") << 1 << "1"
                             << ""
                             << "";
    QTest::newRow("index 9") << 9 << "1"
                             << ""
                             << "";
    QTest::newRow("index -1") << -1 << "1"
                              << ""
                              << "";
}

void TestVipRules::oneOffTier()
{
    QFETCH(int, index);
    QFETCH(QString, amount);
    QFETCH(QString, cell);
    QFETCH(QString, text);
    viprules dialog;
    const QList<QLabel*> labels{dialog.ui->label_16, dialog.ui->label_18, dialog.ui->label_19,
                                dialog.ui->label_20};
    QStringList before;
    for (QLabel* label : labels)
        before << label->text();
    dialog.setOneOffTier(index, amount);
    // An empty cell name matches none of the four labels, so each must keep its old text. The raw
    // text is compared, so the setter has to write it without markup.
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels.at(i)->text(), labels.at(i)->objectName() == cell ? text : before.at(i));
}

void TestVipRules::opacityFromTheFirstPaint()
{
    viprules dialog;
    QCOMPARE(dialog.windowOpacity(), 1.0);
    // grab() paints the dialog into a pixmap without showing it, which runs the paint code once.
    // The opacity is checked on both sides of it, so a paint handler that changes it is noticed.
    dialog.grab();
    QCOMPARE(dialog.windowOpacity(), 1.0);
    QVERIFY(dialog.autoFillBackground());
}

// Creates the application object that widgets need and runs the slots. The moc file is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestVipRules)
#include "test_viprules.moc"
