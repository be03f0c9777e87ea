/*
 * Gives the shared selection values their single definition; the texts start empty, the number at
 * zero.
 */
#include "core/SelectionState.h"

QString g_payActivityType;
QString g_payMoney;
QString g_selectedProductId;
QString g_firstDirectoryId;
QString g_selectedGameId;
QString g_gameMenuId;
QString g_noticeId;
QString g_activityCode;
QString g_activityLink;
QString g_payBaseAmount;
QString g_wxPayCode;
QString g_aliPayCode;
int g_payWorth = 0;
