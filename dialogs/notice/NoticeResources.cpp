#include "dialogs/notice/NoticeResources.h"

#include <QtGlobal>

static void registerNoticeQrc()
{
    Q_INIT_RESOURCE(notice);
}

void ensureNoticeResources()
{
    static const bool done = (registerNoticeQrc(), true);
    Q_UNUSED(done)
}
