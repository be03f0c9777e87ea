/*
 * Catches fatal signals on a separate stack, hands them to one installed writer, and then lets the
 * default action end the process. Installing prepares everything that could allocate, so that the
 * handler itself needs only static state: the stack buffer and the writer pointer. The record and
 * text helpers are meant to be called from that writer and work on local buffers.
 */
#include "platform/CrashSignals.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAltStackBytes = std::size_t{64} * 1024;
// Static storage, so the handler still has room to run when the normal stack is used up.
alignas(16) char g_altStack[kAltStackBytes];
volatile CrashWriter g_writer = nullptr;

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // A write may take only part of the data, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void onCrashSignal(int signo, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (CrashWriter writer = g_writer)
        writer(signo, info, context);
    // The default action ends the process as if we had never been here.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signo, &dfl, nullptr);
    errno = savedErrno;
    // The signal is blocked while its handler runs, so this one stays pending and takes the
    // default action once the handler returns.
    raise(signo);
}
} // namespace

bool appendText(char* out, std::size_t capacity, std::size_t* length, const char* text)
{
    const std::size_t add = std::strlen(text);
    // The extra 1 is the NUL: with capacity 8 and length 5, two characters fit and three are
    // refused.
    if (*length + add + 1 > capacity)
        return false;
    std::memcpy(out + *length, text, add);
    *length += add;
    out[*length] = '\0';
    return true;
}

bool appendDecimal(char* out, std::size_t capacity, std::size_t* length, unsigned long value, int minDigits)
{
    char digits[24];
    int count = 0;
    // Digits come out lowest first and are reversed below. The loop body runs at least once, so 0
    // gives "0"; 7 with minDigits 3 gives "007".
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 20);
    while (count < minDigits && count < 20)
        digits[count++] = '0';
    char text[24];
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = '\0';
    return appendText(out, capacity, length, text);
}

bool writeCrashRecord(int fd, int signo, const void* address)
{
    // The appends go unchecked because the longest record, with 64-bit pointers, needs 62 bytes.
    char line[96];
    std::size_t length = 0;
    line[0] = '\0';
    appendText(line, sizeof line, &length, "signal ");
    appendDecimal(line, sizeof line, &length, static_cast<unsigned long>(signo), 1);
    appendText(line, sizeof line, &length, " at 0x");
    char hex[2 * sizeof(void*) + 1];
    auto value = reinterpret_cast<std::uintptr_t>(address);
    // Fills from the last digit to the first, which keeps leading zeros: an 8-byte pointer gives
    // 16 digits.
    for (int i = static_cast<int>(sizeof hex) - 2; i >= 0; --i, value >>= 4)
        hex[i] = "0123456789abcdef"[value & 0xf];
    hex[sizeof hex - 1] = '\0';
    appendText(line, sizeof line, &length, hex);
    appendText(line, sizeof line, &length, "\nbacktrace:\n");
    if (!writeAll(fd, line, length))
        return false;
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor, without the allocation backtrace_symbols would make.
    backtrace_symbols_fd(frames, count, fd);
    return true;
}

bool installCrashSignalHandler(CrashWriter writer)
{
    // backtrace() loads its unwinder on first use, which allocates: do that now.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_altStack;
    stack.ss_size = kAltStackBytes;
    if (sigaltstack(&stack, nullptr) != 0)
        return false;

    // Set before the handlers, so a crash during installation already finds its writer.
    g_writer = writer;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    // The call stands before "&& ok" so that one refused signal does not stop the others from
    // being installed.
    for (int signo : kSignals)
        ok = sigaction(signo, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace platform
