#include "mainwindow/MainWindowResources.h"

#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerMainWindowQrc()
{
    Q_INIT_RESOURCE(main);
}

void ensureMainWindowResources()
{
    // The framework's widgets on the form draw its pictures.
    ensureFrameworkResources();
    static const bool done = (registerMainWindowQrc(), true);
    Q_UNUSED(done)
}
