// The record rows of the records dialog: one record per filler call, the
// reply's page figures, and the clearing of a list before another page.
#include "dialogs/records/BalanceListDialog.h"

#include "ui_BalanceListDialog.h"

#include "core/Amount.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The stems are the start of label object names in the form. Their order is the order in which
// fillRechargePage lists its values, so the two must be changed together.
const QList<const char*> RechargeStems = {"Jiner",    "DiKou",     "ShiJiJin",    "GetYunBi",
                                          "ChongZhi", "ZhuangTai", "DaoZhangTime"};
// The type stem comes before the coin stem, so fillUseBillPage passes type ahead of money although
// its parameters run the other way.
const QList<const char*> UseBillStems = {"DingDanHao",   "PeiZhi",      "XiaoFeiFangShi",
                                         "XiaoHaoYunBi", "ShangJiTime", "XiaJiTime"};
// The period-card pages name their cells with the top-up page's first six stems.
const QList<const char*> CardStems = {"Jiner", "DiKou", "ShiJiJin", "GetYunBi", "ChongZhi", "ZhuangTai"};

// The form must hold labels for rows 1 to 10 of all four tables, because the loops below use each
// one without a null test.
const int RowCount = 10;
const int OrderNoHead = 15;

// Pager bar position by the number of page-number buttons shown (1 to 5).
struct BarPlace
{
    int x;
    int width;
};
// Indexed by the number of visible buttons minus one: three buttons take the entry {270, 250}.
// Each further button adds 30 to the width.
const BarPlace BarPlaces[] = {{310, 190}, {295, 220}, {270, 250}, {255, 280}, {240, 310}};

// Finds a label by its composed name: stem "Jiner", row 3 and suffix "_2" give "Jiner3_2". Rows
// count from 1 here. The result is null when the table has no direct child of that name, and the
// callers do not test for it, so stem, row and suffix must match the form.
QLabel* cell(QWidget* table, const char* stem, int row, const char* suffix)
{
    const QString name = QLatin1String(stem) + QString::number(row) + QLatin1String(suffix);
    return table->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

// Pairs stems and values by index, so there must be at least as many values as stems.
void writeRow(QWidget* table, const QList<const char*>& stems, const char* suffix, int row,
              const QStringList& values)
{
    for (int i = 0; i < stems.size(); ++i)
        cell(table, stems.at(i), row, suffix)->setText(values.at(i));
}

} // namespace

// Stores a reply's page figures and fits the bar to them. The fillers call it for each record, so
// it must give the same result when repeated with the same figures.
void BalanceListDialog::applyPageFigures(ButtonTable& buttons, int pages, int pageNum)
{
    m_pageCount = pages;
    m_currentPage = pageNum;
    // A count of 0 still keeps one button and a count of 12 shows five, so the index into
    // BarPlaces stays between 0 and 4.
    const int shown = std::clamp(pages, 1, 5);
    for (int k = 1; k <= 5; ++k)
        buttons.at(k)->setVisible(k <= shown);
    const BarPlace& place = BarPlaces[shown - 1];
    // All four bars get the place, not just the one whose buttons changed; each later reply with
    // records sets it afresh for its own list.
    for (QWidget* bar : {ui->widget_7, ui->widget_3, ui->widget_6, ui->widget_4})
        bar->setGeometry(place.x, 600, place.width, 30);
}

// Splits the order number after 15 characters, so one of 20 becomes 15, a space and 5. Both parts
// are put in by a single arg() call, so a percent sign in the first is not taken for a
// placeholder.
void BalanceListDialog::fillUseBillPage(int row, const QString& orderNo, QString productName, int money,
                                        QString type, QString consumeTime, QString endTime, int pages,
                                        int pageNum)
{
    applyPageFigures(m_useBillButtons, pages, pageNum);
    // Checked after the page figures, which are therefore taken over even for a refused row. An
    // index of 10 would look for an eleventh row of labels and get null.
    if (row < 0 || row >= RowCount)
        return;
    // Long order numbers wrap at the space.
    const QString order = QStringLiteral("%1 %2").arg(orderNo.left(OrderNoHead), orderNo.mid(OrderNoHead));
    // Record indexes start at 0 and label rows at 1, hence row + 1.
    writeRow(ui->widget_2, UseBillStems, "", row + 1,
             {order, std::move(productName), std::move(type), QString::number(money), std::move(consumeTime),
              std::move(endTime)});
}

void BalanceListDialog::fillRechargePage(int row, double amount, int useIntegral, double actualPayAmount,
                                         int actualArrivalCurrency, QString rechargeWayString,
                                         QString statusString, const QString& arrivalTimeString, int pages,
                                         int pageNum)
{
    applyPageFigures(m_rechargeButtons, pages, pageNum);
    if (row < 0 || row >= RowCount)
        return;
    // An empty arrival time gets the same "/" that clearing puts into a cell.
    const QString arrival = arrivalTimeString.isEmpty() ? QStringLiteral("/") : arrivalTimeString;
    writeRow(ui->widget, RechargeStems, "", row + 1,
             {formatAmount(amount), QString::number(useIntegral), formatAmount(actualPayAmount),
              QString::number(actualArrivalCurrency), std::move(rechargeWayString), std::move(statusString),
              arrival});
}

void BalanceListDialog::fillCyclePurchasePage(int row, QString cardType, QString exchangeCode,
                                              double payPrice, int bargainDuration, QString payTime,
                                              QString endTime, int pages, int pageNum)
{
    applyPageFigures(m_cardPurchaseButtons, pages, pageNum);
    if (row < 0 || row >= RowCount)
        return;
    // The borrowed stems say nothing about the content here: the label with stem "GetYunBi"
    // receives the bargain duration, and "ChongZhi" the pay time.
    writeRow(ui->widget_9, CardStems, "_2", row + 1,
             {std::move(cardType), std::move(exchangeCode), formatAmount(payPrice),
              QString::number(bargainDuration), std::move(payTime), std::move(endTime)});
}

void BalanceListDialog::fillCycleUsePage(int row, QString productName, QString cardType, int billDuration,
                                         int remainDuration, QString billBeginTime, QString billEndTime,
                                         int pages, int pageNum)
{
    applyPageFigures(m_billFlowButtons, pages, pageNum);
    if (row < 0 || row >= RowCount)
        return;
    // Same stems as the purchase page, but another table and the suffix "_3". Here "GetYunBi"
    // receives the remaining duration.
    writeRow(ui->widget_8, CardStems, "_3", row + 1,
             {std::move(productName), std::move(cardType), QString::number(billDuration),
              QString::number(remainDuration), std::move(billBeginTime), std::move(billEndTime)});
}

// Visits all 250 labels, ten rows of 7, 6, 6 and 6 cells, and uses each result directly. A label
// renamed or removed in the form would therefore fail already while the dialog is being built.
void BalanceListDialog::padRecordCells()
{
    const int padding = 4;
    for (int row = 1; row <= RowCount; ++row) {
        for (const char* stem : RechargeStems)
            cell(ui->widget, stem, row, "")->setContentsMargins(padding, 0, padding, 0);
        for (const char* stem : UseBillStems)
            cell(ui->widget_2, stem, row, "")->setContentsMargins(padding, 0, padding, 0);
        for (const char* stem : CardStems) {
            cell(ui->widget_9, stem, row, "_2")->setContentsMargins(padding, 0, padding, 0);
            cell(ui->widget_8, stem, row, "_3")->setContentsMargins(padding, 0, padding, 0);
        }
    }
}

// ---- clearing before another page ----

void BalanceListDialog::clearRechargeRecordRows()
{
    // All ten rows are cleared, whatever the table's present height, since the next page may show
    // more rows than this one.
    for (int row = 1; row <= RowCount; ++row)
        for (const char* stem : RechargeStems)
            cell(ui->widget, stem, row, "")->setText(QStringLiteral("/"));
}

void BalanceListDialog::clearUseBillRows()
{
    for (int row = 1; row <= RowCount; ++row)
        for (const char* stem : UseBillStems)
            cell(ui->widget_2, stem, row, "")->setText(QStringLiteral("/"));
}

void BalanceListDialog::clearCardPurchaseRows()
{
    // The suffix has to go with the table: "_2" names exist for widget_9 and "_3" for widget_8, so
    // a mixed pair would find no label.
    for (int row = 1; row <= RowCount; ++row)
        for (const char* stem : CardStems)
            cell(ui->widget_9, stem, row, "_2")->setText(QStringLiteral("/"));
}

void BalanceListDialog::clearBillFlowRows()
{
    for (int row = 1; row <= RowCount; ++row)
        for (const char* stem : CardStems)
            cell(ui->widget_8, stem, row, "_3")->setText(QStringLiteral("/"));
}
