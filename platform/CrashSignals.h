#pragma once

#include <csignal>
#include <cstddef>

namespace platform {

// Runs inside the signal handler, on its alternate stack: only
// async-signal-safe calls. Returns true when it has reported the crash.
using CrashWriter = bool (*)(int signo, siginfo_t* info, void* context);

// The Linux form of an unhandled-exception filter: SEGV, BUS, ILL, FPE and
// ABRT go to the writer on an alternate stack (a stack overflow still gets
// reported), then the default action is restored and the signal raised
// again, so the process ends as it would have. The last installed writer wins.
bool installCrashSignalHandler(CrashWriter writer);

// Writes "signal <n> at 0x<address>" and a backtrace to fd; async-signal-safe
// once installCrashSignalHandler has run. False when a write failed.
bool writeCrashRecord(int fd, int signo, const void* address);

// Async-signal-safe text helpers for writers: append text, or a decimal
// number with at least minDigits digits, to out[0..capacity) at *length,
// keeping a terminating NUL. False (out unchanged past *length) when it
// does not fit.
bool appendText(char* out, std::size_t capacity, std::size_t* length, const char* text);
bool appendDecimal(char* out, std::size_t capacity, std::size_t* length, unsigned long value, int minDigits);

} // namespace platform
