// Every start-up request answered by a JSON reply of about 15 MB, just under
// the body bound: the client stays small and its GUI thread keeps answering,
// and no list turns into more than the bounded number of entries. The
// stand-in runs as a program of its own, so that its memory and work are not
// counted as the client's.
#include "app/Entry.h"
#include "framework/GameButton.h"
#include "framework/LevelOnemenubt.h"
#include "framework/LevelTwomenubt.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyLists.h"
#include "net/TlsTrust.h"
#include "platform/Fonts.h"

#include "GuiHold.h"
#include "TestSupport.h"

#include <QNetworkProxyFactory>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_UNDER_ASAN 1
#endif
#endif
#ifndef LUMORA_UNDER_ASAN
#define LUMORA_UNDER_ASAN 0
#endif

namespace {

constexpr int kBodyBytes = 15 * 1024 * 1024;

// Writes a success envelope whose list repeats one entry ("@" its running
// number) until the body is about 15 MB; the list is "data" itself, or the key
// of that name inside it. Written a piece at a time: bodies built whole here
// would stay in this process's heap and be counted as the client's.
qint64 writeFifteenMegabytes(QFile& file, const QByteArray& entry, const QByteArray& listKey = QByteArray())
{
    QByteArray piece = R"({"status":"success","code":200,"message":"ok","data":)";
    if (!listKey.isEmpty())
        piece += "{\"pages\":1,\"" + listKey + "\":";
    piece += '[';
    qint64 written = 0;
    for (int i = 1; written + piece.size() < kBodyBytes - 256; ++i) {
        if (i > 1)
            piece += ',';
        piece += QByteArray(entry).replace('@', QByteArray::number(i));
        if (piece.size() > 64 * 1024) {
            written += file.write(piece);
            piece.clear();
        }
    }
    piece += listKey.isEmpty() ? "]}" : "]}}";
    return written + file.write(piece);
}

} // namespace

class TestBrevantaLargeReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startUpRepliesOfFifteenMegabytes();

private:
    int requestsFor(const QByteArray& path) const { return requests.count("GET " + path); }

    QTemporaryDir dir;
    QProcess service;
    QList<QByteArray> requests;
};

void TestBrevantaLargeReplies::initTestCase()
{
    platform::installFontSubstitutions();
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QVERIFY(dir.isValid());
    const QString program = qEnvironmentVariable("LUMORA_STANDIN_EXE");
    QVERIFY2(!program.isEmpty(), "LUMORA_STANDIN_EXE names no stand-in program");

    // A port of its own, chosen here, so that the bodies can name it.
    const quint16 port = testsupport::closedPort();
    const QByteArray picture = "https://127.0.0.1:" + QByteArray::number(port) + "/cover.png";
    const QList<QPair<QByteArray, QPair<QByteArray, QByteArray>>> answers{
        {"/orvessa/product/products", {R"({"id":@,"status":1,"productName":"配置@"})", "list"}},
        {"/orvessa/game_library/first_directory", {R"({"id":@,"parentId":0,"directoryName":"目录@"})", {}}},
        {"/orvessa/index/index/banner",
         {R"({"bannerUrl":")" + picture + R"(","materialUrl":"https://www.lumora.example/a@"})", {}}},
        {"/orvessa/game_library/second_directory",
         {R"({"id":@,"parentId":1,"sort":@,"status":1,"directoryName":"分类@"})", {}}},
        {"/orvessa/game_library/games",
         {R"({"id":@,"gameName":"游戏@","iconImg":")" + picture
              + R"(","imageUrl":"","videoUrl":"","productId":26,"status":1})",
          "list"}},
    };
    QStringList arguments{"--port", QString::number(port)};
    for (int i = 0; i < answers.size(); ++i) {
        QFile file(dir.filePath(QString::number(i) + ".json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const qint64 size = writeFifteenMegabytes(file, answers[i].second.first, answers[i].second.second);
        QVERIFY(size > 14 * 1024 * 1024 && size < qob::HttpMgr::transferBounds().replyBytes);
        QCOMPARE(file.size(), size);
        arguments << "--answer" << QString::fromUtf8(answers[i].first) + '=' + file.fileName();
    }
    QFile cover(dir.filePath("cover.png"));
    QVERIFY(cover.open(QIODevice::WriteOnly) && cover.write(standin::samplePicture("png")) > 0);
    cover.close();
    arguments << "--answer"
              << "/cover.png=" + cover.fileName();

    service.setProgram(program);
    service.setArguments(arguments);
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start();
    QVERIFY(service.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(service.canReadLine(), 60000);
    const QList<QByteArray> ready = service.readLine().trimmed().split(' ');
    QCOMPARE(ready.value(0), QByteArray("ready"));
    QCOMPARE(ready.value(1), "https://127.0.0.1:" + QByteArray::number(port));
    QVERIFY(qob::trustCaFile(QString::fromLocal8Bit(ready.value(3))) > 0);
    connect(&service, &QProcess::readyReadStandardOutput, this, [this] {
        while (service.canReadLine())
            requests << service.readLine().trimmed();
    });
    qob::HttpMgr::setOriginForTesting(QString::fromLatin1(ready.value(1)));
    qob::HttpMgr::setNetworkOnlineForTesting(true);
}

void TestBrevantaLargeReplies::cleanupTestCase()
{
    service.kill();
    service.waitForFinished(30000);
}

void TestBrevantaLargeReplies::startUpRepliesOfFifteenMegabytes()
{
    testsupport::PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    testsupport::GuiHold hold(QStringLiteral("window built"));
    // Connected before the window's own receiver: each reply's hold counts
    // for its own step.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, &hold,
            [&hold](qob::MessageCatetory category) { hold.step(QString::number(int(category))); });
    Brevanta window;
    const app::MainWindowKeys keys = app::presentMainWindow(window, QByteArray("/opt/lumora/bin/lumora"));

    // Every list reply handled: the menus, the tiles, the zones, the banners.
    QTRY_COMPARE_WITH_TIMEOUT(window.shownGames.size(), qob::kMaxListEntries, 120000);
    // A picture for each banner and each tile.
    QTRY_COMPARE_WITH_TIMEOUT(requestsFor("/cover.png"), 2 * qob::kMaxListEntries, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(qob::HttpMgr::instance()->hasNoPending(), 60000);
    qint64 replyHold = 0;
    for (const auto& step : hold.holds().mid(1))
        replyHold = std::max(replyHold, step.second);
    QCOMPARE(window.findChildren<LevelOnemenubt*>().size(), qob::kMaxListEntries);
    // The directories and the favourites entry.
    QCOMPARE(window.findChildren<LevelTwomenubt*>().size(), qob::kMaxListEntries + 1);
    QCOMPARE(window.findChildren<GameButton*>().size(), qob::kMaxListEntries);
    QCOMPARE(window.expectedGameButtons, qob::kMaxListEntries);
    QCOMPARE(window.zoneProductIds[0], 1);
    QCOMPARE(window.zoneProductIds[2], 3);

    // The most the process held resident at once.
    const qint64 peakMb = memory.peakKb() / 1024;
    qInfo("large replies: peak resident %lld MB, longest GUI hold on a reply %lld ms\n%s", peakMb, replyHold,
          qPrintable(hold.report()));
#if !LUMORA_UNDER_ASAN
    // Measured at 160-175 MB. AddressSanitizer keeps freed blocks resident
    // (256 MB of them) and pads every block: there the figure says nothing.
    QVERIFY2(peakMb < 300, qPrintable(QString::number(peakMb)));
    // Measured well under 100 ms on an idle machine; bounded loosely, so that
    // a loaded one passes, while a GUI thread that parses or builds whole
    // replies (seconds) fails. Under AddressSanitizer every allocation is
    // slowed many times over, and the figure, like the memory's, says nothing.
    QVERIFY2(replyHold < 1000, qPrintable(hold.report()));
#endif
}

QTEST_MAIN(TestBrevantaLargeReplies)
#include "test_brevanta_large_replies.moc"
