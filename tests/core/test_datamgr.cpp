/*
 * Exercises the DataMgr singleton in its main jobs: reading four fields from the agent file,
 * turning latency samples into a quality level from 1 to 3, and writing an icon and a thumbnail
 * beside a source picture. Fields, level and sample window live in the one instance, so cases
 * begin with freshStore to keep earlier state out. The agent file has a single fixed path in the
 * temp folder; a case writes it before loadAgentData, and cleanup removes it along with the
 * instance. Agent cases also capture the debug messages, which tell whether a load succeeded.
 */
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "core/DataMgr.h"
#include "platform/AgentFile.h"

#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using qob::DataMgr;

namespace {
// The filter that was installed before demoRules. A category filter is a plain function pointer
// and can carry no state, so the one to chain to is kept here.
QLoggingCategory::CategoryFilter g_outerFilter = nullptr;

// The demo's rules ("lumora.*.debug=false;default.debug=false"), ranked above
// whatever the environment's say.
void demoRules(QLoggingCategory* category)
{
    // Still null while installFilter runs, because it passes the existing categories through the
    // new filter before it returns the old one.
    if (g_outerFilter)
        g_outerFilter(category);
    // Compares the 7 characters of "lumora.", dot included, so a category named just "lumora" is
    // not matched. Only debug output is switched off; warnings and the rest keep what the outer
    // filter chose.
    const char* name = category->categoryName();
    if (qstrcmp(name, "default") == 0 || qstrncmp(name, "lumora.", 7) == 0)
        category->setEnabled(QtDebugMsg, false);
}
} // namespace

class TestDataMgr : public QObject
{
    Q_OBJECT

private:
    // The singleton owns the object. Pointers from an earlier call must not be used after this
    // one.
    static DataMgr* freshStore()
    {
        DataMgr::destroyInstance();
        return DataMgr::instance();
    }
    // Call it before loadAgentData; the content reaches the disk when the file closes at the end
    // of this function. A failed QVERIFY returns from this helper only: the case is marked as
    // failed, but its caller runs on.
    static void writeAgentFile(const QByteArray& content)
    {
        QFile f(platform::agentFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A successful load reports its start and then its success, in this order; a failed one gives
    // only the failure line.
    static QStringList loadedLines() { return {"正在加载代理商数据... !", "加载代理商数据成功 !"}; }
    static QStringList failedLines() { return {"加载代理商数据失败 !"}; }

private slots:
    // Runs after each data row as well, so a row that needs the file to be missing finds it gone.
    // QFile::remove does not delete a folder, so the case that makes one removes it itself.
    void cleanup()
    {
        QFile::remove(platform::agentFilePath());
        DataMgr::destroyInstance();
    }

    void agentFileSitsInTempFolder()
    {
        QCOMPARE(platform::agentFilePath(), QDir::tempPath() + "/options.iex");
    }

    // The content is raw file bytes; the four columns after it are the tokens expected from the
    // second line, empty where there is none.
    void agentFile_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("field0");
        QTest::addColumn<QByteArray>("proxy");
        QTest::addColumn<QByteArray>("customize");
        QTest::addColumn<QByteArray>("field3");

        QTest::newRow("two lines, four tokens")
            << true << QByteArray("header\nA1 P77 C42 Z9\n") << QByteArray("A1") << QByteArray("P77")
            << QByteArray("C42") << QByteArray("Z9");
        QTest::newRow("no final line end") << true << QByteArray("header\nA1 P77 C42 Z9") << QByteArray("A1")
                                           << QByteArray("P77") << QByteArray("C42") << QByteArray("Z9");
        QTest::newRow("tabs and runs of blanks")
            << true << QByteArray("h\n\tA1 \t  P77\t\tC42   Z9  \n") << QByteArray("A1") << QByteArray("P77")
            << QByteArray("C42") << QByteArray("Z9");
        QTest::newRow("CR LF line ends") << true << QByteArray("h\r\nA1 P77 C42 Z9\r\n") << QByteArray("A1")
                                         << QByteArray("P77") << QByteArray("C42") << QByteArray("Z9");
        QTest::newRow("tokens after the fourth dropped")
            << true << QByteArray("h\nA1 P77 C42 Z9 extra more\n") << QByteArray("A1") << QByteArray("P77")
            << QByteArray("C42") << QByteArray("Z9");
        // The extra line end adds a third, empty line, and all four fields come out empty although
        // the second line holds tokens. The single line end in the first row adds no such line.
        QTest::newRow("third, empty line") << true << QByteArray("header\nA1 P77 C42 Z9\n\n") << QByteArray()
                                           << QByteArray() << QByteArray() << QByteArray();
        // Tokens on the first line do not count, even when it is the only one.
        QTest::newRow("one line") << true << QByteArray("A1 P77 C42 Z9\n") << QByteArray() << QByteArray()
                                  << QByteArray() << QByteArray();
        // Only the all-capitals and all-lower-case spellings become empty; the "Null" in fourth
        // place is kept as text.
        QTest::newRow("NULL and null are empty")
            << true << QByteArray("h\nNULL NULL null Null\n") << QByteArray() << QByteArray() << QByteArray()
            << QByteArray("Null");
        QTest::newRow("other cases of null kept")
            << true << QByteArray("h\nnUlL Null NuLL nulL\n") << QByteArray("nUlL") << QByteArray("Null")
            << QByteArray("NuLL") << QByteArray("nulL");
        QTest::newRow("two tokens only") << true << QByteArray("h\nA1 P77\n") << QByteArray("A1")
                                         << QByteArray("P77") << QByteArray() << QByteArray();
        QTest::newRow("empty second line")
            << true << QByteArray("h\n\n") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        // Input and expected fields go through the same conversion, so the row does not depend on
        // one particular local encoding.
        QTest::newRow("local 8-bit bytes kept")
            << true << QString("h\n代 理 商 码\n").toLocal8Bit() << QString("代").toLocal8Bit()
            << QString("理").toLocal8Bit() << QString("商").toLocal8Bit() << QString("码").toLocal8Bit();
        QTest::newRow("missing file")
            << false << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }

    void agentFile()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        if (present)
            writeAgentFile(content);
        DataMgr* store = freshStore();
        // Both captures must stand before the load, or its output would be missed.
        StdoutCapture out;
        testsupport::MessageCapture messages;
        store->loadAgentData();
        // Told on the client's debug stream, never straight to stdout.
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(messages.messages(), present ? loadedLines() : failedLines());
        QTEST(store->agentField0(), "field0");
        QTEST(store->agentProxyCode(), "proxy");
        QTEST(store->agentCustomizeId(), "customize");
        QTEST(store->agentField3(), "field3");
    }

    // The demo turns the client's debug lines off; a missing agent file then says nothing.
    void agentLinesFollowTheLoggingRules()
    {
        DataMgr* store = freshStore();
        StdoutCapture out;
        testsupport::MessageCapture messages;
        g_outerFilter = QLoggingCategory::installFilter(demoRules);
        store->loadAgentData();
        // Put back before the checks: a failing QCOMPARE leaves the function at once, and the
        // demo's rules would then stay on for later cases.
        QLoggingCategory::installFilter(g_outerFilter);
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(messages.messages(), QStringList());
    }

    // The file lies in a folder every user may write: what another put
    // there in its place must neither hold the start nor fill the memory.
    void agentFileThatIsNoSmallFileIsNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a link to a pipe") << "link";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("past the bound") << "large";
    }

    void agentFileThatIsNoSmallFileIsNotRead()
    {
        QFETCH(QString, kind);
        const QString path = platform::agentFilePath();
        const QString pipe = path + ".pipe";
        // mkfifo fails if the name is taken, so a pipe left by an interrupted run has to go first.
        QFile::remove(pipe);
        // Opening a pipe for reading normally waits for a writer, and none ever comes here. The
        // link variant puts the pipe under another name, so a look at the link itself does not
        // reveal it.
        if (kind == "pipe" || kind == "link")
            QCOMPARE(::mkfifo(QFile::encodeName(kind == "pipe" ? path : pipe).constData(), 0600), 0);
        if (kind == "link")
            QVERIFY(QFile::link(pipe, path));
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        // The tokens are valid and blanks are skipped when parsing, so only the size, 65552 bytes,
        // can cause the refusal.
        if (kind == "large")
            writeAgentFile("h\nA1 P77 C42 Z9" + QByteArray(64 * 1024, ' ') + "\n");
        DataMgr* store = freshStore();
        testsupport::MessageCapture messages;
        store->loadAgentData();
        // Take the messages and remove the pipe and folder before checking, since a failing check
        // returns early and would leave them in the way of later cases.
        const QStringList seen = messages.messages();
        QFile::remove(pipe);
        QDir().rmdir(path);
        QCOMPARE(seen, failedLines());
        QCOMPARE(store->agentProxyCode(), QByteArray());
    }

    // The second load comes with no new file written, and it empties the fields instead of keeping
    // the values of the first.
    void agentFileReadTwiceGivesNothing()
    {
        writeAgentFile("h\nA1 P77 C42 Z9\n");
        DataMgr* store = freshStore();
        store->loadAgentData();
        QCOMPARE(store->agentProxyCode(), QByteArray("P77"));
        store->loadAgentData();
        QCOMPARE(store->agentProxyCode(), QByteArray());
    }

    // Ten samples make a window. Its average, cut to a whole number, moves the level by one: down
    // from 0 to 20 ms, up from 21 ms, never outside 1 to 3. A negative average leaves it alone.
    void latencyLevel_data()
    {
        QTest::addColumn<int>("startLevel");
        QTest::addColumn<QVector<int>>("samples");
        QTest::addColumn<int>("level");

        auto times = [](int n, int ms) { return QVector<int>(n, ms); };
        QTest::newRow("10 x 20 ms at 2 -> 1") << 2 << times(10, 20) << 1;
        QTest::newRow("10 x 21 ms at 3 stays 3") << 3 << times(10, 21) << 3;
        QTest::newRow("10 x 5 ms at 1 stays 1") << 1 << times(10, 5) << 1;
        QTest::newRow("10 x 21 ms at 1 -> 2") << 1 << times(10, 21) << 2;
        QTest::newRow("10 x 0 ms at 3 -> 2") << 3 << times(10, 0) << 2;
        QTest::newRow("9 samples do nothing") << 1 << times(9, 500) << 1;
        // 9 x 20 + 29 = 209, and 209 / 10 is cut to 20, so the level falls. With 30 as the last
        // sample the sum is 210, the average 21, and the level rises.
        QTest::newRow("average truncates (209/10 = 20)") << 2 << (times(9, 20) << 29) << 1;
        QTest::newRow("sum 210 averages 21") << 2 << (times(9, 20) << 30) << 3;
        QTest::newRow("negative average changes nothing") << 2 << times(10, -5) << 2;
        // The first ten raise the level to 2; the lone 0 after them opens the next window and must
        // not lower it yet.
        QTest::newRow("11th starts a new window") << 1 << (times(10, 21) << 0) << 2;
        QTest::newRow("second window decides on its 10th") << 1 << (times(10, 21) + times(9, 100)) << 2;
        QTest::newRow("two windows up") << 1 << (times(10, 21) + times(10, 100)) << 3;
        QTest::newRow("up then down") << 1 << (times(10, 100) + times(10, 3)) << 1;
        // In 32 bits this sum would wrap to -10, average -1 and leave the level at 1. Reaching 2
        // takes a wider sum.
        QTest::newRow("huge reports do not overflow") << 1 << times(10, std::numeric_limits<int>::max()) << 2;
    }

    void latencyLevel()
    {
        QFETCH(int, startLevel);
        QFETCH(QVector<int>, samples);
        DataMgr* store = freshStore();
        store->setQualityLevel(startLevel);
        for (int ms : samples)
            store->addLatencySample(ms);
        QTEST(store->qualityLevel(), "level");
    }

    // Five samples before the manual choice and four after make nine, so nothing moves yet; the
    // tenth raises the level. Had the choice emptied the window, that sample would be only its
    // fifth.
    void manualChoiceKeepsTheWindow()
    {
        DataMgr* store = freshStore();
        for (int i = 0; i < 5; ++i)
            store->addLatencySample(100);
        store->setQualityLevel(1);
        for (int i = 0; i < 4; ++i)
            store->addLatencySample(100);
        QCOMPARE(store->qualityLevel(), 1);
        store->addLatencySample(100);
        QCOMPARE(store->qualityLevel(), 2);
    }

    void qualityLevelOutsideRangeIgnored_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << 0 << 2;
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("-1") << -1 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("1") << 1 << 1;
    }

    void qualityLevelOutsideRangeIgnored()
    {
        DataMgr* store = freshStore();
        // Starts from the middle to tell ignoring from clamping: a clamped 0 would give 1 and a
        // clamped 4 would give 3, while an ignored value leaves 2.
        store->setQualityLevel(2);
        QFETCH(int, level);
        store->setQualityLevel(level);
        QTEST(store->qualityLevel(), "expected");
    }

    void singletonStartsFreshAfterDestroy()
    {
        DataMgr* store = freshStore();
        QCOMPARE(DataMgr::instance(), store);
        store->setQualityLevel(3);
        store->setSelectedGame("pic.png", "游戏");
        DataMgr::destroyInstance();
        // State is compared rather than addresses, since a new object may be given the memory of
        // the old one.
        DataMgr* again = DataMgr::instance();
        QCOMPARE(again->qualityLevel(), 1);
        QCOMPARE(again->selectedGameName(), QString());
        QCOMPARE(again->modeFlag(), 1);
    }

    void derivedPictures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QString>("thumbName");
        QTest::newRow("plain") << "cover.png"
                               << "cover.ico"
                               << "cover2.jpg";
        // Only the last suffix is replaced; earlier dots belong to the name.
        QTest::newRow("dots in name") << "a.b.png"
                                      << "a.b.ico"
                                      << "a.b2.jpg";
    }

    void derivedPictures()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString source = dir.filePath(fileName);
        // Deliberately not square: scaling that kept the proportions would make the icon 48 x 16,
        // not the 48 x 48 expected below.
        QImage picture(120, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        QVERIFY(picture.save(source, "png"));

        DataMgr* store = freshStore();
        const QString icon = store->makeIconFile(source);
        QFETCH(QString, iconName);
        QCOMPARE(icon, dir.path() + "/" + iconName);
        // Loading the file again also proves it readable, as an image that fails to load has size
        // 0 x 0.
        QCOMPARE(QImage(icon).size(), QSize(48, 48));
        const QString thumb = store->makeThumbnailFile(source);
        QFETCH(QString, thumbName);
        QCOMPARE(thumb, dir.path() + "/" + thumbName);
        QCOMPARE(QImage(thumb).size(), QSize(80, 80));
    }

    void derivedPictureOfNothingIsEmpty()
    {
        QCOMPARE(freshStore()->makeIconFile(QDir::tempPath() + "/absent.png"), QString());
    }
};

QTEST_GUILESS_MAIN(TestDataMgr)
#include "test_datamgr.moc"
