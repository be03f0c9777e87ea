#pragma once

#include "dialogs/activities/Qiandao.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class SignInDialog;

// What the main window takes from the sign-in replies (the whole envelope,
// {"status", "code", "message", "data"}) to fill the sign-in windows. A
// "fail" reply gives nothing: the main window hands it to its reply-code handling.
namespace signin {

// The days of one month in a sign-days reply, in array order: the number
// after the second "-" of each "year-month-day" text whose year and month
// are those asked for. Elements that are no text, have fewer than three parts
// or no whole number in one of them are skipped.
QList<int> signedDays(const QJsonObject& reply, int year, int month);
// Marks those of the month on screen (days outside its grid are left out
// there): a late reply for a month paged away from marks nothing.
void markSignedDays(SignInDialog& calendar, const QJsonObject& reply);

struct SignInfo
{
    int signStatus = 0;
    int continuousDays = 0;
    int receiveCost = 0;
    double lastCost = 0;
    QString signRole;
};
std::optional<SignInfo> signInfo(const QJsonObject& reply);
// Fills the calendar's streak, amounts and rules text.
void showSignInfo(SignInDialog& calendar, const QJsonObject& reply);

// The month-card days of a sign-panel reply ("everyDayDetailed"), day 1
// first: elements past the 30th are ignored, missing days stay empty.
struct MonthCardDays
{
    Qiandao::DayColumn dayNumbers;
    Qiandao::DayColumn signDates;
    Qiandao::DayColumn stateCodes;
};
MonthCardDays monthCardDays(const QJsonObject& reply);

} // namespace signin
