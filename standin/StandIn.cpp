/*
 * An HTTPS service on the loopback address that gives scripted, modelled or default answers.
 * start() has openssl make a CA and a server certificate and then listens; each accepted socket
 * gets a Connection, which parses a request, has it recorded, asks answerFor() for a Reply and
 * sends it in the way the Reply's fields call for. A link handles one request at a time, and
 * answered() lets the next one in. Connections mark their sockets with the properties
 * "standinKept" and "standinStalled", from which the counting methods tell idle, busy and stalled
 * links apart.
 */
#include "StandIn.h"

#include "Account.h"
#include "DefaultDataCatalogue.h"
#include "PushChannel.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace standin {

// ---- Request -------------------------------------------------------------

bool Request::hasHeader(const QByteArray& name) const
{
    // Tells a header sent with an empty value from one not sent, which header() cannot, as both
    // give an empty result there.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The first match wins when a header is repeated; names compare without regard to case.
QByteArray Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

// Splits first and decodes afterwards, so an encoded separator stays inside its value:
// "a=1&b&c=x%26y" gives a with 1, b with nothing and c with "x&y". Order and repeated keys are
// kept, and a plus sign stays a plus sign.
static QList<QPair<QString, QString>> decodedQuery(const QByteArray& raw)
{
    QList<QPair<QString, QString>> items;
    // Splitting an empty array gives one empty part, which would turn into an item with an empty
    // key.
    if (raw.isEmpty())
        return items;
    for (const QByteArray& part : raw.split('&')) {
        const int eq = part.indexOf('=');
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

QStringList Request::queryKeys() const
{
    QStringList keys;
    for (const auto& item : decodedQuery(rawQuery))
        keys << item.first;
    return keys;
}

// Gives the first value of a repeated key. A key without a value and an absent key both come back
// empty; queryKeys() tells them apart.
QString Request::queryValue(const QString& key) const
{
    for (const auto& item : decodedQuery(rawQuery))
        if (item.first == key)
            return item.second;
    return QString();
}

// ---- Reply ---------------------------------------------------------------

Reply Reply::success(const QJsonValue& data)
{
    // A null value is written out as "data":null, while an undefined one leaves the field out.
    QJsonObject o{{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}};
    Reply r;
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return r;
}

// The failure is told in the body alone: the HTTP status is not touched and there is no data
// field.
Reply Reply::fail(int code, const QString& message)
{
    QJsonObject o{{"status", "fail"}, {"code", code}, {"message", message}};
    Reply r;
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return r;
}

// Pending is a "fail" with code 201 that still carries the order, unlike Failed, which has a
// message only. PaidUnnamed reports success without saying which order was paid.
Reply Reply::orderState(Order state, const QString& orderNo)
{
    switch (state) {
    case Order::Paid:
        return success(QJsonObject{{"orderNo", orderNo}, {"tradeState", "SUCCESS"}});
    case Order::PaidUnnamed:
        return raw(R"({"status":"success"})", "application/json");
    case Order::Pending: {
        QJsonObject o{{"status", "fail"},
                      {"code", 201},
                      {"message", "未支付"},
                      {"data", QJsonObject{{"orderNo", orderNo}, {"tradeState", "NOTPAY"}}}};
        Reply r;
        r.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
        return r;
    }
    case Order::Failed:
        return fail(500, QStringLiteral("订单查询失败"));
    case Order::Broken:
        break;
    }
    // The text stops inside a string, so a client gets a complete HTTP answer whose JSON does not
    // parse.
    return raw(R"({"status":"success","data":{"orderNo":")", "application/json");
}

Reply Reply::raw(const QByteArray& body, const QByteArray& contentType)
{
    Reply r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

// The body is HTML, so a client that expects JSON finds none in it.
Reply Reply::httpError(int status)
{
    Reply r;
    r.status = status;
    r.contentType = "text/html";
    r.body = "<html><body>error " + QByteArray::number(status) + "</body></html>";
    return r;
}

Reply Reply::redirect(const QByteArray& location, int status)
{
    Reply r = raw("moved to " + location, "text/plain");
    r.status = status;
    r.headers.append({"Location", location});
    return r;
}

// Only sets a mark. serveNext() acts on it by sending nothing and leaving the link open.
Reply Reply::stalled()
{
    Reply r;
    r.stall = true;
    return r;
}

// Acted on in answer(), which aborts the link before a status line is written.
Reply Reply::dropped()
{
    Reply r;
    r.drop = true;
    return r;
}

// Unknown formats get bytes that are no picture, to go with the generic content type that
// Reply::picture() gives them.
QByteArray samplePicture(const QByteArray& format)
{
    if (format == "gif") {
        // 1 x 1 GIF89a; Qt writes no GIF, so the bytes are spelled out.
        static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                            0x00, 0x00, 0xd4, 0xaf, 0x37, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                            0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
        // The size is passed along because the data contains zero bytes, at which a plain C string
        // would end.
        return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
    }
    if (format != "png" && format != "jpg")
        return QByteArray("\x01\x02 this is not a picture \xff\xfe", 28);
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(0x1c, 0x1c, 0x22));
    for (int x = 0; x < image.width(); ++x)
        image.setPixelColor(x, image.height() / 2, QColor(0xd4, 0xaf, 0x37));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == "png" ? "PNG" : "JPG");
    return bytes;
}

// A byte depends on its absolute offset alone, so a body gives the same bytes however it is cut
// into pieces. That lets generatedSha256() vouch for what pumpBody() sends.
QByteArray generatedBytes(qint64 offset, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    char* data = bytes.data();
    // Byte at = at ^ at >> 8 ^ at >> 16 ^ ...: all but the lowest term stay
    // the same across each run of 256.
    for (int i = 0; i < size;) {
        const quint64 at = quint64(offset) + quint64(i);
        const quint8 high = quint8((at >> 8) ^ (at >> 16) ^ (at >> 24) ^ (at >> 32));
        // Ends the run where the higher bytes change. With offset 250 and size 20 the first run is
        // 6 bytes, up to 256, and the second is the remaining 14.
        const int run = int(qMin<quint64>(quint64(size - i), 256 - (at & 0xff)));
        for (int k = 0; k < run; ++k)
            data[i + k] = char(quint8(at + quint64(k)) ^ high);
        i += run;
    }
    return bytes;
}

// The bytes at offset of a generated body that begins with prefix: the
// prefix's own where it reaches, up to its end only.
static QByteArray generatedPiece(const QByteArray& prefix, qint64 offset, int size)
{
    // May return fewer bytes than asked: a prefix of 10 with offset 4 and size 100 gives 6.
    // Callers must advance by the size they get, not the one they wanted.
    if (offset < prefix.size())
        return prefix.mid(int(offset), int(qMin<qint64>(size, prefix.size() - offset)));
    return generatedBytes(offset, size);
}

// Works through the body a mebibyte at a time, so a very long one is never held whole. The result
// is the raw 32 bytes, not hex.
QByteArray generatedSha256(qint64 length, const QByteArray& prefix)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const int piece = 1024 * 1024;
    for (qint64 at = 0; at < length;) {
        const QByteArray bytes = generatedPiece(prefix, at, int(qMin<qint64>(piece, length - at)));
        hash.addData(bytes);
        at += bytes.size();
    }
    return hash.result();
}

// Sent as a chunked body without an end by pumpEndless(), until the link goes.
Reply Reply::endlessStream()
{
    Reply r = raw(QByteArray(), "application/octet-stream");
    r.endless = true;
    return r;
}

// A chunked body that grows by one space every everyMs milliseconds and does not end, so the link
// stays busy while almost nothing arrives.
Reply Reply::drip(int everyMs)
{
    Reply r;
    r.dripMs = everyMs;
    return r;
}

// The length field counts the data alone, while the checksum covers type and data. An empty IEND
// chunk is therefore 12 bytes: length 0, the type and its checksum.
static QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), crc.data());
    return out + crc;
}

// Raw deflate of `rows` copies of one row, from a fresh stream and ending
// byte-aligned: such pieces can be strung together into one stream.
static QByteArray deflateRows(const QByteArray& row, int rows)
{
    z_stream zs{};
    // Negative window bits ask zlib for raw deflate. A header or checksum on each piece would make
    // them impossible to join.
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    char buffer[1 << 16];
    for (int i = 0; i < rows; ++i) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        zs.avail_in = uInt(row.size());
        // The full flush on the last row aligns the output to a byte and forgets the history, so
        // the piece refers to nothing before it. Finishing the stream instead would mark a last
        // block, and a decoder would stop after the first piece.
        const int flush = i + 1 == rows ? Z_FULL_FLUSH : Z_NO_FLUSH;
        // A completely filled buffer means zlib may have more to give; a partly filled one means
        // that the row and its flush are done.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            out.append(buffer, int(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

static QByteArray deflated(const QByteArray& body, int windowBits)
{
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() is the worst case for this input, so the single finishing call below has room
    // for everything. The array is then cut to what was written.
    QByteArray out(int(deflateBound(&zs, uLong(body.size()))) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    zs.avail_in = uInt(body.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

Reply Reply::compressed(const QByteArray& body, const QByteArray& encoding)
{
    // Window bits choose the wrapper: 31 for gzip, 15 for the zlib format, -15 for no wrapper. An
    // encoding other than "gzip" or "deflate" gets the raw form, still announced as "deflate".
    const int windowBits = encoding == "gzip" ? 15 + 16 : encoding == "deflate" ? 15 : -15;
    Reply r = raw(deflated(body, windowBits), "application/json");
    r.headers.append({"Content-Encoding", encoding == "gzip" ? QByteArray("gzip") : QByteArray("deflate")});
    return r;
}

Reply Reply::gzipOfZeros(qint64 bytes)
{
    // Whole mebibytes of zeros, each the same byte-aligned raw deflate piece,
    // between a gzip head and an end block with the trailer of the whole.
    const int mib = 1 << 20;
    // Rounded down to whole mebibytes, but at least one: two and a half become 2 pieces, and zero
    // becomes 1.
    const qint64 pieces = qMax<qint64>(1, bytes / mib);
    const QByteArray zeros(mib, '\0');
    const QByteArray piece = deflateRows(zeros, 1);
    const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(mib));
    uLong crc = 0;
    QByteArray body("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    body.reserve(int(10 + pieces * piece.size() + 16));
    for (qint64 i = 0; i < pieces; ++i) {
        body += piece;
        // Derives the checksum of the joined data from those of its parts, so the zeros are run
        // through once and not for every piece.
        crc = crc32_combine(crc, pieceCrc, mib);
    }
    body += QByteArray("\x03\x00", 2); // an empty fixed-Huffman block, the last
    QByteArray trailer(8, '\0');
    // A gzip trailer is little-endian: the checksum, then the uncompressed length modulo 2 to the
    // 32nd, hence the cut to 32 bits.
    qToLittleEndian<quint32>(quint32(crc), trailer.data());
    qToLittleEndian<quint32>(quint32(quint64(pieces) * mib), trailer.data() + 4);
    Reply r = raw(body + trailer, "application/json");
    r.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
    return r;
}

QByteArray plainPng(int width, int height)
{
    // Each row: the "Sub" filter, one gold pixel, then zero differences.
    QByteArray row(1 + 3 * width, '\0');
    row[0] = 1;
    row[1] = char(0xd4);
    row[2] = char(0xaf);
    row[3] = char(0x37);
    // Takes as many rows as fit in 2 MiB. A width of 1000 makes rows of 3001 bytes and 698 rows to
    // a piece; a height of 2000 is then 2 pieces and a rest of 604 rows.
    const int perPiece = qMax(1, (2 << 20) / row.size());
    // All rows are alike, so one compressed piece can stand for any run of perPiece rows. It is
    // left out when the picture is shorter than that.
    const QByteArray piece = height >= perPiece ? deflateRows(row, perPiece) : QByteArray();
    const QByteArray rest = height % perPiece ? deflateRows(row, height % perPiece) : QByteArray();

    // PNG data is a zlib stream, and the pieces are raw deflate, so its two-byte head is written
    // by hand here and its checksum below.
    QByteArray idat("\x78\xda", 2);
    for (int i = 0; i < height / perPiece; ++i)
        idat += piece;
    idat += rest;
    idat += QByteArray("\x01\x00\x00\xff\xff", 5); // empty final stored block
    const uLong rowSum = adler32(1, reinterpret_cast<const Bytef*>(row.constData()), uInt(row.size()));
    uLong sum = 1;
    // zlib's checksum covers the uncompressed rows. It is combined row by row from the sum of one,
    // without building the picture in memory.
    for (int i = 0; i < height; ++i)
        sum = adler32_combine(sum, rowSum, row.size());
    QByteArray trailer(4, '\0');
    // Big-endian here, as zlib has it, in contrast to the gzip trailer.
    qToBigEndian<quint32>(quint32(sum), trailer.data());
    idat += trailer;

    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat)
           + pngChunk("IEND", QByteArray());
}

Reply Reply::picture(const QByteArray& format)
{
    const QByteArray type = format == "png"   ? "image/png"
                            : format == "jpg" ? "image/jpeg"
                            : format == "gif" ? "image/gif"
                                              : "application/octet-stream";
    return raw(samplePicture(format), type);
}

// ---- Server --------------------------------------------------------------

class StandIn::Server : public QTcpServer
{
public:
    explicit Server(StandIn* owner)
        : QTcpServer(owner)
        , m_owner(owner)
    {
    }

protected:
    // Takes the bare descriptor, so that the socket made for it is a TLS one instead of the plain
    // socket QTcpServer would create.
    void incomingConnection(qintptr descriptor) override;

private:
    StandIn* m_owner;
};

// One TLS connection: reads requests and answers them one after another. The
// link is kept open between them, as a web service keeps it, up to a number
// of requests and for a time without one; the stand-in's closing mode, a
// client that asks for it, or an answer that ends by closing the link closes
// it after that answer.
class StandIn::Connection : public QObject
{
public:
    // The socket is the parent. When it is deleted after its disconnect, this object goes with it,
    // along with the timers and delayed calls that have it as their context.
    Connection(StandIn* owner, QSslSocket* socket)
        : QObject(socket)
        , m_owner(owner)
        , m_socket(socket)
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // More of a large answer only as the peer takes it.
        connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] {
            if (m_endless)
                pumpEndless();
            else
                pumpBody();
        });
        m_idle.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            // A request that has arrived in part stays in the buffer and keeps the link from being
            // closed as idle.
            if (!m_answering && m_buffer.isEmpty())
                m_socket->disconnectFromHost();
        });
        // A client may open a spare link it never uses; a service closes it
        // as it closes an idle one, though never sooner than its usual bound,
        // so that a slow handshake is not cut.
        m_idle.start(qMax(owner->m_idleMs, StandIn::kIdleMs));
    }
    // Sends a held request its answer; false when its link has gone.
    bool releaseHeld(const Reply& reply);

private:
    void onReadyRead();
    // Takes the next whole request that has arrived, unless one is being
    // answered.
    void serveNext();
    bool handOverUpgrade();
    bool parseOne(Request* request);
    void answer(const Reply& reply);
    // cut: the link is closed where the last piece and the end would be.
    void writeChunks(QList<QByteArray> pieces, int delayMs, bool cut = false);
    void pumpEndless();
    void pumpBody();
    void dripOne(int everyMs);
    // The answer has gone out whole: the link waits for the next request,
    // or for the client to close it.
    void answered();
    void closeWhenDone();

    StandIn* m_owner;
    QSslSocket* m_socket;
    // Bytes read from the socket but not yet parsed: part of a request, or several that came
    // together.
    QByteArray m_buffer;
    // Set when a request is taken and cleared by answered(), except on a link's last answer, so
    // that no further request is served there.
    bool m_answering = false;
    bool m_lastOnLink = false; // the answer under way says "Connection: close"
    int m_requests = 0;        // requests taken on this link
    QTimer m_idle;
    // A large answer goes out as the peer takes it, so the stand-in holds
    // little of it at a time.
    QByteArray m_unsent;
    // How much of the body has been handed to the socket, which is not yet what the peer has
    // received.
    qint64 m_sentUpTo = 0;
    qint64 m_generated = -1;   // the length of a generated body under way
    qint64 m_silentAfter = -1; // where that body falls silent
    // encryptedBytesWritten also fires for the handshake and for heads; this tells pumpBody()
    // whether there is a body to go on with.
    bool m_pumping = false;
    bool m_endless = false;
};

void StandIn::Server::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The server's own certificate has to come first in the chain, followed by the CA that signed
    // it.
    socket->setLocalCertificateChain({m_owner->m_serverCert, m_owner->m_caCert});
    socket->setPrivateKey(m_owner->m_serverKey);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    // Belongs to the socket from its constructor on, and is made before encryption starts, so that
    // its slots are in place for the first bytes.
    new Connection(m_owner, socket);
    m_owner->m_sockets.removeAll(QPointer<QSslSocket>());
    m_owner->m_sockets.append(socket);
    socket->startServerEncryption();
}

// Takes nothing from the buffer until a whole request is there, and then removes exactly that one.
// Requests sent right behind it wait for the next call.
bool StandIn::Connection::parseOne(Request* request)
{
    const int headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    HeaderList headers;
    // Stays zero without a Content-Length or with one that is not a number, and the request then
    // counts as having no body.
    qint64 length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        // Skips lines without a colon and those that have nothing before it.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // With the blank line found at 100 and a length of 20, the request is whole at 124 bytes.
    if (m_buffer.size() < headEnd + 4 + length)
        return false;
    const QByteArray target = requestLine.value(1);
    const int q = target.indexOf('?');
    request->verb = requestLine.value(0);
    request->path = q < 0 ? target : target.left(q);
    // Tells "/a?" from "/a", which have the same path and the same empty query.
    request->hasQuery = q >= 0;
    request->rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    request->headers = headers;
    request->body = m_buffer.mid(headEnd + 4, int(length));
    m_buffer.remove(0, headEnd + 4 + int(length));
    return true;
}

// A request for the push channel leaves this connection to it. True also
// while the bytes so far may still become one.
bool StandIn::Connection::handOverUpgrade()
{
    const QByteArray head = m_socket->peek(m_socket->bytesAvailable());
    if (!PushChannel::mayBeUpgrade(head))
        return false;
    // The bytes stay unread in the socket, so the next readyRead looks at the request from its
    // beginning again.
    if (!PushChannel::isUpgrade(head))
        return true;
    QSslSocket* socket = m_socket;
    // From here on the channel reads the socket. With these slots still connected, this object
    // would take bytes meant for the WebSocket.
    disconnect(socket, nullptr, this, nullptr);
    // Deferred, because this runs inside one of the object's own slots.
    deleteLater();
    m_owner->m_push->takeOver(socket);
    return true;
}

void StandIn::Connection::onReadyRead()
{
    // Tested only between requests, when the buffer is empty. Once bytes have been moved into the
    // buffer, the channel could no longer find the request's start in the socket.
    if (m_buffer.isEmpty() && !m_answering && handOverUpgrade())
        return;
    m_buffer += m_socket->readAll();
    serveNext();
}

// An answer that is not whole unless the link closes after it.
static bool endsByClosing(const Reply& reply)
{
    // An announced length that differs from the body's size counts as well; a negative one means
    // that none was set.
    return reply.drop || reply.stall || reply.endless || reply.dripMs > 0 || reply.endByClose
           || reply.cutChunks || (reply.announcedLength >= 0 && reply.announcedLength != reply.body.size());
}

void StandIn::Connection::serveNext()
{
    Request request;
    // While an answer is under way a new request stays in the buffer, and answered() calls here
    // again to fetch it.
    if (m_answering || !parseOne(&request))
        return;
    m_answering = true;
    // Otherwise the idle bound could run on during a slow or held answer.
    m_idle.stop();
    m_socket->setProperty("standinKept", false);
    ++m_requests;
    // Emits the signal before the answer is chosen, so a directly connected slot can still script
    // the reply to this very request.
    m_owner->record(request);
    const Reply reply = m_owner->answerFor(request);
    // The count already includes this request: with a limit of 3, the third answer is the one that
    // announces the close.
    m_lastOnLink = m_owner->m_closeAfterAnswer || m_requests >= m_owner->m_requestsPerLink
                   || endsByClosing(reply) || request.header("Connection").toLower().contains("close");
    if (reply.stall || reply.held) {
        // Counted as stalled until released, so that waiting for every reply
        // does not wait for this one.
        m_socket->setProperty("standinStalled", true);
        if (reply.held)
            m_owner->keepHeld(request.path, this, reply);
        // m_answering stays set, so requests behind this one wait as well.
        return;
    }
    QPointer<QSslSocket> socket = m_socket;
    auto send = [this, socket, reply] {
        if (socket)
            answer(reply);
    };
    // The timer's context is this object, so a delayed answer is dropped when the link goes first.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

// Goes straight to answer(), so a delay set in the reply is not waited for. The stalled mark comes
// off first, and the link counts as an ordinary busy one again.
bool StandIn::Connection::releaseHeld(const Reply& reply)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    m_socket->setProperty("standinStalled", false);
    Reply answerNow = reply;
    answerNow.held = false;
    answer(answerNow);
    return true;
}

static QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The first form that the reply's fields ask for wins: dropped, endless, dripping, ended by the
// close, generated, of known length, and chunked last. Forms that are sent whole on a living link
// end in answered().
void StandIn::Connection::answer(const Reply& reply)
{
    if (reply.drop) {
        m_socket->abort();
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    // The keep-alive line gives the idle time in whole seconds and the requests still to come:
    // with a limit of 100, the third answer says max=97.
    if (m_lastOnLink)
        head += "Connection: close\r\n";
    else
        head += "Keep-Alive: timeout=" + QByteArray::number(m_owner->m_idleMs / 1000)
                + ", max=" + QByteArray::number(m_owner->m_requestsPerLink - m_requests) + "\r\n";
    if (reply.endless) {
        m_socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
        // Set before the first fill, so that later write signals go on with pumpEndless() and not
        // with pumpBody().
        m_endless = true;
        pumpEndless();
        return;
    }
    if (reply.dripMs > 0) {
        m_socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
        dripOne(reply.dripMs);
        return;
    }
    if (reply.endByClose) {
        m_socket->write(head + "\r\n" + reply.body);
        // Closes only after the queued bytes have gone out. Without a length or chunks, the close
        // is what tells the client that the body is over.
        m_socket->disconnectFromHost();
        return;
    }
    if (reply.generatedLength >= 0) {
        m_socket->write(head + "Content-Length: " + QByteArray::number(reply.generatedLength) + "\r\n\r\n");
        // For a generated body this holds just its prefix; generatedPiece() makes the rest as it
        // is needed.
        m_unsent = reply.body;
        m_generated = reply.generatedLength;
        m_silentAfter = reply.silentAfter;
        m_sentUpTo = 0;
        m_pumping = true;
        pumpBody();
        return;
    }
    if (reply.chunks <= 0) {
        const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
        // More is promised than there is, so the link closes after the real body and the client
        // finds it cut short.
        if (length > reply.body.size()) {
            m_socket->write(head + reply.body);
            m_socket->disconnectFromHost(); // the cut is the point
            return;
        }
        m_socket->write(head);
        m_unsent = reply.body;
        m_sentUpTo = 0;
        m_pumping = true;
        pumpBody();
        return;
    }
    head += "Transfer-Encoding: chunked\r\n\r\n";
    m_socket->write(head);
    QList<QByteArray> pieces;
    // Rounded up, so chunks is an upper bound: 10 bytes in 4 chunks go as 3, 3, 3 and 1, but 5
    // bytes in 4 go as 2, 2 and 1. The lower bound of 1 keeps the loop moving.
    const int step = qMax(1, (reply.body.size() + reply.chunks - 1) / reply.chunks);
    for (int at = 0; at < reply.body.size(); at += step)
        pieces << reply.body.mid(at, step);
    if (reply.cutChunks && !pieces.isEmpty())
        pieces.removeLast();
    writeChunks(pieces, reply.chunkDelayMs, reply.cutChunks);
}

// Sends one piece, then schedules itself with the rest. An empty list means the end: the closing
// zero chunk, or with cut a close in its place.
void StandIn::Connection::writeChunks(QList<QByteArray> pieces, int delayMs, bool cut)
{
    if (pieces.isEmpty()) {
        if (cut) {
            m_socket->disconnectFromHost();
            return;
        }
        m_socket->write("0\r\n\r\n");
        answered();
        return;
    }
    const QByteArray piece = pieces.takeFirst();
    // Chunk sizes are hexadecimal, so 26 bytes are announced as "1a".
    m_socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    // Pushes the piece out now, so that the peer sees the pause between two pieces.
    m_socket->flush();
    QPointer<QSslSocket> socket = m_socket;
    QTimer::singleShot(delayMs, this, [this, socket, pieces, delayMs, cut] {
        if (socket)
            writeChunks(pieces, delayMs, cut);
    });
}

void StandIn::Connection::answered()
{
    if (m_lastOnLink) {
        closeWhenDone();
        return;
    }
    m_answering = false;
    // Moves the link from openConnections() to keptConnections() until the next request is taken.
    m_socket->setProperty("standinKept", true);
    m_idle.start(m_owner->m_idleMs);
    // A request that came while this one was answered.
    QTimer::singleShot(0, this, [this] { serveNext(); });
}

// The last answer on a link says "Connection: close": the client closes once
// it has read it. Closing first races the client, whose network layer may
// take an early close for a lost connection and send the request again; only
// a client that never closes is cut off.
void StandIn::Connection::closeWhenDone()
{
    // A timer of the link's own goes with the link, not ten seconds later.
    auto* late = new QTimer(this);
    late->setSingleShot(true);
    // Normally not reached: when the client closes, the socket is deleted and the timer with it.
    connect(late, &QTimer::timeout, m_socket, &QSslSocket::disconnectFromHost);
    late->start(10000);
}

void StandIn::Connection::pumpEndless()
{
    // Built once and written again and again: a chunk of 64 KiB, whose size line reads "10000".
    static const QByteArray piece = [] {
        const QByteArray data(64 * 1024, 'z');
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }();
    while (m_socket->state() == QAbstractSocket::ConnectedState
           && m_socket->encryptedBytesToWrite() + m_socket->bytesToWrite() < 4 * piece.size())
        m_socket->write(piece);
}

// Called once by answer() and then whenever the peer has taken something. Each call fills the
// queue to about a mebibyte, counting both plain bytes awaiting encryption and encrypted ones
// awaiting the network.
void StandIn::Connection::pumpBody()
{
    const int piece = 256 * 1024;
    if (!m_pumping)
        return;
    const qint64 total = m_generated >= 0 ? m_generated : m_unsent.size();
    // With a length of 1000 and silence after 400, the head promises 1000 and the loop stops at
    // 400.
    const qint64 end = m_generated >= 0 && m_silentAfter >= 0 ? qMin(total, m_silentAfter) : total;
    while (m_sentUpTo < end && m_socket->state() == QAbstractSocket::ConnectedState
           && m_socket->encryptedBytesToWrite() + m_socket->bytesToWrite() < 4 * piece) {
        const int size = int(qMin<qint64>(piece, end - m_sentUpTo));
        if (m_generated >= 0) {
            const QByteArray bytes = generatedPiece(m_unsent, m_sentUpTo, size);
            m_socket->write(bytes);
            // Advances by what came back, as the piece at the end of the prefix may be shorter
            // than size.
            m_sentUpTo += bytes.size();
        } else {
            m_socket->write(m_unsent.constData() + m_sentUpTo, size);
            m_sentUpTo += size;
        }
    }
    // A body fallen silent stays here until its link goes; counted as
    // stalled, so that waiting for every reply does not wait for it.
    if (m_sentUpTo < total) {
        // Short of end the queue was merely full, and the next write signal carries on.
        if (m_sentUpTo >= end)
            m_socket->setProperty("standinStalled", true);
        return;
    }
    // Cleared before answered(), so that a later write signal cannot report the same body as
    // finished a second time.
    m_pumping = false;
    m_unsent = QByteArray();
    m_generated = -1;
    m_silentAfter = -1;
    m_sentUpTo = 0;
    answered();
}

// Writes a chunk of a single space and schedules the next. It stops when the link is no longer
// connected.
void StandIn::Connection::dripOne(int everyMs)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->write("1\r\n \r\n");
    QPointer<QSslSocket> socket = m_socket;
    QTimer::singleShot(everyMs, this, [this, socket, everyMs] {
        if (socket)
            dripOne(everyMs);
    });
}

// ---- StandIn -------------------------------------------------------------

StandIn::StandIn(QObject* parent)
    : QObject(parent)
    , m_push(new PushChannel(this))
    , m_closeAfterAnswer(qEnvironmentVariable("LUMORA_STANDIN_LINKS") == QLatin1String("close"))
    , m_account(new Account)
{
    // Lets requestReceived carry its request through queued connections, for instance to another
    // thread.
    qRegisterMetaType<standin::Request>();
}

// Cuts the links first, while the members that their slots use still exist.
StandIn::~StandIn()
{
    abortConnections();
}

// Counts both replies that were withheld and generated bodies that have fallen silent, as both set
// the mark.
int StandIn::stalledOpen() const
{
    int open = 0;
    for (const auto& socket : m_sockets)
        open += socket && socket->state() == QAbstractSocket::ConnectedState
                && socket->property("standinStalled").toBool();
    return open;
}

void StandIn::abortConnections()
{
    for (const auto& socket : qAsConst(m_sockets))
        if (socket)
            socket->abort();
}

static bool runOpenssl(const QStringList& args, const QString& dir, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("openssl", args);
    // Also covers an openssl that cannot be started, as waiting for it then fails. The limit is 30
    // seconds for each command.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = "openssl " + args.value(0) + " failed: " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool StandIn::makeCertificates(const QString& dir)
{
    QFile ext(dir + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly)) {
        m_error = "cannot write " + ext.fileName();
        return false;
    }
    // Clients compare the host they connect to with these names, so the address itself has to be
    // listed as an IP entry.
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
              "basicConstraints=CA:FALSE\n"
              "keyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
    ext.close();
    // The order matters, since each command reads files written before it: the CA's key, its
    // certificate, the server's key, its signing request, and last the certificate signed by the
    // CA.
    const QList<QStringList> steps = {
        {"ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "ca.key"},
        {"req", "-x509", "-new", "-key", "ca.key", "-subj", "/CN=Lumora stand-in test CA", "-days", "3",
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
         "-out", "ca.pem"},
        {"ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "server.key"},
        {"req", "-new", "-key", "server.key", "-subj", "/CN=127.0.0.1", "-out", "server.csr"},
        {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days",
         "3", "-extfile", "server.ext", "-out", "server.pem"},
    };
    for (const QStringList& step : steps)
        if (!runOpenssl(step, dir, &m_error))
            return false;
    // A file that cannot be read gives an empty array, which leads to a null certificate or key
    // and is caught by the check below.
    auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    m_caCert = QSslCertificate(readAll(dir + "/ca.pem"), QSsl::Pem);
    m_serverCert = QSslCertificate(readAll(dir + "/server.pem"), QSsl::Pem);
    // The algorithm has to match the elliptic curve keys made above, or the key would be null.
    m_serverKey = QSslKey(readAll(dir + "/server.key"), QSsl::Ec, QSsl::Pem);
    m_caFile = dir + "/ca.pem";
    if (m_caCert.isNull() || m_serverCert.isNull() || m_serverKey.isNull()) {
        m_error = "the generated certificates could not be read";
        return false;
    }
    return true;
}

bool StandIn::start(quint16 port, const QString& certDir)
{
    QString dir = certDir;
    if (dir.isEmpty()) {
        // Kept as a member because the folder is deleted along with this object, and the CA file
        // has to outlast this call.
        m_tempDir = std::make_unique<QTemporaryDir>();
        if (!m_tempDir->isValid()) {
            m_error = "no temporary folder";
            return false;
        }
        dir = m_tempDir->path();
    }
    QDir().mkpath(dir);
    // Comes before listening, since each accepted connection needs the certificates and the key.
    if (!makeCertificates(dir))
        return false;
    m_server = new Server(this);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        m_error = m_server->errorString();
        return false;
    }
    if (port == 0)
        return takeFreshPort();
    return true;
}

// Every stand-in has a CA of its own. A client's network access keeps its
// links to a host and port for a while, with the trust they were made with,
// so a later stand-in on a port an earlier one had would meet that trust and
// be refused. Each stand-in of a process therefore gets a port not used before.
bool StandIn::takeFreshPort()
{
    static QMutex mutex;
    static QSet<quint16> handedOut;
    QMutexLocker lock(&mutex);
    std::vector<std::unique_ptr<Server>> held; // kept listening so the next try gets another port
    while (handedOut.contains(m_server->serverPort())) {
        if (held.size() >= 64) {
            m_error = QStringLiteral("no port left that this process has not used");
            return false;
        }
        // Ownership passes to the list, so the rejected servers are closed and deleted when this
        // method returns.
        held.emplace_back(m_server);
        m_server = new Server(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0)) {
            m_error = m_server->errorString();
            return false;
        }
    }
    handedOut.insert(m_server->serverPort());
    return true;
}

quint16 StandIn::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString StandIn::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

// Lasts until it is replaced or clearScripts() is called; a second script for a path takes the
// first one's place.
void StandIn::script(const QByteArray& path, const Reply& reply)
{
    m_lasting.insert(path, reply);
}

// Replies queue up by path and are used once each, in the order they were added, ahead of a
// lasting script.
void StandIn::scriptOnce(const QByteArray& path, const Reply& reply)
{
    m_once[path].enqueue(reply);
}

// Joins the same queue as scriptOnce(), so held and ordinary replies to a path keep the order in
// which they were set.
void StandIn::hold(const QByteArray& path, const Reply& reply)
{
    Reply held = reply;
    held.held = true;
    m_once[path].enqueue(held);
}

void StandIn::keepHeld(const QByteArray& path, Connection* connection, const Reply& reply)
{
    m_held[path].enqueue({connection, reply});
}

// The index counts requests still waiting, oldest first. With three held and the first one's link
// gone, index 0 is the second. False means that no such request waits or its link is no longer
// connected.
bool StandIn::release(const QByteArray& path, int index)
{
    QQueue<Held>& waiting = m_held[path];
    // Links that went away meanwhile are no longer waiting.
    waiting.erase(
        std::remove_if(waiting.begin(), waiting.end(), [](const Held& held) { return !held.connection; }),
        waiting.end());
    if (index < 0 || index >= waiting.size())
        return false;
    // Taken out before it is answered, so a request cannot be released twice.
    const Held chosen = waiting.takeAt(index);
    return chosen.connection->releaseHeld(chosen.reply);
}

int StandIn::heldFor(const QByteArray& path) const
{
    int open = 0;
    for (const Held& waiting : m_held.value(path))
        open += waiting.connection != nullptr;
    return open;
}

// Also drops held replies that no request has met yet. Requests already waiting stay and can still
// be released.
void StandIn::clearScripts()
{
    m_lasting.clear();
    m_once.clear();
}

QList<Request> StandIn::requestsFor(const QByteArray& path) const
{
    QList<Request> found;
    for (const Request& r : m_requests)
        if (r.path == path)
            found << r;
    return found;
}

// The property reads as false until it is set, so a fresh link that has carried no request counts
// as not kept.
static int countConnected(const QList<QPointer<QSslSocket>>& sockets, bool kept)
{
    int n = 0;
    for (const auto& socket : sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState
            && socket->property("standinKept").toBool() == kept)
            ++n;
    return n;
}

int StandIn::openConnections() const
{
    return countConnected(m_sockets, false);
}

int StandIn::keptConnections() const
{
    return countConnected(m_sockets, true);
}

Reply StandIn::answerFor(const Request& request)
{
    auto once = m_once.find(request.path);
    // A used-up queue stays in the hash, so finding the path is not enough.
    if (once != m_once.end() && !once->isEmpty())
        return once->dequeue();
    auto lasting = m_lasting.constFind(request.path);
    if (lasting != m_lasting.constEnd())
        return *lasting;
    Reply answer;
    if (restartAnswer(request, &answer))
        return answer;
    static const QByteArray base = "/orvessa/";
    if (request.path.startsWith(base) && m_account->answer(request, request.path.mid(base.size()), &answer))
        return answer;
    // Just the defaults are brought in line with the account; scripted replies returned above
    // reach the client as they were written.
    return withAccount(request, defaultReply(request));
}

void StandIn::resetAccount()
{
    m_account = std::make_unique<Account>();
}

void StandIn::setBalance(qint64 coins)
{
    m_account->setBalance(coins);
}

void StandIn::credit(qint64 coins)
{
    m_account->credit(coins);
}

qint64 StandIn::balance() const
{
    return m_account->balance();
}

// The VIP level that a total paid reaches: level v from v * v * 50 yuan, as
// the VIP rules list them.
static int vipLevelOf(double totalRecharge)
{
    // A total of 450 gives level 3, since 3 * 3 * 50 is 450 and level 4 needs 800. The top is
    // level 12, from 7200.
    int level = 0;
    while (level < 12 && (level + 1) * (level + 1) * 50 <= totalRecharge)
        ++level;
    return level;
}

Reply StandIn::withAccount(const Request& request, Reply reply) const
{
    const double total = m_account->totalRecharge();
    if (m_machineServicePort != 0
        && (request.path == "/orvessa/machine/distribution"
            || request.path == "/orvessa/machine/get-istribution")) {
        QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        QJsonObject data = body.value("data").toObject();
        // Without an address no machine was assigned, and the reply stays as it is.
        if (!data.contains("ipAddress"))
            return reply;
        data.insert("servicePort", m_machineServicePort);
        // Reading an object out of JSON gives a copy, so the changed one has to be put back before
        // the body is written.
        body.insert("data", data);
        reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        return reply;
    }
    if (request.path == "/orvessa/user/upgrade_info") {
        QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        QJsonObject data = body.value("data").toObject();
        const int level = vipLevelOf(total);
        // A total of 500 is level 3: the next threshold is 800, the distance 300 and the
        // percentage 0.625. At level 12 the threshold stays at 7200, which gives 0 and 1.
        const int next = qMin(level + 1, 12);
        const double threshold = next * next * 50;
        data.insert("nowVipLevel", QString::number(level));
        data.insert("distanceAmount", qMax(0.0, threshold - total));
        data.insert("percentage", qMin(1.0, total / threshold));
        // The panel's discount is the level's in the VIP table.
        data.insert("discount", vipDiscount(level));
        body.insert("data", data);
        reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        return reply;
    }
    // The account box reads its total, points, hours and the verified name
    // and number from the user's information, which carries no balance and
    // shows the phone number masked.
    const bool information = request.path == "/orvessa/user/information";
    if (!information && request.path != "/orvessa/user/user/info"
        && request.path != "/orvessa/user/user/nowinfo")
        return reply;
    QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    QJsonObject user = body.value("data").toObject();
    if (!information)
        user.insert("balance", double(m_account->balance()));
    user.insert("totalRecharge", total);
    user.insert("vipLevel", vipLevelOf(total));
    m_account->tellUser(user, information);
    if (information) {
        user.insert("usableCredit", m_account->points());
        // Rounded to a tenth of an hour: 1.26 becomes 1.3.
        user.insert("useDuration", qRound(m_account->hoursUsed() * 10) / 10.0);
    }
    m_account->tellRealName(user, information);
    body.insert("data", user);
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return reply;
}

void StandIn::record(const Request& request)
{
    // Stored before the signal goes out, so a slot that looks through the recorded requests
    // already finds this one.
    m_requests.append(request);
    emit requestReceived(request);
}

} // namespace standin
