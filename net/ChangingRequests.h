#pragma once

#include <QStringList>

class QUrl;

namespace qob {

// The web API paths whose requests change money or a session: bills and
// charges, payments, exchange codes, rewards and sign-ins, log-out. Each
// reaches the service at most once per call; the network layer never sends
// one again (HttpMgr).
const QStringList& changingRequestPaths();
// Whether the address's path (without its query) is one of them.
bool isChangingRequest(const QUrl& url);

} // namespace qob
