// The floor under bench/idle_cpu: a bare window of the main window's size
// with the timers the main window keeps running for its whole life (two of
// 11 ms, three of 1000 ms, one of 4000 ms), each with an empty slot.
//   idle_cpu_floor [settle s] [measure s]
#include "cpu_share.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    const int settleS = argc > 1 ? atoi(argv[1]) : 10;
    const int measureS = argc > 2 ? atoi(argv[2]) : 30;
    int qtArgc = 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setFixedSize(1280, 830);
    for (int interval : {11, 11, 1000, 1000, 1000, 4000}) {
        auto* timer = new QTimer(&window);
        QObject::connect(timer, &QTimer::timeout, &window, [] {});
        timer->start(interval);
    }
    window.show();
    QTimer::singleShot(settleS * 1000, [measureS] { measureCpuShare("idle_cpu_floor", measureS); });
    return application.exec();
}
