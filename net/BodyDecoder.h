#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace qob {

// Decodes a reply body as its pieces arrive (Content-Encoding gzip or
// deflate, or none), handing out what it makes a small piece at a time: a
// megabyte on the wire can inflate to a gigabyte, so nothing is made ahead
// of what its taker accepts.
class BodyDecoder
{
public:
    enum class Encoding
    {
        Identity,
        Gzip,
        Deflate,
        Unknown
    };
    // The value of a Content-Encoding header; empty is Identity.
    static Encoding encodingOf(const QByteArray& contentEncoding);
    static constexpr int kPieceBytes = 64 * 1024;

    explicit BodyDecoder(Encoding encoding);
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // Takes what is decoded; false stops the decoding for good.
    using Sink = std::function<bool(const char* data, int size)>;
    // Decodes the bytes; false once the data cannot be decoded or the sink
    // said stop. Bytes after the end of a compressed stream are ignored.
    bool feed(const char* data, int size, const Sink& sink);
    // Whether what was fed so far is a whole body: a compressed stream must
    // have reached its end.
    bool complete() const;
    // Why decoding stopped, for the request's error; empty when it did not.
    QString failure() const;

private:
    struct Stream;
    Encoding m_encoding;
    std::unique_ptr<Stream> m_stream;
    bool m_ended = false;
    bool m_failed = false;
    bool m_stopped = false;
};

} // namespace qob
