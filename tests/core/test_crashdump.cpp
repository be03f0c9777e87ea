// The crash-dump writer: crashing child processes leave numbered records in
// the chosen folder (or beside the executable), never overwriting an earlier one.
#include "core/CrashDumpWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// What is kept of a child after it has ended: how it ended and all it printed, copied out before
// its QProcess is destroyed.
struct Run
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    QByteArray out;
    QByteArray err;
};

// Blocks until the child has ended, so its dump is on disk and its output complete when this
// returns. A child still running after 60 seconds is killed; on Unix that also reads as CrashExit,
// so the exit status alone proves no crash and the cases look at the dump files too.
Run crash(const QString& program, const QStringList& args)
{
    QProcess child;
    // Let our handler see the crash, not the sanitizer's, and keep core files out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces any ASAN_OPTIONS inherited from the environment; the other variables reach the
    // child unchanged.
    env.insert("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0"
                               ":detect_leaks=0");
    child.setProcessEnvironment(env);
    child.start(program, args);
    Run run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        // The second wait lets the kill take effect, so that the status and output read below are
        // final.
        child.waitForFinished();
    }
    run.status = child.exitStatus();
    run.out = child.readAllStandardOutput();
    run.err = child.readAllStandardError();
    return run;
}

// A file that cannot be opened gives an empty array, just as an empty file does. Checks on how a
// record starts then fail cleanly.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by name, which is number order as long as the numbers are padded to four digits.
QStringList dumpsIn(const QString& folder)
{
    return QDir(folder).entryList({"*.dmp"}, QDir::Files, QDir::Name);
}

} // namespace

// A crash ends its process, so the cases that need one run a child and judge it from outside. Only
// dumpPath calls the writer in this process.
class TestCrashDump : public QObject
{
    Q_OBJECT
private slots:
    void twoCrashesLeaveTwoNumberedDumps();
    void everyCrashSignal_data();
    void everyCrashSignal();
    void settings_data();
    void settings();
    void lastNumberIsReplaced();
    void dumpPath_data();
    void dumpPath();
};

void TestCrashDump::twoCrashesLeaveTwoNumberedDumps()
{
    QTemporaryDir dir;
    // The writer puts the folder straight before the file name (see the dumpPath rows), so the
    // slash has to be part of it.
    const QString folder = dir.path() + "/";
    const Run first = crash(CRASH_CHILD, {"segv", "--folder", folder});
    QCOMPARE(first.status, QProcess::CrashExit);
    QCOMPARE(dumpsIn(folder), QStringList{"Pendrel_CrashDump_0000_0001.dmp"});
    const QByteArray firstRecord = contents(folder + "Pendrel_CrashDump_0000_0001.dmp");

    const Run second = crash(CRASH_CHILD, {"segv", "--folder", folder});
    QCOMPARE(second.status, QProcess::CrashExit);
    QCOMPARE(dumpsIn(folder),
             (QStringList{"Pendrel_CrashDump_0000_0001.dmp", "Pendrel_CrashDump_0000_0002.dmp"}));
    // Two failed reads would compare equal here; the loop below rules that out by checking the
    // start of each record.
    QCOMPARE(contents(folder + "Pendrel_CrashDump_0000_0001.dmp"), firstRecord);

    // Each record names the signal and the address that faulted, then the stack.
    const QRegularExpression address("address (0x[0-9a-f]+)");
    for (const auto& [run, file] : {std::pair{first, "0001"}, std::pair{second, "0002"}}) {
        const QByteArray record = contents(folder + "Pendrel_CrashDump_0000_" + file + ".dmp");
        // The child prints the faulting address itself, so the expected value comes from the same
        // run as the record.
        const QString faulted = address.match(QString::fromLatin1(run.out)).captured(1);
        QVERIFY2(!faulted.isEmpty(), run.out.constData());
        QVERIFY2(record.startsWith("signal " + QByteArray::number(SIGSEGV) + " at "), record.constData());
        // Skips the four characters of " at " and takes "0x" with two digits a byte of a pointer,
        // 18 characters on a 64-bit system. The record must give the address at full width: with
        // fewer digits, the text after it would spoil the parse and yield 0.
        const qulonglong recorded =
            record.mid(record.indexOf(" at 0x") + 4, 2 + 2 * sizeof(void*)).toULongLong(nullptr, 16);
        QCOMPARE(recorded, faulted.toULongLong(nullptr, 16));
        QVERIFY(record.contains("backtrace:\n"));
        QVERIFY(run.err.contains("Dump Crash file ..."));
    }
}

// The mode tells the child how to crash; signo is the number its record must begin with.
void TestCrashDump::everyCrashSignal_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signo");
    QTest::newRow("abort") << "abort" << SIGABRT;
    QTest::newRow("floating point") << "fpe" << SIGFPE;
    QTest::newRow("bus") << "bus" << SIGBUS;
    QTest::newRow("illegal instruction") << "ill" << SIGILL;
    // Only an alternate stack leaves room for the handler here.
    QTest::newRow("stack overflow") << "overflow" << SIGSEGV;
}

void TestCrashDump::everyCrashSignal()
{
    QFETCH(QString, mode);
    QFETCH(int, signo);
    QTemporaryDir dir;
    const Run run = crash(CRASH_CHILD, {mode, "--folder", dir.path() + "/"});
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(dumpsIn(dir.path()), QStringList{"Pendrel_CrashDump_0000_0001.dmp"});
    const QByteArray record = contents(dir.filePath("Pendrel_CrashDump_0000_0001.dmp"));
    // Only the "0x" of the address is asked for, as these modes give no expected value to compare
    // with.
    QVERIFY2(record.startsWith("signal " + QByteArray::number(signo) + " at 0x"), record.constData());
}

void TestCrashDump::settings_data()
{
    QTest::addColumn<QStringList>("args");      // after the mode; FOLDER stands for a temporary folder
    QTest::addColumn<bool>("besideExecutable"); // else in the temporary folder
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults beside the executable")
        << QStringList{} << true << "Pendrel_CrashDump_0000_0001.dmp";
    // The order of the arguments matters: a folder is set first, so the null that follows has
    // something to undo.
    QTest::newRow("null folder goes back to the executable's")
        << QStringList{"--folder", "FOLDER", "--null-folder"} << true << "Pendrel_CrashDump_0000_0001.dmp";
    // The name takes the place of "CrashDump" and the suffix that of "0000"; the number stays. The
    // Chinese name must come through to the file system intact.
    QTest::newRow("name and suffix") << QStringList{"--folder", "FOLDER",   "--name",
                                                    "客户端",   "--suffix", "v2"}
                                     << false << "Pendrel_客户端_v2_0001.dmp";
    QTest::newRow("null name keeps the default")
        << QStringList{"--folder", "FOLDER", "--null-name"} << false << "Pendrel_CrashDump_0000_0001.dmp";
}

// Looks in both folders, so a dump in the wrong place fails the case, and so does one written to
// both.
void TestCrashDump::settings()
{
    QFETCH(QStringList, args);
    QFETCH(bool, besideExecutable);
    QFETCH(QString, expected);
    QTemporaryDir exeDir;
    QTemporaryDir dumpDir;
    // A copy of the child in a folder of its own, so that its folder is ours to look at.
    const QString program = exeDir.filePath("crash_child");
    // QFile::copy carries the permissions over, so the copy can be run.
    QVERIFY(QFile::copy(CRASH_CHILD, program));
    // Rows without FOLDER pass through unchanged.
    args.replaceInStrings("FOLDER", dumpDir.path() + "/");
    const Run run = crash(program, QStringList{"abort"} + args);
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(dumpsIn(besideExecutable ? exeDir.path() : dumpDir.path()), QStringList{expected});
    QCOMPARE(dumpsIn(besideExecutable ? dumpDir.path() : exeDir.path()), QStringList{});
}

// Takes every number up to the last before the crash, so that no free one is left.
void TestCrashDump::lastNumberIsReplaced()
{
    QTemporaryDir dir;
    for (int n = 1; n <= CrashDumpWriter::kLastNumber; ++n) {
        // Pads to four digits in base 10, so 7 becomes 0007, as the writer names its files.
        QFile file(dir.filePath(QStringLiteral("Pendrel_CrashDump_0000_%1.dmp").arg(n, 4, 10, QChar('0'))));
        // NewOnly fails on a file that already exists, so each pass must make a new one.
        QVERIFY(file.open(QIODevice::NewOnly));
        file.write("old");
    }
    const Run run = crash(CRASH_CHILD, {"abort", "--folder", dir.path() + "/"});
    QCOMPARE(run.status, QProcess::CrashExit);
    // The count stays the same: the record went into an existing file, and the next two checks
    // show that it was the last and not the first.
    QCOMPARE(dumpsIn(dir.path()).size(), CrashDumpWriter::kLastNumber);
    QCOMPARE(contents(dir.filePath("Pendrel_CrashDump_0000_0001.dmp")), QByteArray("old"));
    QVERIFY(contents(dir.filePath("Pendrel_CrashDump_0000_9999.dmp")).startsWith("signal "));
}

void TestCrashDump::dumpPath_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected"); // empty: refused
    QTest::newRow("first") << 256 << 1 << "/game/Pendrel_CrashDump_0000_0001.dmp";
    QTest::newRow("leading zeros") << 256 << 42 << "/game/Pendrel_CrashDump_0000_0042.dmp";
    QTest::newRow("last") << 256 << 9999 << "/game/Pendrel_CrashDump_0000_9999.dmp";
    // Numbers run from 1 to 9999; 10000 would need a fifth digit.
    QTest::newRow("past the last") << 256 << 10000 << QString();
    QTest::newRow("zero") << 256 << 0 << QString();
    // The folder has 6 characters, "Pendrel_" 8, "CrashDump_" 10, "0000_" 5, the number 4 and
    // ".dmp" 4: 37 in all, and 38 with the terminating zero. One byte less must be refused, not
    // cut short.
    QTest::newRow("exactly fits") << 38 << 7 << "/game/Pendrel_CrashDump_0000_0007.dmp";
    QTest::newRow("one short") << 37 << 7 << QString();
}

void TestCrashDump::dumpPath()
{
    QFETCH(int, capacity);
    QFETCH(int, n);
    QFETCH(QString, expected);
    // Eight bytes more than the writer is told of, all 'x', so that a write past the capacity
    // shows.
    QByteArray out(capacity + 8, 'x');
    const bool ok = CrashDumpWriter::dumpPath(out.data(), static_cast<std::size_t>(capacity), "/game/",
                                              "Pendrel", "CrashDump", "0000", n);
    QCOMPARE(ok, !expected.isEmpty());
    // On a refusal the buffer must hold an empty string; left untouched, it would read as a run of
    // 'x'.
    QCOMPARE(QString::fromUtf8(out.constData()), expected);
    QCOMPARE(out.at(capacity), 'x'); // nothing written past the capacity
}

QTEST_GUILESS_MAIN(TestCrashDump)
#include "test_crashdump.moc"
