// The yardstick: a bare Qt Widgets window of the main window's size.
#include "startup_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    const int idleMs = idleMsFromArguments(argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setFixedSize(1280, 830);
    StartupProbe probe(idleMs);
    window.installEventFilter(&probe);
    window.show();
    return application.exec();
}
