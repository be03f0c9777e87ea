/*
 * Turns the service's JSON replies into values for the sign-in calendar and the month-card dialog.
 * Each parser first reads the envelope and gives up on a failed reply, with an empty list, no
 * value or untouched columns. markSignedDays() and showSignInfo() pass the parsed result on to the
 * calendar, while monthCardDays() returns columns in the shape Qiandao::setDays() takes.
 */
#include "dialogs/activities/SignInReplies.h"

#include "dialogs/activities/SignInDialog.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"

#include <QJsonArray>
#include <QJsonValue>

namespace signin {

QList<int> signedDays(const QJsonObject& reply, int year, int month)
{
    QList<int> days;
    const qob::ReplyEnvelope envelope = qob::readEnvelope(reply);
    if (envelope.failed)
        return days;
    const QJsonArray dates = qob::listEntries(envelope.data);
    for (const QJsonValue& date : dates) {
        if (!date.isString())
            continue;
        // Year, month and day in this order; parts after the third are ignored.
        const QStringList parts = date.toString().split(QLatin1Char('-'));
        if (parts.size() < 3)
            continue;
        bool wholeYear = false;
        bool wholeMonth = false;
        bool wholeDay = false;
        const int dateYear = parts.at(0).trimmed().toInt(&wholeYear);
        const int dateMonth = parts.at(1).trimmed().toInt(&wholeMonth);
        // Leading zeros are fine, so "07" gives 7, but "07 10:30" is not a whole number and drops
        // the entry.
        const int day = parts.at(2).trimmed().toInt(&wholeDay);
        // Dates of another month are left out, because a bare day number would otherwise mark the
        // same day in the month shown.
        if (wholeYear && wholeMonth && wholeDay && dateYear == year && dateMonth == month)
            days << day;
    }
    return days;
}

void markSignedDays(SignInDialog& calendar, const QJsonObject& reply)
{
    for (int day : signedDays(reply, calendar.year(), calendar.month()))
        calendar.markDaySigned(day);
}

std::optional<SignInfo> signInfo(const QJsonObject& reply)
{
    const qob::ReplyEnvelope envelope = qob::readEnvelope(reply);
    if (envelope.failed)
        return std::nullopt;
    const QJsonObject data = envelope.data.toObject();
    SignInfo info;
    // A field that is absent or not a number reads as 0, so a reply that succeeded still gives a
    // result.
    info.signStatus = data.value(QStringLiteral("signStatus")).toInt();
    info.continuousDays = data.value(QStringLiteral("continuousDays")).toInt();
    info.receiveCost = data.value(QStringLiteral("receiveCost")).toInt();
    // Read as a number, not an integer: a remainder of 12.5 must not read as 0.
    info.lastCost = data.value(QStringLiteral("lastCost")).toDouble();
    info.signRole = data.value(QStringLiteral("signRole")).toString();
    return info;
}

void showSignInfo(SignInDialog& calendar, const QJsonObject& reply)
{
    // After a failed reply the calendar keeps the figures it already shows.
    if (const std::optional<SignInfo> info = signInfo(reply))
        calendar.setRewardInfo(info->signStatus, info->continuousDays, info->receiveCost, info->lastCost,
                               info->signRole);
}

MonthCardDays monthCardDays(const QJsonObject& reply)
{
    MonthCardDays days;
    const qob::ReplyEnvelope envelope = qob::readEnvelope(reply);
    if (envelope.failed)
        return days;
    const QJsonArray detail = envelope.data.toObject().value(QStringLiteral("everyDayDetailed")).toArray();
    // Entries past the 30th are dropped, as the columns have no room for them; with fewer entries
    // the remaining days keep their initial values.
    const int count = qMin(int(detail.size()), Qiandao::DayCount);
    for (int i = 0; i < count; ++i) {
        const QJsonObject day = detail.at(i).toObject();
        days.dayNumbers[i] = QString::number(day.value(QStringLiteral("number")).toInt());
        days.signDates[i] = day.value(QStringLiteral("signDayTime")).toString();
        // The number becomes the text that Qianbtn compares: 5 turns into "5", the code of the
        // cell that can be pressed. An absent type turns into "0", which matches no row of its
        // table.
        days.stateCodes[i] = QString::number(day.value(QStringLiteral("signType")).toInt());
    }
    return days;
}

} // namespace signin
