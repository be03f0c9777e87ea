// The month-card sign-in against the stand-in: the purchase view for users
// without a card, the sign panel filling the dialog, the make-up sign-ins,
// the reward claim, the result, rules and make-up boxes, and the floating icon.
#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/Qianbtn.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/Qianpar.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_Qiandao.h"

#include "RecordingWindow.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

using standin::Reply;

namespace {

// The log-in and session tokens differ so that a case can tell which one a request carried. The
// panel, reward and nowinfo requests are expected to carry kLoginToken, the sign request
// kSessionToken. wholeRoadAgainstTheService() also searches the captured messages for both
// strings.
const QString kLoginToken = QStringLiteral("month-login-3");
const QString kSessionToken = QStringLiteral("month-session-3");
const QByteArray kPanel = "/orvessa/SignActivity/getSignPanelDetails";
const QByteArray kSign = "/orvessa/SignActivity/insertNowSignData";
const QByteArray kReward = "/orvessa/SignActivity/receiveSignTaskReward";
const QByteArray kNowInfo = "/orvessa/user/user/nowinfo";
// Both style strings are compared with styleSheet() character by character, so a change of spacing
// or case in the dialog's style fails the rows. Orange is expected where a press on the make-up
// button leads to something, grey where it does not.
const char* const kGrey = "color:#717D99;border-radius: 8px;background:#3C465D;";
const char* const kOrange = "color:#FFFFFF;border-radius: 8px;background:#FFA800;";

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Pads the day to two digits in base 10, so day 5 with the prefix "2026-12" gives "2026-12-05". No
// calendar check is made: a panel of more than 31 entries gets dates such as "2026-12-40".
QString dateOf(int day, const QString& prefix)
{
    return QStringLiteral("%1-%2").arg(prefix).arg(day, 2, 10, QLatin1Char('0'));
}

// A panel whose day i has state code types[i] and the date "<prefix>-<i+1>".
QJsonObject panelData(int count, int duration, int repair, int tasks, const QList<int>& types,
                      const QString& prefix = QStringLiteral("2026-12"))
{
    QJsonArray days;
    for (int i = 0; i < types.size(); ++i)
        days.append(QJsonObject{
            {"number", i + 1}, {"signDayTime", dateOf(i + 1, prefix)}, {"signType", types.at(i)}});
    // The order id is fixed because claim() expects the same 8812 back in the reward request,
    // which shows that the window takes the id from the panel.
    return QJsonObject{{"signOrderId", 8812},     {"signDayCount", count}, {"duration", duration},
                       {"signDayRepair", repair}, {"taskCount", tasks},    {"everyDayDetailed", days}};
}

QByteArray panel(const QJsonObject& data)
{
    return body(QJsonObject{{"status", "success"}, {"code", 200}, {"data", data}});
}

// The arguments are zero-based indexes, and the default -1 matches no day. A chosen index gets
// state 3, a missed day, before the rule for the others applies: the first five days get 1 and the
// rest 6. So thirtyDays(4) marks day 5, which panelData() dates "2026-12-05", although index 4
// would otherwise be 1.
QList<int> thirtyDays(int firstMissable = -1, int secondMissable = -1)
{
    QList<int> types;
    for (int i = 0; i < 30; ++i)
        types << (i == firstMissable || i == secondMissable ? 3 : (i < 5 ? 1 : 6));
    return types;
}

class SignWindow : public testsupport::RecordingWindow
{
public:
    // Notes the call in messages instead of opening a log-in dialog. resultReplies() compares
    // messages with an empty list, so an unwanted log-in prompt fails that case too.
    void showPhoneLoginDialog() override { messages << QStringLiteral("phone log-in"); }
};

} // namespace

// All cases share one window and one service. QtTest runs the slots in the order they are declared
// and calls init() before each case and each data row. init() hides the dialog and the box but
// does not delete them, so widgets made by one case are still there in the next.
class TestBrevantaMonthSign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Has to stay the first case: it checks that signDialog is still null, and the cases after it
    // create the dialog, which then stays with the shared window.
    void withoutCardOpensPurchaseView();
    void openingAsksForThePanel();
    void panelFillsTheDialog_data();
    void panelFillsTheDialog();
    void laterPanelKeepsCellsItDoesNotCarry();
    void panelWithoutDataKeepsValues();
    void countPastTheBarKeepsIt_data();
    void countPastTheBarKeepsIt();
    void panelOfMoreThanThirtyDays();
    void makeUpPress_data();
    void makeUpPress();
    void waitingCellSignsToday();
    void claim_data();
    void claim();
    void resultReplies_data();
    void resultReplies();
    void resultBoxAsksForThePanelAgain();
    void rulesBox();
    void closingShowsIconAndRefreshes();
    void floatingIcon();
    void wholeRoadAgainstTheService();
    void logoutHidesTheIcon();

private:
    // Gives the bytes straight to the window's reply dispatcher, without a request or the network.
    // The effects can therefore be checked on the next line, with no waiting, and broken bodies
    // can be fed as they are.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // The dialog made and shown with the given panel.
    void openWith(const QByteArray& panelBody)
    {
        // The card flag and the scripted reply have to be in place before the call, since the call
        // asks for the panel at once. init() has hidden any earlier dialog, so a visible one means
        // that this reply was handled. settle() comes last, so that a caller's request checks
        // concern what the caller does next.
        window->hasSignCard = 1;
        fixture.service().script(kPanel, Reply::raw(panelBody, "application/json"));
        window->show_Qiandaoyueke();
        QTRY_VERIFY_WITH_TIMEOUT(window->signDialog && window->signDialog->isVisible(), 30000);
        QVERIFY(fixture.settle());
    }
    // The cell that shows day n, by the dialog's order of days.
    Qianbtn* cell(int index) const
    {
        // The object names do not follow the days in a plain way, hence the table. Days 1 to 9 are
        // B101 to B109, day 10 is B100, and days 11 to 30 are B11 to B30. The index is zero-based:
        // cell(9) finds B100, the cell for day 10. An index must lie between 0 and 29.
        static const char* const names[] = {"B101", "B102", "B103", "B104", "B105", "B106", "B107", "B108",
                                            "B109", "B100", "B11",  "B12",  "B13",  "B14",  "B15",  "B16",
                                            "B17",  "B18",  "B19",  "B20",  "B21",  "B22",  "B23",  "B24",
                                            "B25",  "B26",  "B27",  "B28",  "B29",  "B30"};
        return window->signDialog->findChild<Qianbtn*>(QLatin1String(names[index]));
    }

    // Members are destroyed in reverse order of declaration, so the window goes before the fixture
    // whose service it talks to. Keep this order.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<SignWindow> window;
};

void TestBrevantaMonthSign::initTestCase()
{
    // The substitutions are installed before the window is built, so its widgets are made with
    // them in force. The service is started before the window as well, so it is there for whatever
    // the window asks.
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<SignWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaMonthSign::init()
{
    // Each case meets the account as it starts: nothing clocked in or claimed yet.
    fixture.service().resetAccount();
    // Puts back what a case may have changed in the shared state. logoutHidesTheIcon(), for one,
    // leaves hasSignCard at 0, and openingAsksForThePanel() leaves the token empty.
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setRealNameVerified(true);
    state->setSessionToken(kSessionToken);
    window->userInfo["token"] = kLoginToken;
    window->hasSignCard = 1;
    window->messages.clear();
    // Both pointers are null until a case has made the widget, hence the check before hiding.
    // Hiding them matters because many cases take visibility as the sign that a new reply has been
    // handled.
    for (QWidget* w :
         {static_cast<QWidget*>(window->signDialog.data()), static_cast<QWidget*>(window->signBox.data())})
        if (w)
            w->hide();
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaMonthSign::withoutCardOpensPurchaseView()
{
    // The page and the payment choice are first set to something other than the expected result.
    // Otherwise page 6 and the WeChat button could already be in place and the checks would pass
    // without the call doing anything.
    window->hasSignCard = 0;
    window->ui.stackedWidget_4->setCurrentIndex(0);
    window->ui.radioButton_zhifubao_3->setChecked(true);
    window->show_Qiandaoyueke();
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 6);
    QVERIFY(window->ui.radioButton_weixin_3->isChecked());
    QVERIFY(!window->signDialog);

    // The home button and the icon go the same way.
    window->ui.stackedWidget_4->setCurrentIndex(0);
    window->ui.QianDaobt->click();
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 6);
    window->ui.stackedWidget_4->setCurrentIndex(0);
    // The icon has to exist before its signal can be sent, and show_Fuchuang() provides it.
    // Sending the signal directly tests the connection to the window; floatingIcon() covers the
    // mouse click that leads to it.
    window->show_Fuchuang();
    emit window->signFloatIcon->show_fuchuang();
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 6);
    QVERIFY(!window->signDialog);
    QVERIFY(fixture.nothingSentTo(kPanel));
}

void TestBrevantaMonthSign::openingAsksForThePanel()
{
    window->show_Qiandaoyueke();
    // The dialog object is made by the call itself, while the reply can be handled only once the
    // event loop runs. That is why the hidden state can be checked here without a race.
    QVERIFY(window->signDialog);
    // The reply shows the dialog, not the press.
    QVERIFY(window->signDialog->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(window->signDialog->isVisible(), 30000);
    QCOMPARE(fixture.service().requestsFor(kPanel).size(), 1);
    QCOMPARE(fixture.service().requestsFor(kPanel).first().header("token"), kLoginToken.toUtf8());

    // Without a token nothing is asked and nothing opens.
    window->signDialog->hide();
    // Settling before the second call keeps the first panel request out of the nothingSentTo()
    // check below.
    QVERIFY(fixture.settle());
    window->userInfo["token"] = QString();
    window->show_Qiandaoyueke();
    QVERIFY(fixture.nothingSentTo(kPanel));
    QVERIFY(window->signDialog->isHidden());
}

void TestBrevantaMonthSign::panelFillsTheDialog_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("makeUpText");
    QTest::addColumn<QString>("makeUpStyle");
    QTest::addColumn<QString>("claimStyle");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("repairs");
    QTest::addColumn<QString>("makeUpDate");

    // These two images mark the claim button: lit when the panel's taskCount is above 0, grey when
    // it is 0. Rows with 1 and 2 tasks expect the same lit image.
    const QString lit = "border-image: url(:/ui/qdljbtn.png);";
    const QString grey = "border-image: url(:/ui/qdhui.png);";
    // The expected bar values fit 3.3 per signed day with the fraction dropped: 7 days give 23.1
    // and so 23, 3 days give 9.9 and so 9. A plain percentage of 30 days would give 10 for 3 days.
    // A full month of 30 ends at 99, not 100.
    QTest::newRow("nothing to make up")
        << panel(panelData(7, 60, 2, 0, thirtyDays())) << "无需补签" << kGrey << grey << 23 << "7"
        << "60"
        << "2"
        << "";
    QTest::newRow("an hour online") << panel(panelData(1, 60, 2, 1, thirtyDays(4))) << "补签" << kOrange
                                    << lit << 3 << "1"
                                    << "60"
                                    << "2"
                                    << "2026-12-05";
    // Ten minutes online are too few, but one make-up sign-in is left, so the button is orange.
    // The next row has 45 minutes and none left: a day was missed, yet the button stays grey while
    // its text still says that one can be made up.
    QTest::newRow("VIP allowance left")
        << panel(panelData(3, 10, 1, 2, thirtyDays(1))) << "补签" << kOrange << lit << 9 << "3"
        << "10"
        << "1"
        << "2026-12-02";
    QTest::newRow("neither") << panel(panelData(10, 45, 0, 0, thirtyDays(2))) << "补签" << kGrey << grey << 33
                             << "10"
                             << "45"
                             << "0"
                             << "2026-12-03";
    // Indexes 3 and 17 are days 4 and 18. The later one is expected, so the date ends in 18. Here
    // taskCount is 0, which keeps the claim button grey although the make-up button is orange.
    QTest::newRow("two missable: the later")
        << panel(panelData(30, 0, 1, 0, thirtyDays(3, 17))) << "补签" << kOrange << grey << 99 << "30"
        << "0"
        << "1"
        << "2026-12-18";
}

void TestBrevantaMonthSign::panelFillsTheDialog()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, makeUpText);
    QFETCH(QString, makeUpStyle);
    QFETCH(QString, claimStyle);
    QFETCH(int, bar);
    QFETCH(QString, count);
    QFETCH(QString, minutes);
    QFETCH(QString, repairs);
    QFETCH(QString, makeUpDate);

    openWith(reply);
    Ui_Qiandao* form = window->signDialog->ui;
    QCOMPARE(form->Bbuqian->text(), makeUpText);
    QCOMPARE(form->Bbuqian->styleSheet(), makeUpStyle);
    QCOMPARE(form->Bbuqian->font().pointSize(), 14);
    QVERIFY(form->Bbuqian->font().bold());
    QCOMPARE(form->Blingqu->styleSheet(), claimStyle);
    QCOMPARE(form->progressBar->value(), bar);
    QCOMPARE(form->B_day->text(), count);
    QCOMPARE(form->B_time->text(), minutes);
    QCOMPARE(form->B_num->text(), repairs);
    // makeUpDate has a meaning only while makeUpAvailable is 1. In a row without a missed day the
    // date is not checked, since the flag alone decides.
    if (!makeUpDate.isEmpty())
        QCOMPARE(window->makeUpDate, makeUpDate);
    QCOMPARE(window->makeUpAvailable, makeUpDate.isEmpty() ? 0 : 1);

    // The cells in the dialog's order of days.
    const QJsonArray days =
        QJsonDocument::fromJson(reply).object()["data"].toObject()["everyDayDetailed"].toArray();
    // The expected values are read back from the reply's own JSON, so this loop checks the mapping
    // from list position to cell. State codes are numbers in the reply but strings in the cell,
    // hence the conversion.
    for (int i = 0; i < 30; ++i) {
        const QJsonObject day = days.at(i).toObject();
        QCOMPARE(cell(i)->dayNumber(), QString::number(i + 1));
        QCOMPARE(cell(i)->signDate(), day["signDayTime"].toString());
        QCOMPARE(cell(i)->stateCode(), QString::number(day["signType"].toInt()));
    }
    QVERIFY(window->windowMask->isVisible());
}

void TestBrevantaMonthSign::laterPanelKeepsCellsItDoesNotCarry()
{
    // The two panels use different months so that a cell's date tells which panel filled it. The
    // second has twelve entries: index 11 is the last cell it overwrites, and index 12, day 13,
    // must still show November.
    openWith(panel(panelData(3, 0, 0, 0, thirtyDays(), "2026-11")));
    QList<int> twelve;
    for (int i = 0; i < 12; ++i)
        twelve << 2;
    reply(qob::MsgSignActivitySignPanelDetails, panel(panelData(4, 0, 0, 0, twelve, "2027-01")));
    QCOMPARE(cell(11)->signDate(), QStringLiteral("2027-01-12"));
    QCOMPARE(cell(11)->stateCode(), QStringLiteral("2"));
    QCOMPARE(cell(12)->signDate(), QStringLiteral("2026-11-13"));
    QCOMPARE(cell(29)->stateCode(), QStringLiteral("6"));
}

void TestBrevantaMonthSign::countPastTheBarKeepsIt_data()
{
    QTest::addColumn<int>("count");
    // Scaled by about 3.3 per day, the two extreme counts no longer fit an int. The rows 31 and -1
    // lie just outside: 31 gives about 102, above the bar's end, and -1 falls below its start.
    QTest::newRow("largest") << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << std::numeric_limits<int>::min();
    QTest::newRow("31 days") << 31;
    QTest::newRow("-1") << -1;
}

void TestBrevantaMonthSign::countPastTheBarKeepsIt()
{
    QFETCH(int, count);
    openWith(panel(panelData(5, 60, 2, 1, thirtyDays(6))));
    // Five days give 16.5 and so 16. This is the value that has to survive the next panel, because
    // QProgressBar ignores a value outside its range and does not clamp it.
    QCOMPARE(window->signDialog->ui->progressBar->value(), 16);
    reply(qob::MsgSignActivitySignPanelDetails, panel(panelData(count, 60, 2, 1, thirtyDays(6))));
    // The bar refuses what lies past its range; the count still shows.
    QCOMPARE(window->signDialog->ui->progressBar->value(), 16);
    QCOMPARE(window->signDialog->ui->B_day->text(), QString::number(count));
    // A count within the range still moves the bar afterwards, so the refused value has not left
    // it stuck.
    reply(qob::MsgSignActivitySignPanelDetails, panel(panelData(30, 60, 2, 1, thirtyDays(6))));
    QCOMPARE(window->signDialog->ui->progressBar->value(), 99);
}

void TestBrevantaMonthSign::panelWithoutDataKeepsValues()
{
    // This panel has day 7 missed and 60 minutes online, so a press on the make-up button would
    // send a request at once. If the failed replies left that state in place, the click in the
    // loop would show up as a sign request.
    openWith(panel(panelData(5, 60, 2, 1, thirtyDays(6))));
    // Hidden here so that the visibility check in the first round proves that even a failed reply
    // shows the dialog.
    window->signDialog->hide();
    for (const QByteArray& failed :
         {body(QJsonObject{{"status", "fail"}, {"code", 500}}), QByteArray("oops")}) {
        reply(qob::MsgSignActivitySignPanelDetails, failed);
        // No missed day is taken from an earlier panel, the rest shows what it said.
        QCOMPARE(window->signDialog->ui->Bbuqian->text(), QStringLiteral("无需补签"));
        QCOMPARE(window->signDialog->ui->B_day->text(), QStringLiteral("5"));
        QCOMPARE(window->signDialog->ui->progressBar->value(), 16);
        QVERIFY(window->signDialog->isVisible());
        // The make-up button does nothing now.
        window->signDialog->ui->Bbuqian->click();
    }
    QVERIFY(fixture.nothingSentTo(kSign));
    QVERIFY(!window->signBox || window->signBox->isHidden());
}

void TestBrevantaMonthSign::panelOfMoreThanThirtyDays()
{
    // Builds 40 entries in which the missed days, state 3, lie only at indexes 30 to 39. If the
    // search for a missed day ran past the thirty cells, makeUpAvailable would become 1.
    QList<int> types = thirtyDays();
    for (int i = 0; i < 10; ++i)
        types << 3;
    openWith(panel(panelData(30, 0, 1, 0, types)));
    // The cells hold the first thirty; the rest has no day to make up.
    QCOMPARE(cell(29)->dayNumber(), QStringLiteral("30"));
    QCOMPARE(window->makeUpAvailable, 0);
    QCOMPARE(window->signDialog->ui->Bbuqian->text(), QStringLiteral("无需补签"));
}

void TestBrevantaMonthSign::makeUpPress_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("repairs");
    QTest::addColumn<bool>("missable");
    QTest::addColumn<QString>("sent"); // the repairType sent at once, "" for none
    QTest::addColumn<bool>("confirmation");

    // This row has both an hour online and two allowances left. The request with repairType 2
    // shows that online time is used first and without asking; repairType 1, the allowance, is
    // sent only after the confirmation box.
    QTest::newRow("online hour: at once") << 60 << 2 << true << "2" << false;
    QTest::newRow("VIP allowance: asks first") << 45 << 1 << true << "" << true;
    QTest::newRow("neither: nothing") << 45 << 0 << true << "" << false;
    QTest::newRow("nothing missed: nothing") << 60 << 3 << false << "" << false;
}

void TestBrevantaMonthSign::makeUpPress()
{
    QFETCH(int, duration);
    QFETCH(int, repairs);
    QFETCH(bool, missable);
    QFETCH(QString, sent);
    QFETCH(bool, confirmation);

    // Index 8 is day 9, which is why the requests below carry "2026-12-09". With -1 no day is
    // missed, and then 60 minutes and three allowances change nothing.
    openWith(panel(panelData(4, duration, repairs, 0, thirtyDays(missable ? 8 : -1))));
    window->signDialog->ui->Bbuqian->click();
    const bool boxShown = window->signBox && window->signBox->isVisible();
    QCOMPARE(boxShown, confirmation);
    if (sent.isEmpty()) {
        QVERIFY(fixture.nothingSentTo(kSign));
    } else {
        QVERIFY(fixture.marker());
        const auto signs = fixture.service().requestsFor(kSign);
        QCOMPARE(signs.size(), 1);
        QCOMPARE(signs.first().verb, QByteArray("POST"));
        QCOMPARE(signs.first().queryValue("signDate"), QStringLiteral("2026-12-09"));
        QCOMPARE(signs.first().queryValue("signType"), QStringLiteral("4"));
        QCOMPARE(signs.first().queryValue("repairType"), sent);
        // The sign request goes out with the session token, unlike the panel request, which
        // openingAsksForThePanel() expects with the log-in token.
        QCOMPARE(signs.first().header("token"), kSessionToken.toUtf8());
    }
    if (!confirmation)
        return;
    // One LoginUseDialog serves several purposes through the page of its stacked widget. In these
    // cases 24 is the result, 25 the rules, 26 the make-up question and 27 the limit notice.
    QCOMPARE(window->signBox->ui->stackedWidget->currentIndex(), 26);
    // Over the dialog, which stays.
    QVERIFY(window->signDialog->isVisible());

    // "确定" spends one VIP allowance on the missed day; the answer is the result box.
    window->signBox->ui->Qdaobu_ture->click();
    // The press hides the box at once, and the answer shows the same box again on page 24. The
    // hidden check has to come before the wait, since the reply arrives through the event loop.
    QVERIFY(window->signBox->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(window->signBox->isVisible(), 30000);
    QCOMPARE(window->signBox->ui->stackedWidget->currentIndex(), 24);
    const auto made = fixture.service().requestsFor(kSign);
    // A count of one also shows that the first press, which merely opened the question, sent
    // nothing itself.
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().queryValue("signDate"), QStringLiteral("2026-12-09"));
    QCOMPARE(made.first().queryValue("signType"), QStringLiteral("4"));
    QCOMPARE(made.first().queryValue("repairType"), QStringLiteral("1"));
}

void TestBrevantaMonthSign::waitingCellSignsToday()
{
    QList<int> types = thirtyDays();
    // Makes day 6 the one waiting for today's sign-in, state 5. Its neighbour at index 4 keeps
    // state 1 and is clicked first; the single request for "2026-12-06" below shows that this
    // click was ignored.
    types[5] = 5;
    openWith(panel(panelData(5, 0, 0, 0, types)));
    fixture.service().script(kSign, Reply::success("签到成功"));
    QTest::mouseClick(cell(4), Qt::LeftButton);
    QTest::mouseClick(cell(5), Qt::LeftButton);
    // The reply shows the success box in place of the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(window->signBox && window->signBox->isVisible(), 30000);
    const auto signs = fixture.service().requestsFor(kSign);
    QCOMPARE(signs.size(), 1);
    QCOMPARE(signs.first().queryValue("signDate"), QStringLiteral("2026-12-06"));
    // An ordinary sign-in goes to the same address as a make-up one. The pair signType 1 and
    // repairType 0 tells them apart from signType 4 with repairType 1 or 2.
    QCOMPARE(signs.first().queryValue("signType"), QStringLiteral("1"));
    QCOMPARE(signs.first().queryValue("repairType"), QStringLiteral("0"));
    QCOMPARE(window->signBox->ui->Qdao_labeil->text(), QStringLiteral("签到成功"));
    QVERIFY(window->signDialog->isHidden());
}

void TestBrevantaMonthSign::claim_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<bool>("sent");
    QTest::newRow("nothing to claim") << 0 << false;
    QTest::newRow("two rewards") << 2 << true;
}

void TestBrevantaMonthSign::claim()
{
    QFETCH(int, tasks);
    QFETCH(bool, sent);

    openWith(panel(panelData(14, 0, 0, tasks, thirtyDays())));
    window->signDialog->ui->Blingqu->click();
    QVERIFY(fixture.marker());
    const auto claims = fixture.service().requestsFor(kReward);
    // Without a task to claim the button can still be clicked but sends nothing. With two tasks
    // one request is enough, as it names the order and not a single reward.
    QCOMPARE(claims.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(claims.first().queryValue("signOrderId"), QStringLiteral("8812"));
        QCOMPARE(claims.first().header("token"), kLoginToken.toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(window->signBox->ui->Qdao_labeil->text(), QStringLiteral("领取成功"),
                                  30000);
    }
}

void TestBrevantaMonthSign::resultReplies_data()
{
    QTest::addColumn<qob::MessageCatetory>("category");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Both kinds of reply share these failure texts. Anything but the status "success" leads to
    // them: an explicit failure, another status, a body that is not JSON or an empty one. The
    // noStatus body has code 200 and still counts as failed, so the status decides and not the
    // code.
    const QString failTitle = "请求失败";
    const QString failText = "请重新领取";
    const QByteArray success = body(QJsonObject{{"status", "success"}, {"code", 200}, {"data", "ok"}});
    const QByteArray failed = body(QJsonObject{{"status", "fail"}, {"code", 500}, {"message", "no"}});
    const QByteArray other = body(QJsonObject{{"status", "pending"}});
    const QByteArray noStatus = body(QJsonObject{{"code", 200}});
    QTest::newRow("sign-in: success") << qob::MsgSignActivityInsertNowSignData << success << "签到成功"
                                      << "您已成功领取+180云币";
    QTest::newRow("sign-in: fail") << qob::MsgSignActivityInsertNowSignData << failed << failTitle
                                   << failText;
    QTest::newRow("sign-in: not JSON")
        << qob::MsgSignActivityInsertNowSignData << QByteArray("<html>") << failTitle << failText;
    QTest::newRow("sign-in: empty") << qob::MsgSignActivityInsertNowSignData << QByteArray() << failTitle
                                    << failText;
    QTest::newRow("sign-in: no status")
        << qob::MsgSignActivityInsertNowSignData << noStatus << failTitle << failText;
    QTest::newRow("reward: success") << qob::MsgSignActivityReceiveSignTaskReward << success << "领取成功"
                                     << "领取成功，奖励已发放至系统通知，请注意查收哦！ ";
    QTest::newRow("reward: fail") << qob::MsgSignActivityReceiveSignTaskReward << failed << failTitle
                                  << failText;
    QTest::newRow("reward: not JSON")
        << qob::MsgSignActivityReceiveSignTaskReward << QByteArray("Bad Gateway") << failTitle << failText;
    QTest::newRow("reward: other status")
        << qob::MsgSignActivityReceiveSignTaskReward << other << failTitle << failText;
}

void TestBrevantaMonthSign::resultReplies()
{
    QFETCH(qob::MessageCatetory, category);
    QFETCH(QByteArray, reply);
    QFETCH(QString, title);
    QFETCH(QString, text);

    openWith(panel(panelData(2, 0, 0, 1, thirtyDays())));
    // QFETCH declares a local variable named reply that hides the member function, so the call
    // needs this->.
    this->reply(category, reply);
    LoginUseDialog* box = window->signBox;
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 24);
    QCOMPARE(box->ui->Qdao_labeil->text(), title);
    QCOMPARE(box->ui->Qdao_tishi->text(), text);
    QVERIFY(window->signDialog->isHidden());
    QVERIFY(window->windowMask->isVisible());
    // Not the shared reply-code handling.
    QCOMPARE(window->messages, QStringList());
}

void TestBrevantaMonthSign::resultBoxAsksForThePanelAgain()
{
    openWith(panel(panelData(2, 0, 0, 1, thirtyDays())));
    window->showSignResultPopup(3);
    QCOMPARE(window->signBox->ui->Qdao_labeil->text(), QStringLiteral("购买成功"));
    // Type 3 is the purchase result. The texts it sets are what the unknown type 9 must leave
    // alone.
    QCOMPARE(window->signBox->ui->Qdao_tishi->text(), QStringLiteral("月卡购买成功，请记得每日签到哦。"));
    // An unknown type leaves the texts.
    window->showSignResultPopup(9);
    QCOMPARE(window->signBox->ui->Qdao_labeil->text(), QStringLiteral("购买成功"));

    // The new panel has a count of 3 where the first had 2, so the "3" checked below can come only
    // from the request that closing the box sends.
    fixture.service().script(kPanel,
                             Reply::raw(panel(panelData(3, 0, 0, 0, thirtyDays())), "application/json"));
    window->signBox->ui->Qdao_true->click();
    QVERIFY(window->signBox->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(window->signDialog->isVisible(), 30000);
    QCOMPARE(window->signDialog->ui->B_day->text(), QStringLiteral("3"));

    // The make-up box's close does the same.
    QVERIFY(fixture.settle());
    window->show_Qdao_buqian();
    window->signBox->ui->Qdaobu_X->click();
    QVERIFY(window->signBox->isHidden());
    // Two panel requests have already gone out in this case. The expected count of 1 covers the
    // time since settle(), so it belongs to the make-up box's close button.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kPanel).size(), 1, 30000);
}

void TestBrevantaMonthSign::rulesBox()
{
    openWith(panel(panelData(2, 0, 0, 1, thirtyDays())));
    window->ui.pushButton_yuekashuoming->click();
    QVERIFY(window->signBox->isVisible());
    QCOMPARE(window->signBox->ui->stackedWidget->currentIndex(), 25);
    QVERIFY(window->signDialog->isHidden());

    // Closing the rules differs from closing a result: the box disappears, but no panel is asked
    // for and the sign dialog stays hidden.
    window->signBox->ui->QdaoSM_X->click();
    QVERIFY(window->signBox->isHidden());
    QVERIFY(window->signDialog->isHidden());
    QVERIFY(fixture.nothingSentTo(kPanel));

    // The limit notice's "确认" on the same box only hides it.
    window->signBox->ui->stackedWidget->setCurrentIndex(27);
    window->signBox->show();
    window->signBox->ui->pushButton_36->click();
    QVERIFY(window->signBox->isHidden());
}

void TestBrevantaMonthSign::closingShowsIconAndRefreshes()
{
    // The icon has to exist and be visible before the dialog opens. Otherwise the hidden check
    // below would say nothing about the dialog hiding it.
    window->show_Fuchuang();
    openWith(panel(panelData(2, 0, 0, 1, thirtyDays())));
    // The open dialog hides the icon.
    QVERIFY(window->signFloatIcon->isHidden());
    window->signDialog->ui->pushButton_8->click();
    QVERIFY(window->signDialog->isHidden());
    QVERIFY(window->signFloatIcon->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kNowInfo).size(), 1, 30000);
    QCOMPARE(fixture.service().requestsFor(kNowInfo).first().header("token"), kLoginToken.toUtf8());
}

void TestBrevantaMonthSign::floatingIcon()
{
    window->show_Fuchuang();
    Floating_activity* icon = window->signFloatIcon;
    QVERIFY(icon);
    QCOMPARE(icon->parentWidget(), window.get());
    QCOMPARE(icon->size(), QSize(104, 103));
    QCOMPARE(icon->styleSheet(), QStringLiteral("border-image: url(:/ui/qdxuanfu.png);"));
    // Moves and hides the icon so that the next show_Fuchuang() has something to undo. The pointer
    // comparison then shows that the same widget was put back and no second one was made.
    icon->move(20, 20);
    icon->hide();
    // Every user-information call puts it back home, the same icon.
    window->show_Fuchuang();
    QCOMPARE(window->signFloatIcon.data(), icon);
    QCOMPARE(icon->pos(), QPoint(1100, 350));
    QVERIFY(icon->isVisible());

    // A click on it opens the panel.
    fixture.service().script(kPanel,
                             Reply::raw(panel(panelData(6, 0, 0, 0, thirtyDays())), "application/json"));
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(50, 50));
    QTRY_VERIFY_WITH_TIMEOUT(window->signDialog && window->signDialog->isVisible(), 30000);
    QCOMPARE(window->signDialog->ui->B_day->text(), QStringLiteral("6"));
    QVERIFY(icon->isHidden());
}

void TestBrevantaMonthSign::wholeRoadAgainstTheService()
{
    // Made before the first click so that it takes in the messages of the whole run, which are
    // searched for the tokens at the end. No reply is scripted here: init() has cleared the
    // scripts and reset the account, so the service answers by itself.
    testsupport::MessageCapture capture;
    // The stand-in's card: day 2 missed, one VIP allowance, 45 minutes online.
    window->ui.QianDaobt->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->signDialog && window->signDialog->isVisible(), 30000);
    QCOMPARE(window->signDialog->ui->Bbuqian->text(), QStringLiteral("补签"));
    // Forty-five minutes online would not be enough, but the one allowance left makes the button
    // orange. The press therefore asks first and does not sign at once.
    QCOMPARE(window->signDialog->ui->Bbuqian->styleSheet(), QString::fromLatin1(kOrange));
    QCOMPARE(cell(1)->stateCode(), QStringLiteral("3"));

    window->signDialog->ui->Bbuqian->click();
    QVERIFY(window->signBox->isVisible());
    window->signBox->ui->Qdaobu_ture->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->signBox->ui->Qdao_labeil->text(), QStringLiteral("签到成功"), 30000);
    QVERIFY(window->signBox->isVisible());
    QCOMPARE(fixture.service().requestsFor(kSign).first().queryValue("signDate"), cell(1)->signDate());

    // The claim, and back to the dialog.
    window->signBox->ui->Qdao_true->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->signDialog->isVisible(), 30000);
    window->signDialog->ui->Blingqu->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->signBox->ui->Qdao_labeil->text(), QStringLiteral("领取成功"), 30000);
    // Without this check an empty capture would let the loop pass with nothing looked at.
    QVERIFY(!capture.messages().isEmpty());
    for (const QString& message : capture.messages()) {
        QVERIFY2(!message.contains(kLoginToken), qPrintable(message));
        QVERIFY2(!message.contains(kSessionToken), qPrintable(message));
    }
}

void TestBrevantaMonthSign::logoutHidesTheIcon()
{
    window->show_Fuchuang();
    QVERIFY(window->signFloatIcon->isVisible());
    // An empty reply body is enough: the log-out hides the icon and takes the card flag back to 0
    // without needing an answer that can be parsed.
    window->handleLogoutReply(QByteArray());
    QVERIFY(window->signFloatIcon->isHidden());
    QCOMPARE(window->hasSignCard, 0);
}

QTEST_MAIN(TestBrevantaMonthSign)
#include "test_brevanta_monthsign.moc"
