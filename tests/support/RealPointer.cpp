#include "RealPointer.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace testsupport {
namespace realpointer {

namespace {

// Generous: a loaded machine may take seconds to deliver one event.
const int StepBoundMs = 10000;
const int DragBoundMs = 20000;

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(StepBoundMs) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// Notes the mouse events that reach one window: presses and releases on its
// widgets, and where the pointer was last seen moving over it.
class ButtonWatch : public QObject
{
public:
    explicit ButtonWatch(QWidget* window)
        : window_(window)
    {
        qApp->installEventFilter(this);
    }
    ~ButtonWatch() override { qApp->removeEventFilter(this); }

    bool pressed = false;
    bool released = false;
    QPoint lastMotion;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove && watched == window_->windowHandle()) {
            lastMotion = static_cast<QMouseEvent*>(event)->globalPos();
            return false;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_)
            return false;
        if (type == QEvent::MouseButtonPress)
            pressed = true;
        else
            released = true;
        return false;
    }

private:
    QWidget* window_;
};

// Presses at a point and waits until the application has handled the press,
// so that a system move it starts begins where the pointer is.
bool pressAt(ButtonWatch& watch, const QPoint& global)
{
    // Two presses within the double-click interval make a double click, which
    // neither starts a drag nor reaches a widget as a press: give a separate
    // press, as a user does.
    static QElapsedTimer sinceLastPress;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    if (sinceLastPress.isValid())
        (void)QTest::qWaitFor([interval] { return sinceLastPress.elapsed() > interval; }, interval + 100);
    if (!moveTo(global) || !press())
        return false;
    const bool seen = QTest::qWaitFor([&watch] { return watch.pressed; }, StepBoundMs);
    sinceLastPress.start();
    return seen;
}

} // namespace

QString unavailableReason()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("needs an X11 display");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is missing");
    return QString();
}

QPoint serverPos(QWidget* window)
{
    static xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection))
        return QPoint(-1, -1);
    // The platform window's own id: QWidget::winId() keeps the first one when
    // the platform makes the window again (as it does for translucency).
    const xcb_window_t id = xcb_window_t(window->windowHandle()->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (!reply)
        return QPoint(-1, -1);
    const QPoint at(reply->dst_x, reply->dst_y);
    free(reply);
    return at;
}

// Where a point of a widget is on the screen, by the server's account.
static QPoint onScreen(QWidget* widget, const QPoint& local)
{
    return serverPos(widget->window()) + widget->mapTo(widget->window(), local);
}

bool moveTo(const QPoint& global)
{
    if (!xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())}))
        return false;
    return QTest::qWaitFor([&global] { return QCursor::pos() == global; }, StepBoundMs);
}

bool press()
{
    return xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool release()
{
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool drag(QWidget* widget, const QPoint& local, const QPoint& by)
{
    QWidget* window = widget->window();
    const QPoint target = serverPos(window) + by;
    const QPoint from = onScreen(widget, local);
    const QPoint to = from + by;
    ButtonWatch watch(window);
    if (!pressAt(watch, from)) {
        release();
        return false;
    }
    // A manager that takes the move follows only the motion that comes after
    // it grabbed the pointer, so the last step is given again until the
    // window arrives; the pointer ends where it was aimed either way.
    bool arrived = false;
    moveTo(from + by / 2);
    QDeadlineTimer deadline(DragBoundMs);
    while (!arrived && !deadline.hasExpired()) {
        if (!moveTo(to + QPoint(1, 0)) || !moveTo(to))
            break;
        arrived = QTest::qWaitFor([window, target] { return serverPos(window) == target; }, 1000);
    }
    if (!release() || !arrived)
        return false;
    // The release must not move it again. The server delivers in order, so
    // once a later motion over the window has arrived, the release has too
    // (it went to the manager when the manager held the move).
    const QPoint after = to + QPoint(2, 2);
    if (!moveTo(after)
        || !QTest::qWaitFor([&watch, after] { return watch.lastMotion == after; }, StepBoundMs))
        return false;
    return QTest::qWaitFor([window, target] { return window->pos() == target; }, StepBoundMs)
           && serverPos(window) == target;
}

bool click(QWidget* widget, const QPoint& local)
{
    ButtonWatch watch(widget->window());
    if (!pressAt(watch, onScreen(widget, local))) {
        release();
        return false;
    }
    return release() && QTest::qWaitFor([&watch] { return watch.released; }, StepBoundMs);
}

bool typeText(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

} // namespace realpointer
} // namespace testsupport
