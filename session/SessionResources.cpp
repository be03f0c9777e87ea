#include "session/SessionResources.h"

#include <QtGlobal>

static void registerSessionQrc()
{
    Q_INIT_RESOURCE(session);
    // The away reminder's buttons share the notice dialog's 205 x 67 frame.
    Q_INIT_RESOURCE(notice);
}

void ensureSessionResources()
{
    static const bool done = (registerSessionQrc(), true);
    Q_UNUSED(done)
}
