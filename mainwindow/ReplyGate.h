#pragma once

#include "net/HttpMgr.h"
#include "net/MessageCatetory.h"

#include <optional>
#include <vector>

// What a web API reply belongs to, so that one that outlived its owner is
// dropped before any handler (and the shared reply codes) can act on it.
namespace replygate {

enum class Owner
{
    // The version check, banners, zone pages and the sign-in roads themselves.
    None,
    // The sign-in it was sent under: gone at the log-out and at the next sign-in.
    SignIn,
    // The log-out reply: its sign-in is gone only once another has begun.
    LogOut,
    // The sign-in and the session attempt it was sent under.
    Attempt,
    // As Attempt, but a reply of an attempt that is over still reaches its
    // handler, which only closes what the service opened for it.
    AttemptClosing,
};

// Why a reply sent under `sent` is dropped now; null when it goes on.
// `attemptOver`: the tear-down has ended the current attempt.
const char* dropReason(Owner owner, const qob::HttpMgr::Owners& sent, const qob::HttpMgr::Owners& now,
                       bool attemptOver);

// Whether a reply sent under `sent` answers the attempt that runs now.
bool ofLiveAttempt(const qob::HttpMgr::Owners& sent, const qob::HttpMgr::Owners& now, bool attemptOver);

const char* ownerName(Owner owner);

// One row of the dispatcher's table, as tests and tools read it.
struct RouteRow
{
    qob::MessageCatetory category;
    const char* handler;
    Owner owner;
};

} // namespace replygate
