/*
 * Keeps the phase of one connection attempt and allows only forward moves. moveTo() checks the
 * present phase against those that may precede the requested one, while end() skips the check.
 */
#include "mainwindow/SessionAttempt.h"

#include "session/TesselServer.h"

bool SessionAttempt::in(std::initializer_list<Phase> phases) const
{
    for (Phase phase : phases)
        if (phase == m_phase)
            return true;
    return false;
}

bool SessionAttempt::moveTo(Phase next)
{
    bool follows = false;
    switch (next) {
    case Phase::Asking:
        // No phase leads here: an attempt asks only from its construction, and a new request needs
        // a new object.
        break;
    case Phase::Queued:
        follows = m_phase == Phase::Asking;
        break;
    case Phase::Assigned:
        // Assigned may follow itself, so a repeated assignment returns true; a repeated Queued
        // returns false.
        follows = in({Phase::Asking, Phase::Queued, Phase::Assigned});
        break;
    case Phase::Billed:
        // A session taken up again (a restart, a relink) bills again.
        follows = in({Phase::Asking, Phase::Queued, Phase::Assigned, Phase::Billed});
        break;
    case Phase::Leaving:
        // Before the bill there is nothing to leave, so the move is refused.
        follows = in({Phase::Billed, Phase::Leaving});
        break;
    case Phase::Over:
        follows = true;
        break;
    }
    if (follows)
        m_phase = next;
    return follows;
}

void SessionAttempt::end()
{
    m_phase = Phase::Over;
}

const char* SessionAttempt::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Asking:
        return "asking";
    case Phase::Queued:
        return "queued";
    case Phase::Assigned:
        return "assigned";
    case Phase::Billed:
        return "billed";
    case Phase::Leaving:
        return "leaving";
    case Phase::Over:
        return "over";
    }
    return "?";
}
