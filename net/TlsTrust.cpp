/*
 * Changes the TLS and proxy defaults of the whole process, so applyNetworkSettings() belongs
 * before the first request.
 */
#include "net/TlsTrust.h"
#include "platform/Logging.h"

#include "BuildSettings.h"

#include <QNetworkProxyFactory>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace qob {

int trustCaFile(const QString& pemPath)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(pemPath, QSsl::Pem);
    if (certs.isEmpty()) {
        qCWarning(lcHttp) << "no CA certificate in" << pemPath;
        return 0;
    }
    // defaultConfiguration() returns a copy, so the added certificates count only once it is set
    // back.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(certs);
    QSslConfiguration::setDefaultConfiguration(tls);
    return certs.size();
}

void applyNetworkSettings()
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    const QString extra = QStringLiteral(LUMORA_EXTRA_CA_FILE);
    if (!extra.isEmpty())
        trustCaFile(extra);
}

} // namespace qob
