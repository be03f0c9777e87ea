/*
 * Hands out one access manager at a time and counts the TLS handshakes made on it; at the limit
 * that manager is set aside and the next call of manager() makes another. A manager set aside
 * keeps serving the replies it already has and is deleted once none is left. Callers should
 * therefore ask manager() for each request and not keep the pointer. One cookie jar, owned by this
 * object, serves them all in turn.
 */
#include "net/RenewingAccess.h"
#include "platform/Logging.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace qob {

// A limit of 0 or less is raised to 1, which renews the manager after every handshake.
RenewingAccess::RenewingAccess(QObject* parent, int handshakesPerManager)
    : QObject(parent)
    , m_limit(std::max(1, handshakesPerManager))
    , m_cookies(new QNetworkCookieJar(this))
{
}

RenewingAccess::~RenewingAccess() = default;

QNetworkAccessManager* RenewingAccess::manager()
{
    if (m_current)
        return m_current;
    m_current = new QNetworkAccessManager(this);
    ++m_made;
    m_current->setCookieJar(m_cookies);
    // The manager made itself its owner; the jar stays ours.
    m_cookies->setParent(this);
    connect(m_current, &QNetworkAccessManager::encrypted, this, &RenewingAccess::onEncrypted);
    return m_current;
}

int RenewingAccess::retiredAlive() const
{
    // Deleted managers leave null pointers in the list until the next retire() clears them, so
    // only the others are counted.
    return int(std::count_if(m_retired.begin(), m_retired.end(), [](const auto& m) { return !m.isNull(); }));
}

void RenewingAccess::closeLinks()
{
    if (m_current)
        m_current->clearConnectionCache();
    for (const QPointer<QNetworkAccessManager>& retired : qAsConst(m_retired))
        if (retired)
            retired->clearConnectionCache();
}

void RenewingAccess::onEncrypted(QNetworkReply* reply)
{
    // The order matters: the count goes up only for a reply of the current manager. With a limit
    // of 32, handshakes 1 to 31 return here and the 32nd renews.
    if (!reply || reply->manager() != m_current || ++m_handshakes < m_limit)
        return;
    qCDebug(lcHttp) << "access manager renewed after" << m_handshakes << "handshakes";
    QNetworkAccessManager* done = std::exchange(m_current, nullptr);
    m_handshakes = 0;
    retire(done);
}

void RenewingAccess::retire(QNetworkAccessManager* manager)
{
    disconnect(manager, &QNetworkAccessManager::encrypted, this, &RenewingAccess::onEncrypted);
    m_retired.removeAll(nullptr);
    m_retired.append(manager);
    // Its replies are its children: it goes only after the last of them.
    const auto replies = manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies)
        connect(reply, &QObject::destroyed, this, [this, manager = QPointer<QNetworkAccessManager>(manager)] {
            // Still among the children while destroyed() is emitted.
            QTimer::singleShot(0, this, [this, manager] { releaseWhenIdle(manager); });
        });
    // A manager with no replies gets no destroyed() signal to wait for, so it is also checked once
    // right away.
    releaseWhenIdle(manager);
}

void RenewingAccess::releaseWhenIdle(QNetworkAccessManager* manager)
{
    if (manager && manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        manager->deleteLater();
}

} // namespace qob
