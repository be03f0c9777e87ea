/*
 * Makes its web view at the first load and reuses that view for later pages.
 */
#include "framework/WebViewSlot.h"

#include "framework/WebEngine.h"

#include <QVBoxLayout>
#include <QVariant>

WebViewSlot::WebViewSlot(QWidget* parent)
    : QWidget(parent)
{
}

bool WebViewSlot::load(const QUrl& url)
{
    // A failed attempt leaves m_view null, so the next load tries again; the layout is made once,
    // with the view.
    if (!m_view) {
        m_view = webengine::createView(this);
        if (!m_view)
            return false;
        auto* fill = new QVBoxLayout(this);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(m_view);
        m_view->show();
    }
    // A QWebEngineView's url property loads the page.
    m_view->setProperty("url", url);
    return true;
}
