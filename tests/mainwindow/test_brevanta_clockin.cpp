// The daily clock-in against the stand-in: the press and its requests, the
// result and rules pages of the notice dialog, today's state on the panel's
// stack, and the calendar's days and figures.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_SignInDialog.h"

#include "ClientWatch.h"
#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

namespace {

// init() puts this value into both AsynMgr and the window's userInfo, and the clock-in test
// expects it in the request's token header.
const QString kToken = QStringLiteral("clockin-token-77");
const QByteArray kSignToday = "/orvessa/sign/sign-today";
const QByteArray kTodayStatus = "/orvessa/sign/today-status";
const QByteArray kSignInfo = "/orvessa/sign/sign-info";
const QByteArray kNowInfo = "/orvessa/user/user/nowinfo";

// Message boxes and the phone log-in are recorded instead of opened.
using ClockInWindow = testsupport::RecordingWindow;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A null data value still yields a "data" key holding null, which differs from the replies below
// that have no such key.
QByteArray success(const QJsonValue& data, const QString& message = QStringLiteral("ok"))
{
    return json(QJsonObject{{"status", "success"}, {"code", 200}, {"message", message}, {"data", data}});
}

// The code decides what follows: in these tests -1 and -2 end the session, while 500, 501 and
// 40050 only bring up the message.
QByteArray fail(int code, const QString& message)
{
    return json(QJsonObject{{"status", "fail"}, {"code", code}, {"message", message}});
}

// The calendar's day cells that carry the clocked-in mark, by object name.
QStringList markedCells(SignInDialog* calendar)
{
    // A mark is recognised by the icon's file name in the cell's style sheet. Cell names end in
    // row and column counted from 0, with Sunday as the first column: day_lable_11 is the Monday
    // of the second row.
    QStringList names;
    for (QLabel* cell : calendar->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^day_lable_"))))
        if (cell->styleSheet().contains(QLatin1String("icon_calendar.png")))
            names << cell->objectName();
    // findChildren answers in the order of the object tree, so the names are sorted to compare
    // with fixed lists.
    names.sort();
    return names;
}

} // namespace

class TestBrevantaClockIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clockInPressSendsInOrderAndShowsTheResult_data();
    void clockInPressSendsInOrderAndShowsTheResult();
    void signTodayReplies_data();
    void signTodayReplies();
    void sessionExpiryOnClockIn();
    void todayStatusReplies_data();
    void todayStatusReplies();
    void rulesPageShowsTheServiceRules();
    void failedRulesAndDaysGoToTheReplyCodes();
    void calendarMarksDaysAndShowsFigures();
    void calendarGoneAfterLogOutIsLeftAlone();
    void lateMonthRepliesMarkOnlyTheMonthOnScreen_data();
    void lateMonthRepliesMarkOnlyTheMonthOnScreen();

private:
    // The clock-in pressed, and every request and reply of the press over:
    // its own clock-in reply may ask for today's state once more. The
    // request log is empty then.
    bool pressClockIn()
    {
        window->on_show_sign_today();
        auto* http = qob::HttpMgr::instance();
        // Waiting for a request at the service first makes sure the press has really gone out
        // before the pending state is examined.
        return QTest::qWaitFor([&] { return !fixture.service().requestsFor(kTodayStatus).isEmpty(); }, 30000)
               && QTest::qWaitFor(
                   [&] {
                       // Both kinds have to be idle at the same moment. The clock-in reply can
                       // send a new status request, so an idle status alone could be the pause
                       // between the first and the second.
                       return !http->hasPending(qob::MsgSignToday)
                              && !http->hasPending(qob::MsgSignTodayStatus);
                   },
                   30000)
               && fixture.settle();
    }
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    QList<int> categoriesSentBy(const std::function<void()>& action);

    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the service outlives its client.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<ClockInWindow> window;
};

void TestBrevantaClockIn::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // The calendar opens on the month of this day, so the cells and titles expected below do not
    // depend on the real date.
    SignInDialog::setTodayForTesting(QDate(2026, 12, 16)); // December 2026 begins on a Tuesday
    window = std::make_unique<ClockInWindow>();
    window->resize(1280, 800);
    // The calendar is a child of this window, and a child widget counts as visible only while its
    // parent is shown.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaClockIn::init()
{
    // Each case meets the account as it starts: nothing clocked in or claimed yet.
    fixture.service().resetAccount();
    // The log-in state lives in the shared AsynMgr and in the window's userInfo, and the cases
    // with codes -1 and -2 end it. Both places are therefore filled again before each case.
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setSessionToken(kToken);
    window->userInfo["token"] = kToken;
    window->messages.clear();
    window->phoneLoginShown = 0;
    // Page 0 stands for not clocked in and page 1 for done; starting from 0 makes a change to 1
    // visible.
    window->ui.stackedWidget_10->setCurrentIndex(0);
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaClockIn::cleanup()
{
    // The dialog may not have been made yet when a case ends, hence the test.
    if (window->noticeDialog)
        window->noticeDialog->hide();
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

// The recorder has to exist before the action, and its list is read as soon as the action returns.
// Requests sent later in answer to a reply are therefore not included.
QList<int> TestBrevantaClockIn::categoriesSentBy(const std::function<void()>& action)
{
    const testsupport::SentRequests sent;
    action();
    return sent.categories();
}

void TestBrevantaClockIn::clockInPressSendsInOrderAndShowsTheResult_data()
{
    // serverSays is the scripted answer to the status request, page the final index of
    // stackedWidget_10. Only the value 1 leads to page 1.
    QTest::addColumn<int>("serverSays");
    QTest::addColumn<int>("page");
    QTest::newRow("clocked in") << 1 << 1;
    // The successful clock-in alone would turn to page 1, as signTodayReplies shows. The status
    // asked for afterwards says 0, so the stack has to end on 0.
    QTest::newRow("not clocked in after all") << 0 << 0;
    QTest::newRow("another value") << 2 << 0;
}

void TestBrevantaClockIn::clockInPressSendsInOrderAndShowsTheResult()
{
    QFETCH(int, serverSays);
    QFETCH(int, page);
    // The script answers both status requests of the press, the immediate one and the one that
    // follows the success.
    fixture.service().script(kTodayStatus, standin::Reply::success(serverSays));
    // A different icon is set first, so the comparison with new_email.png below proves that the
    // press changed it.
    window->ui.pushButton_2->setStyleSheet(QStringLiteral("border-image: url(:/ui/icon_home_message.png);"));

    const QList<int> sent = categoriesSentBy([&] { window->ui.pushTopupx_2->click(); });
    // The order is part of the check: the clock-in goes first, then the status, then the user's
    // details.
    QCOMPARE(sent, (QList<int>{qob::MsgSignToday, qob::MsgSignTodayStatus, qob::MsgUserNowinfo}));
    QVERIFY(window->noticeDialog && window->noticeDialog->isVisible());
    QCOMPARE(window->noticeDialog->ui->stackedWidget->currentIndex(), 11);
    // The expected place comes from the same popupPosition() with the window's present geometry,
    // so the check holds on desktops of different sizes.
    QCOMPARE(window->noticeDialog->pos(),
             Brevanta::popupPosition(QRect(window->x(), window->y(), window->width(), window->height()),
                                     window->noticeDialog->size(), window->desktopWidth,
                                     window->desktopHeight, true));
    // Whatever the service answers.
    QCOMPARE(window->ui.pushButton_2->styleSheet(), QStringLiteral("border-image: url(:/ui/new_email.png);"));

    // The success asks for today's state once more: the stack ends on the service's last word.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kTodayStatus).size(), 2, 30000);
    // The count of two only shows that the second request has reached the service. The page
    // depends on its reply, so it is read after the marker.
    QVERIFY(fixture.marker());
    QCOMPARE(window->ui.stackedWidget_10->currentIndex(), page);
    QCOMPARE(window->noticeDialog->ui->label_78->text(),
             QStringLiteral("您已连续打卡4天,今日已获得5积分,继续加油!"));
    QCOMPARE(fixture.service().requestsFor(kSignToday).at(0).header("token"), kToken.toUtf8());
    QCOMPARE(fixture.service().requestsFor(kNowInfo).size(), 1);
    // This request is missing from the list sent by the press itself: it is the success reply that
    // asks for it.
    QCOMPARE(fixture.service().requestsFor(kSignInfo).size(), 1);

    window->noticeDialog->ui->pushButton_22->click();
    QVERIFY(!window->noticeDialog->isVisible());
}

void TestBrevantaClockIn::signTodayReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("messages");

    const QString streak = QStringLiteral("您已连续打卡2天,今日已获得5积分,继续加油!");
    QTest::newRow("success") << success(QJsonValue(), streak) << streak << true << QStringList();
    // Success is not looked for by name: a status that is present and is not "fail" counts as
    // done, such as "ok" here.
    QTest::newRow("another status counts as done")
        << json(QJsonObject{{"status", "ok"}, {"message", streak}}) << streak << true << QStringList();
    // The service's message appears twice, on the dialog's page and in a message box.
    QTest::newRow("fail") << fail(40050, QStringLiteral("今日已打卡")) << QStringLiteral("今日已打卡")
                          << false << QStringList{QStringLiteral("今日已打卡")};
    // A body that cannot be read as JSON empties the label and opens no message box; the empty
    // body does the same.
    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << QString() << false << QStringList();
    QTest::newRow("empty body") << QByteArray() << QString() << false << QStringList();
    // Without a status the message is still shown, but the day does not count as done and no
    // further request goes out.
    QTest::newRow("no status") << json(QJsonObject{{"message", streak}}) << streak << false << QStringList();
}

void TestBrevantaClockIn::signTodayReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    QFETCH(bool, done);
    QFETCH(QStringList, messages);
    fixture.service().script(kTodayStatus, standin::Reply::success(1));
    // The press creates the notice dialog and brings its own replies to an end, so that none of
    // them disturbs the reply handed in below.
    QVERIFY(pressClockIn());
    // The press has already turned the stack to page 1, so it is set back to let the reply under
    // test do the turning.
    window->ui.stackedWidget_10->setCurrentIndex(0);
    // With a text in place beforehand, an expected empty label proves that the reply cleared it.
    window->noticeDialog->ui->label_78->setText(QStringLiteral("before"));

    reply(qob::MsgSignToday, body);
    QCOMPARE(window->noticeDialog->ui->label_78->text(), shown);
    QCOMPARE(window->messages, messages);
    // This is read before any waiting: the clock-in reply turns the page by itself, ahead of the
    // status request it sends.
    QCOMPARE(window->ui.stackedWidget_10->currentIndex(), done ? 1 : 0);
    if (done) {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kTodayStatus).size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kSignInfo).size(), 1, 30000);
    } else {
        QVERIFY(fixture.nothingSentToAny({kTodayStatus, kSignInfo}));
    }
    // The code 40050 of the fail row is a refusal only and leaves the user logged in.
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
}

void TestBrevantaClockIn::sessionExpiryOnClockIn()
{
    QVERIFY(pressClockIn());
    // Code -1 does more than a plain failure: besides the text on the page and the message box,
    // the user is logged out and the phone log-in opens once.
    reply(qob::MsgSignToday, fail(-1, QStringLiteral("登录已过期，请重新登录")));
    QCOMPARE(window->noticeDialog->ui->label_78->text(), QStringLiteral("登录已过期，请重新登录"));
    QCOMPARE(window->messages, QStringList{QStringLiteral("登录已过期，请重新登录")});
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
    QCOMPARE(window->phoneLoginShown, 1);
}

void TestBrevantaClockIn::todayStatusReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    // The value -1 is not a page: it means that the stack stays where it was.
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("1: done") << success(1) << 1 << QStringList();
    QTest::newRow("0") << success(0) << 0 << QStringList();
    QTest::newRow("2") << success(2) << 0 << QStringList();
    // Only the JSON number 1 counts. The text "1" gives page 0, and so does 1.5, which a plain
    // cast to int would have turned into 1.
    QTest::newRow("text 1") << success(QStringLiteral("1")) << 0 << QStringList();
    QTest::newRow("fraction") << success(1.5) << 0 << QStringList();
    QTest::newRow("no data") << json(QJsonObject{{"status", "success"}}) << 0 << QStringList();
    QTest::newRow("fail keeps the page")
        << fail(500, QStringLiteral("服务繁忙")) << -1 << QStringList{QStringLiteral("服务繁忙")};
}

void TestBrevantaClockIn::todayStatusReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, page);
    QFETCH(QStringList, messages);
    // Both starting pages are tried, because an expected page 0 would prove nothing if the stack
    // already stood there. For the value 0 the run from page 1 has to go back to 0; for the
    // failure 0 stays 0 and 1 stays 1.
    for (int before : {0, 1}) {
        window->ui.stackedWidget_10->setCurrentIndex(before);
        window->messages.clear();
        reply(qob::MsgSignTodayStatus, body);
        QCOMPARE(window->ui.stackedWidget_10->currentIndex(), page < 0 ? before : page);
        QCOMPARE(window->messages, messages);
    }
}

void TestBrevantaClockIn::rulesPageShowsTheServiceRules()
{
    const QString rules = QStringLiteral("连续打卡满7天,共可获得300积分和120分钟免费时长");
    fixture.service().script(kSignInfo, standin::Reply::success(QJsonObject{{"signStatus", 1},
                                                                            {"continuousDays", 7},
                                                                            {"receiveCost", 3},
                                                                            {"lastCost", 4},
                                                                            {"signRole", rules}}));
    const QList<int> sent = categoriesSentBy([&] { window->ui.clockin_therules->click(); });
    // Opening the rules asks for nothing but the sign info, whose signRole text ends up in
    // label_69.
    QCOMPARE(sent, QList<int>{qob::MsgSignInfo});
    QVERIFY(window->noticeDialog->isVisible());
    QCOMPARE(window->noticeDialog->ui->stackedWidget->currentIndex(), 13);
    // The page is already open at this point; its text arrives only with the reply, hence the
    // wait.
    QTRY_COMPARE_WITH_TIMEOUT(window->noticeDialog->ui->label_69->text(), rules, 30000);
    window->noticeDialog->ui->pushButton_20->click();
    QVERIFY(!window->noticeDialog->isVisible());
}

void TestBrevantaClockIn::failedRulesAndDaysGoToTheReplyCodes()
{
    window->on_show_clockin_therules();
    // The reply to the opening's own request has to be in before "kept" is set, or it could
    // overwrite the label later and spoil the check.
    QVERIFY(fixture.settle());
    window->noticeDialog->ui->label_69->setText(QStringLiteral("kept"));
    reply(qob::MsgSignInfo, fail(500, QStringLiteral("规则暂不可用")));
    reply(qob::MsgSignDays, fail(501, QStringLiteral("日历暂不可用")));
    QCOMPARE(window->noticeDialog->ui->label_69->text(), QStringLiteral("kept"));
    // Both failures reach the message boxes in the order of the replies, and the rules text stays
    // as it was.
    QCOMPARE(window->messages, (QStringList{QStringLiteral("规则暂不可用"), QStringLiteral("日历暂不可用")}));
}

void TestBrevantaClockIn::calendarMarksDaysAndShowsFigures()
{
    // Three of the five entries are no full dates: one lacks the day, one has letters for it and
    // one is a number. They are passed over without stopping the list, as the last entry still
    // gets its mark.
    fixture.service().script(
        "/orvessa/sign/sign-days",
        standin::Reply::success(QJsonArray{"2026-12-07", "2026-12", "2026-12-xx", 3, "2026-12-01"}));
    fixture.service().script(
        kSignInfo,
        standin::Reply::success(QJsonObject{
            {"continuousDays", 6}, {"receiveCost", 5}, {"lastCost", 12.5}, {"signRole", "每日打卡送积分"}}));
    const QList<int> sent = categoriesSentBy([&] { window->on_pushSignInList(); });
    QCOMPARE(sent, (QList<int>{qob::MsgSignDays, qob::MsgSignInfo, qob::MsgSignTodayStatus}));
    QPointer<SignInDialog> calendar = window->signCalendar.data();
    QVERIFY(calendar && calendar->isVisible());
    QCOMPARE(calendar->parentWidget(), static_cast<QWidget*>(window.get()));
    // For the window of 1280 by 800 this is 1280 / 4 - 100 = 220 and 800 / 4 - 10 = 190, relative
    // to the window.
    QCOMPARE(calendar->pos(), QPoint(window->width() / 4 - 100, window->height() / 4 - 10));

    // Day 1 stands in the third column of the first row, day 7 in the second of the second.
    QTRY_COMPARE_WITH_TIMEOUT(markedCells(calendar), (QStringList{"day_lable_02", "day_lable_11"}), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(calendar->ui->label_9->text(), QStringLiteral("每日打卡送积分"), 30000);
    // These figures come with the same reply as the rules text waited for above, so they need no
    // wait of their own. lastCost 12.5 keeps its fraction, while receiveCost 5 is shown without
    // decimals.
    QCOMPARE(calendar->ui->label_3->text(), QStringLiteral("6"));
    QCOMPARE(calendar->ui->label_4->text(), QStringLiteral("剩余12.5元"));
    QCOMPARE(calendar->ui->label_5->text(), QStringLiteral("已领取5元"));

    // A second opening reuses the calendar.
    window->on_pushSignInList(true);
    QCOMPARE(window->signCalendar.data(), calendar.data());
    calendar->hide();
}

void TestBrevantaClockIn::calendarGoneAfterLogOutIsLeftAlone()
{
    window->on_pushSignInList();
    // The replies to the opening are let in first, so the later ones handed over by hand are the
    // only ones that meet the missing calendar.
    QVERIFY(fixture.settle());
    QPointer<SignInDialog> calendar = window->signCalendar.data();
    QVERIFY(calendar);
    // Code -2 ends the session as -1 does. The calendar is destroyed by the time the call returns:
    // the local QPointer and the window's own pointer both read as null right after it.
    reply(qob::MsgSignToday, fail(-2, QStringLiteral("账号在别处登录")));
    QVERIFY(!calendar);
    QVERIFY(!window->signCalendar);
    // Late replies of the calendar find none and touch nothing.
    reply(qob::MsgSignDays, success(QJsonArray{"2026-12-03"}));
    reply(qob::MsgSignInfo, success(QJsonObject{{"continuousDays", 1}, {"signRole", "x"}}));
    QVERIFY(!window->signCalendar);
}

void TestBrevantaClockIn::lateMonthRepliesMarkOnlyTheMonthOnScreen_data()
{
    QTest::addColumn<QStringList>("presses");     // "下月" or "上月", quickly one after the other
    QTest::addColumn<QJsonArray>("firstDays");    // the reply to the first press
    QTest::addColumn<QJsonArray>("secondDays");   // the reply to the second press
    // An index counts among the replies still held, so the rest move up after a release: {0, 0}
    // lets them go in order of arrival, {1, 0} lets the second go first.
    QTest::addColumn<QList<int>>("releaseOrder"); // held replies by arrival, released in this order
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("marked");

    // The calendar opens on December 2026. February 2027 begins on a Monday:
    // its 10th is day_lable_13; December 2026 begins on a Tuesday: its 1st is day_lable_02.
    const QStringList twiceNext{"下月", "下月"};
    const QJsonArray january{"2027-01-05", "2027-01-06"};
    const QJsonArray february{"2027-02-10"};
    // The middle month's days must not show on the month that follows. Taken by day number alone,
    // January's 5 and 6 would mark day_lable_05 and day_lable_06 of February.
    QTest::newRow("two 下月, the middle month's reply last")
        << twiceNext << january << february << QList<int>{1, 0} << "2027年2月" << QStringList{"day_lable_13"};
    QTest::newRow("two 下月, replies in order")
        << twiceNext << january << february << QList<int>{0, 0} << "2027年2月" << QStringList{"day_lable_13"};
    // The way back ends on the month the calendar opened with, so January's late reply now belongs
    // to a month that has been left.
    QTest::newRow("下月 then 上月, January's reply last")
        << QStringList{"下月", "上月"} << QJsonArray{"2027-01-01", "2027-01-02"} << QJsonArray{"2026-12-01"}
        << QList<int>{1, 0} << "2026年12月" << QStringList{"day_lable_02"};
    // The year counts as well as the month: if it were ignored, 2026-02-03 would mark day_lable_03
    // beside the expected day_lable_13.
    QTest::newRow("a reply for the same month of another year")
        << twiceNext << january << QJsonArray{"2026-02-03", "2027-02-10"} << QList<int>{0, 0} << "2027年2月"
        << QStringList{"day_lable_13"};
}

void TestBrevantaClockIn::lateMonthRepliesMarkOnlyTheMonthOnScreen()
{
    QFETCH(QStringList, presses);
    QFETCH(QJsonArray, firstDays);
    QFETCH(QJsonArray, secondDays);
    QFETCH(QList<int>, releaseOrder);
    QFETCH(QString, title);
    QFETCH(QStringList, marked);
    const QByteArray days = "/orvessa/sign/sign-days";

    SignInDialog::setTodayForTesting(QDate(2026, 12, 16));
    // A reused calendar would still stand on the month where the previous row left it. Deleting it
    // makes the next opening start on December 2026; where there is none, the delete does nothing.
    delete window->signCalendar;
    window->on_pushSignInList();
    // The opening asks for days too. That request has to be over before the replies are held, or
    // it could take the one meant for the first press.
    QVERIFY(fixture.settle());
    QPointer<SignInDialog> calendar = window->signCalendar.data();
    QCOMPARE(calendar->ui->label_14->text(), QStringLiteral("2026年12月"));

    // A slow network: both month requests wait at the service.
    fixture.service().hold(days, standin::Reply::success(firstDays));
    fixture.service().hold(days, standin::Reply::success(secondDays));
    for (const QString& press : presses)
        (press == QStringLiteral("下月") ? calendar->ui->pushButton_3 : calendar->ui->pushButton_2)->click();
    // The title follows the presses at once, while both replies are still held back.
    QCOMPARE(calendar->ui->label_14->text(), title);
    // Both requests have to be waiting before the first release, since index 1 exists only then.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor(days), 2, 30000);

    // Made before the first release, so that its count begins at zero and i + 1 is the number of
    // replies handled so far.
    const testsupport::DispatchedReplies handled(window.get());
    for (int i = 0; i < releaseOrder.size(); ++i) {
        // One at a time, so that the replies reach the window in this order.
        QVERIFY(fixture.service().release(days, releaseOrder.at(i)));
        QVERIFY(handled.wait(qob::MsgSignDays, i + 1));
    }
    QCOMPARE(markedCells(calendar), marked);
    // Late replies must not turn the calendar back to their own month either.
    QCOMPARE(calendar->ui->label_14->text(), title);
    calendar->hide();
}

// The main() made here creates the application object before initTestCase() builds the window.
QTEST_MAIN(TestBrevantaClockIn)
#include "test_brevanta_clockin.moc"
