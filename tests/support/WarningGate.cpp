// Linked into every test executable (see WarningGate.h).
//
// QTest puts its own message handler in place inside qExec and passes
// nothing on to the one before it, so a handler installed earlier never
// hears a test function. This file therefore provides QTest::qExec itself,
// made as QTest's own is (qInit, qRun, qCleanup), and puts the gate in front
// of QTest's handler between the first two.
#include "WarningGate.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdio>

namespace testsupport {

bool isFaultWarning(const QString& message)
{
    static const char* const faults[] = {
        "QMetaObject::connectSlotsByName: No matching signal for",
        "must be set before QCoreApplication is created",
        "QCssParser::parseColorValue: Specified color without alpha value but alpha given",
        "QCssParser::parseColorValue: Specified color with alpha value but no alpha given",
        "QObject::connect: No such signal",
        "QObject::connect: No such slot",
    };
    for (const char* fault : faults)
        if (message.contains(QLatin1String(fault)))
            return true;
    return false;
}

} // namespace testsupport

namespace {

// Where the gate passes every message on: Qt's default output before and
// after the tests run, QTest's logging while they run.
std::atomic<QtMessageHandler> g_next{nullptr};
std::atomic<int> g_faultsOutsideTests{0};

void gate(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QtMessageHandler next = g_next.load())
        next(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !testsupport::isFaultWarning(message))
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    const bool inTestFunction =
        QTest::currentTestFunction() && (!application || QThread::currentThread() == application->thread());
    if (inTestFunction) {
        const QByteArray text = "Qt warned of a fault: " + message.toLocal8Bit();
        QTest::qFail(text.constData(), context.file ? context.file : "(unknown file)", context.line);
        return;
    }
    ++g_faultsOutsideTests;
    std::fprintf(stderr, "FAIL!  : Qt warned of a fault outside a test function: %s\n", qPrintable(message));
}

void installGate()
{
    g_next = qInstallMessageHandler(gate);
}
Q_COREAPP_STARTUP_FUNCTION(installGate)

} // namespace

int QTest::qExec(QObject* testObject, int argc, char** argv)
{
    // A test without an application object (QTEST_APPLESS_MAIN) has none yet.
    if (!g_next.load())
        installGate();
    const QtMessageHandler output = g_next.load();
    QTest::qInit(testObject, argc, argv);
    g_next = qInstallMessageHandler(gate);
    const int failures = QTest::qRun();
    // qCleanup ends QTest's logging and puts back the handler it found,
    // the gate, which passes on to the output again.
    g_next = output;
    QTest::qCleanup();
    return failures > 0 ? failures : (g_faultsOutsideTests.load() > 0 ? 1 : 0);
}
