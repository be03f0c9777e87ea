#pragma once

#include <QByteArray>
#include <QVector>

class QIODevice;

// Frame types of the local link (streaming client) and of the machine link.
enum class TesselFrameType : quint16
{
    Latency = 64,         // streaming client -> program: {"Delay": ms}
    Status = 66,          // streaming client -> program: {"Status": n, ...}
    Report = 67,          // streaming client -> program: free-form, traced only
    Heartbeat = 68,       // program -> machine
    PictureSettings = 72, // program -> streaming client
    StartMessage = 72,    // program -> machine
    LoginToken = 73,      // program -> machine
    UserToken = 80,       // program -> machine
};

// One message of the local link or the machine link: a 20-byte header
// (magic, total length, type, version 3, eight zero bytes; little-endian)
// followed by the body.
namespace TesselFrame {

constexpr int HeaderSize = 20;
constexpr quint16 Version = 3;
// A peer's length is checked against this before anything is kept for it;
// our largest frame (a start message with a long game path) is far below.
constexpr quint32 MaxTotalLength = 64 * 1024;

// The first four header bytes, "zur.".
const QByteArray& magic();

QByteArray encode(quint16 type, const QByteArray& body);
inline QByteArray encode(TesselFrameType type, const QByteArray& body)
{
    return encode(quint16(type), body);
}
// Header and body in one write; the result is not looked at.
void write(QIODevice* device, quint16 type, const QByteArray& body);
inline void write(QIODevice* device, TesselFrameType type, const QByteArray& body)
{
    write(device, quint16(type), body);
}

// {"bitrates":B,"width":1920,"height":1080,"fps":60,"sensity":S,"mode":M},
// every value a bare number.
QByteArray pictureSettingsBody(int bitrate, const QByteArray& sensity, bool compatibleMouse);

} // namespace TesselFrame

// Incremental reader for one connection. Bytes go in as they arrive, whole
// frames come out in order. A bad header (wrong magic, a length below the
// header or above the bound) ends reading for good: what is buffered is
// dropped and later input is discarded, so the buffer never grows past one
// frame plus one chunk.
class TesselFrameReader
{
public:
    struct Frame
    {
        quint16 type = 0;
        QByteArray body;
    };

    // Appends the chunk and returns the frames it completed.
    QVector<Frame> feed(const char* data, qsizetype size);
    QVector<Frame> feed(const QByteArray& chunk) { return feed(chunk.constData(), chunk.size()); }

    bool isBroken() const { return m_broken; }
    int buffered() const { return m_buffer.size(); }
    void reset();

private:
    QByteArray m_buffer; // the start of a frame still incomplete
    bool m_broken = false;
};
Q_DECLARE_TYPEINFO(TesselFrameReader::Frame, Q_MOVABLE_TYPE);
