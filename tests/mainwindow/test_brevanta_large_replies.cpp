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

namespace {

constexpr int kBodyBytes = 15 * 1024 * 1024;

// A success envelope whose list repeats one entry ("@" its running number)
// until the body is about 15 MB; the list is "data" itself, or the key of
// that name inside it.
QByteArray fifteenMegabytes(const QByteArray& entry, const QByteArray& listKey = QByteArray())
{
    QByteArray list;
    list.reserve(kBodyBytes);
    list += '[';
    for (int i = 1; list.size() < kBodyBytes - 256; ++i) {
        if (i > 1)
            list += ',';
        list += QByteArray(entry).replace('@', QByteArray::number(i));
    }
    list += ']';
    const QByteArray data = listKey.isEmpty() ? list : "{\"pages\":1,\"" + listKey + "\":" + list + '}';
    return R"({"status":"success","code":200,"message":"ok","data":)" + data + '}';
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

    // The pictures' address is known once the stand-in runs: the bodies name
    // a placeholder port, and the client is pointed at the real one below.
    const QByteArray picture = "https://127.0.0.1:PORTNUMBER/cover.png";
    const QList<QPair<QByteArray, QByteArray>> answers{
        {"/orvessa/product/products", fifteenMegabytes(R"({"id":@,"status":1,"productName":"配置@"})", "list")},
        {"/orvessa/game_library/first_directory",
         fifteenMegabytes(R"({"id":@,"parentId":0,"directoryName":"目录@"})")},
        {"/orvessa/index/index/banner",
         fifteenMegabytes(R"({"bannerUrl":")" + picture + R"(","materialUrl":"https://www.lumora.example/a@"})")},
        {"/orvessa/game_library/second_directory",
         fifteenMegabytes(R"({"id":@,"parentId":1,"sort":@,"status":1,"directoryName":"分类@"})")},
        {"/orvessa/game_library/games",
         fifteenMegabytes(R"({"id":@,"gameName":"游戏@","iconImg":")" + picture
                              + R"(","imageUrl":"","videoUrl":"","productId":26,"status":1})",
                          "list")},
    };
    // A port of its own, chosen here, so that the bodies can name it.
    const quint16 port = testsupport::closedPort();
    QStringList arguments{"--port", QString::number(port)};
    for (int i = 0; i < answers.size(); ++i) {
        QByteArray body = answers[i].second;
        body.replace("PORTNUMBER", QByteArray::number(port));
        QVERIFY(body.size() > 14 * 1024 * 1024 && body.size() < qob::HttpMgr::transferBounds().replyBytes);
        QFile file(dir.filePath(QString::number(i) + ".json"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(body) == body.size());
        arguments << "--answer" << QString::fromUtf8(answers[i].first) + '=' + file.fileName();
    }
    QFile cover(dir.filePath("cover.png"));
    QVERIFY(cover.open(QIODevice::WriteOnly) && cover.write(standin::samplePicture("png")) > 0);
    cover.close();
    arguments << "--answer" << "/cover.png=" + cover.fileName();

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
    // The resident size as a watcher of the process sees it, every 20 ms.
    qint64 residentKb = 0;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this,
            [&residentKb] { residentKb = std::max(residentKb, testsupport::residentKb()); });
    sampler.start(20);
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

    const qint64 peakMb = (memory.peakKb() - testsupport::sanitizerHeldBackKb()) / 1024;
    const qint64 residentMb = (residentKb - testsupport::sanitizerHeldBackKb()) / 1024;
    qInfo("large replies: resident at most %lld MB (peak %lld MB), longest GUI hold on a reply %lld ms\n%s",
          residentMb, peakMb, replyHold, qPrintable(hold.report()));
    QVERIFY2(residentMb < 300, qPrintable(QString::number(residentMb)));
    // Measured well under 100 ms on an idle machine; bounded loosely, so that
    // a loaded one passes, while a GUI thread that parses or builds whole
    // replies (seconds) fails.
    QVERIFY2(replyHold < 1000, qPrintable(hold.report()));
}

QTEST_MAIN(TestBrevantaLargeReplies)
#include "test_brevanta_large_replies.moc"
