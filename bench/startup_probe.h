#pragma once

// Shared by the two programs the start-up benchmark compares. Watches a
// window: once its first frame is painted it prints "paint <ns>"
// (CLOCK_MONOTONIC, the clock the driver reads before it starts the
// process); after a quiet
// spell it prints "rss <kB>" (the resident size once idle) and ends.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>

class StartupProbe : public QObject
{
public:
    explicit StartupProbe(int idleMs)
        : m_idleMs(idleMs)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Stamped once the event loop is back: the whole first frame,
            // children included, has been painted and flushed by then.
            QTimer::singleShot(0, [] {
                timespec now;
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
            });
            QTimer::singleShot(m_idleMs, [] {
                std::printf("rss %lld\n", residentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

    int m_idleMs;
    bool m_painted = false;
};

// The quiet spell in milliseconds: the first argument, else two seconds.
inline int idleMsFromArguments(int argc, char** argv)
{
    const int ms = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    return ms > 0 ? ms : 2000;
}
