#pragma once

#include "platform/IcmpSocket.h"

#include <QByteArray>
#include <QtGlobal>

// One accepted echo reply.
struct PingResult
{
    quint16 sequence = 0;
    quint32 roundTripMs = 0;
    int dataBytes = 0; // 32 for a full reply to our request
    int ttl = 0;
};

// The echo request and reply rules, kept apart from the socket. Multi-byte
// fields lie little-endian, as the service's nodes have always seen them.
namespace icmp {

constexpr int RequestSize = 44;
// Echo header (8 bytes) and the send time that the reply echoes.
constexpr int ReplyMinimum = 12;

// RFC 1071 over 16-bit words read little-endian (an odd last byte alone).
quint16 checksum(const unsigned char* data, int length);
QByteArray echoRequest(quint16 identifier, quint16 sequence, quint32 sendTime);
// Accepts only an echo reply (type 0) with our identifier and sequence that
// holds the whole echo header and the send time. withIpHeader: the datagram
// starts with its IPv4 header (raw sockets), whose byte 8 is the ttl;
// otherwise socketTtl is taken.
bool matchEchoReply(const unsigned char* datagram, int length, bool withIpHeader, quint16 identifier,
                    quint16 sequence, quint32 receiveTime, int socketTtl, PingResult* result);

// Process-wide: 1 for the first echo, wrapping to 0 after 65535.
quint16 nextSequence();
// Milliseconds of a monotonic clock, 32 bits: a wall-clock change between
// request and reply cannot make a round trip.
quint32 nowMs();

} // namespace icmp

// Measures the round trip to an IPv4 address with one echo; blocks its
// caller (the node choice, one probe at a time) until the reply or the
// time-out.
class IcmpPing
{
public:
    IcmpPing();
    // Only this kind of socket; tests try each.
    explicit IcmpPing(platform::IcmpSocket::Kind only);

    // address: dotted IPv4 text; false for no answer in time, a text that is
    // no address, or no socket. result is written only when true.
    bool ping(const char* address, PingResult* result, unsigned timeoutMs);

private:
    void setUp();

    platform::IcmpSocket m_socket;
    quint16 m_identifier = 0;
    bool m_usable = false;
};
