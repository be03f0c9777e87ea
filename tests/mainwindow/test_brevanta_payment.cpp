// QR payment against the stand-in: the pay buttons' checks, the minors' check,
// the link replies and their QR dialogs, the balance poll of a top-up or month
// card, the order poll of a period card, the period-card page, and the end of
// every poll at log-out or after its time limit. Replies held back and let go
// in another order show that each result belongs to the payment it answers.
#include "Account.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/QrPicture.h"
#include "dialogs/payment/TaobaoDialog.h"
#include "dialogs/payment/WeixinDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/CycleRadioButton.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_TaobaoDialog.h"
#include "ui_WeixinDialog.h"
#include "ui_vip_rules_info.h"

#include "ClientWatch.h"
#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

using standin::Reply;

namespace {

// Request paths as the service sees them. Tests script, hold and count requests by these strings,
// while waitReplies() counts by message category, so a path and its category have to be used
// together.
const QByteArray kBalance = "/orvessa/user/user/balance";
const QByteArray kUnderAge = "/orvessa/recharge/checkUnderAgeMoney";
const QByteArray kCardStatus = "/orvessa/wxpay/card_status";
const QByteArray kCycleCard = "/orvessa/recharge/cycle_card";
const QByteArray kVerification = "/orvessa/recharge/verification";
const QByteArray kLogout = "/orvessa/user/logout";
const QByteArray kCharge = "/orvessa/bill/operating";
const QByteArray kTradePay = "/orvessa/wxpay/tradpay";
// The order matters. cleanup() pairs entries 0 to 5 with their link categories by index, and
// tierPressedJustBeforeShowsWhatIsCharged() takes entry 0 for WeChat Pay and entry 1 for Alipay.
// The last entry is the minors' check, so nothingSentToAny(kPayPaths) also proves that no check
// was asked.
const QByteArrayList kPayPaths = {"/orvessa/wxpay/tradpay",
                                  "/orvessa/alipay/tradpay",
                                  "/orvessa/wxpay/limitActivityPay",
                                  "/orvessa/alipay/limitActivityPay",
                                  "/orvessa/wxpay/signSeviceWxPay",
                                  "/orvessa/alipay/signSeviceAliPay",
                                  "/orvessa/recharge/checkUnderAgeMoney"};
const char* const kAgreement = "请先阅读并勾选Lumora充值协议!";

// Popups answer at once and are recorded, so that a test reads what the
// user was told and how often.
class PayWindow : public testsupport::RecordingWindow
{
public:
    // The kinds passed to showSignResultPopup(), in call order. A paid month card is expected here
    // as the single entry 3, while top-ups and period cards are told through messages. init()
    // empties both lists before each test.
    QList<int> resultPopups;
    void showSignResultPopup(int kind) override { resultPopups << kind; }
};

// Checks or unchecks a radio button even where its group would refuse.
void setRadio(QRadioButton* button, bool checked)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is off
    // while the state is forced and is put back for the clicks that follow.
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

// Checks the named provider and unchecks the other. A string that is neither "wechat" nor "alipay"
// leaves both unchecked, which is how the "no provider" rows get their state.
void setProviders(QRadioButton* wechat, QRadioButton* alipay, const QString& which)
{
    // Exclusivity is lifted on both buttons before one is checked and restored only at the end.
    // Otherwise the button checked by an earlier test could not be unchecked.
    for (QRadioButton* button : {wechat, alipay}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
    }
    if (which == "wechat")
        wechat->setChecked(true);
    if (which == "alipay")
        alipay->setChecked(true);
    for (QRadioButton* button : {wechat, alipay})
        button->setAutoExclusive(true);
}

// Builds a cycle-card offers reply from pairs of activity status and price. The price goes in as a
// JSON number, as the window is expected to turn 30.0 into "30" and 99.99 into "99.99".
QByteArray offersBody(std::initializer_list<std::pair<int, double>> entries)
{
    QJsonArray list;
    // Card types count up from 2, so three entries get 2, 3 and 4. That is why the second card,
    // the one choosePeriodCard() picks, is expected in the payment request as cardType 3.
    int type = 2;
    for (const auto& entry : entries)
        list.append(QJsonObject{{"cardType", type++},
                                {"activityStatus", entry.first},
                                {"bargainDuration", 90},
                                {"actualPrice", entry.second},
                                {"linePrice", 120},
                                {"consumptionUnit", 0.77}});
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"data", list}})
        .toJson(QJsonDocument::Compact);
}

// The values are the first index into the tables of linkPath() and linkCategory(), and they travel
// through the data rows as int. Reordering them means reordering both tables.
enum Button
{
    TopUp,
    PeriodCard,
    MonthCard
};

// The link request of a pay button and the category of its reply.
QByteArray linkPath(int button, bool wechat)
{
    // The bool is the column: false is 0 and Alipay, true is 1 and WeChat Pay.
    // linkPath(PeriodCard, true) reads paths[1][1], "/orvessa/wxpay/limitActivityPay".
    static const char* const paths[3][2] = {
        {"/orvessa/alipay/tradpay", "/orvessa/wxpay/tradpay"},
        {"/orvessa/alipay/limitActivityPay", "/orvessa/wxpay/limitActivityPay"},
        {"/orvessa/alipay/signSeviceAliPay", "/orvessa/wxpay/signSeviceWxPay"}};
    return paths[button][wechat];
}

qob::MessageCatetory linkCategory(int button, bool wechat)
{
    // Laid out like the table in linkPath(). A test scripts a path from that table and waits for
    // the category from this one, so a mismatch would leave waitReplies() waiting for a reply of
    // another kind until it times out.
    static const qob::MessageCatetory categories[3][2] = {
        {qob::MsgAlipayTradpay, qob::MsgWxpayTradpay},
        {qob::MsgAlipayLimitActivityPay, qob::MsgWxpayLimitActivityPay},
        {qob::MsgAlipaySignSeviceAliPay, qob::MsgWxpaySignSeviceWxPay}};
    return categories[button][wechat];
}

// The service's link answer: the Alipay top-up gives the bare link as "data".
Reply linkReply(int button, bool wechat, const QString& link, const QString& order)
{
    // This shape has no room for an order number, so the order argument is dropped here. In the
    // other shape "orderNo" is sent even when it is empty.
    if (button == TopUp && !wechat)
        return Reply::success(link);
    return Reply::success(QJsonObject{{wechat ? "codeUrl" : "qrCode", link}, {"orderNo", order}});
}

// Builds a points verification answer for a user holding 1000 points, the number the points tests
// put into userPoints. With 100 points to the yuan, deduction(550, 5.5, 94.5) takes 5.50 off 100
// and leaves 450 points.
QJsonObject deduction(int points, double off, double toPay)
{
    return QJsonObject{{"useIntegral", points},
                       {"deductionMoney", off},
                       {"money", toPay},
                       {"afterUseIntegral", 1000 - points},
                       {"deductionRatio", 100}};
}

// Draws the expected code at the width of the picture shown and compares the two images, so the
// link itself is checked without decoding the QR code. A label without a picture fails even if the
// expected picture were null too.
bool sameQr(QLabel* label, const QString& link)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    const QPixmap expected = qrPixmap(link, shown.width());
    return !shown.isNull() && shown.toImage() == expected.toImage();
}

} // namespace

// All tests share one service fixture and one window, along with the AsynMgr singleton and the g_
// globals. init() restores the state that tests rely on and takes the reply counts, and cleanup()
// stops the payments and waits for open answers. A test that changes something init() does not
// restore has to undo it itself.
class TestBrevantaPayment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userErrorsSendNothing_data();
    void userErrorsSendNothing();
    void topUpPaidAfterThreePolls_data();
    void topUpPaidAfterThreePolls();
    void ownAmountAndTierValues_data();
    void ownAmountAndTierValues();
    void linkWithoutCodeOpensNoDialog_data();
    void linkWithoutCodeOpensNoDialog();
    void minorsReply_data();
    void minorsReply();
    void periodCardOrderPoll_data();
    void periodCardOrderPoll();
    void monthCardEndsWithItsPopup();
    void closingADialogStopsItsOwnPoll();
    void logoutStopsEveryPoll();
    void pollsEndAfterTheirLimit();

    void lateLinkOfAnEarlierPressOpensNothing_data();
    void lateLinkOfAnEarlierPressOpensNothing();
    void earlierCreditIsNotTheNewTopUp_data();
    void earlierCreditIsNotTheNewTopUp();
    void verificationCountsForItsOwnAmount_data();
    void verificationCountsForItsOwnAmount();
    void orderStateOfAnEarlierOrderIgnored();
    void lateMinorsCheckOfAnEarlierPressSendsNothing_data();
    void lateMinorsCheckOfAnEarlierPressSendsNothing();
    void choiceChangedMeanwhilePaysWhatWasPressed_data();
    void choiceChangedMeanwhilePaysWhatWasPressed();
    void replyFromBeforeALogOutOpensNothing_data();
    void replyFromBeforeALogOutOpensNothing();

    void sessionChargesDuringThePoll_data();
    void sessionChargesDuringThePoll();
    void balanceOfTheGoneUserChangesNothing();
    void laterPressClosesTheDialogItReplaces_data();
    void laterPressClosesTheDialogItReplaces();
    void tierPressedJustBeforeShowsWhatIsCharged_data();
    void tierPressedJustBeforeShowsWhatIsCharged();
    void pressWaitsForItsPointsVerification_data();
    void pressWaitsForItsPointsVerification();
    void refusedVerificationChargesNothing();
    void verifiedUserTopsUp();

    void cardOffers_data();
    void cardOffers();
    void cardOffersKeepEarlierEntries();
    void cardRules();

private:
    // Hands a body straight to the window, past the service and HttpMgr. Such a reply is not
    // counted in arrived and has no request behind it, so the counts that settle() compares stay
    // in step.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // Waits until `count` more replies of the category have been handled.
    bool waitReplies(qob::MessageCatetory category, int count = 1)
    {
        // The target is taken at the call: with 4 replies counted and count 1 it waits for the
        // fifth. A reply handled before the call does not count, so call this right after the
        // action that asks, before anything else runs the event loop.
        const int target = arrived.value(category) + count;
        return QTest::qWaitFor([&] { return arrived.value(category) >= target; }, 30000);
    }
    QList<standin::Request> payRequests() const
    {
        // The requests come grouped by path in the order of kPayPaths, not in the order they were
        // sent, and include the minors' checks. Use the size of the list, not its sequence.
        QList<standin::Request> all;
        for (const QByteArray& path : kPayPaths)
            all += fixture.service().requestsFor(path);
        return all;
    }
    // The top-up page ready to pay a tier (worth 3, activity 1), 50 yuan
    // unless told.
    void chooseTier(const QString& provider, const QString& money = "50")
    {
        setProviders(window->ui.radioButton_weixin, window->ui.radioButton_zhifubao, provider);
        // radioButton stands for an amount of the user's own, as ownAmountAndTierValues() uses it.
        // It is forced off here so that the tier decides what is paid.
        setRadio(window->ui.radioButton, false);
        window->ui.radioButton_30->setChecked(true);
        // The ticked flags are set directly rather than by a click. The agreement is given, and
        // points are off unless the test turns them on after this call.
        window->ui.checkbottn->ticked = true;
        window->ui.checkbottn_2->ticked = false;
        // g_payMoney is the price on show and g_payBaseAmount the tier's own price, which is what
        // a tier payment sends. They are equal here; ownAmountAndTierValues() sets them apart to
        // tell which one is used.
        g_payMoney = money;
        g_payBaseAmount = money;
        g_payWorth = 3;
        g_payActivityType = "1";
        qob::AsynMgr::instance()->setPayAmount(money);
    }
    // Presses a pay button with everything chosen; the top-up pays `money`.
    void press(int button, bool wechat, const QString& money = "50")
    {
        const QString provider = wechat ? "wechat" : "alipay";
        // The money argument matters for the top-up alone. A period card costs 69 through
        // choosePeriodCard(), and the month card pays its fixed 30 whatever was passed.
        if (button == TopUp) {
            // What opening the top-up page does to the month-card view.
            window->topupPageMode = 0;
            chooseTier(provider, money);
            window->ui.Confirmprepaid->click();
        } else if (button == PeriodCard) {
            choosePeriodCard(provider);
            window->ui.Confirmprepaid_2->click();
        } else {
            // Opening the page checks WeChat Pay by itself, so the provider is set after this
            // call; set before, it would be overwritten.
            window->showCycleCardPage();
            setProviders(window->ui.radioButton_weixin_3, window->ui.radioButton_zhifubao_3, provider);
            window->ui.checkbottn_5->ticked = true;
            window->ui.Confirmprepaid_3->click();
        }
    }
    // One balance poll tick, and its reply handled by the window.
    bool pollBalance()
    {
        // A tick judges the balance that earlier replies brought and asks for the next one. A
        // credit fetched by one pollBalance() is therefore reported by the following tick, which
        // is why tests call timeoutslot3() once more afterwards. Once the poll has ended a tick
        // asks nothing, so calling this then would wait in vain.
        window->timeoutslot3();
        return waitReplies(qob::MsgUserBalance);
    }
    // The ticks are driven by the test from here on.
    void takeOverBalancePoll()
    {
        QVERIFY(balancePolling());
        // One hour is far longer than a test waits, so the timer fires no tick of its own, yet it
        // stays active and balancePolling() still tells whether the window is watching the
        // payment.
        g_payResultTimer->start(3600000);
        settle(kBalance, qob::MsgUserBalance);
    }
    void choosePeriodCard(const QString& provider)
    {
        // All three cards are on sale at 19.9, 69 and 199, and the second is picked next, so each
        // period-card test pays 69. The offers come through reply(), so no cycle_card request
        // appears in the service's list.
        reply(qob::MsgRechargeCycleCard, offersBody({{1, 19.9}, {1, 69}, {1, 199}}));
        window->ui.radioButton_4->setChecked(true);
        g_payMoney = "69";
        setProviders(window->ui.radioButton_weixin_2, window->ui.radioButton_zhifubao_2, provider);
        window->ui.checkbottn_4->ticked = true;
    }
    // Replies already on their way when a test takes the ticks over are
    // handled before it goes on.
    void settle(const QByteArray& path, qob::MessageCatetory category)
    {
        QVERIFY(fixture.marker());
        // init() clears the request list and takes base at the same point, so both sides count
        // from the start of the test. Equal numbers mean that each request seen so far has had its
        // reply handled. A reply still held by the service keeps the numbers apart, so release it
        // before calling this.
        QTRY_COMPARE_WITH_TIMEOUT(arrived.value(category) - base.value(category),
                                  fixture.service().requestsFor(path).size(), 30000);
    }
    // A session's bill, begun at the service before the test, as the window
    // knows it after the session's first charge: a step of 8 coins, the
    // balance 10000 at the press.
    QString beginBill()
    {
        // The bill is opened by asking the service's account object directly. The window sends
        // nothing for it and learns the bill number through charge().
        standin::Request begin;
        begin.verb = "POST";
        begin.path = "/orvessa/bill/begin";
        begin.rawQuery = "userId=10086&machineId=2041&productId=32&useType=1";
        begin.hasQuery = true;
        Reply answer;
        if (!fixture.service().account().answer(begin, "bill/begin", &answer))
            return QString();
        billNo = QJsonDocument::fromJson(answer.body)["data"]["billNo"].toString();
        // The first charge below takes 8 coins, so 10008 becomes the 10000 that the test expects
        // at the press.
        fixture.service().setBalance(10008);
        // An empty string means that the service gave no bill number or that the first charge was
        // not answered in time; the caller checks for it.
        return !billNo.isEmpty() && charge() ? billNo : QString();
    }
    // The in-session panel's periodic charge, answered.
    bool charge()
    {
        // Uses the number beginBill() stored, so beginBill() has to succeed first. Each charge
        // lowers the balance by 8 coins, and its answer is waited for before the next event of a
        // test.
        qob::AsynMgr::instance()->setBillNo(billNo);
        window->on_BillOperatingClicked();
        return waitReplies(qob::MsgBillOperating);
    }
    QString billNo;
    // Null until the provider's first QR dialog opens, and null again after a log-out. The dialog
    // belongs to the provider, not to the kind of payment: a top-up and a month card by WeChat Pay
    // both show in wechatPayDialog.
    QDialog* dialogOf(bool wechat) const { return wechat ? window->wechatPayDialog : window->alipayDialog; }
    QLabel* qrOf(bool wechat) const
    {
        // Needs an open dialog. The casts return null when there is none, so tests check
        // dialogOf() before they ask for the picture or the amount.
        return wechat ? wechatDialog()->ui->label : alipayDialog()->ui->label_3;
    }
    QString amountOf(bool wechat) const
    {
        return wechat ? wechatDialog()->ui->label_5->text() : alipayDialog()->ui->label_8->text();
    }
    // An active timer is the tests' sign that a payment is being watched. The null check covers
    // the time before the timer has been made.
    bool balancePolling() const { return g_payResultTimer && g_payResultTimer->isActive(); }
    bool orderPolling() const { return g_orderPollTimer && g_orderPollTimer->isActive(); }
    WeixinDialog* wechatDialog() const { return qobject_cast<WeixinDialog*>(window->wechatPayDialog); }
    TaobaoDialog* alipayDialog() const { return qobject_cast<TaobaoDialog*>(window->alipayDialog); }

    // Mutable so that const helpers such as payRequests() can reach the service through it. It is
    // declared before the window, so the window is destroyed first, while the service still
    // exists.
    mutable testsupport::ServiceFixture fixture;
    std::unique_ptr<PayWindow> window;
    // Replies handled by category since the window started. The counts are never reset;
    // waitReplies() and settle() work with differences instead.
    QMap<int, int> arrived;
    // arrived as the test began.
    QMap<int, int> base;
};

void TestBrevantaPayment::initTestCase()
{
    platform::installFontSubstitutions();
    // The service has to be up before the window is made, as the window sends its start-up
    // requests on its own.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<PayWindow>();
    const testsupport::DispatchedReplies dispatched(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up requests are answered before the first test, not in it.
    QVERIFY(dispatched.wait(qob::MsgProductProducts));
    // Counted after the window has handled the reply.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, this,
            [this](qob::MessageCatetory category, const QByteArray&) { ++arrived[int(category)]; });
}

void TestBrevantaPayment::init()
{
    // AsynMgr is a singleton, so login, tokens, balance and the month-card flag left by the test
    // before would carry over unless they are set again here.
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    // Two different tokens, so that a test can tell which one a request used: payment requests
    // carry the login token "tok-login-9", order polls the session token "tok-session-9".
    state->setSessionToken("tok-session-9");
    // 100 yuan in coins, as the service and the client both hold it.
    fixture.service().setBalance(10000);
    state->setBalance("10000");
    state->setMonthCardPay(0);
    window->userInfo["token"] = "tok-login-9";
    // True makes a press go straight to the link request. Tests that want the minors' check asked
    // first set it to false.
    window->cardYearConfirm = true;
    window->purchaseMessageArmed = true;
    window->topupPageMode = 0;
    // Thirty minutes, well beyond the length of a test. pollsEndAfterTheirLimit() sets it to 0, so
    // it has to be restored here.
    window->payPolls.limitMs = 30 * 60 * 1000;
    window->messages.clear();
    window->resultPopups.clear();
    QVERIFY(fixture.marker());
    fixture.service().clearScripts();
    // The requests are cleared and base is taken with nothing in between that runs the event loop.
    // settle() compares the two counts, so a reply arriving between these lines would set them
    // apart for the whole test.
    fixture.service().clearRequests();
    base = arrived;
}

void TestBrevantaPayment::cleanup()
{
    // Stopped before the wait, since a running poll would keep sending requests while settle()
    // tries to match them with replies. The second call at the end ends whatever a late answer set
    // going during the wait.
    window->stopPayments();
    // Answers still on their way belong to this test, not to the next one.
    const std::pair<QByteArray, qob::MessageCatetory> watched[] = {
        {kBalance, qob::MsgUserBalance},
        {kCardStatus, qob::MsgWxpayCardStatus},
        {kUnderAge, qob::MsgRechargeCheckUnderAgeMoney},
        {kPayPaths[0], qob::MsgWxpayTradpay},
        {kPayPaths[1], qob::MsgAlipayTradpay},
        {kPayPaths[2], qob::MsgWxpayLimitActivityPay},
        {kPayPaths[3], qob::MsgAlipayLimitActivityPay},
        {kPayPaths[4], qob::MsgWxpaySignSeviceWxPay},
        {kPayPaths[5], qob::MsgAlipaySignSeviceAliPay}};
    // The categories listed above are the ones waited for here. A test that holds another reply,
    // such as a points verification, has to release it and wait for it itself.
    for (const auto& path : watched)
        settle(path.first, path.second);
    window->stopPayments();
}

void TestBrevantaPayment::userErrorsSendNothing_data()
{
    QTest::addColumn<int>("button"); // 0 top-up, 1 period card, 2 month card
    QTest::addColumn<QString>("provider");
    QTest::addColumn<bool>("agreement");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("loginToken");
    QTest::addColumn<QString>("message");

    QTest::newRow("top-up: no provider") << 0 << "" << true << "50"
                                         << "t"
                                         << "请选择金额及支付方式!";
    QTest::newRow("top-up: agreement") << 0 << "wechat" << false << "50"
                                       << "t" << kAgreement;
    QTest::newRow("top-up: no amount") << 0 << "alipay" << true << "0"
                                       << "t"
                                       << "请输入金额!";
    // An empty message column means that the press is expected to be silent: no request and no
    // message. The month card without a provider is the other such row.
    QTest::newRow("top-up: no token") << 0 << "wechat" << true << "50"
                                      << ""
                                      << "";
    QTest::newRow("card: no provider") << 1 << "" << true << "69"
                                       << "t"
                                       << "请选择周期卡及支付方式!";
    QTest::newRow("card: agreement") << 1 << "alipay" << false << "69"
                                     << "t" << kAgreement;
    // " --- " is the price text the card page leaves when no card can be bought, so this row is a
    // press made in that state.
    QTest::newRow("card: no card") << 1 << "wechat" << true << " --- "
                                   << "t"
                                   << "请选择周期卡!";
    QTest::newRow("month: no provider") << 2 << "" << true << "30"
                                        << "t"
                                        << "";
    QTest::newRow("month: agreement") << 2 << "wechat" << false << "30"
                                      << "t" << kAgreement;
}

void TestBrevantaPayment::userErrorsSendNothing()
{
    QFETCH(int, button);
    QFETCH(QString, provider);
    QFETCH(bool, agreement);
    QFETCH(QString, money);
    QFETCH(QString, loginToken);
    QFETCH(QString, message);

    window->userInfo["token"] = loginToken;
    g_payMoney = money;
    g_payBaseAmount = money;
    if (button == 0) {
        setProviders(window->ui.radioButton_weixin, window->ui.radioButton_zhifubao, provider);
        window->ui.checkbottn->ticked = agreement;
        window->ui.Confirmprepaid->click();
    } else if (button == 1) {
        setProviders(window->ui.radioButton_weixin_2, window->ui.radioButton_zhifubao_2, provider);
        window->ui.checkbottn_4->ticked = agreement;
        // An earlier offers reply without a card on sale leaves this button disabled, and click()
        // does nothing on a disabled button. Enabling it makes sure that the press reaches the
        // check under test.
        window->ui.Confirmprepaid_2->setEnabled(true);
        window->ui.Confirmprepaid_2->click();
    } else {
        setProviders(window->ui.radioButton_weixin_3, window->ui.radioButton_zhifubao_3, provider);
        window->ui.checkbottn_5->ticked = agreement;
        window->ui.Confirmprepaid_3->click();
    }
    QCOMPARE(window->messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The list includes the minors' check, so this also shows that the press was refused before
    // that check was asked.
    QVERIFY(fixture.nothingSentToAny(kPayPaths));
    QVERIFY(!balancePolling());
    QVERIFY(!orderPolling());
}

void TestBrevantaPayment::topUpPaidAfterThreePolls_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<bool>("minorsCheck");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("link");

    const QString wx = "weixin://wxpay/bizpayurl?pr=T0p4Up";
    const QString ali = "https://qr.alipay.com/bax03917zz";
    QTest::newRow("wechat") << "wechat" << false << QByteArray("/orvessa/wxpay/tradpay")
                            << QJsonValue(QJsonObject{{"codeUrl", wx}}) << wx;
    QTest::newRow("alipay, link as data")
        << "alipay" << false << QByteArray("/orvessa/alipay/tradpay") << QJsonValue(ali) << ali;
    QTest::newRow("wechat after the minors' check")
        << "wechat" << true << QByteArray("/orvessa/wxpay/tradpay")
        << QJsonValue(QJsonObject{{"codeUrl", wx}}) << wx;
}

void TestBrevantaPayment::topUpPaidAfterThreePolls()
{
    QFETCH(QString, provider);
    QFETCH(bool, minorsCheck);
    QFETCH(QByteArray, path);
    QFETCH(QJsonValue, data);
    QFETCH(QString, link);

    auto& service = fixture.service();
    service.script(path, Reply::success(data));
    // Asking for the check means turning the confirmation off. In the rows without it the link
    // request follows the press directly.
    window->cardYearConfirm = !minorsCheck;
    chooseTier(provider);
    // A stale link of an earlier payment must never show.
    g_wxPayCode = g_aliPayCode = "stale://old";
    // A month-card press that sent nothing must not make this dialog show "30".
    qob::AsynMgr::instance()->setMonthCardPay(1);
    if (minorsCheck)
        service.hold(kUnderAge,
                     Reply::success(QJsonObject{{"code", "200"}, {"msg", "允许充值"}, {"error", ""}}));

    window->ui.Confirmprepaid->click();
    const qob::MessageCatetory linkCategory =
        provider == "wechat" ? qob::MsgWxpayTradpay : qob::MsgAlipayTradpay;
    // The poll must not run while the check is pending, because no payment exists yet. It starts
    // with the link request that follows the check's answer.
    if (minorsCheck) {
        // The payment waits for the check's answer.
        QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kUnderAge), 1, 30000);
        QVERIFY(fixture.nothingSentTo(path));
        QVERIFY(!balancePolling());
        QVERIFY(service.release(kUnderAge));
        QVERIFY(waitReplies(qob::MsgRechargeCheckUnderAgeMoney));
        QCOMPARE(service.requestsFor(kUnderAge).first().queryValue("money"), QString("50"));
    }
    QVERIFY(waitReplies(linkCategory));
    const standin::Request sent = service.requestsFor(path).first();
    QCOMPARE(sent.queryValue("money"), QString("50"));
    QCOMPARE(sent.queryValue("worth"), QString("3"));
    QCOMPARE(sent.queryValue("activityType"), QString("1"));
    // checkType is "1" when points are used and "0" when they are not; chooseTier() left the
    // points box unticked.
    QCOMPARE(sent.queryValue("checkType"), QString("0"));
    QCOMPARE(sent.header("token"), QByteArray("tok-login-9"));

    QDialog* dialog = provider == "wechat" ? window->wechatPayDialog : window->alipayDialog;
    QVERIFY(dialog && dialog->isVisible());
    QLabel* qr = provider == "wechat" ? wechatDialog()->ui->label : alipayDialog()->ui->label_3;
    QVERIFY(sameQr(qr, link));
    QCOMPARE(provider == "wechat" ? wechatDialog()->ui->label_5->text() : alipayDialog()->ui->label_8->text(),
             QString("50.00"));
    QVERIFY(balancePolling());
    QCOMPARE(g_payResultTimer->interval(), 1000);

    // The ticks are driven here; the poll keeps its timer running meanwhile.
    takeOverBalancePoll();
    // At 100 coins to the yuan, 50 yuan are 5000 coins. The first poll reads 10000, the second
    // 10200, a rise of 200 that is too small, and the third 15200, a rise of 5200 that covers the
    // payment. Nothing is told inside the loop; the tick after it reports.
    for (int poll = 0; poll < 3; ++poll) {
        // A small rise (a reward, say) is not the 50 yuan paid; the payment is.
        if (poll == 1)
            service.credit(200);
        if (poll == 2)
            service.credit(5000);
        QVERIFY(pollBalance());
        QVERIFY(window->messages.isEmpty());
    }
    QCOMPARE(qob::AsynMgr::instance()->balance(), QString("15200"));
    window->timeoutslot3();
    QCOMPARE(window->messages, QStringList{"充值成功"});
    QVERIFY(!balancePolling());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(window->userInfo.value("g_szChargMoneyDate"), QString("0"));
    // One tick more after the success: the poll has ended, so the message must not come a second
    // time.
    window->timeoutslot3();
    QCOMPARE(window->messages.size(), 1);
    // The points: asked once by the success and once more by the page reset.
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsFor("/orvessa/recharge/user_integral").size(), 2, 30000);
    QVERIFY(window->resultPopups.isEmpty());
}

void TestBrevantaPayment::ownAmountAndTierValues_data()
{
    QTest::addColumn<bool>("ownAmount");
    QTest::addColumn<bool>("points");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("activityType");
    QTest::addColumn<QString>("checkType");
    // The tier's price is paid, not the activity price shown.
    QTest::newRow("tier") << false << false << "30"
                          << "1"
                          << "0";
    // Points change nothing but checkType in the request. The full 30 is still sent as money.
    QTest::newRow("tier with points") << false << true << "30"
                                      << "1"
                                      << "1";
    QTest::newRow("own amount") << true << false << "77"
                                << ""
                                << "0";
}

void TestBrevantaPayment::ownAmountAndTierValues()
{
    QFETCH(bool, ownAmount);
    QFETCH(bool, points);
    // Called first because it sets every value of an ordinary 50 yuan tier; the lines below then
    // override the ones this test is about.
    chooseTier("alipay");
    if (!ownAmount)
        window->ui.radioButton_50->setChecked(true);
    setRadio(window->ui.radioButton, ownAmount);
    window->ui.checkbottn_2->ticked = points;
    // For a tier the page shows 29.90 while the price is 30, and 30 has to be sent. For an own
    // amount the base still says 30 and 77 has to be sent, so each row fails if the other variable
    // is used.
    g_payMoney = ownAmount ? "77" : "29.90";
    g_payBaseAmount = "30";
    g_payWorth = 6;
    window->ui.Confirmprepaid->click();
    QVERIFY(waitReplies(qob::MsgAlipayTradpay));
    const standin::Request sent = fixture.service().requestsFor("/orvessa/alipay/tradpay").first();
    QTEST(sent.queryValue("money"), "money");
    QCOMPARE(sent.queryValue("worth"), QString("6"));
    // The own-amount row expects an empty value, so the key is checked as well: the parameter has
    // to be present even when there is nothing to put in it.
    QVERIFY(sent.queryKeys().contains("activityType"));
    QTEST(sent.queryValue("activityType"), "activityType");
    QTEST(sent.queryValue("checkType"), "checkType");
}

void TestBrevantaPayment::linkWithoutCodeOpensNoDialog_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("fail") << Reply::fail(60010, "下单失败") << QStringList{"下单失败"};
    QTest::newRow("no data") << Reply::raw(R"({"status":"success","code":200})", "application/json")
                             << QStringList();
    QTest::newRow("empty link") << Reply::success(QJsonObject{{"codeUrl", ""}}) << QStringList();
    QTest::newRow("broken JSON") << Reply::raw(R"({"status":"success","data":{"codeUrl":"weix)",
                                               "application/json")
                                 << QStringList();
}

void TestBrevantaPayment::linkWithoutCodeOpensNoDialog()
{
    QFETCH(Reply, answer);
    fixture.service().script("/orvessa/wxpay/tradpay", answer);
    chooseTier("wechat");
    // An old link is planted so that the test can see it cleared. If it survived a failed reply, a
    // later dialog could show the code of another payment.
    g_wxPayCode = "weixin://wxpay/bizpayurl?pr=OldOne";
    window->ui.Confirmprepaid->click();
    // The poll runs from the press, before any link has come. The reply without a usable link is
    // what ends it, as the last check shows.
    QVERIFY(balancePolling());
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    QVERIFY(!window->wechatPayDialog);
    QVERIFY(g_wxPayCode.isEmpty());
    QTEST(window->messages, "messages");
    // No payment is on its way, so no later rise may count as this one.
    QVERIFY(!balancePolling());
}

void TestBrevantaPayment::minorsReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("paymentSent");
    QTest::addColumn<int>("page"); // -1: minors' box not shown
    QTest::addColumn<QStringList>("messages");
    // Builds the answer by hand with an outer status and an inner code and error, so that each row
    // can combine them freely, including a failed status around the inner data.
    auto body = [](const char* status, const char* code, const char* error) {
        return QByteArray(R"({"status":")") + status + R"(","data":{"code":")" + code
               + R"(","msg":"已超出限额","error":")" + error + R"("}})";
    };
    QTest::newRow("pass") << body("success", "200", "") << true << -1 << QStringList();
    // A check that itself fails does not block the user: the payment goes out as if it had passed.
    QTest::newRow("failed check still pays") << body("fail", "500", "") << true << -1 << QStringList();
    // With code 205 the error field picks the page of the minors' box: "1" gives page 28 and "2"
    // gives page 29. "3" opens no page and shows no message, and a code that is neither 200 nor
    // 205 shows the answer's msg instead.
    QTest::newRow("under 8") << body("success", "205", "1") << false << 28 << QStringList();
    QTest::newRow("limit reached") << body("success", "205", "2") << false << 29 << QStringList();
    QTest::newRow("other refusal") << body("success", "205", "3") << false << -1 << QStringList();
    QTest::newRow("other code") << body("success", "300", "") << false << -1 << QStringList{"已超出限额"};
}

void TestBrevantaPayment::minorsReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, paymentSent);
    QFETCH(int, page);
    fixture.service().script(kUnderAge, Reply::raw(body, "application/json"));
    chooseTier("wechat");
    window->cardYearConfirm = false;
    window->hide_WCN_box();
    window->ui.Confirmprepaid->click();
    QVERIFY(waitReplies(qob::MsgRechargeCheckUnderAgeMoney));
    if (paymentSent) {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/wxpay/tradpay").size(), 1, 30000);
    } else {
        QVERIFY(fixture.nothingSentTo("/orvessa/wxpay/tradpay"));
    }
    QCOMPARE(balancePolling(), paymentSent);
    QTEST(window->messages, "messages");
    // The dialog may not have been made yet, so it is tested before minorsBox() is called. Rows
    // without a page accept both no box and a hidden one.
    auto* box = window->minorNoticeDialog ? window->minorsBox() : nullptr;
    if (page < 0) {
        QVERIFY(!box || !box->isVisible());
        return;
    }
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->ui->stackedWidget->currentIndex(), page);
    (page == 28 ? box->ui->pushButton_40 : box->ui->pushButton_41)->click();
    // Both pages lead to page 30 through a button of their own, and the button there closes the
    // box.
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 30);
    box->ui->pushButton_44->click();
    QVERIFY(!box->isVisible());
}

void TestBrevantaPayment::periodCardOrderPoll_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("paidNamesOrder"); // false: a bare {"status":"success"}
    const QByteArray wx = "/orvessa/wxpay/limitActivityPay";
    const QByteArray ali = "/orvessa/alipay/limitActivityPay";
    QTest::newRow("wechat, paid naming the order") << "wechat" << wx << 3000 << true;
    QTest::newRow("alipay, paid naming the order") << "alipay" << ali << 1000 << true;
    QTest::newRow("wechat, paid naming no order") << "wechat" << wx << 3000 << false;
    QTest::newRow("alipay, paid naming no order") << "alipay" << ali << 1000 << false;
}

void TestBrevantaPayment::periodCardOrderPoll()
{
    QFETCH(QString, provider);
    QFETCH(QByteArray, path);
    QFETCH(int, interval);
    QFETCH(bool, paidNamesOrder);
    const bool wechat = provider == "wechat";
    auto& service = fixture.service();
    const QString link = wechat ? "weixin://wxpay/bizpayurl?pr=Card77" : "https://qr.alipay.com/card77";
    service.script(path,
                   Reply::success(QJsonObject{{wechat ? "codeUrl" : "qrCode", link}, {"orderNo", "C-77"}}));
    using Order = Reply::Order;
    // Scripted before the press because the order poll starts on its own as soon as the link
    // arrives. A tick that comes before the test takes over finds the order pending and ends
    // nothing.
    service.script(kCardStatus, Reply::orderState(Order::Pending, "C-77"));
    choosePeriodCard(provider);

    window->ui.Confirmprepaid_2->click();
    QVERIFY(!window->payKind);
    QCOMPARE(qob::AsynMgr::instance()->payAmount(), QString("69"));
    QVERIFY(waitReplies(wechat ? qob::MsgWxpayLimitActivityPay : qob::MsgAlipayLimitActivityPay));
    const standin::Request sent = service.requestsFor(path).first();
    QCOMPARE(sent.queryValue("money"), QString("69"));
    // The second card of the offers: offersBody() numbers its types from 2, so the 69 yuan card is
    // type 3.
    QCOMPARE(sent.queryValue("cardType"), QString("3"));
    QDialog* dialog = wechat ? window->wechatPayDialog : window->alipayDialog;
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(sameQr(wechat ? wechatDialog()->ui->label : alipayDialog()->ui->label_3, link));
    QVERIFY(!balancePolling());
    QVERIFY(orderPolling());
    QCOMPARE(g_orderPollTimer->interval(), interval);

    g_orderPollTimer->start(3600000);
    settle(kCardStatus, qob::MsgWxpayCardStatus);
    // The timer may have ticked before it was taken over. Those requests are counted here, and the
    // later checks add the test's own polls to them.
    const int earlierPolls = service.requestsFor(kCardStatus).size();
    // The answers are used up in this order: four single ones, then the held one, then the
    // standing script. The loop below takes the first four and the fifth poll gets the held
    // "paid".
    service.scriptOnce(kCardStatus, Reply::orderState(Order::Pending, "C-77"));
    service.scriptOnce(kCardStatus, Reply::orderState(Order::Paid, "C-76"));
    service.scriptOnce(kCardStatus, Reply::orderState(Order::Broken, "C-77"));
    service.scriptOnce(kCardStatus, Reply::orderState(Order::Failed, "C-77"));
    const Reply paid = Reply::orderState(paidNamesOrder ? Order::Paid : Order::PaidUnnamed, "C-77");
    service.hold(kCardStatus, paid);
    service.script(kCardStatus, paid);
    // Pending, another order paid, broken, failed: none is this purchase.
    for (int poll = 0; poll < 4; ++poll) {
        window->timecycle();
        QVERIFY(waitReplies(qob::MsgWxpayCardStatus));
        QVERIFY(window->messages.isEmpty());
        QVERIFY(orderPolling());
        QVERIFY(dialog->isVisible());
    }
    // A poll answered "paid" but held back: the tick meanwhile asks nothing.
    window->timecycle();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kCardStatus), 1, 30000);
    window->timecycle();
    QVERIFY(fixture.marker());
    // Four polls in the loop and one held make five. The tick sent while that one was open must
    // not add a sixth.
    QCOMPARE(service.requestsFor(kCardStatus).size(), earlierPolls + 5);
    QVERIFY(window->messages.isEmpty());
    QVERIFY(service.release(kCardStatus));
    QVERIFY(waitReplies(qob::MsgWxpayCardStatus));
    QCOMPARE(window->messages, QStringList{"购买成功"});
    QVERIFY(!orderPolling());
    QVERIFY(!dialog->isVisible());
    const auto polls = service.requestsFor(kCardStatus);
    QCOMPARE(polls.size(), earlierPolls + 5);
    for (const standin::Request& poll : polls) {
        // The polls made before the takeover are in this list too, so each poll from the first on
        // has to name the order and carry the session token.
        QCOMPARE(poll.queryValue("orderNo"), QString("C-77"));
        QCOMPARE(poll.header("token"), QByteArray("tok-session-9"));
    }
    // Another success, with no balance redraw between, shows nothing more.
    reply(qob::MsgWxpayCardStatus, paid.body);
    QCOMPARE(window->messages.size(), 1);
    // The purchase makes the window ask for the card offers again. The offers of
    // choosePeriodCard() came without a request, so this is the only one in the list.
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsFor(kCycleCard).size(), 1, 30000);
}

void TestBrevantaPayment::monthCardEndsWithItsPopup()
{
    auto& service = fixture.service();
    window->showCycleCardPage();
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 6);
    QVERIFY(window->ui.radioButton_weixin_3->isChecked());
    QCOMPARE(window->topupPageMode, 1);
    // The tier chosen on the top-up page is not the month card's amount.
    g_payMoney = "50";
    window->ui.checkbottn_5->ticked = true;
    window->ui.Confirmprepaid_3->click();
    QVERIFY(waitReplies(qob::MsgWxpaySignSeviceWxPay));
    const standin::Request sent = service.requestsFor("/orvessa/wxpay/signSeviceWxPay").first();
    QCOMPARE(sent.queryValue("money"), QString("30"));
    QCOMPARE(sent.queryValue("cardCode"), QString("0"));
    QVERIFY(window->wechatPayDialog && window->wechatPayDialog->isVisible());
    // The month card's amount is shown as "30", without the two decimals that a top-up or period
    // card gets.
    QCOMPARE(wechatDialog()->ui->label_5->text(), QString("30"));

    takeOverBalancePoll();
    QVERIFY(pollBalance());
    QVERIFY(window->resultPopups.isEmpty());
    // Whatever the month card credits counts: the card names no amount of coins.
    service.credit(600);
    // The first poll gave 10000 and this one gives 10600. A top-up of 30 yuan would need a rise of
    // 3000, but for the month card a rise of 600 is enough.
    QVERIFY(pollBalance());
    window->timeoutslot3();
    QCOMPARE(window->resultPopups, QList<int>{3});
    QVERIFY(window->messages.isEmpty());
    QVERIFY(!balancePolling());
    QVERIFY(!window->wechatPayDialog->isVisible());
}

void TestBrevantaPayment::closingADialogStopsItsOwnPoll()
{
    auto& service = fixture.service();
    service.script("/orvessa/alipay/signSeviceAliPay",
                   Reply::success(QJsonObject{{"qrCode", "https://qr.alipay.com/month"}}));
    service.script("/orvessa/wxpay/limitActivityPay",
                   Reply::success(QJsonObject{{"codeUrl", "weixin://card"}, {"orderNo", "C-5"}}));
    service.script(kCardStatus, Reply::orderState(Reply::Order::Pending, "C-5"));

    // A month card paid by Alipay, then a period card by WeChat Pay: the
    // period-card press leaves payKind false.
    window->showCycleCardPage();
    window->ui.radioButton_zhifubao_3->setChecked(true);
    window->ui.checkbottn_5->ticked = true;
    window->ui.Confirmprepaid_3->click();
    QVERIFY(waitReplies(qob::MsgAlipaySignSeviceAliPay));
    choosePeriodCard("wechat");
    window->ui.Confirmprepaid_2->click();
    QVERIFY(waitReplies(qob::MsgWxpayLimitActivityPay));
    QVERIFY(!window->payKind);
    // The two kinds of payment are watched side by side, a month card or top-up by the balance and
    // a period card by its order number, so both timers run at once.
    QVERIFY(balancePolling());
    QVERIFY(orderPolling());

    // Closing the period card's dialog asks for the cards; its order is still watched.
    const int cardRequests = service.requestsFor(kCycleCard).size();
    // The close button is looked up by object name and clicked, so the dialog's own closing path
    // runs rather than a plain hide(). The name differs between the dialogs: the Alipay one uses
    // btnMenu_Close3.
    window->wechatPayDialog->findChild<QPushButton*>("btnMenu_Close")->click();
    QVERIFY(!window->wechatPayDialog->isVisible());
    QVERIFY(orderPolling());
    QVERIFY(balancePolling());
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsFor(kCycleCard).size(), cardRequests + 1, 30000);

    // Closing the month card's dialog ends its balance poll whatever payKind says.
    window->alipayDialog->findChild<QPushButton*>("btnMenu_Close3")->click();
    QVERIFY(!window->alipayDialog->isVisible());
    QVERIFY(!balancePolling());
    QVERIFY(orderPolling());
}

void TestBrevantaPayment::logoutStopsEveryPoll()
{
    auto& service = fixture.service();
    service.script("/orvessa/wxpay/tradpay", Reply::success(QJsonObject{{"codeUrl", "weixin://topup"}}));
    service.script("/orvessa/alipay/limitActivityPay",
                   Reply::success(QJsonObject{{"qrCode", "https://qr.alipay.com/c"}, {"orderNo", "C-9"}}));
    chooseTier("wechat");
    window->ui.Confirmprepaid->click();
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    choosePeriodCard("alipay");
    window->ui.Confirmprepaid_2->click();
    QVERIFY(waitReplies(qob::MsgAlipayLimitActivityPay));
    QVERIFY(balancePolling() && orderPolling());
    QVERIFY(window->wechatPayDialog && window->alipayDialog);

    // Account switch: the account drop-down's "切换账号".
    window->on_login_check_Clicked();
    QVERIFY(waitReplies(qob::MsgUserLogout));
    QVERIFY(!balancePolling());
    QVERIFY(!orderPolling());
    // After a log-out the dialogs are gone, not just hidden as they are after closing, so these
    // checks are for null.
    QVERIFY(!window->wechatPayDialog);
    QVERIFY(!window->alipayDialog);
    // Late answers of the gone user open nothing and tell nothing.
    reply(qob::MsgWxpayCardStatus, Reply::orderState(Reply::Order::Paid, "C-9").body);
    reply(qob::MsgWxpayTradpay, Reply::success(QJsonObject{{"codeUrl", "weixin://late"}}).body);
    // A changed balance followed by a tick is what would report a running top-up. After the
    // log-out it must do nothing.
    qob::AsynMgr::instance()->setBalance("999");
    window->timeoutslot3();
    QVERIFY(!window->wechatPayDialog);
    QVERIFY(window->messages.isEmpty());
}

void TestBrevantaPayment::pollsEndAfterTheirLimit()
{
    auto& service = fixture.service();
    service.script("/orvessa/wxpay/tradpay", Reply::success(QJsonObject{{"codeUrl", "weixin://topup"}}));
    service.script("/orvessa/alipay/limitActivityPay",
                   Reply::success(QJsonObject{{"qrCode", "https://qr.alipay.com/c"}, {"orderNo", "C-3"}}));
    chooseTier("wechat");
    window->ui.Confirmprepaid->click();
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    choosePeriodCard("alipay");
    window->ui.Confirmprepaid_2->click();
    QVERIFY(waitReplies(qob::MsgAlipayLimitActivityPay));
    QVERIFY(window->wechatPayDialog->isVisible() && window->alipayDialog->isVisible());

    // Both timers are taken over and the open replies handled before the request counts are read;
    // otherwise a stray tick would change the counts that the end of the test compares.
    g_payResultTimer->start(3600000);
    g_orderPollTimer->start(3600000);
    settle(kBalance, qob::MsgUserBalance);
    settle(kCardStatus, qob::MsgWxpayCardStatus);
    // With a limit of 0 the time allowed is already over, so the next tick of each poll ends it
    // and the test need not wait thirty minutes.
    window->payPolls.limitMs = 0;
    qob::AsynMgr::instance()->setBalance("999");
    const int balanceRequests = service.requestsFor(kBalance).size();
    const int statusRequests = service.requestsFor(kCardStatus).size();
    window->timeoutslot3();
    window->timecycle();
    QVERIFY(!balancePolling());
    QVERIFY(!orderPolling());
    QVERIFY(!window->wechatPayDialog->isVisible());
    QVERIFY(!window->alipayDialog->isVisible());
    // Running out of time is silent. The polls end and the dialogs close, with no message and, as
    // the counts below show, no last request.
    QVERIFY(window->messages.isEmpty());
    QVERIFY(fixture.marker());
    QCOMPARE(service.requestsFor(kBalance).size(), balanceRequests);
    QCOMPARE(service.requestsFor(kCardStatus).size(), statusRequests);
}

void TestBrevantaPayment::lateLinkOfAnEarlierPressOpensNothing_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("firstWechat");
    QTest::addColumn<QString>("firstMoney");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("secondWechat");
    QTest::addColumn<QString>("amount"); // what the second press's dialog shows

    // The first amount is empty where the first press is a card, since press() does not use it
    // there. The expected amounts also show the two formats: "50.00" and "69.00", but "30" for the
    // month card.
    QTest::newRow("month card, then top-up") << int(MonthCard) << true << "" << int(TopUp) << true << "50.00";
    QTest::newRow("top-up, then month card") << int(TopUp) << false << "50" << int(MonthCard) << true << "30";
    QTest::newRow("top-up of 30, then of 50") << int(TopUp) << true << "30" << int(TopUp) << true << "50.00";
    QTest::newRow("period card, then top-up")
        << int(PeriodCard) << false << "" << int(TopUp) << true << "50.00";
    QTest::newRow("top-up, then period card")
        << int(TopUp) << true << "50" << int(PeriodCard) << true << "69.00";
}

// The earlier press's link is held back until the later press's dialog is
// open; then it arrives and must neither replace that dialog nor change what
// its result is taken from.
void TestBrevantaPayment::lateLinkOfAnEarlierPressOpensNothing()
{
    QFETCH(int, first);
    QFETCH(bool, firstWechat);
    QFETCH(QString, firstMoney);
    QFETCH(int, second);
    QFETCH(bool, secondWechat);
    QFETCH(QString, amount);
    auto& service = fixture.service();
    const QString earlyLink =
        firstWechat ? "weixin://wxpay/bizpayurl?pr=Early1" : "https://qr.alipay.com/early1";
    const QString link = secondWechat ? "weixin://wxpay/bizpayurl?pr=Later2" : "https://qr.alipay.com/later2";
    // In the row with two WeChat Pay top-ups both presses use the same path. The held reply then
    // answers the first request and the scripted one the second.
    service.hold(linkPath(first, firstWechat), linkReply(first, firstWechat, earlyLink, "EARLY-1"));
    service.script(linkPath(second, secondWechat), linkReply(second, secondWechat, link, "LATER-2"));
    service.script(kCardStatus, Reply::orderState(Reply::Order::Pending, "LATER-2"));

    press(first, firstWechat, firstMoney);
    // Waits until the first request has reached the service and taken the held reply. Without this
    // the second press could get it instead, and the test would check the wrong order.
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(linkPath(first, firstWechat)), 1, 30000);
    press(second, secondWechat);
    QVERIFY(waitReplies(linkCategory(second, secondWechat)));
    QDialog* shown = dialogOf(secondWechat);
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(amountOf(secondWechat), amount);

    QVERIFY(service.release(linkPath(first, firstWechat)));
    QVERIFY(waitReplies(linkCategory(first, firstWechat)));
    QCOMPARE(dialogOf(secondWechat), shown);
    QVERIFY(shown->isVisible());
    QVERIFY(sameQr(qrOf(secondWechat), link));
    QCOMPARE(amountOf(secondWechat), amount);
    // With one provider for both presses the dialog is the one already checked above. With two,
    // the earlier press must not have opened its own.
    if (firstWechat != secondWechat)
        QVERIFY(!dialogOf(firstWechat));
    QCOMPARE(secondWechat ? g_wxPayCode : g_aliPayCode, link);
    QVERIFY((firstWechat ? g_wxPayCode : g_aliPayCode) != earlyLink);
    QVERIFY(window->messages.isEmpty());

    if (second == PeriodCard) {
        // The order number has to be that of the later press. Had the late link replaced it, the
        // poll below would ask for EARLY-1 and the paid answer for LATER-2 would not count.
        QCOMPARE(window->orderNo, QString("LATER-2"));
        QVERIFY(!balancePolling());
        g_orderPollTimer->start(3600000);
        settle(kCardStatus, qob::MsgWxpayCardStatus);
        service.script(kCardStatus, Reply::orderState(Reply::Order::Paid, "LATER-2"));
        window->timecycle();
        QVERIFY(waitReplies(qob::MsgWxpayCardStatus));
        QCOMPARE(window->messages, QStringList{"购买成功"});
        QVERIFY(window->resultPopups.isEmpty());
        QVERIFY(!shown->isVisible());
        return;
    }
    // A late period-card link brings an order number with it. It must not be stored, nor start an
    // order poll beside the top-up that is now watched.
    QVERIFY(window->orderNo.isEmpty());
    QVERIFY(!orderPolling());
    // The later payment is made: the balance rises by what it costs.
    takeOverBalancePoll();
    QVERIFY(pollBalance());
    // The credits are exactly the prices at 100 coins to the yuan: 5000 for the top-up of 50 and
    // 3000 for the month card of 30.
    service.credit(second == TopUp ? 5000 : 3000);
    QVERIFY(pollBalance());
    window->timeoutslot3();
    if (second == TopUp) {
        QCOMPARE(window->messages, QStringList{"充值成功"});
        QVERIFY(window->resultPopups.isEmpty());
    } else {
        QVERIFY(window->messages.isEmpty());
        QCOMPARE(window->resultPopups, QList<int>{3});
    }
    QVERIFY(!shown->isVisible());
}

void TestBrevantaPayment::earlierCreditIsNotTheNewTopUp_data()
{
    QTest::addColumn<QString>("firstMoney");
    QTest::addColumn<QString>("secondMoney");
    // When the first top-up's credit shows: "before" the second top-up's
    // first balance reply, or "after" it. "late, old" and "late, credited": a
    // balance request of the first top-up is answered only after the second
    // press, with the balance before or after the first credit.
    QTest::addColumn<QString>("credit");

    QTest::newRow("credit before the new baseline") << "50"
                                                    << "30"
                                                    << "before";
    QTest::newRow("credit after the new baseline, smaller than the new top-up") << "30"
                                                                                << "50"
                                                                                << "after";
    QTest::newRow("late answer without the credit, credit larger than the new top-up") << "50"
                                                                                       << "30"
                                                                                       << "late, old";
    QTest::newRow("late answer with the credit, credit larger than the new top-up") << "50"
                                                                                    << "30"
                                                                                    << "late, credited";
}

// A first top-up is paid, but its dialog is closed before the credit shows;
// a second top-up is pressed and never paid. The first one's credit must not
// be reported as the second one's payment.
void TestBrevantaPayment::earlierCreditIsNotTheNewTopUp()
{
    QFETCH(QString, firstMoney);
    QFETCH(QString, secondMoney);
    QFETCH(QString, credit);
    auto& service = fixture.service();
    service.script("/orvessa/wxpay/tradpay", linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=T1", ""));
    // One yuan is 100 coins, so a first top-up of "50" is credited with 5000.
    const qint64 firstCoins = firstMoney.toInt() * 100;
    const qint64 secondCoins = secondMoney.toInt() * 100;

    press(TopUp, true, firstMoney);
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    takeOverBalancePoll();
    const bool late = credit.startsWith("late");
    if (late) {
        // The held answer is fixed before the credit lands. For a first top-up of 50 it says 10000
        // in the "late, old" row and 15000 in the "late, credited" row.
        const qint64 answered = service.balance() + (credit == "late, credited" ? firstCoins : 0);
        service.hold(kBalance, Reply::success(double(answered)));
        window->timeoutslot3();
        QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kBalance), 1, 30000);
    }
    window->wechatPayDialog->findChild<QPushButton*>("btnMenu_Close")->click();
    QVERIFY(!balancePolling());
    QVERIFY(fixture.marker());
    if (credit != "after")
        service.credit(firstCoins); // the first payment lands

    press(TopUp, true, secondMoney);
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    QCOMPARE(wechatDialog()->ui->label_5->text(), secondMoney + ".00");
    // In the "late, old" row this answer says 10000 while the account already holds 15000. Taken
    // as the new top-up's starting point, it would make the next poll look like a rise of 5000,
    // enough for the 30 yuan now pressed.
    if (late) {
        QVERIFY(service.release(kBalance));
        QVERIFY(waitReplies(qob::MsgUserBalance));
    }
    takeOverBalancePoll();
    QVERIFY(pollBalance());
    // In this row the second payment starts from 10000 and the first one's 3000 coins arrive
    // afterwards. They fall short of the 5000 that a top-up of 50 needs, so the poll goes on.
    if (credit == "after")
        service.credit(firstCoins);
    for (int poll = 0; poll < 3; ++poll) {
        QVERIFY(window->messages.isEmpty());
        QVERIFY(pollBalance());
    }
    QVERIFY(window->messages.isEmpty());
    QVERIFY(balancePolling());
    QVERIFY(window->wechatPayDialog->isVisible());

    // The second top-up paid after all: now it is reported, once.
    service.credit(secondCoins);
    QVERIFY(pollBalance());
    // The rise that counts here is the second payment's own credit, on top of the first one's. The
    // tick after it is there to catch a repeated message.
    window->timeoutslot3();
    QCOMPARE(window->messages, QStringList{"充值成功"});
    window->timeoutslot3();
    QCOMPARE(window->messages.size(), 1);
}

void TestBrevantaPayment::verificationCountsForItsOwnAmount_data()
{
    QTest::addColumn<bool>("earlierAnswersFirst");
    QTest::newRow("the earlier amount's answer arrives last") << false;
    QTest::newRow("the earlier amount's answer arrives first") << true;
}

// Points are used; 50 is chosen and its verification is held, then 100 at
// once. Whatever order the answers take, the page, the minors' check and the
// QR dialog show what points take off 100, and 100 is what is charged.
void TestBrevantaPayment::verificationCountsForItsOwnAmount()
{
    QFETCH(bool, earlierAnswersFirst);
    auto& service = fixture.service();
    service.script("/orvessa/wxpay/tradpay", linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=P100", ""));
    // Held answers are given to requests in the order they were set, so this one belongs to 50
    // (450 points, 45.50 to pay) and the next to 100 (550 points, 94.50 to pay).
    service.hold(kVerification, Reply::success(deduction(450, 4.5, 45.5)));
    service.hold(kVerification, Reply::success(deduction(550, 5.5, 94.5)));
    Ui_BrevantaClass& ui = window->ui;
    window->userPoints = 1000;
    window->cardYearConfirm = false;
    chooseTier("wechat", "50");
    ui.radioButton_50->setChecked(true);
    ui.checkbottn_2->ticked = true;
    window->usePointsState = true;
    window->userInfo["g_szChargMoneyDate"] = "0";
    window->timeoutslot();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kVerification), 1, 30000);

    ui.radioButton_100->setChecked(true);
    g_payMoney = "100";
    g_payBaseAmount = "100";
    // timeoutslot() is the page's amount watch, called by hand. It notices the new amount and asks
    // a second verification while the first is still open.
    window->timeoutslot();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kVerification), 2, 30000);
    const auto asked = service.requestsFor(kVerification);
    QCOMPARE(asked.at(0).queryValue("money"), QString("50"));
    QCOMPARE(asked.at(1).queryValue("money"), QString("100"));
    // Until 100's answer comes, nothing taken off 50 is shown for 100.
    QCOMPARE(ui.money_2->text(), QString("100"));
    QVERIFY(ui.widget_16->isHidden());

    // The index picks among the held answers: 0 is that for 50, 1 that for 100. The later release
    // without an index hands out the one that is left.
    QVERIFY(service.release(kVerification, earlierAnswersFirst ? 0 : 1));
    QVERIFY(waitReplies(qob::MsgRechargeVerification));
    // With the answer for 50 in first, the page must look as if nothing had come. In the other row
    // the result for 100 is already on the page and the late answer for 50 must not replace it.
    if (earlierAnswersFirst) {
        QCOMPARE(ui.money_2->text(), QString("100"));
        QVERIFY(ui.widget_16->isHidden());
    }
    QVERIFY(service.release(kVerification));
    QVERIFY(waitReplies(qob::MsgRechargeVerification));
    QCOMPARE(ui.money_2->text(), QString("94.50"));
    QCOMPARE(ui.label_42->text(), QString("5.50"));
    QCOMPARE(ui.label_39->text(), QString("550"));
    QVERIFY(!ui.widget_16->isHidden());
    QCOMPARE(qob::AsynMgr::instance()->payAmount(), QString("94.50"));
    window->timeoutslot();

    ui.Confirmprepaid->click();
    QVERIFY(waitReplies(qob::MsgRechargeCheckUnderAgeMoney));
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    // The two requests carry different amounts on purpose: the check is asked about the 94.50 to
    // be paid, while the charge names the price of 100 and leaves the points to checkType.
    QCOMPARE(service.requestsFor(kUnderAge).first().queryValue("money"), QString("94.50"));
    const standin::Request charged = service.requestsFor("/orvessa/wxpay/tradpay").first();
    QCOMPARE(charged.queryValue("money"), QString("100"));
    QCOMPARE(charged.queryValue("checkType"), QString("1"));
    QCOMPARE(wechatDialog()->ui->label_5->text(), QString("94.50"));
    // The answer for 100 was already there at the press, so the press used it and asked for no
    // third verification.
    QCOMPARE(service.requestsFor(kVerification).size(), 2);
    // init() does not touch the points box, so the test unticks it; left ticked, it could bring
    // points into a later test.
    ui.checkbottn_2->ticked = false;
}

// An order-state answer to a poll of the previous order names no order: it is
// not the new order's result.
void TestBrevantaPayment::orderStateOfAnEarlierOrderIgnored()
{
    auto& service = fixture.service();
    using Order = Reply::Order;
    service.script(linkPath(PeriodCard, true), linkReply(PeriodCard, true, "weixin://card/first", "C-1"));
    press(PeriodCard, true);
    QVERIFY(waitReplies(qob::MsgWxpayLimitActivityPay));
    g_orderPollTimer->start(3600000);
    settle(kCardStatus, qob::MsgWxpayCardStatus);
    // An answer without an order number can be matched only by the request it answers. It is asked
    // for C-1 here and let go after C-2 has become the current order.
    service.hold(kCardStatus, Reply::orderState(Order::PaidUnnamed, "C-1"));
    window->timecycle();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kCardStatus), 1, 30000);

    service.script(linkPath(PeriodCard, true), linkReply(PeriodCard, true, "weixin://card/second", "C-2"));
    service.script(kCardStatus, Reply::orderState(Order::Pending, "C-2"));
    press(PeriodCard, true);
    QVERIFY(waitReplies(qob::MsgWxpayLimitActivityPay));
    QCOMPARE(window->orderNo, QString("C-2"));
    // The timer is slowed without settle(), because the poll for C-1 is still held and the counts
    // could not match yet.
    g_orderPollTimer->start(3600000);
    QVERIFY(service.release(kCardStatus));
    QVERIFY(waitReplies(qob::MsgWxpayCardStatus));
    QVERIFY(window->messages.isEmpty());
    QVERIFY(orderPolling());
    QVERIFY(window->wechatPayDialog->isVisible());

    // The same unnamed "paid" does count when it answers a poll for C-2, so what was refused above
    // was its origin and not its form.
    service.script(kCardStatus, Reply::orderState(Order::PaidUnnamed, "C-2"));
    window->timecycle();
    QVERIFY(waitReplies(qob::MsgWxpayCardStatus));
    QCOMPARE(window->messages, QStringList{"购买成功"});
    QCOMPARE(service.requestsFor(kCardStatus).last().queryValue("orderNo"), QString("C-2"));
}

void TestBrevantaPayment::lateMinorsCheckOfAnEarlierPressSendsNothing_data()
{
    QTest::addColumn<int>("first");
    QTest::newRow("month card, then top-up") << int(MonthCard);
    QTest::newRow("top-up, then top-up") << int(TopUp);
}

// The earlier press's minors' check passes only after the later press has
// paid its way to a QR dialog: no second payment follows it.
void TestBrevantaPayment::lateMinorsCheckOfAnEarlierPressSendsNothing()
{
    QFETCH(int, first);
    auto& service = fixture.service();
    service.hold(kUnderAge, Reply::success(QJsonObject{{"code", "200"}, {"msg", "允许充值"}, {"error", ""}}));
    service.script("/orvessa/wxpay/tradpay",
                   linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=Second", ""));
    window->cardYearConfirm = false;
    press(first, true, "30");
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kUnderAge), 1, 30000);
    press(TopUp, true, "50");
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    QDialog* shown = window->wechatPayDialog;
    QVERIFY(shown && shown->isVisible());

    QVERIFY(service.release(kUnderAge));
    QVERIFY(waitReplies(qob::MsgRechargeCheckUnderAgeMoney));
    QVERIFY(fixture.nothingSentTo("/orvessa/wxpay/signSeviceWxPay"));
    // Covers the row with two top-ups, where both presses would pay on this path: a second request
    // would be the earlier press paying after all. The check above covers the month card, which
    // has a path of its own.
    QCOMPARE(service.requestsFor("/orvessa/wxpay/tradpay").size(), 1);
    QCOMPARE(window->wechatPayDialog.data(), shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(wechatDialog()->ui->label_5->text(), QString("50.00"));
    QVERIFY(window->messages.isEmpty());
}

void TestBrevantaPayment::choiceChangedMeanwhilePaysWhatWasPressed_data()
{
    QTest::addColumn<QByteArray>("held");
    QTest::newRow("while the minors' check is asked") << kUnderAge;
    QTest::newRow("while the link is asked") << QByteArray("/orvessa/wxpay/tradpay");
}

// 50 is pressed; before the answer comes the user picks 100 on the page that
// is still usable. The minors' check, the charge and the QR dialog are all
// the 50 that was pressed.
void TestBrevantaPayment::choiceChangedMeanwhilePaysWhatWasPressed()
{
    QFETCH(QByteArray, held);
    auto& service = fixture.service();
    const QString link = "weixin://wxpay/bizpayurl?pr=Fifty";
    service.script("/orvessa/wxpay/tradpay", linkReply(TopUp, true, link, ""));
    // When the link is the held request, the held reply answers it before the scripted one. When
    // the check is held, the scripted link answers the payment that follows.
    service.hold(held, held == kUnderAge
                           ? Reply::success(QJsonObject{{"code", "200"}, {"msg", "允许充值"}, {"error", ""}})
                           : linkReply(TopUp, true, link, ""));
    window->cardYearConfirm = held != kUnderAge;
    press(TopUp, true, "50");
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(held), 1, 30000);

    // Changes everything a click on the 100 tier would leave behind, the button, both amounts and
    // the amount kept in AsynMgr, so that reading any of them late would show up as 100.
    window->ui.radioButton_100->setChecked(true);
    g_payMoney = "100";
    g_payBaseAmount = "100";
    qob::AsynMgr::instance()->setPayAmount("100");
    QVERIFY(service.release(held));
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    // The check is asked in one of the two rows only; in the other the request list is empty and
    // has no first entry.
    if (held == kUnderAge)
        QCOMPARE(service.requestsFor(kUnderAge).first().queryValue("money"), QString("50"));
    QCOMPARE(service.requestsFor("/orvessa/wxpay/tradpay").first().queryValue("money"), QString("50"));
    QVERIFY(window->wechatPayDialog && window->wechatPayDialog->isVisible());
    QCOMPARE(wechatDialog()->ui->label_5->text(), QString("50.00"));
    QVERIFY(sameQr(wechatDialog()->ui->label, link));
}

void TestBrevantaPayment::replyFromBeforeALogOutOpensNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("minorsCheck");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<qob::MessageCatetory>("category");
    QTest::newRow("top-up link") << int(TopUp) << false << QByteArray("/orvessa/wxpay/tradpay")
                                 << qob::MsgWxpayTradpay;
    QTest::newRow("period-card link")
        << int(PeriodCard) << false << QByteArray("/orvessa/wxpay/limitActivityPay")
        << qob::MsgWxpayLimitActivityPay;
    QTest::newRow("month-card link") << int(MonthCard) << false
                                     << QByteArray("/orvessa/wxpay/signSeviceWxPay")
                                     << qob::MsgWxpaySignSeviceWxPay;
    QTest::newRow("top-up minors' check")
        << int(TopUp) << true << kUnderAge << qob::MsgRechargeCheckUnderAgeMoney;
    QTest::newRow("month-card minors' check")
        << int(MonthCard) << true << kUnderAge << qob::MsgRechargeCheckUnderAgeMoney;
}

// A press's answer is held while the user switches account and another user
// logs in; when it comes, it opens nothing for the new user and sends nothing.
void TestBrevantaPayment::replyFromBeforeALogOutOpensNothing()
{
    QFETCH(int, button);
    QFETCH(bool, minorsCheck);
    QFETCH(QByteArray, held);
    QFETCH(qob::MessageCatetory, category);
    auto& service = fixture.service();
    const Reply answer =
        held == kUnderAge ? Reply::success(QJsonObject{{"code", "200"}, {"msg", "允许充值"}, {"error", ""}})
                          : linkReply(button, true, "weixin://wxpay/bizpayurl?pr=Gone", "GONE-1");
    service.hold(held, answer);
    window->cardYearConfirm = !minorsCheck;
    press(button, true);
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(held), 1, 30000);

    // The account drop-down's "切换账号", then another user signs in.
    window->on_login_check_Clicked();
    QVERIFY(waitReplies(qob::MsgUserLogout));
    // The sign-in is imitated by setting the state directly. Both tokens change, so requests of
    // the new user can be told from those of the old one.
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setSessionToken("tok-session-other");
    window->userInfo["token"] = "tok-login-other";
    window->cardYearConfirm = true;
    QVERIFY(fixture.marker());
    // Taken after the log-out and just before the release, so the comparison further down shows
    // whether the late answer caused a new payment request.
    const int sent = payRequests().size();

    QVERIFY(service.release(held));
    QVERIFY(waitReplies(category));
    QVERIFY(!window->wechatPayDialog);
    QVERIFY(!window->alipayDialog);
    QVERIFY(g_wxPayCode.isEmpty());
    QVERIFY(window->orderNo.isEmpty());
    QVERIFY(!balancePolling());
    QVERIFY(!orderPolling());
    QVERIFY(window->messages.isEmpty());
    QVERIFY(window->resultPopups.isEmpty());
    QVERIFY(fixture.marker());
    QCOMPARE(payRequests().size(), sent);

    // The new user's own payment is not held up by the old answer.
    service.script("/orvessa/wxpay/tradpay", linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=New", ""));
    // A press that is still waiting for the old answer would block this one or send the old token.
    // The new user's payment has to go out at once under "tok-login-other".
    press(TopUp, true);
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    QVERIFY(window->wechatPayDialog && window->wechatPayDialog->isVisible());
    QCOMPARE(service.requestsFor("/orvessa/wxpay/tradpay").last().header("token"),
             QByteArray("tok-login-other"));
}

void TestBrevantaPayment::sessionChargesDuringThePoll_data()
{
    QTest::addColumn<int>("button");
    // What happens once the poll has its baseline, in order: "charge" the
    // session's periodic charge answered, "credit" the payment lands,
    // "poll" a tick answered, "held poll" a tick whose answer the service
    // made before the next charge but hands out after it.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("paid");
    // Each charge takes 8 coins. Here 10000 drops to 9992 and rises to 14992 with the credit,
    // which is 4992 above the starting point and short of 5000. The payment is found only if the
    // charge is taken into account.
    QTest::newRow("a charge, then the credit")
        << int(TopUp) << QStringList{"charge", "credit", "poll"} << true;
    QTest::newRow("the credit, then a charge before the next tick")
        << int(TopUp) << QStringList{"credit", "charge", "poll"} << true;
    QTest::newRow("charges before and after the credit")
        << int(TopUp) << QStringList{"charge", "poll", "credit", "charge", "poll", "charge"} << true;
    QTest::newRow("charges and no payment")
        << int(MonthCard) << QStringList{"charge", "poll", "charge", "poll"} << false;
    // The held answer says 10000, from before the charge that leaves 9992. Read as news after the
    // charge, it would look like a rise of 8 coins, and for a month card any rise counts as paid.
    QTest::newRow("a tick's answer overtaken by a charge")
        << int(MonthCard) << QStringList{"held poll", "charge", "release", "poll"} << false;
    QTest::newRow("the month card paid between two charges")
        << int(MonthCard) << QStringList{"charge", "credit", "charge", "poll"} << true;
}

// A top-up or month card paid while a session runs: the session's charges,
// before or after the credit, neither hide the payment nor make one up.
void TestBrevantaPayment::sessionChargesDuringThePoll()
{
    QFETCH(int, button);
    QFETCH(QStringList, events);
    QFETCH(bool, paid);
    auto& service = fixture.service();
    // The bill begins before the press, so its first charge is already part of the 10000 the
    // payment starts from.
    QVERIFY(!beginBill().isEmpty());
    QCOMPARE(service.balance(), qint64(10000));
    service.script(linkPath(button, true),
                   linkReply(button, true, "weixin://wxpay/bizpayurl?pr=InSession", ""));
    press(button, true, "50");
    QVERIFY(waitReplies(linkCategory(button, true)));
    takeOverBalancePoll();
    QVERIFY(pollBalance());

    for (const QString& event : events) {
        if (event == "charge") {
            QVERIFY(charge());
        } else if (event == "credit") {
            // The top-up needs its full price of 5000 coins, while 600 is an arbitrary credit that
            // is enough for the month card.
            service.credit(button == TopUp ? 5000 : 600);
        } else if (event == "poll") {
            // A tick that tells the payment ends the poll; one after it asks nothing.
            const bool polling = balancePolling();
            window->timeoutslot3();
            QVERIFY(!polling || waitReplies(qob::MsgUserBalance));
        } else if (event == "held poll") {
            // The amount is fixed at this moment, so a charge made before the release leaves the
            // held answer out of date.
            service.hold(kBalance, Reply::success(double(service.balance())));
            window->timeoutslot3();
            QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kBalance), 1, 30000);
        } else if (event == "release") {
            QVERIFY(service.release(kBalance));
            QVERIFY(waitReplies(qob::MsgUserBalance));
        }
        // A tick after a reply that shows the payment tells it.
        if (!paid) {
            QVERIFY(window->messages.isEmpty());
            QVERIFY(window->resultPopups.isEmpty());
        }
    }
    // The first tick reports a payment that the last reply has shown; the second must add nothing,
    // which the comparison with a single entry proves.
    window->timeoutslot3();
    window->timeoutslot3();
    if (!paid) {
        QVERIFY(window->messages.isEmpty());
        QVERIFY(window->resultPopups.isEmpty());
        QVERIFY(balancePolling());
        // Paid after all: told once.
        service.credit(600);
        QVERIFY(charge());
        QVERIFY(pollBalance());
        window->timeoutslot3();
        window->timeoutslot3();
    }
    if (button == TopUp) {
        QCOMPARE(window->messages, QStringList{"充值成功"});
        QVERIFY(window->resultPopups.isEmpty());
    } else {
        QVERIFY(window->messages.isEmpty());
        QCOMPARE(window->resultPopups, QList<int>{3});
    }
    QVERIFY(!balancePolling());
    QVERIFY(!window->wechatPayDialog->isVisible());
    // The bill number stays in AsynMgr and init() does not clear it, so the test ends its session
    // here.
    qob::AsynMgr::instance()->setBillNo(QString());
}

// A balance asked for by the user who has gone answers after another user
// signed in and pressed a top-up: it shows nowhere and pays for nothing.
void TestBrevantaPayment::balanceOfTheGoneUserChangesNothing()
{
    auto& service = fixture.service();
    service.script(kTradePay, linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=UserA", ""));
    press(TopUp, true);
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    takeOverBalancePoll();
    // A balance far above that of the next user, so that a mix-up cannot be missed: from 1000 to
    // 90000 would be a rise of 89000, well over the 5000 a top-up of 50 needs.
    service.hold(kBalance, Reply::success(90000.0));
    window->timeoutslot3();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kBalance), 1, 30000);

    // "切换账号", and user B signs in by phone with 1000 coins.
    window->on_login_check_Clicked();
    QVERIFY(waitReplies(qob::MsgUserLogout));
    service.setBalance(1000);
    // This login goes through the window's own reply handling, which then asks for the user's
    // information and balance. The two waits below follow those requests.
    reply(qob::MsgUserLoginPhone, R"({"status":"success","code":200,"message":"ok","data":"tok-login-b"})");
    QVERIFY(waitReplies(qob::MsgUserInfo));
    QVERIFY(waitReplies(qob::MsgUserBalance));
    QCOMPARE(qob::AsynMgr::instance()->balance(), QString("1000"));
    window->cardYearConfirm = true;
    service.script(kTradePay, linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=UserB", ""));
    press(TopUp, true);
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    QVERIFY(balancePolling());
    // Set directly instead of through takeOverBalancePoll(), since its settle() would wait for the
    // balance reply that is still held.
    g_payResultTimer->start(3600000);
    QVERIFY(pollBalance());
    // The new payment must have its own starting point before the old answer is let go; otherwise
    // the test would not show that the answer leaves that point alone.
    QVERIFY(window->payPolls.baselineFresh());

    QVERIFY(service.release(kBalance));
    QVERIFY(waitReplies(qob::MsgUserBalance));
    QCOMPARE(qob::AsynMgr::instance()->balance(), QString("1000"));
    QCOMPARE(window->ui.label_24->text(), QString("1000"));
    // Polled once more after the stray answer: the service still says 1000, and the tick that
    // follows has to find no payment.
    QVERIFY(pollBalance());
    window->timeoutslot3();
    QVERIFY(window->messages.isEmpty());
    QVERIFY(balancePolling());
    QVERIFY(window->wechatPayDialog->isVisible());
    QCOMPARE(service.requestsFor(kTradePay).last().header("token"), QByteArray("tok-login-b"));
}

void TestBrevantaPayment::laterPressClosesTheDialogItReplaces_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("firstWechat");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("minorsCheck"); // of the second press
    QTest::addColumn<bool>("closed");
    QTest::newRow("month card, then a top-up") << int(MonthCard) << false << int(TopUp) << false << true;
    QTest::newRow("month card, then a top-up after the minors' check")
        << int(MonthCard) << false << int(TopUp) << true << true;
    QTest::newRow("top-up, then the month card") << int(TopUp) << false << int(MonthCard) << false << true;
    QTest::newRow("top-up, then a top-up") << int(TopUp) << false << int(TopUp) << false << true;
    QTest::newRow("period card, then a period card")
        << int(PeriodCard) << false << int(PeriodCard) << false << true;
    // Its own order number still tells a period card's result.
    QTest::newRow("period card, then a top-up") << int(PeriodCard) << false << int(TopUp) << false << false;
}

// A QR dialog open while a later press starts another payment of the same
// kind: the earlier one closes, as its result is no longer watched. The later
// press's provider is WeChat Pay, the earlier one's Alipay.
void TestBrevantaPayment::laterPressClosesTheDialogItReplaces()
{
    QFETCH(int, first);
    QFETCH(bool, firstWechat);
    QFETCH(int, second);
    QFETCH(bool, minorsCheck);
    QFETCH(bool, closed);
    auto& service = fixture.service();
    service.script(linkPath(first, firstWechat),
                   linkReply(first, firstWechat, "https://qr.alipay.com/first", "F-1"));
    service.script(linkPath(second, true),
                   linkReply(second, true, "weixin://wxpay/bizpayurl?pr=Second", "S-2"));
    service.script(kCardStatus, Reply::orderState(Reply::Order::Pending, "F-1"));
    press(first, firstWechat, "30");
    QVERIFY(waitReplies(linkCategory(first, firstWechat)));
    QDialog* earlier = dialogOf(firstWechat);
    QVERIFY(earlier && earlier->isVisible());

    if (minorsCheck) {
        // Set after the first press, so that press needed no check and its dialog is open when the
        // second one has to wait.
        window->cardYearConfirm = false;
        service.hold(kUnderAge,
                     Reply::success(QJsonObject{{"code", "200"}, {"msg", "允许充值"}, {"error", ""}}));
    }
    press(second, true, "10");
    if (minorsCheck) {
        QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kUnderAge), 1, 30000);
        // Replaced from the press on: nothing may be paid meanwhile.
        QVERIFY(!earlier->isVisible());
        QVERIFY(service.release(kUnderAge));
    }
    QVERIFY(waitReplies(linkCategory(second, true)));
    QVERIFY(window->wechatPayDialog && window->wechatPayDialog->isVisible());
    // dialogOf() is asked first because the earlier dialog may have been deleted by now, and then
    // the raw pointer must not be used.
    QCOMPARE(dialogOf(firstWechat) && earlier->isVisible(), !closed);
    if (closed)
        return;

    // The period card still ends with its own order.
    g_orderPollTimer->start(3600000);
    settle(kCardStatus, qob::MsgWxpayCardStatus);
    service.script(kCardStatus, Reply::orderState(Reply::Order::Paid, "F-1"));
    window->timecycle();
    QVERIFY(waitReplies(qob::MsgWxpayCardStatus));
    QCOMPARE(window->messages, QStringList{"购买成功"});
    QVERIFY(!earlier->isVisible());
    QVERIFY(window->wechatPayDialog->isVisible());
    // The period card's end leaves the top-up alone: its dialog stays open and its balance is
    // still polled.
    QVERIFY(balancePolling());
}

void TestBrevantaPayment::tierPressedJustBeforeShowsWhatIsCharged_data()
{
    QTest::addColumn<bool>("wechat");
    QTest::addColumn<bool>("watchRanBetween");
    QTest::newRow("WeChat, pay in the same turn") << true << false;
    QTest::newRow("Alipay, pay in the same turn") << false << false;
    QTest::newRow("WeChat, the amount watch ran between") << true << true;
}

// A tier is pressed on the page and the pay button follows before the 50 ms
// amount watch has run: the QR dialog shows the tier that is charged, not
// the tier chosen before it.
void TestBrevantaPayment::tierPressedJustBeforeShowsWhatIsCharged()
{
    QFETCH(bool, wechat);
    QFETCH(bool, watchRanBetween);
    Ui_BrevantaClass& ui = window->ui;
    // Without a verified name on_pushTopup() opens the real-name reminder and not the top-up page,
    // as verifiedUserTopsUp() shows.
    qob::AsynMgr::instance()->setRealNameVerified(true);
    window->on_pushTopup(false);
    // The offers reply chooses the first tier; the press comes after it.
    QVERIFY(waitReplies(qob::MsgRechargeGift));
    // Waits until the amount watch has taken over the first tier's price. That makes it the old
    // amount that must not appear in the dialog later.
    QTRY_VERIFY_WITH_TIMEOUT(qob::AsynMgr::instance()->payAmount() == ui.radioButton_30->displayPrice(),
                             30000);
    const QString price = ui.radioButton_100->displayPrice();
    // The two tiers need different prices, or a dialog showing the wrong one would go unnoticed.
    QVERIFY(!price.isEmpty() && price != ui.radioButton_30->displayPrice());

    QTest::mouseClick(ui.radioButton_100, Qt::LeftButton);
    if (watchRanBetween)
        window->timeoutslot();
    (wechat ? ui.radioButton_weixin : ui.radioButton_zhifubao)->click();
    ui.checkbottn->ticked = true;
    ui.checkbottn_2->ticked = false;
    ui.Confirmprepaid->click();
    QVERIFY(waitReplies(wechat ? qob::MsgWxpayTradpay : qob::MsgAlipayTradpay));
    QTRY_VERIFY_WITH_TIMEOUT(dialogOf(wechat) && dialogOf(wechat)->isVisible(), 30000);
    const QList<standin::Request> paid = fixture.service().requestsFor(kPayPaths[wechat ? 0 : 1]);
    QCOMPARE(paid.size(), 1);
    // The charge names the tier's priceText(), while the dialog shows its displayPrice(), the
    // price on the page. The two can differ, so each is compared with its own source.
    QCOMPARE(paid.first().queryValue("money"), ui.radioButton_100->priceText());
    // The dialog gives whole amounts two decimals, so a price of "90" is expected as "90.00" and
    // one that already has a point is left as it is.
    const QString shown = price.contains(QLatin1Char('.')) ? price : price + QStringLiteral(".00");
    QCOMPARE(amountOf(wechat), shown);
}

void TestBrevantaPayment::pressWaitsForItsPointsVerification_data()
{
    QTest::addColumn<bool>("askedBeforeThePress");
    QTest::addColumn<bool>("minorsCheck");
    QTest::addColumn<bool>("choiceChanged");
    QTest::newRow("verification on its way") << true << false << false;
    QTest::newRow("box ticked within the watch's last tick") << false << false << false;
    QTest::newRow("with the minors' check") << true << true << false;
    QTest::newRow("another amount chosen while it waits") << true << false << true;
}

// 100 with points is pressed while what points take off 100 is still being
// asked: nothing is charged until the answer, and then the QR dialog shows
// the amount that charge asks for.
void TestBrevantaPayment::pressWaitsForItsPointsVerification()
{
    QFETCH(bool, askedBeforeThePress);
    QFETCH(bool, minorsCheck);
    QFETCH(bool, choiceChanged);
    auto& service = fixture.service();
    service.script(kTradePay, linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=P100", ""));
    // The first verification, asked for 100, gets this held answer. One asked later for 50 gets
    // the scripted 45.50, which must not reach the payment already pressed.
    service.hold(kVerification, Reply::success(deduction(550, 5.5, 94.5)));
    service.script(kVerification, Reply::success(deduction(450, 4.5, 45.5)));
    Ui_BrevantaClass& ui = window->ui;
    window->userPoints = 1000;
    window->cardYearConfirm = !minorsCheck;
    chooseTier("wechat", "100");
    ui.radioButton_100->setChecked(true);
    window->usePointsState = false;
    ui.checkbottn_2->ticked = true;
    // In the other row the watch has not run since the box was ticked, so the press itself has to
    // ask. Either way one verification is open afterwards.
    if (askedBeforeThePress)
        window->timeoutslot();

    ui.Confirmprepaid->click();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kVerification), 1, 30000);
    QVERIFY(fixture.nothingSentToAny(kPayPaths));
    QVERIFY(!window->wechatPayDialog);
    QVERIFY(!balancePolling());
    // The watch runs with the new choice while the press is still waiting. The charge checked
    // below has to stay at 100 with 94.50 shown.
    if (choiceChanged) {
        ui.radioButton_50->setChecked(true);
        g_payMoney = "50";
        g_payBaseAmount = "50";
        window->timeoutslot();
    }

    QVERIFY(service.release(kVerification));
    if (minorsCheck) {
        QVERIFY(waitReplies(qob::MsgRechargeCheckUnderAgeMoney));
        QCOMPARE(service.requestsFor(kUnderAge).first().queryValue("money"), QString("94.50"));
    }
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    const standin::Request charged = service.requestsFor(kTradePay).first();
    QCOMPARE(charged.queryValue("money"), QString("100"));
    QCOMPARE(charged.queryValue("checkType"), QString("1"));
    QVERIFY(window->wechatPayDialog && window->wechatPayDialog->isVisible());
    QCOMPARE(wechatDialog()->ui->label_5->text(), QString("94.50"));
    // One charge, even though in one row a second verification was asked while the first was open.
    QCOMPARE(service.requestsFor(kTradePay).size(), 1);
    QVERIFY(balancePolling());
    ui.checkbottn_2->ticked = false;
    // The watch runs once with the box unticked, so that the page drops the points before the next
    // test starts.
    window->timeoutslot();
}

// A verification the service refuses charges nothing; the next press asks
// again and pays what that answer says.
void TestBrevantaPayment::refusedVerificationChargesNothing()
{
    auto& service = fixture.service();
    service.script(kTradePay, linkReply(TopUp, true, "weixin://wxpay/bizpayurl?pr=P100", ""));
    // The refusal answers the first request and the success after it answers the next, so the
    // second press can go through without any change by the test.
    service.hold(kVerification, Reply::fail(500, "积分服务繁忙"));
    service.script(kVerification, Reply::success(deduction(550, 5.5, 94.5)));
    Ui_BrevantaClass& ui = window->ui;
    window->userPoints = 1000;
    chooseTier("wechat", "100");
    window->usePointsState = false;
    ui.checkbottn_2->ticked = true;
    ui.Confirmprepaid->click();
    QTRY_COMPARE_WITH_TIMEOUT(service.heldFor(kVerification), 1, 30000);
    QVERIFY(service.release(kVerification));
    QVERIFY(waitReplies(qob::MsgRechargeVerification));
    QVERIFY(fixture.nothingSentToAny(kPayPaths));
    QVERIFY(!window->wechatPayDialog);

    ui.Confirmprepaid->click();
    QVERIFY(waitReplies(qob::MsgWxpayTradpay));
    // The refused answer is not kept: the second press has asked anew, which makes two requests
    // for one charge.
    QCOMPARE(service.requestsFor(kVerification).size(), 2);
    QCOMPARE(wechatDialog()->ui->label_5->text(), QString("94.50"));
    QCOMPARE(service.requestsFor(kTradePay).first().queryValue("checkType"), QString("1"));
    ui.checkbottn_2->ticked = false;
    window->timeoutslot();
}

// A user who is not verified yet: "充值" opens the real-name reminder; after
// the service's "实名认证成功" the next "充值" opens the top-up page, also
// once the account box has asked for the user's information.
void TestBrevantaPayment::verifiedUserTopsUp()
{
    auto& service = fixture.service();
    service.account().setRealNameVerified(false);
    auto* state = qob::AsynMgr::instance();
    state->setLoginType(0);
    window->on_time_update();
    QVERIFY(waitReplies(qob::MsgUserInfo));
    QVERIFY(!state->isRealNameVerified());
    // Puts the window on a known page, so that the check after the press shows that the top-up
    // page did not open.
    window->ui.stackedWidget_4->setCurrentIndex(0);

    window->on_pushTopup(false);
    QVERIFY(window->realNameBox && window->realNameBox->isVisible());
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 0);
    window->realNameBox->ui->pushButton_37->click();
    QVERIFY(window->profileDialog && window->profileDialog->isVisible());
    Ui_vip_rules_info* form = window->profileDialog->ui;
    form->lineEdit->setText("云玩家8000");
    form->lineEdit_2->setText("110101199003070018");
    form->lineEdit_3->setText("张三");
    state->setNetworkOnline(true);
    form->pushButton_19->click();
    QVERIFY(waitReplies(qob::MsgUserPrefectInfo));
    QVERIFY(!window->profileDialog->isVisible());
    // Sending the form is not enough: the window asks for the user's information again, and that
    // answer is what turns the state to verified.
    QVERIFY(waitReplies(qob::MsgUserInfo));
    QVERIFY(state->isRealNameVerified());

    // The account box reads the same state.
    window->show_on_vipinit();
    QVERIFY(waitReplies(qob::MsgUserInformation));
    QVERIFY(state->isRealNameVerified());
    // The name reaches the window masked, so the full name typed into the form is not what is kept
    // here.
    QCOMPARE(window->userInfo.value("mark_realName"), QString("张*"));
    window->accountInfoDialog->hide();
    window->realNameBox->hide();
    window->on_pushTopup(false);
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 1);
    QVERIFY(window->realNameBox->isHidden());
    service.resetAccount();
}

void TestBrevantaPayment::cardOffers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("checked"); // 3: radioButton_7
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("inEffectNote");
    QTest::addColumn<QString>("price");

    // Status 1 is a card on sale and 3 one already in effect. The first card on sale is chosen,
    // here the second entry, so the price becomes 29.9.
    QTest::newRow("3, 1, 1") << offersBody({{3, 19.9}, {1, 29.9}, {1, 199}}) << 1 << "立即抢购" << true
                             << false << "29.9";
    QTest::newRow("1, 0, 0: whole price")
        << offersBody({{1, 30.0}, {0, 69}, {0, 199}}) << 0 << "立即抢购" << true << false << "30";
    QTest::newRow("0, 0, 1: cents") << offersBody({{0, 30}, {0, 69}, {1, 99.99}}) << 2 << "立即抢购" << true
                                    << false << "99.99";
    // With no card on sale the fourth button is chosen, the pay button is disabled and the price
    // becomes " --- ". The note about a card in effect appears for status 3 and not for status 2
    // in the next row.
    QTest::newRow("3, 0, 0") << offersBody({{3, 19.9}, {0, 69}, {0, 199}}) << 3 << "生效中" << false << true
                             << " --- ";
    QTest::newRow("2, 0, 0") << offersBody({{2, 19.9}, {0, 69}, {0, 199}}) << 3 << "活动暂未开放" << false
                             << false << " --- ";
    // A large price has to stay in plain digits and not turn into an exponent form.
    QTest::newRow("a million") << offersBody({{1, 1234567}, {0, 69}, {0, 199}}) << 0 << "立即抢购" << true
                               << false << "1234567";
}

void TestBrevantaPayment::cardOffers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, checked);
    QFETCH(bool, inEffectNote);
    QFETCH(QString, price);
    window->on_jumpCycle_card();
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 3);
    QCOMPARE(window->ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(window->ui.stackedWidget_6->currentIndex(), 5);
    // Opening the page asks for the offers itself. That answer is waited for first, or it could
    // arrive later and overwrite the row's own offers.
    QVERIFY(waitReplies(qob::MsgRechargeCycleCard));

    reply(qob::MsgRechargeCycleCard, body);
    QAbstractButton* const options[4] = {window->ui.radioButton_3, window->ui.radioButton_4,
                                         window->ui.radioButton_6, window->ui.radioButton_7};
    QVERIFY(options[checked]->isChecked());
    QTEST(window->ui.Confirmprepaid_2->text(), "button");
    QTEST(window->ui.Confirmprepaid_2->isEnabled(), "enabled");
    QCOMPARE(window->ui.stackedWidget_14->currentIndex(), checked == 3 ? 1 : 0);
    // The note sits on the page shown when no card is on sale, so it is checked in those rows
    // alone.
    if (checked == 3)
        QCOMPARE(window->ui.label_41->isVisibleTo(window->ui.stackedWidget_14), inEffectNote);
    QVERIFY(window->ui.radioButton_weixin_2->isChecked());
    QCOMPARE(g_payMoney, price);
    QVERIFY(window->cycleTimeTimer && window->cycleTimeTimer->isActive());
    QCOMPARE(window->cycleTimeTimer->interval(), 50);
    QVERIFY(g_orderPollTimer && !g_orderPollTimer->isActive());
    window->cycle_time();
    QCOMPARE(window->ui.money_3->text(), price);

    // A card pressed later is what the next tick shows.
    if (checked != 3) {
        // The next of the three cards, going round: 1 leads to 2 and 2 to 0. It is clicked only if
        // it is on sale, as in the row "3, 1, 1", where the price must change from 29.9 to 199.
        auto* other = static_cast<CycleRadioButton*>(options[(checked + 1) % 3]);
        if (other->isEnabled()) {
            QTest::mouseClick(other, Qt::LeftButton);
            window->cycle_time();
            QCOMPARE(window->ui.money_3->text(), other->cardId());
        }
    }
}

void TestBrevantaPayment::cardOffersKeepEarlierEntries()
{
    // Four entries fill four places of cardPrices, one more than the three cards offered on the
    // page.
    reply(qob::MsgRechargeCycleCard, offersBody({{1, 19.9}, {1, 69}, {1, 199}, {1, 5}}));
    QCOMPARE(window->cardPrices[3], QString("5"));
    // A shorter list replaces just the entries it has. The first card becomes 25 and goes off
    // sale, while 69 and 199 stay, so the choice moves to the second card.
    reply(qob::MsgRechargeCycleCard, offersBody({{0, 25}}));
    QCOMPARE(window->cardPrices[0], QString("25"));
    QCOMPARE(window->cardPrices[1], QString("69"));
    QVERIFY(window->ui.radioButton_4->isChecked());
    // A reply without a list shows what the last one left.
    reply(qob::MsgRechargeCycleCard, R"({"status":"fail","code":500,"message":"x"})");
    QCOMPARE(window->ui.radioButton_6->cardId(), QString("199"));
    QVERIFY(window->ui.radioButton_4->isChecked());
    QCOMPARE(g_payMoney, QString("69"));
    QVERIFY(!window->ui.radioButton_3->isEnabled());
}

void TestBrevantaPayment::cardRules()
{
    reply(qob::MsgRechargeCycleCardRules, R"({"status":"success","data":{"content":"周卡7天有效"}})");
    QCOMPARE(window->ui.label_5->text(), QString("周卡7天有效"));
    // A reply without content has to clear the rules shown before, not leave the old text in
    // place.
    reply(qob::MsgRechargeCycleCardRules, R"({"status":"success","data":{}})");
    QVERIFY(window->ui.label_5->text().isEmpty());
}

// Provides main() with an application object and runs the private slots in order of declaration,
// with init() and cleanup() around each data row. The class has Q_OBJECT in a .cpp file, so its
// moc output is included below it.
QTEST_MAIN(TestBrevantaPayment)
#include "test_brevanta_payment.moc"
