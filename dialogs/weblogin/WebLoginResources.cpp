/*
 * Registers the web log-in pictures on the first call only, through a function-local static.
 */
#include "dialogs/weblogin/WebLoginResources.h"

#include <QtGlobal>

static void registerWebLoginQrc()
{
    Q_INIT_RESOURCE(weblogin);
}

void ensureWebLoginResources()
{
    static const bool done = (registerWebLoginQrc(), true);
    Q_UNUSED(done)
}
