/*
 * Wires a frameless QMainWindow to the shared helper: resizing goes straight to it, while a new
 * title bar is watched so that its destruction clears the helper's pointer.
 */
#include "framework/CFramelessWindow.h"

CFramelessWindow::CFramelessWindow(QWidget* parent)
    : FramelessBase<QMainWindow>(parent)
{
    // Exactly a frameless top-level window, whatever the parent suggested.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setResizeable(false);
}

CFramelessWindow::~CFramelessWindow()
{
    disconnectTitleBars();
}

void CFramelessWindow::setResizeable(bool resizeable)
{
    // setWindowFlag hides a window that is showing, so the visibility is read first and put back
    // afterwards.
    const bool visible = isVisible();
    frame->setResizeable(resizeable);
    setWindowFlag(Qt::WindowMaximizeButtonHint, resizeable);
    setVisible(visible);
}

void CFramelessWindow::setTitleBar(QWidget* titlebar)
{
    if (setTitleBarWidget(titlebar))
        connect(titlebar, &QObject::destroyed, this, &CFramelessWindow::onTitleBarDestroyed);
}

void CFramelessWindow::showFullScreen()
{
    showFullScreenKeepingMargins();
}

void CFramelessWindow::onTitleBarDestroyed()
{
    clearTitleBarIf(sender());
}
