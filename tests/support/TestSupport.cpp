#include "TestSupport.h"

#include "net/HttpMgr.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkProxyFactory>
#include <QSslConfiguration>
#include <QTcpServer>

namespace testsupport {

bool ServiceFixture::start()
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    m_service = std::make_unique<standin::StandIn>();
    if (!m_service->start()) {
        m_error = m_service->errorString();
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(m_service->caCertificate());
    QSslConfiguration::setDefaultConfiguration(tls);
    qob::HttpMgr::setOriginForTesting(m_service->origin());
    return true;
}

namespace {
QMutex g_mutex;
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&g_mutex);
        g_messages << text;
    }
    if (g_previous && type != QtDebugMsg)
        g_previous(type, context, text);
}
} // namespace

MessageCapture::MessageCapture()
{
    clear();
    QLoggingCategory::setFilterRules(QStringLiteral("lumora.*.debug=true"));
    g_previous = qInstallMessageHandler(capture);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());
}

QStringList MessageCapture::messages() const
{
    QMutexLocker lock(&g_mutex);
    return g_messages;
}

bool MessageCapture::contains(const QString& text) const
{
    const QStringList all = messages();
    for (const QString& m : all)
        if (m.contains(text))
            return true;
    return false;
}

void MessageCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_messages.clear();
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace testsupport
