#include "platform/ExeResource.h"
#include <QFile>
#include <mutex>

// The resources live in a static library; nothing else would pull them in.
static void initUpdateToolResources()
{
    Q_INIT_RESOURCE(updatetools);
}

namespace platform {

QByteArray exeResource(const char *type, int id, bool *found)
{
    static std::once_flag once;
    std::call_once(once, initUpdateToolResources);

    QFile file(QStringLiteral(":/%1/%2").arg(QLatin1String(type)).arg(id));
    const bool ok = file.open(QIODevice::ReadOnly);
    if (found)
        *found = ok;
    return ok ? file.readAll() : QByteArray();
}

} // namespace platform
