/*
 * Packs a type and a body into one frame and cuts a byte stream back into such frames. Both ways
 * of writing share fillHeader, so the layout is set in one place, and the reader checks magic and
 * length against the same constants. The reader keeps state between chunks: an unfinished frame
 * waits in its buffer for the next call to feed, and a bad header stops it until reset.
 */
#include "session/TesselFrame.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace TesselFrame {

const QByteArray& magic()
{
    static const QByteArray bytes = QByteArrayLiteral("zur.");
    return bytes;
}

namespace {
void fillHeader(char* header, quint16 type, int bodySize)
{
    std::memcpy(header, magic().constData(), 4);
    // The length counts the header too: a 10-byte body is announced as 30.
    qToLittleEndian<quint32>(quint32(HeaderSize + bodySize), header + 4);
    qToLittleEndian<quint16>(type, header + 8);
    qToLittleEndian<quint16>(Version, header + 10);
    std::memset(header + 12, 0, 8);
}
} // namespace

QByteArray encode(quint16 type, const QByteArray& body)
{
    QByteArray frame(HeaderSize + body.size(), Qt::Uninitialized);
    fillHeader(frame.data(), type, body.size());
    std::memcpy(frame.data() + HeaderSize, body.constData(), size_t(body.size()));
    return frame;
}

void write(QIODevice* device, quint16 type, const QByteArray& body)
{
    if (!device)
        return;
    // The local link's frames fit a frame buffer on the stack; longer ones
    // (the machine's start message) get one of their own size.
    char frame[2048];
    // Up to 2028 body bytes fit beside the 20-byte header.
    if (HeaderSize + body.size() > int(sizeof frame)) {
        device->write(encode(type, body));
        return;
    }
    fillHeader(frame, type, body.size());
    std::memcpy(frame + HeaderSize, body.constData(), size_t(body.size()));
    device->write(frame, HeaderSize + body.size());
}

QByteArray pictureSettingsBody(int bitrate, const QByteArray& sensity, bool compatibleMouse)
{
    return "{\"bitrates\":" + QByteArray::number(bitrate)
           + ",\"width\":1920,\"height\":1080,\"fps\":60,\"sensity\":" + sensity
           + ",\"mode\":" + (compatibleMouse ? "1" : "0") + '}';
}

} // namespace TesselFrame

QVector<TesselFrameReader::Frame> TesselFrameReader::feed(const char* data, qsizetype size)
{
    QVector<Frame> frames;
    if (m_broken || size <= 0 || !data)
        return frames;
    // With nothing pending the chunk is read where it lies; only its
    // unfinished tail is kept.
    const bool pending = !m_buffer.isEmpty();
    if (pending)
        m_buffer.append(data, int(size));
    const char* bytes = pending ? m_buffer.constData() : data;
    const qsizetype available = pending ? m_buffer.size() : size;

    qsizetype at = 0;
    while (available - at >= TesselFrame::HeaderSize) {
        const char* header = bytes + at;
        // Judged as soon as the header is complete, before waiting for the body. The lower bound
        // also keeps the loop moving: a total of 0 would leave the position where it is forever.
        const quint32 total = qFromLittleEndian<quint32>(header + 4);
        if (std::memcmp(header, TesselFrame::magic().constData(), 4) != 0 || total < TesselFrame::HeaderSize
            || total > TesselFrame::MaxTotalLength) {
            m_broken = true;
            m_buffer = QByteArray();
            return frames;
        }
        // A 30-byte frame that comes as 25 and 5 bytes stops here first; the 25 are kept and the
        // next call completes it.
        if (quint64(available - at) < total)
            break;
        if (frames.isEmpty()) // our frames run from 32 bytes up: one allocation per chunk
            frames.reserve(int(qMin<qsizetype>((available - at) / 32 + 1, 256)));
        Frame frame;
        frame.type = qFromLittleEndian<quint16>(header + 8);
        // A deep copy, because header points into the caller's chunk or into m_buffer, which is
        // trimmed below.
        frame.body = QByteArray(header + TesselFrame::HeaderSize, int(total) - TesselFrame::HeaderSize);
        frames.append(std::move(frame));
        at += total;
    }
    if (pending)
        m_buffer.remove(0, int(at));
    else if (at < available)
        m_buffer = QByteArray(bytes + at, int(available - at));
    return frames;
}

void TesselFrameReader::reset()
{
    m_buffer = QByteArray();
    m_broken = false;
}
