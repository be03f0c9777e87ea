/*
 * Answers questions about processes and TCP sockets from what /proc shows at that moment. For an
 * accepted loopback connection, loopbackPeer finds the inode of the socket at the other end, and
 * programHoldsSocket then checks that a given process with a given program name has that inode
 * open. Nothing is cached, so an answer may be outdated as soon as it is given. What cannot be
 * read comes out as empty, false or inode 0.
 */
#include "platform/ProcessWatch.h"

#include <QAbstractSocket>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray readLink(const QByteArray& path, int* error = nullptr)
{
    char buffer[4096];
    const ssize_t n = readlink(path.constData(), buffer, sizeof buffer);
    if (error)
        *error = n < 0 ? errno : 0;
    // readlink adds no terminator and cuts a long target without an error. A completely filled
    // buffer may therefore be a cut one and gives an empty result, with *error still 0.
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return {};
    return QByteArray(buffer, int(n));
}

// The numeric entries of a /proc folder, each handed to visit until it says stop.
template <typename Visit>
bool anyNumericEntry(const char* folder, Visit visit)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // Skips entries such as ".", ".." and "self": the run of leading digits must span the
        // whole name.
        if (!*name || std::strspn(name, "0123456789") != std::strlen(name))
            continue;
        // The name lives in readdir's own storage, so visit must not keep the pointer after it
        // returns.
        if (visit(name)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// "0100007F:1F40": the address as the kernel prints the network-order word,
// then the port.
bool parseEndpoint(const QByteArray& text, quint32* address, quint16* port)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2 || parts[0].size() != 8 || parts[1].size() != 4)
        return false;
    bool addressOk = false;
    bool portOk = false;
    const quint32 printed = parts[0].toUInt(&addressOk, 16);
    const uint portValue = parts[1].toUInt(&portOk, 16);
    if (!addressOk || !portOk)
        return false;
    uchar bytes[4];
    std::memcpy(bytes, &printed, sizeof bytes);
    *address = qFromBigEndian<quint32>(bytes);
    *port = quint16(portValue);
    return true;
}

} // namespace

QByteArray executableFileName(const QByteArray& linkTarget)
{
    static const QByteArray kDeleted = " (deleted)";
    QByteArray path = linkTarget;
    if (path.endsWith(kDeleted))
        path.chop(kDeleted.size());
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is kept.
    // "/opt/app/tool (deleted)" gives "tool".
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray processExecutableName(qint64 pid)
{
    const QByteArray folder = "/proc/" + QByteArray::number(pid);
    int error = 0;
    const QByteArray target = readLink(folder + "/exe", &error);
    if (!target.isEmpty())
        return executableFileName(target);
    // Gone, ended but not yet reaped, or a kernel thread: no program runs.
    if (error != EACCES)
        return {};
    // The kernel keeps at most 15 bytes here, so a longer program name comes back cut and will not
    // equal its full form.
    QFile comm(QString::fromLatin1(folder + "/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return comm.readLine(256).trimmed();
}

bool isProcessRunning(const char* exeName)
{
    const QByteArray wanted(exeName);
    // Kernel threads and ended processes have no program name to match.
    if (wanted.isEmpty())
        return false;
    return anyNumericEntry("/proc", [&](const char* pid) {
        return processExecutableName(QByteArray(pid).toLongLong()) == wanted;
    });
}

bool startHidden(const QString& program, qint64* pid)
{
    if (!QDir::isAbsolutePath(program))
        return false;
    // A detached child does not depend on this object, which is destroyed on return; a child begun
    // with start() would be killed with it.
    QProcess process;
    process.setProgram(program);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached(pid);
}

TcpSocketEntry findTcpSocket(const QByteArray& table, const QHostAddress& local, quint16 localPort,
                             const QHostAddress& remote, quint16 remotePort)
{
    bool localOk = false;
    bool remoteOk = false;
    const quint32 localAddress = local.toIPv4Address(&localOk);
    const quint32 remoteAddress = remote.toIPv4Address(&remoteOk);
    if (!localOk || !remoteOk)
        return {};
    const QList<QByteArray> lines = table.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10)
            continue;
        quint32 ownAddress = 0, otherAddress = 0;
        quint16 ownPort = 0, otherPort = 0;
        if (!parseEndpoint(fields[1], &ownAddress, &ownPort)
            || !parseEndpoint(fields[2], &otherAddress, &otherPort))
            continue;
        // Both sides are host-order numbers here, so they compare directly.
        if (ownAddress != localAddress || ownPort != localPort || otherAddress != remoteAddress
            || otherPort != remotePort)
            continue;
        bool uidOk = false;
        bool inodeOk = false;
        TcpSocketEntry entry;
        entry.uid = fields[7].toUInt(&uidOk);
        entry.inode = fields[9].toULongLong(&inodeOk);
        // A socket in its closing wait keeps the endpoints but no owner
        // (inode 0); a newer one may share them.
        if (uidOk && inodeOk && entry.inode != 0)
            return entry;
    }
    return {};
}

TcpSocketEntry findTcpSocket(const QHostAddress& local, quint16 localPort, const QHostAddress& remote,
                             quint16 remotePort)
{
    QFile file(QStringLiteral("/proc/net/tcp"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return findTcpSocket(file.readAll(), local, localPort, remote, remotePort);
}

bool processHoldsSocket(qint64 pid, quint64 inode)
{
    if (pid <= 0 || inode == 0)
        return false;
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    // The link of a socket descriptor reads like "socket:[12345]", so comparing the text is enough
    // and the descriptor need not be opened.
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + "]";
    return anyNumericEntry(folder.constData(),
                           [&](const char* fd) { return readLink(folder + '/' + fd) == wanted; });
}

TcpSocketEntry loopbackPeer(const QAbstractSocket& accepted)
{
    if (!accepted.peerAddress().isLoopback())
        return {};
    // The ends are swapped on purpose, since the peer's own end is this side's remote one. If this
    // process listens on port 8000 and the peer came from 50000, the entry sought has 50000 as its
    // local port; unswapped, the search would find this process's own socket.
    return findTcpSocket(accepted.peerAddress(), accepted.peerPort(), accepted.localAddress(),
                         accepted.localPort());
}

bool programHoldsSocket(qint64 pid, const QByteArray& exeName, quint64 inode)
{
    // An empty name is refused first because processExecutableName returns empty for a process
    // that is gone, and the two would otherwise compare equal.
    return !exeName.isEmpty() && processHoldsSocket(pid, inode) && processExecutableName(pid) == exeName;
}

} // namespace platform
