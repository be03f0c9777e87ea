// The whole session road in one run, every reply the stand-in's and handled by
// the window's own dispatcher: phone sign-in, a zone, connect, the machine and
// the streaming program, the bill's begin, a charge, leaving with its summary
// and the tear-down. Afterwards neither the session token nor the machine
// token may be in the pipe log or the debug output, and a second tear-down
// sends no bill request.
#include "MachineService.h"
#include "PushChannel.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "framework/checkbtn.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DataReceive.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/StreamClientProgram.h"
#include "ui_DetailsDialog.h"
#include "ui_LoginPhoneDialog.h"

#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSessionToken = QStringLiteral("demo-session-token-7f3a9c");
const QString kMachineToken = QStringLiteral("machine-road-secret-3141");

// Answers the road's questions the way a user who goes through with it does.
class RoadWindow : public testsupport::ShowingWindow
{
public:
    int showCoinBillingConfirm(const QString& zone, const QString&) override
    {
        shown << QStringLiteral("coin:") + zone;
        return 1;
    }
    int showCycleCardConfirm(const QString& zone, const QString&) override
    {
        shown << QStringLiteral("cycle:") + zone;
        return 1;
    }
    int showLeaveConfirm() override
    {
        shown << QStringLiteral("leave?");
        return 1;
    }
    int showSessionSummary(const QString& cost, const QString& timeText) override
    {
        shown << QStringLiteral("summary:%1|%2").arg(cost, timeText);
        return 0;
    }
};

} // namespace

class TestBrevantaSessionRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeRoad();

private:
    int operating(const QString& status)
    {
        int n = 0;
        for (const standin::Request& request : fixture.service().requestsFor("/orvessa/bill/operating"))
            n += request.queryValue("status") == status;
        return n;
    }
    // Runs a step of the client and adds the time it took to the road's.
    template <typename Step>
    void timed(Step step)
    {
        QElapsedTimer clock;
        clock.start();
        step();
        clientNs += clock.nsecsElapsed();
    }

    testsupport::ServiceFixture fixture;
    standin::MachineService machine;
    std::unique_ptr<testsupport::MessageCapture> capture;
    std::unique_ptr<RoadWindow> window;
    QTemporaryDir dir;
    QString programLog;
    qint64 clientNs = 0;
};

void TestBrevantaSessionRoad::initTestCase()
{
    capture = std::make_unique<testsupport::MessageCapture>();
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QVERIFY(machine.start());
    QVERIFY(dir.isValid());
    QFile::remove(QStringLiteral("PipeLog.log"));
    programLog = dir.filePath(QStringLiteral("program.log"));
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
    qputenv("LUMORA_STREAMCLIENT_LOG", programLog.toLocal8Bit());
    qputenv("LUMORA_STREAMCLIENT_MODE", "connect");
    qputenv("LUMORA_STREAMCLIENT_LATENCY", "12,15");

    // The machine the service hands out: the stand-in machine's port, a game.
    fixture.service().script("/orvessa/machine/distribution",
                             standin::Reply::success(QJsonObject{{"needQueue", 0},
                                                                 {"queueNum", 0},
                                                                 {"ipAddress", "127.0.0.1"},
                                                                 {"authToken", kMachineToken},
                                                                 {"machineId", 17},
                                                                 {"productId", 26},
                                                                 {"port", 9008},
                                                                 {"servicePort", int(machine.port())},
                                                                 {"gamePath", "C:/games/road.exe"}}));

    window = std::make_unique<RoadWindow>();
    // The road's replies go through the window's own dispatcher, timed.
    QObject::disconnect(qob::HttpMgr::instance(), SIGNAL(handleMessage(qob::MessageCatetory, const QByteArray&)),
                        window.get(), nullptr);
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, window.get(),
            [this](qob::MessageCatetory category, const QByteArray& bytes) {
                static const QList<int> road{33, 63, 28, 58, 62, 68};
                if (road.contains(int(category)))
                    timed([&] { window->on_receiveUrlData(category, bytes); });
                else
                    window->on_receiveUrlData(category, bytes);
            });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaSessionRoad::wholeRoad()
{
    auto* state = qob::AsynMgr::instance();

    // Sign in by phone.
    window->showPhoneLoginDialog();
    LoginPhoneDialog* login = window->phoneLoginDialog;
    QVERIFY(login);
    login->ui->lineEdit_3->setText(QStringLiteral("13800138000"));
    login->ui->lineEdit_5->setText(QStringLiteral("7K3P"));
    login->ui->lineEdit_11->setText(QStringLiteral("246810"));
    login->ui->checkbottn_4->ticked = true;
    login->ui->btnPhoneLogin->click();
    QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && window->getToken() == kSessionToken, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->zoneProductIds[0] != 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->cardYearConfirm, 30000);

    // The standard zone, then its connect button.
    window->ui.With_low_bt->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.stackedWidget_4->currentIndex(), 0, 30000);
    QCOMPARE(state->productId(), window->zoneProductIds[0]);
    timed([&] { window->ui.Solvane_pushConnectWI->click(); });

    // Price, balance check, confirmation, the machine; the program links up
    // and the bill begins.
    QTRY_VERIFY_WITH_TIMEOUT(window->floatingWindow, 60000);
    QCOMPARE(window->shown, QStringList{"coin:标准配置区"});
    QVERIFY(state->isConnected());
    QCOMPARE(state->billNo(), QStringLiteral("B202612160001"));
    QCOMPARE(state->balance(), QStringLiteral("128"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service().push().texts().contains(kSessionToken + "_B202612160001"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(machine.frames().size(), 2, 30000);
    QCOMPARE(machine.frames().at(0).type, quint16(72));
    QCOMPARE(machine.frames().at(1).type, quint16(80));
    QVERIFY(testsupport::fileLines(programLog).first().contains(kMachineToken));
    const standin::Request begin = fixture.service().requestsFor("/orvessa/bill/begin").first();
    QCOMPARE(begin.queryValue("machineId"), QStringLiteral("17"));
    QCOMPARE(begin.queryValue("productId"), QStringLiteral("26"));

    // A charge and its reply.
    DetailsDialog* panel = window->floatingWindow->details();
    timed([&] { emit panel->m_cancellation(); });
    QTRY_COMPARE_WITH_TIMEOUT(state->cost(), QStringLiteral("6"), 30000);
    QCOMPARE(operating("1"), 1);
    QCOMPARE(state->billingDuration(), QStringLiteral("6"));
    const QStringList charged = testsupport::fileLines(QStringLiteral("PipeLog.log"));
    QVERIFY(std::any_of(charged.begin(), charged.end(), [](const QString& line) { return line.endsWith(" - 6-12"); }));

    // Leave: the figures, the confirmation, the summary, the tear-down.
    timed([&] { panel->ui->cancellation->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(!window->floatingWindow, 30000);
    QCOMPARE(window->shown, (QStringList{"coin:标准配置区", "leave?", "summary:12|1小时15分钟9秒"}));
    QVERIFY(!state->isConnected());
    QVERIFY(!window->localServer && !window->pushChannel && !window->hangUpDialog);
    QTRY_COMPARE_WITH_TIMEOUT(operating("2"), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::NotRunning, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().push().openLinks(), 0, 30000);

    // A second tear-down asks for the products again, and nothing of the bill.
    QVERIFY(fixture.marker());
    const int products = fixture.service().requestsFor("/orvessa/product/products").size();
    timed([&] { window->on_pushLogoutWI(); });
    QVERIFY(fixture.marker());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/product/products").size(), products + 1,
                              30000);
    QCOMPARE(operating("2"), 1);
    QCOMPARE(operating("1"), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/down_return").size(), 1);

    // Neither secret was written down.
    const QStringList log = testsupport::fileLines(QStringLiteral("PipeLog.log"));
    QVERIFY(!log.isEmpty());
    for (const QString& line : log)
        QVERIFY2(!line.contains(kSessionToken) && !line.contains(kMachineToken), qPrintable(line));
    for (const QString& line : capture->messages())
        QVERIFY2(!line.contains(kSessionToken) && !line.contains(kMachineToken), qPrintable(line));

    qInfo("session road: the client's own time %.1f ms", clientNs / 1e6);
    // Bounded loosely, for loaded and sanitized builds alike.
    QVERIFY(clientNs < qint64(5) * 1000 * 1000 * 1000);
}

QTEST_MAIN(TestBrevantaSessionRoad)
#include "test_brevanta_session_road.moc"
