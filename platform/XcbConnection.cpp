/*
 * Opens a separate XCB connection and pairs it with the root window of its default screen, so a
 * caller gets either both or an empty pair.
 */
#include "platform/XcbConnection.h"

#include <QGuiApplication>

#include <utility>

namespace platform {

OwnXcbConnection connectOwnXcb()
{
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (!c)
        return {};
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return {};
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The display's screen comes as an index: for 1 the iterator steps once, and an index past the
    // last screen leaves rem at 0.
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return {};
    }
    return {c, it.data->root};
}

OwnXcbConnection connectOwnXcbOnce(bool& tried)
{
    if (std::exchange(tried, true) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return connectOwnXcb();
}

} // namespace platform
