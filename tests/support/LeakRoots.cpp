// Linked into every test executable. Qt's offscreen platform never frees its
// screen (QScreen, the platform screen, its cursor), so under LeakSanitizer
// every offscreen test would report the same few hundred bytes. The screens
// are marked as live at start-up; everything else is still checked.
//
// Mesa's software GL driver, loaded by the xcb GLX integration when the
// first window is made, keeps a block of its one-time set-up (a 128-byte
// block under pthread_once, seen on an AMD EPYC machine and on none before
// it) in a global of its own, and the driver is unloaded when the display
// closes, before the leak check: the block then looks lost, from a module
// that no longer has a name, so no suppression rule can name it. The loaded drivers are kept mapped until the
// process ends, which leaves their globals, and what they hold, live.
#include "Sanitizers.h"

#if defined(LUMORA_TEST_ASAN)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <sanitizer/lsan_interface.h>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

static int keepDriverLoaded(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && std::strstr(name, "/dri/") && std::strstr(name, "_dri.so"))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// A post routine: the application runs it before it takes the platform
// integration, and with it the display, down.
static void keepGlDriversLoaded()
{
    dl_iterate_phdr(&keepDriverLoaded, nullptr);
}

static void keepQtScreensLive()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QScreen* screen : QGuiApplication::screens()) {
        __lsan_ignore_object(screen);
        __lsan_ignore_object(screen->handle());
    }
    qAddPostRoutine(&keepGlDriversLoaded);
}
Q_COREAPP_STARTUP_FUNCTION(keepQtScreensLive)
#endif
