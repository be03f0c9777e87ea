#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace platform {

QString instanceLockPath(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool claimInstanceLock(const QString& name)
{
    // Held for the life of the process; released when it ends.
    static std::unique_ptr<QLockFile> held;
    if (held)
        return true;
    auto lock = std::make_unique<QLockFile>(instanceLockPath(name));
    // The owner keeps the lock for days: only a dead owner makes it stale,
    // never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        held = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

} // namespace platform
