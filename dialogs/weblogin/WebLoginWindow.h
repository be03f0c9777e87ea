#pragma once

#include <QString>

class CFramelessWindow;
class QPushButton;
class QWidget;
class WebViewSlot;

// What the QQ and the WeChat log-in windows share: their set-up after the
// form is built, and their painting. The main window drives them.
namespace weblogin {

// Border width 8 (the window stays unresizeable), opacity 1, the title bar
// that drags the window (none: it cannot be dragged), a frameless
// application-modal tool window with a translucent background, no system
// proxy for the whole process, the page loaded and the two buttons with the
// pointing hand. A page address that does not parse still goes to the view.
void setUpWindow(CFramelessWindow* window, WebViewSlot* view, const QString& url, QWidget* titleBar,
                 QPushButton* switchButton, QPushButton* closeButton);

// From the first paint on the window keeps a filled background, opaque.
void paintTranslucent(QWidget* window);

} // namespace weblogin
