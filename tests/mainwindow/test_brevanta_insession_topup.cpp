// The session's top-up as a user meets it: the floating panel's "充值" brings
// the main window above the streaming program, undimmed, and every box the
// page opens shows above the window and takes the user's clicks and keys.
// Run on a bare server, under openbox, and under openbox with a compositing
// manager (the run tells which); what is visible is read from grabs of the
// screen, and every press is the server's own pointer.
#include "Account.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/WeixinDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/checkbtn.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Compositing.h"
#include "platform/Fonts.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/StreamClientProgram.h"
#include "ui_Brevanta.h"
#include "ui_DetailsDialog.h"
#include "ui_LoginUseDialog.h"
#include "ui_WeixinDialog.h"
#include "ui_vip_rules_info.h"

#include "RealPointer.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <algorithm>

using standin::Reply;
namespace realpointer = testsupport::realpointer;

namespace {

QImage grabScreen(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Of `local` in the widget, the share of the pixels it paints (nearly)
// opaque that the screen shows as painted: 1 when nothing covers or dims it.
// What a translucent box lets through depends on what lies beneath.
double shownAsPainted(QWidget* widget, const QRect& local, int tolerance)
{
    const QImage painted = widget->grab(local).toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint origin =
        realpointer::serverPos(widget->window()) + widget->mapTo(widget->window(), local.topLeft());
    const QImage seen = grabScreen(QRect(origin, local.size()));
    if (painted.size() != seen.size() || painted.isNull())
        return 0;
    int opaque = 0;
    int same = 0;
    // A layer dimming the whole of it can stay within the tolerance on dark
    // pixels: the light the screen shows counts as well.
    qint64 lightPainted = 0;
    qint64 lightSeen = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb a = painted.pixel(x, y);
            if (qAlpha(a) < 200)
                continue;
            ++opaque;
            // What lies beneath shows through by what the box leaves out.
            const int slack = tolerance + (255 - qAlpha(a));
            const QRgb b = seen.pixel(x, y);
            lightPainted += qRed(a) + qGreen(a) + qBlue(a);
            lightSeen += qRed(b) + qGreen(b) + qBlue(b);
            same += qAbs(qRed(a) - qRed(b)) <= slack && qAbs(qGreen(a) - qGreen(b)) <= slack
                    && qAbs(qBlue(a) - qBlue(b)) <= slack;
        }
    // Too little painted opaque to tell anything.
    if (opaque < seen.width() * seen.height() / 4)
        return 0;
    const double light = lightPainted > 0 ? double(lightSeen) / lightPainted : 1;
    return std::min(double(same) / opaque, light);
}

// The inner part of a box, away from rounded or translucent edges.
QRect inner(QWidget* box)
{
    const QRect all = box->rect();
    return all.adjusted(all.width() / 5, all.height() / 5, -all.width() / 5, -all.height() / 5);
}

QPoint centreOf(QWidget* widget)
{
    return widget->rect().center();
}

} // namespace

class TestBrevantaInSessionTopUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unverifiedUserReachesTheProfile();
    void verifiedUserPaysFromThePage();
    void windowGoesWhileTheProgramRuns();

private:
    // Expects the widget's part on the screen as it paints it, each colour
    // within the tolerance.
    void expectShown(QWidget* widget, const QRect& local, const char* what, int tolerance = 16);
    // The panel's "充值", pressed as a user does: the floating button opens
    // the panel, the pointer presses its button.
    void pressPanelTopUp();

    bool composited = false;
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
    QRect streamArea;
};

void TestBrevantaInSessionTopUp::initTestCase()
{
    const QString unavailable = realpointer::unavailableReason();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    composited = qgetenv("LUMORA_TEST_COMPOSITOR") == "1";
    QTRY_COMPARE_WITH_TIMEOUT(platform::compositingManagerRuns(), composited, 30000);
    setStreamClientProgramForTesting(QStringLiteral(STREAMCLIENT_STANDIN));
    qputenv("LUMORA_STREAMCLIENT_MODE", "silent");
}

void TestBrevantaInSessionTopUp::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setSessionToken(QStringLiteral("tok-session-5"));
    state->setLoginType(0);
    state->setConnected(false);
    state->productTierIds[0] = 31;
    state->productTierIds[1] = 32;
    state->productTierIds[2] = 33;
    state->setProductId(31);
    state->setUseType(1);
    state->setFreeMinutes(0);
    fixture.service().clearScripts();
    window = std::make_unique<Brevanta>();
    window->userInfo[QStringLiteral("token")] = QStringLiteral("tok-login-5");
    window->userInfo[QStringLiteral("nickName")] = QStringLiteral("云玩家8000");
    window->cardYearConfirm = true;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(fixture.settle());

    // The session: the streaming program runs, its window over the lower
    // part of the main window, and the floating button shows.
    window->clientWaitInterval = 3600000;
    QVERIFY(window->startConnectionServer());
    window->machineToken = QStringLiteral("machine-secret-5");
    window->startPort = QStringLiteral("9000");
    window->machineAddress = QStringLiteral("127.0.0.1");
    window->launchStreamClient();
    QTRY_COMPARE_WITH_TIMEOUT(window->streamProcess->state(), QProcess::Running, 30000);
    const QPoint at = realpointer::serverPos(window.get()) + QPoint(40, window->height() - 260);
    streamArea = QRect(at, QSize(560, 220));
    QProcess move;
    move.start(QStringLiteral("xdotool"),
               {"search", "--sync", "--onlyvisible", "--pid",
                QString::number(window->streamProcess->processId()), "--name", "qelvo", "windowmove", "%@",
                QString::number(at.x()), QString::number(at.y())});
    QVERIFY2(move.waitForFinished(30000) && move.exitCode() == 0, move.readAllStandardError().constData());
    window->showFloatingWindow();
    QVERIFY(window->floatingWindow && window->floatingWindow->details());
    QVERIFY(QTest::qWaitForWindowExposed(window->floatingWindow));
}

void TestBrevantaInSessionTopUp::cleanup()
{
    if (!window)
        return;
    qob::AsynMgr::instance()->setConnected(false);
    window->on_pushLogoutWI();
    window->streamProcess->waitForFinished(30000);
    delete window->profileDialog;
    window.reset();
    fixture.service().resetAccount();
    QVERIFY(fixture.marker());
}

void TestBrevantaInSessionTopUp::expectShown(QWidget* widget, const QRect& local, const char* what,
                                             int tolerance)
{
    // The screen, to look at, and the widget's own painting when they differ.
    auto keep = qScopeGuard([&] {
        const QString name = QString::fromLatin1(what).replace(' ', '-');
        grabScreen(QGuiApplication::primaryScreen()->geometry()).save(name + "-screen.png");
        if (QTest::currentTestFailed())
            widget->grab(local).save(name + "-painted.png");
    });
    QTRY_VERIFY2_WITH_TIMEOUT(shownAsPainted(widget, local, tolerance) > 0.9,
                              qPrintable(QStringLiteral("%1: %2 of it on the screen as painted")
                                             .arg(QLatin1String(what))
                                             .arg(shownAsPainted(widget, local, tolerance))),
                              30000);
}

void TestBrevantaInSessionTopUp::pressPanelTopUp()
{
    DetailsDialog* panel = window->floatingWindow->details();
    QVERIFY(realpointer::click(window->floatingWindow, centreOf(window->floatingWindow)));
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 30000);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QVERIFY(realpointer::click(panel->ui->pushTopupx_2, centreOf(panel->ui->pushTopupx_2)));
    // The page's way back is closed while it is over the session.
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && !window->ui.pzreturn->isEnabled(), 30000);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Not verified: the reminder shows above the window; its "立即认证" opens the
// profile dialog, which shows above too and takes the typed number.
void TestBrevantaInSessionTopUp::unverifiedUserReachesTheProfile()
{
    fixture.service().account().setRealNameVerified(false);
    qob::AsynMgr::instance()->setRealNameVerified(false);
    pressPanelTopUp();
    if (QTest::currentTestFailed())
        return;

    LoginUseDialog* reminder = window->realNameBox;
    QTRY_VERIFY_WITH_TIMEOUT(reminder && reminder->isVisible(), 30000);
    QVERIFY(QTest::qWaitForWindowExposed(reminder));
    expectShown(reminder, inner(reminder), "the real-name reminder");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(realpointer::click(reminder->ui->pushButton_37, centreOf(reminder->ui->pushButton_37)));

    QTRY_VERIFY_WITH_TIMEOUT(window->profileDialog && window->profileDialog->isVisible(), 30000);
    viprulesInfo* profile = window->profileDialog;
    QVERIFY(QTest::qWaitForWindowExposed(profile));
    QVERIFY(reminder->isHidden());
    expectShown(profile, inner(profile), "the profile dialog");
    if (QTest::currentTestFailed())
        return;
    Ui_vip_rules_info* form = profile->ui;
    QVERIFY(realpointer::click(form->lineEdit_2, centreOf(form->lineEdit_2)));
    QTRY_VERIFY_WITH_TIMEOUT(form->lineEdit_2->hasFocus(), 30000);
    QVERIFY(realpointer::typeText(QStringLiteral("110101199003070018")));
    QTRY_COMPARE_WITH_TIMEOUT(form->lineEdit_2->text(), QStringLiteral("110101199003070018"), 30000);
    QVERIFY(realpointer::click(form->pushButton_20, centreOf(form->pushButton_20)));
    QTRY_VERIFY_WITH_TIMEOUT(profile->isHidden(), 30000);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Verified: the page shows undimmed above the streaming program; "立即充值"
// takes the press and its QR dialog shows above the window and closes by its
// own button.
void TestBrevantaInSessionTopUp::verifiedUserPaysFromThePage()
{
    fixture.service().script(
        "/orvessa/wxpay/tradpay",
        Reply::success(QJsonObject{{"codeUrl", "weixin://wxpay/bizpayurl?pr=InSession"}}));
    qob::AsynMgr::instance()->setRealNameVerified(true);
    pressPanelTopUp();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 1);
    QVERIFY(!window->realNameBox || window->realNameBox->isHidden());
    // The page's figures arrive, then it holds still.
    QVERIFY(fixture.settle());
    QTRY_VERIFY_WITH_TIMEOUT(g_payMoney != QLatin1String("0") && !g_payMoney.isEmpty(), 30000);

    // Above the streaming program, and not dimmed: the session's layer is
    // gone (as a child of the window it would be in the window's own
    // painting too).
    QVERIFY(window->windowMask->isHidden());
    const QRect underStream(window->mapFromGlobal(streamArea.topLeft()), streamArea.size());
    expectShown(window.get(), underStream.intersected(window->rect()),
                "the page where the streaming program is");
    // The window's own painting under the page: the page's panels are translucent.
    QWidget* pageWidget = window->ui.stackedWidget_4;
    const QRect page(pageWidget->mapTo(window.get(), QPoint()), pageWidget->size());
    expectShown(window.get(), page, "the top-up page");
    if (QTest::currentTestFailed())
        return;

    window->ui.checkbottn->ticked = true;
    QVERIFY(realpointer::click(window->ui.Confirmprepaid, centreOf(window->ui.Confirmprepaid)));
    QTRY_VERIFY_WITH_TIMEOUT(window->wechatPayDialog && window->wechatPayDialog->isVisible(), 30000);
    auto* qr = static_cast<WeixinDialog*>(window->wechatPayDialog.data());
    QVERIFY(QTest::qWaitForWindowExposed(qr));
    // The whole dialog is translucent where a manager composes it; its code
    // stays black on white, which nothing dark over it would leave.
    QLabel* code = qr->ui->label;
    expectShown(code, code->rect(), "the QR code", 48);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QTest::qWaitForWindowExposed(qr));
    QVERIFY(realpointer::click(qr->ui->btnMenu_Close, centreOf(qr->ui->btnMenu_Close)));
    QTRY_VERIFY_WITH_TIMEOUT(!window->wechatPayDialog || window->wechatPayDialog->isHidden(), 30000);
    // Back on the page, undimmed once the dialog has gone.
    // The layer goes on the window's next check; until then the painting is
    // as dim as the screen.
    QTRY_VERIFY_WITH_TIMEOUT(window->windowMask->isHidden(), 30000);
    expectShown(window.get(), page, "the top-up page after the QR dialog");
}

// The window taken down with the streaming program still running (the
// program's end reaches it while it goes): the program ends, nothing breaks.
void TestBrevantaInSessionTopUp::windowGoesWhileTheProgramRuns()
{
    QCOMPARE(window->streamProcess->state(), QProcess::Running);
    const qint64 pid = window->streamProcess->processId();
    window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), 30000);
}

QTEST_MAIN(TestBrevantaInSessionTopUp)
#include "test_brevanta_insession_topup.moc"
