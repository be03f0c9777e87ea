#pragma once

namespace platform {

// Whether a compositing manager runs on the application's display. Window
// opacity and translucent windows need one: without it the X server shows
// their clear parts black. On X11 the manager owns the selection
// _NET_WM_CM_S<screen>; asked anew on each call, since one can start or stop
// at any time. Other platforms composite by themselves.
bool compositingManagerRuns();

} // namespace platform
