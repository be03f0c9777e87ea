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

// From now on a window that an application-modal box blocks does not ask for
// the box's activation when it loses the focus. Qt's X11 plugin answers such
// a focus-out by asking the manager to activate the modal box; when the box
// has just been iconified with its window, a manager that deiconifies on that
// request (fluxbox) brings the box back alone. The focus-out is taken as the
// box's own instead, so that Qt's focus bookkeeping stays as it was. A focus
// gained by a blocked window still passes to the box, as Qt makes it. Once
// for the application; elsewhere than on X11 nothing.
void keepModalFocusOnTheBox();

// What keepModalFocusOnTheBox() does with one event from the X server: a
// focus-out of a blocked top-level window is turned into the modal box's
// own. True when it changed the event.
bool takeBlockedFocusOutAsTheBoxs(void* xcbEvent);

} // namespace platform
