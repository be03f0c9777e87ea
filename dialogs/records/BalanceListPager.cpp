// The pager bars of the records dialog: first, previous, five page numbers,
// next and last, each asking the service for a page of its own list.
#include "dialogs/records/BalanceListDialog.h"

#include "ui_BalanceListDialog.h"

#include "core/AsynMgr.h"
#include "framework/PageLabels.h"
#include "net/HttpMgr.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>

// The label text is the pager's working state, not just decoration: shownPage and
// pageNumberClicked read the page number back from it.
void BalanceListDialog::setFixedLabels(ButtonTable& buttons)
{
    for (int k = 1; k <= 5; ++k)
        buttons.at(k)->setText(QStringLiteral(" %1").arg(k));
}

// Labels the five buttons with the pages ending at `end` and checks the last one. With end 8 they
// read 4 to 8 and key 5 stands for page 8. An end below 5 would give labels under 1; the callers
// here pass 6 or more.
void BalanceListDialog::setWindow(ButtonTable& buttons, int end)
{
    for (int k = 1; k <= 5; ++k)
        buttons.at(k)->setText(QStringLiteral(" %1").arg(end - 5 + k));
    buttons.at(5)->setChecked(true);
}

// Returns the member table itself, so relabelling through the reference changes the real bar.
BalanceListDialog::ButtonTable& BalanceListDialog::buttonsOf(List list)
{
    switch (list) {
    case List::Recharge:
        return m_rechargeButtons;
    case List::UseBill:
        return m_useBillButtons;
    case List::CardPurchase:
        return m_cardPurchaseButtons;
    // BillFlow leaves the switch to reach the final return. A list added to the enum without its
    // own case would therefore get the card-use buttons.
    case List::BillFlow:
        break;
    }
    return m_billFlowButtons;
}

// Sets all cells of one list to "/" ahead of a page request. A reply writes just the rows it has
// records for, so after a full page a page of 3 records would otherwise leave old text in rows 4
// to 10.
void BalanceListDialog::clearList(List list)
{
    switch (list) {
    case List::Recharge:
        clearRechargeRecordRows();
        return;
    case List::UseBill:
        clearUseBillRows();
        return;
    case List::CardPurchase:
        clearCardPurchaseRows();
        return;
    case List::BillFlow:
        clearBillFlowRows();
        return;
    }
}

void BalanceListDialog::requestPage(List list, int page)
{
    // The service counts pages from 1.
    if (page < 1)
        return;
    qob::HttpMgr* http = qob::HttpMgr::instance();
    // The token is read again for each request, so a request carries the session current at that
    // moment.
    const QString token = qob::AsynMgr::instance()->sessionToken();
    const QString number = QString::number(page);
    // Must agree with the ten label rows of the form and with RowCount in the row and reply code;
    // records beyond the tenth are written to no cell.
    const QString size = QStringLiteral("10");
    switch (list) {
    case List::Recharge:
        http->getRechargeRecord(number, size, token);
        return;
    case List::UseBill:
        http->getBillUseBill(number, size, token);
        return;
    case List::CardPurchase:
        http->getRechargeCycleCardPurchase(number, size, token);
        return;
    case List::BillFlow:
        http->getBillFlows(number, size, token);
        return;
    }
}

// The page the user sees: the number on the list's checked page-number button.
// The shared page state can belong to another list, or lag behind a relabelled
// bar, so the bar itself is what the steps start from.
int BalanceListDialog::shownPage(List list)
{
    // The map is walked from key 1 upwards and the first checked button decides. If none is
    // checked, the shared page state is the fallback.
    for (const auto& entry : buttonsOf(list))
        if (entry.second->isChecked())
            return pager::pageOnLabel(entry.second);
    return m_currentPage;
}

// The key is a button position, and the page comes from its label: in the window 4 to 8, key 2
// asks for page 5. The labels stay put, so the window does not slide on a click.
void BalanceListDialog::pageNumberClicked(List list, int key)
{
    ButtonTable& buttons = buttonsOf(list);
    const int page = pager::pageOnLabel(buttons.at(key));
    // Tested before clearing, so a label without a usable page number leaves the rows as they are.
    if (page < 1)
        return;
    // While the bar shows 1 to 5 the shared page is left to the reply, whose figures set it in
    // applyPageFigures.
    if (pager::pageOnLabel(buttons.at(1)) > 1)
        m_currentPage = page;
    clearList(list);
    requestPage(list, page);
}

// Steps back from the page on the bar. From page 7 the window becomes 2 to 6; from page 6 the
// fixed labels return with 5 checked. Page 1 is the lower stop, which also keeps stepToPage from
// being given 0.
void BalanceListDialog::previousPage(List list)
{
    const int shown = shownPage(list);
    if (shown <= 1)
        return;
    stepToPage(list, shown - 1);
}

void BalanceListDialog::nextPage(List list)
{
    // The upper stop is the page count from the latest filler call. It is 0 until a first record
    // has arrived, so the arrow does nothing before then.
    const int shown = shownPage(list);
    if (shown >= m_pageCount)
        return;
    // A negative number read from the bar is raised to 0, so the step never asks for less than
    // page 1.
    stepToPage(list, std::max(shown, 0) + 1);
}

// An arrow's step. Pages 1 to 5 show the fixed labels (a window ending at 5
// would show the same); later pages a window ending at the page.
void BalanceListDialog::stepToPage(List list, int page)
{
    // Clearing comes before the request so that the new page's records cannot be wiped by it.
    clearList(list);
    m_currentPage = page;
    ButtonTable& buttons = buttonsOf(list);
    // Here the button key equals the page, so the page must be at least 1; at(0) would throw. Page
    // 6 is the first to take the other branch, with labels 2 to 6.
    if (page <= 5) {
        setFixedLabels(buttons);
        buttons.at(page)->setChecked(true);
        m_windowEnd = 5;
    } else {
        setWindow(buttons, page);
        m_windowEnd = page;
    }
    requestPage(list, page);
}

// Needs no page count and does not test whether page 1 is already shown, so pressing it there
// fetches the page again.
void BalanceListDialog::firstPage(List list)
{
    clearList(list);
    ButtonTable& buttons = buttonsOf(list);
    setFixedLabels(buttons);
    buttons.at(1)->setChecked(true);
    m_windowEnd = 5;
    requestPage(list, 1);
}

void BalanceListDialog::lastPage(List list)
{
    // With no known pages there is nowhere to go, and a count of 0 would make the at() lookup
    // below throw.
    if (m_pageCount < 1)
        return;
    clearList(list);
    ButtonTable& buttons = buttonsOf(list);
    // A count of 8 gives the labels 4 to 8 with 8 checked. A count of 3 keeps the fixed labels and
    // checks key 3.
    if (m_pageCount >= 6) {
        setWindow(buttons, m_pageCount);
    } else {
        setFixedLabels(buttons);
        buttons.at(m_pageCount)->setChecked(true);
    }
    m_windowEnd = m_pageCount;
    requestPage(list, m_pageCount);
}

// ---- the 36 pager slots ----

void BalanceListDialog::click_button1()
{
    pageNumberClicked(List::Recharge, 1);
}
void BalanceListDialog::click_button2()
{
    pageNumberClicked(List::Recharge, 2);
}
void BalanceListDialog::click_button3()
{
    pageNumberClicked(List::Recharge, 3);
}
void BalanceListDialog::click_button4()
{
    pageNumberClicked(List::Recharge, 4);
}
void BalanceListDialog::click_button5()
{
    pageNumberClicked(List::Recharge, 5);
}
// These five serve the coin-use list, although their names say only "radio"; the click_button
// slots above serve the top-ups.
void BalanceListDialog::click_radio1()
{
    pageNumberClicked(List::UseBill, 1);
}
void BalanceListDialog::click_radio2()
{
    pageNumberClicked(List::UseBill, 2);
}
void BalanceListDialog::click_radio3()
{
    pageNumberClicked(List::UseBill, 3);
}
void BalanceListDialog::click_radio4()
{
    pageNumberClicked(List::UseBill, 4);
}
void BalanceListDialog::click_radio5()
{
    pageNumberClicked(List::UseBill, 5);
}
void BalanceListDialog::click_zhouqi1()
{
    pageNumberClicked(List::CardPurchase, 1);
}
void BalanceListDialog::click_zhouqi2()
{
    pageNumberClicked(List::CardPurchase, 2);
}
void BalanceListDialog::click_zhouqi3()
{
    pageNumberClicked(List::CardPurchase, 3);
}
void BalanceListDialog::click_zhouqi4()
{
    pageNumberClicked(List::CardPurchase, 4);
}
void BalanceListDialog::click_zhouqi5()
{
    pageNumberClicked(List::CardPurchase, 5);
}
// The card-use list. The click_zhouqi slots without "cost" belong to card purchases.
void BalanceListDialog::click_cost_zhouqi1()
{
    pageNumberClicked(List::BillFlow, 1);
}
void BalanceListDialog::click_cost_zhouqi2()
{
    pageNumberClicked(List::BillFlow, 2);
}
void BalanceListDialog::click_cost_zhouqi3()
{
    pageNumberClicked(List::BillFlow, 3);
}
void BalanceListDialog::click_cost_zhouqi4()
{
    pageNumberClicked(List::BillFlow, 4);
}
void BalanceListDialog::click_cost_zhouqi5()
{
    pageNumberClicked(List::BillFlow, 5);
}
// The arrows pass just the list. The target page is worked out from the bar at the moment of the
// press.
void BalanceListDialog::click_arrow_r1()
{
    previousPage(List::UseBill);
}
void BalanceListDialog::click_arrow_l1()
{
    nextPage(List::UseBill);
}
void BalanceListDialog::click_arrow_r2()
{
    previousPage(List::Recharge);
}
void BalanceListDialog::click_arrow_l2()
{
    nextPage(List::Recharge);
}
void BalanceListDialog::click_arrow_r3()
{
    previousPage(List::CardPurchase);
}
void BalanceListDialog::click_arrow_l3()
{
    nextPage(List::CardPurchase);
}
void BalanceListDialog::click_arrow_r4()
{
    previousPage(List::BillFlow);
}
void BalanceListDialog::click_arrow_l4()
{
    nextPage(List::BillFlow);
}
// No date is involved: this and show_end_date are the first-page and last-page buttons of the
// top-up list.
void BalanceListDialog::show_start_date()
{
    firstPage(List::Recharge);
}
void BalanceListDialog::show_end_date()
{
    lastPage(List::Recharge);
}
void BalanceListDialog::on_gotopageoneXiaoFei()
{
    firstPage(List::UseBill);
}
void BalanceListDialog::on_gotopageendXiaoFei()
{
    lastPage(List::UseBill);
}
void BalanceListDialog::on_gotopageonZhouQiGoMai()
{
    firstPage(List::CardPurchase);
}
void BalanceListDialog::on_gotopageendZhouQiGoMai()
{
    lastPage(List::CardPurchase);
}
void BalanceListDialog::on_gotopageonZhouQXiaoFei()
{
    firstPage(List::BillFlow);
}
void BalanceListDialog::on_gotopageendZhouQiXiaoFei()
{
    lastPage(List::BillFlow);
}
