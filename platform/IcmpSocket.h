#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// An IPv4 ICMP socket for echo requests. An unprivileged datagram socket
// where the system allows one (net.ipv4.ping_group_range), else a raw socket
// where the process may open one (CAP_NET_RAW); else none.
class IcmpSocket
{
public:
    enum class Kind
    {
        None,
        Datagram, // the system keeps the IP header and picks the identifier
        Raw,      // whole IP datagrams, every ICMP message of the host
    };

    // The first kind that opens: datagram, then raw.
    IcmpSocket();
    // Only this kind; tests try each.
    explicit IcmpSocket(Kind only);
    ~IcmpSocket();
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    Kind kind() const { return m_kind; }
    bool isOpen() const { return m_fd >= 0; }
    // errno of the last open attempt that failed, 0 when it opened.
    int openError() const { return m_openError; }
    // For a notifier of the event loop; -1 when none is open.
    int descriptor() const { return m_fd; }

    // The echo identifier that replies will carry, as the 16-bit value of
    // the header's bytes 4 and 5 read little-endian. A raw socket sends what
    // it is given; a datagram socket gets the wanted value when the system
    // grants it, else the one the system chose.
    quint16 claimIdentifier(quint16 wanted);

    // Never waits: a full send buffer fails the send.
    bool sendTo(quint32 ipv4NetworkOrder, const QByteArray& packet);
    // Waits at most ms for a datagram to read, or a pending error to take.
    bool waitReadable(int ms);
    // Reads one datagram; -1 on an error or when it did not fit. A raw
    // socket's datagram starts with its IP header; ttl is the time to live
    // the system reports for a datagram socket's reply, -1 when it does not;
    // from is the sender's IPv4 address in network order.
    int receive(unsigned char* buffer, int size, int* ttl, quint32* from = nullptr);

private:
    bool open(Kind kind);

    int m_fd = -1;
    Kind m_kind = Kind::None;
    int m_openError = 0;
};

} // namespace platform
