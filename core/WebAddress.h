#pragma once
#include <QUrl>

namespace qob {

// Links and picture addresses from the service are fetched or opened only
// when they are web addresses: otherwise they could name a local file, a
// resource or another program's scheme.
inline bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace qob
