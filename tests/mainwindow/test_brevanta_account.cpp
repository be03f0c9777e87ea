// The account strip against the stand-in: the balance on every view after a
// log-in, the balance and current-user replies, the special-price toasts, the
// covers over the one-off VIP tiers, the nickname's width and the refresh.
#include "core/AsynMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "framework/Lackofbalance.h"
#include "framework/VIPRadioButton.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "ui_Brevanta.h"
#include "ui_DetailsDialog.h"

#include "ClientWatch.h"
#include "PictureSamples.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

// The same text goes into the log-in reply and the refresh rows, and is then looked for in the
// token header of the requests that follow.
const QString kToken = QStringLiteral("demo-session-token-7f3a9c");
// Toasts are told apart by their whole text, so these strings must match the window's wording to
// the last character. The rows expect this one at 29 to 31 minutes left, and the next one at 28
// and at 1.
const QString kBox5 = QStringLiteral("温馨提示：当前特价上机已不足30分钟，到期后将恢复正常扣费！");
const QString kBox6 = QStringLiteral(
    "温馨提示：您的特价时间已不足30分钟，到时您不再享受特价优惠，云币将正常扣除，云币不足将自动下机.");

// Wraps data the way a reply of the service looks. The status is a JSON value and not a string, so
// that a row can pass a number or a bool there. Code stays 200 and message stays "ok" even with
// "fail", so a failing row differs from a good one by its status alone.
QByteArray envelope(const QJsonValue& data, const QJsonValue& status = QStringLiteral("success"))
{
    return QJsonDocument(QJsonObject{{"status", status}, {"code", 200}, {"message", "ok"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// The toasts are searched among the application's top-level widgets, so those the window no longer
// points to are counted too. Closed ones that still exist are left out by the visibility check.
QList<Lackofbalance*> openToasts(const QString& text)
{
    QList<Lackofbalance*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<Lackofbalance*>(widget))
            if (toast->isVisible() && toast->ui.label->text() == text)
                found << toast;
    return found;
}

// Clears the screen between rows, as a toast left open would be counted by openToasts in the next
// one. The list of widgets is a copy, so closing toasts while walking it is fine.
void closeAllToasts()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<Lackofbalance*>(widget))
            toast->close();
    // Deferred deletions otherwise wait for an event loop; they are delivered here so that objects
    // due for deletion are gone before the next row starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the slots in the order they are declared: initTestCase once, init and cleanup
// around each row of data. A slot ending in _data fills the rows of the slot it is named after.
class TestBrevantaAccount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logInShowsTheBalanceOnTheStrip();
    void balanceReply_data();
    void balanceReply();
    void inSessionPanelShowsTheSameBalance();
    void specialPriceToasts_data();
    void specialPriceToasts();
    void vipLevelCoversTiers_data();
    void vipLevelCoversTiers();
    void currentUserFigures_data();
    void currentUserFigures();
    void failedCurrentUserReplyOnlyAppliesTheKnownLevel_data();
    void failedCurrentUserReplyOnlyAppliesTheKnownLevel();
    void nicknameElidedPastNinetyNinePixels();
    void refreshRequestsByLogInType_data();
    void refreshRequestsByLogInType();
    void avatarWithinThePictureBounds_data();
    void avatarWithinThePictureBounds();

private:
    // Every reply of what was sent before has been handled.
    void settle();
    // Where the labels differ it gives a phrase in place of a figure, so the caller's comparison
    // fails and prints which check broke.
    QString balanceShownOnTheViews();

    // Declared before the window and so destroyed after it: the service outlives the window that
    // talks to it.
    testsupport::ServiceFixture fixture;
    // One window serves the whole run, so whatever a test changes in it must be put back by
    // cleanup or set anew by the next test.
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaAccount::initTestCase()
{
    platform::installFontSubstitutions();
    // The service is up before the window is built. If it can't start, this leaves the function
    // and Qt Test skips the tests.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaAccount::settle()
{
    // QVERIFY returns from this function only: on a failure the test is marked as failed, but the
    // caller still runs its next line.
    QVERIFY(fixture.settle());
}

// The order matters: the old scripts go first, then outstanding replies are handled, and the
// warning is armed last. A late current-user reply with few minutes left would otherwise disarm it
// again before the test starts.
void TestBrevantaAccount::init()
{
    qob::AsynMgr::instance()->setNetworkOnline(true);
    fixture.service().clearScripts();
    settle();
    window->specialPriceWarningArmed = true;
}

// Replies are settled before the toasts are closed, because a late one could open another toast.
// The log-in state is reset after that, so that no reply is still to come for the session being
// cleared.
void TestBrevantaAccount::cleanup()
{
    fixture.service().clearScripts();
    settle();
    closeAllToasts();
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(false);
    // With -1 the periodic refresh sends nothing, as the "nobody" row of the refresh test shows.
    state->setLoginType(-1);
    window->clearSessionOnLogout();
    window->releaseOwnedObjects();
    window->userInfo.clear();
    // Deleting a null pointer does nothing, so tests that never opened the dialog pass through
    // here as well. The pointer is nulled because the window lives on into the next test.
    delete window->phoneLoginDialog;
    window->phoneLoginDialog = nullptr;
}

// The four coin labels agree, each with the unit; the strip has the bare figure.
QString TestBrevantaAccount::balanceShownOnTheViews()
{
    const Ui_BrevantaClass& ui = window->ui;
    const QString coins = ui.user_money->text();
    if (ui.user_money_2->text() != coins || ui.label_56->text() != coins || ui.label_164->text() != coins)
        return QStringLiteral("views disagree");
    // With 1234 on the strip, the other labels have to read 1234云币.
    if (coins != ui.label_24->text() + QStringLiteral("云币"))
        return QStringLiteral("strip disagrees");
    return ui.label_24->text();
}

// Covers the chain from the log-in reply to the balance: the token arrives, the window asks the
// service for the account, and the scripted figure ends up on every view.
void TestBrevantaAccount::logInShowsTheBalanceOnTheStrip()
{
    // The balance request follows the user information, so its figure stays.
    fixture.service().script("/orvessa/user/user/balance", standin::Reply::success(1234));
    window->showPhoneLoginDialog();
    window->dispatchReply(qob::MsgUserLoginPhone, envelope(kToken));
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.label_24->text(), QStringLiteral("1234"), 30000);
    QCOMPARE(balanceShownOnTheViews(), QStringLiteral("1234"));
    QCOMPARE(window->ui.user_money->text(), QStringLiteral("1234云币"));
    QCOMPARE(window->userInfo.value("user_balance"), QStringLiteral("1234"));
    QCOMPARE(window->ui.label_15->text(), QStringLiteral("云玩家8000"));
    const QList<standin::Request> asked = fixture.service().requestsFor("/orvessa/user/user/balance");
    // Checked before first() is called, which must not be used on an empty list.
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().header("token"), kToken.toUtf8());
}

// Rows with the text "success" as status replace the balance; the others have to leave the 77 that
// the test puts there beforehand.
void TestBrevantaAccount::balanceReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole number") << envelope(1234) << "1234";
    QTest::newRow("a million in full") << envelope(1234567) << "1234567";
    QTest::newRow("zero") << envelope(0) << "0";
    // QJsonValue::toInt gives 0 both for a text and for a number with a fraction, which is what
    // this row and the next expect.
    QTest::newRow("digits in a text read as 0") << envelope("1234") << "0";
    QTest::newRow("fraction read as 0") << envelope(12.5) << "0";
    // 999 would show on the labels if the figure were taken despite the status.
    QTest::newRow("failed") << envelope(999, "fail") << "77";
    QTest::newRow("other status") << envelope(999, "ok") << "77";
    QTest::newRow("status not a text") << envelope(999, 1) << "77";
    QTest::newRow("empty body") << QByteArray() << "77";
    QTest::newRow("not JSON") << QByteArray("<html>") << "77";
}

void TestBrevantaAccount::balanceReply()
{
    QFETCH(QByteArray, body);
    // No row carries 77 in its body, so seeing it afterwards means that the reply changed nothing.
    // The comparison below also proves that the labels follow the shared state at once.
    qob::AsynMgr::instance()->setBalance(QStringLiteral("77"));
    QCOMPARE(balanceShownOnTheViews(), QStringLiteral("77"));
    window->dispatchReply(qob::MsgUserBalance, body);
    QTEST(balanceShownOnTheViews(), "shown");
    QTEST(qob::AsynMgr::instance()->balance(), "shown");
}

void TestBrevantaAccount::inSessionPanelShowsTheSameBalance()
{
    auto* floating = new Floatingwindow();
    // The details panel has to exist before the reply is dispatched, since its label is read right
    // afterwards.
    floating->ensureDetails();
    window->floatingWindow = floating;
    window->dispatchReply(qob::MsgUserBalance, envelope(1234));
    QCOMPARE(floating->details()->ui->remainingrmb->text(), QStringLiteral("1234云币"));
    QCOMPARE(balanceShownOnTheViews(), QStringLiteral("1234"));
    // The window outlives this panel, so its pointer is taken back before the panel is deleted.
    window->floatingWindow = nullptr;
    delete floating;
}

void TestBrevantaAccount::specialPriceToasts_data()
{
    // The rows describe two separate notices. From 29 to 31 minutes the first shows on each reply
    // and leaves the flag alone; at 28 and at 1 the second shows if the flag is armed, and disarms
    // it. At 32, 0 and -3 nothing shows.
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("armed");
    // After two replies that carry the same minutes.
    QTest::addColumn<int>("box5");
    QTest::addColumn<int>("box6");
    QTest::addColumn<bool>("armedAfter");
    QTest::newRow("29 on every reply") << 29 << true << 2 << 0 << true;
    QTest::newRow("30 on every reply") << 30 << true << 2 << 0 << true;
    QTest::newRow("31 on every reply") << 31 << true << 2 << 0 << true;
    QTest::newRow("32 nothing") << 32 << true << 0 << 0 << true;
    // The first reply opens the toast and lowers the flag, and the second finds it lowered: one
    // toast, not two.
    QTest::newRow("28 once") << 28 << true << 0 << 1 << false;
    QTest::newRow("1 once") << 1 << true << 0 << 1 << false;
    QTest::newRow("28 already shown this session") << 28 << false << 0 << 0 << false;
    // The first notice neither asks for the flag nor raises it again, so it shows twice and the
    // flag stays down.
    QTest::newRow("30 while disarmed still shows") << 30 << false << 2 << 0 << false;
    QTest::newRow("0 nothing") << 0 << true << 0 << 0 << true;
    QTest::newRow("negative nothing") << -3 << true << 0 << 0 << true;
}

void TestBrevantaAccount::specialPriceToasts()
{
    QFETCH(int, minutes);
    QFETCH(bool, armed);
    window->specialPriceWarningArmed = armed;
    const QByteArray body = envelope(QJsonObject{{"bargainDuration", minutes}, {"vipLevel", 1}});
    // Sent twice on purpose: a single reply couldn't tell "on every reply" from "once".
    window->dispatchReply(qob::MsgUserNowinfo, body);
    window->dispatchReply(qob::MsgUserNowinfo, body);
    QTEST(int(openToasts(kBox5).size()), "box5");
    QTEST(int(openToasts(kBox6).size()), "box6");
    QTEST(window->specialPriceWarningArmed, "armedAfter");

    const QList<Lackofbalance*> shown = openToasts(kBox5) + openToasts(kBox6);
    // Rows that expect no toast have no label to look at. In the others the window's pointer must
    // be one of the toasts found on the screen.
    if (!shown.isEmpty()) {
        QVERIFY(shown.contains(window->specialPriceToast.data()));
        const QLabel* label = window->specialPriceToast->ui.label;
        QCOMPARE(label->font().pointSize(), 26);
        QVERIFY(label->wordWrap());
        // An exact match: the alignment is top alone, with no horizontal flag beside it.
        QCOMPARE(label->alignment(), Qt::Alignment(Qt::AlignTop));
    }
}

void TestBrevantaAccount::vipLevelCoversTiers_data()
{
    // Read together, the rows put the steps at levels 1, 3, 5 and 9: from each of them on, one
    // more option is covered. Level 4 gives 1100, level 8 gives 1110 and level 9 gives 1111.
    QTest::addColumn<QJsonValue>("level");
    // V1, V5, V9, v12: '1' greyed and covered. Every row starts from level 5.
    QTest::addColumn<QString>("covered");
    QTest::addColumn<QString>("badge");
    const QString vip = QStringLiteral("border-image: url(:/ui/bg_vip.png);");
    const QString none = QStringLiteral("border-image: url(:/ui/VIP0.png);");
    QTest::newRow("0") << QJsonValue(0) << "0000" << none;
    QTest::newRow("1") << QJsonValue(1) << "1000" << vip;
    QTest::newRow("2") << QJsonValue(2) << "1000" << vip;
    QTest::newRow("3") << QJsonValue(3) << "1100" << vip;
    QTest::newRow("4") << QJsonValue(4) << "1100" << vip;
    QTest::newRow("8") << QJsonValue(8) << "1110" << vip;
    QTest::newRow("9") << QJsonValue(9) << "1111" << vip;
    QTest::newRow("12") << QJsonValue(12) << "1111" << vip;
    QTest::newRow("missing: VIP0") << QJsonValue(QJsonValue::Undefined) << "0000" << none;
    // The options stay as level 5 left them, 1110, although the level label does change to -1.
    QTest::newRow("-1 leaves the options") << QJsonValue(-1) << "1110" << vip;
}

void TestBrevantaAccount::vipLevelCoversTiers()
{
    QFETCH(QJsonValue, level);
    QFETCH(QString, covered);
    // Starting with three options covered makes both directions count: level 0 has to take covers
    // away, level 9 has to add one.
    window->dispatchReply(qob::MsgUserNowinfo, envelope(QJsonObject{{"vipLevel", 5}}));
    QJsonObject data;
    // An undefined level leaves the key out of the object altogether. Its toInt is 0, so the label
    // is expected to read 0.
    if (!level.isUndefined())
        data.insert("vipLevel", level);
    window->dispatchReply(qob::MsgUserNowinfo, envelope(data));

    VIPRadioButton* const options[4] = {window->ui.radioButton_V1, window->ui.radioButton_V5,
                                        window->ui.radioButton_V9, window->ui.radioButton_v12};
    // A page its stack has not shown yet is not laid out: given room, so
    // that what lies at a point is asked of it as of a page on the screen.
    window->ui.page_4->resize(1280, 790);
    for (int i = 0; i < 4; ++i) {
        const bool expected = covered.at(i) == QLatin1Char('1');
        QLabel* cover = window->vipTierCovers[i];
        QCOMPARE(options[i]->greyed, expected);
        // A cover may not have been created yet, hence the null check. isHidden asks about the
        // cover itself, whereas isVisible would be false for anything on a page that isn't shown.
        QCOMPARE(cover && !cover->isHidden(), expected);
        // The covers stand 130 pixels apart: for i = 3 the left edge is 125 + 390 = 515 and the
        // right one 625, well within the 1280 given to the page.
        if (expected) {
            // The cover takes the clicks meant for the option beneath it.
            QCOMPARE(cover->geometry(), QRect(125 + 130 * i, 174, 110, 40));
            QCOMPARE(window->ui.page_4->childAt(cover->geometry().center()), cover);
        }
    }
    QTEST(window->ui.m_pVipBt->styleSheet(), "badge");
    QCOMPARE(window->ui.VIP_label->text(), QString::number(level.toInt()));
}

void TestBrevantaAccount::currentUserFigures_data()
{
    // Card types 2 to 6 stand for week, month, season, day and year. Card minutes are stored only
    // when there are some, while free minutes are stored whatever they are, even 0 or -4; their
    // label shows only above 0.
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("cardText"); // "-": hidden
    QTest::addColumn<QString>("freeText");
    QTest::addColumn<int>("cardMinutes"); // -1: not stored
    QTest::addColumn<int>("freeMinutes");
    QTest::newRow("week card and free time")
        << QJsonObject{{"cycleDuration", 120}, {"cycleType", 2}, {"experienceTime", 30}, {"balance", 500}}
        << "周卡时长：剩余120分钟"
        << "免费时长：剩余30分钟" << 120 << 30;
    QTest::newRow("month card") << QJsonObject{{"cycleDuration", 45}, {"cycleType", 3}, {"experienceTime", 1}}
                                << "月卡时长：剩余45分钟"
                                << "免费时长：剩余1分钟" << 45 << 1;
    QTest::newRow("season card") << QJsonObject{{"cycleDuration", 9}, {"cycleType", 4}}
                                 << "季卡时长：剩余9分钟"
                                 << "-" << 9 << 0;
    QTest::newRow("day card") << QJsonObject{{"cycleDuration", 60}, {"cycleType", 5}}
                              << "日卡时长：剩余60分钟"
                              << "-" << 60 << 0;
    QTest::newRow("year card") << QJsonObject{{"cycleDuration", 600}, {"cycleType", 6}}
                               << "年卡时长：剩余600分钟"
                               << "-" << 600 << 0;
    // The type is a valid one, but 0 minutes hide the card and leave the stored -1 untouched.
    QTest::newRow("no card minutes hides a valid card")
        << QJsonObject{{"cycleDuration", 0}, {"cycleType", 3}, {"experienceTime", 0}} << "-"
        << "-" << -1 << 0;
    // The minutes are stored and the button stays visible, but no text belongs to type 7, so the
    // old one remains.
    QTest::newRow("unknown card type keeps the text")
        << QJsonObject{{"cycleDuration", 120}, {"cycleType", 7}, {"experienceTime", 5}} << "before"
        << "免费时长：剩余5分钟" << 120 << 5;
    QTest::newRow("nothing given") << QJsonObject{} << "-"
                                   << "-" << -1 << 0;
    QTest::newRow("negative free time") << QJsonObject{{"experienceTime", -4}} << "-"
                                        << "-" << -1 << -4;
}

void TestBrevantaAccount::currentUserFigures()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, cardText);
    QFETCH(QString, freeText);
    auto* state = qob::AsynMgr::instance();
    // No row expects -1 for the free minutes, so finding it there would mean they were not stored.
    // For the card minutes it is the expected sign of exactly that.
    state->setCycleCardDuration(-1);
    state->setFreeMinutes(-1);
    // The casts give both buttons one pointer type, which the braced list needs. Both start
    // visible with a known text, so a hidden button or a new text can only come from the reply.
    for (QPushButton* label : {static_cast<QPushButton*>(window->ui.Free_time_2),
                               static_cast<QPushButton*>(window->ui.Free_time)}) {
        label->setText(QStringLiteral("before"));
        label->show();
    }

    window->dispatchReply(qob::MsgUserNowinfo, envelope(data));
    const QPushButton* card = window->ui.Free_time_2;
    const QPushButton* free = window->ui.Free_time;
    if (cardText == QLatin1String("-"))
        QVERIFY(card->isHidden());
    else
        QVERIFY(!card->isHidden() && card->text() == cardText);
    if (freeText == QLatin1String("-"))
        QVERIFY(free->isHidden());
    else
        QVERIFY(!free->isHidden() && free->text() == freeText);
    QTEST(state->cycleCardDuration(), "cardMinutes");
    QTEST(state->freeMinutes(), "freeMinutes");
    QCOMPARE(window->userInfo.value("experienceTime"), QString::number(data.value("experienceTime").toInt()));
    // A successful reply without a balance counts as 0, so all rows but the first expect 0 on the
    // views.
    const QString balance = QString::number(data.value("balance").toInt());
    QCOMPARE(balanceShownOnTheViews(), balance);
}

// Each body is one the window must not take figures from; the two with data carry level 9, which
// differs from the level 3 already known.
void TestBrevantaAccount::failedCurrentUserReplyOnlyAppliesTheKnownLevel_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("failed") << envelope(QJsonObject{{"vipLevel", 9}, {"balance", 5}, {"experienceTime", 50}},
                                        "fail");
    QTest::newRow("status not a text") << envelope(QJsonObject{{"vipLevel", 9}, {"balance", 5}}, true);
    QTest::newRow("empty body") << QByteArray();
}

void TestBrevantaAccount::failedCurrentUserReplyOnlyAppliesTheKnownLevel()
{
    QFETCH(QByteArray, body);
    qob::AsynMgr::instance()->setBalance(QStringLiteral("77"));
    window->ui.Free_time->setText(QStringLiteral("before"));
    window->userInfo["vipLevel"] = QStringLiteral("3");
    // The marks are cleared by hand, so that a greyed option afterwards is the work of this reply
    // and not of an earlier test.
    for (VIPRadioButton* option : {window->ui.radioButton_V1, window->ui.radioButton_V9})
        option->greyed = false;

    window->dispatchReply(qob::MsgUserNowinfo, body);
    QCOMPARE(balanceShownOnTheViews(), QStringLiteral("77"));
    QCOMPARE(window->ui.Free_time->text(), QStringLiteral("before"));
    QCOMPARE(window->userInfo.value("vipLevel"), QStringLiteral("3"));
    // Level 3 covers V1 but not V9, which starts at level 5. Level 9 from the body would have
    // greyed both.
    QVERIFY(window->ui.radioButton_V1->greyed);
    QVERIFY(!window->ui.radioButton_V9->greyed);
}

void TestBrevantaAccount::nicknameElidedPastNinetyNinePixels()
{
    // Names of each width from 96 to 104 pixels in the window's own font.
    const QFontMetrics metrics = window->fontMetrics();
    // The label's own font differs, so that measuring the wrong one shows.
    QVERIFY(QFontMetrics(window->ui.label_15->font()).horizontalAdvance(QStringLiteral("iiiiaaaa"))
            != metrics.horizontalAdvance(QStringLiteral("iiiiaaaa")));
    // Keeps one name for each width, sorted by width, so that the limit is tried from both sides.
    QMap<int, QString> byWidth;
    const QString pieces[] = {QStringLiteral("i"), QStringLiteral("l"), QStringLiteral("a"),
                              QStringLiteral("m"), QStringLiteral("W"), QStringLiteral("云")};
    for (const QString& first : pieces)
        for (const QString& second : pieces)
            for (int n = 0; n < 40; ++n)
                for (int k = 0; k < 4; ++k) {
                    // Up to 39 of one piece and up to 3 of another: mixing narrow and wide
                    // characters reaches widths that repeating a single one would miss.
                    const QString name = first.repeated(n) + second.repeated(k);
                    const int width = metrics.horizontalAdvance(name);
                    if (width >= 96 && width <= 104 && !byWidth.contains(width))
                        byWidth.insert(width, name);
                }
    // 99 and 100 are the two sides of the limit; without both of them the test would prove little,
    // so it is skipped.
    if (!byWidth.contains(99) || !byWidth.contains(100))
        QSKIP("the font offers no names of exactly 99 and 100 pixels");

    for (auto it = byWidth.cbegin(); it != byWidth.cend(); ++it) {
        window->userInfo["nickName"] = it.value();
        window->changeBalanceUpdate();
        const QString shown = window->ui.label_15->text();
        // Up to 99 pixels the name is set as it is. From 100 on it goes through eliding, which
        // changes nothing at 100 and cuts from 101.
        if (it.key() <= 99) {
            QCOMPARE(shown, it.value());
        } else {
            // Cut to 100 pixels: a name of exactly 100 still fits whole.
            QCOMPARE(shown, metrics.elidedText(it.value(), Qt::ElideRight, 100));
            QVERIFY(metrics.horizontalAdvance(shown) <= 100);
            // Character 2026 in hex is the ellipsis that replaces the cut end.
            if (it.key() > 100)
                QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        }
    }
}

void TestBrevantaAccount::refreshRequestsByLogInType_data()
{
    // The log-in type picks the user-information category; the other two requests are the same for
    // all three types. A type of -1 or 3, or an empty token, sends nothing.
    QTest::addColumn<int>("loginType");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QList<int>>("categories");
    QTest::addColumn<QString>("nickName"); // as the user-information reply of that road fills it
    QTest::newRow("phone") << 0 << kToken
                           << QList<int>{qob::MsgUserInfo, qob::MsgUserNowinfo, qob::MsgRechargeUserIntegral}
                           << "云玩家8000";
    QTest::newRow("WeChat") << 1 << kToken
                            << QList<int>{qob::MsgUserInfoWechat, qob::MsgUserNowinfo,
                                          qob::MsgRechargeUserIntegral}
                            << "微信玩家8000";
    QTest::newRow("QQ") << 2 << kToken
                        << QList<int>{qob::MsgUserInfoQq, qob::MsgUserNowinfo, qob::MsgRechargeUserIntegral}
                        << "QQ玩家8000";
    QTest::newRow("nobody") << -1 << kToken << QList<int>{} << "";
    QTest::newRow("unknown type") << 3 << kToken << QList<int>{} << "";
    QTest::newRow("no token") << 0 << QString() << QList<int>{} << "";
}

void TestBrevantaAccount::refreshRequestsByLogInType()
{
    QFETCH(int, loginType);
    QFETCH(QString, token);
    QFETCH(QList<int>, categories);
    QFETCH(QString, nickName);
    auto* state = qob::AsynMgr::instance();
    state->setLoginType(loginType);
    state->setSessionToken(token);
    // The token is set both in the shared state and in the window's own user information, as after
    // a log-in.
    window->userInfo["token"] = token;
    // Emptied so that the nickname checked at the end must have come from this refresh.
    window->ui.label_15->clear();

    // Created after the preparation and just before the refresh, so that it holds the requests of
    // that call alone.
    const testsupport::SentRequests sent;
    window->on_time_update();
    // Compared without waiting, so the requests have to go out within the call, and in this order.
    QCOMPARE(sent.categories(), categories);

    if (categories.isEmpty())
        return;
    // The three log-in types ask at the same paths. What differs is the category, and with it the
    // nickname filled in from the reply, such as 微信玩家8000 for WeChat.
    for (const QByteArray& path :
         {QByteArray("/orvessa/user/user/info"), QByteArray("/orvessa/user/user/nowinfo"),
          QByteArray("/orvessa/recharge/user_integral")}) {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(path).size(), 1, 30000);
        QCOMPARE(fixture.service().requestsFor(path).first().header("token"), token.toUtf8());
    }
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.label_15->text(), nickName, 30000);
}

// The avatar is decoded whatever its format: a GIF is held to the screen its
// header names before anything decodes it.
void TestBrevantaAccount::avatarWithinThePictureBounds_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("shown");
    QTest::newRow("png") << testsupport::encodedPicture("PNG", QSize(80, 80), Qt::darkYellow) << true;
    QTest::newRow("gif 16 x 16") << testsupport::craftedGif(QSize(16, 16), QSize(16, 16)) << true;
    // Decoded at 4 bytes a pixel, this picture would take 16000 x 16000 x 4 = 1,024,000,000 bytes,
    // which the memory check below would notice.
    QTest::newRow("gif 16000 x 16000 in 35 bytes") << testsupport::craftedGif(QSize(16000, 16000)) << false;
    // One pixel over 4096 in width but only 16 high, about 256 kB decoded: it has to be refused
    // for its side, as its memory use would not stand out.
    QTest::newRow("gif 4097 wide") << testsupport::craftedGif(QSize(4097, 16)) << false;
}

void TestBrevantaAccount::avatarWithinThePictureBounds()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, shown);
    // Every picture is served as image/gif, the PNG too, so the PNG row passes only if the
    // declared type doesn't decide the decoding.
    fixture.service().script("/avatars/me", standin::Reply::raw(picture, "image/gif"));
    // Without this, the avatar of the row before could pass for the result of this one.
    window->ui.label_23->clear();
    // Begun before the avatar is loaded, so that the growth covers the decoding.
    testsupport::PeakMemoryWatch memory;
    QVERIFY(memory.valid());
    // Counted from here and not from zero, as the avatar may have been asked for before.
    const int asked = fixture.service().requestsFor("/avatars/me").size();
    window->loadAvatar(fixture.service().origin() + "/avatars/me");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/avatars/me").size(), asked + 1, 30000);
    // Handled replies are released: none left means this one was looked at.
    QTRY_VERIFY_WITH_TIMEOUT(window->avatarNetwork->findChildren<QNetworkReply*>().isEmpty(), 30000);
    // The pointer is null when the label has no picture, which counts as not shown.
    const QPixmap* avatar = window->ui.label_23->pixmap();
    QCOMPARE(avatar && !avatar->isNull(), shown);
    // The limit is 50 x 1024 = 51200 kB plus what a sanitizer keeps back; the 16000 x 16000
    // picture would need about a million kB. Pictures that are shown are not measured.
    if (!shown)
        QVERIFY2(memory.growthKb() < 50 * 1024 + testsupport::sanitizerHeldBackKb(),
                 qPrintable(QString::number(memory.growthKb()) + " kB"));
}

// The class with Q_OBJECT is declared in this source, so the output of moc is included below,
// after the class it belongs to.
QTEST_MAIN(TestBrevantaAccount)
#include "test_brevanta_account.moc"
