#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace testsupport {

// The X server's own pointer, driven through xdotool (XTest). Unlike QTest's
// events, which only reach the application, this input is seen by a window
// manager too, so it can take a move the window asked it for.
namespace realpointer {

// Empty when real input can be given here, otherwise why not.
QString unavailableReason();

// Where the server has the window's top-left corner. A manager that moves a
// window tells the application only when the move ends, and Qt may take the
// first window a manager places to be at (0, 0): pos() can lag behind.
QPoint serverPos(QWidget* window);

// Return once the server reports the pointer there, false after a bound.
bool moveTo(const QPoint& global);
bool press();
bool release();

// Presses at `local` in `widget`, moves the pointer by `by` and releases.
// Returns true once the window of `widget` is at its start position plus
// `by`, on the server and for the application, false when it is not there
// within a generous bound.
bool drag(QWidget* widget, const QPoint& local, const QPoint& by);

// Presses and releases at `local` in `widget`; returns once the application
// has seen both.
bool click(QWidget* widget, const QPoint& local);

// Types the text on the server's keyboard, into whichever window has the
// input focus; false when the keys could not be sent.
bool typeText(const QString& text);

} // namespace realpointer
} // namespace testsupport
