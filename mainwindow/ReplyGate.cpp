/*
 * Decides whether a web API reply may still be handled by comparing the owner numbers it was sent
 * under with those of now. A mismatch yields a reason text, and null lets the reply through.
 */
#include "mainwindow/ReplyGate.h"

namespace replygate {

bool ofLiveAttempt(const qob::HttpMgr::Owners& sent, const qob::HttpMgr::Owners& now, bool attemptOver)
{
    // Equal numbers are not enough, since the tear-down can end an attempt while its number is
    // still the current one.
    return !attemptOver && sent.attempt == now.attempt;
}

const char* dropReason(Owner owner, const qob::HttpMgr::Owners& sent, const qob::HttpMgr::Owners& now,
                       bool attemptOver)
{
    switch (owner) {
    case Owner::None:
        return nullptr;
    case Owner::LogOut:
        // Compares sign-ins begun, because the sign-in itself may already have ended when this
        // reply comes.
        return sent.signInsBegun == now.signInsBegun ? nullptr : "its sign-in was followed by another";
    case Owner::SignIn:
    case Owner::AttemptClosing:
        return sent.signIn == now.signIn ? nullptr : "its sign-in has ended";
    case Owner::Attempt:
        if (sent.signIn != now.signIn)
            return "its sign-in has ended";
        return ofLiveAttempt(sent, now, attemptOver) ? nullptr : "its session attempt is over";
    }
    return nullptr;
}

const char* ownerName(Owner owner)
{
    switch (owner) {
    case Owner::None:
        return "none";
    case Owner::SignIn:
        return "sign-in";
    case Owner::LogOut:
        return "log-out";
    case Owner::Attempt:
        return "attempt";
    case Owner::AttemptClosing:
        return "attempt, closing";
    }
    return "?";
}

} // namespace replygate
