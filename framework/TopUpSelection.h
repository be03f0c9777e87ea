#pragma once

#include <QString>

// What a pressed top-up option writes for the pay requests: the shared
// selection, the "moneyLine" flag (a preset option, not the typed amount)
// and the debug line of the amount to pay.
void selectPresetTopUp(const QString& payMoney, const QString& baseAmount, int worth,
                       const QString& activityType);

// Debug line of g_payMoney after an option changed it.
void tracePayMoney();
