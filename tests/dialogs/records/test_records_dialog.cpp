#include "Painted.h"
#include "RecordPages.h"
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/records/RecordListReply.h"
#include "net/HttpMgr.h"
#include "net/MessageCatetory.h"
#include "platform/Fonts.h"
#include "ui_BalanceListDialog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QtTest>

using namespace recordtests;

namespace {

// Builds the whole body of a list reply. The code stays 200 for each status, so a "fail" differs
// only in its status text.
QByteArray reply(const QJsonObject& data, const QString& status = QStringLiteral("success"))
{
    return QJsonDocument(QJsonObject{{"status", status}, {"code", 200}, {"data", data}}).toJson();
}

// A page with a single record. pages may be larger than 1, which lets a test set the dialog's page
// count with one row.
QByteArray oneRecord(const QJsonObject& record, int pages = 1, int pageNum = 1)
{
    return reply(
        QJsonObject{{"pageNum", pageNum}, {"pages", pages}, {"size", 1}, {"list", QJsonArray{record}}});
}

// Looks the buttons up by object name: first = 14 gives radioButton_14 to radioButton_18. The
// order matters, since callers take at(k - 1) as the button in place k.
QList<QAbstractButton*> numbers(BalanceListDialog& d, int first)
{
    QList<QAbstractButton*> buttons;
    for (int n = first; n < first + 5; ++n)
        buttons << d.findChild<QAbstractButton*>(QStringLiteral("radioButton_%1").arg(n));
    return buttons;
}

// The five number buttons of every bar: coin use, top-ups, card purchases, card use.
QList<QList<QAbstractButton*>> allBars(BalanceListDialog& d)
{
    return {numbers(d, 14), numbers(d, 19), numbers(d, 24), numbers(d, 29)};
}

// True when each bar reads " 1" to " 5", leading space included, with only the first button
// checked: the state of a new dialog and the one resetPagers() returns to.
bool showsFixedLabelsWithFirstChecked(BalanceListDialog& d)
{
    for (const QList<QAbstractButton*>& bar : allBars(d))
        for (int k = 1; k <= 5; ++k)
            if (bar.at(k - 1)->text() != QStringLiteral(" %1").arg(k)
                || bar.at(k - 1)->isChecked() != (k == 1))
                return false;
    return true;
}

// Puts every bar on a sliding window as a user would leave it.
void slideAllBars(BalanceListDialog& d)
{
    for (const QList<QAbstractButton*>& bar : allBars(d)) {
        // Gives labels " 8" to " 12" and then checks the last button, so both the texts and the
        // checked place differ from the fixed state.
        for (int k = 1; k <= 5; ++k)
            bar.at(k - 1)->setText(QStringLiteral(" %1").arg(7 + k));
        bar.at(4)->setChecked(true);
    }
}

// Searches only the dialog's direct children, so table cells cannot match. It finds a hidden label
// as well, and returns null until the label has been made; callers therefore test isHidden()
// themselves.
QLabel* findNoData(BalanceListDialog& d)
{
    for (QLabel* label : d.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->text() == QStringLiteral("暂无数据"))
            return label;
    return nullptr;
}

} // namespace

// The records dialog: construction, tabs, closing and keys, the no-data
// label, the row fillers, and what a list reply does to it.
class TestRecordsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these two by name: initTestCase() once before the tests, init() before each
    // test function and each of its data rows.
    void initTestCase();
    void init();

    void construction();
    void escapeKeepsOpenAndCloseHides();
    void noDataLabelOnce();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row.
    void cellFormats_data();
    void cellFormats();
    void rowsOutsideTheTable();
    void wideValuesKeepOffTheLines_data();
    void wideValuesKeepOffTheLines();
    void pagerFitsPageCount_data();
    void pagerFitsPageCount();
    void listReply_data();
    void listReply();
    void failReplyChangesNothing();
    void coinRepliesPickTheTab();
    void tabsAskForFirstPage_data();
    void tabsAskForFirstPage();

private:
    testsupport::ServiceFixture fixture;
};

void TestRecordsDialog::initTestCase()
{
    platform::installFontSubstitutions();
    // A failed initTestCase() keeps the test functions from running, so none of them starts
    // without the service.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // tabsAskForFirstPage() expects this same text in the token header of its request.
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-rec-3"));
}

void TestRecordsDialog::init()
{
    // Waits first, then clears: a request still under way from the last test could otherwise be
    // recorded after the clearing and upset the next test's request count.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
    fixture.service().clearScripts();
}

void TestRecordsDialog::construction()
{
    BalanceListDialog d;
    QCOMPARE(d.windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint | Qt::Tool));
    QCOMPARE(d.windowModality(), Qt::ApplicationModal);
    QVERIFY(d.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(d.titleBarWidget(), d.ui->widget_13);
    QCOMPARE(d.resizeableAreaWidth(), 8);
    QCOMPARE(d.windowOpacity(), 1.0);
    // A new dialog stands on index 3, the card-use list. Tests that expect a switch set the index
    // themselves first, so that the change can be seen.
    QCOMPARE(d.ui->stackedWidget->currentIndex(), 3);
    QVERIFY(showsFixedLabelsWithFirstChecked(d));
    // The dialog was not shown, so isVisible() would be false for each tab; isHidden() tells
    // whether the tab itself was hidden.
    for (QAbstractButton* tab :
         {d.ui->pushButton_6, d.ui->pushButton_7, d.ui->pushButton_10, d.ui->pushButton_11})
        QVERIFY(!tab->isHidden() && !tab->isChecked());
    QVERIFY(!findNoData(d));

    // Arrows: previous points left, next points right, both 5 x 10.
    const QImage left(":/ui/arrow_r.png");
    const QImage right(":/ui/arrow_l.png");
    // The sizes are checked before the pixels are read, so x = 4 and y = 1 lie inside both images.
    QCOMPARE(left.size(), QSize(5, 10));
    QCOMPARE(right.size(), QSize(5, 10));
    // Near the top, a left-pointing arrow has its ink at the right edge and a right-pointing one
    // at the left. The margin of 100 in alpha keeps faint edge pixels from deciding the result.
    QVERIFY(qAlpha(left.pixel(4, 1)) > qAlpha(left.pixel(0, 1)) + 100);
    QVERIFY(qAlpha(right.pixel(0, 1)) > qAlpha(right.pixel(4, 1)) + 100);
    for (QPushButton* arrow :
         {d.ui->pushButton_13, d.ui->pushButton_14, d.ui->pushButton_15, d.ui->pushButton_16,
          d.ui->pushButton_19, d.ui->pushButton_21, d.ui->pushButton_23, d.ui->pushButton_25}) {
        QVERIFY(!arrow->icon().isNull());
        QCOMPARE(arrow->iconSize(), QSize(5, 10));
    }

    // Pointing hand on the coin bars and the card bars' push buttons only.
    QSet<QString> hand = {"pushButton_4", "pushButton_8",  "pushButton_15", "pushButton_23", "pushButton_24",
                          "pushButton_9", "pushButton_16", "pushButton_25", "pushButton_26"};
    for (QWidget* bar : {d.ui->widget_3, d.ui->widget_4})
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
            hand.insert(b->objectName());
    // A set drops repeated names, so 27 is reached only if the two coin bars add eighteen that are
    // not among the nine above.
    QCOMPARE(hand.size(), 9 + 18);
    // Compares both ways: a listed button must have the hand, and an unlisted one must not.
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        QVERIFY2((b->cursor().shape() == Qt::PointingHandCursor) == hand.contains(b->objectName()),
                 qPrintable(b->objectName()));
}

void TestRecordsDialog::escapeKeepsOpenAndCloseHides()
{
    QWidget owner;
    // The QPointer turns null if the dialog is deleted, which tells hiding from deleting after the
    // close button is clicked below.
    QPointer<BalanceListDialog> d = new BalanceListDialog(&owner);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // Opaque from its first paint on: the page must not show through the table.
    d->grab();
    QCOMPARE(d->windowOpacity(), 1.0);

    QTest::keyClick(d, Qt::Key_Escape);
    // Also sent to a button inside the dialog, since a key press that a child does not handle
    // travels on to its parent.
    QTest::keyClick(d->ui->pushButton_3, Qt::Key_Escape);
    QTest::keyClick(d, Qt::Key_Return);
    QTest::keyClick(d, Qt::Key_Enter);
    QVERIFY(d->isVisible());

    // Changes the pagers before closing, so that resetPagers() has something to undo at the next
    // opening.
    slideAllBars(*d);
    d->ui->pushButton_4->click();
    QVERIFY(!d->isVisible());
    QVERIFY(d);

    // The owner's next opening: same object, pagers reset, state kept otherwise.
    d->ui->stackedWidget->setCurrentIndex(1);
    d->resetPagers();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QVERIFY(showsFixedLabelsWithFirstChecked(*d));
    // Index 1 was set by hand above and differs from the 3 of a new dialog, so it shows that
    // resetPagers() and show() leave the list in view alone.
    QCOMPARE(d->ui->stackedWidget->currentIndex(), 1);
    QCOMPARE(owner.findChildren<BalanceListDialog*>().size(), 1);
    d->hide();
}

// Takes the label through its life: hiding it before it exists makes none, a second showNoData()
// reuses the first label, and hiding keeps the object.
void TestRecordsDialog::noDataLabelOnce()
{
    BalanceListDialog d;
    d.hideNoData();
    QVERIFY(!findNoData(d));
    d.showNoData();
    d.showNoData();
    // Counts all direct label children, so a second label made by the second call would be found
    // whatever its text.
    QCOMPARE(d.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QLabel* label = findNoData(d);
    QVERIFY(label);
    QVERIFY(!label->isHidden());
    QCOMPARE(label->pos(), QPoint(400, 330));
    QCOMPARE(label->font().family(), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(label->font().pointSize(), 13);
    QCOMPARE(label->styleSheet(), QStringLiteral("color:#ffffff;"));
    d.hideNoData();
    QVERIFY(label->isHidden());
}

// Each row gives one record, the cell to read and the text expected there. Keys left out of a
// record test what the dialog shows for missing values.
void TestRecordsDialog::cellFormats_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");

    const int use = qob::MsgBillUseBill;
    const int topUp = qob::MsgRechargeRecord;
    const int purchase = qob::MsgRechargeCycleCardPurchase;
    const int cardUse = qob::MsgBillFlows;
    // Eighteen characters split into 15 and 3. The space is there even when nothing follows it, as
    // the next two rows show: "A1" becomes "A1 ".
    QTest::newRow("order number split after 15")
        << use << QJsonObject{{"orderNo", "XF2026121500012345"}} << "DingDanHao1"
        << "XF2026121500012 345";
    QTest::newRow("order number of 15 keeps a space")
        << use << QJsonObject{{"orderNo", "XF2026121500012"}} << "DingDanHao1"
        << "XF2026121500012 ";
    QTest::newRow("short order number") << use << QJsonObject{{"orderNo", "A1"}} << "DingDanHao1"
                                        << "A1 ";
    QTest::newRow("coins in decimal") << use << QJsonObject{{"money", -35}} << "XiaoHaoYunBi1"
                                      << "-35";
    // QJsonValue::toInt() gives 0 for a number that is not whole and for a string, which matches
    // what this row and the next expect.
    QTest::newRow("fractional coins read as 0") << use << QJsonObject{{"money", 12.5}} << "XiaoHaoYunBi1"
                                                << "0";
    QTest::newRow("coins as text read as 0") << use << QJsonObject{{"money", "12"}} << "XiaoHaoYunBi1"
                                             << "0";
    QTest::newRow("use type as given") << use << QJsonObject{{"type", "按时计费"}} << "XiaoFeiFangShi1"
                                       << "按时计费";
    // A missing end time leaves the cell empty, while a missing credit time in the top-up list
    // becomes "/".
    QTest::newRow("empty end time") << use << QJsonObject{} << "XiaJiTime1"
                                    << "";
    QTest::newRow("amount drops trailing zero") << topUp << QJsonObject{{"amount", 100.50}} << "Jiner1"
                                                << "100.5";
    QTest::newRow("whole amount") << topUp << QJsonObject{{"amount", 30}} << "Jiner1"
                                  << "30";
    // General notation with six digits would turn this into 1.23457e+06.
    QTest::newRow("million in fixed notation") << topUp << QJsonObject{{"amount", 1234567}} << "Jiner1"
                                               << "1234567";
    // 9.999 rounds to 10.00, and the trailing zeros then go, decimal point included.
    QTest::newRow("paid rounded to cents") << topUp << QJsonObject{{"actualPayAmount", 9.999}} << "ShiJiJin1"
                                           << "10";
    QTest::newRow("points in decimal") << topUp << QJsonObject{{"useIntegral", 320}} << "DiKou1"
                                       << "320";
    QTest::newRow("coins credited") << topUp << QJsonObject{{"actualArrivalCurrency", 55}} << "GetYunBi1"
                                    << "55";
    // Reads row 10, where the other rows of this table read row 1; cellFormats() fills all ten.
    QTest::newRow("missing credit time") << topUp << QJsonObject{} << "DaoZhangTime10"
                                         << "/";
    QTest::newRow("empty credit time") << topUp << QJsonObject{{"arrivalTimeString", ""}} << "DaoZhangTime1"
                                       << "/";
    QTest::newRow("credit time as given")
        << topUp << QJsonObject{{"arrivalTimeString", "2026-12-15 19:32"}} << "DaoZhangTime1"
        << "2026-12-15 19:32";
    QTest::newRow("card price") << purchase << QJsonObject{{"payPrice", 69.9}} << "ShiJiJin1_2"
                                << "69.9";
    QTest::newRow("card price of millions") << purchase << QJsonObject{{"payPrice", 2500000}} << "ShiJiJin1_2"
                                            << "2500000";
    QTest::newRow("card duration") << purchase << QJsonObject{{"bargainDuration", 90}} << "GetYunBi1_2"
                                   << "90";
    QTest::newRow("card type") << purchase << QJsonObject{{"sycleCardTypeStr", "月卡"}} << "Jiner1_2"
                               << "月卡";
    QTest::newRow("empty card expiry") << purchase << QJsonObject{} << "ZhuangTai1_2"
                                       << "";
    QTest::newRow("card time left") << cardUse << QJsonObject{{"remainDuration", 42}} << "GetYunBi1_3"
                                    << "42";
    QTest::newRow("card time used") << cardUse << QJsonObject{{"billDuration", 3}} << "ShiJiJin1_3"
                                    << "3";
    QTest::newRow("card use end") << cardUse << QJsonObject{{"billEndTime", "2026-12-14 12:00"}}
                                  << "ZhuangTai1_3"
                                  << "2026-12-14 12:00";
    QTest::newRow("empty card use start") << cardUse << QJsonObject{} << "ChongZhi1_3"
                                          << "";
}

void TestRecordsDialog::cellFormats()
{
    QFETCH(int, category);
    QFETCH(QJsonObject, record);
    QFETCH(QString, cell);
    QFETCH(QString, text);

    BalanceListDialog d;
    // Ten copies: row 1 and row 10 both show the record.
    QJsonArray list;
    for (int i = 0; i < 10; ++i)
        list.append(record);
    // The category travels through the data table as an int, so it is cast back to the enum here.
    applyRecordListReply(&d, qob::MessageCatetory(category),
                         reply(QJsonObject{{"pageNum", 1}, {"pages", 1}, {"size", 10}, {"list", list}}));
    QCOMPARE(d.findChild<QLabel*>(cell)->text(), text);
}

void TestRecordsDialog::wideValuesKeepOffTheLines_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("cell");
    // One wide text serves the probe column of each list, so the four rows differ only in
    // category, key and cell.
    const QString zone = QStringLiteral("电竞专区 RTX3060");
    QTest::newRow("card use zone") << int(qob::MsgBillFlows) << QJsonObject{{"productName", zone}}
                                   << "Jiner1_3";
    QTest::newRow("card purchase type")
        << int(qob::MsgRechargeCycleCardPurchase) << QJsonObject{{"sycleCardTypeStr", zone}} << "Jiner1_2";
    QTest::newRow("coin use zone") << int(qob::MsgBillUseBill) << QJsonObject{{"productName", zone}}
                                   << "PeiZhi1";
    QTest::newRow("top-up way") << int(qob::MsgRechargeRecord) << QJsonObject{{"rechargeWayString", zone}}
                                << "ChongZhi1";
}

void TestRecordsDialog::wideValuesKeepOffTheLines()
{
    QFETCH(int, category);
    QFETCH(QJsonObject, record);
    QFETCH(QString, cell);
    BalanceListDialog d;
    applyRecordListReply(
        &d, qob::MessageCatetory(category),
        reply(QJsonObject{{"pageNum", 1}, {"pages", 1}, {"size", 1}, {"list", QJsonArray{record}}}));
    auto* label = d.findChild<QLabel*>(cell);
    QVERIFY(label);
    // The text's ink, the cell's own right and bottom lines left out, keeps
    // clear of the line on its left (the cell before) and of its own right line.
    const QImage image = testsupport::painted(*label);
    // Starts as a null rectangle. Uniting that with a pixel gives the pixel itself, so ink grows
    // to the bounding box of what was painted.
    QRect ink;
    for (int y = 0; y < image.height() - 1; ++y)
        for (int x = 0; x < image.width() - 1; ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
    // A cell that painted no text must fail as such, before its empty rectangle is compared.
    QVERIFY(!ink.isEmpty());
    // Three columns stay free at each side: in a cell 100 wide the ink may run from 3 to 96, and
    // column 99 is the right line.
    QVERIFY2(
        ink.left() >= 3 && ink.right() <= label->width() - 4,
        qPrintable(
            QStringLiteral("ink from %1 to %2 in %3").arg(ink.left()).arg(ink.right()).arg(label->width())));
}

// Rows count from 0 to 9. A fill at -1 or 10 must leave the cells alone and still take over the
// page count, and a reply with more records than rows must fill only the rows there are.
void TestRecordsDialog::rowsOutsideTheTable()
{
    BalanceListDialog d;
    d.fillUseBillPage(-1, "X", "P", 1, "T", "s", "e", 7, 2);
    d.fillUseBillPage(10, "X", "P", 1, "T", "s", "e", 7, 2);
    // An untouched cell shows "/", so a value written by either call would stand out.
    for (const char* stem :
         {"DingDanHao", "PeiZhi", "XiaoFeiFangShi", "XiaoHaoYunBi", "ShangJiTime", "XiaJiTime"})
        for (int row = 1; row <= 10; ++row)
            QCOMPARE(d.findChild<QLabel*>(stem + QString::number(row))->text(), QStringLiteral("/"));
    // The page figures still apply: the last-page button asks for page 7.
    PagedList service(fixture.service(), qob::MsgBillUseBill, 70);
    d.ui->pushButton_20->click();
    QTRY_COMPARE(fixture.service().requestsFor("/orvessa/bill/use_bill").size(), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/use_bill").first().queryValue("page"),
             QStringLiteral("7"));

    // A reply of twelve records fills the ten rows and drops the rest.
    QJsonArray list;
    for (int i = 0; i < 12; ++i)
        list.append(record(qob::MsgBillUseBill, i));
    applyRecordListReply(&d, qob::MsgBillUseBill,
                         reply(QJsonObject{{"pageNum", 1}, {"pages", 2}, {"size", 12}, {"list", list}}));
    // Row 10 holds the record with index 9; those with index 10 and 11 have no row.
    QCOMPARE(d.ui->PeiZhi10->text(), probeText(qob::MsgBillUseBill, 9));
    // 50 for a table without rows, plus 50 for each of the ten.
    QCOMPARE(d.ui->widget_2->height(), 550);
}

// shown is the page count held between 1 and 5. The width loses 30 for each hidden number, from
// 310 down to 190, while x moves by uneven steps (240, 255, 270, 295, 310), so each position is
// written out.
void TestRecordsDialog::pagerFitsPageCount_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");

    QTest::newRow("12 pages") << 1 << 12 << 5 << 240 << 310;
    QTest::newRow("5 pages") << 1 << 5 << 5 << 240 << 310;
    QTest::newRow("4 pages") << 1 << 4 << 4 << 255 << 280;
    QTest::newRow("3 pages") << 1 << 3 << 3 << 270 << 250;
    // The first count must leave nothing behind, whether the pager then shrinks or, as in the next
    // row, grows and needs its buttons back.
    QTest::newRow("7 then 2 pages") << 7 << 2 << 2 << 295 << 220;
    QTest::newRow("2 then 6 pages") << 2 << 6 << 5 << 240 << 310;
    QTest::newRow("1 page") << 5 << 1 << 1 << 310 << 190;
    // Zero and negative counts lay the pager out as for one page.
    QTest::newRow("no pages") << 5 << 0 << 1 << 310 << 190;
    QTest::newRow("negative count") << 5 << -4 << 1 << 310 << 190;
}

void TestRecordsDialog::pagerFitsPageCount()
{
    QFETCH(int, before);
    QFETCH(int, pages);
    QFETCH(int, shown);
    QFETCH(int, x);
    QFETCH(int, width);

    using Filler = std::function<void(BalanceListDialog&, int)>;
    // The number is the first radio button of the list's own bar. Each filler writes row 0 with
    // empty values, as only the page count p matters here.
    const QList<QPair<int, Filler>> lists = {
        {14, [](BalanceListDialog& d, int p) { d.fillUseBillPage(0, "", "", 0, "", "", "", p, 1); }},
        {19, [](BalanceListDialog& d, int p) { d.fillRechargePage(0, 0, 0, 0, 0, "", "", "", p, 1); }},
        {24, [](BalanceListDialog& d, int p) { d.fillCyclePurchasePage(0, "", "", 0, 0, "", "", p, 1); }},
        {29, [](BalanceListDialog& d, int p) { d.fillCycleUsePage(0, "", "", 0, 0, "", "", p, 1); }},
    };
    for (const auto& list : lists) {
        // A new dialog for each list, since a fill moves all four bars and would leave its layout
        // to the next list.
        BalanceListDialog d;
        list.second(d, before);
        list.second(d, pages);
        const QList<QAbstractButton*> own = numbers(d, list.first);
        // With 3 pages, buttons 1 to 3 stay and 4 and 5 are hidden.
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(own.at(k - 1)->isHidden(), k > shown);
        // Every bar moves, its own and the three others.
        for (QWidget* bar : {d.ui->widget_3, d.ui->widget_4, d.ui->widget_6, d.ui->widget_7})
            QCOMPARE(bar->geometry(), QRect(x, 600, width, 30));
        // The other bars keep their buttons.
        for (int first : {14, 19, 24, 29})
            if (first != list.first)
                for (QAbstractButton* b : numbers(d, first))
                    QVERIFY(!b->isHidden());
    }
}

// Each row gives a reply and the list page, table size, pager bar and no-data label it must lead
// to. The height is 50 plus 50 per row: size 3 gives 200, size 10 gives 550.
void TestRecordsDialog::listReply_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("stackIndex");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QRect>("tableGeometry");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<bool>("noData");

    // The list stays empty whatever the size says, so the height is shown to follow the size field
    // and not the records sent.
    auto data = [](int size, int pages) {
        return reply(QJsonObject{{"pageNum", 1}, {"pages", pages}, {"size", size}, {"list", QJsonArray()}});
    };
    QTest::newRow("use: nothing") << int(qob::MsgBillUseBill) << data(0, 0) << 1 << "widget_2"
                                  << QRect(15, 10, 792, 50) << "widget_3" << false << true;
    QTest::newRow("use: three rows") << int(qob::MsgBillUseBill) << data(3, 1) << 1 << "widget_2"
                                     << QRect(15, 10, 792, 200) << "widget_3" << true << false;
    // The bar depends on the page count, not on the rows: four rows without pages hide it, yet do
    // not bring up the no-data label.
    QTest::newRow("top-ups: four rows, no pages")
        << int(qob::MsgRechargeRecord) << data(4, 0) << 0 << "widget" << QRect(15, 10, 792, 250) << "widget_4"
        << false << false;
    QTest::newRow("purchases: ten rows")
        << int(qob::MsgRechargeCycleCardPurchase) << data(10, 3) << 2 << "widget_9" << QRect(15, 10, 800, 550)
        << "widget_6" << true << false;
    QTest::newRow("card use: one row") << int(qob::MsgBillFlows) << data(1, 1) << 3 << "widget_8"
                                       << QRect(15, 10, 800, 100) << "widget_7" << true << false;
    // The largest int has to be cut to ten rows before it is multiplied by the row height, or the
    // product would overflow.
    QTest::newRow("size beyond the table")
        << int(qob::MsgBillUseBill) << data(2147483647, 2) << 1 << "widget_2" << QRect(15, 10, 792, 550)
        << "widget_3" << true << false;
    // A negative size gives the height of no rows, but the no-data label stays away.
    QTest::newRow("negative size") << int(qob::MsgBillFlows) << data(-3, 1) << 3 << "widget_8"
                                   << QRect(15, 10, 800, 50) << "widget_7" << true << false;
    // A body that cannot be parsed has no fields to read, so it must look like an empty list: no
    // rows, no bar, and the label shown.
    QTest::newRow("body not JSON") << int(qob::MsgRechargeRecord) << QByteArray("<html>busy</html>") << 0
                                   << "widget" << QRect(15, 10, 792, 50) << "widget_4" << false << true;
    // Applied just like a success; it is "fail" that stops a reply, as failReplyChangesNothing()
    // checks.
    QTest::newRow("status neither fail nor success")
        << int(qob::MsgBillUseBill)
        << reply(QJsonObject{{"pageNum", 1}, {"pages", 1}, {"size", 1}, {"list", QJsonArray()}}, "pending")
        << 1 << "widget_2" << QRect(15, 10, 792, 100) << "widget_3" << true << false;
}

void TestRecordsDialog::listReply()
{
    QFETCH(int, category);
    QFETCH(QByteArray, body);
    QFETCH(int, stackIndex);
    QFETCH(QString, table);
    QFETCH(QRect, tableGeometry);
    QFETCH(QString, bar);
    QFETCH(bool, barShown);
    QFETCH(bool, noData);

    BalanceListDialog d;
    // Starts on a page other than the expected one, so the index is right only if the reply
    // switched it.
    d.ui->stackedWidget->setCurrentIndex(stackIndex == 0 ? 1 : 0);
    applyRecordListReply(&d, qob::MessageCatetory(category), body);
    QCOMPARE(d.ui->stackedWidget->currentIndex(), stackIndex);
    QCOMPARE(d.findChild<QWidget*>(table)->geometry(), tableGeometry);
    QCOMPARE(!d.findChild<QWidget*>(bar)->isHidden(), barShown);
    QLabel* label = findNoData(d);
    // The label may not exist yet or may be hidden; both count as no label.
    QCOMPARE(label && !label->isHidden(), noData);
}

void TestRecordsDialog::failReplyChangesNothing()
{
    BalanceListDialog d;
    // A good reply comes first: record 4 in row 1, three pages and a one-row table give the dialog
    // a state that a fail could spoil.
    applyRecordListReply(&d, qob::MsgBillUseBill, oneRecord(record(qob::MsgBillUseBill, 4), 3, 1));
    // Shown by hand, because the reply above had a row; a fail must not take the label away
    // either.
    d.showNoData();
    const QString before = d.ui->PeiZhi1->text();
    const QRect table = d.ui->widget_2->geometry();

    // Each fail carries values that would be visible if applied: no rows, no pages, and record 8
    // in place of record 4.
    for (int category : {qob::MsgBillUseBill, qob::MsgRechargeRecord, qob::MsgBillFlows,
                         qob::MsgRechargeCycleCardPurchase}) {
        applyRecordListReply(&d, qob::MessageCatetory(category),
                             reply(QJsonObject{{"pageNum", 2},
                                               {"pages", 0},
                                               {"size", 0},
                                               {"list", QJsonArray{record(category, 8)}}},
                                   "fail"));
    }
    QCOMPARE(d.ui->stackedWidget->currentIndex(), 1);
    QCOMPARE(d.ui->PeiZhi1->text(), before);
    QCOMPARE(d.ui->widget_2->geometry(), table);
    QVERIFY(!d.ui->widget_3->isHidden());
    QVERIFY(!findNoData(d)->isHidden());
    // The page figures stay those of the last good reply: three pages.
    PagedList service(fixture.service(), qob::MsgBillUseBill, 30);
    // The fails gave a page count of 0, so a request for page 3 shows that none of them was taken
    // over.
    d.ui->pushButton_20->click();
    QTRY_COMPARE(fixture.service().requestsFor("/orvessa/bill/use_bill").size(), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/use_bill").first().queryValue("page"),
             QStringLiteral("3"));
}

void TestRecordsDialog::coinRepliesPickTheTab()
{
    BalanceListDialog d;
    const QList<QAbstractButton*> tabs = {d.ui->pushButton_6, d.ui->pushButton_7, d.ui->pushButton_10,
                                          d.ui->pushButton_11};
    // One character per tab, in the order 6, 7, 10, 11: '-' is hidden, 'X' checked, 'o' shown but
    // unchecked. So "--X-" means that only the coin top-up tab is left, and that it is checked.
    auto state = [&tabs] {
        QString s;
        for (QAbstractButton* t : tabs)
            s += t->isHidden() ? '-' : (t->isChecked() ? 'X' : 'o');
        return s;
    };
    // Has no list key at all, which the dialog must take as well as an empty list.
    const QByteArray empty = reply(QJsonObject{{"pageNum", 1}, {"pages", 0}, {"size", 0}});
    // A card reply leaves the tabs as they are, both on a new dialog here and after a coin reply
    // further down.
    applyRecordListReply(&d, qob::MsgBillFlows, empty);
    QCOMPARE(state(), QStringLiteral("oooo"));
    applyRecordListReply(&d, qob::MsgRechargeRecord, empty);
    QCOMPARE(state(), QStringLiteral("--X-"));
    applyRecordListReply(&d, qob::MsgRechargeCycleCardPurchase, empty);
    QCOMPARE(state(), QStringLiteral("--X-"));
    // The second coin list must bring back its own tab, which the first had hidden, and hide the
    // other one.
    applyRecordListReply(&d, qob::MsgBillUseBill, empty);
    QCOMPARE(state(), QStringLiteral("X---"));
    // Other categories are not record lists.
    applyRecordListReply(&d, qob::MsgBillBegin, empty);
    // Index 1 is left from the coin-use reply, and a reply of another category must not move it.
    QCOMPARE(d.ui->stackedWidget->currentIndex(), 1);
}

// Ties each tab to the list it asks for and to the page of the stacked widget that the reply
// brings up.
void TestRecordsDialog::tabsAskForFirstPage_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("stackIndex");

    QTest::newRow("云币消费") << "pushButton_6" << int(qob::MsgBillUseBill) << 1;
    QTest::newRow("周期卡消费") << "pushButton_7" << int(qob::MsgBillFlows) << 3;
    QTest::newRow("云币充值") << "pushButton_10" << int(qob::MsgRechargeRecord) << 0;
    QTest::newRow("周期卡充值") << "pushButton_11" << int(qob::MsgRechargeCycleCardPurchase) << 2;
}

void TestRecordsDialog::tabsAskForFirstPage()
{
    QFETCH(QString, tab);
    QFETCH(int, category);
    QFETCH(int, stackIndex);

    BalanceListDialog d;
    // Carries the replies into the dialog. Declared after the dialog, it is destroyed first, so
    // its pointer stays valid for as long as it is used.
    ReplyFeed feed(&d);
    // 14 records fill page 1 completely, so row 10 has a record to show. It must be in place
    // before the click, since it scripts the answer when the request arrives.
    PagedList service(fixture.service(), category, 14);
    const QByteArray path = listInfo(category).path;
    d.ui->stackedWidget->setCurrentIndex(stackIndex == 3 ? 0 : 3);
    const int shownBefore = d.ui->stackedWidget->currentIndex();
    slideAllBars(d);

    // The click resets the pagers at once, while the list in view changes only with the reply. The
    // next two checks run before QTRY_COMPARE lets events through, so they see the state between
    // click and reply.
    d.findChild<QAbstractButton*>(tab)->click();
    QVERIFY(showsFixedLabelsWithFirstChecked(d));
    QCOMPARE(d.ui->stackedWidget->currentIndex(), shownBefore);
    QTRY_COMPARE(fixture.service().requestsFor(path).size(), 1);
    const standin::Request sent = fixture.service().requestsFor(path).first();
    QCOMPARE(sent.verb, QByteArray("GET"));
    QCOMPARE(sent.queryValue("page"), QStringLiteral("1"));
    QCOMPARE(sent.queryValue("pageSize"), QStringLiteral("10"));
    QCOMPARE(sent.header("token"), QByteArray("tok-rec-3"));
    QTRY_COMPARE(d.ui->stackedWidget->currentIndex(), stackIndex);
    const ListInfo info = listInfo(category);
    // The cell name is put together from its parts, such as "Jiner" + "10" + "_2" for card
    // purchases.
    QTRY_COMPARE(d.findChild<QLabel*>(info.probeStem + "10" + info.suffix)->text(), probeText(category, 9));
}

// Makes the QApplication that the widgets need and runs the slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRecordsDialog)
#include "test_records_dialog.moc"
