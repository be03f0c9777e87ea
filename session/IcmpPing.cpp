#include "session/IcmpPing.h"

#include <QtEndian>

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace icmp {

quint16 checksum(const unsigned char* data, int length)
{
    quint32 sum = 0;
    int i = 0;
    for (; i + 1 < length; i += 2)
        sum += quint32(data[i] | (data[i + 1] << 8));
    if (i < length)
        sum += data[i];
    sum = (sum >> 16) + (sum & 0xffff);
    sum += sum >> 16;
    return quint16(~sum);
}

QByteArray echoRequest(quint16 identifier, quint16 sequence, quint32 sendTime)
{
    QByteArray packet(RequestSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(packet.data());
    bytes[0] = 8;
    qToLittleEndian<quint16>(identifier, bytes + 4);
    qToLittleEndian<quint16>(sequence, bytes + 6);
    qToLittleEndian<quint32>(sendTime, bytes + 8);
    qToLittleEndian<quint16>(checksum(bytes, RequestSize), bytes + 2);
    return packet;
}

bool matchEchoReply(const unsigned char* datagram, int length, bool withIpHeader, quint16 identifier,
                    quint16 sequence, quint32 receiveTime, int socketTtl, PingResult* result)
{
    if (!datagram || length <= 0)
        return false;
    int headerLength = 0;
    if (withIpHeader) {
        headerLength = (datagram[0] & 0x0F) * 4;
        if (length < 20 || headerLength < 20)
            return false;
    }
    if (length < headerLength + ReplyMinimum)
        return false;
    const unsigned char* message = datagram + headerLength;
    if (message[0] != 0 || qFromLittleEndian<quint16>(message + 4) != identifier ||
        qFromLittleEndian<quint16>(message + 6) != sequence)
        return false;
    if (result) {
        result->sequence = sequence;
        result->roundTripMs = receiveTime - qFromLittleEndian<quint32>(message + 8);
        result->dataBytes = length - headerLength - ReplyMinimum;
        result->ttl = withIpHeader ? datagram[8] : socketTtl;
    }
    return true;
}

quint16 nextSequence()
{
    static quint16 counter = 0;
    return ++counter;
}

quint32 nowMs()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace icmp

IcmpPing::IcmpPing()
{
    setUp();
}

IcmpPing::IcmpPing(platform::IcmpSocket::Kind only) : m_socket(only)
{
    setUp();
}

void IcmpPing::setUp()
{
    if (!m_socket.isOpen()) {
        std::fprintf(stderr, "ICMP socket() failed: %d\n", m_socket.openError());
        return;
    }
    m_identifier = m_socket.claimIdentifier(quint16(::getpid() & 0xffff));
    m_usable = true;
}

bool IcmpPing::ping(const char* address, PingResult* result, unsigned timeoutMs)
{
    if (!address)
        return false;
    const in_addr_t destination = ::inet_addr(address);
    if (!m_usable || destination == INADDR_NONE)
        return false;

    const quint32 sendTime = icmp::nowMs();
    const quint16 sequence = icmp::nextSequence();
    if (!m_socket.sendTo(destination, icmp::echoRequest(m_identifier, sequence, sendTime)))
        return false;

    const bool withIpHeader = m_socket.kind() == platform::IcmpSocket::Kind::Raw;
    unsigned char buffer[256];
    std::memset(buffer, 0, sizeof buffer);
    for (;;) {
        // Other datagrams (other probes' replies, unrelated ICMP on a raw
        // socket) are passed over until the time-out.
        if (m_socket.waitReadable(100)) {
            const quint32 receiveTime = icmp::nowMs();
            int ttl = -1;
            const int length = m_socket.receive(buffer, int(sizeof buffer), &ttl);
            if (length > 0 && icmp::matchEchoReply(buffer, length, withIpHeader, m_identifier, sequence,
                                                   receiveTime, ttl, result))
                return true;
        }
        if (icmp::nowMs() - sendTime >= timeoutMs)
            return false;
    }
}
