/*
 * Decodes a body piece by piece through zlib, or passes it on unchanged, and hands the sink at
 * most kPieceBytes at a time. The zlib state is set up at the first bytes and lives across feed()
 * calls. A failure or a refusing sink is final: later calls return false at once.
 */
#include "net/BodyDecoder.h"

#include <QString>

#include <zlib.h>

namespace qob {

struct BodyDecoder::Stream
{
    // Zeroed so that zlib finds null allocator fields and uses its own allocator.
    z_stream z{};
    bool started = false;
    bool raw = false; // a deflate body without its zlib header, as some servers send it
    QByteArray out = QByteArray(BodyDecoder::kPieceBytes, Qt::Uninitialized);
};

BodyDecoder::Encoding BodyDecoder::encodingOf(const QByteArray& contentEncoding)
{
    const QByteArray value = contentEncoding.trimmed().toLower();
    if (value.isEmpty() || value == "identity")
        return Encoding::Identity;
    if (value == "gzip" || value == "x-gzip")
        return Encoding::Gzip;
    if (value == "deflate")
        return Encoding::Deflate;
    return Encoding::Unknown;
}

BodyDecoder::BodyDecoder(Encoding encoding)
    : m_encoding(encoding)
{
    if (encoding == Encoding::Gzip || encoding == Encoding::Deflate)
        m_stream = std::make_unique<Stream>();
    if (encoding == Encoding::Unknown)
        m_failed = true;
}

BodyDecoder::~BodyDecoder()
{
    // inflateEnd may only follow a successful inflateInit2, which is what started records.
    if (m_stream && m_stream->started)
        inflateEnd(&m_stream->z);
}

bool BodyDecoder::feed(const char* data, int size, const Sink& sink)
{
    if (m_failed || m_stopped)
        return false;
    if (!m_stream) {
        // A body of 150000 bytes goes out as 65536, 65536 and 18928.
        for (int at = 0; at < size; at += kPieceBytes) {
            if (!sink(data + at, qMin(kPieceBytes, size - at))) {
                m_stopped = true;
                return false;
            }
        }
        return true;
    }
    Stream& s = *m_stream;
    if (m_ended || size <= 0)
        return true;
    if (!s.started) {
        // A zlib header: method 8 and a check that makes the first two bytes a multiple of 31.
        const auto b0 = static_cast<unsigned char>(data[0]);
        const auto b1 = size > 1 ? static_cast<unsigned char>(data[1]) : 0u;
        // The usual start 0x78 0x9c passes: the low four bits are 8, and 30876 is 31 * 996.
        s.raw = m_encoding == Encoding::Deflate && !((b0 & 0x0f) == 8 && (b0 * 256 + b1) % 31 == 0);
        // In zlib's convention, adding 16 expects a gzip wrapper, a negative value means raw
        // deflate, and 15 is the largest window.
        const int windowBits = m_encoding == Encoding::Gzip ? 15 + 16 : (s.raw ? -15 : 15);
        if (inflateInit2(&s.z, windowBits) != Z_OK) {
            m_failed = true;
            return false;
        }
        s.started = true;
    }
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    s.z.avail_in = uInt(size);
    while (!m_ended) {
        // The same buffer is refilled on each pass, so a sink must use or copy its bytes before
        // returning.
        s.z.next_out = reinterpret_cast<Bytef*>(s.out.data());
        s.z.avail_out = uInt(s.out.size());
        const int result = inflate(&s.z, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible without more input, so it is not a
        // failure.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            m_failed = true;
            return false;
        }
        const int made = s.out.size() - int(s.z.avail_out);
        if (made > 0 && !sink(s.out.constData(), made)) {
            m_stopped = true;
            return false;
        }
        if (result == Z_STREAM_END)
            m_ended = true;
        // Nothing more to make from what came: wait for the next piece.
        if (made == 0 || (s.z.avail_in == 0 && s.z.avail_out > 0))
            break;
    }
    return true;
}

bool BodyDecoder::complete() const
{
    // Uncompressed bodies have no end mark to check, and a compressed one that brought no bytes at
    // all counts as whole.
    return !m_failed && !m_stopped && (!m_stream || m_ended || !m_stream->started);
}

QString BodyDecoder::failure() const
{
    // Tested first because an unknown encoding also sets m_failed and would get the wrong text.
    if (m_encoding == Encoding::Unknown)
        return QStringLiteral("Reply body in an encoding not asked for");
    if (m_failed)
        return QStringLiteral("Compressed reply body is broken");
    return QString();
}

} // namespace qob
