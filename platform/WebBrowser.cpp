#include "platform/WebBrowser.h"

#include <QStandardPaths>
#include <QString>

namespace platform {

bool webBrowserAvailable()
{
    const auto found = [](const QString& name) {
        return !name.isEmpty() && !QStandardPaths::findExecutable(name).isEmpty();
    };
    if (found(QStringLiteral("xdg-open")))
        return true;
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

} // namespace platform
