/*
 * Finds and loads the web engine module when a view is first asked for, then serves later views
 * from the same factory.
 */
#include "framework/WebEngine.h"

#include "framework/WebViewFactory.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

namespace webengine {

namespace {

// Null until a load succeeds; failures are not remembered, so the next createView() searches
// again.
WebViewFactory* g_factory = nullptr;

WebViewFactory* factory()
{
    if (g_factory)
        return g_factory;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/liblumora_webengine.so");
    for (const QString& path : {beside, QStringLiteral(LUMORA_WEBENGINE_MODULE)}) {
        if (!QFileInfo::exists(path))
            continue;
        // Destroying the loader does not unload the library; that would take an explicit unload().
        QPluginLoader loader(path);
        // Kept for the life of the process: its views may live that long.
        if (auto* found = qobject_cast<WebViewFactory*>(loader.instance())) {
            g_factory = found;
            return g_factory;
        }
        // Reached when loading fails or the instance lacks the interface; the next path is then
        // tried.
        qCWarning(lcWebEngine) << "web engine module not usable:" << loader.errorString();
    }
    return nullptr;
}

} // namespace

QWidget* createView(QWidget* parent)
{
    WebViewFactory* found = factory();
    return found ? found->createView(parent) : nullptr;
}

bool isLoaded()
{
    return g_factory != nullptr;
}

} // namespace webengine
