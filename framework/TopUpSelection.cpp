/*
 * Overwrites the shared pay selection at each call, so the option pressed last counts; the trace
 * comes after the globals are set because it reads the amount from them.
 */
#include "framework/TopUpSelection.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "platform/Logging.h"

void selectPresetTopUp(const QString& payMoney, const QString& baseAmount, int worth,
                       const QString& activityType)
{
    qob::AsynMgr::instance()->flagMap[QStringLiteral("moneyLine")] = true;
    g_payMoney = payMoney;
    g_payBaseAmount = baseAmount;
    g_payWorth = worth;
    g_payActivityType = activityType;
    tracePayMoney();
}

void tracePayMoney()
{
    qCDebug(lcState).noquote() << g_payMoney + QStringLiteral("_________");
}
