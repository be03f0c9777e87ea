#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The amount a QR pay dialog shows for the pending payment: the stored
// amount with ".00" added to a whole number, the selected offer's amount
// when nothing is stored ("0"), "30" during a monthly-card purchase.
// Ends the monthly-card purchase in every case.
QString takePayAmountText();
// The same text, ending nothing.
QString payAmountText();

// Where a pay dialog stands: centred on the main window, then kept inside
// the desktop by one correction at most (right, else left, else bottom).
QPoint payDialogPosition(const QRect& mainWindow, const QSize& dialog, const QSize& desktop);
void placePayDialog(QWidget* dialog, const QRect& mainWindow, const QSize& desktop);
