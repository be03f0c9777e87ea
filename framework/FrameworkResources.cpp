/*
 * Registers the four compiled-in resource sets once per process, using a local static whose
 * initialiser runs on the first call.
 */
#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerFrameworkQrc()
{
    Q_INIT_RESOURCE(framework);
    Q_INIT_RESOURCE(options);
    Q_INIT_RESOURCE(pictures);
    Q_INIT_RESOURCE(spare);
}

void ensureFrameworkResources()
{
    static const bool done = (registerFrameworkQrc(), true);
    Q_UNUSED(done)
}
