#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

class QAbstractSocket;

namespace platform {

// True when a running process has exactly this executable file name (no
// folder; capitals matter). Reads /proc; false when it cannot be read.
bool isProcessRunning(const char* exeName);

// The executable file name of a running process: the file its /proc "exe"
// link names, or, where that link may not be read (another user's process),
// the kernel's short name. Empty when the process is gone or has ended.
QByteArray processExecutableName(qint64 pid);

// The file name in the target of a /proc "exe" link; the kernel marks a
// program file removed since the start with " (deleted)", which is no part
// of the name.
QByteArray executableFileName(const QByteArray& linkTarget);

// Starts program with its streams on the null device and waits for nothing
// but the start itself. Only an absolute path is taken: a bare name would be
// looked up in the search path, where anyone may have put that name first.
// pid gets the started process's id.
bool startHidden(const QString& program, qint64* pid = nullptr);

// One connected IPv4 TCP socket of the system's table.
struct TcpSocketEntry
{
    quint64 inode = 0;
    uint uid = 0;
};

// In the text of /proc/net/tcp, the socket whose own end is local:localPort
// and whose other end is remote:remotePort; inode 0 when the table lists
// none that a process still holds. IPv4 only.
TcpSocketEntry findTcpSocket(const QByteArray& table, const QHostAddress& local, quint16 localPort,
                             const QHostAddress& remote, quint16 remotePort);

// The same, looked up in this process's network namespace.
TcpSocketEntry findTcpSocket(const QHostAddress& local, quint16 localPort, const QHostAddress& remote,
                             quint16 remotePort);

// Whether process pid holds the socket with this inode among its open files.
// Only processes of the same user (or any, for root) can be looked at.
bool processHoldsSocket(qint64 pid, quint64 inode);

// The other end of a connection that this process accepted on IPv4
// loopback: the socket of the local process that made it. Inode 0 when the
// peer is not on loopback or the table lists no such socket.
TcpSocketEntry loopbackPeer(const QAbstractSocket& accepted);

// Whether process pid, still running a program file named exeName (ids of
// ended processes come back as other programs), holds the socket with this
// inode.
bool programHoldsSocket(qint64 pid, const QByteArray& exeName, quint64 inode);

} // namespace platform
