/*
 * Checks that bundled tool files reach the disk byte for byte and that failed writes are reported
 * without harm to what was there. The tests call ResourceWriter directly or through qob::DataMgr
 * and compare the result with the source files read by sourceBytes. Most work in a QTemporaryDir,
 * but the package folder tests share a fixed folder under the system temp path, so two runs at
 * once would disturb each other. Permission cases run on a helper thread with fewer capabilities,
 * because root would otherwise pass them.
 */
#include "StdoutCapture.h"
#include "core/DataMgr.h"
#include "core/ResourceWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// An unopenable source gives an empty array, so a test should check for emptiness before it trusts
// the bytes as a reference.
QByteArray sourceBytes(const QString& name)
{
    // The patch launcher is built with the client; the other tools are files.
    QFile f(name == QLatin1String("IDR_EXE_107") ? QStringLiteral(PATCH_LAUNCHER)
                                                 : QStringLiteral(UPDATE_TOOLS_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fallback text differs from the empty array sourceBytes returns on failure, so two failed
// reads do not compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The writers take a std::string. encodeName applies the encoding Qt itself uses for file names,
// so both sides name the same file.
std::string bytesOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// WriteOnly creates a missing file and cuts an existing one to zero length. Parent folders are not
// made, so they must exist first.
bool touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

using Writer = bool (ResourceWriter::*)(const std::string&);

// Runs a test body with the current directory switched to a scratch folder.
class CurrentDir
{
public:
    // The old path is saved by the initialiser, before the body switches. Declare this object
    // after the QTemporaryDir it enters: destruction runs in reverse, so the process leaves the
    // folder before it is deleted.
    explicit CurrentDir(const QString& path)
        : saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDir() { QDir::setCurrent(saved); }

private:
    QString saved;
};

// Root passes every permission check, and the tests run as root in CI.
// Capabilities belong to a thread: the calling thread gives up the ones that
// override permission bits, so the bits hold for it as for any user.
bool dropPermissionOverrides()
{
    // A pid of 0 means the calling thread. Version 3 of the interface splits the capability sets
    // into 32-bit words, hence the array below.
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &head, data) != 0)
        return false;
    // CAP_TO_INDEX picks the word and CAP_TO_MASK the bit in it: CAP_DAC_OVERRIDE is 1, giving
    // word 0 and mask 0x2. Clearing just the effective bits needs no privilege, so this also works
    // for an ordinary user.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
    return syscall(SYS_capset, &head, data) == 0;
}

// Runs work on a thread of its own that permission bits bind.
bool asBoundByPermissions(const std::function<void()>& work)
{
    // Stays false when the capabilities could not be changed. The work is then skipped, and the
    // caller has to check the result to notice.
    bool dropped = false;
    // The raw system call changes one thread, so the test thread keeps its rights and the reduced
    // set ends with this thread.
    QThread* thread = QThread::create([&] {
        dropped = dropPermissionOverrides();
        if (dropped)
            work();
    });
    thread->start();
    // The lambda refers to locals of this function, and a QThread must not be deleted while
    // running. Waiting covers both and makes the read of dropped free of a race.
    thread->wait();
    delete thread;
    return dropped;
}

} // namespace

// Lets the member pointer travel in a test data column. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

class TestResourceWriter : public QObject
{
    Q_OBJECT

private slots:
    void writersCopyTheirOwnResource_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("source");
        QTest::newRow("IDR_EXE 106") << &ResourceWriter::writeResourceExe106 << "IDR_EXE_106";
        QTest::newRow("IDR_EXE 107") << &ResourceWriter::writeResourceExe107 << "IDR_EXE_107";
        QTest::newRow("IDR_EXE 108") << &ResourceWriter::writeResourceExe108 << "IDR_EXE_108";
        QTest::newRow("IDR_DLL 110") << &ResourceWriter::writeResourceDll110 << "IDR_DLL_110";
    }

    void writersCopyTheirOwnResource()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, source);
        const QByteArray expected = sourceBytes(source);
        // Without this check, a missing source and an empty written file would count as a match.
        QVERIFY(!expected.isEmpty());

        QTemporaryDir dir;
        const QString target = dir.filePath("tool");
        ResourceWriter rw;
        // The inner parentheses are required, because a call binds tighter than the .* operator.
        QVERIFY((rw.*writer)(bytesOf(target)));
        QCOMPARE(fileBytes(target), expected);

        // A rerun replaces whatever is there, longer files included.
        QVERIFY(touch(target));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
        // Closing flushes the buffered bytes, so the writer meets the full old content on disk.
        old.close();
        QVERIFY((rw.*writer)(bytesOf(target)));
        QCOMPARE(fileBytes(target), expected);
    }

    void writerReportsUnwritablePath_data()
    {
        // These paths fail by the shape of the tree, not by permission bits, so the rows hold for
        // root as well.
        QTest::addColumn<QString>("relative");
        QTest::newRow("parent is a regular file") << "plain/7z.dll";
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("parent missing") << "missing/sub/7z.dll";
    }

    void writerReportsUnwritablePath()
    {
        QTemporaryDir dir;
        QVERIFY(touch(dir.filePath("plain")));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QFETCH(QString, relative);
        ResourceWriter rw;
        QVERIFY(!rw.writeResourceDll110(bytesOf(dir.filePath(relative))));
        // A failed write must not have replaced the obstacle with something else.
        QVERIFY(QFileInfo(dir.filePath("plain")).isFile());
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    }

    // In the row without a file the writable value has no effect, since permissions are set just
    // for an existing file.
    void lockedFolderStillLetsAFileBeReplaced_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("writable file is rewritten in place") << true << true << true;
        QTest::newRow("no file: nothing can be made") << false << true << false;
        QTest::newRow("read-only file stays") << true << false << false;
    }

    // The folder takes no new file, so the copy-then-rename cannot run.
    void lockedFolderStillLetsAFileBeReplaced()
    {
        QFETCH(bool, exists);
        QFETCH(bool, writable);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString target = dir.filePath("up.exe");
        // Longer than the tool: what is left over must go.
        const QByteArray stale(sourceBytes("IDR_EXE_107").size() + 4096, 'x');
        if (exists) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(stale);
            f.close();
            // Permissions change last; a read-only file could not be filled this way. No execute
            // bit is given, which matters for the check further down.
            QVERIFY(f.setPermissions(writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner));
        }
        // Without write permission on the folder, entries in it can be opened but not created,
        // renamed or removed.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

        bool folderRefused = false;
        bool written = false;
        // The lambda just records outcomes. A QVERIFY inside it would return from the lambda alone
        // and let the test go on.
        QVERIFY(asBoundByPermissions([&] {
            // Tries to create a file under the same conditions as the writer, to show that the
            // lock really binds this thread.
            QFile probe(dir.filePath("probe"));
            folderRefused = !probe.open(QIODevice::WriteOnly);
            ResourceWriter rw;
            written = rw.writeResourceExe107(bytesOf(target));
        }));
        // Write permission returns before the outcome is checked, so that QTemporaryDir can clear
        // the folder even if a later check ends the test.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(folderRefused); // else this test would prove nothing

        QCOMPARE(written, replaced);
        // The old file had no execute bit, so a rewrite in place has to add it as well as replace
        // the bytes.
        if (replaced) {
            QCOMPARE(fileBytes(target), sourceBytes("IDR_EXE_107"));
            QVERIFY(QFileInfo(target).isExecutable());
        } else {
            QCOMPARE(QFileInfo::exists(target), exists);
            if (exists)
                QCOMPARE(fileBytes(target), stale);
        }
        // An exact listing also catches a temporary file left behind by an abandoned copy.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 exists ? QStringList{"up.exe"} : QStringList());
    }

    void setUpdateToolsWritesTheLauncherIntoItsFolder()
    {
        QTemporaryDir tools;
        QTemporaryDir elsewhere;
        // The current directory is an unrelated folder, so a launcher written by relative path
        // would turn up there and fail the emptiness check below.
        CurrentDir cd(elsewhere.path());
        QVERIFY(qob::DataMgr::instance()->setUpdateTools(tools.path()));
        QCOMPARE(fileBytes(tools.filePath("up.exe")), sourceBytes("IDR_EXE_107"));
        QVERIFY(QFileInfo(tools.filePath("up.exe")).isExecutable());
        QCOMPARE(QDir(tools.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"up.exe"});
        QVERIFY(QDir(elsewhere.path()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));

        // A second run over a stale copy brings it back to the resource.
        QFile stale(tools.filePath("up.exe"));
        // Opening cuts the launcher to nothing, so the file then holds just the five bytes of the
        // marker.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        QVERIFY(qob::DataMgr::instance()->setUpdateTools(tools.path()));
        QCOMPARE(fileBytes(tools.filePath("up.exe")), sourceBytes("IDR_EXE_107"));
    }

    void setUpdateToolsReportsALauncherItCannotWrite()
    {
        QTemporaryDir tools;
        // Root can write anywhere, but not a file over a folder.
        QVERIFY(QDir(tools.path()).mkdir("up.exe"));
        QVERIFY(!qob::DataMgr::instance()->setUpdateTools(tools.path()));
        QVERIFY(QFileInfo(tools.filePath("up.exe")).isDir());
    }

    // The folder is not created beforehand, and the call must not create it: unlike
    // writeLauncherExe, setUpdateTools expects its folder to exist.
    void setUpdateToolsInVanishedFolderFails()
    {
        QTemporaryDir dir;
        const QString gone = dir.filePath("gone");
        QVERIFY(!qob::DataMgr::instance()->setUpdateTools(gone));
        QVERIFY(!QFileInfo::exists(gone));
    }

    void launcherWrittenIntoNewFolder()
    {
        QTemporaryDir dir;
        CurrentDir cd(dir.path());
        // Both folder levels are made on the way and .exe is appended. The returned path stays
        // relative, so it is resolved against dir before reading.
        const QString path = qob::DataMgr::instance()->writeLauncherExe("launch/sub", "start");
        QCOMPARE(path, QString("launch/sub/start.exe"));
        QCOMPARE(fileBytes(dir.filePath(path)), sourceBytes("IDR_EXE_106"));

        // A regular file where a parent folder is needed makes the call fail, which it reports as
        // an empty path.
        QVERIFY(touch(dir.filePath("blocked")));
        QCOMPARE(qob::DataMgr::instance()->writeLauncherExe("blocked/sub", "start"), QString());
    }

    void wideToNarrow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("latin") << "up.exe";
        QTest::newRow("chinese") << QString::fromUtf8("更新程序");
    }

    void wideToNarrow()
    {
        QFETCH(QString, text);
        // The wide string has its own variable because c_str points into it. The expected bytes
        // follow the local encoding, so the test does not fix one.
        std::wstring wide = text.toStdWString();
        QCOMPARE(QByteArray::fromStdString(ResourceWriter::wideToNarrow(wide.c_str())), text.toLocal8Bit());
    }

    void joinPath_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QByteArray>("joined");
        QTest::newRow("plain") << QByteArray("/tmp/t/*") << QByteArray("a.dll") << true
                               << QByteArray("/tmp/t/a.dll");
        // The star is dropped and the name takes its place: 1 + 200 + 1 + 57 = 259 characters, or
        // 260 bytes with the closing zero.
        QTest::newRow("exactly full")
            << QByteArray("/" + QByteArray(200, 'd') + "/*") << QByteArray(57, 'n') << true
            << QByteArray("/" + QByteArray(200, 'd') + "/" + QByteArray(57, 'n'));
        // One more character needs 261 bytes. The call must refuse and leave the buffer as it was,
        // not cut the name short.
        QTest::newRow("one too long") << QByteArray("/" + QByteArray(200, 'd') + "/*") << QByteArray(58, 'n')
                                      << false << QByteArray("untouched");
    }

    void joinPath()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, name);
        // The preset text shows whether a refused call wrote anything. The leading :: below is
        // needed because the test slot of the same name hides the free function.
        char out[kPathBufferSize] = "untouched";
        QTEST(::joinPath(pattern.constData(), name.constData(), out), "fits");
        QTEST(QByteArray(out), "joined");
    }

    void isDotEntry_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("dot");
        // Just the two exact names count; a longer name that starts with dots is an ordinary
        // entry.
        QTest::newRow(".") << QByteArray(".") << true;
        QTest::newRow("..") << QByteArray("..") << true;
        QTest::newRow("...") << QByteArray("...") << false;
        QTest::newRow(".hidden") << QByteArray(".hidden") << false;
    }

    void isDotEntry()
    {
        QFETCH(QByteArray, name);
        QTEST(::isDotEntry(name.constData()), "dot");
    }

    void printRemoveError_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no such path") << ENOENT << QByteArray("Path is invalid.\n");
        QTest::newRow("in use") << EACCES
                                << QByteArray("x.dll had been opend by some application, can't delete.\n");
        QTest::newRow("not empty") << ENOTEMPTY
                                   << QByteArray("Given path is not a directory, the directory is not "
                                                 "empty, or the directory is either the current working "
                                                 "directory or the root directory.\n");
        // An error code without a message of its own prints nothing.
        QTest::newRow("other") << EIO << QByteArray();
    }

    void printRemoveError()
    {
        QFETCH(int, error);
        StdoutCapture out;
        // Set after the capture starts, since starting it may itself change errno.
        errno = error;
        ::printRemoveError("x.dll");
        QTEST(out.text(), "text");
    }

    void testFolderMadeWaitedForAndRemoved()
    {
        ResourceWriter rw;
        const QString base = ResourceWriter::testFolderPath();
        QCOMPARE(base, QDir::tempPath() + "/testFolder");
        QVERIFY(rw.makeTestFolders());
        // The empty entry stands for the base folder itself.
        for (const char* sub : {"", "/styles", "/platforms", "/imageformats"})
            QVERIFY2(QFileInfo(base + sub).isDir(), sub);

        // Twelve of the thirteen files the wait looks for; the style plugin is held back. Those in
        // subfolders rely on makeTestFolders having run.
        const QStringList names = {
            "package.exe", "install.bat",    "libcrypto-1_1.dll",      "libssl-1_1.dll",
            "Qt5Core.dll", "Qt5Gui.dll",     "Qt5Network.dll",         "Qt5Widgets.dll",
            "test.bat",    "Tavrix_Win.msi", "imageformats/qjpeg.dll", "platforms/qwindows.dll"};
        for (const QString& n : names)
            QVERIFY(touch(base + "/" + n));

        // One file short: the wait gives up at its deadline, not before.
        QElapsedTimer clock;
        clock.start();
        // The wait returns 0 on timeout and 1 once the files are there. The wide upper bound below
        // leaves room for a slow machine.
        QCOMPARE(rw.waitForPackageFiles(300), 0);
        QVERIFY(clock.elapsed() >= 300);
        QVERIFY(clock.elapsed() < 5000);

        QVERIFY(touch(base + "/styles/qwindowsvistastyle.dll"));
        QCOMPARE(rw.waitForPackageFiles(300), 1);

        // Files that appear while waiting are found on a later round.
        QThread* late = QThread::create([base] {
            // The delay lets the wait begin while app.7z is still absent.
            QThread::msleep(200);
            touch(base + "/app.7z");
        });
        for (const char* n : {"7z.dll", "7z.exe"})
            QVERIFY(touch(base + "/" + n));
        // This file is expected beside the test folder, not in it, so the test deletes it
        // separately at the end.
        QVERIFY(touch(QDir::tempPath() + "/options.iex"));
        late->start();
        QCOMPARE(rw.waitForAppFiles(5000), 1);
        late->wait();
        delete late;

        // A link to an outside folder goes; what it points at stays.
        QTemporaryDir outside;
        QVERIFY(touch(outside.filePath("keep.txt")));
        // Following this link during removal would delete keep.txt, which the last checks would
        // notice.
        QVERIFY(QFile::link(outside.path(), base + "/styles/link"));
        QVERIFY(rw.removeTestFolder());
        QVERIFY(!QFileInfo::exists(base));
        QVERIFY(QFileInfo::exists(outside.filePath("keep.txt")));
        QFile::remove(QDir::tempPath() + "/options.iex");
    }

    void removingAMissingTestFolderFails()
    {
        ResourceWriter rw;
        // The path is fixed, so an earlier run may have left the folder there.
        QDir(ResourceWriter::testFolderPath()).removeRecursively();
        StdoutCapture out;
        QVERIFY(!rw.removeTestFolder());
        QVERIFY(out.text().contains("Path is invalid.\n"));
    }
};

QTEST_GUILESS_MAIN(TestResourceWriter)
#include "test_resourcewriter.moc"
