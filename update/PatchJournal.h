#pragma once

#include <QString>
#include <QStringList>

// The moves of a patch, kept in a journal beside the program folder
// (".<folder>-update.journal") before the first of them, so that whatever
// ends the patch launcher, the next program that looks (the launcher, or the
// client at its start) makes the folder wholly old or wholly new again. The
// journal file is also the lock of whoever works on the folder: the system
// lets go of it when that process ends, however it ends.
// Shared by the client and the patch launcher, which links Qt Core alone.
namespace patchjournal {

// A name the code passes at each change on disk; only a test build of the
// launcher looks at it.
using StepHook = void (*)(const QString& step);
void setStepHook(StepHook hook);
void step(const QString& what);

QString journalPath(const QString& programFolder);
// ".<folder>-update-" and ".<folder>-old-": the unpacked tree and the files
// set aside, each a fresh folder beside the program folder.
QString unpackedPrefix(const QString& programFolder);
QString asidePrefix(const QString& programFolder);

// Held for as long as it lives, or not at all.
class Lock
{
public:
    // Tries until waitMs have passed (0: once).
    Lock(const QString& programFolder, int waitMs);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool held() const { return fd >= 0; }
    int descriptor() const { return fd; }
    QString path() const { return file; }
    // Removes the journal while it is still held, so that the next one
    // starts on a fresh file.
    void removeJournal();
    // Empties it, for its holder to write the next plan in.
    bool clear();

private:
    QString file;
    int fd = -1;
};

enum class Runner
{
    // About to apply a patch again: anything unfinished is undone.
    Launcher,
    // Started from the folder: a patch whose every file is in place is
    // kept, since the client that runs is the new one.
    Client,
};

// Finishes or undoes what a patch that ended half-way left, and removes
// leftover folders of earlier patches. With lock null, takes the lock
// without waiting, does nothing while another process holds it (a launcher
// at work) and removes the journal when done; with a lock, leaves the
// journal empty for its holder. False when something could not be put right.
bool recover(const QString& programFolder, Runner runner, Lock* lock = nullptr);

// One patch: the unpacked tree moved into the program folder, each replaced
// file set aside first, the client last. The program folder's client is
// never missing: a replaced file is linked aside, then the new one renamed
// over it.
class Transaction
{
public:
    Transaction(Lock& lock, const QString& programFolder, const QString& unpacked, const QString& aside,
                const QString& client);

    // Plans the moves and writes the journal; false (nothing moved) when the
    // tree holds something else than plain files and folders, or something
    // that cannot go where it would.
    bool begin();
    // False when a move failed; then everything is put back.
    bool moveIn();
    // The new files stay; the old ones, the unpacked tree and the journal go.
    bool commit();
    // The old files come back. False when some could not: they and the
    // journal stay, for the next program to try again.
    bool rollBack();

private:
    Lock& lock;
    QString folder;
    QString unpacked;
    QString aside;
    QString client;
};

} // namespace patchjournal
