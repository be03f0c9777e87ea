/*
 * Opens web pages in the user's browser, but only after looking for a program that could do it, so
 * that Qt's launcher is not called in vain.
 */
#include "platform/WebBrowser.h"
#include "platform/Logging.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

namespace platform {

bool webBrowserAvailable()
{
    const auto found = [](const QString& name) {
        return !name.isEmpty() && !QStandardPaths::findExecutable(name).isEmpty();
    };
    if (found(QStringLiteral("xdg-open")))
        return true;
    // BROWSER counts only when DEFAULT_BROWSER is unset or empty. A DEFAULT_BROWSER naming a
    // missing program leads on to the fixed list, not to BROWSER.
    QString named = qEnvironmentVariable("DEFAULT_BROWSER");
    if (named.isEmpty())
        named = qEnvironmentVariable("BROWSER");
    if (found(named))
        return true;
    for (const char* browser : {"google-chrome", "firefox", "mozilla", "opera"})
        if (found(QLatin1String(browser)))
            return true;
    return false;
}

bool openWebPage(const QUrl& url)
{
    if (!webBrowserAvailable()) {
        // Only the host is logged, since path and query may carry a token.
        qCDebug(lcBrowser) << "no web browser: a page of" << url.host() << "not opened";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace platform
