#include "dialogs/activities/SignInResources.h"

#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerSignInQrc()
{
    Q_INIT_RESOURCE(signin);
}

void ensureSignInResources()
{
    // The pager arrows and radio indicators are shared pictures.
    ensureFrameworkResources();
    static const bool done = (registerSignInQrc(), true);
    Q_UNUSED(done)
}
