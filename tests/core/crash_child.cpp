// Crashes on purpose after setting up CrashDumpWriter as its arguments say:
//   crash_child <segv|abort|fpe|bus|ill|overflow> [--folder F] [--null-folder]
//               [--name N] [--null-name] [--suffix S]
// For "segv" it prints the faulting address first ("address 0x...").
#include "core/CrashDumpWriter.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>

namespace {
std::wstring wide(const char* text)
{
    return QString::fromLocal8Bit(text).toStdWString();
}

// Runs off any stack; the volatile buffer keeps frames real, and the bound
// (never reached) keeps the compiler from calling the recursion endless.
volatile int g_depthLimit = 1 << 30;
int recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= g_depthLimit)
        return 0;
    return recurse(depth + 1) + frame[0];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    CrashDumpWriter writer;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--folder" && hasValue)
            writer.setDumpFolder(wide(argv[++i]).c_str());
        else if (arg == "--null-folder")
            writer.setDumpFolder(nullptr);
        else if (arg == "--name" && hasValue)
            writer.setDumpName(wide(argv[++i]).c_str());
        else if (arg == "--null-name")
            writer.setDumpName(nullptr);
        else if (arg == "--suffix" && hasValue)
            writer.setDumpSuffix(wide(argv[++i]).c_str());
        else
            return 2;
    }
    const std::string mode = argv[1];
    if (mode == "segv") {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        std::printf("address %p\n", page);
        std::fflush(stdout);
        return *static_cast<volatile int*>(page);
    }
    if (mode == "abort")
        std::abort();
    if (mode == "overflow")
        return recurse(0);
    const int signo = mode == "fpe" ? SIGFPE : mode == "bus" ? SIGBUS : mode == "ill" ? SIGILL : 0;
    if (signo)
        raise(signo);
    return 3;
}
