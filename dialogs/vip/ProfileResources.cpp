/*
 * Registers the profile pictures on the first call only, through a function-local static.
 */
#include "dialogs/vip/ProfileResources.h"

#include <QtGlobal>

static void registerProfileQrc()
{
    Q_INIT_RESOURCE(profile);
}

void ensureProfileResources()
{
    // The comma expression gives the void call a value, so it can initialise the static.
    static const bool done = (registerProfileQrc(), true);
    Q_UNUSED(done)
}
