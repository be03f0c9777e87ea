// The client's own entry function, with a probe on its main window.
#include "startup_probe.h"

#include "app/Entry.h"
#include "mainwindow/Brevanta.h"

int main(int argc, char** argv)
{
    const int idleMs = idleMsFromArguments(argc, argv);
    int qtArgc = 1;
    StartupProbe* probe = nullptr;
    app::EntryOptions options;
    options.beforeEventLoop = [&](Brevanta& window) {
        probe = new StartupProbe(idleMs);
        window.installEventFilter(probe);
    };
    const int result = app::runEntry(qtArgc, argv, options);
    delete probe;
    return result;
}
