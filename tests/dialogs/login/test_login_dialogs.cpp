// The phone log-in window and the account panel as a user meets them: what the
// fields accept, the captcha pictures, the two countdowns, the keys, the QQ and
// WeChat buttons and the forms' start state.
#include "core/AsynMgr.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginPhoneDialog.h"

#include "StandIn.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QTextDocument>
#include <QtTest>

namespace {

const QByteArray kCaptcha = "/orvessa/user/user/verification-code";
const QByteArray kWechat = "/orvessa/user/login/wechat/auth";
const QByteArray kQq = "/orvessa/user/login/qq/auth";

// A label may hold rich text, so its text is loaded into a text document and read back plain; the
// comparison then does not depend on the form's markup.
QString labelText(QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each case and each data row,
// so every row works on a dialog of its own. The fixture with its service is shared by the whole
// run, which is why init() also has to clear the ground for the request counts.
class TestLoginDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldsAcceptOnlyWhatCanBecomeValid_data();
    void fieldsAcceptOnlyWhatCanBecomeValid();
    void formStartsOnTheLogInPage();
    void releasingACaptchaPictureAsksForOneNewCaptcha_data();
    void releasingACaptchaPictureAsksForOneNewCaptcha();
    void smsCountdownRunsSixtyOneTicksThenAsksForACaptcha();
    void secondSmsCountdownStartsAfreshAndACallWhileRunningChangesNothing();
    void clickWhileCountingDownAsksForACaptcha();
    void closeCountdownClosesAtTheSixthTick();
    void escapeDoesNothingAndEnterLogsInOnlyOnTheLogInPage();
    void otherLogInWaysNeedTheAgreementAndSendOneRequest_data();
    void otherLogInWaysNeedTheAgreementAndSendOneRequest();
    void accountPanelIsAFramelessPopupWithItsFormTexts();

private:
    testsupport::ServiceFixture fixture;
    std::unique_ptr<LoginPhoneDialog> dialog;
};

void TestLoginDialogs::initTestCase()
{
    // Done before the first dialog is built. If the service does not start, the check below fails
    // and Qt Test runs none of the cases.
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

void TestLoginDialogs::init()
{
    // The pending flag belongs to the shared AsynMgr instance and outlives the dialog. The case
    // for the QQ and WeChat buttons leaves it set, and while it is set further clicks on those
    // buttons send nothing.
    qob::AsynMgr::instance()->setThirdPartyLoginPending(false);
    dialog = std::make_unique<LoginPhoneDialog>();
    // Requests a previous case left under way land before the marker.
    QVERIFY(fixture.settle());
}

void TestLoginDialogs::cleanup()
{
    dialog.reset();
}

// The six fields form two sets of three, one on the log-in page and one on the binding page, and
// both sets must follow the same rules. The column "kept" is what remains after "typed" has been
// entered one key at a time.
void TestLoginDialogs::fieldsAcceptOnlyWhatCanBecomeValid_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    for (const char* phone : {"lineEdit_3", "lineEdit_9"}) {
        QTest::newRow(qPrintable(QString("%1 eleven digits").arg(phone))) << phone << "13800138000"
                                                                          << "13800138000";
        QTest::newRow(qPrintable(QString("%1 first digit not 1").arg(phone))) << phone << "2"
                                                                              << "";
        // The 1 is accepted and the 0 is refused on its own, so "1" remains; a refused key does
        // not undo what was typed before it.
        QTest::newRow(qPrintable(QString("%1 second digit 0").arg(phone))) << phone << "10"
                                                                           << "1";
        QTest::newRow(qPrintable(QString("%1 twelfth digit").arg(phone))) << phone << "138001380001"
                                                                          << "13800138000";
        QTest::newRow(qPrintable(QString("%1 letter").arg(phone))) << phone << "13a8"
                                                                   << "138";
    }
    for (const char* captcha : {"lineEdit_5", "lineEdit_10"}) {
        QTest::newRow(qPrintable(QString("%1 four").arg(captcha))) << captcha << "aZ09"
                                                                   << "aZ09";
        QTest::newRow(qPrintable(QString("%1 fifth").arg(captcha))) << captcha << "aZ09x"
                                                                    << "aZ09";
        // Of the five keys a, underscore, hyphen, blank and b only the two letters stay.
        QTest::newRow(qPrintable(QString("%1 not ascii").arg(captcha))) << captcha << "a_- b"
                                                                        << "ab";
    }
    for (const char* sms : {"lineEdit_11", "lineEdit_12"}) {
        QTest::newRow(qPrintable(QString("%1 six").arg(sms))) << sms << "123456"
                                                              << "123456";
        QTest::newRow(qPrintable(QString("%1 seventh").arg(sms))) << sms << "1234567"
                                                                  << "123456";
        QTest::newRow(qPrintable(QString("%1 letters").arg(sms))) << sms << "1a2b"
                                                                  << "12";
    }
}

void TestLoginDialogs::fieldsAcceptOnlyWhatCanBecomeValid()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* edit = dialog->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    // The page that holds the field is chosen before the window is shown, so that the keys go to a
    // field that is on screen.
    const bool bindPage = field == "lineEdit_9" || field == "lineEdit_10" || field == "lineEdit_12";
    dialog->ui->stackedWidget->setCurrentIndex(bindPage ? 1 : 0);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    // The getters are read after the typing, and the one that belongs to the field must give the
    // kept text. This ties each getter to its field: if bindPhoneText() read lineEdit_3, it would
    // return an empty text while lineEdit_9 holds the number.
    const QMap<QString, QString> getters{
        {"lineEdit_3", dialog->phoneText()},        {"lineEdit_5", dialog->captchaText()},
        {"lineEdit_11", dialog->smsCodeText()},     {"lineEdit_9", dialog->bindPhoneText()},
        {"lineEdit_10", dialog->bindCaptchaText()}, {"lineEdit_12", dialog->bindSmsCodeText()}};
    QCOMPARE(getters.value(field), kept);
}

void TestLoginDialogs::formStartsOnTheLogInPage()
{
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(dialog->size(), QSize(420, 515));
    QCOMPARE(dialog->windowFlags() & (Qt::FramelessWindowHint | Qt::Tool),
             Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    for (QLabel* label : {dialog->ui->label_error, dialog->ui->label_error_2}) {
        QCOMPARE(labelText(label), QStringLiteral("验证码输入有误"));
        // The window has not been shown yet, so isVisible() would be false for either label;
        // isHidden() asks only whether the label itself was hidden.
        QVERIFY(!label->isHidden());
    }
    QCOMPARE(dialog->ui->btnCode->text(), QStringLiteral("发送验证码"));
    QCOMPARE(dialog->ui->btnCode_5->text(), QStringLiteral("发送验证码"));
    QCOMPARE(dialog->ui->lineEdit_3->placeholderText(), QStringLiteral("请输入手机号"));
    QCOMPARE(dialog->ui->lineEdit_10->placeholderText(), QStringLiteral("请输入校检码"));
    QCOMPARE(dialog->ui->lineEdit_12->placeholderText(), QStringLiteral("请输入验证码"));
    QVERIFY(!dialog->ui->checkbottn_4->ticked);
    QVERIFY(!dialog->isCountingDown());
    // Every picture the form names is there.
    for (const char* picture :
         {":/ui/icon_login_phone.png", ":/ui/icon_login_securitycode.png", ":/ui/icon_4xxx.png",
          ":/ui/icon_login_qq.png", ":/ui/icon_login_wechat.png", ":/ui/b2.png", ":/ui/b3.png",
          ":/ui/login_success.png", ":/ui/login_countdown.png", ":/ui/btn_bg_login.png",
          ":/ui/icon_home_close.png", ":/ui/btn_Checkbox1.png", ":/ui/btn_Checkbox2.png"})
        QVERIFY2(!QPixmap(picture).isNull(), picture);
    // The success page's own mark, drawn for its label; once a greyed home card.
    QCOMPARE(QPixmap(":/ui/login_success.png").size(), QSize(156, 138));
    // The three pages share one window size; switching must not let a page's contents stretch or
    // shrink it.
    for (int page = 0; page < 3; ++page) {
        dialog->ui->stackedWidget->setCurrentIndex(page);
        QCOMPARE(dialog->size(), QSize(420, 515));
    }
}

void TestLoginDialogs::releasingACaptchaPictureAsksForOneNewCaptcha_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("counting");
    QTest::newRow("log-in page") << "verification" << false;
    QTest::newRow("binding page") << "verification_2" << false;
    // A running countdown disables the send buttons, but the picture must still bring a new
    // captcha.
    QTest::newRow("during a countdown") << "verification" << true;
}

void TestLoginDialogs::releasingACaptchaPictureAsksForOneNewCaptcha()
{
    QFETCH(QString, picture);
    QFETCH(bool, counting);
    if (counting)
        dialog->startSmsCountdown();
    dialog->ui->stackedWidget->setCurrentIndex(picture.endsWith("_2") ? 1 : 0);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* label = dialog->findChild<QLabel*>(picture);
    QTest::mousePress(label, Qt::LeftButton);
    // A press alone asks for nothing.
    QVERIFY(fixture.nothingSentTo(kCaptcha));
    QTest::mouseRelease(label, Qt::LeftButton);
    // Waits for the first request, lets the marker pass and then counts again, so that a second
    // request caused by the same release would have arrived by then and be noticed.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kCaptcha).size(), 1, 30000);
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor(kCaptcha).size(), 1);
}

void TestLoginDialogs::smsCountdownRunsSixtyOneTicksThenAsksForACaptcha()
{
    dialog->startSmsCountdown();
    QVERIFY(dialog->isCountingDown());
    QCOMPARE(dialog->ui->btnCode->text(), QStringLiteral("60S"));
    QCOMPARE(dialog->ui->btnCode_5->text(), QStringLiteral("60S"));
    QVERIFY(!dialog->ui->btnCode->isEnabled());
    QVERIFY(!dialog->ui->btnCode_5->isEnabled());
    QStringList shown;
    // The slot is called directly, so the test need not wait a real minute. The button starts at
    // 60S, the first call makes it 59S and the sixtieth 0S, and the countdown still counts as
    // running at that point.
    for (int tick = 0; tick < 60; ++tick) {
        dialog->on_update_timer();
        shown << dialog->ui->btnCode->text();
        QCOMPARE(dialog->ui->btnCode_5->text(), shown.last());
    }
    QCOMPARE(shown.first(), QStringLiteral("59S"));
    QCOMPARE(shown.last(), QStringLiteral("0S"));
    QVERIFY(dialog->isCountingDown());
    QVERIFY(fixture.nothingSentTo(kCaptcha));
    dialog->on_update_timer(); // the 61st second
    QVERIFY(!dialog->isCountingDown());
    for (QPushButton* button : {dialog->ui->btnCode, dialog->ui->btnCode_5}) {
        // After a countdown the caption is 获取验证码, not the 发送验证码 that the form starts with.
        QCOMPARE(button->text(), QStringLiteral("获取验证码"));
        QVERIFY(button->isEnabled());
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kCaptcha).size(), 1, 30000);
}

void TestLoginDialogs::secondSmsCountdownStartsAfreshAndACallWhileRunningChangesNothing()
{
    dialog->startSmsCountdown();
    for (int tick = 0; tick < 10; ++tick)
        dialog->on_update_timer();
    // Starting again at 50S must neither jump back to 60S nor double the speed; the next tick
    // shows 49S.
    dialog->startSmsCountdown();
    QCOMPARE(dialog->ui->btnCode->text(), QStringLiteral("50S"));
    dialog->on_update_timer();
    QCOMPARE(dialog->ui->btnCode->text(), QStringLiteral("49S"));
    // From 49S, 49 ticks lead to 0S and the fiftieth ends the countdown: 10 + 1 + 50 gives the
    // same 61 ticks as an undisturbed run.
    for (int tick = 0; tick < 50; ++tick)
        dialog->on_update_timer();
    QVERIFY(!dialog->isCountingDown());
    dialog->startSmsCountdown();
    QCOMPARE(dialog->ui->btnCode->text(), QStringLiteral("60S"));
    int ticks = 0;
    // The limit of 100 ends the loop if the countdown never finishes; the comparison with 61 then
    // fails instead of the test hanging.
    while (dialog->isCountingDown() && ticks < 100) {
        dialog->on_update_timer();
        ++ticks;
    }
    QCOMPARE(ticks, 61);
}

void TestLoginDialogs::clickWhileCountingDownAsksForACaptcha()
{
    // Without a countdown the signal must send nothing; only the second one, given while the
    // countdown runs, asks for a captcha.
    emit dialog->clicked();
    QVERIFY(fixture.nothingSentTo(kCaptcha));
    dialog->startSmsCountdown();
    emit dialog->clicked();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kCaptcha).size(), 1, 30000);
}

void TestLoginDialogs::closeCountdownClosesAtTheSixthTick()
{
    dialog->ui->stackedWidget->setCurrentIndex(2);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->startCloseCountdown();
    QCOMPARE(dialog->ui->pushButton_10->text(), QStringLiteral("5"));
    QVERIFY(dialog->isCountingDown());
    // Five ticks take the button from 5 down to 0 with the window still open; the sixth closes it
    // and stops the countdown.
    for (int tick = 4; tick >= 0; --tick) {
        dialog->on_update_timer2();
        QCOMPARE(dialog->ui->pushButton_10->text(), QString::number(tick));
        QVERIFY(dialog->isVisible());
    }
    dialog->on_update_timer2();
    QVERIFY(!dialog->isVisible());
    QVERIFY(!dialog->isCountingDown());
}

void TestLoginDialogs::escapeDoesNothingAndEnterLogsInOnlyOnTheLogInPage()
{
    QSignalSpy login(dialog->ui->btnPhoneLogin, &QPushButton::clicked);
    QSignalSpy submit(dialog->ui->btnPhoneLogin_2, &QPushButton::clicked);
    dialog->show();
    dialog->activateWindow();
    // Keyboard focus needs an active window, so the keys wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QTest::keyClick(dialog->ui->lineEdit_3, Qt::Key_Return);
    QTRY_COMPARE(login.size(), 1);
    QTest::keyClick(dialog->ui->lineEdit_3, Qt::Key_Enter);
    QTRY_COMPARE(login.size(), 2);
    dialog->ui->stackedWidget->setCurrentIndex(1);
    dialog->ui->lineEdit_9->setFocus();
    QTest::keyClick(dialog->ui->lineEdit_9, Qt::Key_Return);
    QTest::keyClick(dialog->ui->lineEdit_9, Qt::Key_Escape);
    // Handles events still in the queue, so that a click these keys caused late would be counted
    // before the spies are compared.
    QCoreApplication::processEvents();
    QCOMPARE(login.size(), 2);
    QCOMPARE(submit.size(), 0);
    QVERIFY(dialog->isVisible());
}

void TestLoginDialogs::otherLogInWaysNeedTheAgreementAndSendOneRequest_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("WeChat") << "pushButton_weixin" << kWechat;
    QTest::newRow("QQ") << "pushButton_qq" << kQq;
}

void TestLoginDialogs::otherLogInWaysNeedTheAgreementAndSendOneRequest()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, path);
    auto* push = dialog->findChild<QPushButton*>(button);
    dialog->ui->label_error->hide();
    dialog->ui->label_error_2->hide();
    // Clicked without the agreement ticked: both error labels must ask for the tick, and no log-in
    // may become pending.
    push->click();
    for (QLabel* label : {dialog->ui->label_error, dialog->ui->label_error_2}) {
        QCOMPARE(label->text(), QStringLiteral("请阅读并勾选《Lumora服务协议》"));
        QVERIFY(!label->isHidden());
    }
    QVERIFY(!qob::AsynMgr::instance()->isThirdPartyLoginPending());
    dialog->ui->checkbottn_4->ticked = true;
    push->click();
    QVERIFY(qob::AsynMgr::instance()->isThirdPartyLoginPending());
    // The accepted click has set the pending flag. These three clicks, one of them on the other
    // provider's button, must be ignored while it is set.
    push->click();
    dialog->ui->pushButton_weixin->click();
    dialog->ui->pushButton_qq->click();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(path).size(), 1, 30000);
    // A notice request is sent last as a fence. A total of two means one log-in request and this
    // one; a stray request to the other provider would raise the total, which the count for "path"
    // alone would not show.
    qob::HttpMgr::instance()->getIndexNotice();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requests().size(), 2, 30000);
    QCOMPARE(fixture.service().requestsFor(path).size(), 1);
}

void TestLoginDialogs::accountPanelIsAFramelessPopupWithItsFormTexts()
{
    // The host has to outlive the panel that names it as parent, so it is declared first.
    QWidget host;
    ForgetpwdDialog panel(&host);
    QCOMPARE(panel.windowFlags() & (Qt::FramelessWindowHint | Qt::Popup),
             Qt::FramelessWindowHint | Qt::Popup);
    QCOMPARE(panel.windowModality(), Qt::NonModal);
    const QMap<QString, QString> texts{{"Account_number", "123456789"}, {"cumulative_use", "1000小时"},
                                       {"cumulative_rmb", "1000元"},    {"remaining_points", "1000000分"},
                                       {"label", "账号安全"},           {"label_3", "累计使用"},
                                       {"label_4", "累计充值"},         {"label_5", "剩余积分"}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QCOMPARE(panel.findChild<QLabel*>(it.key())->text(), it.value());
    const QMap<QPushButton*, QString> buttons{{panel.ui->pushButton, "完善资料"},
                                              {panel.ui->pushButton_4, "消费记录"},
                                              {panel.ui->pushButton_5, "充值记录"},
                                              {panel.ui->pushButton_3, "积分说明"}};
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        QCOMPARE(it.key()->text(), it.value());
        QCOMPARE(it.key()->cursor().shape(), Qt::PointingHandCursor);
    }
    QVERIFY(!QPixmap(":/ui/100_26.png").isNull());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.size(), QSize(400, 240));
}

// QTEST_MAIN creates the QApplication that the widgets need and runs the slots. The generated moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLoginDialogs)
#include "test_login_dialogs.moc"
