#include "net/HttpMgr.h"

#include "BuildSettings.h"
#include "core/CDatabind.h"
#include "core/EasyLog.h"
#include "core/LazyInstance.h"
#include "core/WebAddress.h"
#include "net/BodyDecoder.h"
#include "net/ChangingRequests.h"
#include "net/RenewingAccess.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkConfigurationManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTextCodec>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace qob {

// What is kept of a web API reply's body as it arrives.
struct ArrivingBody
{
    BoundedLists lists;
    // Made at the first piece, from the reply's Content-Encoding.
    std::unique_ptr<BodyDecoder> decoder;
    qint64 received = 0; // decoded
    qint64 maxBytes = 0;
};

// A body parsed on a worker thread.
struct ParsedBody
{
    QByteArray body;
    QJsonDocument document;
    QJsonParseError error{};
};

namespace {
LazyInstance<HttpMgr> g_instance;
QString g_originOverride;
// -1: ask the system; 0 or 1: what a test set.
int g_onlineOverride = -1;
HttpMgr::TransferBounds g_bounds;
constexpr int kBindingId = 1;
// Our own reason for ending a reply, in place of the network layer's text.
constexpr char kEndedBecause[] = "lumoraEndedBecause";
constexpr char kRequestNumber[] = "lumoraRequestNumber";
// Set once the reply's answer is being handed out, which can take a while:
// a receiver may run a modal box inside it.
constexpr char kAnswered[] = "lumoraAnswered";
constexpr qint64 kArrivingBytes = qint64{256} * 1024;
// The bytes of a file download handed on so far.
constexpr char kFileReceived[] = "lumoraFileReceived";

// The body being handed out with its parse, while it is (GUI thread only):
// receivers that read those very bytes get that parse. Shared bytes never
// change, so the same data at the same size is the same body.
const ParsedBody* g_delivered = nullptr;

// QObject's per-object user data is deprecated in Qt 5.15, but the picture
// binding travels on the reply exactly that way.
void attachBinding(QObject* reply, CDatabind* binding)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    reply->setUserData(kBindingId, binding);
    QT_WARNING_POP
}

QObjectUserData* bindingOf(QObject* reply)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return reply->userData(kBindingId);
    QT_WARNING_POP
}

// Addresses are printed without their query: queries can carry tokens.
QString printable(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}
// The network layer's error texts quote the whole address; queries can carry
// tokens, so the address is cut back before the text travels on.
QString withoutQuery(QString text, const QUrl& url)
{
    if (!url.hasQuery())
        return text;
    text.replace(url.toString(QUrl::FullyEncoded), printable(url));
    text.replace(url.toString(), printable(url));
    return text;
}

// The network layer would also read files, resources and data addresses:
// only web addresses with a host go out. Empty when the address may go out.
QString refusalOf(const QUrl& url)
{
    if (isWebAddress(url))
        return QString();
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("Protocol \"%1\" is unknown").arg(scheme);
    return QStringLiteral("Invalid URL: no host");
}

QString statusRefusal(const QNetworkReply* reply)
{
    return QStringLiteral("HTTP status %1")
        .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

// Why a finished file download is no whole body (empty: it is one).
QString fileBodyRefusal(QNetworkReply* reply, qint64 received)
{
    if (!HttpMgr::hasSuccessStatus(reply))
        return statusRefusal(reply);
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() != received)
        return QStringLiteral("Body of %1 bytes where %2 were announced")
            .arg(received)
            .arg(announced.toLongLong());
    return QString();
}

bool hasMarkedEnd(QNetworkReply* reply)
{
    return reply->header(QNetworkRequest::ContentLengthHeader).isValid()
           || reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
}

QString overBoundText(qint64 maxBytes)
{
    return QStringLiteral("Reply body larger than %1 bytes").arg(maxBytes);
}

// Ends the reply as a transport error: emits the error and finished() at
// once; the reply is released later.
void endOverBound(QNetworkReply* reply, qint64 maxBytes)
{
    qCDebug(lcHttp) << "reply body over" << maxBytes << "bytes: ended";
    reply->setProperty(kEndedBecause, overBoundText(maxBytes));
    reply->abort();
}

// Ends the reply as that request's transport error, with our own reason.
void endWith(QNetworkReply* reply, const QString& reason)
{
    reply->setProperty(kEndedBecause, reason);
    reply->abort();
}

bool isRedirectStatus(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400;
}

QString redirectText(QNetworkReply* reply)
{
    return QStringLiteral("Redirect not followed: HTTP status %1")
        .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

// Moves one piece of what has arrived out of the reply's buffer into body,
// decoded, so that only what is kept of it stays. Counted as it is decoded:
// a compressed piece is cut off as soon as what it makes passes the bound.
// Empty, or why the body is refused.
QString takePiece(QNetworkReply* reply, ArrivingBody& body)
{
    const QByteArray piece = reply->read(kArrivingBytes);
    if (!body.decoder)
        body.decoder =
            std::make_unique<BodyDecoder>(BodyDecoder::encodingOf(reply->rawHeader("Content-Encoding")));
    bool over = false;
    const bool decoded =
        body.decoder->feed(piece.constData(), piece.size(), [&body, &over](const char* data, int size) {
            body.received += size;
            if (body.received > body.maxBytes) {
                over = true;
                return false;
            }
            body.lists.feed(data, size);
            return true;
        });
    if (over)
        return overBoundText(body.maxBytes);
    if (!decoded)
        return body.decoder->failure();
    return QString();
}

// Takes what arrives while the reply runs; a body past its bound ends the
// reply. A GUI thread held elsewhere can find megabytes waiting: they are
// taken a piece at each turn of the event loop.
void takeArrived(QNetworkReply* reply, const std::shared_ptr<ArrivingBody>& body)
{
    if (reply->isFinished())
        return;
    // What a redirect carries is for no handler.
    if (isRedirectStatus(reply)) {
        endWith(reply, redirectText(reply));
        return;
    }
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > body->maxBytes) {
        endOverBound(reply, body->maxBytes);
        return;
    }
    const QString refusal = takePiece(reply, *body);
    if (!refusal.isEmpty()) {
        qCDebug(lcHttp).noquote() << "reply body refused:" << refusal;
        endWith(reply, refusal);
        return;
    }
    if (reply->bytesAvailable() > 0)
        QTimer::singleShot(0, reply, [reply, body] { takeArrived(reply, body); });
}

// The body of a request that changes money or a session, as the network
// layer reads it. Qt 5.15 sends a request again, whatever its method, when
// its link closes before any answer; to do so it rewinds the body, and a
// body that cannot be rewound ends the request with an error instead. An
// answer's head (a redirect to follow) lets it be rewound once; without one
// the request has reached the service, or may have, and is not sent again.
class SentOnceBody : public QIODevice
{
public:
    SentOnceBody(const QByteArray& bytes, QObject* parent)
        : QIODevice(parent)
        , m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    void watch(QNetworkReply* reply)
    {
        setParent(reply);
        m_reply = reply;
        // Delivered before the network thread asks for the rewind, which
        // waits on this thread.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { m_answered = true; });
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override
    {
        if (!std::exchange(m_answered, false)) {
            qCDebug(lcHttp) << "link closed before any answer: not sent again";
            if (m_reply)
                m_reply->setProperty(kEndedBecause,
                                     QStringLiteral("Link closed before any answer; not sent again"));
            return false;
        }
        return QIODevice::reset();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qBound<qint64>(0, m_bytes.size() - pos(), maxSize);
        memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    QPointer<QNetworkReply> m_reply;
    bool m_answered = false;
};

QString endedText(QNetworkReply* reply)
{
    const QVariant own = reply->property(kEndedBecause);
    return own.isValid() ? own.toString() : withoutQuery(reply->errorString(), reply->url());
}
} // namespace

HttpMgr* HttpMgr::instance()
{
    return g_instance.get([] { return new HttpMgr(); });
}

void HttpMgr::destroyInstance()
{
    delete g_instance.take();
}

QString HttpMgr::origin()
{
    return g_originOverride.isEmpty() ? QStringLiteral(LUMORA_WEB_ORIGIN) : g_originOverride;
}

void HttpMgr::setOriginForTesting(const QString& o)
{
    g_originOverride = o;
}

void HttpMgr::setNetworkOnlineForTesting(bool online)
{
    g_onlineOverride = online ? 1 : 0;
}

HttpMgr::TransferBounds HttpMgr::transferBounds()
{
    return g_bounds;
}

void HttpMgr::setTransferBounds(const TransferBounds& bounds)
{
    g_bounds = bounds;
}

HttpMgr::HttpMgr()
    : access(new RenewingAccess(this))
    , parsing(std::make_unique<QThreadPool>())
    , logger(std::make_shared<EasyLog>())
{
    parsing->setMaxThreadCount(1);
    qRegisterMetaType<qob::MessageCatetory>("qob::MessageCatetory");
    qRegisterMetaType<QObjectUserData*>("QObjectUserData*");
}

HttpMgr::~HttpMgr()
{
    delete configManager;
}

void HttpMgr::closeLinks()
{
    access->closeLinks();
}

QString HttpMgr::address(const QString& pathTemplate, const QStringList& values)
{
    QString out;
    out.reserve(pathTemplate.size() + 64);
    for (int i = 0; i < pathTemplate.size(); ++i) {
        const QChar c = pathTemplate[i];
        if (c == '%' && i + 1 < pathTemplate.size() && pathTemplate[i + 1].isDigit()) {
            const int marker = pathTemplate[i + 1].digitValue();
            ++i;
            if (marker == 1)
                out += origin();
            else
                out += QString::fromLatin1(QUrl::toPercentEncoding(values.value(marker - 2)));
            continue;
        }
        out += c;
    }
    return out;
}

QNetworkRequest HttpMgr::makeRequest(const QString& url) const
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setRawHeader("Content-Type", "application/json");
    // Qt would inflate a compressed body whole, ahead of any bound: what is
    // not decoded here is asked for as it is.
    request.setRawHeader("Accept-Encoding", "identity");
    // Counts inactivity: a long download that keeps moving is never cut.
    request.setTransferTimeout(g_bounds.inactivityMs);
    return request;
}

void HttpMgr::limitDuration(QNetworkReply* reply, int ms)
{
    // A timer of the reply's own goes with it; a single shot aimed at the
    // reply would stay, with its slot, until it fired: a minute of them for
    // every request.
    auto* bound = new QTimer(reply);
    bound->setSingleShot(true);
    connect(bound, &QTimer::timeout, reply, [reply, ms] {
        if (reply->isFinished())
            return;
        qCDebug(lcHttp) << "reply not complete within" << ms << "ms: ended";
        reply->setProperty(kEndedBecause, QStringLiteral("Reply not complete within %1 ms").arg(ms));
        reply->abort();
    });
    bound->start(ms);
}

void HttpMgr::followSafeRedirects(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
}

bool HttpMgr::hasSuccessStatus(const QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

void HttpMgr::limitBody(QNetworkReply* reply, qint64 maxBytes)
{
    // readyRead comes with every piece that arrives; downloadProgress is
    // throttled and may come only once the reply has finished.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (reply->isFinished() || (reply->bytesAvailable() <= maxBytes && announced <= maxBytes))
            return;
        endOverBound(reply, maxBytes);
    });
}

QNetworkReply* HttpMgr::send(Verb verb, const QString& url, const std::optional<QByteArray>& token,
                             const QByteArray& body, const MessageCatetory& category,
                             const QByteArray& record)
{
    QNetworkRequest request = makeRequest(url);
    const quint64 number = ++requestCounter;
    stamps[number] = ownersNow;
    const QString refusal = refusalOf(request.url());
    if (!refusal.isEmpty()) {
        qCDebug(lcHttp) << "address refused" << int(category) << "scheme" << request.url().scheme();
        // Arrives like any transport error: later, never inside the call.
        QMetaObject::invokeMethod(
            this,
            [this, category, refusal, number] {
                const quint64 outer = std::exchange(delivering, number);
                emit errorMessage(category, refusal);
                delivering = outer;
                stamps.erase(number);
            },
            Qt::QueuedConnection);
        return nullptr;
    }
    if (!record.isNull())
        request.setRawHeader("record", record);
    if (token)
        request.setRawHeader("token", token->isNull() ? QByteArray("") : *token);
    if (category == MsgFileDownload) {
        followSafeRedirects(request);
        // A compressed transfer's length would not be the body's.
        request.setRawHeader("Accept-Encoding", "identity");
    }
    const bool api = category != MsgFileDownload;
    if (api) {
        // Decoded here, as it arrives, so that the bound counts what it makes.
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
        // Only to the request's own scheme, host and port, and only from
        // https; Qt ends any other as an error, and one past the maximum.
        // (Its user-verified policy follows a second hop twice.)
        if (request.url().scheme() == QLatin1String("https")) {
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::SameOriginRedirectPolicy);
            request.setMaximumRedirectsAllowed(kMaxRedirects);
        }
    }

    QNetworkAccessManager* manager = access->manager();
    QNetworkReply* reply = nullptr;
    if (api && isChangingRequest(request.url())) {
        auto* once = new SentOnceBody(body, this);
        const QByteArray name = verb == Verb::Post  ? "POST"
                                : verb == Verb::Put ? "PUT"
                                : verb == Verb::Get ? "GET"
                                                    : "DELETE";
        reply = manager->sendCustomRequest(request, name, once);
        once->watch(reply);
    } else {
        switch (verb) {
        case Verb::Post:
            reply = manager->post(request, body);
            break;
        case Verb::Put:
            reply = manager->put(request, body);
            break;
        case Verb::Get:
            reply = manager->get(request);
            break;
        case Verb::Delete:
            reply = manager->deleteResource(request);
            break;
        }
    }
    qCDebug(lcHttp) << "request" << int(category) << printable(request.url());
    emit requestSent(category);
    addPending(reply, category);
    reply->setProperty(kRequestNumber, number);
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpMgr::onError);
    if (category == MsgFileDownload) {
        // A 200 MB package held whole until its end took 600 MB and a 10 s
        // hold of the GUI thread: it goes on in pieces as it comes, and the
        // network thread reads on only as they are taken.
        reply->setReadBufferSize(kArrivingBytes);
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeFilePieces(reply); });
        connect(reply, &QNetworkReply::finished, this, &HttpMgr::onFileFinished);
        connect(reply, &QNetworkReply::downloadProgress, this, &HttpMgr::updateDataReadProgress);
        return reply;
    }
    // Five replies of 15 MB held whole until their ends took most of the
    // client's memory: each is cut as it comes, and the network thread reads
    // on only as this side takes what came.
    reply->setReadBufferSize(kArrivingBytes);
    auto arriving = std::make_shared<ArrivingBody>();
    arriving->maxBytes = g_bounds.replyBytes;
    connect(reply, &QNetworkReply::readyRead, this, [reply, arriving] { takeArrived(reply, arriving); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, arriving] {
        // onError has delivered the error and released the reply.
        if (reply->error() == QNetworkReply::NoError)
            receive(reply, arriving);
    });
    limitDuration(reply, g_bounds.totalMs);
    return reply;
}

void HttpMgr::post(const QString& url, const MessageCatetory& category)
{
    send(Verb::Post, url, std::nullopt, QByteArray(), category);
}

void HttpMgr::postText(const QString& url, const QString& body, const MessageCatetory& category)
{
    send(Verb::Post, url, std::nullopt, body.toUtf8(), category);
}

void HttpMgr::postJson(const QString& url, const QJsonObject& body, const MessageCatetory& category)
{
    send(Verb::Post, url, std::nullopt, toJson(body), category);
}

void HttpMgr::postWithToken(const QString& url, const QString& token, const MessageCatetory& category)
{
    send(Verb::Post, url, toLatin1Bytes(token), QByteArray(), category);
}

void HttpMgr::postWithTokenBody(const QString& url, const QString& token, const QByteArray& body,
                                const MessageCatetory& category)
{
    send(Verb::Post, url, toLatin1Bytes(token), body, category);
}

void HttpMgr::putWithToken(const QString& url, const QString& token, const MessageCatetory& category)
{
    send(Verb::Put, url, toLatin1Bytes(token), QByteArray(), category);
}

void HttpMgr::get(const QString& url, const MessageCatetory& category)
{
    send(Verb::Get, url, std::nullopt, QByteArray(), category);
}

void HttpMgr::getWithToken(const QString& url, const QString& token, const MessageCatetory& category)
{
    send(Verb::Get, url, toLatin1Bytes(token), QByteArray(), category);
}

void HttpMgr::getWithTokenRecord(const QString& url, const QString& token, const QByteArray& record,
                                 const MessageCatetory& category)
{
    send(Verb::Get, url, toLatin1Bytes(token), QByteArray(), category,
         record.isNull() ? QByteArray("") : record);
}

void HttpMgr::deleteWithToken(const QString& url, const QString& token, const MessageCatetory& category)
{
    send(Verb::Delete, url, toLatin1Bytes(token), QByteArray(), category);
}

void HttpMgr::getPicture(const QString& url, CDatabind* binding)
{
    QNetworkRequest request = makeRequest(url);
    followSafeRedirects(request);
    const QString refusal = refusalOf(request.url());
    if (!refusal.isEmpty()) {
        qCDebug(lcPicture) << "picture address refused, scheme" << request.url().scheme();
        // As a failed download: later, and the receiver releases the binding.
        QMetaObject::invokeMethod(
            this, [this, binding, refusal] { emit pictureErrorMessage(binding, refusal); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = access->manager()->get(request);
    attachBinding(reply, binding);
    addPending(reply, MsgPicture);
    connect(reply, &QNetworkReply::finished, this, &HttpMgr::onPictureFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpMgr::onPictureError);
    limitBody(reply, g_bounds.pictureBytes);
    limitDuration(reply, g_bounds.totalMs);
}

int HttpMgr::downloadPicture(const QString& url, CDatabind* binding)
{
    if (url.isEmpty() || !binding)
        return 1;
    getPicture(url, binding);
    return 0;
}

// ---- conversions ---------------------------------------------------------

QJsonObject HttpMgr::toJsonObject(const QByteArray& bytes)
{
    const bool handedOut = g_delivered && bytes.constData() == g_delivered->body.constData()
                           && bytes.size() == g_delivered->body.size();
    QJsonParseError error{};
    const QJsonDocument doc = handedOut ? g_delivered->document : QJsonDocument::fromJson(bytes, &error);
    if (handedOut)
        error = g_delivered->error;
    if (error.error != QJsonParseError::NoError) {
        // The bytes themselves stay out of the debug stream: a body can hold a token.
        qCDebug(lcHttp) << "reply is not JSON:" << bytes.size() << "bytes," << error.errorString();
        return QJsonObject();
    }
    return doc.isObject() ? doc.object() : QJsonObject();
}

QByteArray HttpMgr::toJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString HttpMgr::jsonToString(const QJsonObject& object)
{
    return QString::fromUtf8(toJson(object));
}

QJsonObject HttpMgr::stringToJsonObject(const QString& text)
{
    return toJsonObject(text.toLocal8Bit());
}

QString HttpMgr::toHexString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QByteArray HttpMgr::toLatin1Bytes(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    if (bytes.isNull())
        qCDebug(lcHttp) << "empty latin-1 text";
    return bytes;
}

QString HttpMgr::replyText(const QByteArray& bytes)
{
    qCDebug(lcHttp) << "reply bytes:" << bytes.size();
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

void HttpMgr::writeLog(const QString& text)
{
    EasyLog::write(text.toUtf8().toStdString());
}

// ---- bookkeeping ---------------------------------------------------------

void HttpMgr::addPending(QNetworkReply* reply, const MessageCatetory& category)
{
    pendingReplies.insert(reply, category);
}

void HttpMgr::removePending(QNetworkReply* reply)
{
    auto it = pendingReplies.find(reply);
    if (it == pendingReplies.end())
        return;
    pendingReplies.erase(it);
    stamps.erase(reply->property(kRequestNumber).toULongLong());
    reply->deleteLater();
}

bool HttpMgr::awaitsAnswer(quint64 request) const
{
    for (auto it = pendingReplies.cbegin(); it != pendingReplies.cend(); ++it) {
        if (it.key()->property(kRequestNumber).toULongLong() == request)
            return !it.key()->property(kAnswered).toBool();
    }
    return false;
}

std::optional<HttpMgr::Owners> HttpMgr::deliveringOwners() const
{
    const auto it = stamps.find(delivering);
    if (delivering == 0 || it == stamps.end())
        return std::nullopt;
    return it->second;
}

void HttpMgr::dumpPending() const
{
    for (auto it = pendingReplies.cbegin(); it != pendingReplies.cend(); ++it)
        qCDebug(lcHttp).nospace() << static_cast<const void*>(it.key()) << "\t" << int(it.value());
}

// ---- network state -------------------------------------------------------

bool HttpMgr::isNetWorkOnline()
{
    if (g_onlineOverride >= 0)
        return g_onlineOverride == 1;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (!configManager) {
        configManager = new QNetworkConfigurationManager();
        connect(configManager, &QNetworkConfigurationManager::onlineStateChanged, this,
                &HttpMgr::onIsNetWorkOnline);
    }
    return configManager->isOnline();
    QT_WARNING_POP
}

void HttpMgr::onIsNetWorkOnline(bool isonline)
{
    if (isonline)
        emit restartnet();
    else
        emit restartnet2();
}

// ---- replies -------------------------------------------------------------

bool HttpMgr::takeFilePieces(QNetworkReply* reply)
{
    // onError may have delivered the error and released the reply already.
    if (!pendingReplies.contains(reply) || reply->error() != QNetworkReply::NoError)
        return false;
    if (!hasSuccessStatus(reply)) {
        // What a refusal carries is no package: nothing of it is handed on,
        // and it is not read to its end either.
        if (!reply->isFinished()) {
            qCDebug(lcHttp) << "download refused: status"
                            << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->setProperty(kEndedBecause, statusRefusal(reply));
            reply->abort();
        }
        return false;
    }
    const quint64 number = reply->property(kRequestNumber).toULongLong();
    qint64 received = reply->property(kFileReceived).toLongLong();
    while (reply->bytesAvailable() > 0) {
        const QByteArray piece = reply->read(kArrivingBytes);
        if (piece.isEmpty())
            break;
        received += piece.size();
        reply->setProperty(kFileReceived, received);
        const quint64 outer = std::exchange(delivering, number);
        emit fileData(piece);
        delivering = outer;
        if (!pendingReplies.contains(reply) || reply->error() != QNetworkReply::NoError)
            return false;
    }
    return true;
}

void HttpMgr::onFileFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        // onError has delivered the error and released the reply.
        qCDebug(lcHttp) << "finished with error" << int(reply->error());
        return;
    }
    if (!pendingReplies.contains(reply))
        return;
    // What came with the end is handed on first.
    const bool taken = !hasSuccessStatus(reply) || takeFilePieces(reply);
    if (!taken)
        return;
    const qint64 received = reply->property(kFileReceived).toLongLong();
    qCDebug(lcHttp) << "file" << received << "bytes";
    const QString refusal = fileBodyRefusal(reply, received);
    if (!refusal.isEmpty()) {
        qCDebug(lcHttp).noquote() << "download refused:" << refusal;
        const quint64 outer = std::exchange(delivering, reply->property(kRequestNumber).toULongLong());
        emit errorMessage(MsgFileDownload, refusal);
        delivering = outer;
        removePending(reply);
        return;
    }
    // Every byte went out in pieces: the end carries none.
    deliver(reply, QByteArray());
}

void HttpMgr::receive(QNetworkReply* reply, const std::shared_ptr<ArrivingBody>& arriving)
{
    if (isRedirectStatus(reply)) {
        qCDebug(lcHttp) << "redirect not followed: refused";
        deliverError(reply, redirectText(reply));
        return;
    }
    // What was left when the reply finished counts against the bound too.
    const QString refusal = takePiece(reply, *arriving);
    if (!refusal.isEmpty()) {
        qCDebug(lcHttp).noquote() << "reply body refused:" << refusal;
        deliverError(reply, refusal);
        return;
    }
    if (reply->bytesAvailable() > 0) {
        QTimer::singleShot(0, reply, [this, reply, arriving] { receive(reply, arriving); });
        return;
    }
    if (arriving->decoder && !arriving->decoder->complete()) {
        qCDebug(lcHttp) << "compressed reply body cut short: refused";
        deliverError(reply, QStringLiteral("Compressed reply body cut short"));
        return;
    }
    const QByteArray kept = arriving->lists.take();
    const bool brokenWhereCut = arriving->lists.brokenWhereCut();
    const MessageCatetory category = pendingReplies.value(reply, MessageCatetory(0));
    qCDebug(lcHttp) << "reply" << int(category) << kept.size() << "bytes kept";
    if (category == MsgGatewayAuthLogin || category == MsgGatewayDesktopGetVmList
        || category == MsgGatewayDesktopLoginVm) {
        runGatewayStep(category, kept, reply);
        removePending(reply);
    } else if (brokenWhereCut) {
        // What was kept may read as JSON; the body it was cut from did not.
        ParsedBody parsed;
        parsed.body = kept;
        parsed.error.error = QJsonParseError::IllegalValue;
        deliverParsed(reply, parsed);
    } else if (kept.size() > kParseAsideBytes) {
        deliverParsedAside(reply, kept);
    } else {
        deliver(reply, kept);
    }
}

void HttpMgr::deliver(QNetworkReply* reply, const QByteArray& bytes)
{
    reply->setProperty(kAnswered, true);
    const MessageCatetory category = pendingReplies.value(reply, MessageCatetory(0));
    const quint64 outer = std::exchange(delivering, reply->property(kRequestNumber).toULongLong());
    const bool outerMarked = std::exchange(deliveringEndMarked, hasMarkedEnd(reply));
    emit handleMessage(category, bytes);
    delivering = outer;
    deliveringEndMarked = outerMarked;
    dumpPending();
    removePending(reply);
}

void HttpMgr::deliverParsed(QNetworkReply* reply, const ParsedBody& parsed)
{
    const ParsedBody* outer = std::exchange(g_delivered, &parsed);
    deliver(reply, parsed.body);
    g_delivered = outer;
}

void HttpMgr::deliverParsedAside(QNetworkReply* reply, const QByteArray& bytes)
{
    qCDebug(lcHttp) << "reply parsed aside," << bytes.size() << "bytes";
    ++parsedAsideCount;
    // A child of the reply: a reply released meanwhile takes the delivery with it.
    auto* watcher = new QFutureWatcher<ParsedBody>(reply);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, reply, watcher] { deliverParsed(reply, watcher->result()); });
    watcher->setFuture(QtConcurrent::run(parsing.get(), [bytes] {
        ParsedBody parsed;
        parsed.body = bytes;
        parsed.document = QJsonDocument::fromJson(bytes, &parsed.error);
        return parsed;
    }));
}

void HttpMgr::onError(QNetworkReply::NetworkError errorCode)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Only the code is printed; the text goes to the receiver.
    qCDebug(lcHttp) << "transport error" << int(pendingReplies.value(reply, MessageCatetory(0))) << "code"
                    << int(errorCode);
    deliverError(reply, endedText(reply));
}

void HttpMgr::deliverError(QNetworkReply* reply, const QString& text)
{
    reply->setProperty(kAnswered, true);
    const MessageCatetory category = pendingReplies.value(reply, MessageCatetory(0));
    const quint64 outer = std::exchange(delivering, reply->property(kRequestNumber).toULongLong());
    emit errorMessage(category, text);
    delivering = outer;
    removePending(reply);
}

void HttpMgr::receiveSignal(qob::MessageCatetory category, const QByteArray&)
{
    if (category != MsgGatewayAuthLogin)
        qCDebug(lcHttp) << "category" << int(category);
}

void HttpMgr::onPictureFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcPicture) << "picture finished with error" << int(reply->error());
        return;
    }
    if (!hasSuccessStatus(reply)) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        qCDebug(lcPicture) << "picture refused: status" << status;
        failPicture(reply, QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    const QByteArray bytes = reply->readAll();
    // Decoding a picture of 12000 x 12000 pixels would take a second and
    // more than half a gigabyte; its header tells the size first.
    if (pictureTooLarge(bytes)) {
        qCDebug(lcPicture) << "picture refused:" << bytes.size() << "bytes, over the size bound";
        failPicture(reply, QStringLiteral("Picture larger than %1 pixels on a side").arg(kMaxPictureSide));
        return;
    }
    QObjectUserData* binding = bindingOf(reply);
    qCDebug(lcPicture) << "picture" << bytes.size() << "bytes";
    dumpPending();
    emit pictureMessage(binding, bytes);
    removePending(reply); // the binding goes with the reply
}

void HttpMgr::onPictureError(QNetworkReply::NetworkError errorCode)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    qCDebug(lcPicture) << "picture error code" << int(errorCode);
    failPicture(reply, endedText(reply));
}

void HttpMgr::failPicture(QNetworkReply* reply, const QString& text)
{
    QObjectUserData* binding = bindingOf(reply);
    // The receiver takes the binding over and releases it.
    attachBinding(reply, nullptr);
    emit pictureErrorMessage(binding, text);
    removePending(reply);
    dumpPending();
}

void HttpMgr::updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    emit getFileMessage(bytesRead, totalBytes);
    dumpPending();
}

void HttpMgr::onFileSendFinash()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const QByteArray bytes = reply->readAll();
    qCDebug(lcHttp) << "crash dump upload finished:" << bytes.size() << "bytes, code" << int(reply->error());
    QFile::remove(QDir::currentPath() + "/dump_file.dmp");
    reply->deleteLater();
}

} // namespace qob
