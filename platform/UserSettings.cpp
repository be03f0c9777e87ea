/*
 * Opens the per-user INI file and keeps single values of it in memory. File and folder notices
 * both lead to reread, which takes the value afresh through a new settings object.
 */
#include "platform/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("HideSolvane"), QStringLiteral("HideSolvane"));
}

WatchedUserValue::WatchedUserValue(const QString& key, const QString& fallback, QObject* parent)
    : QObject(parent)
    , key(key)
    , fallback(fallback)
    , file(openUserSettings()->fileName())
{
    const QString folder = QFileInfo(file).absolutePath();
    // A folder that does not exist cannot be watched, so it is made before addPath.
    QDir().mkpath(folder);
    watcher.addPath(folder);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &WatchedUserValue::reread);
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &WatchedUserValue::reread);
    reread();
}

void WatchedUserValue::setValue(const QString& value)
{
    // The temporary object is destroyed at the end of this statement, which writes the file. The
    // copy in memory is set directly, without waiting for the change notice.
    openUserSettings()->setValue(key, value);
    current = value;
}

void WatchedUserValue::reread()
{
    // A file made or replaced since is a new one to watch.
    if (!watcher.files().contains(file) && QFileInfo::exists(file))
        watcher.addPath(file);
    current = openUserSettings()->value(key, fallback).toString();
}

} // namespace platform
