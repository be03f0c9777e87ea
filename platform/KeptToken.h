#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform {

// The log-in token kept across starts in the user's Secret Service
// (QtKeychain), under the service "HideSolvane" and the key "token". Nothing
// is ever written in the clear: where no Secret Service answers, nothing is
// kept and a read finds nothing. Every call returns at once; the work is done
// in order, one request after the other, and `done` runs on the caller's
// thread when it ends (not at all when `context` is gone by then).
namespace keptToken {

// How a store ended. A failure is the service's refusal (a declined prompt, a
// locked keyring) when a Secret Service holds its name on the session bus.
enum class Stored
{
    Kept,
    Refused,
    NoService
};

// "kept", "not kept: the Secret Service refused", "not kept: no Secret Service
// answered".
QString describe(Stored result);

// An empty token removes the kept one (Kept: it is gone).
void store(const QString& token, QObject* context = nullptr, const std::function<void(Stored)>& done = {});
void remove(QObject* context = nullptr, const std::function<void(bool ok)>& done = {});
// found is false, with an empty token, when nothing is kept or nothing answers.
void read(QObject* context, const std::function<void(bool found, const QString& token)>& done);

} // namespace keptToken
} // namespace platform
