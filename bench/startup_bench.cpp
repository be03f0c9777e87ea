// Start-up benchmark: the client against a bare Qt Widgets window of the same
// size, bare and with the GL contexts shared (as the client must have them).
// Runs the three in turn, each in a fresh process with fresh settings, and
// prints the median time from process start to the first painted window, the
// median resident memory once idle, and the client's ratios to each baseline.
// Usage: startup_bench [runs per program, default 9] [idle ms, default 2000]
// Needs an X display (run it under xvfb-run; see startup_bench.sh).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

struct Sample
{
    double ms = -1;
    long long rssKb = -1;
};

long long monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Sample runOnce(const QString& program, int idleMs)
{
    QTemporaryDir home;
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(home.path() + QStringLiteral("/tmp"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", home.path() + QStringLiteral("/config"));
    env.insert("TMPDIR", home.path() + QStringLiteral("/tmp"));
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.setStandardErrorFile(QProcess::nullDevice());
    const long long started = monotonicNs();
    process.start(program, QStringList{QString::number(idleMs)});
    Sample sample;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return sample;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("paint "))
            sample.ms = (line.mid(6).toLongLong() - started) / 1e6;
        else if (line.startsWith("rss "))
            sample.rssKb = line.mid(4).toLongLong();
    }
    return sample;
}

template <typename T>
double median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int runs = std::max(1, args.value(1, QStringLiteral("9")).toInt());
    const int idleMs = std::max(100, args.value(2, QStringLiteral("2000")).toInt());
    QTextStream out(stdout);

    struct Program
    {
        const char* name;
        QString path;
        std::vector<double> ms;
        std::vector<long long> kb;
    };
    Program programs[] = {{"client", QStringLiteral(STARTUP_CLIENT), {}, {}},
                          {"bare", QStringLiteral(STARTUP_BARE), {}, {}},
                          {"bare, shared GL", QStringLiteral(STARTUP_BARE_SHARED), {}, {}}};
    // Alternating, so that a machine growing busier or quieter affects all alike.
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs) {
            const Sample s = runOnce(program.path, idleMs);
            if (s.ms < 0 || s.rssKb < 0) {
                out << "run " << i + 1 << ' ' << program.name << ": no window painted\n";
                return 1;
            }
            program.ms.push_back(s.ms);
            program.kb.push_back(s.rssKb);
            out << "run " << i + 1 << ' ' << program.name << ": first paint " << QString::number(s.ms, 'f', 1)
                << " ms, idle resident " << s.rssKb << " kB\n";
            out.flush();
        }
    }
    const double cMs = median(programs[0].ms), cKb = median(programs[0].kb);
    out << "\nmedians over " << runs << " runs each\n";
    out << "  client: first paint " << QString::number(cMs, 'f', 1) << " ms, idle resident "
        << QString::number(cKb / 1024, 'f', 1) << " MB\n";
    for (int b = 1; b < 3; ++b) {
        const double bMs = median(programs[b].ms), bKb = median(programs[b].kb);
        out << "  " << programs[b].name << ": first paint " << QString::number(bMs, 'f', 1)
            << " ms, idle resident " << QString::number(bKb / 1024, 'f', 1) << " MB; client ratio "
            << QString::number(cMs / bMs, 'f', 2) << " in time, " << QString::number(cKb / bKb, 'f', 2)
            << " in memory\n";
    }
    out << "  aim, against the bare window with shared GL: at most 1.4 in time, 1.3 in memory\n";
    return 0;
}
