#pragma once

#include <QString>

// An amount as users read it: fixed notation (never "1.23457e+06"), at most
// two decimals, trailing zeros and a trailing point dropped.
QString formatAmount(double amount);
