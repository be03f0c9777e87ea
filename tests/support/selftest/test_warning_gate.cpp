// The warning gate that every test links: each warning of a fault fails the
// test it happens in, in a test function, in another thread or before the
// tests run; other warnings only pass on to the output.
#include <QProcess>
#include <QtTest>

// Runs the probe program once for each row, as a fault must fail a whole test program and that can
// only be judged from outside it. The environment tells the probe what to provoke and where; its
// exit code and output show what the gate did.
class TestWarningGate : public QObject
{
    Q_OBJECT

private slots:
    void faultsFailTheTest_data();
    void faultsFailTheTest();
};

void TestWarningGate::faultsFailTheTest_data()
{
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("printed"); // a part of Qt's warning
    QTest::newRow("slot named like an automatic connection")
        << "slot-name"
        << "test" << true << "No matching signal for on_nothing_clicked()";
    QTest::newRow("no such signal") << "signal"
                                    << "test" << true << "No such signal QObject::nothing()";
    QTest::newRow("no such slot") << "slot"
                                  << "test" << true << "No such slot QObject::nothing()";
    QTest::newRow("rgb() with four values") << "colour"
                                            << "test" << true << "without alpha value but alpha given";
    QTest::newRow("attribute set late") << "attribute"
                                        << "test" << true << "must be set before QCoreApplication";
    // The gate calls qFail only on the application's thread. Here it counts the fault instead, and
    // qExec turns the count into exit code 1 although the test function itself passes.
    QTest::newRow("in another thread") << "signal"
                                       << "thread" << true << "No such signal QObject::nothing()";
    // The probe object is constructed before qExec starts, so no test function is current and the
    // fault is counted too.
    QTest::newRow("before the tests run") << "slot"
                                          << "constructor" << true << "No such slot QObject::nothing()";
    QTest::newRow("a warning of no fault") << "harmless"
                                           << "test" << false << "a warning that reports no fault";
    // With no warning to look for, the pass line shows that the probe ran its test function.
    QTest::newRow("no warning") << "none"
                                << "test" << false << "PASS   : WarningProbe::provokes()";
}

void TestWarningGate::faultsFailTheTest()
{
    QFETCH(QString, warning);
    QFETCH(QString, where);
    QFETCH(bool, fails);
    QFETCH(QString, printed);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUMORA_PROBE_WARNING", warning);
    environment.insert("LUMORA_PROBE_WHERE", where);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(environment);
    // QTest logs to standard output while the gate reports outside faults on standard error;
    // merged, one search covers both.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(WARNING_GATE_PROBE), QStringList());
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(probe.readAll());
    // A crash would also give a failing result, so it is ruled out before the exit code is read.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QVERIFY2(output.contains(printed), qPrintable(output));
    QVERIFY2((probe.exitCode() != 0) == fails, qPrintable(output));
    // Both branches of the gate print this phrase, so a probe that failed for some other reason
    // does not pass as a caught fault.
    QCOMPARE(output.contains(QStringLiteral("Qt warned of a fault")), fails);
}

QTEST_GUILESS_MAIN(TestWarningGate)
#include "test_warning_gate.moc"
