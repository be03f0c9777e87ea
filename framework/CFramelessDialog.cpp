/*
 * Connects the shared frameless logic of FramelessBase to QDialog's signals and slots. A title bar
 * is watched from setTitleBar on, so that its destruction clears the base's reference.
 */
#include "framework/CFramelessDialog.h"

CFramelessDialog::CFramelessDialog(QWidget* parent)
    : FramelessBase<QDialog>(parent)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

// Child title bars are deleted later, in QWidget's destructor, when this class's slot can no
// longer be called.
CFramelessDialog::~CFramelessDialog()
{
    disconnectTitleBars();
}

void CFramelessDialog::setTitleBar(QWidget* titlebar)
{
    if (setTitleBarWidget(titlebar))
        connect(titlebar, &QObject::destroyed, this, &CFramelessDialog::onTitleBarDestroyed);
}

void CFramelessDialog::showFullScreen()
{
    showFullScreenKeepingMargins();
}

void CFramelessDialog::onTitleBarDestroyed()
{
    clearTitleBarIf(sender());
}
