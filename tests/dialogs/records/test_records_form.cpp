/*
 * Checks the widget tree that setupUi() builds for the records dialog, comparing names, classes,
 * parents, sizes, texts, style sheets and layouts with expected values. pages() holds one
 * description of the four record pages, and the data functions and several test bodies expand it
 * into widget names and positions, so a change to a table or pager bar in the form has to be
 * mirrored there. The cases read one shared Built, made in initTestCase(), and must leave it as it
 * was; keptObjectName() and tabsDrawNoIndicator() change a dialog and so build their own. Widgets
 * are looked up by object name, which makes the odd names in the tables part of the contract.
 */
#include "ui_BalanceListDialog.h"

#include "Painted.h"

#include <QDialog>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

namespace {

// A table column: x, width, header label, caption, cell stem.
struct Column
{
    // Left edge inside the table widget, used for the header and for the ten cells under it.
    int x;
    int width;
    // Object name of the header label, not its text; the text it shows is the caption.
    const char* header;
    const char* caption;
    // Start of the cell names: stem, row number from 1 to 10, then the page's suffix. Stem
    // "DiKou", row 3 and suffix "_2" give "DiKou3_2".
    const char* stem;
};

// What sets one record page apart from the others: the object names of its parts, the table's
// width and its columns. Parts that are alike on the four pages, such as row heights and button
// sizes, are written out in the tests instead.
struct PageShape
{
    const char* page;
    const char* table;
    int tableWidth;
    // Keeps cell names unique in the dialog where pages share stems: "Jiner1", "Jiner1_2" and
    // "Jiner1_3" are cells of three different pages. page_2 can leave it empty because its stems
    // are its own.
    const char* suffix;
    bool lastColumnOpenRight; // the last column draws no right border
    // Kept from left to right: creationOrder() expects the labels in this order, and
    // cellStyles_data() takes the last entry as the one that may lack a right border.
    QVector<Column> columns;
    const char* bar;
    const char* barLayout;
    const char* numbersLayout;
    // Positions are fixed: 0 first, 1 previous, 2 to 6 the numbers, 7 next, 8 last. Number button
    // k, counted from 1, is therefore at(1 + k).
    QStringList barButtons; // first, prev, five numbers, next, last
};

// Builds the table anew on each call and returns it by value. The const char* members point to
// string literals, so a pointer taken from an entry stays valid after the returned vector is gone.
QVector<PageShape> pages()
{
    return {
        {"page",
         "widget",
         792,
         "",
         true,
         {{1, 112, "label", "充值金额", "Jiner"},
          {114, 112, "label_23", "抵扣积分", "DiKou"},
          {227, 112, "label_24", "实付金额", "ShiJiJin"},
          {340, 112, "label_25", "到账云币", "GetYunBi"},
          {453, 112, "label_49", "充值方式", "ChongZhi"},
          {566, 112, "label_61", "充值状态", "ZhuangTai"},
          {679, 112, "label_62", "到账时间", "DaoZhangTime"}},
         "widget_4",
         "horizontalLayout_3",
         "horizontalLayout_4",
         {"pushButton_5", "pushButton_14", "radioButton_19", "radioButton_20", "radioButton_21",
          "radioButton_22", "radioButton_23", "pushButton_21", "pushButton_22"}},
        {"page_2",
         "widget_2",
         792,
         "",
         true,
         {{1, 205, "label_83", "订单号", "DingDanHao"},
          {207, 116, "label_84", "配置", "PeiZhi"},
          {324, 116, "XiaoFeiFangShi", "消费方式", "XiaoFeiFangShi"},
          {441, 116, "XiaoHaoYunBi", "消耗云币", "XiaoHaoYunBi"},
          {558, 116, "label_87", "上机时间", "ShangJiTime"},
          {675, 116, "label_88", "下机时间", "XiaJiTime"}},
         "widget_3",
         "horizontalLayout_2",
         "horizontalLayout",
         {"pushButton_3", "pushButton_13", "radioButton_14", "radioButton_15", "radioButton_16",
          "radioButton_17", "radioButton_18", "pushButton_19", "pushButton_20"}},
        {"page_4",
         "widget_9",
         800,
         "_2",
         false,
         {{1, 133, "label_2", "周期卡", "Jiner"},
          {134, 133, "label_26", "兑换码", "DiKou"},
          {267, 133, "label_27", "价格", "ShiJiJin"},
          {400, 133, "label_28", "时长", "GetYunBi"},
          {534, 133, "label_50", "购买时间", "ChongZhi"},
          {667, 133, "label_63", "失效时间", "ZhuangTai"}},
         "widget_6",
         "horizontalLayout_5",
         "horizontalLayout_6",
         {"pushButton_8", "pushButton_15", "radioButton_24", "radioButton_25", "radioButton_26",
          "radioButton_27", "radioButton_28", "pushButton_23", "pushButton_24"}},
        {"page_5",
         "widget_8",
         800,
         "_3",
         false,
         {{1, 133, "label_3", "上机配置", "Jiner"},
          {134, 133, "label_29", "消费方式", "DiKou"},
          {267, 133, "label_30", "消耗时长", "ShiJiJin"},
          {400, 133, "label_31", "剩余时长", "GetYunBi"},
          {534, 133, "label_51", "购买时间", "ChongZhi"},
          {667, 133, "label_64", "失效时间", "ZhuangTai"}},
         "widget_7",
         "horizontalLayout_7",
         "horizontalLayout_8",
         {"pushButton_9", "pushButton_16", "radioButton_29", "radioButton_30", "radioButton_31",
          "radioButton_32", "radioButton_33", "pushButton_25", "pushButton_26"}},
    };
}

// A default QRect is not valid, which widgets() takes as "do not compare the geometry". It stands
// for widgets whose position is not pinned down here.
const QRect NoGeometry;
// A default QSize is (-1, -1) and not valid, so the check for equal minimum and maximum sizes is
// skipped.
const QSize NotFixed;

// Keeps a dialog together with the struct of pointers into it. The dialog owns the widgets as
// their parent, so the pointers in ui must not be used once this object is destroyed.
struct Built
{
    QDialog dialog;
    Ui_BalanceListDialogClass ui;
    Built() { ui.setupUi(&dialog); }
};

} // namespace

// The records form as built by its generated class, before any code of the
// dialog touches it.
class TestRecordsForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first case. Building here rather than in a static object matters, since
    // widgets can only be created after QTEST_MAIN has made the application object.
    void initTestCase() { built.reset(new Built); }
    void widgets_data();
    void widgets();
    void cellStyles_data();
    void cellStyles();
    void layouts_data();
    void layouts();
    void frame();
    void creationOrder();
    void pagerBarsInOrder();
    void keptObjectName();
    void tabsDrawNoIndicator_data();
    void tabsDrawNoIndicator();

private:
    // The form is only read: one build serves every case.
    std::unique_ptr<Built> built;
};

// Makes one row per widget, so that a failure names the widget. There are 8 rows for the common
// part, and each page adds 12 plus 11 for each column: 89 for the seven columns of "page", 78 for
// each six-column page, 331 rows in all.
void TestRecordsForm::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("fixedSize");
    QTest::addColumn<QString>("text"); // null: the widget has no text

    // Leaving text out gives a null QString, which means "not compared". Passing "" gives an empty
    // string that is not null, so the widget is then required to have an empty text. The widget
    // name doubles as the row's tag.
    auto row = [](const QString& name, const char* cls, const char* parent, QRect geometry, QSize fixed,
                  const QString& text = QString()) {
        QTest::newRow(qPrintable(name))
            << name << QString(cls) << QString(parent) << geometry << fixed << text;
    };
    row("widget_13", "QWidget", "BalanceListDialogClass", NoGeometry, NotFixed);
    row("pushButton_4", "QPushButton", "widget_13", NoGeometry, QSize(20, 15), "");
    row("widget_5", "QWidget", "widget_13", NoGeometry, NotFixed);
    row("pushButton_6", "QRadioButton", "widget_5", NoGeometry, NotFixed, "云币消费");
    row("pushButton_7", "QRadioButton", "widget_5", NoGeometry, NotFixed, "周期卡消费");
    row("pushButton_10", "QRadioButton", "widget_5", NoGeometry, NotFixed, "云币充值");
    row("pushButton_11", "QRadioButton", "widget_5", NoGeometry, NotFixed, "周期卡充值");
    row("stackedWidget", "QStackedWidget", "widget_13", NoGeometry, NotFixed);

    for (const PageShape& p : pages()) {
        row(p.page, "QWidget", "stackedWidget", NoGeometry, NotFixed);
        row(p.table, "QWidget", p.page, QRect(15, 10, p.tableWidth, 550), NotFixed);
        for (const Column& c : p.columns) {
            // The header takes y 0 to 49 of the table and row r starts at 50 * r, so row 10 covers
            // 500 to 549 and ends exactly at the table height of 550.
            row(c.header, "QLabel", p.table, QRect(c.x, 0, c.width, 50), QSize(c.width, 50), c.caption);
            for (int r = 1; r <= 10; ++r)
                row(QStringLiteral("%1%2%3").arg(c.stem).arg(r).arg(p.suffix), "QLabel", p.table,
                    QRect(c.x, 50 * r, c.width, 50), QSize(c.width, 50), "/");
        }
        row(p.bar, "QWidget", p.page, QRect(240, 580, 310, 30), NotFixed);
        const QStringList& b = p.barButtons;
        row(b.at(0), "QPushButton", p.bar, NoGeometry, QSize(50, 30), "首页");
        row(b.at(1), "QPushButton", p.bar, NoGeometry, QSize(30, 30), "");
        // The expected labels carry a leading space, " 1" to " 5"; the pager test relies on the
        // same form.
        for (int k = 1; k <= 5; ++k)
            row(b.at(1 + k), "QRadioButton", p.bar, NoGeometry, QSize(30, 30), QStringLiteral(" %1").arg(k));
        row(b.at(7), "QPushButton", p.bar, NoGeometry, QSize(30, 30), "");
        row(b.at(8), "QPushButton", p.bar, NoGeometry, QSize(50, 30), "尾页");
    }
}

// Looks up the widget named by the row and compares only what the row specifies. The checks at the
// end depend on the widget's class and apply without any data of their own.
void TestRecordsForm::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QSize, fixedSize);
    QFETCH(QString, text);

    Built& form = *built;
    // Takes the whole list rather than the first match, so that a name used twice is caught. A
    // failed comparison leaves the function, which keeps first() from being called on an empty
    // list.
    const QList<QWidget*> found = form.dialog.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* w = found.first();
    QCOMPARE(QString(w->metaObject()->className()), cls);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    if (geometry.isValid())
        QCOMPARE(w->geometry(), geometry);
    // A fixed size is one where minimum and maximum are the same, so both are compared.
    if (fixedSize.isValid()) {
        QCOMPARE(w->minimumSize(), fixedSize);
        QCOMPARE(w->maximumSize(), fixedSize);
    }
    if (!text.isNull()) {
        // Reading the text as a property serves labels and buttons alike. For a class without a
        // text property the variant is invalid, and the row fails there instead of comparing an
        // empty string.
        const QVariant shown = w->property("text");
        QVERIFY(shown.isValid());
        QCOMPARE(shown.toString(), text);
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->wordWrap());
    }
    // No tab, number or other button may start out checked.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        QVERIFY(!button->isChecked());
}

// Covers each header and, below it, only the first and last row of the column. The two kinds
// differ in font weight, "900" against "00".
void TestRecordsForm::cellStyles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<int>("rightBorder");

    for (const PageShape& p : pages()) {
        for (int i = 0; i < p.columns.size(); ++i) {
            const Column& c = p.columns.at(i);
            // 0 only for the last column of a page that is open on the right: on "page" that is
            // index 6 of 7, while the last column of page_4 still gets 1.
            const int right = p.lastColumnOpenRight && i == p.columns.size() - 1 ? 0 : 1;
            QTest::newRow(c.header) << QString(c.header) << "900" << right;
            for (int r : {1, 10}) {
                const QString cell = QStringLiteral("%1%2%3").arg(c.stem).arg(r).arg(p.suffix);
                QTest::newRow(qPrintable(cell)) << cell << "00" << right;
            }
        }
    }
}

void TestRecordsForm::cellStyles()
{
    QFETCH(QString, name);
    QFETCH(QString, weight);
    QFETCH(int, rightBorder);

    Built& form = *built;
    const QString style = form.dialog.findChild<QLabel*>(name)->styleSheet();
    // The whole style sheet is compared as text, so a changed space or line break in the form
    // fails as well. The weight is a string because the number 0 would print as "0" and not as
    // "00".
    QCOMPARE(style, QStringLiteral("font: %1 16px \"微软雅黑\";\ncolor: rgb(220, 217, 209);border:1px solid "
                                   "#3d3a34;\nborder-left-width:0px;\nborder-top-width:0px;\n"
                                   "border-right-width:%2px;\nborder-bottom-width:1px;")
                        .arg(weight)
                        .arg(rightBorder));
}

void TestRecordsForm::layouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("leftMargin"); // -1: not checked

    QTest::newRow("gridLayout") << "gridLayout"
                                << "QGridLayout" << 0 << 0;
    QTest::newRow("verticalLayout_5") << "verticalLayout_5"
                                      << "QVBoxLayout" << 6 << 11;
    QTest::newRow("verticalLayout") << "verticalLayout"
                                    << "QVBoxLayout" << 0 << -1;
    QTest::newRow("horizontalLayout_90") << "horizontalLayout_90"
                                         << "QHBoxLayout" << 6 << -1;
    QTest::newRow("horizontalLayout_11") << "horizontalLayout_11"
                                         << "QHBoxLayout" << 6 << 15;
    QTest::newRow("horizontalLayout_9") << "horizontalLayout_9"
                                        << "QHBoxLayout" << 6 << -1;
    QTest::newRow("horizontalLayout_10") << "horizontalLayout_10"
                                         << "QHBoxLayout" << 6 << -1;
    // Each page adds its bar's outer layout, which must have no left margin, and the nested layout
    // of the number buttons, whose margin is left unchecked.
    for (const PageShape& p : pages()) {
        QTest::newRow(p.barLayout) << QString(p.barLayout) << "QHBoxLayout" << 0 << 0;
        QTest::newRow(p.numbersLayout) << QString(p.numbersLayout) << "QHBoxLayout" << 0 << -1;
    }
}

void TestRecordsForm::layouts()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(int, spacing);
    QFETCH(int, leftMargin);

    Built& form = *built;
    // The search also goes down through nested layouts, since a layout added to another becomes
    // its child object. That is how the number layouts inside the bars are found.
    auto* layout = form.dialog.findChild<QLayout*>(name);
    QVERIFY(layout);
    QCOMPARE(QString(layout->metaObject()->className()), cls);
    QCOMPARE(layout->spacing(), spacing);
    if (leftMargin >= 0)
        QCOMPARE(layout->contentsMargins().left(), leftMargin);
}

// Gathers the checks that concern the dialog as a whole or compare widgets with each other, and so
// do not fit the one-row-per-widget table.
void TestRecordsForm::frame()
{
    Built& form = *built;
    QDialog& d = form.dialog;
    QCOMPARE(d.objectName(), QStringLiteral("BalanceListDialogClass"));
    QCOMPARE(d.size(), QSize(860, 722));
    QCOMPARE(d.minimumSize(), QSize(860, 722));
    QCOMPARE(d.maximumSize(), QSize(860, 722));
    QCOMPARE(d.windowTitle(), QStringLiteral("m_tableWidget"));
    QVERIFY(d.styleSheet().startsWith("#BalanceListDialogClass {"));
    QCOMPARE(form.ui.widget_5->minimumHeight(), 40);
    QCOMPARE(form.ui.widget_5->maximumHeight(), 40);
    QCOMPARE(form.ui.pushButton_4->styleSheet(),
             QStringLiteral("border-image: url(:/ui/icon_home_close.png);"));
    // The expected top margin is asked of the style instead of being written as a number, because
    // the default differs between platform styles.
    QCOMPARE(form.ui.horizontalLayout_11->contentsMargins().top(),
             d.style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, form.ui.widget_5));

    // The stack opens on the period-card use list.
    QCOMPARE(form.ui.stackedWidget->count(), 4);
    // With four pages, and indexes 0 to 2 checked below, page_5 is left with index 3.
    QCOMPARE(form.ui.stackedWidget->currentWidget(), form.ui.page_5);
    QCOMPARE(form.ui.stackedWidget->indexOf(form.ui.page), 0);
    QCOMPARE(form.ui.stackedWidget->indexOf(form.ui.page_2), 1);
    QCOMPARE(form.ui.stackedWidget->indexOf(form.ui.page_4), 2);

    // Each default mark takes it from the others: the last one stays.
    QVERIFY(!form.ui.pushButton_5->isDefault());
    QVERIFY(!form.ui.pushButton_3->isDefault());
    QVERIFY(!form.ui.pushButton_8->isDefault());
    QVERIFY(form.ui.pushButton_9->isDefault());

    // Arrows: no icon from the form; only three left arrows get an icon size.
    for (QPushButton* b : {form.ui.pushButton_13, form.ui.pushButton_15, form.ui.pushButton_16})
        QCOMPARE(b->iconSize(), QSize(5, 10));
    QVERIFY(form.ui.pushButton_14->iconSize() != QSize(5, 10));
    // Goes through the whole dialog rather than the page table, so a button added to the form is
    // checked too. The close button pushButton_4 is the one exempt from being flat.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        QVERIFY(b->icon().isNull());
        if (b != form.ui.pushButton_4)
            QVERIFY2(b->isFlat(), qPrintable(b->objectName()));
    }

    // Only the fourth page number of each bar draws a left border.
    for (const PageShape& p : pages())
        for (int k = 1; k <= 5; ++k) {
            const QString style = d.findChild<QRadioButton*>(p.barButtons.at(1 + k))->styleSheet();
            // Compares two truth values, so it fails both when the fourth button lacks the border
            // and when another button has it.
            QCOMPARE(style.contains("border-left-width:1px;"), k == 4);
            QVERIFY(
                style.contains("QRadioButton::checked {\ncolor:#554f44;\n\tbackground-color:#ffcf2d; \n}\n"));
        }
}

// Creation order is visible in children(), and it also sets the default stacking and tab order, so
// a reordered form can behave differently while each widget still looks right.
void TestRecordsForm::creationOrder()
{
    Built& form = *built;
    // page_5 builds its pager bar before its table; the other pages the reverse.
    auto widgetChildren = [](QWidget* parent) {
        QStringList names;
        // children() also lists layouts, which are skipped so that only widgets count.
        for (QObject* o : parent->children())
            if (o->isWidgetType())
                names << o->objectName();
        return names;
    };
    QCOMPARE(widgetChildren(form.ui.page_5), QStringList({"widget_7", "widget_8"}));
    QCOMPARE(widgetChildren(form.ui.page), QStringList({"widget", "widget_4"}));
    QCOMPARE(widgetChildren(form.ui.page_4), QStringList({"widget_9", "widget_6"}));

    // Headers first, then the rows, each from left to right.
    for (const PageShape& p : pages()) {
        if (QLatin1String(p.page) == QLatin1String("page_2"))
            continue; // its order is free
        // For "page" this gives label, label_23 and so on to label_62, then Jiner1, DiKou1 to
        // DaoZhangTime1, then row 2: 77 names in all.
        QStringList expected;
        for (const Column& c : p.columns)
            expected << c.header;
        for (int r = 1; r <= 10; ++r)
            for (const Column& c : p.columns)
                expected << QStringLiteral("%1%2%3").arg(c.stem).arg(r).arg(p.suffix);
        QCOMPARE(widgetChildren(form.dialog.findChild<QWidget*>(p.table)), expected);
    }
}

void TestRecordsForm::pagerBarsInOrder()
{
    Built& form = *built;
    for (const PageShape& p : pages()) {
        auto* bar = form.dialog.findChild<QLayout*>(p.barLayout);
        // The seven items are spacer, first, previous, the nested number layout, next, last,
        // spacer. The calls below depend on these positions, as widget(), layout() and
        // spacerItem() return null for an item of another kind.
        QCOMPARE(bar->count(), 7);
        QVERIFY(bar->itemAt(0)->spacerItem());
        QVERIFY(bar->itemAt(6)->spacerItem());
        QCOMPARE(bar->itemAt(0)->spacerItem()->sizeHint(), QSize(40, 20));
        QCOMPARE(bar->itemAt(0)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(bar->itemAt(1)->widget()->objectName(), p.barButtons.at(0));
        QCOMPARE(bar->itemAt(2)->widget()->objectName(), p.barButtons.at(1));
        QCOMPARE(bar->itemAt(3)->layout()->objectName(), QString(p.numbersLayout));
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(bar->itemAt(3)->layout()->itemAt(k - 1)->widget()->objectName(), p.barButtons.at(1 + k));
        QCOMPARE(bar->itemAt(4)->widget()->objectName(), p.barButtons.at(7));
        QCOMPARE(bar->itemAt(5)->widget()->objectName(), p.barButtons.at(8));
        QCOMPARE(form.dialog.findChild<QWidget*>(p.bar)->maximumSize(), QSize(310, 30));
        // The width is fixed but the height may lie between 0 and 550, which lets the table shrink
        // to the rows in use; the pager test checks that height.
        QCOMPARE(form.dialog.findChild<QWidget*>(p.table)->minimumSize(), QSize(p.tableWidth, 0));
        QCOMPARE(form.dialog.findChild<QWidget*>(p.table)->maximumSize(), QSize(p.tableWidth, 550));
    }
}

// A name given to the dialog before setupUi() must survive it; frame() covers the other case,
// where the form supplies the name. The shared build cannot serve here because its name is already
// set.
void TestRecordsForm::keptObjectName()
{
    QDialog dialog;
    dialog.setObjectName("records");
    Ui_BalanceListDialogClass ui;
    ui.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("records"));
}

void TestRecordsForm::tabsDrawNoIndicator_data()
{
    QTest::addColumn<QString>("tab");
    for (const char* tab : {"pushButton_6", "pushButton_7", "pushButton_10", "pushButton_11"})
        QTest::newRow(tab) << tab;
}

void TestRecordsForm::tabsDrawNoIndicator()
{
    QFETCH(QString, tab);
    // Its text taken away, a tab has nothing left to draw, checked or not.
    Built fresh;
    fresh.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.dialog));
    auto* button = fresh.dialog.findChild<QRadioButton*>(tab);
    QVERIFY(button);
    // Remembered before the text goes, because the layout may give an empty button another size;
    // resize() in the loop restores it, so the area examined is the one the tab really has.
    const QSize size = button->size();
    button->setText(QString());
    // Tabs under one parent exclude each other, and a checked one of such a group cannot simply be
    // unchecked. Switching that off lets setChecked() take effect for this button alone.
    button->setAutoExclusive(false);
    for (const bool checked : {false, true}) {
        button->setChecked(checked);
        button->resize(size);
        QCOMPARE(testsupport::paintedArea(*button), QRect());
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestRecordsForm)
#include "test_records_form.moc"
