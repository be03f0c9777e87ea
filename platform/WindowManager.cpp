#include "platform/WindowManager.h"

#include "platform/XcbConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

bool windowManagerRuns()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const OwnXcbConnection own = connectOwnXcb();
    if (!own.conn)
        return false;
    // Any manager, with or without the desktop hints, must select this on
    // the root window, and only one client can.
    xcb_get_window_attributes_reply_t* root =
        xcb_get_window_attributes_reply(own.conn, xcb_get_window_attributes(own.conn, own.root), nullptr);
    const bool managed = root && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    std::free(root);
    xcb_disconnect(own.conn);
    return managed;
}

namespace {

// A connection of our own, opened once and kept for the process: Qt's is not
// public. Every request is checked, so that nothing waits unread on it.
class SkipTaskbarHints
{
public:
    static SkipTaskbarHints& instance()
    {
        static SkipTaskbarHints hints;
        return hints;
    }

    // Before the window maps: its state property, which Qt merges with its
    // own states when it maps the window, and a manager reads then. Waited
    // for, so that the server has it before Qt's own requests come.
    void beforeMap(xcb_window_t window)
    {
        if (!open())
            return;
        auto attributes =
            xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr);
        const bool unmapped = attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
        std::free(attributes);
        if (!unmapped)
            return;
        std::vector<xcb_atom_t> atoms = heldStates(window);
        for (xcb_atom_t wanted : {skipTaskbar, skipPager})
            if (std::find(atoms.begin(), atoms.end(), wanted) == atoms.end())
                atoms.push_back(wanted);
        check(xcb_change_property_checked(conn, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                                          uint32_t(atoms.size()), atoms.data()));
    }

    // Once it shows, should the state lack it: a manager that withdrew the
    // window just before (a hide and a show in quick succession) may drop the
    // property after the show set it, and take the window anew without it.
    // The request reaches the window it manages now; without a manager
    // nobody listens, and the property set before the map stays.
    void afterMap(xcb_window_t window)
    {
        if (!open())
            return;
        const std::vector<xcb_atom_t> atoms = heldStates(window);
        if (std::find(atoms.begin(), atoms.end(), skipTaskbar) != atoms.end())
            return;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = netWmState;
        message.data.data32[0] = 1; // _NET_WM_STATE_ADD
        message.data.data32[1] = skipTaskbar;
        message.data.data32[2] = skipPager;
        message.data.data32[3] = 1; // from an application
        check(xcb_send_event_checked(
            conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message)));
    }

private:
    SkipTaskbarHints() = default;

    bool open()
    {
        if (conn)
            return true;
        const OwnXcbConnection own = connectOwnXcbOnce(triedOpen);
        if (!own.conn)
            return false;
        conn = own.conn;
        root = own.root;
        netWmState = atom("_NET_WM_STATE");
        skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
        skipPager = atom("_NET_WM_STATE_SKIP_PAGER");
        if (!netWmState || !skipTaskbar || !skipPager) {
            xcb_disconnect(conn);
            conn = nullptr;
            return false;
        }
        return true;
    }

    // The states the window's _NET_WM_STATE holds now.
    std::vector<xcb_atom_t> heldStates(xcb_window_t window)
    {
        auto state = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, window, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr);
        std::vector<xcb_atom_t> atoms;
        if (state && state->format == 32) {
            const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(state));
            atoms.assign(held, held + xcb_get_property_value_length(state) / 4);
        }
        std::free(state);
        return atoms;
    }

    xcb_atom_t atom(const char* name)
    {
        auto reply =
            xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    // A window gone meanwhile answers with an error: nothing to mark then.
    void check(xcb_void_cookie_t cookie) { std::free(xcb_request_check(conn, cookie)); }

    bool triedOpen = false;
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
};

// Qt sends a window its show event before it maps it; the event passes the
// application's filters.
class OffTaskbarFilter : public QObject
{
public:
    explicit OffTaskbarFilter(QWidget* mainWindow)
        : QObject(mainWindow)
        , mainWindow(mainWindow)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!belongsOffTaskbar(window))
            return false;
        SkipTaskbarHints::instance().beforeMap(xcb_window_t(window->winId()));
        confirmLater(window, 0);
        return false;
    }

private:
    // A few looks while the manager takes the window, further apart each
    // time: 0.1, 0.4, 1.6 and 6.4 s after the show.
    void confirmLater(QWindow* shown, int look)
    {
        QTimer::singleShot(100 << (2 * look), this, [this, window = QPointer<QWindow>(shown), look] {
            if (!window || !window->isVisible() || !window->handle() || !belongsOffTaskbar(window))
                return;
            SkipTaskbarHints::instance().afterMap(xcb_window_t(window->winId()));
            if (look < 3)
                confirmLater(window, look + 1);
        });
    }

    // Child windows, pop-ups and tool tips are no manager's: none has an entry.
    bool belongsOffTaskbar(const QWindow* window) const
    {
        if (window->parent() || !mainWindow || window == mainWindow->windowHandle())
            return false;
        if (window->flags() & Qt::X11BypassWindowManagerHint)
            return false;
        switch (window->type()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
        case Qt::SubWindow:
        case Qt::ForeignWindow:
            return false;
        default:
            return true;
        }
    }

    QPointer<QWidget> mainWindow;
};

} // namespace

void keepOffTaskbarAllBut(QWidget* mainWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    qApp->installEventFilter(new OffTaskbarFilter(mainWindow));
}

namespace {

// The rule Qt itself follows for an application-modal box: every window is
// blocked but the box and the windows it owns, and a pop-up.
bool blockedBy(const QWidget* window, const QWidget* modal)
{
    if (window->windowType() == Qt::Popup)
        return false;
    for (const QWidget* owner = window; owner; owner = owner->parentWidget())
        if (owner == modal)
            return false;
    return true;
}

class ModalFocusFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit ModalFocusFilter(QObject* application)
        : QObject(application)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType == "xcb_generic_event_t")
            takeBlockedFocusOutAsTheBoxs(message);
        return false;
    }
};

} // namespace

bool takeBlockedFocusOutAsTheBoxs(void* xcbEvent)
{
    auto* event = static_cast<xcb_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7f) != XCB_FOCUS_OUT)
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowModality() != Qt::ApplicationModal || !modal->windowHandle())
        return false;
    auto* focusOut = reinterpret_cast<xcb_focus_out_event_t*>(event);
    const QWidget* window = QWidget::find(WId(focusOut->event));
    if (!window || !window->isWindow() || !blockedBy(window, modal))
        return false;
    focusOut->event = xcb_window_t(modal->windowHandle()->winId());
    return true;
}

void keepModalFocusOnTheBox()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static QPointer<ModalFocusFilter> installed;
    if (installed)
        return;
    installed = new ModalFocusFilter(qApp);
    qApp->installNativeEventFilter(installed);
}

} // namespace platform
