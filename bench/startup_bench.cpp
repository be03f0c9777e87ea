// Start-up benchmark: the client against a bare Qt Widgets window of the same
// size. Runs the two in turn, each in a fresh process with fresh settings,
// and prints the median time from process start to the first painted window,
// the median resident memory once idle, and the client/bare ratios.
// Usage: startup_bench [runs per program, default 10] [idle ms, default 2000]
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
    const int runs = std::max(1, args.value(1, QStringLiteral("10")).toInt());
    const int idleMs = std::max(100, args.value(2, QStringLiteral("2000")).toInt());
    QTextStream out(stdout);

    std::vector<double> clientMs, bareMs;
    std::vector<long long> clientKb, bareKb;
    // Alternating, so that a machine growing busier or quieter affects both alike.
    for (int i = 0; i < runs; ++i) {
        for (const bool client : {true, false}) {
            const QString program = client ? QStringLiteral(STARTUP_CLIENT) : QStringLiteral(STARTUP_BARE);
            const Sample s = runOnce(program, idleMs);
            if (s.ms < 0 || s.rssKb < 0) {
                out << "run " << i + 1 << (client ? " client" : " bare") << ": no window painted\n";
                return 1;
            }
            (client ? clientMs : bareMs).push_back(s.ms);
            (client ? clientKb : bareKb).push_back(s.rssKb);
            out << "run " << i + 1 << (client ? " client" : " bare  ") << ": first paint " << QString::number(s.ms, 'f', 1)
                << " ms, idle resident " << s.rssKb << " kB\n";
            out.flush();
        }
    }
    const double cMs = median(clientMs), bMs = median(bareMs);
    const double cKb = median(clientKb), bKb = median(bareKb);
    out << "\nmedians over " << runs << " runs each\n";
    out << "  first paint:   client " << QString::number(cMs, 'f', 1) << " ms, bare " << QString::number(bMs, 'f', 1)
        << " ms, ratio " << QString::number(cMs / bMs, 'f', 2) << " (aim: at most 1.5)\n";
    out << "  idle resident: client " << QString::number(cKb / 1024, 'f', 1) << " MB, bare "
        << QString::number(bKb / 1024, 'f', 1) << " MB, ratio " << QString::number(cKb / bKb, 'f', 2)
        << " (aim: at most 1.3)\n";
    return 0;
}
