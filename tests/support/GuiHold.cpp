/*
 * Measures how long the event loop stood still, from a timer that fires only when the loop turns.
 * Each gap is charged to the last entry of m_holds, so the constructor adds one before the timer
 * starts.
 */
#include "GuiHold.h"

#include <algorithm>

namespace testsupport {

GuiHold::GuiHold(const QString& firstStep)
{
    m_holds.append({firstStep, 0});
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_clock.start();
    m_timer.start();
}

void GuiHold::tick()
{
    const qint64 now = m_clock.elapsed();
    qint64& longest = m_holds.last().second;
    longest = std::max(longest, now - m_lastTick);
    m_lastTick = now;
}

void GuiHold::step(const QString& name)
{
    // Charges the gap so far to the old step before the new one is appended.
    tick();
    m_holds.append({name, 0});
}

qint64 GuiHold::longestMs() const
{
    qint64 longest = 0;
    for (const auto& hold : m_holds)
        longest = std::max(longest, hold.second);
    return longest;
}

QString GuiHold::report() const
{
    QString text;
    for (const auto& hold : m_holds)
        text += QStringLiteral("%1: %2 ms\n").arg(hold.first).arg(hold.second);
    return text;
}

} // namespace testsupport
