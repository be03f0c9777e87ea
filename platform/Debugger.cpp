/*
 * Reads this process's status text from /proc into a stack buffer and looks there for a tracer's
 * process id. The parser is separate and takes any such text, which need not end in a NUL. When
 * the file can't be opened, the answer is no debugger.
 */
#include "platform/Debugger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

long tracerPidFromStatus(const char* text, std::size_t length)
{
    static const char kKey[] = "TracerPid:";
    const std::size_t keyLength = sizeof kKey - 1;
    for (std::size_t line = 0; line < length;) {
        // Compared only at the start of a line; "TracerPid:", a tab and "1234" give 1234.
        if (length - line > keyLength && std::memcmp(text + line, kKey, keyLength) == 0) {
            std::size_t at = line + keyLength;
            while (at < length && (text[at] == ' ' || text[at] == '\t'))
                ++at;
            long pid = 0;
            for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at) {
                // Tested before multiplying, so the value stays at or below 1000000009 and fits a
                // 32-bit long.
                if (pid > 100000000L)
                    return 0;
                pid = pid * 10 + (text[at] - '0');
            }
            return pid;
        }
        const void* end = std::memchr(text + line, '\n', length - line);
        if (!end)
            break;
        line = static_cast<std::size_t>(static_cast<const char*>(end) - text) + 1;
    }
    return 0;
}

bool isDebuggerPresent()
{
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    std::size_t length = 0;
    // One read may return less than asked; text beyond 4096 bytes is left unread.
    while (length < sizeof buffer) {
        const ssize_t n = read(fd, buffer + length, sizeof buffer - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        length += static_cast<std::size_t>(n);
    }
    close(fd);
    return tracerPidFromStatus(buffer, length) != 0;
}

} // namespace platform
