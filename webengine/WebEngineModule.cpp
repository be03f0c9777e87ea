// The module that holds the web engine, loaded on first use (framework/WebEngine).
#include "framework/WebViewFactory.h"

#include <QObject>
#include <QWebEngineView>

class WebEngineModule : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebViewFactory_iid)
    Q_INTERFACES(WebViewFactory)

public:
    QWidget* createView(QWidget* parent) override { return new QWebEngineView(parent); }
};

#include "WebEngineModule.moc"
