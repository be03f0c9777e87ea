// The account records and the cloud-coin receipts against the stand-in:
// opening a list, the four paged replies filling the records dialog, the
// dialog's own tabs and pages, the receipt list's rows, its failures and its
// turns with the month-card sign-in dialog.
#include "core/AsynMgr.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_BalanceListDialog.h"
#include "ui_Brevanta.h"
#include "ui_ForgetWordDialog.h"
#include "ui_ForgetpwdDialog.h"

#include "RecordingWindow.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using standin::Reply;

namespace {

// The two tokens differ so that a header check tells which one was sent: the list requests must
// carry the login token, the module report the session token.
const QString kLoginToken = QStringLiteral("records-login-7");
const QString kSessionToken = QStringLiteral("records-session-7");
const QByteArray kUseBill = "/orvessa/bill/use_bill";
const QByteArray kRecharge = "/orvessa/recharge/recharge_record";
const QByteArray kCardPurchase = "/orvessa/recharge/cycle_card_purchase";
const QByteArray kBillFlows = "/orvessa/bill/bill_flows";
const QByteArray kSaveModule = "/orvessa/index/save_module";
const QByteArray kCoinRecord = "/orvessa/SignActivity/getCloudCoinRecord";

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A list reply of `rows` consumption records named "zone-<i>", with the page figures given.
QByteArray useBillPage(int rows, int size, int pages, const QString& status = QStringLiteral("success"))
{
    // The list's length and the page figures are set apart from each other, so a row of test data
    // can give them in combinations that a service would not normally send, such as four rows with
    // no pages.
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{"orderNo", QStringLiteral("XF%1").arg(i)},
                                {"productName", QStringLiteral("zone-%1").arg(i)},
                                {"money", 3 + i},
                                {"type", "按时计费"},
                                {"consumeTime", "2026-12-15 20:00:00"},
                                {"endTime", "2026-12-15 21:00:00"}});
    return body(
        QJsonObject{{"status", status},
                    {"code", 200},
                    {"data", QJsonObject{{"pageNum", 1}, {"pages", pages}, {"size", size}, {"list", list}}}});
}

// Row i carries amount 180 + i, and the day in its time is i + 1 without padding, so the first row
// reads 180 and "2026-12-1 08:00:00". The dialog's cells count from 1, which makes the amount
// expected in cell row n equal to 179 + n.
QByteArray receiptPage(int rows, int pages, int pageNum, const QString& status = QStringLiteral("success"))
{
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{"amount", 180 + i},
                                {"createTime", QStringLiteral("2026-12-%1 08:00:00").arg(i + 1)}});
    return body(QJsonObject{{"status", status},
                            {"code", 200},
                            {"data", QJsonObject{{"pageNum", pageNum}, {"pages", pages}, {"list", list}}}});
}

// Replies answer at once and are recorded.
class RecordsWindow : public testsupport::RecordingWindow
{
public:
    // Returns 0 at once, so no modal question can stop the test. Only the first line of the text
    // is kept for comparison.
    int showYesNoDialog(const QString&, const QString& line1, const QString&, const QString&) override
    {
        messages << line1;
        return 0;
    }
    void showPhoneLoginDialog() override { messages << QStringLiteral("phone log-in"); }
};

} // namespace

// One window serves all the test functions, so its dialogs, their cell texts and the desktop size
// set on it carry over from one function to the next. Each function therefore has to bring about
// the content it starts from, and init() resets only what it names.
class TestBrevantaCoinRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openingAList_data();
    void openingAList();
    void openingWithoutTokenKeepsContent();
    void centredThenClampedToTheDesktop();
    void pagedReplies_data();
    void pagedReplies();
    void failedListReplyChangesNothing();
    void moneyReadOnlyAsWholeNumber_data();
    void moneyReadOnlyAsWholeNumber();
    void dialogsOwnTabsAndPagesAreFilled_data();
    void dialogsOwnTabsAndPagesAreFilled();

    void receiptsAskedAndShownByTheReply();
    void receiptReplies_data();
    void receiptReplies();
    void receiptFailureGoesToReplyCodes();
    void receiptPagesAndClose();

private:
    // Finds a cell of the records dialog by object name. The dialog must have been opened before,
    // and the result is null for an unknown name, which the callers use without a check.
    QLabel* recordCell(const QString& name) const
    {
        return window->balanceListDialog->findChild<QLabel*>(name);
    }
    // Builds the label's name from the column prefix and a row counted from 1, so "Yun_" and 1
    // give "Yun_1".
    QString receiptCell(const char* column, int row) const
    {
        return window->coinRecordDialog->findChild<QLabel*>(QLatin1String(column) + QString::number(row))
            ->text();
    }
    // Hands bytes straight to the window's reply handler, without the network. The handler has run
    // by the time this returns, so callers can compare right after it without polling.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // The month-card sign-in dialog as the month-card feature makes it.
    void makeSignDialog()
    {
        if (!window->signDialog)
            window->signDialog = new Qiandao(window.get());
    }

    testsupport::ServiceFixture fixture;
    // Declared after the fixture and so destroyed before it: the window is gone by the time the
    // service it talks to is taken down.
    std::unique_ptr<RecordsWindow> window;
};

void TestBrevantaCoinRecords::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<RecordsWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaCoinRecords::init()
{
    // The tokens are set again before every function because openingWithoutTokenKeepsContent()
    // empties both of them.
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setSessionToken(kSessionToken);
    window->userInfo["token"] = kLoginToken;
    window->messages.clear();
    // The dialogs are null until something first opens them, and afterwards they live on in the
    // shared window. They are hidden here so that a later visibility check proves that the
    // function itself showed them.
    if (window->balanceListDialog)
        window->balanceListDialog->hide();
    if (window->coinRecordDialog)
        window->coinRecordDialog->hide();
    if (window->signDialog)
        window->signDialog->hide();
    // Replies scripted by one function must not answer the requests of the next.
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaCoinRecords::openingAList_data()
{
    // The module is the number expected in the report of the opened feature, and the page is the
    // index in the dialog's stacked widget. The two do not run alike: consumption is module 2 on
    // page 1, top-up is module 3 on page 0.
    QTest::addColumn<bool>("consumption");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");

    // The stand-in's first records.
    QTest::newRow("consumption") << true << kUseBill << "2" << 1 << "PeiZhi1"
                                 << "专业配置区";
    QTest::newRow("top-up") << false << kRecharge << "3" << 0 << "ChongZhi1"
                            << "微信支付";
}

void TestBrevantaCoinRecords::openingAList()
{
    QFETCH(bool, consumption);
    QFETCH(QByteArray, path);
    QFETCH(QString, module);
    QFETCH(int, page);
    QFETCH(QString, cell);
    QFETCH(QString, shown);

    // Opened from the account popup's buttons, as the user does.
    window->show_on_vipinit();
    window->accountInfoDialog->show();
    QAbstractButton* button = consumption ? window->accountInfoDialog->ui->pushButton_4
                                          : window->accountInfoDialog->ui->pushButton_5;
    QVERIFY(fixture.settle());
    // Has to exist before the click, since the messages it gathers are searched for both tokens at
    // the end.
    testsupport::MessageCapture capture;
    button->click();

    QVERIFY(window->accountInfoDialog->isHidden());
    BalanceListDialog* dialog = window->balanceListDialog;
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), page);
    QVERIFY(window->windowMask->isVisible());

    QVERIFY(fixture.marker());
    const auto modules = fixture.service().requestsFor(kSaveModule);
    // The count is compared before first() is used. A failed comparison leaves the function, so
    // first() is not reached on an empty list.
    QCOMPARE(modules.size(), 1);
    QCOMPARE(modules.first().queryValue("moduleType"), module);
    QCOMPARE(modules.first().header("token"), kSessionToken.toUtf8());
    const auto lists = fixture.service().requestsFor(path);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().queryValue("page"), QStringLiteral("1"));
    QCOMPARE(lists.first().queryValue("pageSize"), QStringLiteral("10"));
    QCOMPARE(lists.first().header("token"), kLoginToken.toUtf8());

    // The reply fills the first row of the list that was opened, and its
    // page figures say that there are records.
    QTRY_COMPARE_WITH_TIMEOUT(recordCell(cell)->text(), shown, 30000);
    // Checked again after the reply because the reply handler selects a page too, and it must be
    // the one that the button opened.
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), page);
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        QVERIFY(!(label->isVisible() && label->text() == QStringLiteral("暂无数据")));
    // Neither token may turn up in a message written while the list was opened and filled.
    for (const QString& message : capture.messages()) {
        QVERIFY2(!message.contains(kLoginToken), qPrintable(message));
        QVERIFY2(!message.contains(kSessionToken), qPrintable(message));
    }
}

void TestBrevantaCoinRecords::openingWithoutTokenKeepsContent()
{
    window->on_XiaoFei_record();
    QTRY_COMPARE_WITH_TIMEOUT(recordCell("PeiZhi1")->text(), QStringLiteral("专业配置区"), 30000);
    // Hidden so that the visibility check below can only pass if the second call shows the dialog
    // again.
    window->balanceListDialog->hide();
    QVERIFY(fixture.settle());

    // Both are emptied because they serve different requests: without the login token the list is
    // not asked for, and without the session token the report carries "0000" in its place.
    window->userInfo["token"] = QString();
    qob::AsynMgr::instance()->setSessionToken(QString());
    window->on_XiaoFei_record();
    QVERIFY(window->balanceListDialog->isVisible());
    QVERIFY(fixture.nothingSentTo(kUseBill));
    // The module report still goes out, as nobody's.
    QCOMPARE(fixture.service().requestsFor(kSaveModule).size(), 1);
    QCOMPARE(fixture.service().requestsFor(kSaveModule).first().header("token"), QByteArray("0000"));
    // The text from the first opening is still there, so opening the dialog does not blank the
    // rows by itself.
    QCOMPARE(recordCell("PeiZhi1")->text(), QStringLiteral("专业配置区"));
}

void TestBrevantaCoinRecords::centredThenClampedToTheDesktop()
{
    window->move(100, 60);
    // This first call makes sure that the dialog exists, since its size goes into the expected
    // position.
    window->on_ChongZhi_record();
    BalanceListDialog* dialog = window->balanceListDialog;
    const QRect w = window->geometry();
    // Each half is rounded down by itself, and the expected value has to be worked out in the same
    // way. With widths 1000 and 501 this gives 500 - 250 = 250, while halving the difference would
    // give 249.
    const int x = w.x() + w.width() / 2 - dialog->width() / 2;
    const int y = w.y() + w.height() / 2 - dialog->height() / 2;

    // A desktop this large leaves the centred position alone. The position is worked out on each
    // opening, so the list is opened again after every change of the size.
    window->desktopWidth = 4000;
    window->desktopHeight = 4000;
    window->on_ChongZhi_record();
    QCOMPARE(dialog->pos(), QPoint(x, y));

    // Past the right edge: pulled back there, the centred y kept even past the bottom.
    window->desktopWidth = x + dialog->width() - 30;
    // Both edges are now overrun, the right by 30 and the bottom by 40, yet only x moves, to x -
    // 30. The right edge is dealt with first and rules out the correction for the bottom.
    window->desktopHeight = y + dialog->height() - 40;
    window->on_ChongZhi_record();
    QCOMPARE(dialog->pos(), QPoint(window->desktopWidth - dialog->width(), y));

    // Only past the bottom: pulled up.
    window->desktopWidth = 4000;
    // The height is still the one set above, so the bottom alone is overrun by 40 and the dialog
    // moves up to y - 40 with x centred again.
    window->on_ChongZhi_record();
    QCOMPARE(dialog->pos(), QPoint(x, window->desktopHeight - dialog->height()));
}

void TestBrevantaCoinRecords::pagedReplies_data()
{
    // The expected table height is 50 for each row in "size" plus 50 more: size 0 gives 50, size 3
    // gives 200 and size 10 gives 550.
    QTest::addColumn<qob::MessageCatetory>("category");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("pager");
    QTest::addColumn<bool>("pagerShown");
    QTest::addColumn<bool>("noData");
    QTest::addColumn<QString>("tabShown"); // the one tab button left, or "" when all stay

    QTest::newRow("consumption, none")
        << qob::MsgBillUseBill << useBillPage(0, 0, 0) << 1 << "widget_2" << QRect(15, 10, 792, 50)
        << "widget_3" << false << true << "pushButton_6";
    QTest::newRow("consumption, three")
        << qob::MsgBillUseBill << useBillPage(3, 3, 1) << 1 << "widget_2" << QRect(15, 10, 792, 200)
        << "widget_3" << true << false << "pushButton_6";
    // The pager depends on "pages" and the no-data label does not: with four rows and no pages
    // both stay hidden.
    QTest::newRow("four rows, no pages")
        << qob::MsgBillUseBill << useBillPage(4, 4, 0) << 1 << "widget_2" << QRect(15, 10, 792, 250)
        << "widget_3" << false << false << "pushButton_6";
    // There is no "list" here at all. The height of 150 comes from size 2 alone, which shows that
    // the table follows the page figures and not the rows received.
    QTest::newRow("top-up") << qob::MsgRechargeRecord
                            << body(QJsonObject{
                                   {"status", "success"},
                                   {"data", QJsonObject{{"pageNum", 2}, {"pages", 3}, {"size", 2}}}})
                            << 0 << "widget" << QRect(15, 10, 792, 150) << "widget_4" << true << false
                            << "pushButton_10";
    // A reply without a status is still taken as a page of records. The empty last column says
    // that this category leaves the tab buttons alone.
    QTest::newRow("card purchase") << qob::MsgRechargeCycleCardPurchase
                                   << body(QJsonObject{{"data", QJsonObject{{"pages", 1}, {"size", 1}}}}) << 2
                                   << "widget_9" << QRect(15, 10, 800, 100) << "widget_6" << true << false
                                   << "";
    QTest::newRow("card use") << qob::MsgBillFlows
                              << body(QJsonObject{{"status", "success"},
                                                  {"data", QJsonObject{{"pages", 2}, {"size", 10}}}})
                              << 3 << "widget_8" << QRect(15, 10, 800, 550) << "widget_7" << true << false
                              << "";
    // No status and no data: a reply without rows.
    QTest::newRow("not JSON") << qob::MsgBillUseBill << QByteArray("<html>busy</html>") << 1 << "widget_2"
                              << QRect(15, 10, 792, 50) << "widget_3" << false << true << "pushButton_6";
}

void TestBrevantaCoinRecords::pagedReplies()
{
    QFETCH(qob::MessageCatetory, category);
    QFETCH(QByteArray, reply);
    QFETCH(int, page);
    QFETCH(QString, table);
    QFETCH(QRect, geometry);
    QFETCH(QString, pager);
    QFETCH(bool, pagerShown);
    QFETCH(bool, noData);
    QFETCH(QString, tabShown);

    window->on_XiaoFei_record();
    // The opening above sends a request of its own. Its reply has to be dealt with first, or it
    // could arrive after the reply handed in below and overwrite what is being checked.
    QVERIFY(fixture.settle());
    BalanceListDialog* dialog = window->balanceListDialog;
    Ui_BalanceListDialogClass* form = dialog->ui;
    // Every tab shown first, so that a reply that leaves them alone is seen to.
    for (QWidget* tab : {form->pushButton_6, form->pushButton_7, form->pushButton_10, form->pushButton_11})
        tab->show();

    // The fetched variable hides the member function of the same name, so the call needs "this".
    this->reply(category, reply);
    QCOMPARE(form->stackedWidget->currentIndex(), page);
    QCOMPARE(dialog->findChild<QWidget*>(table)->geometry(), geometry);
    QCOMPARE(dialog->findChild<QWidget*>(pager)->isVisible(), pagerShown);
    // The label is looked up by its text, and only as a direct child of the dialog, so a label
    // with the same text deeper inside is passed over.
    QLabel* noDataLabel = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("暂无数据") && label->parent() == dialog)
            noDataLabel = label;
    // A label that was not found counts as not visible, so it passes where no label is expected
    // and fails where one is.
    QCOMPARE(noDataLabel && noDataLabel->isVisible(), noData);
    for (QAbstractButton* tab :
         {form->pushButton_6, form->pushButton_7, form->pushButton_10, form->pushButton_11}) {
        // With an empty tabShown every tab must still be visible, and the check mark is not looked
        // at, because no object name matches.
        const bool expected = tabShown.isEmpty() || tab->objectName() == tabShown;
        QVERIFY2(tab->isVisible() == expected, qPrintable(tab->objectName()));
        if (tab->objectName() == tabShown)
            QVERIFY(tab->isChecked());
    }
}

void TestBrevantaCoinRecords::failedListReplyChangesNothing()
{
    window->on_XiaoFei_record();
    QTRY_COMPARE_WITH_TIMEOUT(recordCell("PeiZhi1")->text(), QStringLiteral("专业配置区"), 30000);
    QVERIFY(fixture.settle());
    // Taken after the real reply has set the height, so it is the state that the failed reply must
    // leave in place.
    const QRect table = window->balanceListDialog->ui->widget_2->geometry();

    // Were this page accepted, the first cell would read "zone-0" and the table would be 50 * (5 +
    // 1) = 300 high.
    reply(qob::MsgBillUseBill, useBillPage(5, 5, 1, "fail"));
    QCOMPARE(recordCell("PeiZhi1")->text(), QStringLiteral("专业配置区"));
    QCOMPARE(window->balanceListDialog->ui->widget_2->geometry(), table);
    // Dropped without a word.
    QCOMPARE(window->messages, QStringList());
}

void TestBrevantaCoinRecords::moneyReadOnlyAsWholeNumber_data()
{
    QTest::addColumn<QJsonValue>("money");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << QJsonValue(12) << "12";
    // A fraction is not cut down to 12 but read as 0, and so is a string of digits.
    // QJsonValue::toInt() follows the same rule, with 0 as its default.
    QTest::newRow("fraction") << QJsonValue(12.5) << "0";
    QTest::newRow("digits in a string") << QJsonValue("12") << "0";
}

void TestBrevantaCoinRecords::moneyReadOnlyAsWholeNumber()
{
    QFETCH(QJsonValue, money);
    QFETCH(QString, shown);

    window->on_XiaoFei_record();
    QVERIFY(fixture.settle());
    const QJsonArray list{QJsonObject{{"orderNo", "X1"}, {"productName", "p"}, {"money", money}}};
    reply(
        qob::MsgBillUseBill,
        body(QJsonObject{{"status", "success"},
                         {"data", QJsonObject{{"pageNum", 1}, {"pages", 1}, {"size", 1}, {"list", list}}}}));
    // The product name shows that this reply filled the row, so a "0" in the next check comes from
    // the money value and not from a row left untouched.
    QCOMPARE(recordCell("PeiZhi1")->text(), QStringLiteral("p"));
    QCOMPARE(recordCell("XiaoHaoYunBi1")->text(), shown);
}

void TestBrevantaCoinRecords::dialogsOwnTabsAndPagesAreFilled_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");

    QTest::newRow("card purchases") << "pushButton_11" << kCardPurchase << 2 << "Jiner1_2"
                                    << "月卡";
    QTest::newRow("card use") << "pushButton_7" << kBillFlows << 3 << "Jiner1_3"
                              << "专业配置区";
}

void TestBrevantaCoinRecords::dialogsOwnTabsAndPagesAreFilled()
{
    QFETCH(QString, tab);
    QFETCH(QByteArray, path);
    QFETCH(int, page);
    QFETCH(QString, cell);
    QFETCH(QString, shown);

    window->on_XiaoFei_record();
    QVERIFY(fixture.settle());
    auto* button = window->balanceListDialog->findChild<QAbstractButton*>(tab);
    // A consumption reply leaves only its own tab button visible, as pagedReplies() checks, so the
    // wanted tab is shown before it is clicked.
    button->show();
    button->click();
    // The dialog asks; the window receives the reply and fills the dialog.
    QTRY_COMPARE_WITH_TIMEOUT(window->balanceListDialog->ui->stackedWidget->currentIndex(), page, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(recordCell(cell)->text(), shown, 30000);
    QCOMPARE(fixture.service().requestsFor(path).first().queryValue("pageSize"), QStringLiteral("10"));

    // A second page asked by the dialog's pager comes back to the window as well.
    const qob::MessageCatetory category = page == 2 ? qob::MsgRechargeCycleCardPurchase : qob::MsgBillFlows;
    // The text is given under both name fields, so the same list serves the card purchases and the
    // card use.
    const QJsonArray one{QJsonObject{{"sycleCardTypeStr", "p1"}, {"productName", "p1"}}};
    // This reply says that there are two pages, which gives the pager a second button to click.
    // The page scripted below has to be in place before that click.
    reply(category,
          body(QJsonObject{{"status", "success"},
                           {"data", QJsonObject{{"pageNum", 1}, {"pages", 2}, {"size", 1}, {"list", one}}}}));
    QJsonArray list;
    // Ten rows fill the page to its end: the last has i = 9, so the tenth cell must read "p2-9".
    for (int i = 0; i < 10; ++i)
        list.append(QJsonObject{{"sycleCardTypeStr", QStringLiteral("p2-%1").arg(i)},
                                {"productName", QStringLiteral("p2-%1").arg(i)}});
    fixture.service().script(
        path, Reply::success(QJsonObject{{"pageNum", 2}, {"pages", 2}, {"size", 10}, {"list", list}}));
    QWidget* bar = window->balanceListDialog->findChild<QWidget*>(page == 2 ? "widget_6" : "widget_7");
    QRadioButton* second = nullptr;
    // The button is known by its number and not by its name. Hidden ones are skipped, since a
    // button that is not in use may still carry a text.
    for (QRadioButton* radio : bar->findChildren<QRadioButton*>())
        if (radio->isVisibleTo(bar) && radio->text().trimmed() == QStringLiteral("2"))
            second = radio;
    QVERIFY(second);
    second->click();
    const QString suffix = page == 2 ? QStringLiteral("_2") : QStringLiteral("_3");
    // The cell is polled because this page travels through the service, unlike the one handed in
    // above.
    QTRY_COMPARE_WITH_TIMEOUT(recordCell("Jiner10" + suffix)->text(), QStringLiteral("p2-9"), 30000);
    // The last request is the one looked at, because opening the tab already sent one for the
    // first page.
    QCOMPARE(fixture.service().requestsFor(path).last().queryValue("page"), QStringLiteral("2"));
}

void TestBrevantaCoinRecords::receiptsAskedAndShownByTheReply()
{
    // The sign-in dialog is visible before the request so that the moment of the change can be
    // checked: it stays until the reply comes and gives way to the receipts only then.
    makeSignDialog();
    window->signDialog->show();
    window->Qdao_yunbi_jilu();
    QVERIFY(window->coinRecordDialog);
    // Nothing shows before the reply.
    QVERIFY(window->coinRecordDialog->isHidden());
    QVERIFY(window->signDialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window->coinRecordDialog->isVisible(), 30000);
    const auto asked = fixture.service().requestsFor(kCoinRecord);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().queryValue("page"), QStringLiteral("1"));
    // A page of eleven matches the eleven rows that the receipt dialog has.
    QCOMPARE(asked.first().queryValue("pageSize"), QStringLiteral("11"));
    QCOMPARE(asked.first().header("token"), kLoginToken.toUtf8());
    QVERIFY(window->signDialog->isHidden());
    // The stand-in's one receipt.
    QCOMPARE(receiptCell("Yun_", 1), QStringLiteral("1"));
    QCOMPARE(receiptCell("Time_", 1), QStringLiteral("2026-12-15 08:00:00"));
    // A row without a receipt shows "/" in its cells.
    QCOMPARE(receiptCell("Yun_", 2), QStringLiteral("/"));
}

void TestBrevantaCoinRecords::receiptReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("filled");
    // -1 stands for a reply that does not touch the pager, which then keeps the buttons it had
    // before.
    QTest::addColumn<int>("pageButtons");

    QTest::newRow("eleven") << receiptPage(11, 3, 1) << 11 << 3;
    // The twelfth receipt, with amount 191, has no row to go into. Seven pages still give five
    // buttons, as the dialog has no more than that.
    QTest::newRow("twelve: the last dropped") << receiptPage(12, 7, 2) << 11 << 5;
    // The four pages named here have no effect: with no rows to hand on, the pager is not updated.
    QTest::newRow("empty list") << receiptPage(0, 4, 1) << 0 << -1;
    // Only "success" lets rows through. Any status other than "fail" still opens the dialog, but
    // with blank rows.
    QTest::newRow("neither fail nor success") << receiptPage(3, 1, 1, "pending") << 0 << -1;
    QTest::newRow("not JSON") << QByteArray("502 Bad Gateway") << 0 << -1;
    QTest::newRow("empty body") << QByteArray() << 0 << -1;
}

void TestBrevantaCoinRecords::receiptReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, filled);
    QFETCH(int, pageButtons);

    makeSignDialog();
    window->ensureCoinRecordDialog();
    ForgetWordDialog* receipts = window->coinRecordDialog;
    // Rows of an earlier page, and its pager.
    for (int row = 0; row < 11; ++row)
        receipts->setRecords(row, 2, 1, "old", "old");
    window->signDialog->show();

    this->reply(qob::MsgSignActivityCloudCoinRecord, reply);
    for (int row = 1; row <= 11; ++row) {
        // For the "eleven" data, row 3 is entry i = 2 and must read 182. For the data without
        // usable rows each cell must have gone from "old" to "/".
        const bool isFilled = row <= filled;
        QCOMPARE(receiptCell("Yun_", row), isFilled ? QString::number(179 + row) : QStringLiteral("/"));
        QCOMPARE(receiptCell("Time_", row),
                 isFilled ? QStringLiteral("2026-12-%1 08:00:00").arg(row) : QStringLiteral("/"));
    }
    // The pager follows the reply's pages only where rows were handed on.
    int shownButtons = 0;
    for (QRadioButton* b : {receipts->ui->Anniu1, receipts->ui->Anniu2, receipts->ui->Anniu3,
                            receipts->ui->Anniu4, receipts->ui->Anniu5})
        shownButtons += b->isVisibleTo(receipts) ? 1 : 0;
    // The 2 is the page count passed to setRecords() above, still in force when the reply brought
    // no rows.
    QCOMPARE(shownButtons, pageButtons < 0 ? 2 : pageButtons);
    // The dialogs change places even after an empty or unreadable reply. The "fail" status,
    // checked in receiptFailureGoesToReplyCodes(), is what keeps them as they are.
    QVERIFY(receipts->isVisible());
    QVERIFY(window->signDialog->isHidden());
}

void TestBrevantaCoinRecords::receiptFailureGoesToReplyCodes()
{
    makeSignDialog();
    window->ensureCoinRecordDialog();
    window->coinRecordDialog->setRecords(0, 1, 1, "old", "old");
    window->signDialog->show();

    reply(qob::MsgSignActivityCloudCoinRecord,
          body(QJsonObject{{"status", "fail"}, {"code", 50001}, {"message", "x"}}));
    // The shared reply-code handling ran; the dialogs stay as they were.
    QCOMPARE(window->messages, QStringList{QStringLiteral("很抱歉,您的余额不足,")});
    // The "old" text set above is gone, so the rows are blanked before the status is acted on.
    // Only the visibility of the two dialogs is left unchanged by a failure.
    QCOMPARE(receiptCell("Yun_", 1), QStringLiteral("/"));
    QVERIFY(window->coinRecordDialog->isHidden());
    QVERIFY(window->signDialog->isVisible());
}

void TestBrevantaCoinRecords::receiptPagesAndClose()
{
    makeSignDialog();
    window->Qdao_yunbi_jilu();
    QTRY_VERIFY_WITH_TIMEOUT(window->coinRecordDialog->isVisible(), 30000);
    QVERIFY(fixture.settle());

    // The dialog's own page button asks; the reply comes back through the window.
    fixture.service().script(kCoinRecord,
                             Reply::success(QJsonObject{
                                 {"pageNum", 2},
                                 {"pages", 2},
                                 {"list", QJsonArray{QJsonObject{{"amount", 600}, {"createTime", "t2"}}}}}));
    // Fills all eleven rows and names two pages, so the second page button is in use and there are
    // old rows for the next page to replace.
    reply(qob::MsgSignActivityCloudCoinRecord, receiptPage(11, 2, 1));
    window->coinRecordDialog->ui->Anniu2->click();
    // 600 lies outside the amounts 180 to 190 of the page before, so it can only come from the
    // scripted second page.
    QTRY_COMPARE_WITH_TIMEOUT(receiptCell("Yun_", 1), QStringLiteral("600"), 30000);
    QCOMPARE(fixture.service().requestsFor(kCoinRecord).last().queryValue("page"), QStringLiteral("2"));
    // This cell held 181 from the page before. A shorter page has to blank the rows that it does
    // not fill.
    QCOMPARE(receiptCell("Yun_", 2), QStringLiteral("/"));

    // The sign-in dialog has not been shown in this function, so its visibility afterwards comes
    // from closing the receipts.
    window->coinRecordDialog->ui->pushButton->click();
    QVERIFY(window->coinRecordDialog->isHidden());
    QVERIFY(window->signDialog->isVisible());
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the class is complete.
QTEST_MAIN(TestBrevantaCoinRecords)
#include "test_brevanta_coinrecords.moc"
