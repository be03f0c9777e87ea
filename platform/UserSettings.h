#pragma once

#include <QSettings>

#include <memory>

namespace platform {

// The per-user settings that stand in for the key
// "HKEY_CURRENT_USER\Software\HideSolvane"; value names are unchanged.
// Each call opens a fresh object; its destruction writes the values out, so a
// value written through it is visible to another process once it is gone.
std::unique_ptr<QSettings> openUserSettings();

} // namespace platform
