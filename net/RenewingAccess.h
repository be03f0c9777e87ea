#pragma once

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;

namespace qob {

// An access manager for a client that runs all day, replaced by a fresh one
// after a number of TLS handshakes.
//
// Qt 5.15 shares one OpenSSL context among the connections of a manager to a
// host, and turns on OpenSSL's client session cache in it without turning
// off its internal store: every session ticket the server sends (OpenSSL
// servers send two per handshake) stays in that context, with the server's
// parsed certificates, for two hours, up to 20480 of them. Against a service
// that closes its links, that is some 10 kB per request, and nothing in Qt's
// interface reaches the cache. A context goes with its manager, so the
// manager is renewed: requests go to a fresh one, and the one replaced is
// released once its last reply is.
class RenewingAccess : public QObject
{
    Q_OBJECT
public:
    // About 5 kB a session, two sessions a handshake: some 300 kB at most
    // per manager.
    static constexpr int kHandshakesPerManager = 32;

    explicit RenewingAccess(QObject* parent = nullptr, int handshakesPerManager = kHandshakesPerManager);
    ~RenewingAccess() override;

    // The manager to send the next request on.
    QNetworkAccessManager* manager();
    // Handshakes completed on the current manager.
    int handshakes() const { return m_handshakes; }
    // Managers made so far, and replaced ones still waiting for their replies.
    int managersMade() const { return m_made; }
    int retiredAlive() const;
    // Ends every kept link and the network thread of each manager, the
    // replaced ones too, and waits for those threads: a thread still running
    // while the application goes dispatches into it. A later request opens
    // new links on a new thread.
    void closeLinks();

private:
    void onEncrypted(QNetworkReply* reply);
    void retire(QNetworkAccessManager* manager);
    void releaseWhenIdle(QNetworkAccessManager* manager);

    const int m_limit;
    QNetworkAccessManager* m_current = nullptr;
    // Carried from one manager to the next: cookies outlive a renewal.
    QNetworkCookieJar* m_cookies = nullptr;
    QList<QPointer<QNetworkAccessManager>> m_retired;
    int m_handshakes = 0;
    int m_made = 0;
};

} // namespace qob
