#pragma once

#include "platform/IcmpSocket.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <QtGlobal>

#include <optional>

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

// The requests of one round of echoes, each to its address with a sequence
// of its own. A reply counts for the request whose identifier and sequence it
// carries, only when it comes from that request's address, and only once: a
// late reply to an earlier round or one from another address counts for none.
class EchoRound
{
public:
    explicit EchoRound(quint16 identifier)
        : m_identifier(identifier)
    {
    }
    // slot: the caller's place for the answer.
    void add(int slot, quint32 destinationNetworkOrder, quint16 sequence);
    bool waiting() const { return m_waiting > 0; }
    // The slot the datagram answers, -1 for none still waiting; result is
    // written only for an answer.
    int accept(const unsigned char* datagram, int length, bool withIpHeader, quint32 fromNetworkOrder,
               quint32 receiveTime, int socketTtl, PingResult* result);

private:
    struct Request
    {
        int slot;
        quint32 destination;
        quint16 sequence;
        bool answered;
    };
    quint16 m_identifier;
    QVector<Request> m_requests;
    int m_waiting = 0;
};

// Process-wide: 1 for the first echo, wrapping to 0 after 65535.
quint16 nextSequence();
// Milliseconds of a monotonic clock, 32 bits: a wall-clock change between
// request and reply cannot make a round trip.
quint32 nowMs();

} // namespace icmp

using PingAnswers = QVector<std::optional<PingResult>>;

// Measures round trips to IPv4 addresses with echoes on one socket; blocks
// its caller until the replies or the time-out.
class IcmpPing
{
public:
    IcmpPing();
    // Only this kind of socket; tests try each.
    explicit IcmpPing(platform::IcmpSocket::Kind only);

    // address: dotted IPv4 text; false for no answer in time, a text that is
    // no address, or no socket. result is written only when true.
    bool ping(const char* address, PingResult* result, unsigned timeoutMs);
    // One echo to every address at once, replies collected until timeoutMs
    // after the requests went out or until all are in: the caller is held
    // about timeoutMs whatever the number of addresses. In the order of the
    // addresses; nothing for one that did not answer in time or is no address.
    PingAnswers pingAll(const QList<QByteArray>& addresses, unsigned timeoutMs);

private:
    void setUp();

    platform::IcmpSocket m_socket;
    quint16 m_identifier = 0;
    bool m_usable = false;
};

// The same round driven by the event loop, for a caller that may not wait:
// start() only sends; the replies are read as the socket has them, and
// finished() comes once, from the event loop, when all are in or timeoutMs
// after the requests went out.
class IcmpEchoRound : public QObject
{
    Q_OBJECT

public:
    explicit IcmpEchoRound(QObject* parent = nullptr);
    // Only this kind of socket; tests try each.
    IcmpEchoRound(platform::IcmpSocket::Kind only, QObject* parent = nullptr);

    // Once per round object.
    void start(const QList<QByteArray>& addresses, unsigned timeoutMs);
    bool isFinished() const { return m_finished; }

signals:
    // In the order of the addresses; nothing for one that did not answer in
    // time or is no address.
    void finished(const PingAnswers& answers);

private:
    void readReplies();
    void finish();

    platform::IcmpSocket m_socket;
    quint16 m_identifier = 0;
    icmp::EchoRound m_round{0};
    PingAnswers m_answers;
    QTimer m_bound;
    bool m_started = false;
    bool m_finished = false;
};
