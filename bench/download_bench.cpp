// The update download of a large installer, as the client runs it.
//   download_bench <origin> <ca file> <program folder>
// Starts the client's own entry against the stand-in service, whose version
// record announces a forced update; presses "立即更新" on the notice, and
// from the moment the package's request leaves until the installer has been
// started prints the longest holds of the GUI thread (the largest gap between
// the ticks of a 5 ms timer) until the first piece of the body, while the
// body arrives and from its end to the installer's start, the resident
// memory at the start and its peak growth, and the time taken. The installer
// is a script that ends at once.
//   download_bench digest <bytes> <prefix file>
// Prints the SHA-256 of the stand-in's generated body of that length that
// begins with the prefix file's bytes, for the version record.
// bench/download_bench.sh builds both and runs them.
#include "StandIn.h"

#include "app/Entry.h"
#include "core/ProcessEnd.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "ui_UpdateboxDialog.h"
#include "update/UpdateDialog.h"
#include "update/UpdateboxDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

long long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// From the package's request to the installer's start.
struct Measure
{
    bool running = false;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    // A gap counts for the phase under way when it ends.
    enum Phase
    {
        Requested,
        Arriving,
        Ended,
        Phases
    };
    int phase = Requested;
    qint64 longestHoldMs[Phases] = {0, 0, 0};
    long long startKb = 0;
    QTimer ticks;
    // How long the dialog took over one piece: written and counted.
    QElapsedTimer piece;
    qint64 longestPieceMs = 0;
    int pieces = 0;

    void tick()
    {
        const qint64 now = clock.elapsed();
        longestHoldMs[phase] = std::max(longestHoldMs[phase], now - lastTick);
        lastTick = now;
    }
    void enter(Phase next)
    {
        if (!running || phase >= next)
            return;
        tick();
        phase = next;
    }

    void start()
    {
        // The peak resident size counts from here (Linux: "5" resets it).
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close();
        startKb = statusKb("VmRSS:");
        running = true;
        clock.start();
        lastTick = 0;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [this] { tick(); });
        ticks.start(5);
    }

    void report(const char* outcome)
    {
        tick();
        const long long peakKb = statusKb("VmHWM:");
        std::printf("download: %s after %.1f s\n", outcome, clock.elapsed() / 1000.0);
        std::printf(
            "  longest GUI hold: %lld ms until the first piece (the dialog shown), %lld ms while the body "
            "arrived, %lld ms from its end to the start\n",
            static_cast<long long>(longestHoldMs[Requested]), static_cast<long long>(longestHoldMs[Arriving]),
            static_cast<long long>(longestHoldMs[Ended]));
        std::printf("  pieces: %d, the longest taken in %lld ms\n", pieces,
                    static_cast<long long>(longestPieceMs));
        std::printf("  resident at the start: %lld MB, peak: %lld MB, growth: %lld MB\n", startKb / 1024,
                    peakKb / 1024, (peakKb - startKb) / 1024);
        std::fflush(stdout);
    }
};

Measure g_measure;

// The update dialog ends the process once the installer has started.
void installerStarted(int status)
{
    g_measure.report(status == 0 ? "installer started" : "ended");
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "digest") == 0) {
        QFile prefix(QString::fromLocal8Bit(argv[3]));
        if (!prefix.open(QIODevice::ReadOnly))
            return 1;
        std::printf("%s\n", standin::generatedSha256(atoll(argv[2]), prefix.readAll()).toHex().constData());
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: download_bench <origin> <ca file> <program folder>\n"
                             "       download_bench digest <bytes> <prefix file>\n");
        return 2;
    }
    qob::UpdateDialog::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    setProcessEndFunction(installerStarted);
    app::EntryOptions options;
    options.serviceOrigin = QString::fromLocal8Bit(argv[1]);
    options.caFile = QString::fromLocal8Bit(argv[2]);
    options.beforeEventLoop = [](Brevanta& window) {
        auto* http = qob::HttpMgr::instance();
        QObject::connect(http, &qob::HttpMgr::requestSent, &window, [](qob::MessageCatetory category) {
            if (category != qob::MsgFileDownload || g_measure.running)
                return;
            g_measure.start();
            // Once the dialog has connected its own receiver: this one runs after it.
            QTimer::singleShot(0, [] {
                QObject::connect(qob::HttpMgr::instance(), &qob::HttpMgr::fileData, [] {
                    g_measure.longestPieceMs = std::max(g_measure.longestPieceMs, g_measure.piece.elapsed());
                    ++g_measure.pieces;
                });
            });
        });
        // Connected before the dialog's own receivers: the work a piece or the
        // end sets off counts for its phase.
        QObject::connect(http, &qob::HttpMgr::fileData, &window, [] {
            g_measure.enter(Measure::Arriving);
            g_measure.piece.start();
        });
        QObject::connect(http, &qob::HttpMgr::handleMessage, &window, [](qob::MessageCatetory category) {
            if (category == qob::MsgFileDownload)
                g_measure.enter(Measure::Ended);
        });
        QObject::connect(http, &qob::HttpMgr::errorMessage, &window,
                         [](qob::MessageCatetory category, const QString& text) {
                             if (category != qob::MsgFileDownload)
                                 return;
                             std::fprintf(stderr, "download failed: %s\n", qPrintable(text));
                             g_measure.report("failed");
                             std::_Exit(1);
                         });
        // The notice is a modal loop of its own: it is answered from a timer.
        auto* answer = new QTimer(&window);
        QObject::connect(answer, &QTimer::timeout, &window, [&window] {
            if (auto* notice = qobject_cast<qob::UpdateboxDialog*>(QApplication::activeModalWidget()))
                notice->ui->pushButton->click();
            if (window.updateDialog && window.updateDialog->isHidden() && g_measure.running) {
                std::fprintf(stderr, "download refused\n");
                g_measure.report("refused");
                std::_Exit(1);
            }
        });
        answer->start(50);
        QTimer::singleShot(600000, &window, [] {
            std::fprintf(stderr, "download_bench: no end within 600 s\n");
            std::_Exit(1);
        });
    };
    int qtArgc = 1;
    return app::runEntry(qtArgc, argv, options);
}
