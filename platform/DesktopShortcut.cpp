/*
 * Turns a shortcut name into a path inside one folder and deletes what lies there. The path
 * builder refuses by returning an empty string, which the removal must check before it touches the
 * disk.
 */
#include "platform/DesktopShortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString desktopShortcutPath(const QString& folder, const QString& name)
{
    // The name comes from the network.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QString();
    const QString home = QDir::cleanPath(QDir(folder).absolutePath());
    QString path = QDir::cleanPath(home + QLatin1Char('/') + name + QStringLiteral(".desktop"));
    // Both sides are cleaned absolute paths, so a plain comparison shows whether the file would
    // lie directly in the folder.
    if (QFileInfo(path).absolutePath() != home)
        return QString();
    return path;
}

bool removeDesktopShortcut(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QFileInfo(folder).isDir())
        return false;
    const QString path = desktopShortcutPath(folder, name);
    if (path.isEmpty())
        return false;
    // Never a folder; a link is removed itself, not followed.
    const QFileInfo shortcut(path);
    // isFile() follows links, so a link whose target is gone or is a folder passes only through
    // the isSymLink() test.
    if (!shortcut.isSymLink() && !shortcut.isFile())
        return false;
    return QFile::remove(path);
}

} // namespace platform
