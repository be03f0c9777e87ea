// The patch launcher. The client writes it out and starts it just before it
// ends:
//   up.exe <client pid> <program folder> <archive> <client file name> <7zz>
// It waits until the client has ended, unpacks the archive with the 7-Zip
// console program into a fresh folder beside the program folder, moves the
// files over only when the whole archive unpacked, and starts the client
// from the program folder in every case: the old one when anything failed.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace {

constexpr int kClientEndWaitMs = 60000;
constexpr int kUnpackWaitMs = 600000;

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
// is first set aside, so that a move that fails half-way puts everything back.
class Mover
{
public:
    Mover(const QString& from, const QString& to, const QString& aside) : from(from), to(to), aside(aside) {}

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
                return rollBack();
        for (const QString& file : qAsConst(files))
            if (!place(file))
                return rollBack();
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
        const QFileInfo old(target);
        if (old.isDir() && !old.isSymLink())
            return false;
        if (old.exists() || old.isSymLink()) {
            const QString kept = aside + QLatin1Char('/') + relative;
            if (!QDir().mkpath(QFileInfo(kept).path()) || !renamed(target, kept))
                return false;
            setAside.prepend(relative);
        }
        if (!renamed(from + QLatin1Char('/') + relative, target))
            return false;
        placed.prepend(target);
        return true;
    }

    static bool renamed(const QString& source, const QString& target)
    {
        return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
    }

    bool rollBack()
    {
        say(QStringLiteral("moving the files failed; the old ones are put back"));
        for (const QString& path : qAsConst(placed))
            QFile::remove(path);
        for (const QString& relative : qAsConst(setAside))
            renamed(aside + QLatin1Char('/') + relative, to + QLatin1Char('/') + relative);
        for (const QString& folder : qAsConst(madeFolders))
            QDir().rmdir(folder);
        return false;
    }

    QString from;
    QString to;
    QString aside;
    QStringList placed;
    QStringList setAside;
    QStringList madeFolders;
};

bool update(const QString& folder, const QString& archive, const QString& sevenZip)
{
    // Beside the program folder, on its file system: the moves are renames.
    const QString stem = QFileInfo(folder).absolutePath() + QLatin1String("/.") + QFileInfo(folder).fileName();
    QTemporaryDir unpacked(stem + QStringLiteral("-update-XXXXXX"));
    QTemporaryDir aside(stem + QStringLiteral("-old-XXXXXX"));
    if (!unpacked.isValid() || !aside.isValid()) {
        say(QStringLiteral("no folder to unpack into beside ") + folder);
        return false;
    }
    if (!unpack(sevenZip, archive, unpacked.path())) {
        say(QStringLiteral("unpacking failed; the program stays as it was"));
        return false;
    }
    return Mover(unpacked.path(), folder, aside.path()).run();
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
    if (!pidOk || pid <= 0 || pid != pid_t(pid))
        say(QStringLiteral("no client process id"));
    else if (!waitForEnd(pid_t(pid)))
        say(QStringLiteral("the client did not end; nothing unpacked"));
    else if (!QFileInfo(sevenZip).isAbsolute())
        say(QStringLiteral("no unpacking program"));
    else
        updated = update(folder, archive, sevenZip);

    const QString program = folder + QLatin1Char('/') + client;
    if (!QProcess::startDetached(program, {}, folder)) {
        say(QStringLiteral("the client did not start: ") + program);
        return 1;
    }
    return updated ? 0 : 1;
}
