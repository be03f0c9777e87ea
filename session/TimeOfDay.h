#pragma once

#include <QTime>

#include <functional>

namespace session {

// The wall clock that the session clocks read. Tests put a clock of their
// own in its place; an empty function brings the real one back.
QTime currentTimeOfDay();
void setTimeOfDaySource(std::function<QTime()> source);

// "hh:mm:ss" of the time passed from start to now on the time-of-day clock:
// past midnight the negative difference wraps, so a day-long count starts over.
QString elapsedText(const QTime& start, const QTime& now);

} // namespace session
