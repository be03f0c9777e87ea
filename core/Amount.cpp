/*
 * Rounds an amount to two decimals before trimming it, so 12.50 reads 12.5, 3.00 reads 3 and
 * -0.001 reads 0.
 */
#include "core/Amount.h"

QString formatAmount(double amount)
{
    QString text = QString::number(amount, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative amount rounds to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
