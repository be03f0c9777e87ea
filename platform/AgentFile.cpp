/*
 * Settles the agent file's path, where a non-empty build setting is returned exactly as it was
 * configured.
 */
#include "platform/AgentFile.h"
#include "BuildSettings.h"
#include <QDir>

namespace platform {

QString agentFilePath()
{
    QString configured = QStringLiteral(LUMORA_AGENT_FILE);
    if (!configured.isEmpty())
        return configured;
    return QDir::tempPath() + QStringLiteral("/options.iex");
}

} // namespace platform
