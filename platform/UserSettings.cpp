#include "platform/UserSettings.h"

namespace platform {

std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HideSolvane"),
                                       QStringLiteral("HideSolvane"));
}

} // namespace platform
