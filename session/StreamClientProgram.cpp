/*
 * Chooses the program path in a fixed order: the test override, then the build setting, then the
 * path beside the executable; the first non-empty one wins.
 */
#include "session/StreamClientProgram.h"

#include "StreamSettings.h"

#include <QCoreApplication>

namespace {
QString g_override;
}

QString streamClientProgram()
{
    if (!g_override.isEmpty())
        return g_override;
    QString setting = QStringLiteral(LUMORA_STREAM_CLIENT);
    if (!setting.isEmpty())
        return setting;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/qelvo/qelvo");
}

void setStreamClientProgramForTesting(const QString& program)
{
    g_override = program;
}
