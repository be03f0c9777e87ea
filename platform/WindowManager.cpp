#include "platform/WindowManager.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

bool windowManagerRuns()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    bool managed = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem) {
            // Any manager, with or without the desktop hints, must select
            // this on the root window, and only one client can.
            xcb_get_window_attributes_reply_t* root = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, screens.data->root), nullptr);
            managed = root && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
            std::free(root);
        }
    }
    xcb_disconnect(connection);
    return managed;
}

} // namespace platform
