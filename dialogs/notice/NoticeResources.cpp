#include "dialogs/notice/NoticeResources.h"

#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerNoticeQrc()
{
    Q_INIT_RESOURCE(notice);
}

void ensureNoticeResources()
{
    // The pager arrows and radio indicators are shared pictures.
    ensureFrameworkResources();
    static const bool done = (registerNoticeQrc(), true);
    Q_UNUSED(done)
}
