#include "platform/KeptToken.h"

#include <QPointer>
#include <qt5keychain/keychain.h>

namespace platform {
namespace keptToken {

namespace {

const QString kService = QStringLiteral("HideSolvane");
const QString kKey = QStringLiteral("token");

// Jobs delete themselves; QtKeychain runs them one at a time in the order made.
template<typename Job>
Job* makeJob()
{
    auto* job = new Job(kService);
    job->setKey(kKey);
    job->setAutoDelete(true);
    // Never the plain-text store: without a Secret Service nothing is kept.
    job->setInsecureFallback(false);
    return job;
}

template<typename Done>
void whenFinished(QKeychain::Job* job, QObject* context, Done done)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(job, &QKeychain::Job::finished, job, [=](QKeychain::Job* finished) {
        if (hasContext && !guard)
            return;
        done(finished);
    });
}

} // namespace

void store(const QString& token, QObject* context, std::function<void(bool)> done)
{
    if (token.isEmpty()) {
        remove(context, std::move(done));
        return;
    }
    auto* job = makeJob<QKeychain::WritePasswordJob>();
    job->setTextData(token);
    whenFinished(job, context, [done](QKeychain::Job* finished) {
        if (done)
            done(finished->error() == QKeychain::NoError);
    });
    job->start();
}

void remove(QObject* context, std::function<void(bool)> done)
{
    auto* job = makeJob<QKeychain::DeletePasswordJob>();
    whenFinished(job, context, [done](QKeychain::Job* finished) {
        if (done)
            done(finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
    });
    job->start();
}

void read(QObject* context, std::function<void(bool, const QString&)> done)
{
    auto* job = makeJob<QKeychain::ReadPasswordJob>();
    whenFinished(job, context, [done](QKeychain::Job* finished) {
        const auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        const bool found = reader->error() == QKeychain::NoError;
        if (done)
            done(found, found ? reader->textData() : QString());
    });
    job->start();
}

} // namespace keptToken
} // namespace platform
