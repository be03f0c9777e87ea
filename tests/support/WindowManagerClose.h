#pragma once

class QWidget;

namespace testsupport {

// Asks the window to close the way a window manager does (Alt+F4, a title
// bar's close button): the WM_DELETE_WINDOW message through the X server,
// which Qt turns into a spontaneous close event. Returns once the widget has
// been given that event; false without an X server or when it does not come
// within a generous bound.
bool closeAsWindowManager(QWidget* widget);

} // namespace testsupport
