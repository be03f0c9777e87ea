#include "dialogs/records/RecordsResources.h"

#include "dialogs/notice/NoticeResources.h"
#include "framework/FrameworkResources.h"

// The records dialog draws only pictures it shares with other windows: the
// pager arrows and the close cross.
void ensureRecordsResources()
{
    ensureFrameworkResources();
    ensureNoticeResources();
}
