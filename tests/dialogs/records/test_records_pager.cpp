/*
 * Clicks through the pager bars of the records dialog and checks the request each click sends, the
 * bar's labels and checked button, and the rows filled from the reply. A case is a list of Steps
 * played in order on one dialog, so each step's expectation depends on the page the step before it
 * left. The same step tables serve different lists: barOf() supplies the widget names, while
 * listInfo() supplies the request path and the cell names. Pending requests have to drain between
 * steps and between cases, because requests are checked by counting them.
 */
#include "RecordPages.h"
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/records/BalanceListDialog.h"
#include "net/HttpMgr.h"
#include "net/MessageCatetory.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

using namespace recordtests;

namespace {

// One click and what must follow: the page asked for (0: nothing is sent),
// the page on the fifth number button (5: the fixed labels " 1" .. " 5")
// and the number button that is checked.
struct Step
{
    // A symbolic name, turned into an object name by buttonName(), so that one step table fits the
    // bars of all four lists.
    QString button; // tab, first, prev, n1 .. n5, next, last
    int page;
    int windowEnd;
    int checked;
};
using Steps = QVector<Step>;

// Object names of one list's controls, with the index its page must have in the stacked widget.
// numbers holds the five number buttons from left to right.
struct Bar
{
    QString tab, first, prev, next, last;
    QStringList numbers;
    QString table;
    int stackIndex;
};

// Maps a message category to its widgets. MsgBillUseBill has no case of its own and is served by
// the default, as would be an unknown category.
Bar barOf(int category)
{
    switch (category) {
    case qob::MsgRechargeRecord:
        return {"pushButton_10",
                "pushButton_5",
                "pushButton_14",
                "pushButton_21",
                "pushButton_22",
                {"radioButton_19", "radioButton_20", "radioButton_21", "radioButton_22", "radioButton_23"},
                "widget",
                0};
    case qob::MsgRechargeCycleCardPurchase:
        return {"pushButton_11",
                "pushButton_8",
                "pushButton_15",
                "pushButton_23",
                "pushButton_24",
                {"radioButton_24", "radioButton_25", "radioButton_26", "radioButton_27", "radioButton_28"},
                "widget_9",
                2};
    case qob::MsgBillFlows:
        return {"pushButton_7",
                "pushButton_9",
                "pushButton_16",
                "pushButton_25",
                "pushButton_26",
                {"radioButton_29", "radioButton_30", "radioButton_31", "radioButton_32", "radioButton_33"},
                "widget_8",
                3};
    default:
        return {"pushButton_6",
                "pushButton_3",
                "pushButton_13",
                "pushButton_19",
                "pushButton_20",
                {"radioButton_14", "radioButton_15", "radioButton_16", "radioButton_17", "radioButton_18"},
                "widget_2",
                1};
    }
}

QString buttonName(const Bar& bar, const QString& step)
{
    if (step == "tab")
        return bar.tab;
    if (step == "first")
        return bar.first;
    if (step == "prev")
        return bar.prev;
    if (step == "next")
        return bar.next;
    if (step == "last")
        return bar.last;
    // What remains is "n1" to "n5": "n3" loses its letter, becomes 3 and picks index 2. Any other
    // word would lead to an index out of range.
    return bar.numbers.at(step.mid(1).toInt() - 1);
}

QStringList labelsOf(BalanceListDialog& dialog, const Bar& bar)
{
    QStringList labels;
    for (const QString& name : bar.numbers)
        labels << dialog.findChild<QAbstractButton*>(name)->text();
    return labels;
}

// Returns the position from 1 to 5 of the checked number button, 0 when none is checked and -1
// when more than one is.
int checkedOf(BalanceListDialog& dialog, const Bar& bar)
{
    int checked = 0;
    for (int k = 1; k <= 5; ++k) {
        if (dialog.findChild<QAbstractButton*>(bar.numbers.at(k - 1))->isChecked()) {
            if (checked)
                return -1; // two checked: the bar is broken
            checked = k;
        }
    }
    return checked;
}

// Labels for a window that ends at the given page: 7 gives " 3" to " 7", and 5 gives the starting
// labels " 1" to " 5".
QStringList windowLabels(int end)
{
    QStringList labels;
    for (int k = 1; k <= 5; ++k)
        labels << QStringLiteral(" %1").arg(end - 5 + k);
    return labels;
}

QLabel* probe(BalanceListDialog& dialog, int category, int row)
{
    const ListInfo info = listInfo(category);
    return dialog.findChild<QLabel*>(info.probeStem + QString::number(row) + info.suffix);
}

// Row 1 of every list's probe column: what a click must leave alone.
QStringList otherListsRowOne(BalanceListDialog& dialog, int category)
{
    // The categories are visited in a fixed order, so two results for the same category can be
    // compared as lists.
    QStringList texts;
    for (int other :
         {qob::MsgRechargeRecord, qob::MsgBillUseBill, qob::MsgRechargeCycleCardPurchase, qob::MsgBillFlows})
        if (other != category)
            texts << probe(dialog, other, 1)->text();
    return texts;
}

// Up to page 5 the window stays at 1 to 5 and the check mark moves. Beyond that, next and previous
// put the page on the fifth button: page 6 shows 2 to 6. A number click keeps the window, so "n1"
// in 3 to 7 asks for page 3 and checks the first button. The following "next" goes to page 4 and
// the window falls back to 1 to 5. Repeating "n3" sends the request again, while "next" on page 12
// and "prev" on page 1 send nothing.
const Steps TwelvePages = {
    {"tab", 1, 5, 1},  {"next", 2, 5, 2}, {"next", 3, 5, 3},   {"next", 4, 5, 4},   {"next", 5, 5, 5},
    {"next", 6, 6, 5}, {"prev", 5, 5, 5}, {"prev", 4, 5, 4},   {"next", 5, 5, 5},   {"next", 6, 6, 5},
    {"next", 7, 7, 5}, {"n1", 3, 7, 1},   {"next", 4, 5, 4},   {"last", 12, 12, 5}, {"next", 0, 12, 5},
    {"n2", 9, 12, 2},  {"n5", 12, 12, 5}, {"prev", 11, 11, 5}, {"n3", 9, 11, 3},    {"first", 1, 5, 1},
    {"prev", 0, 5, 1}, {"n3", 3, 5, 3},   {"n3", 3, 5, 3},     {"n2", 2, 5, 2},     {"first", 1, 5, 1},
};

// With fewer than five pages the window never moves, so "last" checks button 3 and not button 5.
const Steps ThreePages = {
    {"tab", 1, 5, 1},  {"next", 2, 5, 2}, {"next", 3, 5, 3},  {"next", 0, 5, 3},
    {"prev", 2, 5, 2}, {"last", 3, 5, 3}, {"first", 1, 5, 1}, {"prev", 0, 5, 1},
    {"n3", 3, 5, 3},   {"n3", 3, 5, 3},   {"n1", 1, 5, 1},
};

} // namespace

// Needed to pass a Steps value through a test data column and QFETCH. It has to stand outside the
// unnamed namespace, since it specialises a Qt template.
Q_DECLARE_METATYPE(Steps)

// The pager bars against the stand-in: what each click asks for, how the bar
// is labelled and checked, and the rows the reply then fills.
class TestRecordsPager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void clicksPageThrough_data();
    void clicksPageThrough();

private:
    testsupport::ServiceFixture fixture;
};

void TestRecordsPager::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // Set once for the whole run; each request is later checked for this value in its "token"
    // header.
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-records-7"));
}

void TestRecordsPager::init()
{
    // Runs before each data row. The wait comes first, because a request still under way from the
    // previous row could otherwise arrive after the list was cleared and upset the counts.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
    fixture.service().clearScripts();
}

void TestRecordsPager::clicksPageThrough_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("total");
    QTest::addColumn<Steps>("steps");

    // The totals vary how full the last page is: 115, 118, 111 and 120 records all make 12 pages,
    // ending with 5, 8, 1 and 10 rows.
    QTest::newRow("coin use, 23 records") << int(qob::MsgBillUseBill) << 23 << ThreePages;
    QTest::newRow("coin use, 12 pages") << int(qob::MsgBillUseBill) << 115 << TwelvePages;
    QTest::newRow("coin top-ups, 12 pages") << int(qob::MsgRechargeRecord) << 118 << TwelvePages;
    QTest::newRow("card purchases, 12 pages") << int(qob::MsgRechargeCycleCardPurchase) << 111 << TwelvePages;
    QTest::newRow("card use, 12 pages") << int(qob::MsgBillFlows) << 120 << TwelvePages;
}

void TestRecordsPager::clicksPageThrough()
{
    QFETCH(int, category);
    QFETCH(int, total);
    QFETCH(Steps, steps);

    BalanceListDialog dialog;
    ReplyFeed feed(&dialog);
    PagedList service(fixture.service(), category, total);
    const ListInfo info = listInfo(category);
    const Bar bar = barOf(category);
    // Rounds up: 111 records give 120 / 10 = 12 pages, and 120 records give 129 / 10, also 12.
    const int pages = (total + 9) / 10;

    // Marks in the other lists, which no click of this bar may clear.
    for (int other :
         {qob::MsgRechargeRecord, qob::MsgBillUseBill, qob::MsgRechargeCycleCardPurchase, qob::MsgBillFlows})
        if (other != category)
            probe(dialog, other, 1)->setText(QStringLiteral("keep"));
    const QStringList others = otherListsRowOne(dialog, category);

    for (int i = 0; i < steps.size(); ++i) {
        const Step& step = steps.at(i);
        const QString where = QStringLiteral("step %1 (%2)").arg(i).arg(step.button);
        const int sentBefore = fixture.service().requestsFor(info.path).size();
        const QString rowOneBefore = probe(dialog, category, 1)->text();

        auto* button = dialog.findChild<QAbstractButton*>(buttonName(bar, step.button));
        // isHidden() is asked instead of isVisible() because the dialog is not shown here; it
        // tells whether the button itself was hidden, as happens to surplus number buttons.
        QVERIFY2(button && !button->isHidden(), qPrintable(where));
        button->click();

        // Checked straight after the click, before the reply is waited for: the bar has to change
        // at once.
        QVERIFY2(labelsOf(dialog, bar) == windowLabels(step.windowEnd),
                 qPrintable(where + ": " + labelsOf(dialog, bar).join('|')));
        QVERIFY2(checkedOf(dialog, bar) == step.checked, qPrintable(where));
        if (step.page == 0) {
            // Nothing cleared; nothing sent (the next step's count proves it).
            QCOMPARE(probe(dialog, category, 1)->text(), rowOneBefore);
            continue;
        }
        // A pager click empties the ten rows to "/" before the reply arrives, so old records never
        // stand under a new page number. The tab click is left out of this check.
        if (step.button != "tab") {
            for (int row = 1; row <= 10; ++row)
                QVERIFY2(probe(dialog, category, row)->text() == "/", qPrintable(where));
        }

        // Waits for one more request on this path than before the click; a second one already
        // recorded would make the count wrong.
        QTRY_COMPARE(fixture.service().requestsFor(info.path).size(), sentBefore + 1);
        const standin::Request sent = fixture.service().requestsFor(info.path).last();
        QCOMPARE(sent.verb, QByteArray("GET"));
        QVERIFY2(sent.queryValue("page") == QString::number(step.page), qPrintable(where));
        QCOMPARE(sent.queryValue("pageSize"), QStringLiteral("10"));
        QCOMPARE(sent.header("token"), QByteArray("tok-records-7"));

        // Index of the page's first record. For page 12 of 115 records it is 110, leaving 5 rows:
        // row 5 must show record 114 and the table is 50 + 250 = 300 high, header included.
        const int first = (step.page - 1) * 10;
        const int rows = qMin(10, total - first);
        QTRY_COMPARE(probe(dialog, category, 1)->text(), probeText(category, first));
        QCOMPARE(probe(dialog, category, rows)->text(), probeText(category, first + rows - 1));
        QCOMPARE(dialog.findChild<QWidget*>(bar.table)->height(), 50 + 50 * rows);
        QCOMPARE(dialog.findChild<QStackedWidget*>("stackedWidget")->currentIndex(), bar.stackIndex);
        // Number buttons beyond the page count are hidden: with 23 records these are 4 and 5, with
        // 12 pages none.
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(dialog.findChild<QAbstractButton*>(bar.numbers.at(k - 1))->isHidden(),
                     k > qMin(pages, 5));
        // The reply leaves the bar as the click set it.
        QCOMPARE(labelsOf(dialog, bar), windowLabels(step.windowEnd));
        QCOMPARE(checkedOf(dialog, bar), step.checked);
        // The next step takes its own count of requests, so nothing may still be on its way when
        // it starts.
        QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    }
    // Compared once at the end, which covers the replies as well as the clicks.
    QCOMPARE(otherListsRowOne(dialog, category), others);
}

QTEST_MAIN(TestRecordsPager)
#include "test_records_pager.moc"
