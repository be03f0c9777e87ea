// The client's entry function, started by the process tests, with what a
// test may set from the environment:
//   LUMORA_TEST_ORIGIN    the service origin (the test's stand-in)
//   LUMORA_TEST_CA_FILE   a CA certificate to trust (the stand-in's)
//   LUMORA_TEST_AT_START  once the window shows: "segv" (a real fault),
//                         "abort", "end:<status>" (the program's own ending), or
//                         "tray" (hidden to the tray; it prints "in tray", and
//                         "shown again" when the window next shows), or
//                         "translucent" (shows a translucent pop-up with a clear
//                         margin; prints "pop-up cut to its panel" or
//                         "pop-up whole"), or "session" (signs in by phone,
//                         asks for a machine of the standard zone and prints
//                         "connecting", then "billed <bill number>" once the
//                         bill has begun)
//   LUMORA_TEST_STREAM_CLIENT  the streaming program a session starts
//   LUMORA_TEST_QUIT_WAIT_MS   the quit's wait for its requests
// It prints "window shown" when the window is up, then whether high-DPI
// scaling is on.
#include "app/Entry.h"
#include "mainwindow/Brevanta.h"

#include "core/AsynMgr.h"
#include "core/ProcessEnd.h"
#include "session/StreamClientProgram.h"
#include "tests/support/PhoneSignIn.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

namespace {

class ShowReporter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            std::printf("shown again\n");
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }
};

void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// The road a user takes to a billed session, without the boxes that would
// ask on the way: the phone sign-in, then the machine for the standard zone.
void startSession(Brevanta& window)
{
    if (!qEnvironmentVariableIsEmpty("LUMORA_TEST_STREAM_CLIENT"))
        setStreamClientProgramForTesting(qEnvironmentVariable("LUMORA_TEST_STREAM_CLIENT"));
    bool waitOk = false;
    const int quitWait = qEnvironmentVariableIntValue("LUMORA_TEST_QUIT_WAIT_MS", &waitOk);
    if (waitOk)
        window.quitWaitMs = quitWait;
    pressPhoneSignIn(window);

    auto* step = new QTimer(&window);
    QObject::connect(step, &QTimer::timeout, &window, [&window, step, asked = false]() mutable {
        auto* state = qob::AsynMgr::instance();
        if (!asked) {
            if (!state->isLoggedIn() || window.zoneProductIds[0] == 0)
                return;
            state->setProductId(window.zoneProductIds[0]);
            asked = window.startMachineRequest(QStringLiteral("1"));
            if (asked)
                say("connecting");
            return;
        }
        if (state->isConnected() && !state->billNo().isEmpty()) {
            step->stop();
            say("billed " + state->billNo().toLatin1());
        }
    });
    step->start(50);
}

} // namespace

int main(int argc, char** argv)
{
    app::EntryOptions options;
    options.serviceOrigin = qEnvironmentVariable("LUMORA_TEST_ORIGIN");
    options.caFile = qEnvironmentVariable("LUMORA_TEST_CA_FILE");
    const QByteArray atStart = qgetenv("LUMORA_TEST_AT_START");
    options.beforeEventLoop = [atStart](Brevanta& window) {
        std::printf("window shown\nhigh-dpi scaling %s\n",
                    QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling) ? "on" : "off");
        std::fflush(stdout);
        if (atStart == "segv") {
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        } else if (atStart == "abort") {
            std::abort();
        } else if (atStart == "tray") {
            window.on_mian_minimize();
            window.installEventFilter(new ShowReporter(&window));
            std::printf("in tray\n");
            std::fflush(stdout);
        } else if (atStart == "translucent") {
            auto* popup = new QWidget(&window, Qt::FramelessWindowHint | Qt::Tool);
            popup->setAttribute(Qt::WA_TranslucentBackground);
            auto* layout = new QVBoxLayout(popup);
            layout->setContentsMargins(30, 30, 30, 30);
            auto* panel = new QWidget;
            panel->setStyleSheet(QStringLiteral("background: #2e2c27;"));
            layout->addWidget(panel);
            popup->resize(200, 150);
            popup->show();
            std::printf("pop-up %s\n", popup->mask().isEmpty() ? "whole" : "cut to its panel");
            std::fflush(stdout);
        } else if (atStart == "session") {
            startSession(window);
        } else if (atStart.startsWith("end:")) {
            endProcess(atStart.mid(4).toInt());
        }
    };
    return app::runEntry(argc, argv, options);
}
