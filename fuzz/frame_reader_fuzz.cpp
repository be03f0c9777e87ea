// Feeds arbitrary byte streams, cut into arbitrary pieces, to the frame
// reader and checks it against a one-pass reading of the whole stream: the
// same frames in the same order, the same end state, and never more held
// back than one frame.
//
// Input: byte 0 = n, then n little-endian 16-bit piece lengths (used in
// turn, over again), then the stream.
#include "session/TesselFrame.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Expected
{
    std::vector<TesselFrameReader::Frame> frames;
    bool broken = false;
    size_t leftover = 0;
};

// The rules written out once more, as plainly as possible.
Expected readWhole(const uint8_t* data, size_t size)
{
    Expected out;
    size_t at = 0;
    while (size - at >= 20) {
        const uint8_t* h = data + at;
        const uint32_t total =
            uint32_t(h[4]) | uint32_t(h[5]) << 8 | uint32_t(h[6]) << 16 | uint32_t(h[7]) << 24;
        if (h[0] != 'z' || h[1] != 'u' || h[2] != 'r' || h[3] != '.' || total < 20 || total > 65536) {
            out.broken = true;
            return out;
        }
        if (size - at < total)
            break;
        TesselFrameReader::Frame f;
        f.type = uint16_t(h[8] | h[9] << 8);
        f.body = QByteArray(reinterpret_cast<const char*>(h + 20), int(total - 20));
        out.frames.push_back(f);
        at += total;
    }
    out.leftover = size - at;
    return out;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t pieces = data[0];
    if (size < 1 + 2 * pieces)
        return 0;
    std::vector<size_t> lengths;
    for (size_t i = 0; i < pieces; ++i)
        lengths.push_back(qFromLittleEndian<uint16_t>(data + 1 + 2 * i));
    if (lengths.empty())
        lengths.push_back(size);
    const uint8_t* stream = data + 1 + 2 * pieces;
    const size_t streamSize = size - 1 - 2 * pieces;

    const Expected expected = readWhole(stream, streamSize);
    TesselFrameReader reader;
    std::vector<TesselFrameReader::Frame> frames;
    size_t at = 0;
    for (size_t piece = 0; at < streamSize || piece == 0; ++piece) {
        const size_t length = std::min(lengths[piece % lengths.size()], streamSize - at);
        const QVector<TesselFrameReader::Frame> got =
            reader.feed(reinterpret_cast<const char*>(stream + at), qsizetype(length));
        frames.insert(frames.end(), got.begin(), got.end());
        at += length;
        check(size_t(reader.buffered()) < TesselFrame::MaxTotalLength);
        if (reader.isBroken())
            check(reader.buffered() == 0);
        if (piece > 4 * streamSize + 8) // lengths of 0 only: feed the rest at once
            lengths.assign(1, streamSize);
    }

    check(frames.size() == expected.frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        check(frames[i].type == expected.frames[i].type && frames[i].body == expected.frames[i].body);
    check(reader.isBroken() == expected.broken);
    check(size_t(reader.buffered()) == (expected.broken ? 0 : expected.leftover));

    // Written frames read back as they were written.
    if (!frames.empty()) {
        TesselFrameReader again;
        const TesselFrameReader::Frame& first = frames.front();
        const QVector<TesselFrameReader::Frame> back =
            again.feed(TesselFrame::encode(first.type, first.body));
        check(back.size() == 1 && back[0].type == first.type && back[0].body == first.body);
    }
    return 0;
}
