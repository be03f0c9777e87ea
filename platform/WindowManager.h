#pragma once

class QWidget;

namespace platform {

// Whether a window manager runs on the application's display. Without one
// nothing iconifies a window or shows a taskbar: a minimise request is lost
// and the window stays where it was. On X11 a manager is the one client that
// redirects the root window's substructure; asked anew on each call, since
// one can start or stop at any time. Other platforms manage their windows.
bool windowManagerRuns();

// From now on, while `mainWindow` lives, every top-level window of the
// application but it that a manager places is shown without an entry of its
// own in a taskbar or pager: the dialogs and panels belong to the main
// window, whose entry stays. Titles, flags and parents stay as they are. On
// X11 the EWMH skip-taskbar and skip-pager states, set on the window before
// it maps and asked of the manager once it shows; elsewhere nothing.
void keepOffTaskbarAllBut(QWidget* mainWindow);

} // namespace platform
