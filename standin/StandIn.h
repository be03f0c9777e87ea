#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <memory>

class QSslSocket;
class QTemporaryDir;

namespace standin {

class Account;
class PushChannel;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as it arrived on the wire.
struct Request
{
    QByteArray verb;
    QByteArray path;     // without the query
    QByteArray rawQuery; // as sent, still percent-encoded, without '?'
    bool hasQuery = false;
    HeaderList headers; // in arrival order, names as sent
    QByteArray body;

    bool hasHeader(const QByteArray& name) const;
    QByteArray header(const QByteArray& name) const; // case-insensitive, first match
    QStringList queryKeys() const;                   // decoded, in order
    QString queryValue(const QString& key) const;    // decoded; empty when absent
};

// What the stand-in answers to one request.
struct Reply
{
    int status = 200;
    HeaderList headers;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0;             // before anything is sent
    int chunks = 0;              // > 0: chunked transfer encoding in that many pieces
    int chunkDelayMs = 0;        // between pieces
    bool stall = false;          // accept the request, never answer
    bool held = false;           // accept the request, answer when the test releases it
    bool drop = false;           // close the connection without an answer
    bool endless = false;        // a chunked body that never ends, sent as fast as the peer reads
    int dripMs = 0;              // > 0: a chunked body of one byte every dripMs that never ends
    qint64 announcedLength = -1; // >= 0: the Content-Length sent instead of the body's size
    bool endByClose = false;     // no length, no chunks: the body ends where the link is closed
    bool cutChunks = false;      // chunked, but the link is closed before the last piece
    // >= 0: a body of that many bytes made as it goes out: body first, then
    // generatedBytes; its length announced. Never held whole, so that a
    // package of hundreds of megabytes costs the stand-in a few pieces.
    qint64 generatedLength = -1;
    // >= 0, with generatedLength: after that many bytes of the body the link
    // falls silent and stays open, a download caught midway.
    qint64 silentAfter = -1;

    // {"status":"success","code":200,"message":"ok","data":data}
    static Reply success(const QJsonValue& data = QJsonValue());
    // {"status":"fail","code":code,"message":message}
    static Reply fail(int code, const QString& message);
    static Reply raw(const QByteArray& body, const QByteArray& contentType = "text/plain");
    static Reply httpError(int status);
    // status (3xx) with a Location header and a small body of its own.
    static Reply redirect(const QByteArray& location, int status = 302);
    static Reply stalled();
    static Reply dropped();
    static Reply endlessStream();
    static Reply drip(int everyMs);
    // "png", "jpg", "gif" or anything else for bytes that are no picture.
    static Reply picture(const QByteArray& format);
    // A JSON body sent compressed: "gzip", "deflate" (with its zlib header)
    // or "raw-deflate" (sent as "deflate", without one, as some servers do).
    static Reply compressed(const QByteArray& body, const QByteArray& encoding);
    // A gzip body of `bytes` zero bytes, about a thousandth of that on the
    // wire, made without holding what it inflates to.
    static Reply gzipOfZeros(qint64 bytes);
    // The payment service's answers to an order-state request: Paid is a
    // success naming the order; PaidUnnamed is the bare {"status":"success"}
    // of a service that names no order; Pending ("未支付") and Failed are
    // "fail" envelopes; Broken is JSON cut off in the middle.
    enum class Order
    {
        Pending,
        Paid,
        PaidUnnamed,
        Failed,
        Broken
    };
    static Reply orderState(Order state, const QString& orderNo);
};

QByteArray samplePicture(const QByteArray& format);
// The bytes at offset of a generated body: each depends on its position, so
// that a piece lost, doubled or out of place changes the whole.
QByteArray generatedBytes(qint64 offset, int size);
// The SHA-256 of a generated body of that length that begins with prefix,
// counted a piece at a time.
QByteArray generatedSha256(qint64 length, const QByteArray& prefix = QByteArray());
// A valid single-colour RGB PNG of any size, made without holding its pixels:
// 12000 x 12000 comes to about half a megabyte.
QByteArray plainPng(int width, int height);

// A real HTTPS server on 127.0.0.1 with a certificate from its own test CA,
// made with the openssl command when it starts. Every request is recorded;
// answers come from the script (per path), else from the default service data.
// Links are kept open between requests (HTTP/1.1), as a web service keeps
// them, within bounds; in the closing mode each is closed after one answer.
class StandIn : public QObject
{
    Q_OBJECT
public:
    // The bounds on a kept link: requests on it, and time without one.
    static constexpr int kRequestsPerLink = 100;
    static constexpr int kIdleMs = 15000;

    // The closing mode is on from the start where the environment says
    // LUMORA_STANDIN_LINKS=close, so that a suite runs against either mode.
    explicit StandIn(QObject* parent = nullptr);
    ~StandIn() override;

    // Each link closed after its first answer ("Connection: close").
    void setCloseAfterAnswer(bool close) { m_closeAfterAnswer = close; }
    bool closesAfterAnswer() const { return m_closeAfterAnswer; }
    // For links made afterwards; tests shorten them.
    void setLinkBounds(int requestsPerLink, int idleMs)
    {
        m_requestsPerLink = requestsPerLink;
        m_idleMs = idleMs;
    }

    // certDir empty: a private temporary folder. The CA certificate is written
    // there as "ca.pem" so that a client build can be told to trust it.
    bool start(quint16 port = 0, const QString& certDir = QString());
    QString errorString() const { return m_error; }

    quint16 port() const;
    QString origin() const; // "https://127.0.0.1:<port>"
    QSslCertificate caCertificate() const { return m_caCert; }
    QString caFile() const { return m_caFile; }

    // A lasting answer for a path, until replaced or cleared.
    void script(const QByteArray& path, const Reply& reply);
    // Answers used once each, in order, before the lasting one.
    void scriptOnce(const QByteArray& path, const Reply& reply);
    // The next request for the path waits, its link open, until release()
    // sends it this answer: later replies overtake it.
    void hold(const QByteArray& path, const Reply& reply);
    // Answers a held request for the path, the oldest by default (index 0),
    // so that a test can let a later one overtake it; false when none waits.
    bool release(const QByteArray& path, int index = 0);
    // Requests for the path that arrived and wait to be released.
    int heldFor(const QByteArray& path) const;
    void clearScripts();

    // The user's account, which answers the requests about its balance,
    // orders, bills, records and claims where no script answers.
    Account& account() { return *m_account; }
    // The account as it was at the start: for tests whose cases each claim
    // or pay as a first time.
    void resetAccount();
    // The balance in cloud coins (128 at the start). A test credits a
    // payment of a scripted order when it decides that the user has paid.
    void setBalance(qint64 coins);
    void credit(qint64 coins);
    qint64 balance() const;

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray& path) const;
    void clearRequests() { m_requests.clear(); }
    // Links in use: a request on its way or being answered, held or
    // stalled, the push channel's. A link kept open between requests is not
    // in use: keptConnections() counts those.
    int openConnections() const;
    int keptConnections() const;
    // Cuts every open link, stalled and kept ones included.
    void abortConnections();
    // Links whose request is held unanswered and still open.
    int stalledOpen() const;

    // The push channel, served on this origin at "/websocket".
    PushChannel& push() { return *m_push; }

    // A machine restart as the service runs it, where no script answers:
    // after bill/restart for a bill, bill/restart-status answers "restarting"
    // this many times, then "success" with the machine's new address, token,
    // id and port (restartedMachine()).
    void setRestartPolls(int polls) { m_restartPolls = polls; }
    // The port of the machine's TCP service that an assignment names as
    // "servicePort"; 0 (the default): the assignment names none.
    void setMachineServicePort(quint16 port) { m_machineServicePort = port; }
    static QJsonObject restartedMachine();

signals:
    void requestReceived(const standin::Request& request);

private:
    class Server;
    class Connection;
    friend class Connection;

    bool makeCertificates(const QString& dir);
    bool takeFreshPort();
    Reply answerFor(const Request& request);
    // True when the restart under way answers the request.
    bool restartAnswer(const Request& request, Reply* reply);
    // The user information, with the balance, the top-ups and the
    // real-name state of now.
    Reply withAccount(const Request& request, Reply reply) const;
    void keepHeld(const QByteArray& path, Connection* connection, const Reply& reply);
    void record(const Request& request);

    std::unique_ptr<QTemporaryDir> m_tempDir;
    Server* m_server = nullptr;
    QSslCertificate m_caCert;
    QSslCertificate m_serverCert;
    QSslKey m_serverKey;
    QString m_caFile;
    QString m_error;
    QHash<QByteArray, Reply> m_lasting;
    QHash<QByteArray, QQueue<Reply>> m_once;
    QList<Request> m_requests;
    QList<QPointer<QSslSocket>> m_sockets;
    PushChannel* m_push = nullptr;
    bool m_closeAfterAnswer = false;
    int m_requestsPerLink = kRequestsPerLink;
    int m_idleMs = kIdleMs;
    struct Held
    {
        QPointer<Connection> connection;
        Reply reply;
    };
    QHash<QByteArray, QQueue<Held>> m_held;
    std::unique_ptr<Account> m_account;
    int m_restartPolls = 2;
    quint16 m_machineServicePort = 0;
    QHash<QString, int> m_restartsUnderWay; // bill number -> "restarting" answers given so far
};

// Plausible answers of the service for every path it knows, used when no
// script is set. Unknown paths answer 404.
Reply defaultReply(const Request& request);

} // namespace standin

Q_DECLARE_METATYPE(standin::Request)
Q_DECLARE_METATYPE(standin::Reply)
