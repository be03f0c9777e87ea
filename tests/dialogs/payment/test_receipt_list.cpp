/*
 * Checks the receipt list dialog: its eleven rows, the strip of five page buttons, and the page
 * requested after each press. The tests feed it through setRecords, usually by way of fillRows,
 * and read the result back from labels and buttons found by object name. Requests go through the
 * shared HttpMgr to a local service started once for the class, whose recorded requests show what
 * was asked. Since both are shared, init() waits for open requests and empties the record before
 * each test. The paging test is table-driven: short text steps are carried out one by one and
 * compared with the expected pages.
 */
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "net/HttpMgr.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QByteArray RecordPath = "/orvessa/SignActivity/getCloudCoinRecord";
const QString Token = "receipt-list-token";

QLabel* cell(ForgetWordDialog& d, const char* column, int row)
{
    // Row numbers in the names start at 1, as in "Time_3", whereas setRecords counts from 0. A
    // missing label ends the run, so callers need no check.
    auto* label = d.findChild<QLabel*>(QLatin1String(column) + QString::number(row));
    if (!label)
        qFatal("no %s%d", column, row);
    return label;
}

QRadioButton* pageButton(ForgetWordDialog& d, int k)
{
    // Returns null for a missing button, unlike cell(). The helpers below follow the pointer
    // unchecked and so stay within 1 to 5.
    return d.findChild<QRadioButton*>(QStringLiteral("Anniu%1").arg(k));
}

QStringList pageLabels(ForgetWordDialog& d)
{
    QStringList texts;
    // The text is kept raw, because a leading space tells rewritten labels (" 1") from the initial
    // ones ("1").
    for (int k = 1; k <= 5; ++k)
        texts << pageButton(d, k)->text();
    return texts;
}

int checkedButton(ForgetWordDialog& d)
{
    for (int k = 1; k <= 5; ++k)
        if (pageButton(d, k)->isChecked())
            return k;
    // Places start at 1, so 0 can stand for "nothing checked".
    return 0;
}

QList<int> visibleButtons(ForgetWordDialog& d)
{
    QList<int> shown;
    for (int k = 1; k <= 5; ++k)
        if (pageButton(d, k)->isVisibleTo(&d))
            shown << k;
    return shown;
}

void fillRows(ForgetWordDialog& d, int pages, int pageNum, int rows)
{
    // Index i lands in row i + 1 with the amount 10 * (i + 1). The day runs from 1 to 9 and then
    // repeats: index 8 gives 2024-05-09 and index 9 gives 2024-05-01 again. With rows at 0 the
    // dialog is not called at all.
    for (int i = 0; i < rows; ++i)
        d.setRecords(i, pages, pageNum, QString::number(10 * (i + 1)),
                     QStringLiteral("2024-05-0%1 08:00:00").arg(i % 9 + 1));
}

QStringList allCells(ForgetWordDialog& d)
{
    // Gives 22 texts, the eleven times first and then the eleven amounts; an empty list is
    // therefore compared with 22 slashes.
    QStringList texts;
    for (const char* column : {"Time_", "Yun_"})
        for (int n = 1; n <= 11; ++n)
            texts << cell(d, column, n)->text();
    return texts;
}

} // namespace

class TestReceiptList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void freshDialog();
    void pageButtonsFollowPageCount_data();
    void pageButtonsFollowPageCount();
    void rowsFilledRestSlash_data();
    void rowsFilledRestSlash();
    void clearRecordsKeepsPaging();
    void paging_data();
    void paging();

private:
    // A member, so the service started in initTestCase keeps running across the tests.
    testsupport::ServiceFixture fixture;
};

void TestReceiptList::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // The paging test expects this token in the header of each request.
    qob::AsynMgr::instance()->setSessionToken(Token);
}

void TestReceiptList::init()
{
    // The wait comes before the clearing; otherwise a request still on its way from the previous
    // test could be recorded afterwards and upset the counts, which start from 0.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
}

void TestReceiptList::freshDialog()
{
    // Declared before the dialog so that it is destroyed after it. In the other order the parent
    // would try to delete a child that lives on the stack.
    QWidget mainWindow;
    ForgetWordDialog d(&mainWindow);
    QCOMPARE(d.parentWidget(), &mainWindow);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint | Qt::Tool));
    QCOMPARE(d.windowModality(), Qt::ApplicationModal);
    QCOMPARE(d.minimumSize(), QSize(450, 500));
    QCOMPARE(d.maximumSize(), QSize(450, 500));
    QVERIFY(!d.titleBarWidget());

    QCOMPARE(allCells(d), QStringList(QVector<QString>(22, "/").toList()));
    QCOMPARE(visibleButtons(d), QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(pageLabels(d), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(checkedButton(d), 1);
    // The untouched strip is 271 wide; after a reply with five or more pages it is 270, as the
    // next table shows.
    QCOMPARE(d.findChild<QWidget*>("widget_4")->geometry(), QRect(90, 455, 271, 26));
    for (const char* name : {"ANniu_zuo", "ANniu_you", "shoubtn", "weibtn", "pushButton"})
        QCOMPARE(d.findChild<QPushButton*>(name)->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!d.findChild<QPushButton*>("ANniu_zuo")->icon().isNull());
    QVERIFY(!d.findChild<QPushButton*>("ANniu_you")->icon().isNull());
}

void TestReceiptList::pageButtonsFollowPageCount_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QRect>("strip");
    // The left edge moves 13 px for each hidden button: 90, 103, 116, 129, 142. The widths follow
    // no even step (270, 254, 218, 192, 176), so they have to be listed one by one.
    QTest::newRow("12") << 12 << QList<int>({1, 2, 3, 4, 5}) << QRect(90, 455, 270, 26);
    QTest::newRow("5") << 5 << QList<int>({1, 2, 3, 4, 5}) << QRect(90, 455, 270, 26);
    QTest::newRow("4") << 4 << QList<int>({1, 2, 3, 4}) << QRect(103, 455, 254, 26);
    QTest::newRow("3") << 3 << QList<int>({1, 2, 3}) << QRect(116, 455, 218, 26);
    QTest::newRow("2") << 2 << QList<int>({1, 2}) << QRect(129, 455, 192, 26);
    QTest::newRow("1") << 1 << QList<int>({1}) << QRect(142, 455, 176, 26);
    // Zero and negative counts look like a single page: button 1 stays visible.
    QTest::newRow("0") << 0 << QList<int>({1}) << QRect(142, 455, 176, 26);
    QTest::newRow("-3") << -3 << QList<int>({1}) << QRect(142, 455, 176, 26);
}

void TestReceiptList::pageButtonsFollowPageCount()
{
    QFETCH(int, pages);
    QFETCH(QList<int>, shown);
    QFETCH(QRect, strip);

    ForgetWordDialog d;
    // From fewer buttons back to more, too.
    d.setRecords(0, 1, 1, "5", "t");
    // The call before this one cut the strip to one button, so a row with more pages also proves
    // that hidden buttons come back.
    d.setRecords(0, pages, 1, "5", "t");
    QCOMPARE(visibleButtons(d), shown);
    QCOMPARE(d.findChild<QWidget*>("widget_4")->geometry(), strip);
}

void TestReceiptList::rowsFilledRestSlash_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("seven") << 7;
    QTest::newRow("a full page") << 11;
    QTest::newRow("more than a page") << 13;
}

void TestReceiptList::rowsFilledRestSlash()
{
    QFETCH(int, records);
    ForgetWordDialog d;
    // Index -1 matches no row, so its amount and time must not appear, yet its page count of 2 is
    // taken over. With no further records this call alone accounts for the two visible buttons. At
    // the other end, 13 records reach indexes 11 and 12, beyond the last row.
    d.setRecords(-1, 2, 1, "99", "never shown");
    fillRows(d, 2, 1, records);

    for (int n = 1; n <= 11; ++n) {
        const bool filled = n <= records;
        // Row n was filled from index n - 1, hence the shift: row 10 shows day 9 % 9 + 1 = 1.
        QCOMPARE(cell(d, "Time_", n)->text(),
                 filled ? QStringLiteral("2024-05-0%1 08:00:00").arg((n - 1) % 9 + 1) : QString("/"));
        QCOMPARE(cell(d, "Yun_", n)->text(), filled ? QString::number(10 * n) : QString("/"));
    }
    // A record outside the rows still reports its page count.
    QCOMPARE(visibleButtons(d), QList<int>({1, 2}));
}

void TestReceiptList::clearRecordsKeepsPaging()
{
    ForgetWordDialog d;
    fillRows(d, 12, 12, 11);
    // Called by name, since the dialog is not shown and cannot be clicked. It moves the labels to
    // 8 to 12 and sends a request, which is awaited so that it does not run on into the next test.
    QVERIFY(QMetaObject::invokeMethod(&d, "click_wei"));
    QTRY_COMPARE(fixture.service().requestsFor(RecordPath).size(), 1);
    // Plays the reply, so that clearRecords has filled rows to empty.
    fillRows(d, 12, 12, 11);

    d.clearRecords();
    QCOMPARE(allCells(d), QStringList(QVector<QString>(22, "/").toList()));
    QCOMPARE(pageLabels(d), QStringList({"8", "9", "10", "11", "12"}));
    QCOMPARE(checkedButton(d), 5);
    QCOMPARE(visibleButtons(d), QList<int>({1, 2, 3, 4, 5}));
}

// Steps: "reply P/N" fills the first row as a reply of P pages on page N;
// "b1" … "b5" press a page button by its place (a hidden one cannot be
// pressed, so its slot is called as the mouse cannot), "L7" the button whose
// label shows 7; "shou", "zuo", "you", "wei" press the first, previous, next
// and last buttons. With "answered", every request is answered as the service
// does (the asked page of the last reply's page count) before the next step.
void TestReceiptList::paging_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QList<int>>("pagesAsked");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QStringList>("labels");

    // The two lists differ only by the leading space, and the comparison is exact, so a row also
    // fixes whether the labels were rewritten on the way.
    const QStringList plain = {"1", "2", "3", "4", "5"};
    const QStringList reset = {" 1", " 2", " 3", " 4", " 5"};

    QTest::newRow("next within the first five")
        << QStringList{"reply 8/2", "you"} << false << QList<int>{3} << 3 << plain;
    // Page 6 lies beyond the fifth button, so the labels shift to end at it: 6 - 4 = 2 up to 6,
    // with button 5 checked.
    QTest::newRow("next from 5 of 8 moves the numbers")
        << QStringList{"reply 8/5", "you"} << false << QList<int>{6} << 5
        << QStringList{"2", "3", "4", "5", "6"};
    // Going back to page 5 shifts the labels down by one, which gives 1 to 5 without the space;
    // going back to page 4 or lower writes the spaced ones.
    QTest::newRow("then previous: plain numbers again")
        << QStringList{"reply 8/5", "you", "zuo"} << false << QList<int>{6, 5} << 5 << plain;
    QTest::newRow("previous from 4 resets the labels")
        << QStringList{"reply 8/4", "zuo"} << false << QList<int>{3} << 3 << reset;
    QTest::newRow("previous from 7") << QStringList{"reply 8/7", "zuo"} << false << QList<int>{6} << 5
                                     << QStringList{"2", "3", "4", "5", "6"};
    QTest::newRow("last of 12") << QStringList{"reply 12/1", "wei"} << false << QList<int>{12} << 5
                                << QStringList{"8", "9", "10", "11", "12"};
    QTest::newRow("last of 12, then a page button asks for its label")
        << QStringList{"reply 12/1", "wei", "reply 12/12", "b1"} << false << QList<int>{12, 8} << 1
        << QStringList{"8", "9", "10", "11", "12"};
    // No reply follows "b2", so "you" can ask for page 10 only if the press itself made 9 the
    // current page. The labels then move to end at 10 even though 10 was already on view.
    QTest::newRow("a page button sets the current page at once")
        << QStringList{"reply 12/1", "wei", "reply 12/12", "b2", "you"} << false << QList<int>{12, 9, 10} << 5
        << QStringList{"6", "7", "8", "9", "10"};
    QTest::newRow("last of 3") << QStringList{"reply 3/1", "wei"} << false << QList<int>{3} << 3 << plain;
    QTest::newRow("page button 3 of 3")
        << QStringList{"reply 3/1", "b3"} << false << QList<int>{3} << 3 << plain;
    QTest::newRow("page button 1 of 2")
        << QStringList{"reply 2/2", "b1"} << false << QList<int>{1} << 1 << plain;
    QTest::newRow("first resets even on page 1")
        << QStringList{"reply 3/1", "shou"} << false << QList<int>{1} << 1 << reset;
    QTest::newRow("first after moving the numbers") << QStringList{"reply 12/1", "wei", "reply 12/12", "shou"}
                                                    << false << QList<int>{12, 1} << 1 << reset;
    // Guards: nothing is asked and nothing is cleared.
    QTest::newRow("page button 1 with one page")
        << QStringList{"reply 1/1", "b1"} << false << QList<int>{} << 1 << plain;
    QTest::newRow("page button 4 with 3 pages")
        << QStringList{"reply 3/1", "b4"} << false << QList<int>{} << 1 << plain;
    QTest::newRow("next on the last page")
        << QStringList{"reply 3/3", "you"} << false << QList<int>{} << 3 << plain;
    QTest::newRow("previous on page 1")
        << QStringList{"reply 3/1", "zuo"} << false << QList<int>{} << 1 << plain;
    QTest::newRow("last before any reply") << QStringList{"wei"} << false << QList<int>{} << 1 << plain;
    QTest::newRow("last with no pages")
        << QStringList{"reply 0/0", "wei"} << false << QList<int>{} << 1 << plain;

    // Once the labels have moved, each button still asks for the page it shows
    // and the check stays on the page asked for: with the service answering
    // every request, and with no answer at all.
    struct Walk
    {
        // One sequence with its expected outcome: the pages asked in order, then the checked place
        // and the raw labels at the end.
        const char* name;
        QStringList steps;
        QList<int> asked;
        int checked;
        QStringList labels;
    };
    const QList<Walk> walks = {
        {"8 pages: last, the button labelled 5, next",
         {"reply 8/1", "wei", "L5", "you"},
         {8, 5, 6},
         5,
         {"2", "3", "4", "5", "6"}},
        {"8 pages: last, the button labelled 5, next, previous twice",
         {"reply 8/1", "wei", "L5", "you", "zuo", "zuo"},
         {8, 5, 6, 5, 4},
         4,
         reset},
        {"8 pages: last, the button labelled 7, previous",
         {"reply 8/1", "wei", "L7", "zuo"},
         {8, 7, 6},
         5,
         {"2", "3", "4", "5", "6"}},
        {"8 pages: last, the button labelled 4, next",
         {"reply 8/1", "wei", "L4", "you"},
         {8, 4, 5},
         5,
         reset},
        {"8 pages: last, the button labelled 8, the button labelled 6, first",
         {"reply 8/1", "wei", "L8", "L6", "shou"},
         {8, 8, 6, 1},
         1,
         reset},
        {"3 pages: last, the button labelled 1, next to the end",
         {"reply 3/1", "wei", "L1", "you", "you", "you"},
         {3, 1, 2, 3},
         3,
         plain},
        {"4 pages: the button labelled 3, last, previous",
         {"reply 4/1", "L3", "wei", "zuo"},
         {3, 4, 3},
         3,
         reset},
        {"5 pages: last, previous, the button labelled 5, next",
         {"reply 5/1", "wei", "zuo", "L5", "you"},
         {5, 4, 5},
         5,
         reset},
        {"6 pages: last, the button labelled 2, next, previous",
         {"reply 6/1", "wei", "L2", "you", "zuo"},
         {6, 2, 3, 2},
         2,
         reset},
        {"6 pages: from page 4 next twice, previous",
         {"reply 6/4", "you", "you", "zuo"},
         {5, 6, 5},
         5,
         plain},
        {"the list shrinks below 5 pages: last", {"reply 8/1", "wei", "reply 3/0", "wei"}, {8, 3}, 3, reset},
        // A later opening asks for page 1 again without touching the bar.
        {"12 pages: last, then page 1 again from outside, next",
         {"reply 12/1", "wei", "reply 12/12", "reply 12/1", "you"},
         {12, 2},
         2,
         reset},
    };
    // Each walk is entered twice with the same expectations, so the result may not depend on
    // whether a reply arrives between presses.
    for (const Walk& walk : walks) {
        for (bool answered : {true, false}) {
            QTest::newRow(
                qPrintable(QString::fromUtf8(walk.name) + (answered ? ", answered" : ", unanswered")))
                << walk.steps << answered << walk.asked << walk.checked << walk.labels;
        }
    }
}

void TestReceiptList::paging()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, answered);
    QFETCH(QList<int>, pagesAsked);
    QFETCH(int, checked);
    QFETCH(QStringList, labels);

    qob::HttpMgr* http = qob::HttpMgr::instance();
    standin::StandIn& service = fixture.service();
    ForgetWordDialog d;
    // Shown because mouse clicks need a visible window, and because isVisible() below decides how
    // a page button is pressed.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));

    int asked = 0;
    int pages = 0;
    for (const QString& step : steps) {
        if (step.startsWith("reply ")) {
            // Skips the six characters of "reply "; "reply 8/2" then gives 8 pages on page 2. The
            // page count is kept for the replies played further down.
            const QStringList pn = step.mid(6).split('/');
            pages = pn[0].toInt();
            fillRows(d, pages, pn[1].toInt(), 1);
            // A reply on page 0 has no button to match, so the check is skipped for it.
            if (pn[1].toInt() >= 1)
                QCOMPARE(pageButton(d, checkedButton(d))->text().trimmed(), pn[1]);
            continue;
        }
        // Earlier requests must be finished, or the check after the press could not tell a new
        // request from an old one.
        QTRY_VERIFY(http->hasNoPending());
        const QStringList before = allCells(d);
        if (step.startsWith('b') || step.startsWith('L')) {
            // For "L" the pattern has to match a whole label, with or without the leading space,
            // so "1" does not find "10". After the last page of 8 the labels are 4 to 8, and "L5"
            // has index 1, place 2. A miss gives -1 + 1 = 0, which the next check reports.
            const int k = step.startsWith('b')
                              ? step.mid(1).toInt()
                              : pageLabels(d).indexOf(QRegularExpression(" ?" + step.mid(1))) + 1;
            QVERIFY2(k >= 1,
                     qPrintable("no button labelled " + step.mid(1) + ": " + pageLabels(d).join('|')));
            QRadioButton* button = pageButton(d, k);
            if (button->isVisible())
                button->click();
            else
                QVERIFY(QMetaObject::invokeMethod(&d, qPrintable("click_button" + QString::number(k))));
        } else {
            auto* button = d.findChild<QPushButton*>(step == "shou"  ? "shoubtn"
                                                     : step == "wei" ? "weibtn"
                                                     : step == "zuo" ? "ANniu_zuo"
                                                                     : "ANniu_you");
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Read straight after the press, with no wait between, while a request just sent still
        // counts as open.
        if (http->hasNoPending()) {
            // Refused: nothing asked, the rows left as they were.
            QCOMPARE(allCells(d), before);
            continue;
        }
        // Also guards the list access below, which uses asked - 1 once the count has gone up.
        QVERIFY2(asked < pagesAsked.size(), qPrintable("unexpected request after " + step));
        // The old rows are gone as soon as a page is asked for, before a reply has come.
        QCOMPARE(allCells(d), QStringList(QVector<QString>(22, "/").toList()));
        ++asked;
        // The service receives the request a little later, so the count is polled. It adds up over
        // the whole row, which makes the last entry the one just sent.
        QTRY_COMPARE(service.requestsFor(RecordPath).size(), asked);
        const standin::Request request = service.requestsFor(RecordPath).last();
        QCOMPARE(request.verb, QByteArray("GET"));
        QCOMPARE(request.queryKeys(), QStringList({"page", "pageSize"}));
        QCOMPARE(request.queryValue("page"), QString::number(pagesAsked[asked - 1]));
        // One page matches the eleven rows of the dialog.
        QCOMPARE(request.queryValue("pageSize"), QString("11"));
        QCOMPARE(request.header("token"), Token.toUtf8());
        // The checked button shows the page just asked for.
        QVERIFY2(checkedButton(d) >= 1, qPrintable("nothing checked after " + step));
        QVERIFY2(pageButton(d, checkedButton(d))->text().trimmed() == QString::number(pagesAsked[asked - 1]),
                 qPrintable(step + ": " + pageLabels(d).join('|') + " checked "
                            + QString::number(checkedButton(d))));
        // The test plays the reply itself: one record for the page just asked, with the page count
        // of the last "reply" step.
        if (answered)
            fillRows(d, pages, pagesAsked[asked - 1], 1);
    }
    // Catches requests that were expected but not made; surplus ones were stopped inside the loop.
    QCOMPARE(asked, pagesAsked.size());
    QCOMPARE(checkedButton(d), checked);
    QCOMPARE(pageLabels(d), labels);
}

QTEST_MAIN(TestReceiptList)
#include "test_receipt_list.moc"
