#pragma once

#include <csignal>

// True when this process is the only instance of the client in the user's
// session (it then holds the instance lock until it ends), false when another
// one runs.
bool checkSingleInstance();

// The crash filter: 0 when a debugger is attached (nothing is written, the
// crash goes on as it would have), else 1 when the dump was written and 0
// when it could not be. Runs inside the signal handler.
int crashFilter(int signo, siginfo_t* info, void* context);

// Writes "dump_file.dmp" into the current folder, replacing an older one:
// a record of the signal, the faulting address and a backtrace, with
// async-signal-safe calls only. 1 when the file was made, -1 when it could not
// be created.
int writeCrashDump(int signo, const siginfo_t* info);

// Installs crashFilter for SEGV, BUS, ILL, FPE and ABRT.
void installCrashFilter();
