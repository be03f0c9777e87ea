#pragma once

#include <QtPlugin>

class QWidget;

// What the web engine module offers: a new web view (a QWebEngineView). The
// client does not link the web engine; webengine::createView loads the module
// the first time a view is made.
class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    virtual QWidget* createView(QWidget* parent) = 0;
};

#define WebViewFactory_iid "lumora.WebViewFactory/1"
Q_DECLARE_INTERFACE(WebViewFactory, WebViewFactory_iid)
