/*
 * Registers the compiled-in activities resource once, when a function-local static is first
 * initialised.
 */
#include "dialogs/activities/ActivitiesResources.h"

#include <QtGlobal>

static void registerActivitiesQrc()
{
    Q_INIT_RESOURCE(activities);
}

void ensureActivitiesResources()
{
    static const bool done = (registerActivitiesQrc(), true);
    Q_UNUSED(done)
}
