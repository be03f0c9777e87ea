// What a start of the main window clears away: the update and streaming
// leftovers in the program's folder, the program's own downloaded pictures
// and the private folders of update tools, nothing else; and the crash dump
// of an earlier run, uploaded to the service and then removed.
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Parent folders are made first, so callers can name a file several folders deep. The result is
// true only when write() took all the bytes: for an empty array that is 0 == 0, so an empty file
// counts as made. Truncate drops what an earlier row may have left under the same name.
bool makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A bare name, so its place depends on the current folder at the time of use. The crash dump test
// relies on that: it writes through QDir::current() and looks the file up by this name alone.
const QString kDump = QStringLiteral("dump_file.dmp");

} // namespace

// The tests put real files into the program's folder, the temp folder and the current folder,
// construct a Brevanta and look at what is left. Leftovers are checked straight after the
// constructor, with no event loop in between, so that clean-up has to be over when the constructor
// returns. Only the crash dump is waited for.
class TestBrevantaCleanUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void programFolderLeftovers();
    void ownPicturesOnly_data();
    void ownPicturesOnly();
    void cutDownloadLeftovers_data();
    void cutDownloadLeftovers();
    void updateToolsFolders_data();
    void updateToolsFolders();
    void crashDumpUploadedThenRemoved_data();
    void crashDumpUploadedThenRemoved();
    void noDumpNoUpload();

private:
    testsupport::ServiceFixture fixture;
};

void TestBrevantaCleanUp::initTestCase()
{
    // A failure here makes QtTest skip the test functions, so none of them runs without the
    // service.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

// QtTest calls this after each data row, also after a failed one, so a dump left behind is not
// uploaded by the next row's window. Emptying the request log lets the upload count start from
// zero. Scripts are not touched here; the crash dump test sets or clears them itself.
void TestBrevantaCleanUp::cleanup()
{
    QFile::remove(QDir::current().filePath(kDump));
    fixture.service().clearRequests();
}

void TestBrevantaCleanUp::programFolderLeftovers()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QStringList leftovers{
        "qelvo/logs/tessel.log", "StatInstall.exe", "up.7z", "old.qob", "7z.dll", "7z.exe", "up.exe"};
    // Near misses of the list above: another log in the same folder, and listed names with a
    // suffix added. A clean-up that took the whole folder, or matched by the beginning of the
    // name, would fail on them.
    const QStringList kept{"qelvo/logs/other.log", "up.7z.part", "old.qob.bak"};
    for (const QString& name : leftovers + kept)
        QVERIFY(makeFile(folder + QLatin1Char('/') + name));

    Brevanta window;
    for (const QString& name : leftovers)
        QVERIFY2(!QFile::exists(folder + QLatin1Char('/') + name), qPrintable(name));
    for (const QString& name : kept) {
        QVERIFY2(QFile::exists(folder + QLatin1Char('/') + name), qPrintable(name));
        QFile::remove(folder + QLatin1Char('/') + name);
    }
    // The clean-up takes only the one log, so the folders made for it and for other.log are
    // cleared here.
    QDir(folder + QStringLiteral("/qelvo")).removeRecursively();

    // Nothing there at all: a second start stays silent and well.
    Brevanta again;
}

void TestBrevantaCleanUp::cutDownloadLeftovers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("removed");
    // The pattern is a package name, a dot, six letters or digits, then ".part"; here the six are
    // aBcDeF. The next row, with Zx9Qw1, shows that digits count too.
    QTest::newRow("installer cut short") << "Tavrix_Win.msi.aBcDeF.part" << false << true;
    QTest::newRow("patch cut short") << "up.7z.Zx9Qw1.part" << false << true;
    // Whole: the installer started from it may still be running.
    QTest::newRow("whole installer") << "Tavrix_Win.msi" << false << false;
    // This row and those below miss the pattern in one point each: the length, a character, the
    // suffix, the package, the start of the name or the kind of entry.
    QTest::newRow("five characters") << "Tavrix_Win.msi.aBcDe.part" << false << false;
    QTest::newRow("seven characters") << "up.7z.aBcDeFg.part" << false << false;
    QTest::newRow("not a letter") << "up.7z.aB-DeF.part" << false << false;
    QTest::newRow("without the suffix") << "Tavrix_Win.msi.aBcDeF" << false << false;
    QTest::newRow("another package") << "Other_Win.msi.aBcDeF.part" << false << false;
    QTest::newRow("another name before it") << "xTavrix_Win.msi.aBcDeF.part" << false << false;
    QTest::newRow("folder of that name") << "up.7z.aBcDeF.part" << true << false;
}

// A download cut by a kill or a power cut leaves what arrived beside its
// package; the next start removes that, and nothing else of the folder.
void TestBrevantaCleanUp::cutDownloadLeftovers()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, removed);
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (folder)
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inner")));
    else
        QVERIFY(makeFile(path));
    // A failing QCOMPARE returns from the function at once, so the removal sits in a guard that
    // runs on that way out too. One of its two calls fits the row, a folder or a file; the other
    // achieves nothing.
    const auto removeAtEnd = qScopeGuard([&] {
        QDir(path).removeRecursively();
        QFile::remove(path);
    });

    Brevanta window;
    // QFileInfo::exists is true for files and folders alike, so one comparison serves both kinds
    // of row.
    QCOMPARE(QFileInfo::exists(path), !removed);
}

void TestBrevantaCleanUp::ownPicturesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("removed");
    // The name is exactly 20 letters or digits, followed by .png, .JPG or .gif. The rows with 19
    // and 21 characters fix the length from both sides.
    QTest::newRow("png") << "aB3dE5gH7jK9mN1pQ3sT.png" << false << true;
    QTest::newRow("JPG") << "ZZZZZZZZZZ0000000000.JPG" << false << true;
    QTest::newRow("gif") << "abcdefghijklmnopqrst.gif" << false << true;
    QTest::newRow("short name") << "abc.png" << false << false;
    QTest::newRow("19 characters") << "abcdefghijklmnopqrs.png" << false << false;
    QTest::newRow("21 characters") << "abcdefghijklmnopqrstu.png" << false << false;
    QTest::newRow("other extension") << "abcdefghijklmnopqrst.txt" << false << false;
    // The case of the extension counts: .JPG goes but .jpg stays, .png goes but .PNG stays.
    QTest::newRow("lower-case jpg") << "abcdefghijklmnopqrst.jpg" << false << false;
    QTest::newRow("upper-case PNG") << "abcdefghijklmnopqrst.PNG" << false << false;
    QTest::newRow("not a letter") << "abcdefghij-lmnopqrst.png" << false << false;
    // The name fits the pattern in full, so only its being a folder keeps it.
    QTest::newRow("folder of that name") << "abcdefghijklmnopqrst.png" << true << false;
}

void TestBrevantaCleanUp::ownPicturesOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, removed);
    const QString path = QDir::temp().filePath(name);
    if (folder)
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inner")));
    else
        QVERIFY(makeFile(path));
    // A picture of the pattern one folder down is not the clean-up's business.
    const QString nested = QDir::temp().filePath(QStringLiteral("sub/aB3dE5gH7jK9mN1pQ3sT.png"));
    // The nested file bears the name that the first row expects to be removed, so nothing but its
    // depth can save it.
    QVERIFY(makeFile(nested));

    Brevanta window;
    QCOMPARE(QFileInfo::exists(path), !removed);
    QVERIFY(QFile::exists(nested));
    QDir(path).removeRecursively();
    QFile::remove(path);
    QDir(QDir::temp().filePath(QStringLiteral("sub"))).removeRecursively();
}

void TestBrevantaCleanUp::updateToolsFolders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // 0 folder, 1 file, 2 link to a folder
    QTest::addColumn<bool>("removed");
    // The prefix is followed by exactly six letters or digits, here a1B2c3. The file and link rows
    // reuse this very name, so there the kind of entry alone decides.
    QTest::newRow("tools folder") << "lumora-update-a1B2c3" << 0 << true;
    QTest::newRow("five letters") << "lumora-update-a1B2c" << 0 << false;
    QTest::newRow("seven letters") << "lumora-update-a1B2c3d" << 0 << false;
    QTest::newRow("other prefix") << "lumora-updates-a1B2c3" << 0 << false;
    QTest::newRow("file of that name") << "lumora-update-a1B2c3" << 1 << false;
    QTest::newRow("link of that name") << "lumora-update-a1B2c3" << 2 << false;
}

void TestBrevantaCleanUp::updateToolsFolders()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, removed);
    const QString path = QDir::temp().filePath(name);
    // What a link leads to is never the clean-up's business.
    const QString target = QDir::temp().filePath(QStringLiteral("linked"));
    QVERIFY(makeFile(target + QStringLiteral("/keep.txt")));
    // The folder gets a file inside, so its removal has to take the contents too; removing an
    // empty folder would not be enough.
    if (kind == 0)
        QVERIFY(makeFile(path + QStringLiteral("/up.exe")));
    else if (kind == 1)
        QVERIFY(makeFile(path));
    else
        QVERIFY(QFile::link(target, path));

    Brevanta window;
    // exists() follows a link to its target, so a link whose target had vanished would read as
    // gone. isSymLink() looks at the link itself and closes that gap.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    QVERIFY(QFile::exists(target + QStringLiteral("/keep.txt")));
    // For the link row QFile::remove takes away the link and not what it leads to; the target
    // folder is cleared separately below.
    if (kind == 0)
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    QDir(target).removeRecursively();
}

void TestBrevantaCleanUp::crashDumpUploadedThenRemoved_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("serviceFails");
    QTest::newRow("record") << QByteArray("signal 11 at 0x10\nbacktrace:\n#0 main\n") << false;
    // An empty dump is no reason to skip the upload: a request with an empty body is still
    // expected, and the file still goes.
    QTest::newRow("empty file") << QByteArray() << false;
    // The file is removed after an error answer too, so a dump gets one attempt and is not kept
    // for the next start.
    QTest::newRow("service answers an error") << QByteArray("signal 6 at 0x0\n") << true;
}

void TestBrevantaCleanUp::crashDumpUploadedThenRemoved()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, serviceFails);
    // The dump has to lie there before the window is constructed, as it is the start that looks
    // for it.
    QVERIFY(makeFile(QDir::current().filePath(kDump), bytes));
    if (serviceFails)
        fixture.service().script("/orvessa/file/save_win_log", standin::Reply::httpError(500));
    else
        fixture.service().clearScripts();

    Brevanta window;
    // The window is made without waiting for the upload.
    QVERIFY(QFile::exists(kDump));
    // The macro runs the event loop while it waits, which lets the upload and its reply proceed.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(kDump), 30000);
    const auto uploads = fixture.service().requestsFor("/orvessa/file/save_win_log");
    // Exactly one request, also in the row answered with 500: a failed upload is not repeated.
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().verb, QByteArray("POST"));
    QCOMPARE(uploads.first().body, bytes);
    QVERIFY(!uploads.first().hasHeader("token"));
}

void TestBrevantaCleanUp::noDumpNoUpload()
{
    // A dump in another folder than the current one is not this start's.
    const QString elsewhere = QDir::temp().filePath(QStringLiteral("earlier/") + kDump);
    QVERIFY(makeFile(elsewhere));
    Brevanta window;
    QVERIFY(fixture.nothingSentTo("/orvessa/file/save_win_log"));
    QVERIFY(QFile::exists(elsewhere));
    QDir(QDir::temp().filePath(QStringLiteral("earlier"))).removeRecursively();
}

// QTEST_MAIN supplies main() with the application object that widgets need. The class is declared
// in a .cpp, so its moc code has to be included below it.
QTEST_MAIN(TestBrevantaCleanUp)
#include "test_brevanta_cleanup.moc"
