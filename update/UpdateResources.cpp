#include "update/UpdateResources.h"

#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerUpdateQrc()
{
    Q_INIT_RESOURCE(update);
    // The close cross and the progress frame are the notice dialog's.
    Q_INIT_RESOURCE(notice);
}

void ensureUpdateResources()
{
    static const bool done = (registerUpdateQrc(), true);
    Q_UNUSED(done)
    ensureFrameworkResources();
}
