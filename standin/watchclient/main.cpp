// Stand-in for the local watcher's companion program, built under the companion's
// own file name. What it does comes from the environment:
//   LUMORA_WATCH_LOG          file that gets one line per event:
//                             "started\t<pid>\t<argv[0]>", "received\t<pid>\t<bytes>",
//                             "unreachable\t<pid>"
//   LUMORA_WATCH_MODE         stay (default): keeps running until ended;
//                             exit: ends right after its start is logged
//   LUMORA_WATCH_PORT_FILE    file that will hold the watcher's port: once it
//                             does, the companion connects to 127.0.0.1 there
//                             and reads until the watcher closes
//   LUMORA_WATCH_CONNECTIONS  that many connections, all opened before any is read
//   LUMORA_WATCH_BIND         IPv4 address its connections come from
// It ends on its own after five minutes, so a failed test leaves no stray.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

void logLine(const std::string& line)
{
    const char* path = std::getenv("LUMORA_WATCH_LOG");
    if (!path || !*path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string whole = line + "\n";
    // One write per line: lines of companions running side by side never mix.
    const ssize_t written = write(fd, whole.data(), whole.size());
    (void)written;
    close(fd);
}

void pause20ms()
{
    const timespec step{0, 20 * 1000 * 1000};
    nanosleep(&step, nullptr);
}

int readPort(const char* portFile)
{
    for (int tries = 0; tries < 6000; ++tries, pause20ms()) {
        FILE* file = std::fopen(portFile, "r");
        if (!file)
            continue;
        int port = 0;
        const bool read = std::fscanf(file, "%d", &port) == 1;
        std::fclose(file);
        if (read && port > 0 && port < 65536)
            return port;
    }
    return 0;
}

int connectTo(int port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const char* bind_ = std::getenv("LUMORA_WATCH_BIND");
    for (int tries = 0; tries < 3000; ++tries, pause20ms()) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (bind_ && *bind_) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            if (inet_pton(AF_INET, bind_, &from.sin_addr) != 1
                || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
                close(fd);
                return -1;
            }
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
            return fd;
        close(fd);
    }
    return -1;
}

std::string readAll(int fd)
{
    const timeval limit{60, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    return text;
}

} // namespace

int main(int, char** argv)
{
    alarm(300);
    const std::string pid = std::to_string(getpid());
    logLine("started\t" + pid + "\t" + argv[0]);
    const char* mode = std::getenv("LUMORA_WATCH_MODE");
    if (mode && std::strcmp(mode, "exit") == 0)
        return 0;

    const char* portFile = std::getenv("LUMORA_WATCH_PORT_FILE");
    if (portFile && *portFile) {
        const int port = readPort(portFile);
        const char* count = std::getenv("LUMORA_WATCH_CONNECTIONS");
        const int connections = count ? std::atoi(count) : 1;
        std::vector<int> sockets;
        for (int i = 0; i < connections; ++i) {
            const int fd = port ? connectTo(port) : -1;
            if (fd < 0)
                logLine("unreachable\t" + pid);
            else
                sockets.push_back(fd);
        }
        for (const int fd : sockets) {
            logLine("received\t" + pid + "\t" + readAll(fd));
            close(fd);
        }
    }
    for (;;)
        pause();
}
