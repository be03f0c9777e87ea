// Whether a debugger is attached, read from the process status the way the
// crash filter reads it inside its signal handler.
#include "platform/Debugger.h"

#include <QtTest>

class TestDebugger : public QObject
{
    Q_OBJECT

private slots:
    void tracerOfStatusText_data();
    void tracerOfStatusText();
    void notTracedHere();
};

void TestDebugger::tracerOfStatusText_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<long>("tracer");
    QTest::newRow("not traced") << QByteArray("Name:\tlumora\nState:\tR (running)\nTracerPid:\t0\nUid:\t0\n")
                                << 0L;
    QTest::newRow("traced") << QByteArray("Name:\tlumora\nTracerPid:\t4711\nUid:\t0\n") << 4711L;
    // The key sits at offset 0 and no newline follows the digits, so both ends of the text must
    // serve as line ends.
    QTest::newRow("first line") << QByteArray("TracerPid:\t12") << 12L;
    QTest::newRow("spaces") << QByteArray("PPid:\t1\nTracerPid:   88\n") << 88L;
    QTest::newRow("no such line") << QByteArray("Name:\tlumora\nPid:\t77\n") << 0L;
    // The key counts only at the start of a line: matching it inside the Name line would give 5
    // instead of 0.
    QTest::newRow("key inside another line") << QByteArray("Name:\tTracerPid: 5\nTracerPid:\t0\n") << 0L;
    QTest::newRow("cut after the key") << QByteArray("Name:\tx\nTracerPid:") << 0L;
    QTest::newRow("empty") << QByteArray() << 0L;
    // Twenty digits overflow a 64-bit long, whose largest value has nineteen; the answer expected
    // is 0, not a clamped or wrapped number.
    QTest::newRow("absurd number") << QByteArray("TracerPid:\t99999999999999999999\n") << 0L;
}

void TestDebugger::tracerOfStatusText()
{
    QFETCH(QByteArray, status);
    QFETCH(long, tracer);
    QCOMPARE(platform::tracerPidFromStatus(status.constData(), static_cast<std::size_t>(status.size())),
             tracer);
}

void TestDebugger::notTracedHere()
{
    // Holds only while nothing traces the test process, so running this test under a debugger
    // makes it fail.
    QVERIFY(!platform::isDebuggerPresent());
}

QTEST_MAIN(TestDebugger)
#include "test_debugger.moc"
