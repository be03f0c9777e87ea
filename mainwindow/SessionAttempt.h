#pragma once

#include <QPointer>
#include <QtGlobal>

#include <initializer_list>

class TesselServer;

// One connection attempt of the signed-in user, from the request for a
// machine to its tear-down, with the state of our own that lives as long as
// it does. What the window keeps for the session (its local server, the
// machine's address and token, the bill in the shared state) stays there.
class SessionAttempt
{
public:
    enum class Phase
    {
        // The request for a machine is out.
        Asking,
        // The service put the attempt in its queue.
        Queued,
        // A machine is assigned: the streaming program and the link start.
        Assigned,
        // The bill has begun.
        Billed,
        // "注销下机" went out: the bill is being left.
        Leaving,
        // Torn down; replies and events of the attempt act on nothing.
        Over,
    };

    // `number`: the owner its requests carry.
    explicit SessionAttempt(quint64 number)
        : m_number(number)
    {
    }

    quint64 number() const { return m_number; }
    Phase phase() const { return m_phase; }
    bool isOver() const { return m_phase == Phase::Over; }
    bool in(std::initializer_list<Phase> phases) const;
    // Moves on to `next` where it follows from the phase now; false, the
    // phase kept, where it does not (an attempt never goes back).
    bool moveTo(Phase next);
    // The tear-down: over from any phase, in one step.
    void end();

    static const char* phaseName(Phase phase);

    // "注销下机" pressed before the bill: the bill is left once it begins.
    bool leaveWhenBilled = false;
    // The streaming program's stop was ours, not an end on its own.
    bool clientStopAsked = false;
    // The machine's "down" status was answered with one bill/down_return.
    bool downReturnSent = false;
    // The local link server the streaming program was started for.
    QPointer<TesselServer> clientLaunchedFor;

private:
    quint64 m_number = 0;
    Phase m_phase = Phase::Asking;
};
