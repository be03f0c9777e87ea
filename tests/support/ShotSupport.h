#pragma once
#include <QString>

class QWidget;

namespace testsupport {

// The screenshot tools save into one folder: the first argument, or the
// current folder.
void setShotFolder(const QString& folder);
QString shotPath(const QString& name);

// The start of every screenshot tool, after its application is made, as the
// client's own start: the client's font names mapped, translucent pop-ups
// shaped where no compositing manager runs; and the folder taken from the
// first argument.
void prepareShotTool(int argc, char** argv);

// Shows the window where every shot has it; false when it never shows.
bool showForShots(QWidget& window);

// Shows the window and saves it three ways: composed over a dark stand-in
// for the main window (dimmed as the mask dims it, at the given opacity),
// alone ("_raw"), and as the X server shows it ("_screen"). Hides it again.
void shootWindow(QWidget* window, const QString& name, bool dim = true, double opacity = 0.9);

// Saves the whole screen as the X server shows it, after the given time for
// windows to settle.
void shootScreen(const QString& name, int settleMs = 300);

} // namespace testsupport
