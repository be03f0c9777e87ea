#include "dialogs/activities/SignInResources.h"

#include <QtGlobal>

static void registerSignInQrc()
{
    Q_INIT_RESOURCE(signin);
}

void ensureSignInResources()
{
    static const bool done = (registerSignInQrc(), true);
    Q_UNUSED(done)
}
