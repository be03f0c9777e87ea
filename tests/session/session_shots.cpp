// Renders the in-session panel (folded, and unfolded on each settings page),
// the floating button in its three dock states and the away reminder in both
// modes, into PNG files for a visual check.
// Usage: session_shots <output folder>
#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "session/TimeOfDay.h"
#include "ui_DetailsDialog.h"
#include "ui_LoginDialog.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QMouseEvent>

using namespace testsupport;

// Plays a drag as a press and a release with no move between them. The events are sent, not
// posted, so the button has handled both on return. The local point stays (5, 5) and only the
// screen position shifts: from (300, 300), a drag by (4000, 0) presses at (305, 305) and releases
// at (4305, 305).
static void dragBy(Floatingwindow& button, QPoint by)
{
    const QPoint from = button.pos() + QPoint(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), from, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 5), from + by, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setBalance(QStringLiteral("128"));
    store->setProtocol(1);

    QTime now(20, 0, 0);
    // The source reads this local by reference, so each assignment to now moves the clock; now
    // must outlive every reading of it.
    session::setTimeOfDaySource([&now] { return now; });
    auto* panel = new DetailsDialog;
    panel->startPayPerUseClock(QStringLiteral("12.5"));
    now = QTime(21, 12, 34);
    // Called directly instead of waiting for a tick, with 1 h 12 min 34 s between the start and
    // this reading.
    panel->showtime();
    shootWindow(panel, "panel_folded", false, 1.0);
    panel->show_SZ_box();
    shootWindow(panel, "panel_quality", false, 1.0);
    // The panel stays open from shot to shot, so each click builds on the state the previous step
    // left.
    panel->ui->cancellation_3->click();
    shootWindow(panel, "panel_mouse", false, 1.0);
    panel->ui->cancellation_4->click();
    shootWindow(panel, "panel_transport", false, 1.0);
    panel->ui->cancellation_5->click();
    panel->ui->horizontalSlider->setValue(72);
    shootWindow(panel, "panel_sensitivity", false, 1.0);
    delete panel;

    qob::DataMgr::instance()->setLatency(23);
    store->setGameMode(true);
    auto* button = new Floatingwindow;
    button->updateMs();
    button->details()->show_SZ_box();
    shootWindow(button->details(), "panel_game", false, 1.0);
    shootWindow(button, "floating_free", false, 1.0);
    button->move(300, 300);
    // 4000 pixels is meant to overshoot the screen edge whatever its width; the drag back starts
    // from wherever this one left the button.
    dragBy(*button, QPoint(4000, 0));
    shootWindow(button, "floating_right", false, 1.0);
    dragBy(*button, QPoint(-4000, 0));
    shootWindow(button, "floating_left", false, 1.0);
    delete button;

    LoginDialog reminder;
    reminder.startElapsedClock();
    // Adds 2825 s to 21:12:34, giving 21:59:39, so the reminder is read 47 min 5 s after its
    // start.
    now = now.addSecs(47 * 60 + 5);
    QMetaObject::invokeMethod(&reminder, "on_update_timer");
    shootWindow(&reminder, "reminder_desktop");
    // The game wording is written straight into the form, so this shot checks how the texts fit,
    // not how the dialog picks them.
    reminder.ui->label->setText(QStringLiteral("当前挂机扣费中，回到云游戏请"));
    reminder.ui->pushButton_3->setText(QStringLiteral("进入游戏"));
    reminder.ui->pushButton_4->setText(QStringLiteral("退出游戏"));
    shootWindow(&reminder, "reminder_game");
    return 0;
}
