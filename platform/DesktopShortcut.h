#pragma once

#include <QString>

namespace platform {

// A desktop shortcut's Linux form: "<name>.desktop" in the user's desktop
// folder (QStandardPaths::DesktopLocation).

// The shortcut of that name in the folder; empty when the name is empty or
// could name a place outside the folder ('/', NUL, "." or "..").
QString desktopShortcutPath(const QString& folder, const QString& name);

// Removes the shortcut of that name from the user's desktop folder, if one is
// there (a file or a link; a link's target stays). True when one was removed.
bool removeDesktopShortcut(const QString& name);

} // namespace platform
