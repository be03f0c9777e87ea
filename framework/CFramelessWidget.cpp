#include "framework/CFramelessWidget.h"

CFramelessWidget::CFramelessWidget(QWidget* parent)
    : FramelessBase<QWidget>(parent)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

CFramelessWidget::~CFramelessWidget()
{
    disconnectTitleBars();
}

void CFramelessWidget::setTitleBar(QWidget* titlebar)
{
    if (setTitleBarWidget(titlebar))
        connect(titlebar, SIGNAL(destroyed(QObject*)), this, SLOT(onTitleBarDestroyed()));
}

void CFramelessWidget::showFullScreen()
{
    showFullScreenKeepingMargins();
}

void CFramelessWidget::onTitleBarDestroyed()
{
    clearTitleBarIf(sender());
}
