#include "TestSupport.h"
#include "Sanitizers.h"

#include "dialogs/login/LoginPhoneDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "session/DataReceive.h"
#include "ui_LoginPhoneDialog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkProxyFactory>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

bool ServiceFixture::start(Thread thread)
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    m_service = std::make_unique<standin::StandIn>();
    if (thread == Thread::OwnThread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("stand-in"));
        m_service->moveToThread(m_thread.get());
        m_thread->start();
    }
    if (!standin::onThreadOf(m_service.get(), [this] { return m_service->start(); })) {
        m_error = m_service->errorString();
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(m_service->caCertificate());
    QSslConfiguration::setDefaultConfiguration(tls);
    qob::HttpMgr::setOriginForTesting(m_service->origin());
    // The stand-in is the service: the network to it is up, whatever the
    // machine's own interfaces say (the suite runs with loopback only).
    qob::HttpMgr::setNetworkOnlineForTesting(true);
    // The push channel of a session shares the origin's host and port.
    qob::DataReceive::setPushAddressForTesting(
        QUrl(QStringLiteral("wss://127.0.0.1:%1/websocket").arg(m_service->port())));
    return true;
}

namespace {
QMutex g_debugMutex;
QLoggingCategory::CategoryFilter g_outerFilter = nullptr;
int g_debugDepth = 0;

// The rules decide first; then the client's categories get their debug lines.
void clientDebugOn(QLoggingCategory* category)
{
    if (g_outerFilter)
        g_outerFilter(category);
    const char* name = category->categoryName();
    if (qstrcmp(name, "default") == 0 || qstrncmp(name, "lumora.", 7) == 0)
        category->setEnabled(QtDebugMsg, true);
}
} // namespace

ClientDebugOn::ClientDebugOn()
{
    QMutexLocker lock(&g_debugMutex);
    if (g_debugDepth++ == 0) {
        g_outerFilter = QLoggingCategory::installFilter(clientDebugOn);
        // Once more, now that the rules it chains to are known.
        QLoggingCategory::installFilter(clientDebugOn);
    }
}

ClientDebugOn::~ClientDebugOn()
{
    QMutexLocker lock(&g_debugMutex);
    if (--g_debugDepth == 0) {
        QLoggingCategory::installFilter(g_outerFilter);
        g_outerFilter = nullptr;
    }
}

namespace {
QMutex g_mutex;
QStringList g_messages;
QtMessageHandler g_previous = nullptr;
// Live captures; only the outermost installs and restores the handler, so
// that a nested one never makes the handler call itself.
int g_depth = 0;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool qtDebug = type == QtDebugMsg && context.category && qstrncmp(context.category, "qt.", 3) == 0;
    if (!qtDebug) {
        QMutexLocker lock(&g_mutex);
        g_messages << text;
    }
    if (g_previous && type != QtDebugMsg)
        g_previous(type, context, text);
}
} // namespace

MessageCapture::MessageCapture()
{
    QMutexLocker lock(&g_mutex);
    if (g_depth++ == 0) {
        g_messages.clear();
        g_previous = qInstallMessageHandler(capture);
    }
    m_first = g_messages.size();
}

MessageCapture::~MessageCapture()
{
    QMutexLocker lock(&g_mutex);
    if (--g_depth == 0) {
        qInstallMessageHandler(g_previous);
        g_previous = nullptr;
        g_messages.clear();
    }
}

QStringList MessageCapture::messages() const
{
    QMutexLocker lock(&g_mutex);
    return g_messages.mid(m_first);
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
    m_first = g_messages.size();
}

QString unansweredAddress(int host)
{
    const QString net = qEnvironmentVariable("LUMORA_UNANSWERED_NET");
    const QStringList octets = net.section(QLatin1Char('/'), 0, 0).split(QLatin1Char('.'));
    if (net.section(QLatin1Char('/'), 1) != QLatin1String("24") || octets.size() != 4 || host < 1
        || host > 254)
        return QString();
    return QStringList{octets[0], octets[1], octets[2], QString::number(host)}.join(QLatin1Char('.'));
}

static qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

PeakMemoryWatch::PeakMemoryWatch()
{
    // "5" resets the peak resident size to the present one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    m_valid = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    m_startKb = statusKb("VmRSS");
    m_valid = m_valid && m_startKb > 0 && statusKb("VmHWM") - m_startKb < 4096;
}

qint64 PeakMemoryWatch::growthKb() const
{
    return statusKb("VmHWM") - m_startKb;
}

qint64 residentKb()
{
    return statusKb("VmRSS");
}

qint64 PeakMemoryWatch::peakKb() const
{
    return statusKb("VmHWM");
}

qint64 sanitizerHeldBackKb()
{
#ifdef LUMORA_TEST_ASAN
    const QByteArray options = qgetenv("ASAN_OPTIONS");
    const int at = options.indexOf("quarantine_size_mb=");
    const qint64 mb = at < 0 ? 256 : options.mid(at + 19).split(':').value(0).toLongLong();
    return mb * 1024;
#else
    return 0;
#endif
}

bool pressPhoneLogIn(Brevanta* window)
{
    window->showPhoneLoginDialog();
    LoginPhoneDialog* login = window->phoneLoginDialog;
    if (!login)
        return false;
    login->ui->lineEdit_3->setText(QStringLiteral("13800138000"));
    login->ui->lineEdit_5->setText(QStringLiteral("7K3P"));
    login->ui->lineEdit_11->setText(QStringLiteral("246810"));
    login->ui->checkbottn_4->ticked = true;
    login->ui->btnPhoneLogin->click();
    return true;
}

QList<int>& processEndings()
{
    static QList<int> endings;
    return endings;
}

void recordProcessEnding(int status)
{
    processEndings().append(status);
}

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QByteArray shellRecord(const QByteArray& printfArguments, const QString& marker)
{
    const QByteArray part = "'" + marker.toUtf8() + ".part'";
    return "printf " + printfArguments + " > " + part + "\nmv " + part + " '" + marker.toUtf8() + "'\n";
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

PendingPort::PendingPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A backlog of 0 holds one connection; it is taken by the filler, and the
    // system drops every later attempt's SYN while nothing accepts.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return;
    m_port = ntohs(address.sin_port);
}

PendingPort::~PendingPort()
{
    for (int fd : {m_filler, m_listener})
        if (fd >= 0)
            ::close(fd);
}

} // namespace testsupport

namespace {

const QByteArray kMarkerPath = "/orvessa/machine/cancel";

bool isMarker(const standin::Request& request)
{
    return request.path == kMarkerPath && request.header("token") == "marker";
}

// Says what was sent where a test expected nothing, for the failure's reader.
bool noneBut(const QList<standin::Request>& requests, const QByteArrayList& paths)
{
    QByteArrayList sent;
    for (const standin::Request& request : requests)
        if (!isMarker(request) && (paths.isEmpty() || paths.contains(request.path)))
            sent << request.verb + ' ' + request.path;
    if (sent.isEmpty())
        return true;
    qWarning("sent although nothing was expected: %s", sent.join(", ").constData());
    return false;
}

} // namespace

bool testsupport::ServiceFixture::marker()
{
    const QByteArray& path = kMarkerPath;
    const int before = m_service->requestsFor(path).size();
    qob::HttpMgr::instance()->postMachineCancel(QStringLiteral("marker"), QStringLiteral("0"),
                                                QStringLiteral("0"));
    if (!QTest::qWaitFor([&] { return m_service->requestsFor(path).size() > before; }, 30000))
        return false;
    // Requests leave on several connections, so one sent earlier can arrive
    // after the marker: wait until every reply is in but those held stalled.
    return QTest::qWaitFor(
        [&] { return qob::HttpMgr::instance()->pendingCount() <= m_service->stalledOpen(); }, 30000);
}

testsupport::ServiceFixture::~ServiceFixture()
{
    if (!m_service)
        return;
    auto* http = qob::HttpMgr::instance();
    (void)QTest::qWaitFor([&] { return http->pendingCount() <= m_service->stalledOpen(); }, 30000);
    // Cuts the stalled links; their replies end with an error. Deleted where
    // it lives: the thread's end deletes what waits for deletion.
    if (m_thread) {
        m_service.release()->deleteLater();
        m_thread->quit();
        m_thread->wait();
    } else {
        m_service.reset();
    }
    (void)QTest::qWaitFor([&] { return http->hasNoPending(); }, 10000);
    // A kept link the service closed is still being ended by the client's
    // network thread, which must not run on while the application goes.
    http->closeLinks();
}

bool testsupport::ServiceFixture::nothingSentTo(const QByteArray& path)
{
    return nothingSentToAny({path});
}

bool testsupport::ServiceFixture::nothingSentToAny(const QByteArrayList& paths)
{
    if (!marker()) {
        qWarning("the marker request did not come back");
        return false;
    }
    return noneBut(m_service->requests(), paths);
}

bool testsupport::ServiceFixture::nothingSent()
{
    return nothingSentToAny({});
}

bool testsupport::ServiceFixture::nothingSentTo(const standin::StandIn& other)
{
    if (!marker()) {
        qWarning("the marker request did not come back");
        return false;
    }
    return noneBut(other.requests(), {});
}

bool testsupport::ServiceFixture::settle()
{
    if (!marker())
        return false;
    m_service->clearRequests();
    return true;
}
