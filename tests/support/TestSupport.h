#pragma once

#include "StandIn.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <memory>

class Brevanta;

namespace testsupport {

// Starts the stand-in service on 127.0.0.1 (port 0), trusts its CA in the
// default TLS configuration (never by ignoring errors) and points the web API
// client and the push channel at it. A stand-in that does not start fails the test that asked.
class ServiceFixture
{
public:
    // Lets the replies still on their way finish first: a reply that the
    // network thread still works on while the program ends can crash it.
    ~ServiceFixture();
    // On a thread of its own, the stand-in's work (its TLS, the pictures it
    // encodes) is not counted in the holds of the test's GUI thread.
    enum class Thread
    {
        Test,
        OwnThread
    };
    bool start(Thread thread = Thread::Test);
    standin::StandIn& service() { return *m_service; }
    QString error() const { return m_error; }
    // Sends a request that nothing under test sends and whose reply no handler
    // takes; once it and every reply not held stalled are in, the requests
    // sent before it have arrived.
    bool marker();
    // The marker, then the request log emptied.
    bool settle();
    // Whether a request for the path, or for any of the paths, arrived
    // before a marker sent now: the stand-in records a request only when its
    // reply is made, on this thread, so a log read without the marker says
    // nothing. The marker's own request is not counted.
    bool nothingSentTo(const QByteArray& path);
    bool nothingSentToAny(const QByteArrayList& paths);
    // The same for every path.
    bool nothingSent();
    // For another stand-in, which the marker does not reach: once every
    // reply before the marker's is in, its requests have arrived too.
    bool nothingSentTo(const standin::StandIn& other);

private:
    std::unique_ptr<standin::StandIn> m_service;
    std::unique_ptr<QThread> m_thread;
    QString m_error;
};

// While one lives, the client's own debug lines (its "lumora.*" categories
// and the default one) are on, whatever the logging rules say, those of
// QT_LOGGING_RULES included. Nests.
class ClientDebugOn
{
public:
    ClientDebugOn();
    ~ClientDebugOn();
    ClientDebugOn(const ClientDebugOn&) = delete;
    ClientDebugOn& operator=(const ClientDebugOn&) = delete;
};

// Collects every message of the debug stream while it lives, debug level of
// the client's own categories included (ClientDebugOn); Qt's own debug lines,
// on when the logging rules say so, are left out. Captures nest: an inner one
// sees the messages from its own start (or clear()), the outer one keeps
// seeing all.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    QStringList messages() const;
    bool contains(const QString& text) const;
    void clear();

private:
    ClientDebugOn m_debugOn;
    // Index of this capture's first message in the shared list.
    int m_first = 0;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

// A port on 127.0.0.1 whose queue of connections not yet taken is full: a
// connection to it is neither refused nor made, it stays pending.
class PendingPort
{
public:
    PendingPort();
    ~PendingPort();
    PendingPort(const PendingPort&) = delete;
    PendingPort& operator=(const PendingPort&) = delete;
    bool isValid() const { return m_port != 0; }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

// An IPv4 address (host 1 to 254 of its network) that is routed but never
// answers. Only inside the network namespace that support/run_in_netns.sh
// makes, which names the network in LUMORA_UNANSWERED_NET; empty elsewhere,
// where a packet to it would leave the machine.
QString unansweredAddress(int host);

// The non-empty lines of a text file; none when it cannot be read.
QStringList fileLines(const QString& path);

// Shell lines that write what printf makes of its arguments into marker, and
// only then give it that name: a test that reads the file as soon as it is
// there never finds it half written.
QByteArray shellRecord(const QByteArray& printfArguments, const QString& marker);

// Opens the window's phone log-in and signs in as the stand-in's user: its
// phone number, picture code and SMS code, the agreement ticked. False when
// the window made no log-in dialog; the reply's effects are the caller's.
bool pressPhoneLogIn(Brevanta* window);

// In place of ending the process (setProcessEndFunction): the statuses it
// was asked to end with, in order.
QList<int>& processEndings();
void recordProcessEnding(int status);

// The earliest a coarse timer of `ms` may fire as a test's clock sees it: Qt
// lets it fire up to 5 % early, and the timer and the clock each count whole
// milliseconds.
inline qint64 coarseTimerEarliest(qint64 ms)
{
    return ms * 95 / 100 - 2;
}

// Where a widget is on the screen, a window or a child alike.
inline QRect screenRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

// The most memory this process held at once since the watch began, above
// what it held at the start (Linux: the peak resident size is reset).
class PeakMemoryWatch
{
public:
    PeakMemoryWatch();
    bool valid() const { return m_valid; }
    qint64 growthKb() const;
    // The most this process held at once since the watch began.
    qint64 peakKb() const;

private:
    qint64 m_startKb = 0;
    bool m_valid = false;
};

// This process's resident size now (VmRSS), in kB.
qint64 residentKb();

// What AddressSanitizer keeps of freed blocks to catch late uses (its
// quarantine, 256 MB unless told otherwise) stays resident; 0 in a plain
// build, where memory bounds are measured as they are.
qint64 sanitizerHeldBackKb();

} // namespace testsupport
