/*
 * Measures round trips with ICMP echoes, either blocking (IcmpPing) or driven by the event loop
 * (IcmpEchoRound). Both claim an identifier from their socket, let sendRound() send one request
 * per valid address and enter it in an EchoRound, then feed datagrams through takeReply() until
 * nothing is waiting or time is up. The slot kept with each request is its address's position,
 * which puts each answer in the right place. The send time travels inside the packet, so a round
 * trip is worked out from the reply alone.
 */
#include "session/IcmpPing.h"

#include <QSocketNotifier>
#include <QtEndian>

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace icmp {

quint16 checksum(const unsigned char* data, int length)
{
    quint32 sum = 0;
    int i = 0;
    for (; i + 1 < length; i += 2)
        sum += quint32(data[i] | (data[i + 1] << 8));
    if (i < length)
        sum += data[i];
    // Folds the carries back in: 0xFFFF + 0x0002 gives 0x10001, which folds to 0x0002, and the
    // result is 0xFFFD. The second fold takes up a carry the first may produce, as with 0x1FFFF.
    sum = (sum >> 16) + (sum & 0xffff);
    sum += sum >> 16;
    return quint16(~sum);
}

QByteArray echoRequest(quint16 identifier, quint16 sequence, quint32 sendTime)
{
    // Zero filling leaves the code and checksum fields 0 and supplies the 32 data bytes after the
    // 8-byte header and the 4-byte send time.
    QByteArray packet(RequestSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(packet.data());
    bytes[0] = 8;
    qToLittleEndian<quint16>(identifier, bytes + 4);
    qToLittleEndian<quint16>(sequence, bytes + 6);
    qToLittleEndian<quint32>(sendTime, bytes + 8);
    // Must come last: the sum covers all the other fields and needs its own field to be still
    // zero.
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
        // The low four bits give the header length in 32-bit words: 0x45 means 5 * 4 = 20 bytes,
        // the smallest valid IPv4 header.
        headerLength = (datagram[0] & 0x0F) * 4;
        if (length < 20 || headerLength < 20)
            return false;
    }
    if (length < headerLength + ReplyMinimum)
        return false;
    const unsigned char* message = datagram + headerLength;
    if (message[0] != 0 || qFromLittleEndian<quint16>(message + 4) != identifier
        || qFromLittleEndian<quint16>(message + 6) != sequence)
        return false;
    if (result) {
        result->sequence = sequence;
        // Unsigned subtraction stays right when the millisecond counter wraps: sent at 4294967291
        // and received at 5 gives 10.
        result->roundTripMs = receiveTime - qFromLittleEndian<quint32>(message + 8);
        // A full raw reply of 64 bytes leaves 64 - 20 - 12 = 32.
        result->dataBytes = length - headerLength - ReplyMinimum;
        result->ttl = withIpHeader ? datagram[8] : socketTtl;
    }
    return true;
}

void EchoRound::add(int slot, quint32 destinationNetworkOrder, quint16 sequence)
{
    m_requests.append({slot, destinationNetworkOrder, sequence, false});
    ++m_waiting;
}

int EchoRound::accept(const unsigned char* datagram, int length, bool withIpHeader, quint32 fromNetworkOrder,
                      quint32 receiveTime, int socketTtl, PingResult* result)
{
    for (Request& request : m_requests) {
        if (request.answered || request.destination != fromNetworkOrder
            || !matchEchoReply(datagram, length, withIpHeader, m_identifier, request.sequence, receiveTime,
                               socketTtl, result))
            continue;
        // A duplicate of this reply then matches nothing and cannot lower the waiting count twice.
        request.answered = true;
        --m_waiting;
        return request.slot;
    }
    return -1;
}

// One counter serves every round, so rounds whose sockets share an identifier can still tell their
// replies apart.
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

namespace {

// One request to every address that is one, each with a sequence of its own,
// entered in round under its position.
void sendRound(platform::IcmpSocket& socket, quint16 identifier, const QList<QByteArray>& addresses,
               icmp::EchoRound& round)
{
    for (int i = 0; i < addresses.size(); ++i) {
        if (addresses[i].isNull())
            continue;
        const in_addr_t destination = ::inet_addr(addresses[i].constData());
        if (destination == INADDR_NONE)
            continue;
        const quint16 sequence = icmp::nextSequence();
        // Only a request that went out is entered. A failed send leaves its answer empty and is
        // not waited for.
        if (socket.sendTo(destination, icmp::echoRequest(identifier, sequence, icmp::nowMs())))
            round.add(i, destination, sequence);
    }
}

// Reads one datagram and enters it where it answers; false when there was
// none to read. Other datagrams (unrelated ICMP on a raw socket, late
// replies) are passed over.
bool takeReply(platform::IcmpSocket& socket, icmp::EchoRound& round, PingAnswers& answers)
{
    // Holds a full reply with even the longest IPv4 header: 60 + 44 = 104 bytes.
    unsigned char buffer[256];
    std::memset(buffer, 0, sizeof buffer);
    const quint32 receiveTime = icmp::nowMs();
    int ttl = -1;
    quint32 from = 0;
    const int length = socket.receive(buffer, int(sizeof buffer), &ttl, &from);
    if (length <= 0)
        return false;
    PingResult result;
    const bool withIpHeader = socket.kind() == platform::IcmpSocket::Kind::Raw;
    const int slot = round.accept(buffer, length, withIpHeader, from, receiveTime, ttl, &result);
    if (slot >= 0)
        answers[slot] = result;
    // Also true for a datagram that matched no request, so a caller draining the socket goes on to
    // the ones behind it.
    return true;
}

quint16 claimOwnIdentifier(platform::IcmpSocket& socket)
{
    // The low 16 bits of the process id are only the proposal; the value the socket returns is the
    // one sent and matched.
    return socket.claimIdentifier(quint16(::getpid() & 0xffff));
}

} // namespace

IcmpPing::IcmpPing()
{
    setUp();
}

IcmpPing::IcmpPing(platform::IcmpSocket::Kind only)
    : m_socket(only)
{
    setUp();
}

void IcmpPing::setUp()
{
    if (!m_socket.isOpen()) {
        std::fprintf(stderr, "ICMP socket() failed: %d\n", m_socket.openError());
        return;
    }
    m_identifier = claimOwnIdentifier(m_socket);
    m_usable = true;
}

bool IcmpPing::ping(const char* address, PingResult* result, unsigned timeoutMs)
{
    if (!address)
        return false;
    // pingAll() returns one entry per address even without a usable socket, so first() always has
    // an element.
    const std::optional<PingResult> answer = pingAll({QByteArray(address)}, timeoutMs).first();
    if (!answer)
        return false;
    if (result)
        *result = *answer;
    return true;
}

PingAnswers IcmpPing::pingAll(const QList<QByteArray>& addresses, unsigned timeoutMs)
{
    PingAnswers answers(addresses.size());
    if (!m_usable)
        return answers;

    const quint32 start = icmp::nowMs();
    icmp::EchoRound round(m_identifier);
    sendRound(m_socket, m_identifier, addresses, round);
    while (round.waiting()) {
        const quint32 elapsed = icmp::nowMs() - start;
        if (elapsed >= timeoutMs)
            break;
        // Waits only for the time left, so unrelated datagrams cannot stretch the round: with a
        // time-out of 1000 and 400 ms gone, at most 600 remain. A time-out of 0 sends but reads
        // nothing.
        if (m_socket.waitReadable(int(qMin<quint32>(timeoutMs - elapsed, INT_MAX))))
            takeReply(m_socket, round, answers);
    }
    return answers;
}

IcmpEchoRound::IcmpEchoRound(QObject* parent)
    : QObject(parent)
{
}

IcmpEchoRound::IcmpEchoRound(platform::IcmpSocket::Kind only, QObject* parent)
    : QObject(parent)
    , m_socket(only)
{
}

void IcmpEchoRound::start(const QList<QByteArray>& addresses, unsigned timeoutMs)
{
    if (std::exchange(m_started, true))
        return;
    m_answers = PingAnswers(addresses.size());
    if (m_socket.isOpen()) {
        m_identifier = claimOwnIdentifier(m_socket);
        // Replaces the round built with identifier 0, which would match none of the replies to the
        // claimed one.
        m_round = icmp::EchoRound(m_identifier);
        sendRound(m_socket, m_identifier, addresses, m_round);
    }
    m_bound.setSingleShot(true);
    // A coarse timer may end a 100 ms round 5 ms early.
    m_bound.setTimerType(Qt::PreciseTimer);
    connect(&m_bound, &QTimer::timeout, this, &IcmpEchoRound::finish);
    // Holds when the socket is not open, no address is valid or every send failed; finished() then
    // carries only empty answers.
    if (!m_round.waiting()) {
        // Nothing to wait for: the answer still comes from the event loop.
        m_bound.start(0);
        return;
    }
    // Being a child of this object, the notifier is deleted with it and can be found by finish().
    auto* readable = new QSocketNotifier(m_socket.descriptor(), QSocketNotifier::Read, this);
    connect(readable, &QSocketNotifier::activated, this, &IcmpEchoRound::readReplies);
    m_bound.start(int(qMin<unsigned>(timeoutMs, INT_MAX)));
}

// Relies on receive() returning at once when the socket is empty; a blocking read would hold up
// the event loop.
void IcmpEchoRound::readReplies()
{
    if (m_finished)
        return;
    // Everything the socket holds now; the notifier tells of what comes later.
    while (m_round.waiting() && takeReply(m_socket, m_round, m_answers)) {
    }
    if (!m_round.waiting())
        finish();
}

void IcmpEchoRound::finish()
{
    // Both the timer and the last reply lead here; the flag lets only the first of them emit
    // finished().
    if (std::exchange(m_finished, true))
        return;
    m_bound.stop();
    for (QSocketNotifier* readable : findChildren<QSocketNotifier*>())
        readable->setEnabled(false);
    emit finished(m_answers);
}
