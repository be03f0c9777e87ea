#pragma once

#include <QString>

class QWidget;
class QWindow;

namespace testsupport {

// Window properties as the X server holds them, read with xprop; "xprop
// hung" when it gives no answer within a loaded machine's bound.

// xprop's whole answer for the window's _NET_WM_STATE (the states a
// manager keeps and the client asks for), trimmed.
QString serverWmState(QWindow* window);
// The window's state that a manager sets in WM_STATE: "Normal", "Iconic".
QString serverState(QWidget* window);
// The window the manager holds active (_NET_ACTIVE_WINDOW of the root), as
// the decimal id winId() gives.
QString serverActiveWindow();

} // namespace testsupport
