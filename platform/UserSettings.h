#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>

namespace platform {

// The per-user settings that stand in for the key
// "HKEY_CURRENT_USER\Software\HideSolvane"; value names are unchanged.
// Each call opens a fresh object; its destruction writes the values out, so a
// value written through it is visible to another process once it is gone.
std::unique_ptr<QSettings> openUserSettings();

// One value of the user settings held in memory and read again only when the
// settings file changes, so that a check many times a second does no file
// work. A write through it is seen at once; another process's once the event
// loop has taken the change notice.
class WatchedUserValue : public QObject
{
public:
    WatchedUserValue(const QString& key, const QString& fallback, QObject* parent = nullptr);

    const QString& value() const { return current; }
    void setValue(const QString& value);

private:
    void reread();

    QString key;
    QString fallback;
    QString current;
    QString file;
    // The folder too: the settings are rewritten by a rename, which ends a
    // watch on the file itself.
    QFileSystemWatcher watcher;
};

} // namespace platform
