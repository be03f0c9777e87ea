/*
 * Connects the shared frameless logic of FramelessBase to a plain QWidget, watching each accepted
 * title bar so that its destruction clears the base's reference.
 */
#include "framework/CFramelessWidget.h"

CFramelessWidget::CFramelessWidget(QWidget* parent)
    : FramelessBase<QWidget>(parent)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

// Disconnects here because child title bars are deleted later, in QWidget's destructor, after this
// class's part is gone.
CFramelessWidget::~CFramelessWidget()
{
    disconnectTitleBars();
}

void CFramelessWidget::setTitleBar(QWidget* titlebar)
{
    if (setTitleBarWidget(titlebar))
        connect(titlebar, &QObject::destroyed, this, &CFramelessWidget::onTitleBarDestroyed);
}

void CFramelessWidget::showFullScreen()
{
    showFullScreenKeepingMargins();
}

void CFramelessWidget::onTitleBarDestroyed()
{
    clearTitleBarIf(sender());
}
