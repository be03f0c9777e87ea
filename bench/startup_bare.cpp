// The yardstick: a bare Qt Widgets window of the main window's size; built
// a second time with the GL contexts shared, as the client must have them.
#include "startup_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    const int idleMs = idleMsFromArguments(argc, argv);
    int qtArgc = 1;
#ifdef STARTUP_SHARE_GL_CONTEXTS
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setFixedSize(1280, 830);
    StartupProbe probe(idleMs);
    window.installEventFilter(&probe);
    window.show();
    return application.exec();
}
