/*
 * Posts a close request to a widget's X window over a connection of its own, separate from Qt's,
 * then runs the event loop until the close shows up. An event filter on the widget records the
 * arrival, and that record alone decides the result. The request is repeated in rounds until the
 * event is seen, the widget is gone or the time is up.
 */
#include "WindowManagerClose.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

class CloseSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A call to QWidget::close() also delivers a Close event, but not a spontaneous one, so it
        // does not count.
        if (event->type() == QEvent::Close && event->spontaneous())
            seen = true;
        return false;
    }
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create the atom if the name is not known yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

} // namespace

bool closeAsWindowManager(QWidget* widget)
{
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // winId() gives the widget a native window if it has none yet.
    message.window = xcb_window_t(widget->winId());
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;

    CloseSeen watch;
    // The filter runs before the widget handles the event, so the close is recorded even if the
    // widget deletes itself in response.
    widget->installEventFilter(&watch);
    // The widget may delete itself on the close: watch it through a guard.
    QPointer<QWidget> guard(widget);
    // Sent again until it arrives: a window just shown does not always take
    // the first message under a bare X server.
    const QDeadlineTimer bound(30000);
    while (!watch.seen && guard && !bound.hasExpired()) {
        xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        (void)QTest::qWaitFor([&] { return watch.seen || !guard; }, 1000);
    }
    xcb_disconnect(connection);
    if (guard)
        guard->removeEventFilter(&watch);
    return watch.seen;
}

} // namespace testsupport
