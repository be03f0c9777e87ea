// The client signed in and left at rest: the share of one core it uses.
//   idle_cpu <origin> <ca file> [settle s] [measure s]
// Starts the client's own entry against the stand-in service at <origin>,
// signs in by phone, waits for the settle time, then reads the process's CPU
// time (utime + stime of /proc/<pid>/stat) over the measured span and prints
// "idle_cpu <percent> % of a core over <s> s". bench/idle_cpu.sh runs it.
#include "cpu_share.h"

#include "app/Entry.h"
#include "sign_in.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: idle_cpu <origin> <ca file> [settle s] [measure s]\n");
        return 2;
    }
    const int settleS = argc > 3 ? atoi(argv[3]) : 10;
    const int measureS = argc > 4 ? atoi(argv[4]) : 30;
    app::EntryOptions options;
    options.serviceOrigin = QString::fromLocal8Bit(argv[1]);
    options.caFile = QString::fromLocal8Bit(argv[2]);
    options.beforeEventLoop = [settleS, measureS](Brevanta& window) {
        QTimer::singleShot(0, &window, [&window, settleS, measureS] {
            signInByPhone(window, "idle_cpu", [settleS, measureS] {
                std::printf("signed in; settling %d s\n", settleS);
                std::fflush(stdout);
                QTimer::singleShot(settleS * 1000, [measureS] { measureCpuShare("idle_cpu", measureS); });
            });
        });
    };
    int qtArgc = 1;
    return app::runEntry(qtArgc, argv, options);
}
