#pragma once

namespace platform {

// Whether a window manager runs on the application's display. Without one
// nothing iconifies a window or shows a taskbar: a minimise request is lost
// and the window stays where it was. On X11 a manager is the one client that
// redirects the root window's substructure; asked anew on each call, since
// one can start or stop at any time. Other platforms manage their windows.
bool windowManagerRuns();

} // namespace platform
