#include "platform/ExeResource.h"
#include <QFile>
#include <mutex>

// Registered when the library loads; the call keeps them in a static build.
static void initUpdateToolResources()
{
    Q_INIT_RESOURCE(updatetools);
}

namespace platform {

QByteArray exeResource(const char* type, int id, bool* found)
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
