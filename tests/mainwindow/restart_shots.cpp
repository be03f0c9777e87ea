// Screenshots of the restart road over the main window: the restart notice,
// the progress and its closing countdown, and the settings dialog that the
// settings button opens.
// Usage: restart_shots <output folder>
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"

#include "ModalDriver.h"
#include "ShotSupport.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

using namespace testsupport;

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    Brevanta window;
    if (!showForShots(window))
        return 1;

    window.on_show_bootup();
    shootScreen("restart_settings");
    window.show_messagebox_for_OutExe_click();

    auto* state = qob::AsynMgr::instance();
    state->setRestarting(true);
    ModalDriver driver;
    driver.onNextModal([](QWidget* box) {
        shootScreen("restart_notice");
        qobject_cast<QDialog*>(box)->reject();
    });
    window.on_show_bootup();

    window.showRestartDialog();
    for (int step = 0; step < 57; ++step)
        QMetaObject::invokeMethod(window.restartDialog, "on_time_update", Qt::DirectConnection);
    shootScreen("restart_progress");
    state->setRestarting(false);
    for (int step = 57; step < 100; ++step)
        QMetaObject::invokeMethod(window.restartDialog, "on_time_update", Qt::DirectConnection);
    shootScreen("restart_countdown");
    window.closeRestartDialog();
    return 0;
}
