#pragma once
#include <QString>

// The user's current choice, written by the widgets that offer it (option
// buttons, VIP cards, game tiles, menu buttons, mail-box rows) and read by
// the request code of the main window and the pay dialogs. GUI thread only;
// nothing resets them on log-out.
extern QString g_payActivityType;
extern QString g_payMoney;
extern QString g_selectedProductId;
extern QString g_firstDirectoryId;
extern QString g_selectedGameId;
extern QString g_gameMenuId;
extern QString g_noticeId;
extern QString g_activityCode;
extern QString g_activityLink;
extern QString g_payBaseAmount;
extern QString g_wxPayCode;
extern QString g_aliPayCode;
extern int g_payWorth;
