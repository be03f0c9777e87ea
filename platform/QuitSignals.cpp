/*
 * Carries SIGINT and SIGTERM out of the signal handler and into the event loop through a pipe. The
 * pipe and the earlier actions are globals because a handler is given no object to work on. The
 * pipe has to exist before the handlers are installed and until they are taken out again, which
 * fixes the order in constructor and destructor.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_earlier[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void restoreDefaults()
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signo : kSignals)
        ::sigaction(signo, &fallback, nullptr);
}

// Async-signal-safe calls only.
void onQuitSignal(int signo)
{
    // The handler can interrupt code that is about to look at errno, so its value is put back at
    // the end.
    const int saved = errno;
    restoreDefaults();
    const unsigned char number = static_cast<unsigned char>(signo);
    ssize_t written;
    do
        written = ::write(g_pipe[1], &number, 1);
    while (written < 0 && errno == EINTR);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Each signal is blocked while the other's handler runs, so the two cannot nest.
    for (int signo : kSignals)
        sigaddset(&action.sa_mask, signo);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &action, &g_earlier[i]);
    m_watching = true;
}

QuitSignals::~QuitSignals()
{
    // A watcher that never took hold must leave alone the pipe and handlers of the one that did.
    if (!m_watching)
        return;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &g_earlier[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::readPipe()
{
    unsigned char number = 0;
    int first = 0;
    // The pipe is non-blocking, so this ends once it is empty; if several numbers wait, the first
    // one is reported.
    while (::read(g_pipe[0], &number, 1) == 1)
        if (!first)
            first = number;
    if (first)
        emit quitAsked(first);
}

} // namespace platform
