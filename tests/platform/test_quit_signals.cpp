// SIGINT and SIGTERM as a request to quit: told from the event loop, once;
// the next one has its default action; the earlier handlers come back with
// the watcher's end.
#include "platform/QuitSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

bool handlerIs(int signo, void (*handler)(int))
{
    struct sigaction current = {};
    ::sigaction(signo, nullptr, &current);
    return current.sa_handler == handler;
}

void setHandler(int signo, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signo, &action, nullptr);
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void toldFromTheEventLoop_data();
    void toldFromTheEventLoop();
    void oneWatcherAtATime();
};

void TestQuitSignals::toldFromTheEventLoop_data()
{
    QTest::addColumn<int>("signo");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestQuitSignals::toldFromTheEventLoop()
{
    QFETCH(int, signo);
    // What the process had before: kept apart from what the watcher does.
    setHandler(SIGINT, SIG_IGN);
    setHandler(SIGTERM, SIG_IGN);
    {
        platform::QuitSignals watcher;
        QVERIFY(watcher.isWatching());
        QSignalSpy asked(&watcher, &platform::QuitSignals::quitAsked);
        QCOMPARE(::raise(signo), 0);
        // Nothing from within the handler.
        QCOMPARE(asked.size(), 0);
        QVERIFY(asked.wait(30000));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toInt(), signo);
        // A second one would end the process at once.
        QVERIFY(handlerIs(SIGINT, SIG_DFL));
        QVERIFY(handlerIs(SIGTERM, SIG_DFL));
    }
    QVERIFY(handlerIs(SIGINT, SIG_IGN));
    QVERIFY(handlerIs(SIGTERM, SIG_IGN));
    setHandler(SIGINT, SIG_DFL);
    setHandler(SIGTERM, SIG_DFL);
}

void TestQuitSignals::oneWatcherAtATime()
{
    platform::QuitSignals first;
    QVERIFY(first.isWatching());
    {
        platform::QuitSignals second;
        QVERIFY(!second.isWatching());
    }
    // The second one's end leaves the first one's handlers in place.
    QVERIFY(!handlerIs(SIGTERM, SIG_DFL));
    QSignalSpy asked(&first, &platform::QuitSignals::quitAsked);
    QCOMPARE(::raise(SIGTERM), 0);
    QVERIFY(asked.wait(30000));
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "test_quit_signals.moc"
