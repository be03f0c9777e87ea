#pragma once
#include <QString>

namespace platform {

// Where the agent file lives: the build setting when given, otherwise
// "options.iex" in the system temporary folder.
QString agentFilePath();

} // namespace platform
