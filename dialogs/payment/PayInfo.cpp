/*
 * Works out the amount text a pay dialog shows and the spot where the dialog stands. The text
 * comes from shared state: the monthly-card flag decides first, then the stored amount, then the
 * selected offer. takePayAmountText also clears that flag.
 */
#include "dialogs/payment/PayInfo.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"

#include <QWidget>

QString payAmountText()
{
    const qob::AsynMgr* state = qob::AsynMgr::instance();
    if (state->monthCardPay() == 1)
        return QStringLiteral("30");
    QString amount = state->payAmount();
    if (amount == QLatin1String("0")) {
        amount = g_payMoney;
    } else if (!amount.contains(QLatin1Char('.'))) {
        amount += QLatin1String(".00");
    }
    return amount;
}

QString takePayAmountText()
{
    // Read before the reset, or a monthly-card purchase would lose its "30".
    QString amount = payAmountText();
    qob::AsynMgr::instance()->setMonthCardPay(0);
    return amount;
}

QPoint payDialogPosition(const QRect& mainWindow, const QSize& dialog, const QSize& desktop)
{
    const int x = mainWindow.x() + mainWindow.width() / 2 - dialog.width() / 2;
    const int y = mainWindow.y() + mainWindow.height() / 2 - dialog.height() / 2;
    // On a desktop 1920 wide, a dialog 400 wide with x = 1600 moves to 1520, and y is returned as
    // computed.
    if (x > desktop.width() - dialog.width())
        return QPoint(desktop.width() - dialog.width(), y);
    if (x < 0)
        return QPoint(0, y);
    if (y > desktop.height() - dialog.height())
        return QPoint(x, desktop.height() - dialog.height());
    return QPoint(x, y);
}

void placePayDialog(QWidget* dialog, const QRect& mainWindow, const QSize& desktop)
{
    dialog->move(payDialogPosition(mainWindow, dialog->size(), desktop));
}
