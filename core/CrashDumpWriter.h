#pragma once

#include <csignal>
#include <cstddef>

// A crash reporter with its own file naming: constructing it installs the
// crash handler for the whole process, and a crash writes a record into
//   <folder><application>_<dump name>_<suffix>_<nnnn>.dmp
// numbered from 0001, never reusing an existing file. The settings are
// process-wide (the handler is a plain function) and meant to be set at
// start-up, before any crash can happen.
class CrashDumpWriter
{
public:
    CrashDumpWriter();
    // The handler stays installed for the rest of the process.
    ~CrashDumpWriter() = default;

    // A null argument is ignored.
    static void setDumpName(const wchar_t* name);
    static void setDumpSuffix(const wchar_t* suffix);
    // A null argument goes back to the executable's folder. Used unchanged
    // as a prefix, so it should end with '/'.
    static void setDumpFolder(const wchar_t* folder);

    // The handler's work, inside the signal handler: 1 when the record was
    // written, else 0.
    static long handleException(int signo, siginfo_t* info, void* context);

    // Path of dump number n into out; false when it does not fit in capacity.
    static bool dumpPath(char* out, std::size_t capacity, const char* folder, const char* application,
                         const char* dumpName, const char* suffix, int n);

    static constexpr int kLastNumber = 9999;
};
