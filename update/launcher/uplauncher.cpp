// The patch launcher. The client writes it out and starts it just before it
// ends:
//   up.exe <client pid> <program folder> <archive> <client file name> <7zz>
// It waits until the client has ended, unpacks the archive with the 7-Zip
// console program into a fresh folder beside the program folder, moves the
// files over only when the whole archive unpacked, and starts the client
// from the program folder in every case: the new one, or the old one when
// anything failed, the new one's start included. The moves are journalled
// beside the program folder before the first of them; a launcher ended half
// way leaves the journal to the next launcher or client start, which makes
// the folder wholly old or wholly new again.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "update/PatchJournal.h"

#include <memory>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kClientEndWaitMs = 60000;
constexpr int kUnpackWaitMs = 600000;
// A client that ends with a failure this soon after its start counts as not
// started (a library the loader cannot find, a crash on the way up).
constexpr int kSettleMs = 5000;

void say(const QString& text)
{
    std::fprintf(stderr, "up.exe: %s\n", qPrintable(text));
}

// A zombie has ended too: its parent simply has not collected it yet.
bool isRunning(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

bool waitForEnd(pid_t pid)
{
    QDeadlineTimer deadline(kClientEndWaitMs);
    while (isRunning(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

bool unpack(const QString& sevenZip, const QString& archive, const QString& into)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(sevenZip, {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"),
                             QStringLiteral("-o") + into, QStringLiteral("--"), archive});
    // An encrypted archive would ask for a password: it reads the end instead.
    process.closeWriteChannel();
    if (!process.waitForFinished(kUnpackWaitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// One update: the folder it unpacks into and the one it sets the old files
// aside in, both beside the program folder, on its file system, so that the
// moves are renames. The moves are journalled first and the journal held
// until the verdict on the new client, so that a launcher ended at any step
// leaves what the next launcher or client puts right.
class Update
{
public:
    Update(const QString& folder, const QString& archive, const QString& sevenZip, const QString& client)
        : folder(folder)
        , archive(archive)
        , sevenZip(sevenZip)
        , client(client)
    {
    }

    // True when the new files are in place.
    bool apply()
    {
        lock = std::make_unique<patchjournal::Lock>(folder, kClientEndWaitMs);
        if (!lock->held()) {
            say(QStringLiteral("no journal can be kept beside ") + folder);
            return false;
        }
        // What an earlier launcher left half-done is undone first: the
        // archive is applied again from the start.
        if (!patchjournal::recover(folder, patchjournal::Runner::Launcher, lock.get())) {
            say(QStringLiteral("an earlier update could not be put right; nothing unpacked"));
            return false;
        }
        const QString unpacked = madeFolder(patchjournal::unpackedPrefix(folder));
        const QString aside = madeFolder(patchjournal::asidePrefix(folder));
        if (unpacked.isEmpty() || aside.isEmpty()) {
            say(QStringLiteral("no folder to unpack into beside ") + folder);
            return abandon({unpacked, aside});
        }
        patchjournal::step(QStringLiteral("folders made"));
        if (!unpack(sevenZip, archive, unpacked)) {
            say(QStringLiteral("unpacking failed; the program stays as it was"));
            return abandon({unpacked, aside});
        }
        patchjournal::step(QStringLiteral("unpacked"));
        transaction = std::make_unique<patchjournal::Transaction>(*lock, folder, unpacked, aside, client);
        if (!transaction->begin()) {
            say(QStringLiteral("the unpacked files cannot go into the program folder; it stays as it was"));
            return abandon({unpacked, aside});
        }
        if (transaction->moveIn())
            return true;
        say(QStringLiteral("moving the files failed; the old ones are put back"));
        stranded();
        return false;
    }

    void keep()
    {
        if (!transaction->commit())
            say(QStringLiteral("the old files could not all be removed; the next start removes them"));
    }

    void undo()
    {
        say(QStringLiteral("the new client did not start; the old files are put back"));
        if (!transaction->rollBack())
            stranded();
    }

private:
    static QString madeFolder(const QString& prefix)
    {
        QByteArray pattern = QFile::encodeName(prefix) + "XXXXXX";
        return ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QString();
    }

    bool abandon(const QStringList& folders)
    {
        for (const QString& made : folders)
            if (!made.isEmpty())
                QDir(made).removeRecursively();
        lock->removeJournal();
        return false;
    }

    void stranded()
    {
        if (!QFileInfo::exists(patchjournal::journalPath(folder)))
            return;
        say(QStringLiteral("some old files could not be put back; the next start tries again"));
    }

    QString folder;
    QString archive;
    QString sevenZip;
    QString client;
    std::unique_ptr<patchjournal::Lock> lock;
    std::unique_ptr<patchjournal::Transaction> transaction;
};

// Starts the client in its folder, in a session of its own, and tells
// whether it runs: its program could be executed, and it did not end with a
// failure within kSettleMs (settle false: the first alone). A client that
// ends well that soon has run all the same.
bool startClient(const QString& program, const QString& folder, bool settle)
{
    const QByteArray path = QFile::encodeName(program);
    const QByteArray workingFolder = QFile::encodeName(folder);
    char* const argv[] = {const_cast<char*>(path.constData()), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (pid == 0) {
        // Only what is safe between fork and exec.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        if (::chdir(workingFolder.constData()) == 0)
            ::execv(path.constData(), argv);
        const int error = errno;
        const ssize_t ignored = ::write(report[1], &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    if (settle)
        patchjournal::step(QStringLiteral("client started"));
    int error = 0;
    ssize_t got;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        say(QStringLiteral("cannot run the client: ") + QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    if (!settle)
        return true;
    QDeadlineTimer deadline(kSettleMs);
    while (!deadline.hasExpired()) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return true;
            say(WIFSIGNALED(status)
                    ? QStringLiteral("the client ended by signal %1").arg(WTERMSIG(status))
                    : QStringLiteral("the client ended with status %1").arg(WEXITSTATUS(status)));
            return false;
        }
        // Collected elsewhere: nothing more can be known of it.
        if (ended < 0 && errno != EINTR)
            return true;
        QThread::msleep(50);
    }
    return true;
}

#ifdef LUMORA_LAUNCHER_STEPS
// The test build: each step is written to the file LUMORA_LAUNCHER_STEP_LOG
// names, and the launcher ends by SIGKILL right after the step
// LUMORA_LAUNCHER_KILL_AFTER names.
void testStep(const QString& step)
{
    const QByteArray log = qgetenv("LUMORA_LAUNCHER_STEP_LOG");
    if (!log.isEmpty()) {
        const int fd = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray line = step.toUtf8() + '\n';
        if (fd >= 0) {
            const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
            (void)written;
            ::close(fd);
        }
    }
    if (qgetenv("LUMORA_LAUNCHER_KILL_AFTER") == step.toUtf8())
        ::raise(SIGKILL);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef LUMORA_LAUNCHER_STEPS
    patchjournal::setStepHook(testStep);
#endif
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6) {
        say(QStringLiteral("usage: up.exe <client pid> <program folder> <archive> <client file name> <7zz>"));
        return 2;
    }
    bool pidOk = false;
    const qint64 pid = arguments[1].toLongLong(&pidOk);
    const QString folder = QDir::cleanPath(arguments[2]);
    const QString& archive = arguments[3];
    const QString& client = arguments[4];
    const QString& sevenZip = arguments[5];
    if (!QFileInfo(folder).isAbsolute() || !QFileInfo(folder).isDir() || client.isEmpty()
        || client.contains(QLatin1Char('/')) || client == QLatin1String("..")
        || client == QLatin1String(".")) {
        say(QStringLiteral("no program folder or client name"));
        return 2;
    }

    bool updated = false;
    std::unique_ptr<Update> update;
    if (!pidOk || pid <= 0 || pid != pid_t(pid)) {
        say(QStringLiteral("no client process id"));
    } else if (!waitForEnd(pid_t(pid))) {
        say(QStringLiteral("the client did not end; nothing unpacked"));
    } else if (!QFileInfo(sevenZip).isAbsolute()) {
        say(QStringLiteral("no unpacking program"));
    } else {
        update = std::make_unique<Update>(folder, archive, sevenZip, client);
        updated = update->apply();
    }

    const QString program = folder + QLatin1Char('/') + client;
    if (updated) {
        if (startClient(program, folder, true)) {
            update->keep();
            return 0;
        }
        update->undo();
    }
    if (!startClient(program, folder, false)) {
        say(QStringLiteral("the client did not start: ") + program);
        return 1;
    }
    return 1;
}
