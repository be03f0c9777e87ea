#include "dialogs/records/RecordsResources.h"

#include <QtGlobal>

static void registerRecordsQrc()
{
    Q_INIT_RESOURCE(records);
}

void ensureRecordsResources()
{
    static const bool done = (registerRecordsQrc(), true);
    Q_UNUSED(done)
}
