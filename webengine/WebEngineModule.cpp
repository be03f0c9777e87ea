// The module that holds the web engine, loaded on first use (framework/WebEngine).
#include "framework/WebViewFactory.h"

#include <QObject>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The engine checks certificates against its own store, which knows nothing
// of the CAs the client was told to trust (a stand-in service, a build
// setting). A chain it refuses is taken only when it verifies, for the page's
// host, against the client's TLS configuration; nothing is ignored.
class TrustingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool certificateError(const QWebEngineCertificateError& error) override
    {
        const QList<QSslCertificate> chain = error.certificateChain();
        return error.isOverridable() && !chain.isEmpty()
               && QSslCertificate::verify(chain, error.url().host()).isEmpty();
    }
};

} // namespace

class WebEngineModule : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebViewFactory_iid)
    Q_INTERFACES(WebViewFactory)

public:
    QWidget* createView(QWidget* parent) override
    {
        auto* view = new QWebEngineView(parent);
        view->setPage(new TrustingPage(view));
        return view;
    }
};

#include "WebEngineModule.moc"
