// The patch launcher. The client writes it out and starts it just before it
// ends:
//   up.exe <client pid> <program folder> <archive> <client file name> <7zz>
// It waits until the client has ended, unpacks the archive with the 7-Zip
// console program into a fresh folder beside the program folder, moves the
// files over only when the whole archive unpacked, and starts the client
// from the program folder in every case: the new one, or the old one when
// anything failed, the new one's start included.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <cerrno>
#include <csignal>
#include <cstdio>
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

// Moves every file of the unpacked tree into the program folder. An old file
// is first set aside, so that a move that fails half-way, or a new client
// that does not start, puts everything back.
class Mover
{
public:
    Mover(const QString& from, const QString& to, const QString& aside) : from(from), to(to), aside(aside) {}

    // Old files that a failed move could not put back are still set aside.
    bool stranded = false;

    // False when an old file could not be put back: it is still set aside.
    bool rollBack()
    {
        for (const QString& path : qAsConst(placed))
            QFile::remove(path);
        bool whole = true;
        for (const QString& relative : qAsConst(setAside))
            whole = renamed(aside + QLatin1Char('/') + relative, to + QLatin1Char('/') + relative) && whole;
        for (const QString& folder : qAsConst(madeFolders))
            QDir().rmdir(folder);
        placed.clear();
        setAside.clear();
        madeFolders.clear();
        return whole;
    }

    bool run()
    {
        QStringList folders;
        QStringList files;
        QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString relative = QDir(from).relativeFilePath(entry.filePath());
            // Only plain files and folders: a link could lead anywhere.
            if (entry.isSymLink() || !(entry.isDir() || entry.isFile())) {
                say(QStringLiteral("refused entry: ") + relative);
                return false;
            }
            (entry.isDir() ? folders : files) << relative;
        }
        // Parents before their children; files in a fixed order.
        folders.sort();
        files.sort();
        for (const QString& folder : qAsConst(folders))
            if (!makeFolder(folder))
                return failed();
        for (const QString& file : qAsConst(files))
            if (!place(file))
                return failed();
        return true;
    }

private:
    bool makeFolder(const QString& relative)
    {
        const QFileInfo target(to + QLatin1Char('/') + relative);
        if (target.isDir() && !target.isSymLink())
            return true;
        if (target.exists() || target.isSymLink() || !QDir().mkdir(target.filePath()))
            return false;
        madeFolders.prepend(target.filePath());
        return true;
    }

    bool place(const QString& relative)
    {
        const QString target = to + QLatin1Char('/') + relative;
        const QString source = from + QLatin1Char('/') + relative;
        const QFileInfo old(target);
        if (old.isDir() && !old.isSymLink())
            return false;
        // A replaced file keeps its mode: an archive made on Windows carries
        // none, and 7zz would leave the client unable to run.
        struct stat oldStat;
        if (::lstat(QFile::encodeName(target).constData(), &oldStat) == 0 && S_ISREG(oldStat.st_mode) &&
            ::chmod(QFile::encodeName(source).constData(), oldStat.st_mode & 07777) != 0)
            return false;
        if (old.exists() || old.isSymLink()) {
            const QString kept = aside + QLatin1Char('/') + relative;
            if (!QDir().mkpath(QFileInfo(kept).path()) || !renamed(target, kept))
                return false;
            setAside.prepend(relative);
        }
        if (!renamed(source, target))
            return false;
        placed.prepend(target);
        return true;
    }

    static bool renamed(const QString& source, const QString& target)
    {
        return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
    }

    bool failed()
    {
        say(QStringLiteral("moving the files failed; the old ones are put back"));
        if (!rollBack()) {
            say(QStringLiteral("some old files could not be put back; they stay in ") + aside);
            stranded = true;
        }
        return false;
    }

    QString from;
    QString to;
    QString aside;
    QStringList placed;
    QStringList setAside;
    QStringList madeFolders;
};

// One update: the folder it unpacks into and the one it sets the old files
// aside in, both beside the program folder, on its file system, so that the
// moves are renames. The old files stay until the new client has started.
class Update
{
public:
    Update(const QString& folder, const QString& archive, const QString& sevenZip)
        : folder(folder), archive(archive), sevenZip(sevenZip)
    {
    }

    // True when the new files are in place.
    bool apply()
    {
        const QString stem =
            QFileInfo(folder).absolutePath() + QLatin1String("/.") + QFileInfo(folder).fileName();
        unpacked = std::make_unique<QTemporaryDir>(stem + QStringLiteral("-update-XXXXXX"));
        aside = std::make_unique<QTemporaryDir>(stem + QStringLiteral("-old-XXXXXX"));
        if (!unpacked->isValid() || !aside->isValid()) {
            say(QStringLiteral("no folder to unpack into beside ") + folder);
            return false;
        }
        if (!unpack(sevenZip, archive, unpacked->path())) {
            say(QStringLiteral("unpacking failed; the program stays as it was"));
            return false;
        }
        mover = std::make_unique<Mover>(unpacked->path(), folder, aside->path());
        if (mover->run())
            return true;
        // What could not be put back must outlive this launcher.
        if (mover->stranded)
            aside->setAutoRemove(false);
        return false;
    }

    void undo()
    {
        say(QStringLiteral("the new client did not start; the old files are put back"));
        if (!mover->rollBack()) {
            say(QStringLiteral("some old files could not be put back; they stay in ") + aside->path());
            aside->setAutoRemove(false);
        }
    }

private:
    QString folder;
    QString archive;
    QString sevenZip;
    std::unique_ptr<QTemporaryDir> unpacked;
    std::unique_ptr<QTemporaryDir> aside;
    std::unique_ptr<Mover> mover;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6) {
        say(QStringLiteral("usage: up.exe <client pid> <program folder> <archive> <client file name> <7zz>"));
        return 2;
    }
    bool pidOk = false;
    const qint64 pid = arguments[1].toLongLong(&pidOk);
    const QString folder = QDir::cleanPath(arguments[2]);
    const QString archive = arguments[3];
    const QString client = arguments[4];
    const QString sevenZip = arguments[5];
    if (!QFileInfo(folder).isAbsolute() || !QFileInfo(folder).isDir() || client.isEmpty() ||
        client.contains(QLatin1Char('/')) || client == QLatin1String("..") || client == QLatin1String(".")) {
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
        update = std::make_unique<Update>(folder, archive, sevenZip);
        updated = update->apply();
    }

    const QString program = folder + QLatin1Char('/') + client;
    if (updated) {
        if (startClient(program, folder, true))
            return 0;
        update->undo();
    }
    if (!startClient(program, folder, false)) {
        say(QStringLiteral("the client did not start: ") + program);
        return 1;
    }
    return 1;
}
