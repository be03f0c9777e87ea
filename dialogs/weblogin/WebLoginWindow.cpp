/*
 * Applies the set-up and painting shared by the log-in windows to widgets that the caller has
 * already built. The caller keeps ownership of all of them, and nothing is stored here between
 * calls.
 */
#include "dialogs/weblogin/WebLoginWindow.h"

#include "framework/Backdrop.h"
#include "framework/CFramelessWindow.h"
#include "framework/WebViewSlot.h"

#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QUrl>

namespace weblogin {

void setUpWindow(CFramelessWindow* window, WebViewSlot* view, const QString& url, QWidget* titleBar,
                 QPushButton* switchButton, QPushButton* closeButton)
{
    window->setResizeableAreaWidth(8);
    window->setWindowOpacity(1.0);
    if (titleBar)
        window->setTitleBar(titleBar);
    window->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_TranslucentBackground);
    // For the whole process, the web view's traffic included.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    // Loading comes after the proxy switch, so that the page's first request already follows it.
    view->load(QUrl(url, QUrl::TolerantMode));
    switchButton->setCursor(Qt::PointingHandCursor);
    closeButton->setCursor(Qt::PointingHandCursor);
}

void paintTranslucent(QWidget* window)
{
    refreshBackdrop(window, kOpaquePanel);
}

} // namespace weblogin
