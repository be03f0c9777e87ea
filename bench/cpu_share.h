#pragma once
// This process's CPU time (utime + stime of /proc/self/stat) over a span,
// as a share of one core; shared by the idle benchmarks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

// Clock ticks; fields 14 and 15, counted after the command name, which may
// hold spaces.
inline long long cpuTicks()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// Prints "<label> <percent> % of a core over <s> s" after measureS seconds
// and ends the event loop.
inline void measureCpuShare(const char* label, int measureS)
{
    auto* clock = new QElapsedTimer;
    clock->start();
    const long long before = cpuTicks();
    QTimer::singleShot(measureS * 1000, [label, clock, before] {
        const long long used = cpuTicks() - before;
        const double seconds = clock->nsecsElapsed() / 1e9;
        const double percent = 100.0 * double(used) / double(sysconf(_SC_CLK_TCK)) / seconds;
        std::printf("%s %.2f %% of a core over %.1f s (%lld ticks)\n", label, percent, seconds, used);
        std::fflush(stdout);
        delete clock;
        QCoreApplication::exit(0);
    });
}
