// Claims the single-instance lock and says whether it got it: "held" (exit 0)
// or "refused" (exit 1). With "stay", one that holds it keeps it until its
// standard input ends.
#include "platform/InstanceLock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool held = platform::claimInstanceLock(QStringLiteral("Brevanta_Mutex"));
    std::printf("%s\n", held ? "held" : "refused");
    std::fflush(stdout);
    if (held && argc > 1 && std::strcmp(argv[1], "stay") == 0) {
        char buffer[64];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    }
    return held ? 0 : 1;
}
