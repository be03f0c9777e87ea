// The top-up page against the stand-in: the three ways a press on the top-up
// button goes, the page's reset and its five requests, the offers and VIP tier
// replies, points deduction, the own amount and the entries from a session.
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprules.h"
#include "framework/VIPRadioButton.h"
#include "framework/checkbtn.h"
#include "framework/moneyRadioButton.h"
#include "framework/mylineedit.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/TesselFrame.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

const QString kToken = QStringLiteral("topup-token-51");
const QByteArray kVerification = "/orvessa/recharge/verification";

// The data may be any JSON value: the points reply carries a bare number, the VIP tiers an array
// and the offers an object.
QByteArray envelope(const QJsonValue& data, const QString& status = QStringLiteral("success"))
{
    return QJsonDocument(QJsonObject{{"status", status}, {"code", 200}, {"message", "ok"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// The activity type decides which price counts. With 1 the page shows and asks for the pay price,
// with 0 the recharge amount, and the pay price is then ignored.
QJsonObject tier(int money, int gift, double pay, int worth, int activityType, int vipLevel = 2)
{
    return QJsonObject{{"rechargeMoney", money}, {"giftMoney", gift},    {"actualPayMoney", pay},
                       {"worth", worth},         {"vipLevel", vipLevel}, {"activityType", activityType},
                       {"remark", "r"}};
}

// The flag and the list travel in one object but act apart: the flag covers the second tier, the
// list fills the buttons.
QByteArray offers(const QJsonArray& list, int rechargeFlag = 0)
{
    return envelope(QJsonObject{{"rechargeFlag", rechargeFlag}, {"list", list}});
}

// A tier button's offer as "rechargeMoney/display price/worth/activityType".
QString shownOffer(const moneyRadioButton* button)
{
    // The button's priceId() holds the worth and priceText2() the activity type. An entry made by
    // tier(31, 1, 30.9, 11, 1) thus reads "31/30.90/11/1".
    return QStringLiteral("%1/%2/%3/%4")
        .arg(button->priceText(), button->displayPrice())
        .arg(button->priceId())
        .arg(button->priceText2());
}

// Reads the globals the payment uses, not the buttons. The price to pay comes first here, whereas
// shownOffer() begins with the recharge amount.
QString selection()
{
    return QStringLiteral("%1/%2/%3/%4")
        .arg(g_payMoney, g_payBaseAmount)
        .arg(g_payWorth)
        .arg(g_payActivityType);
}

} // namespace

// The chosen price lives in globals that outlast a case, and init() does not reset them. A case
// that depends on a starting amount has to set it itself.
class TestBrevantaTopUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void topUpButtonRoads_data();
    void topUpButtonRoads();
    void pageWithoutATokenAsksOnlyWhatNeedsNone();
    void offersFillTheTiers();
    void offersKeepSlotsTheReplyDoesNotWrite_data();
    void offersKeepSlotsTheReplyDoesNotWrite();
    void payPricesInFixedNotation_data();
    void payPricesInFixedNotation();
    void secondTierCoveredByTheRechargeFlag_data();
    void secondTierCoveredByTheRechargeFlag();
    void vipTierReply_data();
    void vipTierReply();
    void pointsReply_data();
    void pointsReply();
    void pointsDeductionByAmount_data();
    void pointsDeductionByAmount();
    void sameAmountVerifiedOnce();
    void failedVerificationKeepsTheFigures();
    void tickingUsePointsPaysTheReducedAmount();
    void ownAmountTyped_data();
    void ownAmountTyped();
    void ownAmountFieldAndOptionSelectIt();
    void sessionEntries();
    void chongZhiFromTheSessionOpensThePage();

private:
    void settle();
    QList<int> categoriesSentBy(const std::function<void()>& action);
    moneyRadioButton* tierButton(int index);

    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

// Unlike the task tests this one runs the plain window, so a message opens a real box. A case that
// provokes one needs a ModalDriver to close it.
void TestBrevantaTopUp::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
// function goes on.
void TestBrevantaTopUp::settle()
{
    QVERIFY(fixture.settle());
}

QList<int> TestBrevantaTopUp::categoriesSentBy(const std::function<void()>& action)
{
    // Made before the action and read right after it, so only requests sent during the call are
    // listed, in sending order. Anything the action starts later from the event loop is missed.
    const testsupport::SentRequests sent;
    action();
    return sent.categories();
}

moneyRadioButton* TestBrevantaTopUp::tierButton(int index)
{
    // The order is that of the offers in the reply: entry i fills button i. The index must lie
    // between 0 and 5.
    moneyRadioButton* const tiers[6] = {window->ui.radioButton_30,  window->ui.radioButton_50,
                                        window->ui.radioButton_100, window->ui.radioButton_200,
                                        window->ui.radioButton_300, window->ui.radioButton_500};
    return tiers[index];
}

void TestBrevantaTopUp::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setRealNameVerified(true);
    state->setSessionToken(kToken);
    // A press on a tier raises this flag, and the next watch tick then empties the own-amount
    // field. Left raised by an earlier case, it would wipe an amount typed in this one.
    state->flagMap[QStringLiteral("moneyLine")] = false;
    window->userInfo["token"] = kToken;
    fixture.service().clearScripts();
    settle();
}

void TestBrevantaTopUp::cleanup()
{
    fixture.service().clearScripts();
    // Settled before the log-in state is taken away, so that requests of the finished case still
    // meet the state they were sent in.
    settle();
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(false);
    state->setRealNameVerified(false);
    // The watch tick reads this box, so a tick left in place would make the next case pay with
    // points.
    window->ui.checkbottn_2->ticked = false;
    if (window->noticeDialog)
        window->noticeDialog->hide();
    if (window->realNameBox)
        window->realNameBox->hide();
    // The log-in dialog is destroyed rather than hidden, and the pointer is cleared so that
    // nothing reaches the dead object. Deleting a null pointer does nothing, so cases without the
    // dialog need no check.
    delete window->phoneLoginDialog;
    window->phoneLoginDialog = nullptr;
    window->hideMask();
}

void TestBrevantaTopUp::topUpButtonRoads_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("opens"); // "login", "real name" or "page"
    // The two signed-out rows differ only in verification and open the same dialog: being signed
    // in is examined first.
    QTest::newRow("signed out: log-in dialog") << false << true << "login";
    QTest::newRow("signed out, unverified: still the log-in dialog") << false << false << "login";
    QTest::newRow("unverified: real-name box") << true << false << "real name";
    QTest::newRow("verified: the page") << true << true << "page";
}

void TestBrevantaTopUp::topUpButtonRoads()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, verified);
    QFETCH(QString, opens);
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(loggedIn);
    state->setRealNameVerified(verified);
    Ui_BrevantaClass& ui = window->ui;
    // The top-up page has index 1, so starting from 0 shows whether the press changed the page.
    ui.stackedWidget_4->setCurrentIndex(0);
    // What the page's reset must undo.
    ui.radioButton_100->setChecked(true);
    ui.radioButton_zhifubao->setChecked(true);
    window->ownAmountEdit->setText(QStringLiteral("55"));
    window->ownAmountUnitLabel->setText(QStringLiteral("元(5500云币)"));
    ui.stackedWidget->setCurrentIndex(0);
    ui.checkbottn_2->ticked = true;
    ui.widget_16->show();
    window->vipRules()->show();
    // Stopped here so that a running timer afterwards can only come from the press.
    window->labelResetTimer->stop();
    // Only the road to the page sets this back to 0. The other two must leave the 1 standing.
    window->monthCardPageRequested = 1;

    const QList<int> sent = categoriesSentBy([&] { ui.pushTopupx->click(); });

    const bool page = opens == QLatin1String("page");
    // The dialogs may not exist before their first use, so the pointer is tested before the
    // visibility.
    QCOMPARE(window->phoneLoginDialog != nullptr && window->phoneLoginDialog->isVisible(), opens == "login");
    QCOMPARE(window->realNameBox != nullptr && window->realNameBox->isVisible(), opens == "real name");
    if (opens == QLatin1String("real name"))
        QCOMPARE(window->realNameBox->ui->stackedWidget->currentIndex(), 23);
    QCOMPARE(ui.stackedWidget_4->currentIndex(), page ? 1 : 0);
    QCOMPARE(window->labelResetTimer->isActive(), page);
    // The reset closes the rules dialog. On the other two roads it stays as it was, and the next
    // line hides it by hand.
    QCOMPARE(window->vipRulesDialog->isVisible(), !page);
    window->vipRulesDialog->hide();
    if (!page) {
        // Only these five are ruled out and the list as a whole is not compared, so a request of
        // another kind sent by the opened dialog does not fail the case.
        for (int category : {qob::MsgRechargeUserIntegral, qob::MsgUserNowinfo, qob::MsgUserBalance,
                             qob::MsgRechargeGift, qob::MsgRechargeSingleRechage})
            QVERIFY(!sent.contains(category));
        QCOMPARE(window->monthCardPageRequested, 1);
        // Put back by hand, because this road skipped the reset and the window is shared with the
        // cases that follow.
        window->monthCardPageRequested = 0;
        return;
    }
    // Points, current user, balance, offers, VIP tiers.
    QCOMPARE(sent, QList<int>({qob::MsgRechargeUserIntegral, qob::MsgUserNowinfo, qob::MsgUserBalance,
                               qob::MsgRechargeGift, qob::MsgRechargeSingleRechage}));
    QCOMPARE(ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(ui.stackedWidget_6->currentIndex(), 2);
    QCOMPARE(window->labelResetTimer->interval(), 500);
    QCOMPARE(window->monthCardPageRequested, 0);
    // The reset leaves no tier chosen; the first one is selected later, when the offers reply
    // arrives.
    QVERIFY(!ui.radioButton_100->isChecked());
    QVERIFY(ui.radioButton_weixin->isChecked());
    QVERIFY(!ui.radioButton_zhifubao->isChecked());
    QVERIFY(window->ownAmountEdit->text().isEmpty());
    QCOMPARE(window->ownAmountUnitLabel->text(), QStringLiteral("元"));
    QCOMPARE(ui.stackedWidget->currentIndex(), 1);
    QVERIFY(!ui.checkbottn_2->ticked);
    QVERIFY(ui.widget_16->isHidden());
    for (const QByteArray& path :
         {QByteArray("/orvessa/recharge/user_integral"), QByteArray("/orvessa/user/user/nowinfo"),
          QByteArray("/orvessa/user/user/balance"), QByteArray("/orvessa/recharge/gift"),
          QByteArray("/orvessa/recharge/single_rechage")}) {
        // Exactly one request per path has to reach the service, each with the session's token in
        // its header.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(path).size(), 1, 30000);
        QCOMPARE(fixture.service().requestsFor(path).first().header("token"), kToken.toUtf8());
    }
    // The stand-in's own figures reach the page.
    QTRY_COMPARE_WITH_TIMEOUT(ui.user_money->text(), QStringLiteral("19920云币"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(ui.label_18->text(), QStringLiteral("(当前积分320)"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(ui.radioButton_v12->amount(), QStringLiteral("998"), 30000);
}

void TestBrevantaTopUp::pageWithoutATokenAsksOnlyWhatNeedsNone()
{
    // Empties the window's copy only. The session state still has its token, so it is the window's
    // copy that holds back the recharge requests.
    window->userInfo["token"] = QString();
    // The current user and the balance go out even so; the recharge requests do not.
    QCOMPARE(categoriesSentBy([&] { window->showTopUpPage(); }),
             QList<int>({qob::MsgUserNowinfo, qob::MsgUserBalance}));
    QVERIFY(fixture.nothingSentToAny(
        {"/orvessa/recharge/gift", "/orvessa/recharge/user_integral", "/orvessa/recharge/single_rechage"}));
}

void TestBrevantaTopUp::offersFillTheTiers()
{
    QJsonArray list;
    // Odd entries are activity tiers and even ones are not: entry 1 has amount 31 and shows its
    // pay price "30.90", entry 2 shows its amount "32". The level is 4 in all but the last entry,
    // where it is 0.
    for (int i = 0; i < 6; ++i)
        list.append(tier(30 + i, i, 29.9 + i, 10 + i, i % 2, i == 5 ? 0 : 4));
    window->dispatchReply(qob::MsgRechargeGift, offers(list));

    for (int i = 0; i < 6; ++i) {
        const QString display = i % 2 ? QString::number(29.9 + i, 'f', 2) : QString::number(30 + i);
        QCOMPARE(shownOffer(tierButton(i)),
                 QStringLiteral("%1/%2/%3/%4").arg(30 + i).arg(display).arg(10 + i).arg(i % 2));
        QCOMPARE(window->offers[i].giftMoney, i);
        // The badge belongs to the activity tiers, here entries 1, 3 and 5.
        QCOMPARE(!window->activityBadges.value(i)->isHidden(), i % 2 == 1);
    }
    // The last entry's level stays.
    QCOMPARE(window->ui.VIP_label->text(), QStringLiteral("0"));
    QCOMPARE(window->ui.m_pVipBt->styleSheet(), QStringLiteral("border-image: url(:/ui/VIP0.png);"));

    // The first tier is chosen.
    QVERIFY(window->ui.radioButton_30->isChecked());
    // The reply itself makes the choice, without a press: price and base amount 30, worth 10,
    // activity type 0.
    QCOMPARE(selection(), QStringLiteral("30/30/10/0"));
    QVERIFY(window->firstChargeBadge && !window->firstChargeBadge->isHidden());
    QCOMPARE(window->firstChargeBadge->geometry(), QRect(341, 274, 69, 15));
    QCOMPARE(window->firstChargeBadge->styleSheet(),
             QStringLiteral("border-image: url(:/ui/shouyueshouchong.png);"));

    // The watch runs from the first reply on; the pay poll waits for a press.
    QTimer* watch = window->amountWatchTimer;
    QVERIFY(watch && watch->isActive());
    QCOMPARE(watch->interval(), 50);
    QTimer* poll = g_payResultTimer;
    QVERIFY(poll && !poll->isActive());
    QCOMPARE(poll->interval(), 1000);
    // A second reply must keep both timers. The pointers are compared because a second watch
    // beside the first would look the same from the page.
    window->dispatchReply(qob::MsgRechargeGift, offers(list));
    QCOMPARE(window->amountWatchTimer, watch);
    QCOMPARE(g_payResultTimer.data(), poll);
}

void TestBrevantaTopUp::offersKeepSlotsTheReplyDoesNotWrite_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("shown"); // the six buttons after the second reply
    QTest::addColumn<QString>("level");
    const QStringList first = {"30/30/1/0",   "50/50/2/0",   "100/100/3/0",
                               "200/200/4/0", "300/300/5/0", "500/500/6/0"};
    // Three entries write three slots; the last three buttons keep the first reply's offers, while
    // the level follows the last entry read.
    QJsonArray three;
    for (int i = 0; i < 3; ++i)
        three.append(tier(60 + i, 0, 0, 70 + i, 0, 3));
    QTest::newRow("three entries") << offers(three) << QStringList{"60/60/70/0", "61/61/71/0", "62/62/72/0",
                                                                   first[3],     first[4],     first[5]}
                                   << "3";
    // The levels run from 0 to 11. Ten entries are kept, so the level shown is that of index 9,
    // although there are only six buttons.
    QJsonArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(tier(80 + i, 0, 0, 90 + i, 0, i));
    QTest::newRow("twelve entries: ten kept")
        << offers(twelve)
        << QStringList{"80/80/90/0", "81/81/91/0", "82/82/92/0", "83/83/93/0", "84/84/94/0", "85/85/95/0"}
        << "9";
    // The entry sits directly in an array where an object is expected, so no slot is written and
    // the level stays 7.
    QTest::newRow("data not an object") << envelope(QJsonArray{tier(1, 0, 0, 1, 0)}) << first << "7";
    // The offer of 99 still reaches the first button. A reply marked as failed overwrites the
    // slots its list covers, just as a successful one does.
    QTest::newRow("failed status is not examined")
        << envelope(QJsonObject{{"list", QJsonArray{tier(99, 0, 0, 9, 0, 7)}}}, "fail")
        << QStringList{"99/99/9/0", first[1], first[2], first[3], first[4], first[5]} << "7";
    QTest::newRow("not JSON") << QByteArray("<html>") << first << "7";
}

void TestBrevantaTopUp::offersKeepSlotsTheReplyDoesNotWrite()
{
    QFETCH(QByteArray, second);
    QFETCH(QStringList, shown);
    QJsonArray list;
    const int money[] = {30, 50, 100, 200, 300, 500};
    for (int i = 0; i < 6; ++i)
        list.append(tier(money[i], 0, 0, i + 1, 0, 7));
    window->dispatchReply(qob::MsgRechargeGift, offers(list));
    // Another tier is chosen and the price emptied, so the checks at the end hold only if the
    // second reply selects the first tier and sets the price again.
    window->ui.radioButton_200->setChecked(true);
    g_payMoney.clear();

    window->dispatchReply(qob::MsgRechargeGift, second);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(shownOffer(tierButton(i)), shown.at(i));
    QTEST(window->ui.VIP_label->text(), "level");
    // Steps after the table run whatever the reply held.
    QVERIFY(window->ui.radioButton_30->isChecked());
    // Field 1 of the expected text is the display price: "60/60/70/0" gives "60".
    QCOMPARE(g_payMoney, shown.at(0).section('/', 1, 1));
}

void TestBrevantaTopUp::payPricesInFixedNotation_data()
{
    QTest::addColumn<double>("pay");
    QTest::addColumn<QString>("kept");
    QTest::newRow("29.9") << 29.9 << "29.90";
    QTest::newRow("30") << 30.0 << "30.00";
    // In Qt's default number format with six digits this price would read "1.5e+06", which is no
    // amount to pay.
    QTest::newRow("a million and a half") << 1500000.5 << "1500000.50";
}

void TestBrevantaTopUp::payPricesInFixedNotation()
{
    QFETCH(double, pay);
    QFETCH(QString, kept);
    // The activity type has to be 1, or the recharge amount of 30 would be asked for and the pay
    // price would not reach the global.
    window->dispatchReply(qob::MsgRechargeGift, offers(QJsonArray{tier(30, 0, pay, 1, 1)}));
    QCOMPARE(window->offers[0].actualPayMoney, kept);
    // An activity tier asks for its pay price.
    QCOMPARE(g_payMoney, kept);
    QCOMPARE(g_payActivityType, QStringLiteral("1"));
}

void TestBrevantaTopUp::secondTierCoveredByTheRechargeFlag_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("covered");
    const QJsonArray list{tier(30, 0, 0, 1, 0), tier(50, 0, 0, 2, 0)};
    QTest::newRow("flag 1") << offers(list, 1) << true;
    QTest::newRow("flag 0") << offers(list, 0) << false;
    QTest::newRow("flag missing") << envelope(QJsonObject{{"list", list}}) << false;
    // Here the data is a bare number, so there is no flag to read; this counts as 0 and takes the
    // cover away.
    QTest::newRow("no data object") << envelope(1) << false;
}

void TestBrevantaTopUp::secondTierCoveredByTheRechargeFlag()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, covered);
    window->showTopUpPage();
    // Start from the other state, so that every row changes something.
    window->dispatchReply(qob::MsgRechargeGift, offers({}, covered ? 0 : 1));
    QCOMPARE(window->ui.radioButton_50->rechargeMark, !covered);

    window->dispatchReply(qob::MsgRechargeGift, reply);
    QCOMPARE(window->ui.radioButton_50->rechargeMark, covered);
    QLabel* cover = window->secondTierCover;
    QVERIFY(cover);
    QCOMPARE(!cover->isHidden(), covered);
    QCOMPARE(cover->geometry(), QRect(341, 279, 181, 90));
    if (!covered)
        return;
    // A click on the second tier lands on the cover and selects nothing.
    QWidget* page = window->ui.page_4;
    // The centre is translated into the page's coordinates because childAt() expects those. It
    // returns the topmost visible child there, so the cover must lie above the button and not
    // merely exist.
    const QPoint centre = window->ui.radioButton_50->mapTo(page, window->ui.radioButton_50->rect().center());
    QCOMPARE(page->childAt(centre), cover);
    // Choosing a tier writes this global, so a surviving marker shows that the click did not get
    // through to the button.
    g_payMoney = QStringLiteral("marker");
    QTest::mouseClick(page->childAt(centre), Qt::LeftButton);
    QCOMPARE(g_payMoney, QStringLiteral("marker"));
}

void TestBrevantaTopUp::vipTierReply_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("amounts"); // V1, V5, V9, v12
    // The four cards take entries 0, 2, 4 and 8. With four entries, index 4 is already missing, so
    // the third and fourth cards keep what they had.
    QTest::newRow("nine entries fill all four") << 9 << QStringList{"p0", "p2", "p4", "p8"};
    QTest::newRow("four entries fill the first two") << 4 << QStringList{"p0", "p2", "old", "old"};
    QTest::newRow("one entry") << 1 << QStringList{"p0", "old", "old", "old"};
    QTest::newRow("none") << 0 << QStringList{"old", "old", "old", "old"};
}

void TestBrevantaTopUp::vipTierReply()
{
    QFETCH(int, entries);
    QFETCH(QStringList, amounts);
    VIPRadioButton* const cards[4] = {window->ui.radioButton_V1, window->ui.radioButton_V5,
                                      window->ui.radioButton_V9, window->ui.radioButton_v12};
    // Each card starts with a recognisable amount and a first-charge value of 1, so that an
    // untouched card can be told from a written one.
    for (VIPRadioButton* card : cards)
        card->setData(2, 1, "old", "0", "0", "old");
    QJsonArray list;
    // The entry's text carries its index, so the amount on a card names the entry it came from.
    // The level in the entry is one higher than that index.
    for (int i = 0; i < entries; ++i)
        list.append(QJsonObject{{"vip", i + 1}, {"singleRecharge", QStringLiteral("p%1").arg(i)}});
    window->dispatchReply(qob::MsgRechargeSingleRechage, envelope(list));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(cards[i]->amount(), amounts.at(i));
        QCOMPARE(cards[i]->selectedAmount(), amounts.at(i));
        // Writing a card also puts its first-charge value to 0; a card without an entry keeps the
        // 1.
        QCOMPARE(cards[i]->firstChargeValue(), amounts.at(i) == QLatin1String("old") ? 1 : 0);
    }
}

void TestBrevantaTopUp::pointsReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("points");
    QTest::newRow("whole number") << envelope(25) << 25;
    // Only a whole JSON number counts. The text "25" and the fraction 2.5 both give 0 and are
    // neither converted nor rounded.
    QTest::newRow("text") << envelope("25") << 0;
    QTest::newRow("fraction") << envelope(2.5) << 0;
    QTest::newRow("no data") << envelope(QJsonValue()) << 0;
}

void TestBrevantaTopUp::pointsReply()
{
    QFETCH(QByteArray, body);
    QFETCH(int, points);
    // No row expects -1, so a result of 0 must have been written by the reply.
    window->userPoints = -1;
    window->dispatchReply(qob::MsgRechargeUserIntegral, body);
    QCOMPARE(window->userPoints, points);
    QCOMPARE(window->ui.label_18->text(), QStringLiteral("(当前积分%1)").arg(points));
}

void TestBrevantaTopUp::pointsDeductionByAmount_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("verified");
    // Deduction starts at 25 points: 24 sends nothing and 25 asks the service. The remaining rows
    // have points enough and are turned down because of the amount.
    QTest::newRow("24 points: none") << 24 << "50" << false;
    QTest::newRow("25 points: once") << 25 << "50" << true;
    QTest::newRow("activity price never") << 320 << "29.90" << false;
    QTest::newRow("zero never") << 320 << "0" << false;
    QTest::newRow("period-card placeholder never") << 320 << " --- " << false;
    // This is 2 to the power of 32, one more than 32 bits can hold. It must be refused, not
    // wrapped round to a small number.
    QTest::newRow("beyond 32 bits never") << 320 << "4294967296" << false;
}

void TestBrevantaTopUp::pointsDeductionByAmount()
{
    QFETCH(int, points);
    QFETCH(QString, amount);
    QFETCH(bool, verified);
    window->dispatchReply(qob::MsgRechargeUserIntegral, envelope(points));
    // This entry holds the amount last verified. With "0" in it, the amount set below counts as
    // new.
    window->userInfo["g_szChargMoneyDate"] = QStringLiteral("0");
    g_payMoney = amount;
    // Runs one tick of the amount watch directly instead of waiting for the timer.
    window->timeoutslot();
    Ui_BrevantaClass& ui = window->ui;
    if (!verified) {
        QVERIFY(fixture.nothingSentTo(kVerification));
        QCOMPARE(window->userInfo.value("g_szChargMoneyDate"), QStringLiteral("0"));
        // Page 0 shows the points without a deduction and page 1 shows them with one. The points
        // text has its own label on each, label_18 here and label_21 there.
        QCOMPARE(ui.stackedWidget->currentIndex(), 0);
        QVERIFY(!ui.stackedWidget->isHidden());
        QCOMPARE(ui.label_18->text(), QStringLiteral("(当前积分%1)").arg(points));
        QVERIFY(ui.widget_16->isHidden());
        QCOMPARE(ui.money_2->text(), amount);
        // Without a deduction the amount to pay is the chosen text as it stands, even the
        // placeholder.
        QCOMPARE(qob::AsynMgr::instance()->payAmount(), amount);
        return;
    }
    // The watch timer may tick as well while this waits. The count stays at one because the amount
    // has been noted as verified.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kVerification).size(), 1, 30000);
    const standin::Request sent = fixture.service().requestsFor(kVerification).first();
    QCOMPARE(sent.queryValue("money"), amount);
    QCOMPARE(sent.header("token"), kToken.toUtf8());
    QCOMPARE(window->userInfo.value("g_szChargMoneyDate"), amount);
    // The stand-in takes 320 points at most, 3.20 yuan's worth.
    QTRY_COMPARE_WITH_TIMEOUT(ui.label_42->text(), QStringLiteral("3.20"), 30000);
    QCOMPARE(ui.stackedWidget->currentIndex(), 1);
    QCOMPARE(ui.label_21->text(), QStringLiteral("(当前积分%1)").arg(points));
    // The row gives 25 points, yet 320 is shown: these figures are taken from the service's answer
    // and not worked out from the local points.
    QCOMPARE(ui.label_39->text(), QStringLiteral("320"));
    QVERIFY(ui.widget_16->isHidden());
    // The box is not ticked, so the deduction is only offered and the full amount stands.
    QCOMPARE(ui.money_2->text(), amount);
}

void TestBrevantaTopUp::sameAmountVerifiedOnce()
{
    window->dispatchReply(qob::MsgRechargeUserIntegral, envelope(320));
    window->userInfo["g_szChargMoneyDate"] = QStringLiteral("0");
    g_payMoney = QStringLiteral("100");
    // These ticks run without returning to the event loop, so no answer can arrive between them.
    // The amount must therefore be noted when the request is sent, not when it is answered.
    for (int tick = 0; tick < 5; ++tick)
        window->timeoutslot();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kVerification).size(), 1, 30000);
    // The same again once the first request has arrived: an amount already noted is not asked for
    // anew.
    for (int tick = 0; tick < 5; ++tick)
        window->timeoutslot();
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor(kVerification).size(), 1);

    // Another amount is verified once more.
    g_payMoney = QStringLiteral("200");
    window->timeoutslot();
    window->timeoutslot();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kVerification).size(), 2, 30000);
    QCOMPARE(fixture.service().requestsFor(kVerification).last().queryValue("money"), QStringLiteral("200"));
}

void TestBrevantaTopUp::failedVerificationKeepsTheFigures()
{
    Ui_BrevantaClass& ui = window->ui;
    // The old figures differ from the 5 and the 1 in the failed reply, so any use of its data
    // would show.
    ui.label_39->setText(QStringLiteral("12"));
    ui.label_42->setText(QStringLiteral("0.12"));
    ui.money_2->setText(QStringLiteral("88"));
    ui.widget_16->show();
    // The shared handling tells the service's words.
    testsupport::ModalDriver driver;
    QStringList seen;
    // Registered before the reply is handed over, because the message box is modal and the
    // dispatch returns only once it is closed. The handler collects the texts first and then
    // closes it.
    driver.onNextModal([&](QWidget* box) {
        seen = testsupport::ModalDriver::texts(box);
        qobject_cast<QDialog*>(box)->reject();
    });
    window->dispatchReply(
        qob::MsgRechargeVerification,
        R"({"status":"fail","code":60003,"message":"核验失败","data":{"useIntegral":5,"money":1}})");
    QVERIFY(driver.allHandled());
    QVERIFY2(seen.contains(QStringLiteral("核验失败")), qPrintable(seen.join('|')));
    QCOMPARE(ui.label_39->text(), QStringLiteral("12"));
    QCOMPARE(ui.label_42->text(), QStringLiteral("0.12"));
    QCOMPARE(ui.money_2->text(), QStringLiteral("88"));
    QVERIFY(!ui.widget_16->isHidden());
    // cleanup() does not hide this area, so the case does it itself.
    ui.widget_16->hide();
}

void TestBrevantaTopUp::tickingUsePointsPaysTheReducedAmount()
{
    // The same answer serves both verifications, and its figures agree: 150 points at 100 to the
    // yuan are 1.50, which leaves 48.50 of 50 yuan and 170 of 320 points.
    fixture.service().script(kVerification, standin::Reply::success(QJsonObject{{"useIntegral", 150},
                                                                                {"deductionMoney", 1.5},
                                                                                {"money", 48.5},
                                                                                {"afterUseIntegral", 170},
                                                                                {"deductionRatio", 100}}));
    Ui_BrevantaClass& ui = window->ui;
    window->dispatchReply(qob::MsgRechargeUserIntegral, envelope(320));
    window->userInfo["g_szChargMoneyDate"] = QStringLiteral("0");
    // The last known state of the box is set to unticked, so that ticking it below counts as a
    // change.
    window->usePointsState = false;
    g_payMoney = QStringLiteral("50");
    window->timeoutslot();
    QTRY_COMPARE_WITH_TIMEOUT(ui.label_42->text(), QStringLiteral("1.50"), 30000);
    // The first answer fills in the deduction figures, but the price stays at 50 while the box is
    // unticked.
    QCOMPARE(ui.money_2->text(), QStringLiteral("50"));

    ui.checkbottn_2->ticked = true;
    window->timeoutslot();
    // The amount is the same as before; it is the tick that causes the second verification. The
    // reduced price appears once that answer is in.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kVerification).size(), 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!ui.widget_16->isHidden(), 30000);
    QCOMPARE(ui.money_2->text(), QStringLiteral("48.50"));
    QCOMPARE(qob::AsynMgr::instance()->payAmount(), QStringLiteral("48.50"));
    QCOMPARE(ui.label_39->text(), QStringLiteral("150"));

    // Unticked: the full amount again, without asking.
    ui.checkbottn_2->ticked = false;
    window->timeoutslot();
    QVERIFY(ui.widget_16->isHidden());
    QCOMPARE(ui.money_2->text(), QStringLiteral("50"));
    QCOMPARE(qob::AsynMgr::instance()->payAmount(), QStringLiteral("50"));
    // The marker comes before the count so that a request sent by the unticking would have been
    // seen by now.
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor(kVerification).size(), 2);

    // Nothing chosen: the deduction areas go.
    g_payMoney.clear();
    window->timeoutslot();
    // An empty choice is turned into "0" by the tick itself, and both deduction areas disappear.
    QCOMPARE(g_payMoney, QStringLiteral("0"));
    QVERIFY(ui.stackedWidget->isHidden());
    QVERIFY(ui.widget_16->isHidden());
}

void TestBrevantaTopUp::ownAmountTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("unit");
    QTest::newRow("0") << "0"
                       << "0"
                       << "元";
    // Leading zeros go, and one yuan makes 100 云币: 7 gives 700.
    QTest::newRow("007") << "007"
                         << "7"
                         << "元(700云币)";
    QTest::newRow("9999") << "9999"
                          << "9999"
                          << "元(999900云币)";
    QTest::newRow("10000") << "10000"
                           << "10000"
                           << "元(1000000云币)";
    // Anything above 10000 is cut to 10000. The first four digits, 2500, still fit, so the limit
    // acts on the last key.
    QTest::newRow("25000") << "25000"
                           << "10000"
                           << "元(1000000云币)";
    QTest::newRow("letters refused") << "a5b"
                                     << "5"
                                     << "元(500云币)";
}

void TestBrevantaTopUp::ownAmountTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, unit);
    // Opening the page empties the field, so an amount from the row before does not mix with these
    // keys.
    window->showTopUpPage();
    mylineedit* edit = window->ownAmountEdit;
    edit->setFocus();
    // Sent key by key, so the field's corrections run on every intermediate text as they do for a
    // user.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), field);
    QCOMPARE(window->ownAmountUnitLabel->text(), unit);
    // The corrected text becomes the price, not the typed one: "007" asks for 7.
    QCOMPARE(g_payMoney, field);

    // Emptied: 0 in the field and the bare unit.
    edit->selectAll();
    // Deleting everything leaves "0" and not an empty field, and the unit loses its 云币 figure as
    // it does for a typed 0.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    QCOMPARE(window->ownAmountUnitLabel->text(), QStringLiteral("元"));
    QCOMPARE(g_payMoney, QStringLiteral("0"));
}

void TestBrevantaTopUp::ownAmountFieldAndOptionSelectIt()
{
    window->showTopUpPage();
    Ui_BrevantaClass& ui = window->ui;
    mylineedit* edit = window->ownAmountEdit;
    auto* state = qob::AsynMgr::instance();
    // This reply selects the first tier, so the click on the field has a choice to take over.
    window->dispatchReply(qob::MsgRechargeGift, offers(QJsonArray{tier(30, 0, 0, 1, 0)}));
    QVERIFY(ui.radioButton_30->isChecked());
    edit->setText(QStringLiteral("66"));
    // Raised beforehand to show that the click lowers it. If it stayed up, the next tick would
    // clear the 66 just chosen.
    state->flagMap[QStringLiteral("moneyLine")] = true;

    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(ui.radioButton->isChecked());
    QVERIFY(!state->flagMap.value(QStringLiteral("moneyLine")));
    QCOMPARE(g_payMoney, QStringLiteral("66"));

    // A tier press clears the typed amount on the next watch tick.
    QTest::mouseClick(ui.radioButton_100, Qt::LeftButton);
    QVERIFY(state->flagMap.value(QStringLiteral("moneyLine")));
    window->timeoutslot();
    QVERIFY(edit->text().isEmpty());
    // getlabel() brings the unit back to the bare "元" when the field is empty. The end of this
    // case shows that it leaves the unit alone when there is an amount.
    window->getlabel();
    QCOMPARE(window->ownAmountUnitLabel->text(), QStringLiteral("元"));

    // The option gives the field the focus and takes its text.
    state->flagMap[QStringLiteral("moneyLine")] = false;
    edit->setText(QStringLiteral("12"));
    window->ownAmountUnitLabel->setText(QStringLiteral("元(1200云币)"));
    ui.radioButton->click();
    QCOMPARE(window->focusWidget(), edit);
    QCOMPARE(g_payMoney, QStringLiteral("12"));
    window->getlabel();
    QCOMPARE(window->ownAmountUnitLabel->text(), QStringLiteral("元(1200云币)"));
}

void TestBrevantaTopUp::sessionEntries()
{
    // A local server plays the machine. It listens on a port picked by the system, and the window
    // is pointed to it through its address and port.
    QTcpServer machine;
    QVERIFY(machine.listen(QHostAddress::LocalHost));
    window->machineAddress = QStringLiteral("127.0.0.1");
    window->servicePort = machine.serverPort();
    auto* floating = new Floatingwindow();
    floating->ensureDetails();
    floating->hide();
    window->floatingWindow = floating;
    auto* prompt = new LoginUseDialog(nullptr);
    window->lowBalanceDialog = prompt;

    prompt->show();
    // This entry hides the prompt and brings up the floating window without contacting the
    // machine. The one further down does the same and also sends the token.
    window->on_pushTopup_Lack_balance2();
    QVERIFY(prompt->isHidden());
    QVERIFY(floating->isVisible());
    QVERIFY(!machine.hasPendingConnections());

    floating->hide();
    prompt->show();
    window->on_pushTopup_Lack_balance();
    QVERIFY(prompt->isHidden());
    QVERIFY(floating->isVisible());
    QVERIFY(machine.waitForNewConnection(30000));
    QTcpSocket* link = machine.nextPendingConnection();
    // The expected bytes are built with the same encoder, so this checks the frame's type and
    // content but not the encoding itself.
    const QByteArray frame = TesselFrame::encode(TesselFrameType::LoginToken, kToken.toLocal8Bit());
    // TCP may deliver the frame in pieces, so the whole length is waited for. The comparison after
    // it also fails if anything follows the frame.
    QTRY_VERIFY_WITH_TIMEOUT(link->bytesAvailable() >= frame.size(), 30000);
    QCOMPARE(link->readAll(), frame);

    // The window's pointers are cleared before the objects are deleted, so it is never left
    // holding a dead one. The port goes back to 0 because the server ends with this case.
    window->floatingWindow = nullptr;
    window->lowBalanceDialog = nullptr;
    window->servicePort = 0;
    delete floating;
    delete prompt;
}

void TestBrevantaTopUp::chongZhiFromTheSessionOpensThePage()
{
    Ui_BrevantaClass& ui = window->ui;
    ui.stackedWidget_4->setCurrentIndex(0);
    // The streaming program runs: its layer dims the window.
    window->flagMap["GameStart"] = true;
    window->showMask();
    window->on_pushChongZhi();
    // Kept above by the manager, not a tool tip no manager stacks anything over.
    QCOMPARE(window->windowType(), Qt::Window);
    QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window->isVisible());
    QCOMPARE(ui.stackedWidget_4->currentIndex(), 1);
    // Opened from a session, the page locks its close and return buttons; on_restore_Win() is what
    // frees them again.
    QVERIFY(!ui.btnMenu_Close_pz->isEnabled());
    QVERIFY(!ui.pzreturn->isEnabled());
    // The page is for use: undimmed, and the mask check keeps it so.
    QVERIFY(window->windowMask->isHidden());
    window->chek_hide_zheZhao();
    QVERIFY(window->windowMask->isHidden());

    window->on_restore_Win();
    QVERIFY(ui.btnMenu_Close_pz->isEnabled());
    QVERIFY(ui.pzreturn->isEnabled());
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The flag is still set, so restoring the window also brings the dimming back.
    QVERIFY(!window->windowMask->isHidden());
    // With the flag lowered, the same check that left the page undimmed now takes the mask away.
    window->flagMap["GameStart"] = false;
    window->chek_hide_zheZhao();
    QVERIFY(window->windowMask->isHidden());
    // Qt hides a window when its flags change, so it is shown again and waited for before the case
    // ends.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

QTEST_MAIN(TestBrevantaTopUp)
#include "test_brevanta_topup.moc"
