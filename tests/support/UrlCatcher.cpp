/*
 * Constructing the object routes the given schemes to its open() slot and points $BROWSER at a
 * found program; destroying it undoes both.
 */
#include "UrlCatcher.h"

#include <QDesktopServices>
#include <QStandardPaths>

namespace testsupport {

UrlCatcher::UrlCatcher(const QStringList& schemes)
    : schemes(schemes)
{
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
    // An empty variable and an unset one both read back as empty bytes, so only this flag tells
    // the destructor which to restore.
    hadBrowser = qEnvironmentVariableIsSet("BROWSER");
    previousBrowser = qgetenv("BROWSER");
    // Never started: the handlers above take every address first.
    qputenv("BROWSER", QStandardPaths::findExecutable(QStringLiteral("true")).toLocal8Bit());
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    if (hadBrowser)
        qputenv("BROWSER", previousBrowser);
    else
        qunsetenv("BROWSER");
}

void UrlCatcher::open(const QUrl& url)
{
    opened.append(url);
}

} // namespace testsupport
