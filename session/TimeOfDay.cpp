/*
 * Reads the time through one replaceable clock function and formats the time between two readings.
 */
#include "session/TimeOfDay.h"

#include <QString>

namespace session {

namespace {
std::function<QTime()>& source()
{
    static std::function<QTime()> current;
    return current;
}
} // namespace

QTime currentTimeOfDay()
{
    const std::function<QTime()>& now = source();
    return now ? now() : QTime::currentTime();
}

void setTimeOfDaySource(std::function<QTime()> now)
{
    source() = std::move(now);
}

QString elapsedText(const QTime& start, const QTime& now)
{
    // From 23:59:50 to 00:00:10 the difference is -86380 seconds, which addMSecs wraps to
    // 00:00:20.
    return QTime(0, 0, 0, 0).addMSecs(start.msecsTo(now)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace session
