#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

#include <map>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QPaintEvent;
class QWidget;
class Ui_BalanceListDialogClass;

// The account records dialog: four paged lists (coin use, coin top-ups,
// period-card purchases, period-card use), ten rows a page. It asks for pages
// but never reads a reply: its owner parses each list reply and hands the
// records to the row fillers (see RecordListReply.h).
class BalanceListDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit BalanceListDialog(QWidget* parent = nullptr);
    ~BalanceListDialog() override;

    // Every pager bar back to " 1" .. " 5" with " 1" checked; the page state,
    // the stack and the tab buttons stay as they are.
    void resetPagers();
    void showNoData();
    void hideNoData();
    void addSelectType(const QString& name);

    // One record into row `row` (0 to 9; other rows write no cell), and the
    // reply's page figures into the pager.
    void fillUseBillPage(int row, const QString& orderNo, QString productName, int money, QString type,
                         QString consumeTime, QString endTime, int pages, int pageNum);
    void fillRechargePage(int row, double amount, int useIntegral, double actualPayAmount,
                          int actualArrivalCurrency, QString rechargeWayString, QString statusString,
                          const QString& arrivalTimeString, int pages, int pageNum);
    void fillCyclePurchasePage(int row, QString cardType, QString exchangeCode, double payPrice,
                               int bargainDuration, QString payTime, QString endTime, int pages, int pageNum);
    void fillCycleUsePage(int row, QString productName, QString cardType, int billDuration,
                          int remainDuration, QString billBeginTime, QString billEndTime, int pages,
                          int pageNum);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_cost_yunbi();
    void on_cost_zhouqi();
    void on_pay_zhouqi();
    void on_pay_yunbi();
    void on_select_clicked();
    void on_btnMenu_Close_clicked();
    void on_setBeginDay();
    void on_setEndDay();
    void on_setSelectType();
    void on_gotoPageOne();
    void on_gotoPageEnd();
    void on_gotoPage();
    void on_gotoPageLeft();
    void on_gotoPageRight();

    void click_button1();
    void click_button2();
    void click_button3();
    void click_button4();
    void click_button5();
    void click_radio1();
    void click_radio2();
    void click_radio3();
    void click_radio4();
    void click_radio5();
    void click_zhouqi1();
    void click_zhouqi2();
    void click_zhouqi3();
    void click_zhouqi4();
    void click_zhouqi5();
    void click_cost_zhouqi1();
    void click_cost_zhouqi2();
    void click_cost_zhouqi3();
    void click_cost_zhouqi4();
    void click_cost_zhouqi5();
    void click_arrow_r1();
    void click_arrow_l1();
    void click_arrow_r2();
    void click_arrow_l2();
    void click_arrow_r3();
    void click_arrow_l3();
    void click_arrow_r4();
    void click_arrow_l4();
    void show_start_date();
    void show_end_date();
    void on_gotopageoneXiaoFei();
    void on_gotopageendXiaoFei();
    void on_gotopageonZhouQiGoMai();
    void on_gotopageendZhouQiGoMai();
    void on_gotopageonZhouQXiaoFei();
    void on_gotopageendZhouQiXiaoFei();

private:
    using ButtonTable = std::map<int, QAbstractButton*>;
    enum class List
    {
        Recharge,
        UseBill,
        CardPurchase,
        BillFlow
    };

    // A little room inside every record cell, so that a value as wide as its
    // cell wraps rather than touching the lines beside it.
    void padRecordCells();
    void clearRechargeRecordRows();
    void clearUseBillRows();
    void clearCardPurchaseRows();
    void clearBillFlowRows();

    ButtonTable& buttonsOf(List list);
    void clearList(List list);
    void requestPage(List list, int page);
    int shownPage(List list);
    void pageNumberClicked(List list, int key);
    void previousPage(List list);
    void nextPage(List list);
    void stepToPage(List list, int page);
    void firstPage(List list);
    void lastPage(List list);
    void applyPageFigures(ButtonTable& buttons, int pages, int pageNum);

    static void setFixedLabels(ButtonTable& buttons);
    static void setWindow(ButtonTable& buttons, int end);

    QLabel* m_noDataLabel = nullptr;

public:
    // The form; the owner switches pages and sizes tables through it.
    Ui_BalanceListDialogClass* ui;

private:
    int m_currentPage = 0;
    int m_pageCount = 0;
    ButtonTable m_useBillButtons;
    ButtonTable m_rechargeButtons;
    ButtonTable m_cardPurchaseButtons;
    ButtonTable m_billFlowButtons;
    int m_windowEnd = 5;
};
