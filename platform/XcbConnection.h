#pragma once

#include <xcb/xcb.h>

namespace platform {

// A connection of our own to the X display the environment names, and the
// root window of its default screen, for what Qt's connection does not do
// for us (grabbing keys, window manager hints, asking whether a manager
// runs). Null when there is none.
struct OwnXcbConnection
{
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
};

OwnXcbConnection connectOwnXcb();

// The same for a connection kept for the process: asked for on the
// application's X display only, and once; after a refusal `tried` holds and
// none is asked for again. Null when there is none.
OwnXcbConnection connectOwnXcbOnce(bool& tried);

} // namespace platform
