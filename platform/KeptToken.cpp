/*
 * Keeps one secret string in the user's Secret Service by way of QtKeychain jobs. Storing,
 * removing and reading follow one path: makeJob builds the job, whenFinished attaches the
 * callback, and only then is the job started. A store that fails goes on to classifyFailure, which
 * asks the session bus one more question before it reports. No result is held here between calls.
 */
#include "platform/KeptToken.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <qt5keychain/keychain.h>

namespace platform {
namespace keptToken {

namespace {

const QString kService = QStringLiteral("HideSolvane");
const QString kKey = QStringLiteral("token");

// Jobs delete themselves; QtKeychain runs them one at a time in the order made.
template <typename Job>
Job* makeJob()
{
    auto* job = new Job(kService);
    job->setKey(kKey);
    job->setAutoDelete(true);
    // Never the plain-text store: without a Secret Service nothing is kept.
    job->setInsecureFallback(false);
    return job;
}

// The connection hangs on the job rather than on context, so the lifetime of context has to be
// checked by hand when the job ends.
template <typename Done>
void whenFinished(QKeychain::Job* job, QObject* context, Done done)
{
    QPointer<QObject> guard(context);
    // A QPointer reads null both for a context that died and for one never given. Remembering
    // which it was lets a caller without a context still get its answer.
    const bool hasContext = context != nullptr;
    QObject::connect(job, &QKeychain::Job::finished, job, [=](QKeychain::Job* finished) {
        if (hasContext && !guard)
            return;
        done(finished);
    });
}

// QtKeychain reports a dismissed prompt and an absent service alike; who owns
// the service's name tells them apart.
void classifyFailure(QObject* context, const std::function<void(Stored)>& done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        done(Stored::NoService);
        return;
    }
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // Asked asynchronously, so a slow bus does not hold up the event loop. NameHasOwner only looks
    // and does not start the service.
    auto* watcher = new QDBusPendingCallWatcher(bus.interface()->asyncCall(
        QStringLiteral("NameHasOwner"), QStringLiteral("org.freedesktop.secrets")));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [=](QDBusPendingCallWatcher* call) {
                         // Scheduled before the guard check, so that the early return does not
                         // leak the watcher, which has no parent.
                         call->deleteLater();
                         if (hasContext && !guard)
                             return;
                         const QDBusPendingReply<bool> owned = *call;
                         // A call that itself failed counts as NoService, the same as a name
                         // without an owner.
                         done(owned.isValid() && owned.value() ? Stored::Refused : Stored::NoService);
                     });
}

} // namespace

QString describe(Stored result)
{
    switch (result) {
    case Stored::Kept:
        return QStringLiteral("kept");
    case Stored::Refused:
        return QStringLiteral("not kept: the Secret Service refused");
    case Stored::NoService:
        break;
    }
    return QStringLiteral("not kept: no Secret Service answered");
}

void store(const QString& token, QObject* context, const std::function<void(Stored)>& done)
{
    if (token.isEmpty()) {
        // The raw context is used only inside this callback, which whenFinished skips once that
        // object is gone, so classifyFailure is not handed a dangling pointer.
        remove(context, [context, done](bool ok) {
            if (!done)
                return;
            if (ok)
                done(Stored::Kept);
            else
                classifyFailure(context, done);
        });
        return;
    }
    auto* job = makeJob<QKeychain::WritePasswordJob>();
    job->setTextData(token);
    whenFinished(job, context, [context, done](QKeychain::Job* finished) {
        if (!done)
            return;
        if (finished->error() == QKeychain::NoError)
            done(Stored::Kept);
        else
            classifyFailure(context, done);
    });
    job->start();
}

void remove(QObject* context, const std::function<void(bool)>& done)
{
    auto* job = makeJob<QKeychain::DeletePasswordJob>();
    whenFinished(job, context, [done](QKeychain::Job* finished) {
        // An entry that was not there counts as removed, so removing twice succeeds both times,
        // and storing an empty token with nothing kept reports Kept.
        if (done)
            done(finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
    });
    job->start();
}

void read(QObject* context, const std::function<void(bool, const QString&)>& done)
{
    auto* job = makeJob<QKeychain::ReadPasswordJob>();
    whenFinished(job, context, [done](QKeychain::Job* finished) {
        // The cast holds because whenFinished passes back the very job created above.
        const auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        const bool found = reader->error() == QKeychain::NoError;
        if (done)
            done(found, found ? reader->textData() : QString());
    });
    job->start();
}

} // namespace keptToken
} // namespace platform
