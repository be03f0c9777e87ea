/*
 * Moves an unpacked patch into a program folder through renames, and keeps a small text journal
 * beside the folder so that a run cut at some point can be finished or undone later. A Transaction
 * goes begin, moveIn, then commit or rollBack. Each of the last three reads its plan back from the
 * journal through the Lock's descriptor, and recover reads the same text after a cut. The
 * journal's state is the set of whole lines in it: a plan closed by "begin", then perhaps "commit"
 * or "rollback". A marker is synced to disk before the work it announces starts, and the unpacked
 * and aside folders go only after a verdict.
 */
#include "update/PatchJournal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThread>

#include <memory>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace patchjournal {

namespace {

StepHook stepHook = nullptr;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Uses lstat, so a link counts as present even when what it points to is gone.
bool lexists(const QString& path)
{
    struct stat status;
    return ::lstat(native(path).constData(), &status) == 0;
}

// rename(2) swaps the target in one step and replaces an existing file, so the name is never
// without a file. It works only within one file system.
bool renamed(const QString& source, const QString& target)
{
    return std::rename(native(source).constData(), native(target).constData()) == 0;
}

// A rename or a new file lasts through a power cut only once the folder that holds its name is
// synced, not just the file.
bool syncFolder(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Returns true only when all bytes are written and synced. A short write goes on from where it
// stopped: 10 bytes at offset 100 with 4 taken leaves 6 for offset 104.
bool writeAt(int fd, const QByteArray& bytes, off_t offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as failure too, since going on would loop forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

// pread takes its own offset, so every call starts at the top of the file, whatever was read or
// written through the descriptor before.
QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, int(n));
        offset += n;
        // A journal is a few lines a file: anything larger is no journal.
        if (bytes.size() > 64 * 1024 * 1024)
            return QByteArray();
    }
}

QString besideFolder(const QString& programFolder)
{
    return QFileInfo(programFolder).absolutePath();
}

// "/opt/app" gives ".app", and besideFolder gives "/opt". The path must come without a trailing
// slash, because QFileInfo then finds an empty file name.
QString stem(const QString& programFolder)
{
    return QLatin1Char('.') + QFileInfo(programFolder).fileName();
}

// A path inside a folder: relative, each segment a name.
bool isInside(const QString& relative)
{
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return false;
    // split keeps empty parts, so "a//b" and "a/" are refused along with "../b".
    for (const QString& segment : relative.split(QLatin1Char('/')))
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

// One move of the plan. Folder stands for a folder to make, Replace for a file whose target name
// is taken, Add for a file whose name is free; undo needs the difference to know whether to
// restore or delete.
struct Entry
{
    enum Kind
    {
        Folder,
        Replace,
        Add
    } kind;
    QString path; // relative to the program folder
};

struct Plan
{
    // Folder names beside the program folder.
    QString unpacked;
    QString aside;
    // In the order of the moves.
    QList<Entry> entries;
};

// What the journal says about the last patch. Nothing means no move was made, Begun means moves
// may have been made without a verdict, and Corrupt means the text can't be relied on for any
// action.
enum class Found
{
    Nothing,
    Begun,
    Committed,
    RollingBack,
    Corrupt
};

const char kHeader[] = "lumora-patch 1";

// Spaces and line breaks in a name become percent codes ("my file" is written "my%20file"), so the
// first space on a line ends the key and a line break ends the entry.
QByteArray encoded(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

QByteArray serialised(const Plan& plan)
{
    QByteArray text = QByteArray(kHeader) + '\n';
    text += "unpacked " + encoded(plan.unpacked) + '\n';
    text += "aside " + encoded(plan.aside) + '\n';
    for (const Entry& entry : plan.entries) {
        const char* kind = entry.kind == Entry::Folder    ? "folder"
                           : entry.kind == Entry::Replace ? "replace"
                                                          : "add";
        text += kind + QByteArray(" ") + encoded(entry.path) + '\n';
    }
    // Written with the plan: a journal without it was cut before any move.
    return text + "begin\n";
}

// Only lines a whole write ended count; what a cut write left of a marker
// does not.
Found parsed(const QByteArray& text, const QString& programFolder, Plan* plan)
{
    const QList<QByteArray> lines = text.split('\n');
    if (!lines.contains("begin"))
        return Found::Nothing;
    const QString name = stem(programFolder);
    bool begun = false;
    bool committed = false;
    bool rollingBack = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // split gives an empty last piece when the text ends in a line break. Without that break
        // the last piece is a cut line, and it is skipped.
        if (i == lines.size() - 1 && !text.endsWith('\n'))
            break;
        if (i == 0) {
            if (line != kHeader)
                return Found::Corrupt;
            continue;
        }
        if (begun) {
            committed = committed || line == "commit";
            rollingBack = rollingBack || line == "rollback";
            continue;
        }
        if (line == "begin") {
            begun = true;
            continue;
        }
        const int space = line.indexOf(' ');
        if (space < 0)
            return Found::Corrupt;
        const QByteArray key = line.left(space);
        const QString value = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(space + 1)));
        if (key == "unpacked" || key == "aside") {
            const QString prefix =
                name + (key == "unpacked" ? QLatin1String("-update-") : QLatin1String("-old-"));
            // These names are later joined to the parent folder and removed with all they hold, so
            // only a direct sibling with the right prefix is accepted. For "/opt/app", an aside of
            // ".app-old-x1" passes, while "docs" or ".app-old-/../x" makes the journal corrupt.
            if (!value.startsWith(prefix) || value.contains(QLatin1Char('/')))
                return Found::Corrupt;
            (key == "unpacked" ? plan->unpacked : plan->aside) = value;
        } else if (key == "folder" || key == "replace" || key == "add") {
            if (!isInside(value))
                return Found::Corrupt;
            plan->entries.append({key == "folder"    ? Entry::Folder
                                  : key == "replace" ? Entry::Replace
                                                     : Entry::Add,
                                  value});
        } else {
            return Found::Corrupt;
        }
    }
    if (!begun || plan->unpacked.isEmpty() || plan->aside.isEmpty())
        return Found::Corrupt;
    // Once rolling back, always rolling back: a commit never follows it.
    return rollingBack ? Found::RollingBack : committed ? Found::Committed : Found::Begun;
}

// Writes at the current end of the file, so the plan stays in front of the marker. The line break
// goes with it because parsed ignores a last line without one.
bool appendMarker(Lock& lock, const QByteArray& marker)
{
    struct stat status;
    return ::fstat(lock.descriptor(), &status) == 0
           && writeAt(lock.descriptor(), marker + '\n', status.st_size);
}

// Where a replaced file is kept: a folder of its own, so that a copy in the
// making can never take a kept file's name.
QString keptPath(const QString& aside, const QString& relative)
{
    return aside + QStringLiteral("/kept/") + relative;
}

// Every folder a move touched, so that the moves are on disk before a
// verdict on them is.
bool syncFolders(const QString& folder, const QString& aside, const Plan& plan)
{
    QStringList folders{folder, aside, aside + QStringLiteral("/kept")};
    for (const Entry& entry : plan.entries) {
        folders << QFileInfo(folder + QLatin1Char('/') + entry.path).path();
        if (entry.kind == Entry::Replace)
            folders << QFileInfo(keptPath(aside, entry.path)).path();
    }
    folders.removeDuplicates();
    bool synced = true;
    for (const QString& path : qAsConst(folders))
        synced = (syncFolder(path) || !QFileInfo::exists(path)) && synced;
    return synced;
}

// The old file stays where it is while a second name keeps it; on a file
// system without hard links, a copy, complete before it takes its name.
bool keepAside(const QString& target, const QString& kept, const QString& aside)
{
    if (!QDir().mkpath(QFileInfo(kept).path()))
        return false;
    if (::link(native(target).constData(), native(kept).constData()) == 0)
        return true;
    // A kept file of this name already exists; it is removed and the link tried again. This must
    // be tested before another call can change errno.
    if (errno == EEXIST)
        return QFile::remove(kept) && keepAside(target, kept, aside);
    const QString part = aside + QStringLiteral("/copy.part");
    QFile::remove(part);
    // QFile::copy would follow a link and keep the contents of what it points to, so a link that
    // can't be hard-linked is refused.
    if (QFileInfo(target).isSymLink() || !QFile::copy(target, part))
        return false;
    const int fd = ::open(native(part).constData(), O_RDONLY | O_CLOEXEC);
    // The copy is synced before the rename, so that the kept name never stands for contents not
    // yet on disk.
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced && renamed(part, kept);
}

// Puts the old files back, the client first (it was placed last). What is
// already back, or was never moved, is left: a second run after a cut one
// does no harm.
bool undo(const QString& folder, const Plan& plan)
{
    const QString beside = besideFolder(folder);
    const QString unpacked = beside + QLatin1Char('/') + plan.unpacked;
    const QString aside = beside + QLatin1Char('/') + plan.aside;
    bool whole = true;
    // Backwards, so that files leave a new folder before rmdir is tried on it.
    for (int i = plan.entries.size() - 1; i >= 0; --i) {
        const Entry& entry = plan.entries[i];
        const QString target = folder + QLatin1Char('/') + entry.path;
        switch (entry.kind) {
        case Entry::Replace:
            // If the cut came after the link but before the new file was placed, both names are
            // the same file. rename then succeeds and does nothing, and the kept name goes later
            // with the aside folder.
            if (lexists(keptPath(aside, entry.path))) {
                if (!renamed(keptPath(aside, entry.path), target)) {
                    whole = false;
                    break;
                }
                step(QStringLiteral("restore ") + entry.path);
            }
            break;
        case Entry::Add:
            // A source still in the unpacked tree means this file was never moved, so whatever has
            // the target name isn't the patch's and stays. On a second run the target is already
            // gone and nothing happens.
            if (!lexists(unpacked + QLatin1Char('/') + entry.path) && lexists(target)) {
                if (::unlink(native(target).constData()) != 0) {
                    // The failure is noted and the loop goes on, so as many files as possible come
                    // back in one run.
                    whole = false;
                    break;
                }
                step(QStringLiteral("remove ") + entry.path);
            }
            break;
        case Entry::Folder:
            // One that holds something else than the patch's files stays.
            if (::rmdir(native(target).constData()) == 0)
                step(QStringLiteral("unmake ") + entry.path);
            break;
        }
    }
    // syncFolders stands first so that it runs even when a restore failed.
    return syncFolders(folder, aside, plan) && whole;
}

// Every file of the plan has left the unpacked tree: the new client sits in
// the folder with all of its files.
bool allPlaced(const QString& folder, const Plan& plan)
{
    const QString unpacked = besideFolder(folder) + QLatin1Char('/') + plan.unpacked;
    for (const Entry& entry : plan.entries) {
        const QString target = folder + QLatin1Char('/') + entry.path;
        if (entry.kind == Entry::Folder
                ? !QFileInfo(target).isDir()
                : lexists(unpacked + QLatin1Char('/') + entry.path) || !lexists(target))
            return false;
    }
    return true;
}

// Call it only once the verdict is on disk and, for a rollback, after undo has succeeded: the
// aside folder holds the only copies of the replaced files. What can't be removed here is tried
// again by recover through leftovers.
void removeFolders(const QString& folder, const Plan& plan)
{
    const QString beside = besideFolder(folder);
    QDir(beside + QLatin1Char('/') + plan.aside).removeRecursively();
    step(QStringLiteral("aside removed"));
    QDir(beside + QLatin1Char('/') + plan.unpacked).removeRecursively();
    step(QStringLiteral("unpacked removed"));
}

// The folders of earlier patches: only this user's own, and a link is no
// such folder.
QStringList leftovers(const QString& programFolder)
{
    const QDir beside(besideFolder(programFolder));
    const QString update = stem(programFolder) + QStringLiteral("-update-");
    const QString old = stem(programFolder) + QStringLiteral("-old-");
    QStringList found;
    for (const QFileInfo& entry :
         beside.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if ((entry.fileName().startsWith(update) || entry.fileName().startsWith(old))
            && entry.ownerId() == ::geteuid())
            found << entry.filePath();
    }
    return found;
}

} // namespace

void setStepHook(StepHook hook)
{
    stepHook = hook;
}

void step(const QString& what)
{
    if (stepHook)
        stepHook(what);
}

QString journalPath(const QString& programFolder)
{
    return besideFolder(programFolder) + QLatin1Char('/') + stem(programFolder)
           + QStringLiteral("-update.journal");
}

QString unpackedPrefix(const QString& programFolder)
{
    return besideFolder(programFolder) + QLatin1Char('/') + stem(programFolder) + QStringLiteral("-update-");
}

QString asidePrefix(const QString& programFolder)
{
    return besideFolder(programFolder) + QLatin1Char('/') + stem(programFolder) + QStringLiteral("-old-");
}

// On failure fd stays -1 and held() is false. With a wait of 120 ms a busy lock is tried at about
// 0, 50, 100 and 150 ms; with 0 it is tried once.
Lock::Lock(const QString& programFolder, int waitMs)
    : file(journalPath(programFolder))
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const int candidate =
            ::open(native(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (candidate < 0)
            return;
        if (::flock(candidate, LOCK_EX | LOCK_NB) == 0) {
            struct stat held;
            struct stat named;
            if (::fstat(candidate, &held) != 0 || !S_ISREG(held.st_mode)) {
                ::close(candidate);
                return;
            }
            // Its last holder may have removed it between the open and the
            // lock: only the file under the name counts.
            if (::stat(native(file).constData(), &named) == 0 && named.st_dev == held.st_dev
                && named.st_ino == held.st_ino) {
                fd = candidate;
                return;
            }
            ::close(candidate);
            // The lock was on a file that no longer has the name, so the name is opened again at
            // once, without a pause.
            continue;
        }
        ::close(candidate);
        if (deadline.hasExpired())
            return;
        QThread::msleep(50);
    }
}

Lock::~Lock()
{
    // Closing the descriptor lets go of the lock; the file stays unless removeJournal was called.
    if (fd >= 0)
        ::close(fd);
}

// The descriptor stays open and held() stays true, but the file has lost its name: a plan written
// after this would be found by nobody. A waiter that had already opened the old file notices the
// changed inode and opens the name again.
void Lock::removeJournal()
{
    if (fd < 0)
        return;
    ::unlink(native(file).constData());
    syncFolder(QFileInfo(file).path());
    step(QStringLiteral("journal removed"));
}

// Truncating keeps the same file and so the lock. An empty journal reads as Found::Nothing.
bool Lock::clear()
{
    return fd >= 0 && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
}

// A lock passed in must be held. Call this before making the next patch's folders, because every
// folder of this user with an update or old prefix beside the program folder is removed at the
// end.
bool recover(const QString& programFolder, Runner runner, Lock* lock)
{
    std::unique_ptr<Lock> own;
    if (!lock) {
        // Checked before locking, since taking the lock creates the journal file.
        if (!lexists(journalPath(programFolder)) && leftovers(programFolder).isEmpty())
            return true;
        own = std::make_unique<Lock>(programFolder, 0);
        // A live launcher at work, or nowhere to keep a journal, so none.
        if (!own->held())
            return true;
        lock = own.get();
    }
    Plan plan;
    switch (parsed(readAll(lock->descriptor()), programFolder, &plan)) {
    case Found::Corrupt:
        // Nothing can tell what is where: everything stays.
        return false;
    case Found::Nothing:
        break;
    case Found::Committed:
        removeFolders(programFolder, plan);
        break;
    case Found::Begun:
        if (runner == Runner::Client && allPlaced(programFolder, plan)) {
            // Written before the old files go: a cut during the removal then reads as Committed,
            // and the next run only goes on cleaning up.
            if (!appendMarker(*lock, "commit"))
                return false;
            removeFolders(programFolder, plan);
            break;
        }
        // The marker must come before undo. A restored file is missing from the unpacked tree and
        // present in the folder, just like a placed one, so after a cut undo allPlaced could take
        // a mixed folder for a complete patch.
        if (!appendMarker(*lock, "rollback"))
            return false;
        [[fallthrough]];
    case Found::RollingBack:
        // On failure the folders and the journal stay, so a later run finds RollingBack and tries
        // again.
        if (!undo(programFolder, plan))
            return false;
        removeFolders(programFolder, plan);
        break;
    }
    for (const QString& folder : leftovers(programFolder))
        QDir(folder).removeRecursively();
    if (own)
        lock->removeJournal();
    else if (!lock->clear())
        return false;
    return true;
}

// The lock is kept by reference and must outlive the transaction. Both unpacked and aside must be
// folders beside the program folder, named with unpackedPrefix and asidePrefix: the journal stores
// only their last name, and parsed refuses others. client is the path relative to the unpacked
// tree.
Transaction::Transaction(Lock& lock, const QString& programFolder, const QString& unpacked,
                         const QString& aside, const QString& client)
    : lock(lock)
    , folder(programFolder)
    , unpacked(unpacked)
    , aside(aside)
    , client(client)
{
}

bool Transaction::begin()
{
    QStringList folders;
    QStringList files;
    QDirIterator it(unpacked, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Only plain files and folders: a link could lead anywhere.
        if (entry.isSymLink() || !(entry.isDir() || entry.isFile()))
            return false;
        (entry.isDir() ? folders : files) << QDir(unpacked).relativeFilePath(entry.filePath());
    }
    // Parents before their children; files in a fixed order, the client last.
    folders.sort();
    files.sort();
    if (files.removeOne(client))
        files.append(client);
    Plan plan;
    plan.unpacked = QFileInfo(unpacked).fileName();
    plan.aside = QFileInfo(aside).fileName();
    for (const QString& relative : qAsConst(folders)) {
        const QFileInfo target(folder + QLatin1Char('/') + relative);
        // A folder that already exists stays out of the plan, so undo never tries to remove it.
        if (target.isDir() && !target.isSymLink())
            continue;
        // exists() follows links and is false for a dangling one; isSymLink catches that case.
        if (target.exists() || target.isSymLink())
            return false;
        plan.entries.append({Entry::Folder, relative});
    }
    for (const QString& relative : qAsConst(files)) {
        const QFileInfo target(folder + QLatin1Char('/') + relative);
        if (target.isDir() && !target.isSymLink())
            return false;
        plan.entries.append({target.exists() || target.isSymLink() ? Entry::Replace : Entry::Add, relative});
    }
    // The parent folder is synced too, since the journal may be a new file whose name isn't on
    // disk yet. Only after this may anything move.
    if (::ftruncate(lock.descriptor(), 0) != 0 || !writeAt(lock.descriptor(), serialised(plan), 0)
        || !syncFolder(QFileInfo(lock.path()).path()))
        return false;
    step(QStringLiteral("journal written"));
    return true;
}

// Call it after begin has returned true. The plan comes from the journal, so what is moved is
// exactly what recover would see; any state but Begun returns false before a move.
bool Transaction::moveIn()
{
    Plan plan;
    if (parsed(readAll(lock.descriptor()), folder, &plan) != Found::Begun)
        return false;
    for (const Entry& entry : qAsConst(plan.entries)) {
        const QString target = folder + QLatin1Char('/') + entry.path;
        const QString source = unpacked + QLatin1Char('/') + entry.path;
        bool moved = true;
        switch (entry.kind) {
        case Entry::Folder:
            moved = ::mkdir(native(target).constData(), 0777) == 0;
            if (moved)
                step(QStringLiteral("folder ") + entry.path);
            break;
        case Entry::Replace: {
            // A replaced file keeps its mode: an archive made on Windows
            // carries none, and 7zz would leave the client unable to run.
            struct stat old;
            // Set on the source before it is placed, so the new file has its mode from the moment
            // it takes the name. The mask drops the file type: 0100755 becomes 0755. A link has no
            // mode to carry over and is skipped.
            if (::lstat(native(target).constData(), &old) == 0 && S_ISREG(old.st_mode)
                && ::chmod(native(source).constData(), old.st_mode & 07777) != 0) {
                // The break leaves only the switch; the check of moved below then rolls back.
                moved = false;
                break;
            }
            if (!keepAside(target, keptPath(aside, entry.path), aside)) {
                moved = false;
                break;
            }
            step(QStringLiteral("aside ") + entry.path);
            moved = renamed(source, target);
            if (moved)
                step(QStringLiteral("place ") + entry.path);
            break;
        }
        case Entry::Add:
            moved = renamed(source, target);
            if (moved)
                step(QStringLiteral("place ") + entry.path);
            break;
        }
        if (!moved) {
            rollBack();
            return false;
        }
    }
    // The renames must be on disk before commit can write its marker, or a power cut could leave a
    // committed journal with moves missing.
    if (!syncFolders(folder, aside, plan)) {
        rollBack();
        return false;
    }
    return true;
}

// Call it only after moveIn has returned true. The marker is the turning point: a cut before it
// can still lead to a rollback, a cut after it only to more cleaning up. The journal goes last, so
// the plan stays readable until both folders are dealt with.
bool Transaction::commit()
{
    if (!appendMarker(lock, "commit"))
        return false;
    step(QStringLiteral("commit"));
    Plan plan;
    if (parsed(readAll(lock.descriptor()), folder, &plan) != Found::Committed)
        return false;
    removeFolders(folder, plan);
    lock.removeJournal();
    return true;
}

// moveIn calls this itself when a move fails. If undo can't restore everything, it returns before
// removing anything, so the kept files and the journal remain for recover.
bool Transaction::rollBack()
{
    if (!appendMarker(lock, "rollback"))
        return false;
    step(QStringLiteral("rollback"));
    Plan plan;
    if (parsed(readAll(lock.descriptor()), folder, &plan) != Found::RollingBack || !undo(folder, plan))
        return false;
    removeFolders(folder, plan);
    lock.removeJournal();
    return true;
}

} // namespace patchjournal
