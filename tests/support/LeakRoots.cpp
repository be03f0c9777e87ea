// Linked into every test executable. Qt's offscreen platform never frees its
// screen (QScreen, the platform screen, its cursor), so under LeakSanitizer
// every offscreen test would report the same few hundred bytes. The screens
// are marked as live at start-up; everything else is still checked.
#include "Sanitizers.h"

#if defined(LUMORA_TEST_ASAN)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <sanitizer/lsan_interface.h>

static void keepQtScreensLive()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QScreen* screen : QGuiApplication::screens()) {
        __lsan_ignore_object(screen);
        __lsan_ignore_object(screen->handle());
    }
}
Q_COREAPP_STARTUP_FUNCTION(keepQtScreensLive)
#endif
