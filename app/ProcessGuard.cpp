/*
 * Holds a process to one instance through a named lock, and on a crash signal passes control
 * through crashFilter to writeCrashDump.
 */
#include "app/ProcessGuard.h"

#include "platform/CrashSignals.h"
#include "platform/Debugger.h"
#include "platform/InstanceLock.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

bool checkSingleInstance()
{
    return platform::claimInstanceLock(QStringLiteral("Brevanta_Mutex"));
}

int writeCrashDump(int signo, const siginfo_t* info)
{
    // The relative name as it stands: the folder the process runs in. A
    // planted link is not followed.
    const int fd = open("dump_file.dmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    // Without signal details the record gets a null fault address.
    platform::writeCrashRecord(fd, signo, info ? info->si_addr : nullptr);
    close(fd);
    return 1;
}

int crashFilter(int signo, siginfo_t* info, void*)
{
    if (platform::isDebuggerPresent())
        return 0;
    // A failed dump's -1 becomes 0, the same answer as under a debugger.
    return writeCrashDump(signo, info) == 1 ? 1 : 0;
}

void installCrashFilter()
{
    // The handler receives true only when the dump file was opened.
    platform::installCrashSignalHandler(
        [](int signo, siginfo_t* info, void* context) { return crashFilter(signo, info, context) == 1; });
}
