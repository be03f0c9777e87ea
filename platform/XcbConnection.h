#pragma once

#include <xcb/xcb.h>

namespace platform {

// A connection of our own to the X display the environment names, and the
// root window of its default screen, for what Qt's connection does not do
// for us (grabbing keys, window manager hints). Null when there is none.
struct OwnXcbConnection
{
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
};

OwnXcbConnection connectOwnXcb();

} // namespace platform
