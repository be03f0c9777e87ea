/*
 * Checks the away reminder's window and form, and the clock that counts the time since it was
 * started. Most clock tests replace the time source with a local QTime, start the clock, move that
 * time and invoke the tick slot by name, so they need no waiting. The source is shared by the
 * whole process, so it is reset after each test. One last test lets the real timer fire.
 */
#include "session/LoginDialog.h"
#include "session/TimeOfDay.h"
#include "ui_LoginDialog.h"

#include <QLCDNumber>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Looks at direct children only, so a timer belonging to a widget inside the form is not counted
// as the reminder's clock.
QList<QTimer*> clocks(LoginDialog& reminder)
{
    return reminder.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestAwayReminder : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and data row, failed ones too, and drops the lambda that refers to a
    // QTime local to the finished test.
    void cleanup() { session::setTimeOfDaySource({}); }

    void windowAndForm();
    void noClockUntilStarted();
    void clockShowsElapsedTime_data();
    void clockShowsElapsedTime();
    void secondStartChangesNothing();
    void deletionTakesTheClock();
    void realTimeTick();
};

void TestAwayReminder::windowAndForm()
{
    LoginDialog reminder;
    QCOMPARE(reminder.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(reminder.windowModality(), Qt::ApplicationModal);
    QVERIFY(reminder.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(reminder.size(), QSize(720, 320));
    QCOMPARE(reminder.ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(reminder.ui->mian_label_2->text(), QStringLiteral("离开提醒"));
    QCOMPARE(reminder.ui->label->text(), QStringLiteral("当前挂机扣费中，回到云电脑请"));
    QCOMPARE(reminder.ui->pushButton_4->text(), QStringLiteral("注销下机"));
    QCOMPARE(reminder.ui->pushButton->text(), QStringLiteral("最小化"));
    QCOMPARE(reminder.ui->pushButton_3->text(), QStringLiteral("重新连接"));
    for (QPushButton* b : {reminder.ui->pushButton, reminder.ui->pushButton_3, reminder.ui->pushButton_4}) {
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(b->size(), QSize(204, 65));
    }
}

void TestAwayReminder::noClockUntilStarted()
{
    LoginDialog reminder;
    QVERIFY(clocks(reminder).isEmpty());
    // The value the form itself gives the display, which shows that construction alone writes no
    // time to it.
    QCOMPARE(reminder.ui->lcdNumber->intValue(), 1);
    reminder.startElapsedClock();
    QCOMPARE(clocks(reminder).size(), 1);
    QCOMPARE(clocks(reminder).first()->interval(), 1000);
    QVERIFY(clocks(reminder).first()->isActive());
    QVERIFY(!clocks(reminder).first()->isSingleShot());
    // "00:00:00" is not a number: the display no longer holds the form's 1.
    QCOMPARE(reminder.ui->lcdNumber->intValue(), 0);
    // Starting sets the display but not this text, which stays empty until the first tick;
    // realTimeTick relies on that.
    QVERIFY(reminder.elapsedText().isEmpty());
}

void TestAwayReminder::clockShowsElapsedTime_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first tick") << QTime(14, 0, 0) << QTime(14, 0, 1) << "00:00:01";
    QTest::newRow("an hour and more") << QTime(9, 10, 0) << QTime(10, 12, 33) << "01:02:33";
    // The later reading is the smaller one: 30 s up to midnight and 30 s after it must give one
    // minute, not a negative time.
    QTest::newRow("across midnight") << QTime(23, 59, 30) << QTime(0, 0, 30) << "00:01:00";
    // A QTime carries no date, so 24 hours later reads the same as no time at all and the count is
    // back at zero.
    QTest::newRow("a whole day") << QTime(7, 0, 0) << QTime(7, 0, 0) << "00:00:00";
}

void TestAwayReminder::clockShowsElapsedTime()
{
    QFETCH(QTime, start);
    QFETCH(QTime, now);
    QFETCH(QString, shown);
    QTime clock = start;
    session::setTimeOfDaySource([&clock] { return clock; });
    LoginDialog reminder;
    reminder.startElapsedClock();
    clock = now;
    // No event loop runs here, so the one-second timer cannot fire by itself; this call is the
    // only tick.
    QVERIFY(QMetaObject::invokeMethod(&reminder, "on_update_timer"));
    QCOMPARE(reminder.elapsedText(), shown);
}

void TestAwayReminder::secondStartChangesNothing()
{
    QTime clock(10, 0, 0);
    session::setTimeOfDaySource([&clock] { return clock; });
    LoginDialog reminder;
    reminder.startElapsedClock();
    QTimer* first = clocks(reminder).first();
    clock = QTime(10, 5, 0);
    reminder.startElapsedClock();
    // Compares pointers: still one timer, and the same one, not a replacement.
    QCOMPARE(clocks(reminder), QList<QTimer*>({first}));
    QVERIFY(QMetaObject::invokeMethod(&reminder, "on_update_timer"));
    // Counted from 10:00:00; had the second start taken a new beginning at 10:05:00, this would
    // read 00:00:00.
    QCOMPARE(reminder.elapsedText(), QStringLiteral("00:05:00"));
}

void TestAwayReminder::deletionTakesTheClock()
{
    auto* reminder = new LoginDialog;
    reminder->startElapsedClock();
    // QPointer turns null when its object is destroyed, so it can be checked after the delete
    // without touching freed memory.
    QPointer<QTimer> clock = clocks(*reminder).first();
    delete reminder;
    QVERIFY(clock.isNull());
}

void TestAwayReminder::realTimeTick()
{
    LoginDialog reminder;
    reminder.startElapsedClock();
    QTRY_VERIFY_WITH_TIMEOUT(!reminder.elapsedText().isEmpty(), 10000);
    // Checks only hours and minutes, as a loaded machine may deliver the first tick some seconds
    // late.
    QVERIFY(reminder.elapsedText().startsWith(QStringLiteral("00:00:")));
}

QTEST_MAIN(TestAwayReminder)
#include "test_away_reminder.moc"
