#include "dialogs/login/LoginResources.h"

#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerLoginQrc()
{
    Q_INIT_RESOURCE(login);
}

void ensureLoginResources()
{
    // The agreement box's pictures are shared ones.
    ensureFrameworkResources();
    static const bool done = (registerLoginQrc(), true);
    Q_UNUSED(done)
}
