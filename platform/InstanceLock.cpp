#include "platform/InstanceLock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString instanceLockPath(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

namespace {

int openLockFile(const QByteArray& path)
{
    // Non-blocking so that a planted pipe cannot hold the start; the lock
    // itself is never waited for.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.constData(), flags, 0600);
    if (fd < 0 && errno == EACCES) {
        // Our own file left without permissions: a lock is no secret.
        struct stat status;
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
            && ::chmod(path.constData(), 0600) == 0)
            fd = ::open(path.constData(), flags, 0600);
    }
    return fd;
}

// The owner's line, for people and tools that look: the process id first,
// as QLockFile writes it. Nothing decides on it.
void writeOwner(int fd)
{
    const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n'
                             + QCoreApplication::applicationName().toUtf8() + '\n'
                             + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, owner.constData(), size_t(owner.size()), 0);
        (void)written;
    }
}

} // namespace

bool claimInstanceLock(const QString& name)
{
    // Held for the life of the process; the system lets go of it when the
    // process ends, however it ends.
    static int held = -1;
    if (held >= 0)
        return true;
    const int fd = openLockFile(QFile::encodeName(instanceLockPath(name)));
    if (fd < 0)
        return true;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return true;
    }
    // Only a live process holds the system's lock on the file: what the
    // file holds (nothing, garbage, an owner of another host or a dead one)
    // decides nothing.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool live = errno == EWOULDBLOCK;
        ::close(fd);
        return !live;
    }
    writeOwner(fd);
    held = fd;
    return true;
}

} // namespace platform
