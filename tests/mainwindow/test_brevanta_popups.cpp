// The main window's popups: where they go, the dimmed window while they are
// open, and the answers they return.
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QDialog>
#include <QStackedWidget>
#include <QtTest>

using testsupport::ModalDriver;

// Opens the main window once against a local service fixture and drives its popups through it,
// case after case. A popup that blocks its caller is answered by a callback handed to a
// ModalDriver beforehand: the callback notes what it sees in local variables and closes the box,
// and the checks run once the call has returned. The cases share the window, so one that moves it
// or sets a zone's status ends by putting that back.
class TestBrevantaPopups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void placement_data();
    void placement();
    void messageDialogPlacedDimmedAndAnswered_data();
    void messageDialogPlacedDimmedAndAnswered();
    void nestedPopupsKeepTheFlagUntilTheOutermostCloses();
    void yesNoDialogReturnsTheAnswer();
    void sessionSummaryReturnsZeroAndAsksForACaptcha();
    void periodBillingShowsTheResumePage();
    void restartDialogShownOnceUntilClosed();

private:
    testsupport::ServiceFixture fixture;
    // Declared after the fixture and therefore destroyed before it, so the window goes while the
    // service it talks to still exists.
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaPopups::initTestCase()
{
    platform::installFontSubstitutions();
    // The service has to run before the window is built, because the window sends its first
    // requests on its own.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up's replies (the zone list among them) must not land in a
    // case that set the zones by hand.
    QTRY_VERIFY_WITH_TIMEOUT(!window->initialRequestsDue, 30000);
    QVERIFY(fixture.settle());
}

// The expected point is the popup centred on the window, then corrected for a desktop of 1920 by
// 1080. A correction across the desktop takes precedence: y is corrected only when x needed
// nothing.
void TestBrevantaPopups::placement_data()
{
    QTest::addColumn<QRect>("windowGeometry");
    QTest::addColumn<QSize>("popup");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<QPoint>("expected");
    const QSize popup(720, 400);
    // 320 + 640 - 360 gives x 600 and 125 + 415 - 200 gives y 340; the popup fits, so nothing is
    // corrected.
    QTest::newRow("centred") << QRect(320, 125, 1280, 830) << popup << true << QPoint(600, 340);
    QTest::newRow("remainders dropped")
        << QRect(0, 0, 1281, 831) << QSize(721, 401) << true << QPoint(280, 215);
    // Only the window's left 300 px stay on the desktop.
    QTest::newRow("flush right") << QRect(1620, 125, 1280, 830) << popup << true << QPoint(1200, 340);
    // Centred, the popup would start at 1900, 1115 and overhang two edges. x is pulled back to
    // 1920 - 720 = 1200, while y stays at 1115 although 1115 + 400 is beyond 1080.
    QTest::newRow("right wins over bottom")
        << QRect(1620, 900, 1280, 830) << popup << true << QPoint(1200, 1115);
    QTest::newRow("flush left") << QRect(-1200, 125, 1280, 830) << popup << true << QPoint(0, 340);
    QTest::newRow("left wins over bottom")
        << QRect(-1200, 900, 1280, 830) << popup << true << QPoint(0, 1115);
    // x fits, so y is corrected: 700 + 215 = 915 would end at 1315, and 1080 - 400 gives 680.
    QTest::newRow("bottom") << QRect(320, 700, 1280, 830) << popup << true << QPoint(600, 680);
    // -800 + 215 = -585 is kept, since the top edge is not among the corrections.
    QTest::newRow("above the top stays") << QRect(320, -800, 1280, 830) << popup << true << QPoint(600, -585);
    QTest::newRow("unclamped") << QRect(1620, 900, 1280, 830) << popup << false << QPoint(1900, 1115);
}

void TestBrevantaPopups::placement()
{
    QFETCH(QRect, windowGeometry);
    QFETCH(QSize, popup);
    QFETCH(bool, clamp);
    QFETCH(QPoint, expected);
    // The desktop size is passed in, so the rows do not depend on the screen the test runs on.
    QCOMPARE(Brevanta::popupPosition(windowGeometry, popup, 1920, 1080, clamp), expected);
}

void TestBrevantaPopups::messageDialogPlacedDimmedAndAnswered_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("result");
    QTest::newRow("confirmed") << true << 1;
    QTest::newRow("closed") << false << 0;
}

void TestBrevantaPopups::messageDialogPlacedDimmedAndAnswered()
{
    QFETCH(bool, confirm);
    QFETCH(int, result);
    window->desktopWidth = 1920;
    window->desktopHeight = 1080;
    // Dragged right so that only its left 300 px stay on the desktop.
    window->move(1620, 100);
    // A window system may carry out a move later, and the popup is placed from the window's
    // geometry, so the move has to be complete first.
    QTRY_COMPARE(window->pos(), QPoint(1620, 100));
    ModalDriver driver;
    QPoint placed;
    QSize size;
    QStringList seen;
    bool dimmed = false;
    bool flag = false;
    // Queued before the popup is opened, because showMessageDialog() returns only after the box is
    // closed. Position, mask and flag are noted in here since they hold only while the box is
    // open.
    driver.onNextModal([&](QWidget* box) {
        placed = box->pos();
        size = box->size();
        seen = ModalDriver::texts(box);
        dimmed = window->windowMask->isVisible()
                 && testsupport::screenRect(window->windowMask) == testsupport::screenRect(window.get());
        flag = window->flagMap.value("zhemu");
        ModalDriver::press(box, confirm ? "pushButton_6" : "pushButton_7");
    });
    QCOMPARE(window->showMessageDialog("甲", "乙", "丙"), result);
    QVERIFY(driver.allHandled());
    QCOMPARE(placed, Brevanta::popupPosition(QRect(1620, 100, 1280, 830), size, 1920, 1080, true));
    // States the right edge by itself, so the case does not rest only on popupPosition() agreeing
    // with its own result.
    QCOMPARE(placed.x(), 1920 - size.width());
    QVERIFY(seen.contains("乙"));
    QVERIFY(!seen.contains("甲") && !seen.contains("丙"));
    QVERIFY(dimmed);
    QVERIFY(flag);
    QVERIFY(!window->flagMap.value("zhemu"));
    window->move(320, 125);
}

// The inner popup is opened from the outer one's callback, so both are open at once. Closing the
// inner one must leave the "zhemu" flag set for the outer one; the flag falls and modalPopupDepth
// is back at 0 only after both are closed.
void TestBrevantaPopups::nestedPopupsKeepTheFlagUntilTheOutermostCloses()
{
    ModalDriver driver;
    bool flagAfterInner = false;
    int inner = -1;
    driver.onNextModal([&](QWidget* outer) {
        ModalDriver nested;
        nested.onNextModal([](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); });
        inner = window->showYesNoDialog({}, "内层", "第二行", "确定");
        flagAfterInner = window->flagMap.value("zhemu");
        qobject_cast<QDialog*>(outer)->reject();
    });
    QCOMPARE(window->showConfirmDialog("重启云电脑？"), 0);
    QVERIFY(driver.allHandled());
    QCOMPARE(inner, 1);
    QVERIFY(flagAfterInner);
    QVERIFY(!window->flagMap.value("zhemu"));
    QCOMPARE(window->modalPopupDepth, 0);
}

void TestBrevantaPopups::yesNoDialogReturnsTheAnswer()
{
    // The first entry is the caption passed to the call as its last argument and must give 1; the
    // second is the cancel button and must give 0.
    for (const QString& button : {QStringLiteral("充值"), QStringLiteral("pushButton_cancel")}) {
        ModalDriver driver;
        QStringList seen;
        driver.onNextModal([&](QWidget* box) {
            seen = ModalDriver::texts(box);
            QVERIFY(ModalDriver::press(box, button));
        });
        const int answer = window->showYesNoDialog("不用", "第一行", "第二行", "充值");
        QVERIFY(driver.allHandled());
        QCOMPARE(answer, button == "充值" ? 1 : 0);
        QVERIFY(seen.contains("第一行") && seen.contains("第二行") && !seen.contains("不用"));
    }
}

void TestBrevantaPopups::sessionSummaryReturnsZeroAndAsksForACaptcha()
{
    fixture.service().clearRequests();
    // Created before the popup opens, so that the captcha's reply cannot be handled before anyone
    // is watching for it.
    const testsupport::DispatchedReplies handled(window.get());
    ModalDriver driver;
    QStringList seen;
    driver.onNextModal([&](QWidget* box) {
        seen = ModalDriver::texts(box);
        qobject_cast<QDialog*>(box)->accept();
    });
    // The result is 0 even though the callback accepts the box.
    QCOMPARE(window->showSessionSummary("12", "1小时"), 0);
    QVERIFY(driver.allHandled());
    QVERIFY2(seen.join('|').contains("12"), qPrintable(seen.join('|')));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/user/user/verification-code").size(), 1,
                              30000);
    // The captcha's reply turns the log-in box's page: the next case's boxes
    // must not meet it.
    QVERIFY(handled.wait(qob::MsgUserVerificationCode));
}

void TestBrevantaPopups::periodBillingShowsTheResumePage()
{
    // With this status for zone 1, the three confirmations below all open on page 17 of the box.
    window->zoneStatus[1] = 3;
    QList<int> pages;
    for (int which = 0; which < 3; ++which) {
        ModalDriver driver;
        driver.onNextModal([&](QWidget* box) {
            // The page is read while the box is open and compared after the loop, so a mismatch
            // prints the pages of all three popups together.
            pages << qobject_cast<LoginUseDialog*>(box)->ui->stackedWidget->currentIndex();
            qobject_cast<QDialog*>(box)->reject();
        });
        if (which == 0)
            window->showCycleCardConfirm("华南一区", "60");
        else if (which == 1)
            window->showCoinBillingConfirm("华南一区", "30");
        else
            window->showGoOnlineConfirm("华南一区", "6", "2");
        QVERIFY(driver.allHandled());
    }
    window->zoneStatus[1] = 0;
    QCOMPARE(pages, QList<int>({17, 17, 17}));
}

void TestBrevantaPopups::restartDialogShownOnceUntilClosed()
{
    window->showRestartDialog();
    // This popup does not block, so no driver is needed. The pointer is kept to show that a second
    // call leaves the same box in place.
    LoginUseDialog* first = window->restartDialog;
    QVERIFY(first && first->isVisible());
    window->showRestartDialog();
    QCOMPARE(window->restartDialog.data(), first);
    QCOMPARE(window->findChildren<LoginUseDialog*>().count(first), 1);
    window->closeRestartDialog();
    // Closing has to empty the member as well, as the next call then makes a box that is visible
    // and on page 4 again.
    QVERIFY(!window->restartDialog);
    window->showRestartDialog();
    QVERIFY(window->restartDialog && window->restartDialog->isVisible());
    QCOMPARE(window->restartDialog->ui->stackedWidget->currentIndex(), 4);
    window->closeRestartDialog();
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBrevantaPopups)
#include "test_brevanta_popups.moc"
