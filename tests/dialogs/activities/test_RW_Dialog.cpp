// The task row: page per status, progress figures in single precision, the
// bar's fill, and the claim with its one-at-a-time mark.
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/activities/RWpar.h"
#include "net/HttpMgr.h"
#include "ui_RW_Dialog.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace testsupport;

namespace {
const QByteArray kClaimPath = "/orvessa/yundouTask/yundouReward";

// Columns of the bar's middle line that show the fill rather than the track.
int filledColumns(RWpar& bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int filled = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2).red() > 0xc0)
            ++filled;
    return filled;
}
} // namespace

class TestRWDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void placeholdersUntilFilled();
    void pagePerStatus_data();
    void pagePerStatus();
    void progressFigures_data();
    void progressFigures();
    void progressPastAnIntKeepsTheBar();
    void barFill_data();
    void barFill();
    void claimSendsTaskTypeAndToken_data();
    void claimSendsTaskTypeAndToken();
    void secondClaimWaitsForTheReply();
    void claimMarkLapses();

private:
    ServiceFixture m_fixture;
};

void TestRWDialog::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, so they can rely on a
    // running service.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestRWDialog::init()
{
    // Requests still under way from the previous test have to finish before the log is cleared; a
    // late one would otherwise be counted in the next test.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    m_fixture.service().clearRequests();
    // The claim mark and its hold time belong to the class, not to a row, so they outlive the rows
    // of one test and must be reset here.
    RW_Dialog::claimAnswered();
    RW_Dialog::setClaimHoldMs(10000);
    qob::AsynMgr::instance()->setSessionToken("tok-row");
    // Cleared so that a reward seen later can only come from the running test's own click.
    qob::AsynMgr::instance()->setClaimedReward(0);
}

void TestRWDialog::placeholdersUntilFilled()
{
    RW_Dialog row;
    QCOMPARE(row.size(), QSize(320, 80));
    QVERIFY(row.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(row.ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(row.ui->pushButton->text(), QStringLiteral("领取"));
    QCOMPARE(row.ui->rw_label->styleSheet(), QStringLiteral("border-image: url(:/ui/icon_activity.png);"));
    QCOMPARE(row.ui->progressBar->value(), 0);
    QCOMPARE(RW_Dialog::claimHoldMs(), 10000);

    row.setTask("每日签到", 150, 1, 1, 2, 1, QString());
    QCOMPARE(row.ui->RW_wenan->text(), QStringLiteral("每日签到"));
    QCOMPARE(row.ui->RW_yundou->text(), QStringLiteral("150"));
    // No picture address: the placeholder stays.
    QCOMPARE(row.ui->rw_label->styleSheet(), QStringLiteral("border-image: url(:/ui/icon_activity.png);"));
}

// The page index is not the status: 0 shows page 1, 1 shows page 0 and 2 shows page 2.
void TestRWDialog::pagePerStatus_data()
{
    QTest::addColumn<QList<int>>("statuses"); // given one after another
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("not completed") << QList<int>{0} << 1 << "pushButton_2";
    QTest::newRow("claimable") << QList<int>{1} << 0 << "pushButton";
    QTest::newRow("claimed") << QList<int>{2} << 2 << "pushButton_3";
    // An unknown status changes nothing, and a new row starts on page 0, so it looks claimable.
    QTest::newRow("unknown 3 on a new row") << QList<int>{3} << 0 << "pushButton";
    QTest::newRow("unknown -1 on a new row") << QList<int>{-1} << 0 << "pushButton";
    // Status 2 opens page 2, and the unknown 7 that follows leaves it there.
    QTest::newRow("unknown keeps the page") << QList<int>{2, 7} << 2 << "pushButton_3";
}

void TestRWDialog::pagePerStatus()
{
    QFETCH(QList<int>, statuses);
    QFETCH(int, page);
    QFETCH(QString, button);
    const QHash<QString, QString> texts{
        {"pushButton", "领取"}, {"pushButton_2", "未完成"}, {"pushButton_3", "已领取"}};
    RW_Dialog row;
    for (int status : statuses)
        row.setTask("t", 10, 0, 1, 1, status, QString());
    QCOMPARE(row.ui->stackedWidget->currentIndex(), page);
    // Searching only inside the current page proves that the button is on the page being shown,
    // not merely somewhere in the row.
    auto* shown = row.ui->stackedWidget->currentWidget()->findChild<QPushButton*>(button);
    QVERIFY(shown);
    QCOMPARE(shown->text(), texts.value(button));

    // Only the claim button sends anything.
    row.ui->pushButton_2->click();
    row.ui->pushButton_3->click();
    QVERIFY(!RW_Dialog::claimInFlight());
}

void TestRWDialog::progressFigures_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("fenmu");
    // 1 / 3 * 100 is 33.3, and the fraction is cut off, not rounded.
    QTest::newRow("1 of 3 truncates") << 1 << 3 << 33 << "/3";
    QTest::newRow("2 of 3 truncates") << 2 << 3 << 66 << "/3";
    // In double precision 0.57 * 100 comes out just under 57 and would be cut to 56; in single
    // precision it rounds to 57.
    QTest::newRow("57 of 100 in single precision") << 57 << 100 << 57 << "/100";
    // The other way round: the nearest float to 0.53 lies slightly below it, times 100 gives about
    // 52.999996, and the cut leaves 52.
    QTest::newRow("53 of 100 in single precision") << 53 << 100 << 52 << "/100";
    QTest::newRow("complete") << 30 << 30 << 100 << "/30";
    // 125 percent is out of range. The bar keeps the 0 of a new row, while the labels still show
    // the real figures.
    QTest::newRow("over the target: bar untouched") << 5 << 4 << 0 << "/4";
    QTest::newRow("target 0: bar untouched") << 3 << 0 << 0 << "/0";
    QTest::newRow("negative done: bar untouched") << -1 << 4 << 0 << "/4";
    // Percentages far past what an int holds: refused by the bar, never converted.
    QTest::newRow("largest done: bar untouched") << std::numeric_limits<int>::max() << 1 << 0 << "/1";
    QTest::newRow("smallest done: bar untouched") << std::numeric_limits<int>::min() << 1 << 0 << "/1";
    QTest::newRow("done over a negative target: bar untouched")
        << std::numeric_limits<int>::max() << -1 << 0 << "/-1";
}

void TestRWDialog::progressFigures()
{
    QFETCH(int, done);
    QFETCH(int, target);
    QFETCH(int, value);
    QFETCH(QString, fenmu);
    RW_Dialog row;
    row.setTask("累计上机", 150, done, target, 1, 0, QString());
    QCOMPARE(row.ui->progressBar->value(), value);
    // The two labels take the raw numbers, even in the cases where the bar refuses the percentage.
    QCOMPARE(row.ui->RW_fenzi->text(), QString::number(done));
    QCOMPARE(row.ui->RW_fenmu->text(), fenmu);
}

// Starts from a bar that is already filled, since on a new row "left alone" and "reset to 0" look
// the same.
void TestRWDialog::progressPastAnIntKeepsTheBar()
{
    RW_Dialog row;
    row.setTask("累计上机", 150, 2, 4, 1, 0, QString());
    QCOMPARE(row.ui->progressBar->value(), 50);
    row.setTask("累计上机", 150, std::numeric_limits<int>::max(), 3, 1, 0, QString());
    // Still the 50 from the call before: a refused percentage keeps the last good one.
    QCOMPARE(row.ui->progressBar->value(), 50);
    QCOMPARE(row.ui->RW_fenzi->text(), QStringLiteral("2147483647"));
    // A refusal does not stick; the next figure in range is taken again.
    row.setTask("累计上机", 150, 3, 4, 1, 0, QString());
    QCOMPARE(row.ui->progressBar->value(), 75);
}

// The fill is the value's share of 50 pixels, cut to whole columns: 57 gives 28.5 and so 28, 99
// gives 49, and 1 gives 0.
void TestRWDialog::barFill_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("columns");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("50") << 50 << 25;
    QTest::newRow("57") << 57 << 28;
    QTest::newRow("99") << 99 << 49;
    QTest::newRow("100") << 100 << 50;
}

void TestRWDialog::barFill()
{
    QFETCH(int, value);
    QFETCH(int, columns);
    RW_Dialog row;
    RWpar& bar = *row.ui->progressBar;
    // The expected column counts hold only for a bar 50 pixels wide, so the size is checked first.
    QCOMPARE(bar.size(), QSize(50, 6));
    bar.setValue(value);
    QCOMPARE(filledColumns(bar), columns);
}

void TestRWDialog::claimSendsTaskTypeAndToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("sentToken");
    QTest::newRow("signed in") << "tok-row" << QByteArray("tok-row");
    // With an empty session token the header is still sent, with "0000" as its value.
    QTest::newRow("nobody signed in") << "" << QByteArray("0000");
}

void TestRWDialog::claimSendsTaskTypeAndToken()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, sentToken);
    qob::AsynMgr::instance()->setSessionToken(token);
    RW_Dialog row;
    // The fifth argument, 7 here, is the task type and comes back in the query string; the reward
    // of 150 is not part of the query.
    row.setTask("邀请好友", 150, 1, 1, 7, 1, QString());
    QTest::mouseClick(row.ui->pushButton, Qt::LeftButton);
    // The reward is stored by the click itself, so it is checked without waiting for the network.
    QCOMPARE(qob::AsynMgr::instance()->claimedReward(), 150);

    // The request goes out through the event loop, so this polls until the service has logged it.
    QTRY_COMPARE(m_fixture.service().requestsFor(kClaimPath).size(), 1);
    const standin::Request sent = m_fixture.service().requestsFor(kClaimPath).first();
    QCOMPARE(sent.verb, QByteArray("POST"));
    QCOMPARE(sent.rawQuery, QByteArray("taskType=7"));
    QCOMPARE(sent.header("token"), sentToken);
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
    // The row itself does not change.
    QCOMPARE(row.ui->stackedWidget->currentIndex(), 0);
    QVERIFY(row.ui->pushButton->isEnabled());
}

void TestRWDialog::secondClaimWaitsForTheReply()
{
    // Two rows are needed to show that the mark blocks claims across rows, not just a second click
    // on the same one.
    RW_Dialog first;
    RW_Dialog second;
    first.setTask("a", 150, 1, 1, 3, 1, QString());
    second.setTask("b", 40, 1, 1, 5, 1, QString());

    first.ui->pushButton->click();
    QVERIFY(RW_Dialog::claimInFlight());
    // Both clicks are dropped while the first claim is open. Had the second row's got through, the
    // stored reward would be 40.
    first.ui->pushButton->click();
    second.ui->pushButton->click();
    QCOMPARE(qob::AsynMgr::instance()->claimedReward(), 150);

    // The main window's reply handling clears the mark.
    QTRY_COMPARE(m_fixture.service().requestsFor(kClaimPath).size(), 1);
    // The test plays that part itself; no main window exists here to do it.
    RW_Dialog::claimAnswered();
    QVERIFY(!RW_Dialog::claimInFlight());
    second.ui->pushButton->click();
    QCOMPARE(qob::AsynMgr::instance()->claimedReward(), 40);

    QTRY_COMPARE(m_fixture.service().requestsFor(kClaimPath).size(), 2);
    // Waiting until nothing is pending gives a wrongly sent extra request time to show up, so the
    // exact count below means something.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    const auto sent = m_fixture.service().requestsFor(kClaimPath);
    QCOMPARE(sent.size(), 2);
    // Types 3 and 5 in this order show that the blocked clicks were not queued and sent later.
    QCOMPARE(sent.at(0).rawQuery, QByteArray("taskType=3"));
    QCOMPARE(sent.at(1).rawQuery, QByteArray("taskType=5"));
}

// Timing is the behaviour here: the mark lapses by itself.
void TestRWDialog::claimMarkLapses()
{
    // Shortened from the 10000 that init() sets, so that the lapse falls well inside the timeout
    // below. The next init() puts the long value back.
    RW_Dialog::setClaimHoldMs(1000);
    RW_Dialog row;
    row.setTask("a", 150, 1, 1, 3, 1, QString());
    row.ui->pushButton->click();
    QVERIFY(RW_Dialog::claimInFlight());
    // claimAnswered() is not called in this test, so only the passing of time can clear the mark.
    QTRY_VERIFY_WITH_TIMEOUT(!RW_Dialog::claimInFlight(), 10000);
    row.ui->pushButton->click();
    // A second request proves that the lapse really frees the button, beyond what claimInFlight()
    // reports.
    QTRY_COMPARE(m_fixture.service().requestsFor(kClaimPath).size(), 2);
}

QTEST_MAIN(TestRWDialog)
#include "test_RW_Dialog.moc"
