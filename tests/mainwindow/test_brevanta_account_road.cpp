// The whole account road in one run, every reply the stand-in's and handled by
// the window's own dispatcher: phone sign-in, a top-up paid by QR code, the
// daily clock-in, the mail box read through and marked read, the top-up and
// consumption records. Afterwards the session token may be neither in the
// pipe log nor in the debug output.
#include "Account.h"
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/activities/mailbtui.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/QrPicture.h"
#include "dialogs/payment/WeixinDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "framework/checkbtn.h"
#include "framework/moneyRadioButton.h"
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"
#include "ui_BalanceListDialog.h"
#include "ui_Brevanta.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginUseDialog.h"
#include "ui_WeixinDialog.h"
#include "ui_mailDialog.h"
#include "ui_mailbtui.h"

#include "ClientWatch.h"
#include "MailRows.h"
#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

using standin::Reply;

namespace {

const QString kSessionToken = QStringLiteral("demo-session-token-7f3a9c");
const QString kNewMail = QStringLiteral("border-image: url(:/ui/new_email.png);");
const QString kNoMail = QStringLiteral("border-image: url(:/ui/icon_home_message.png);");

// Boxes answer at once and are recorded, so that the road reads what the user was told.
class RoadWindow : public testsupport::ShowingWindow
{
public:
    int showConfirmDialog(const QString& text) override
    {
        shown << QStringLiteral("confirm:") + text;
        return 0;
    }
    void showSignResultPopup(int kind) override { shown << QStringLiteral("sign result:%1").arg(kind); }
};

QJsonObject readNotice(int id, const QString& title, const QString& content, const QString& time)
{
    return QJsonObject{
        {"noticeId", id}, {"title", title}, {"content", content}, {"createTime", time}, {"readFlag", 1}};
}

} // namespace

class TestBrevantaAccountRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeRoad();

private:
    void signIn();
    void topUp();
    void clockIn();
    void readMail();
    void openRecords();

    QString recordCell(const QString& name) const
    {
        const QLabel* cell = window->balanceListDialog->findChild<QLabel*>(name);
        return cell ? cell->text() : QStringLiteral("<no %1>").arg(name);
    }

    testsupport::ServiceFixture fixture;
    // The service's clock: it moves only where a step says.
    QDateTime serviceClock = QDateTime(QDate(2026, 12, 16), QTime(21, 0, 0));
    std::unique_ptr<testsupport::MessageCapture> capture;
    std::unique_ptr<RoadWindow> window;
    std::unique_ptr<testsupport::DispatchedReplies> dispatched;
};

void TestBrevantaAccountRoad::initTestCase()
{
    capture = std::make_unique<testsupport::MessageCapture>();
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QFile::remove(QStringLiteral("PipeLog.log"));
    fixture.service().account().setClock([this] { return serviceClock; });

    // The stand-in keeps the account's state the way the service does: a
    // clock-in is today's state, marking the mail read empties the unread
    // count and opens every envelope.
    connect(&fixture.service(), &standin::StandIn::requestReceived, this,
            [this](const standin::Request& request) {
                auto& service = fixture.service();
                if (request.path == "/orvessa/sign/sign-today")
                    service.script("/orvessa/sign/today-status", Reply::success(1));
                else if (request.path == "/orvessa/index/one_button_read") {
                    service.script("/orvessa/index/unread_count", Reply::success(0));
                    service.script(
                        "/orvessa/index/notices",
                        Reply::success(QJsonObject{
                            {"pageNum", 1},
                            {"pageSize", 10},
                            {"pages", 1},
                            {"size", 2},
                            {"isLastPage", true},
                            {"list", QJsonArray{readNotice(88, "维护公告", "本周四凌晨2点至4点例行维护。",
                                                           "2026-12-14 09:00:00"),
                                                readNotice(87, "新游上线", "永劫无间已上架尊享配置区。",
                                                           "2026-12-10 12:00:00")}}}));
                }
            });

    window = std::make_unique<RoadWindow>();
    dispatched = std::make_unique<testsupport::DispatchedReplies>(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaAccountRoad::signIn()
{
    auto* state = qob::AsynMgr::instance();
    QVERIFY(testsupport::pressPhoneLogIn(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && window->getToken() == kSessionToken, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(state->sessionToken(), kSessionToken, 30000);
    // The account as the service knows it: verified, of age, the 19920 coins its
    // records leave.
    QTRY_VERIFY_WITH_TIMEOUT(state->isRealNameVerified() && window->cardYearConfirm, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.user_money->text(), QStringLiteral("19920云币"), 30000);
}

void TestBrevantaAccountRoad::topUp()
{
    auto* state = qob::AsynMgr::instance();
    Ui_BrevantaClass& ui = window->ui;
    ui.pushTopupx->click();
    QCOMPARE(ui.stackedWidget_4->currentIndex(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ui.radioButton_100->priceText(), QStringLiteral("100"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(state->balance(), QStringLiteral("19920"), 30000);

    // The 100 tier, WeChat, the agreement ticked, then the pay button.
    QTest::mouseClick(ui.radioButton_100, Qt::LeftButton);
    QVERIFY(ui.radioButton_100->isChecked());
    QCOMPARE(g_payMoney, QStringLiteral("98.00"));
    ui.radioButton_weixin->click();
    QVERIFY(ui.radioButton_weixin->isChecked());
    ui.checkbottn->ticked = true;
    ui.Confirmprepaid->click();

    QTRY_VERIFY_WITH_TIMEOUT(window->wechatPayDialog && window->wechatPayDialog->isVisible(), 30000);
    const QList<standin::Request> paid = fixture.service().requestsFor("/orvessa/wxpay/tradpay");
    QCOMPARE(paid.size(), 1);
    QCOMPARE(paid.first().queryValue("money"), QStringLiteral("100"));
    QCOMPARE(paid.first().queryValue("worth"), QStringLiteral("3"));
    QCOMPARE(paid.first().queryValue("activityType"), QStringLiteral("1"));
    QCOMPARE(paid.first().header("token"), kSessionToken.toUtf8());
    // The dialog shows the code of the link the stand-in handed out.
    auto* dialog = qobject_cast<WeixinDialog*>(window->wechatPayDialog);
    QVERIFY(dialog);
    const QRegularExpression link(QStringLiteral("^weixin://wxpay/bizpayurl\\?pr=W202612160\\d{3}$"));
    QVERIFY2(link.match(g_wxPayCode).hasMatch(), qPrintable(g_wxPayCode));
    const QPixmap qr = dialog->ui->label->pixmap(Qt::ReturnByValue);
    QVERIFY(!qr.isNull());
    QCOMPARE(qr.toImage(), qrPixmap(g_wxPayCode, qr.width()).toImage());
    QVERIFY(g_payResultTimer && g_payResultTimer->isActive());

    // The user scans and pays once the poll knows the balance before the
    // payment; the service sees it paid a few seconds after the order was
    // made: 100 yuan and the tier's gift of 5 come in as 10500 coins.
    QTRY_VERIFY_WITH_TIMEOUT(window->payPolls.baselineFresh(), 30000);
    QVERIFY(!window->shown.contains(QStringLiteral("message:充值成功")));
    QCOMPARE(fixture.service().balance(), qint64(19920));
    serviceClock = serviceClock.addSecs(4);
    // The window's own balance poll sees the rise and ends the payment.
    QTRY_VERIFY_WITH_TIMEOUT(window->shown.contains(QStringLiteral("message:充值成功")), 30000);
    QCOMPARE(window->shown.count(QStringLiteral("message:充值成功")), 1);
    QCOMPARE(state->balance(), QStringLiteral("30420"));
    QVERIFY(!g_payResultTimer->isActive());
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(ui.user_money->text(), QStringLiteral("30420云币"), 30000);
}

void TestBrevantaAccountRoad::clockIn()
{
    Ui_BrevantaClass& ui = window->ui;
    QCOMPARE(ui.stackedWidget_10->currentIndex(), 0);
    QVERIFY(fixture.marker());
    const int asked = fixture.service().requestsFor("/orvessa/sign/today-status").size();
    ui.pushTopupx_2->click();
    QVERIFY(window->noticeDialog && window->noticeDialog->isVisible());
    QCOMPARE(window->noticeDialog->ui->stackedWidget->currentIndex(), 11);
    QTRY_COMPARE_WITH_TIMEOUT(window->noticeDialog->ui->label_78->text(),
                              QStringLiteral("您已连续打卡4天,今日已获得5积分,继续加油!"), 30000);
    // The done clock-in asks for today's state again; the service's last word holds.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/orvessa/sign/today-status").size(), asked + 2,
                              30000);
    QVERIFY(fixture.marker());
    QCOMPARE(ui.stackedWidget_10->currentIndex(), 1);
    const QList<standin::Request> clockedIn = fixture.service().requestsFor("/orvessa/sign/sign-today");
    QCOMPARE(clockedIn.size(), 1);
    QCOMPARE(clockedIn.first().header("token"), kSessionToken.toUtf8());
    window->noticeDialog->ui->pushButton_22->click();
    QVERIFY(!window->noticeDialog->isVisible());
}

void TestBrevantaAccountRoad::readMail()
{
    // The box is a pop-up that closes when the application stops being active.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationActive, 30000);

    window->ui.pushButton_2->click();
    mailDialog* box = window->mailBox;
    QVERIFY(box && box->isVisible());
    box->ui->radioButton_2->click();
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 0);
    // The stand-in's two notices, one of them still unread.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::noticeRowsRead(window->noticeListLayout),
                              (QStringList{"维护公告 unread", "新游上线 read"}), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.pushButton_2->styleSheet(), kNewMail, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(box->ui->pushTopupx->isVisible(), 30000);

    // A notice's text.
    mailbtui* first = testsupport::mailRows(window->noticeListLayout).first();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(first, &enter);
    QTest::mouseClick(first->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(box->ui->stackedWidget->currentIndex(), 2, 30000);
    QCOMPARE(box->ui->label->text(), QStringLiteral("维护公告"));
    QVERIFY(box->ui->label_2->text().contains(QStringLiteral("本周四凌晨2点至4点例行维护。")));
    const QList<standin::Request> details = fixture.service().requestsFor("/orvessa/index/notice_detail");
    QCOMPARE(details.size(), 1);
    QCOMPARE(details.first().queryValue("noticeId"), QStringLiteral("88"));

    // Back to the list, then everything read at once.
    box->ui->pushButton->click();
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(box->ui->pushTopupx->isVisible(), 30000);
    box->ui->pushTopupx->click();
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::noticeRowsRead(window->noticeListLayout),
                              (QStringList{"维护公告 read", "新游上线 read"}), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ui.pushButton_2->styleSheet(), kNoMail, 30000);
    QVERIFY(fixture.marker());
    QVERIFY(fixture.marker()); // the unread count the reloaded list asks for
    QCOMPARE(fixture.service().requestsFor("/orvessa/index/one_button_read").size(), 1);
    QCOMPARE(window->ui.pushButton_2->styleSheet(), kNoMail);
    QVERIFY(!box->ui->pushTopupx->isVisible());
    box->hide();
}

void TestBrevantaAccountRoad::openRecords()
{
    struct List
    {
        const char* button;
        int page;
        QMap<QString, QString> cells;
    };
    // The top-up just paid above the earlier one; the account's earlier session.
    const List lists[] = {
        {"pushButton_5",
         0,
         {{"Jiner1", "100"},
          {"ShiJiJin1", "98"},
          {"GetYunBi1", "10500"},
          {"ChongZhi1", "微信支付"},
          {"ZhuangTai1", "已到账"},
          {"DaoZhangTime1", "2026-12-16 21:00:04"},
          {"Jiner2", "200"},
          {"DaoZhangTime2", "2026-12-15 19:32:10"}}},
        {"pushButton_4",
         1,
         {{"PeiZhi1", "专业配置区"}, {"XiaoHaoYunBi1", "80"}, {"ShangJiTime1", "2026-12-15 20:00:00"}}},
    };
    for (const List& list : lists) {
        window->show_on_vipinit();
        auto* button = window->accountInfoDialog->findChild<QAbstractButton*>(QLatin1String(list.button));
        QVERIFY(button);
        button->click();
        QVERIFY(window->balanceListDialog && window->balanceListDialog->isVisible());
        QCOMPARE(window->balanceListDialog->ui->stackedWidget->currentIndex(), list.page);
        for (auto cell = list.cells.cbegin(); cell != list.cells.cend(); ++cell)
            QTRY_COMPARE_WITH_TIMEOUT(recordCell(cell.key()), cell.value(), 30000);
        window->balanceListDialog->hide();
    }
    QCOMPARE(fixture.service().requestsFor("/orvessa/recharge/recharge_record").first().header("token"),
             kSessionToken.toUtf8());
    QCOMPARE(fixture.service().requestsFor("/orvessa/bill/use_bill").first().header("token"),
             kSessionToken.toUtf8());
}

void TestBrevantaAccountRoad::wholeRoad()
{
    QElapsedTimer clock;
    clock.start();
    signIn();
    qInfo("signed in at %.1f s", clock.elapsed() / 1000.0);
    if (QTest::currentTestFailed())
        return;
    topUp();
    qInfo("topUp done at %.1f s", clock.elapsed() / 1000.0);
    if (QTest::currentTestFailed())
        return;
    clockIn();
    qInfo("clockIn done at %.1f s", clock.elapsed() / 1000.0);
    if (QTest::currentTestFailed())
        return;
    readMail();
    qInfo("readMail done at %.1f s", clock.elapsed() / 1000.0);
    if (QTest::currentTestFailed())
        return;
    openRecords();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(fixture.marker());

    // Nothing else was told on the way.
    QCOMPARE(window->shown, QStringList{QStringLiteral("message:充值成功")});

    // The debug output saw the road's replies, and never the token.
    QVERIFY(dispatched->count(qob::MsgUserBalance) > 0);
    const QStringList messages = capture->messages();
    QVERIFY(!messages.isEmpty());
    for (const QString& line : messages)
        QVERIFY2(!line.contains(kSessionToken), qPrintable(line));
    for (const QString& line : testsupport::fileLines(QStringLiteral("PipeLog.log")))
        QVERIFY2(!line.contains(kSessionToken), qPrintable(line));
    qInfo("account road: %.1f s", clock.elapsed() / 1000.0);
}

QTEST_MAIN(TestBrevantaAccountRoad)
#include "test_brevanta_account_road.moc"
