#include "ClientWatch.h"
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/activities/SignInReplies.h"
#include "net/HttpMgr.h"
#include "net/MessageCatetory.h"
#include "ui_SignInDialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray DaysPath = "/orvessa/sign/sign-days";
const QByteArray InfoPath = "/orvessa/sign/sign-info";
const QByteArray TodayPath = "/orvessa/sign/sign-today";
const QByteArray StatusPath = "/orvessa/sign/today-status";

// Two spaces, not an empty string. Blank cells and signed days both carry this text, so the text
// alone cannot tell them apart; the style sheet does.
const QString EmptyText = QStringLiteral("  ");
// Compared as exact text, including the space at its end.
const QString DayStyle = QStringLiteral("color: rgb(208, 214, 248);font: 75 11pt ");
const QString SignedStyle = QStringLiteral("border-image: url(:/ui/icon_calendar.png);");

// Turns a running index into the row and column digits of the label's name: index 38 gives 38 / 7
// = 5 and 38 % 7 = 3, hence "day_lable_53". The spelling is that of the form's object names.
// Returns null if no such label exists.
QLabel* cell(SignInDialog& calendar, int index)
{
    return calendar.findChild<QLabel*>(QStringLiteral("day_lable_%1%2").arg(index / 7).arg(index % 7));
}

// The calendar's cells as a list of 42 texts, for one comparison per month.
QStringList cellTexts(SignInDialog& calendar)
{
    QStringList texts;
    for (int i = 0; i < SignInDialog::CellCount; ++i)
        texts << cell(calendar, i)->text();
    return texts;
}

// Goes through the grid from the first cell, so the result is in ascending order whatever the
// order of marking. Expected lists must be written the same way.
QList<int> signedCells(SignInDialog& calendar)
{
    QList<int> cells;
    for (int i = 0; i < SignInDialog::CellCount; ++i)
        if (cell(calendar, i)->styleSheet() == SignedStyle)
            cells << i;
    return cells;
}

// Wraps `data` in the envelope of a good reply. Any JSON value fits, which lets the tables pass
// data of the wrong type.
QJsonObject success(const QJsonValue& data)
{
    return QJsonObject{{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}};
}

// An envelope that reports failure and has no "data" at all.
QJsonObject fail()
{
    return QJsonObject{{"status", "fail"}, {"code", 401}, {"message", "请重新登录"}};
}

} // namespace

// The daily sign-in calendar: its month grid, its requests against the
// stand-in and the replies that mark days and fill the reward labels.
class TestSignInCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formKeepsItsShape();
    void monthGrid_data();
    void monthGrid();
    void navigationCrossesYearEnds_data();
    void navigationCrossesYearEnds();
    void openingRequestsInOrder();
    void signInButtonSendsSignToday();
    void closeOnlyHides();

    void markDaySigned_data();
    void markDaySigned();
    void marksGoOnMonthChange();
    void signedDaysOfReplies_data();
    void signedDaysOfReplies();
    void signDaysReplyMarksGoodDays();

    void rewardInfo_data();
    void rewardInfo();
    void signInfoReplyFillsLabels();

private:
    testsupport::ServiceFixture fixture;
};

void TestSignInCalendar::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

// The client must be idle before the records are cleared, or a late request of the last test would
// count in this one. Scripts and account go back to their defaults, on which
// signInfoReplyFillsLabels() depends for its last three texts.
void TestSignInCalendar::init()
{
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
    fixture.service().clearScripts();
    fixture.service().resetAccount();
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-sign"));
}

// Qt Test runs this after a failed row as well, so a fixed date or a foreign locale does not reach
// the next one. QDate() is an invalid date, so no row's date stays set.
void TestSignInCalendar::cleanup()
{
    SignInDialog::setTodayForTesting(QDate());
    QLocale::setDefault(QLocale::c());
}

void TestSignInCalendar::formKeepsItsShape()
{
    QWidget mainWindow;
    mainWindow.resize(1200, 800);
    mainWindow.show();
    SignInDialog calendar(&mainWindow);
    QCOMPARE(calendar.objectName(), QStringLiteral("SignInDialogClass"));
    QCOMPARE(calendar.minimumSize(), QSize(760, 440));
    QCOMPARE(calendar.maximumSize(), QSize(760, 440));
    // No window type: it stays a child inside the main window.
    QCOMPARE(calendar.windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint));
    QVERIFY(!calendar.isWindow());
    // A child created after its parent was shown stays hidden until it is shown itself.
    QVERIFY(!calendar.isVisible());
    // Six rows of seven cells, none able to grow past 21 x 21.
    for (int i = 0; i < SignInDialog::CellCount; ++i) {
        // Also guards the next line, which would otherwise dereference a null label.
        QVERIFY2(cell(calendar, i), qPrintable(QString::number(i)));
        QCOMPARE(cell(calendar, i)->maximumSize(), QSize(21, 21));
    }
    QCOMPARE(calendar.ui->pushButton_2->text(), QStringLiteral("上月"));
    QCOMPARE(calendar.ui->pushButton_3->text(), QStringLiteral("下月"));
    QVERIFY(!calendar.ui->pushButton_2->icon().isNull());
    QVERIFY(!calendar.ui->pushButton_3->icon().isNull());
    // "上月" points left, "下月" right: more ink at the pointed end's far side.
    const QImage previous = calendar.ui->pushButton_2->icon().pixmap(QSize(5, 10)).toImage();
    const QImage next = calendar.ui->pushButton_3->icon().pixmap(QSize(5, 10)).toImage();
    QCOMPARE(previous.size(), QSize(5, 10));
    // Row 1 lies near the top of the 5 x 10 icon. There the arrow pointing left has its ink at
    // column 4 and little at column 0, and the other arrow the reverse. The margin of 100 out of
    // 255 keeps faint smoothing at the edges from deciding the result.
    QVERIFY(qAlpha(previous.pixel(4, 1)) > qAlpha(previous.pixel(0, 1)) + 100);
    QVERIFY(qAlpha(next.pixel(0, 1)) > qAlpha(next.pixel(4, 1)) + 100);
    // Right-to-left layout puts the icon behind the text, on the side the arrow points to.
    QCOMPARE(calendar.ui->pushButton_3->layoutDirection(), Qt::RightToLeft);
    QVERIFY(calendar.ui->label_9->wordWrap());
    // Placeholders until the sign-info reply comes.
    QVERIFY(calendar.ui->label_3->text().contains(QLatin1String(">30<")));
    QVERIFY(calendar.ui->label_4->text().contains(QStringLiteral("剩余金元宝数量")));
}

// Weeks start on Sunday, so the first cell is the weekday of day 1 counted from Sunday = 0, and
// the last is first + days - 1. October 2022 begins on a Saturday: 6 and 6 + 31 - 1 = 36. February
// 2024 begins on a Thursday: 4 and 4 + 29 - 1 = 32. The locale must not shift this: under de_DE,
// where weeks start on Monday, a Wednesday is still column 3.
void TestSignInCalendar::monthGrid_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("lastCell");
    QTest::addColumn<QString>("title");

    QTest::newRow("begins on a Sunday") << QDate(2024, 9, 17) << "en_US" << 0 << 29 << "2024年9月";
    QTest::newRow("begins on a Sunday, zh_CN") << QDate(2024, 9, 1) << "zh_CN" << 0 << 29 << "2024年9月";
    QTest::newRow("begins on a Saturday, 31 days")
        << QDate(2022, 10, 31) << "en_US" << 6 << 36 << "2022年10月";
    QTest::newRow("begins on a Saturday, zh_CN") << QDate(2022, 10, 5) << "zh_CN" << 6 << 36 << "2022年10月";
    QTest::newRow("February, common year") << QDate(2021, 2, 10) << "en_US" << 1 << 28 << "2021年2月";
    QTest::newRow("February, leap year") << QDate(2024, 2, 29) << "zh_CN" << 4 << 32 << "2024年2月";
    QTest::newRow("February, common year, Wednesday")
        << QDate(2023, 2, 1) << "de_DE" << 3 << 30 << "2023年2月";
    QTest::newRow("December") << QDate(2023, 12, 25) << "en_US" << 5 << 35 << "2023年12月";
}

void TestSignInCalendar::monthGrid()
{
    QFETCH(QDate, today);
    QFETCH(QString, locale);
    QFETCH(int, firstCell);
    QFETCH(int, lastCell);
    QFETCH(QString, title);

    // Set before the dialog exists, so that its construction already runs under this locale.
    QLocale::setDefault(QLocale(locale));
    SignInDialog::setTodayForTesting(today);
    SignInDialog calendar;

    QStringList expected;
    // With a first cell of 6 and a last of 36, cells 0 to 5 and 37 to 41 are blank, cell 6 reads 1
    // and cell 36 reads 31.
    for (int i = 0; i < SignInDialog::CellCount; ++i)
        expected << (i < firstCell || i > lastCell ? EmptyText : QString::number(i - firstCell + 1));
    QCOMPARE(cellTexts(calendar), expected);
    QCOMPARE(calendar.ui->label_14->text(), title);
    QCOMPARE(cell(calendar, firstCell)->styleSheet(), DayStyle);
    QCOMPARE(cell(calendar, lastCell)->styleSheet(), DayStyle);
    // Construction sends nothing.
    QVERIFY(qob::HttpMgr::instance()->hasNoPending());
}

// Stepping over a year's end has to move the year too: January 2024 back gives 2023 and 12,
// December 2023 on gives 2024 and 1. The year and month columns are the query texts as sent, so a
// month below 10 has no leading zero.
void TestSignInCalendar::navigationCrossesYearEnds_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("firstCell");

    QTest::newRow("back from January") << QDate(2024, 1, 15) << "pushButton_2"
                                       << "2023年12月"
                                       << "2023"
                                       << "12" << 5;
    QTest::newRow("on from December") << QDate(2023, 12, 3) << "pushButton_3"
                                      << "2024年1月"
                                      << "2024"
                                      << "1" << 1;
    QTest::newRow("back within a year") << QDate(2024, 3, 9) << "pushButton_2"
                                        << "2024年2月"
                                        << "2024"
                                        << "2" << 4;
    QTest::newRow("on within a year") << QDate(2022, 9, 30) << "pushButton_3"
                                      << "2022年10月"
                                      << "2022"
                                      << "10" << 6;
}

void TestSignInCalendar::navigationCrossesYearEnds()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(int, firstCell);

    SignInDialog::setTodayForTesting(today);
    SignInDialog calendar;
    // Puts a known "4" into label_3 before the click. If the click also led to new reward texts,
    // the check at the end would find another value.
    calendar.setRewardInfo(0, 4, 2, 3, QStringLiteral("规则"));
    calendar.findChild<QPushButton*>(button)->click();

    QCOMPARE(calendar.ui->label_14->text(), title);
    QCOMPARE(cell(calendar, firstCell)->text(), QStringLiteral("1"));
    QTRY_COMPARE(fixture.service().requestsFor(DaysPath).size(), 1);
    const standin::Request request = fixture.service().requestsFor(DaysPath).first();
    QCOMPARE(request.verb, QByteArray("GET"));
    QCOMPARE(request.queryKeys(), QStringList({"year", "month"}));
    QCOMPARE(request.queryValue("year"), year);
    QCOMPARE(request.queryValue("month"), month);
    QCOMPARE(request.header("token"), QByteArray("tok-sign"));
    // The count below means something only once the client is idle; a second request might
    // otherwise still be on its way.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    // Only the signed days are asked again; the labels keep their texts.
    QCOMPARE(fixture.service().requests().size(), 1);
    QCOMPARE(calendar.ui->label_3->text(), QStringLiteral("4"));
}

// Opens on March 2024 and steps to April, so a year and month taken from today's date instead of
// the month shown would be found out by the query.
void TestSignInCalendar::openingRequestsInOrder()
{
    SignInDialog::setTodayForTesting(QDate(2024, 3, 20));
    qob::AsynMgr::instance()->setSessionToken(QString());
    SignInDialog calendar;
    calendar.findChild<QPushButton*>("pushButton_3")->click(); // the month shown, not today's
    // The click has sent a signed-days request of its own. It must be finished and cleared away,
    // or the count of three below would be off by one.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();

    const testsupport::SentRequests sent;
    calendar.requestSignData();
    // The order is read where the client sends, since separate requests need not reach the service
    // in the order they left.
    QCOMPARE(sent.categories(), QList<int>({qob::MsgSignDays, qob::MsgSignInfo, qob::MsgSignTodayStatus}));

    QTRY_COMPARE(fixture.service().requests().size(), 3);
    const standin::Request days = fixture.service().requestsFor(DaysPath).value(0);
    QCOMPARE(days.queryValue("year"), QStringLiteral("2024"));
    QCOMPARE(days.queryValue("month"), QStringLiteral("4"));
    for (const QByteArray& path : {DaysPath, InfoPath, StatusPath}) {
        QCOMPARE(fixture.service().requestsFor(path).size(), 1);
        const standin::Request request = fixture.service().requestsFor(path).first();
        QCOMPARE(request.verb, QByteArray("GET"));
        // Nobody logged in: the stand-in token of the session store goes out.
        QCOMPARE(request.header("token"), QByteArray("0000"));
        // Only the signed-days request has a query; the other two go out without one.
        QCOMPARE(request.hasQuery, path == DaysPath);
    }
}

void TestSignInCalendar::signInButtonSendsSignToday()
{
    SignInDialog calendar;
    // Created before the clicks so that no reply can slip past it.
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    const QStringList before = cellTexts(calendar);
    calendar.ui->pushButton->click();
    calendar.ui->pushButton->click();
    // Every click asks again; the calendar keeps nothing about it.
    QTRY_COMPARE(replies.size(), 2);
    QCOMPARE(fixture.service().requests().size(), 2);
    for (const standin::Request& request : fixture.service().requests()) {
        QCOMPARE(request.path, TodayPath);
        QCOMPARE(request.verb, QByteArray("GET"));
        QCOMPARE(request.header("token"), QByteArray("tok-sign"));
    }
    // The first argument of handleMessage is the category, the second the reply's bytes.
    QCOMPARE(replies.first().first().value<qob::MessageCatetory>(), qob::MsgSignToday);
    // A sign-today reply does not mark anything by itself: the grid reads as it did before the
    // clicks.
    QCOMPARE(cellTexts(calendar), before);
}

void TestSignInCalendar::closeOnlyHides()
{
    // The QPointer turns null if the dialog is destroyed, so the check after the click tells
    // hiding from deleting. The dialog stays the caller's to delete, as happens at the end.
    QPointer<SignInDialog> calendar = new SignInDialog;
    calendar->show();
    calendar->ui->pushButton_4->click();
    QVERIFY(calendar);
    QVERIFY(!calendar->isVisible());
    QVERIFY(fixture.nothingSent());
    delete calendar;
}

// A day's cell is first cell + day - 1, and the grid's end is the upper limit, not the month's. In
// October 2022, with first cell 6, day 33 gives cell 38 and is marked, day 36 gives the last cell,
// 41, and day 37 would give 42 and is ignored.
void TestSignInCalendar::markDaySigned_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QList<int>>("cells");

    // October 2022 begins on a Saturday (cell 6) and has 31 days.
    QTest::newRow("first day") << QDate(2022, 10, 1) << QList<int>{1} << QList<int>{6};
    QTest::newRow("last day") << QDate(2022, 10, 1) << QList<int>{31} << QList<int>{36};
    QTest::newRow("after the month, inside the grid")
        << QDate(2022, 10, 1) << QList<int>{33} << QList<int>{38};
    QTest::newRow("last cell of the grid") << QDate(2022, 10, 1) << QList<int>{36} << QList<int>{41};
    // 2147483647 is the largest 32-bit int, so adding the first cell to it would overflow. The day
    // has to be turned away without relying on that sum.
    QTest::newRow("past the grid") << QDate(2022, 10, 1) << QList<int>{37, 400, 2147483647} << QList<int>{};
    // With first cell 0, day 0 would give cell -1, which does not exist.
    QTest::newRow("zero and below on a Sunday month")
        << QDate(2024, 9, 1) << QList<int>{0, -1, -2147483647} << QList<int>{};
    // Here the sums are real cells: with first cell 6, day 0 gives 5 and day -5 gives 0. A check
    // on the cell alone would let them through, so the day itself must be at least 1.
    QTest::newRow("day zero never marks the cell before day 1")
        << QDate(2022, 10, 1) << QList<int>{0, -5} << QList<int>{};
    // February 2024 has first cell 4, so days 29, 1 and 14 give cells 32, 4 and 17, listed in grid
    // order.
    QTest::newRow("several") << QDate(2024, 2, 1) << QList<int>{29, 1, 14} << QList<int>{4, 17, 32};
}

void TestSignInCalendar::markDaySigned()
{
    QFETCH(QDate, today);
    QFETCH(QList<int>, days);
    QFETCH(QList<int>, cells);

    SignInDialog::setTodayForTesting(today);
    SignInDialog calendar;
    for (int day : days)
        calendar.markDaySigned(day);
    QCOMPARE(signedCells(calendar), cells);
    // Marking takes the number away along with changing the style, so the cell shows the picture
    // alone.
    for (int index : cells)
        QCOMPARE(cell(calendar, index)->text(), EmptyText);
}

void TestSignInCalendar::marksGoOnMonthChange()
{
    SignInDialog::setTodayForTesting(QDate(2024, 5, 8));
    SignInDialog calendar;
    calendar.markDaySigned(3);
    calendar.markDaySigned(8);
    // Closing and showing again must not rebuild the grid: with first cell 3, days 3 and 8 are
    // still marked at cells 5 and 10.
    calendar.show();
    calendar.close();
    calendar.show();
    // May 2024 begins on a Wednesday.
    QCOMPARE(signedCells(calendar), QList<int>({5, 10}));

    calendar.ui->pushButton_3->click();
    QVERIFY(signedCells(calendar).isEmpty());
    calendar.ui->pushButton_2->click();
    QCOMPARE(calendar.ui->label_14->text(), QStringLiteral("2024年5月"));
    // Back on the month, the marks wait for the next signed-days reply.
    QVERIFY(signedCells(calendar).isEmpty());
    // The rebuilt grid restores the number that marking had removed.
    QCOMPARE(cell(calendar, 5)->text(), QStringLiteral("3"));
    // Holds for the blank cells too, so no picture is left over anywhere in the grid.
    for (int i = 0; i < SignInDialog::CellCount; ++i)
        QCOMPARE(cell(calendar, i)->styleSheet(), DayStyle);
    // Both month changes asked for signed days, one for June and one for May.
    QTRY_COMPARE(fixture.service().requestsFor(DaysPath).size(), 2);
}

// signedDays() keeps the days of the month asked for, in the order of the array, and skips what it
// cannot read without giving up on the rest. A day or month without a leading zero is accepted, as
// "2024-5-17" shows.
void TestSignInCalendar::signedDaysOfReplies_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QList<int>>("days");

    QTest::newRow("good dates in array order")
        << success(QJsonArray{"2024-05-03", "2024-05-01", "2024-5-17"}) << QList<int>{3, 1, 17};
    // The calendar asks for May 2024: days of any other month belong to a
    // month no longer on screen.
    QTest::newRow("other months and years left out") << success(
        QJsonArray{"2023-12-30", "2024-04-30", "2025-05-03", "2023-05-07", "2024-06-01", "2024-05-04"})
                                                     << QList<int>{4};
    QTest::newRow("year or month no number")
        << success(QJsonArray{"2024-xx-03", "yyyy-05-03", "-05-03", "2024--03"}) << QList<int>{};
    QTest::newRow("malformed elements skipped") << success(QJsonArray{
        "2024-05", "20240503", "", "2024-05-xx", "2024--", 7, QJsonValue(), QJsonObject{}, "2024-05-09"})
                                                << QList<int>{9};
    // The parser does not judge whether a day exists: 0 and 99 come through, and markDaySigned()
    // is what ignores them. "2024-05--3" is dropped as malformed and does not turn into -3.
    QTest::newRow("out of range passed on")
        << success(QJsonArray{"2024-05-00", "2024-05-99", "2024-05--3"}) << QList<int>{0, 99};
    QTest::newRow("fail reply") << fail() << QList<int>{};
    QTest::newRow("data not an array")
        << success(QJsonObject{{"days", QJsonArray{"2024-05-03"}}}) << QList<int>{};
    // A reply that claims success but lacks "data" gives an empty list, the same as a failure.
    QTest::newRow("no data") << QJsonObject{{"status", "success"}} << QList<int>{};
}

void TestSignInCalendar::signedDaysOfReplies()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QList<int>, days);
    QCOMPARE(signin::signedDays(reply, 2024, 5), days);
}

void TestSignInCalendar::signDaysReplyMarksGoodDays()
{
    SignInDialog::setTodayForTesting(QDate(2024, 5, 20)); // begins on a Wednesday: cell 3
    SignInDialog calendar;
    // As the main window does with every sign-days reply.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, &calendar,
            [&calendar](qob::MessageCatetory category, const QByteArray& bytes) {
                if (category == qob::MsgSignDays)
                    signin::markSignedDays(calendar, qob::HttpMgr::toJsonObject(bytes));
            });
    // Runs parser and grid together. Days 1, 2 and 31 give cells 3, 4 and 33. The short date, the
    // "zz" day and the number 12 are dropped while parsing; day 0 and day 45, which would be cell
    // 47, are ignored by the calendar.
    fixture.service().scriptOnce(
        DaysPath, standin::Reply::success(QJsonArray{"2024-05-01", "2024-05", "2024-05-zz", "2024-05-00",
                                                     "2024-05-45", 12, "2024-05-31", "2024-05-02"}));

    calendar.requestSignData();
    QTRY_COMPARE(signedCells(calendar), QList<int>({3, 4, 33}));
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());

    // A fail reply marks nothing and keeps the marks there are.
    fixture.service().scriptOnce(DaysPath, standin::Reply::fail(500, QStringLiteral("服务繁忙")));
    calendar.requestSignData();
    // The second request having arrived does not yet mean its reply is back, so the client must
    // also be idle. Comparing earlier would find the old marks before the failure was handled.
    QTRY_COMPARE(fixture.service().requestsFor(DaysPath).size(), 2);
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    QCOMPARE(signedCells(calendar), QList<int>({3, 4, 33}));
}

// Amounts are printed without needless decimals: 12.0 as "12" and 0.1 as "0.1". Qt's default
// number format keeps six significant digits and would turn 1234567 into "1.23457e+06", which the
// fixed-notation row rules out.
void TestSignInCalendar::rewardInfo_data()
{
    QTest::addColumn<int>("continuousDays");
    QTest::addColumn<int>("receiveCost");
    QTest::addColumn<double>("lastCost");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("received");

    QTest::newRow("plain") << 7 << 5 << 12.0 << "7"
                           << "剩余12元"
                           << "已领取5元";
    QTest::newRow("nothing left") << 0 << 0 << 0.0 << "0"
                                  << "剩余0元"
                                  << "已领取0元";
    QTest::newRow("a million or more in fixed notation") << 30 << 20 << 1234567.0 << "30"
                                                         << "剩余1234567元"
                                                         << "已领取20元";
    QTest::newRow("fractional remainder") << 1 << 1 << 0.1 << "1"
                                          << "剩余0.1元"
                                          << "已领取1元";
}

void TestSignInCalendar::rewardInfo()
{
    QFETCH(int, continuousDays);
    QFETCH(int, receiveCost);
    QFETCH(double, lastCost);
    QFETCH(QString, days);
    QFETCH(QString, remaining);
    QFETCH(QString, received);

    SignInDialog calendar;
    const QString rules = QStringLiteral("连续签到7天额外奖励5云币");
    calendar.setRewardInfo(1, continuousDays, receiveCost, lastCost, rules);
    QCOMPARE(calendar.ui->label_3->text(), days);
    QCOMPARE(calendar.ui->label_4->text(), remaining);
    QCOMPARE(calendar.ui->label_5->text(), received);
    QCOMPARE(calendar.ui->label_9->text(), rules);
}

// Takes the reply through three stages: parsed on its own, parsed and shown, and finally fetched
// from the service. The amounts differ between the made-up reply and the service's, so a label
// that was not rewritten is noticed.
void TestSignInCalendar::signInfoReplyFillsLabels()
{
    SignInDialog calendar;
    const QJsonObject data{{"signStatus", 1},
                           {"continuousDays", 6},
                           {"receiveCost", 3},
                           {"lastCost", 12.5},
                           {"signRole", "每日签到送0.1金元宝"}};
    const std::optional<signin::SignInfo> info = signin::signInfo(success(data));
    // The optional is empty for a reply that cannot be used, and must be checked before the two
    // lines below reach into it.
    QVERIFY(info);
    QCOMPARE(info->signStatus, 1);
    QCOMPARE(info->lastCost, 12.5);
    signin::showSignInfo(calendar, success(data));
    QCOMPARE(calendar.ui->label_3->text(), QStringLiteral("6"));
    QCOMPARE(calendar.ui->label_4->text(), QStringLiteral("剩余12.5元"));
    QCOMPARE(calendar.ui->label_5->text(), QStringLiteral("已领取3元"));
    QCOMPARE(calendar.ui->label_9->text(), QStringLiteral("每日签到送0.1金元宝"));

    // A fail reply leaves every label as it was.
    QVERIFY(!signin::signInfo(fail()));
    signin::showSignInfo(calendar, fail());
    QCOMPARE(calendar.ui->label_4->text(), QStringLiteral("剩余12.5元"));

    // Through the stand-in's default sign-info reply, as the main window receives it.
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    // Asks through the client directly, because the calendar has no part in passing this reply on;
    // the test feeds the received bytes to showSignInfo() itself.
    qob::HttpMgr::instance()->getSignInfo(qob::AsynMgr::instance()->sessionToken());
    QTRY_COMPARE(replies.size(), 1);
    signin::showSignInfo(calendar, qob::HttpMgr::toJsonObject(replies.first().at(1).toByteArray()));
    QCOMPARE(calendar.ui->label_3->text(), QStringLiteral("3"));
    QCOMPARE(calendar.ui->label_4->text(), QStringLiteral("剩余2元"));
    QCOMPARE(calendar.ui->label_5->text(), QStringLiteral("已领取1元"));
}

QTEST_MAIN(TestSignInCalendar)
#include "test_signin_calendar.moc"
