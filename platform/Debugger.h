#pragma once

#include <cstddef>

namespace platform {

// Whether a debugger (any tracer) is attached to this process. Only
// async-signal-safe calls: a crash handler may ask.
bool isDebuggerPresent();

// The tracer's process id in the text of /proc/<pid>/status, 0 when it names
// none or the line is missing.
long tracerPidFromStatus(const char* text, std::size_t length);

} // namespace platform
