/*
 * Sends and receives ICMP packets over IPv4, through a datagram socket where the system allows it
 * and a raw one otherwise. The constructor opens the socket and the destructor closes it; in
 * between, the kind that was opened decides how the identifier is chosen. A caller claims its
 * identifier before building packets, then sends, waits for readability and receives. Sending and
 * receiving do not block; only the wait does.
 */
#include "platform/IcmpSocket.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

IcmpSocket::IcmpSocket()
{
    // If both kinds fail, m_openError holds the error of the raw attempt.
    if (!open(Kind::Datagram))
        open(Kind::Raw);
}

IcmpSocket::IcmpSocket(Kind only)
{
    if (only != Kind::None)
        open(only);
}

IcmpSocket::~IcmpSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool IcmpSocket::open(Kind kind)
{
    const int type = kind == Kind::Datagram ? SOCK_DGRAM : SOCK_RAW;
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        m_openError = errno;
        return false;
    }
    if (kind == Kind::Datagram) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    }
    // Members change only once a socket exists, so a failed attempt leaves just its error code
    // behind.
    m_fd = fd;
    m_kind = kind;
    m_openError = 0;
    return true;
}

quint16 IcmpSocket::claimIdentifier(quint16 wanted)
{
    // On a raw socket the caller's identifier goes out as written, so there is nothing to bind.
    if (m_kind != Kind::Datagram)
        return wanted;
    // The system writes the bound "port" bytes into the identifier field as
    // they lie in memory.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Low byte first on any machine: 0x1234 is stored as 34 12, and the same order below reads it
    // back as 0x1234.
    const unsigned char bytes[2] = {static_cast<unsigned char>(wanted & 0xff),
                                    static_cast<unsigned char>(wanted >> 8)};
    std::memcpy(&local.sin_port, bytes, 2);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // Any identifier then; what was bound is read below.
        local.sin_port = 0;
        (void)::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // The result can differ from the wanted value, so callers must use what is returned here in
    // order to recognise their replies.
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return wanted;
    unsigned char port[2];
    std::memcpy(port, &bound.sin_port, 2);
    return quint16(port[0] | (port[1] << 8));
}

bool IcmpSocket::sendTo(quint32 ipv4NetworkOrder, const QByteArray& packet)
{
    if (m_fd < 0)
        return false;
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = ipv4NetworkOrder;
    const ssize_t sent = ::sendto(m_fd, packet.constData(), size_t(packet.size()), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&destination), sizeof destination);
    // False also when the socket can't take the packet right now, since the send does not wait.
    return sent == packet.size();
}

bool IcmpSocket::waitReadable(int ms)
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&p, 1, ms);
    while (ready < 0 && errno == EINTR);
    // An error without data is reported too: the receive takes it, instead
    // of the caller polling it again at once until its time runs out.
    return ready > 0;
}

int IcmpSocket::receive(unsigned char* buffer, int size, int* ttl, quint32* from)
{
    // Set before the first return, so the outputs are defined on failure too: -1 means no TTL
    // known, 0 no sender.
    if (ttl)
        *ttl = -1;
    if (from)
        *from = 0;
    if (m_fd < 0 || size <= 0)
        return -1;
    iovec part{buffer, size_t(size)};
    // Aligned because the CMSG macros read cmsghdr structures directly from this buffer.
    alignas(cmsghdr) char control[64];
    sockaddr_in sender{};
    msghdr message{};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t length = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
    // A packet larger than the buffer is refused as a whole rather than handed over cut short.
    if (length < 0 || (message.msg_flags & MSG_TRUNC))
        return -1;
    if (from && message.msg_namelen >= sizeof sender && sender.sin_family == AF_INET)
        *from = sender.sin_addr.s_addr;
    // The TTL arrives as a control message beside the packet, if at all. It is copied bytewise
    // because CMSG_DATA need not be aligned for an int; without a ttl pointer the loop is skipped.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c && ttl; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL && c->cmsg_len >= CMSG_LEN(sizeof(int)))
            std::memcpy(ttl, CMSG_DATA(c), sizeof(int));
    return int(length);
}

} // namespace platform
