// The account corner against the stand-in: the account popup's figures and
// the profile page each log-in type and verification opens, the two profile
// submissions as a user fills them in (typed, pasted, committed by an input
// method), their refusals and replies, the real-name reminder and the points
// description. The ID-card number and the name never reach the debug stream
// or "PipeLog.log".
#include "core/AsynMgr.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginUseDialog.h"
#include "ui_vip_rules_info.h"

#include "Account.h"
#include "ClientWatch.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

using standin::Reply;

namespace {

// init() puts this token both in the shared state and in the window's userInfo; the header checks
// expect it on the requests.
const QString kToken = QStringLiteral("profile-session-token-7");
const QByteArray kInformation = "/orvessa/user/information";
// Both submit buttons, on page 0 and on page 2, send here.
const QByteArray kPrefectInfo = "/orvessa/user/prefect_info";
// Requested once after an accepted submission, which is how the refresh is recognised.
const QByteArray kUserInfo = "/orvessa/user/user/info";

// Personal data the tests enter; none of it may reach a log.
const QString kIdCard = QStringLiteral("44010619900307251X");
// Chinese characters only, as the form demands: a Latin letter or a middle dot in the name is
// refused.
const QString kName = QStringLiteral("张晓明");

// Key of the flag that guards page 2: raised when a submission is sent, lowered when its reply
// comes or fails. While it is up, further presses send nothing. Page 0 does not use it.
const QString kOnPrefectInfo = QStringLiteral("onPrefectInfo");

// A refusal whose code the shared reply codes pass over in silence: the
// dialog stays as the submission left it.
Reply quietRefusal()
{
    return Reply::fail(50007, QStringLiteral("稍后再试"));
}

// Makes the bytes of a body for the tests that supply the whole reply themselves, including ones
// with an odd or missing status.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// How a user puts text into a field.
enum class Entry
{
    Typed,
    Pasted,
    InputMethod
};

// Adds the text behind what the field already holds, so a caller that wants to replace the content
// has to clear the field first. A failed clipboard check ends only this function: the test is
// marked as failed, but its caller runs on.
void enter(QLineEdit* edit, const QString& text, Entry how)
{
    edit->setFocus();
    // Moves the cursor to the end without selecting, as a selection would be overwritten by the
    // first character.
    edit->end(false);
    switch (how) {
    case Entry::Typed:
        // ASCII with its key; anything else as the text of a key event, as an
        // input method that sends key events does.
        for (const QChar c : text) {
            // Printable ASCII only, for which toLatin1() loses nothing: "X" takes this way, "张"
            // (U+5F20) the one below.
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
                QTest::keyClick(edit, c.toLatin1());
                continue;
            }
            // Key code 0 leaves only the event's text to act on, which a line edit inserts. Each
            // event carries one UTF-16 unit, which is enough for the characters used here.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
        break;
    case Entry::Pasted:
        QGuiApplication::clipboard()->setText(text);
        // The clipboard may take the text with a delay on some platforms; pasting too early would
        // insert the previous content.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), text);
        QTest::keySequence(edit, QKeySequence::Paste);
        break;
    case Entry::InputMethod: {
        // What a Chinese input method sends when the user picks a candidate.
        QInputMethodEvent event;
        // The commit string reaches the field in one piece and without key events. An empty one,
        // as in the rows without a name, leaves the field as it is.
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
        break;
    }
    }
}

} // namespace

// Lets Entry travel in a QVariant, which the data columns and QFETCH need. The macro specialises a
// Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class TestBrevantaProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void popupFiguresAndPagePerLoginType_data();
    void popupFiguresAndPagePerLoginType();
    void informationBeforeThePopupOnlyTheBadgeAndProfileKeys_data();
    void informationBeforeThePopupOnlyTheBadgeAndProfileKeys();
    void popupFiguresInFixedNotation_data();
    void popupFiguresInFixedNotation();
    void informationThatIsNoSuccessChangesNothing_data();
    void informationThatIsNoSuccessChangesNothing();
    void failedInformationGoesToTheReplyCodes();
    void pageZeroSubmission_data();
    void pageZeroSubmission();
    void pageZeroSendsEveryPress();
    void pageTwoSubmission_data();
    void pageTwoSubmission();
    void pageTwoSendsOncePerReply_data();
    void pageTwoSendsOncePerReply();
    void successClosesAndRefreshes_data();
    void successClosesAndRefreshes();
    void closeButtonEmptiesTheInputs();
    void profileDialogKeptOffTheDesktopEdge();
    void realNameReminder();
    void reminderWhileNobodyIsLoggedIn();
    void pointsDescription();

private:
    // Sets the login type and the verified flag, opens the account popup and clicks its profile
    // button at once. Nothing waits in between, so the page follows the two arguments and not a
    // reply that comes later. The returned form belongs to the dialog and must not be deleted; it
    // is null if no dialog was made.
    Ui_vip_rules_info* openProfile(int loginType, bool verified);
    int sentTo(const QByteArray& path);

    testsupport::ServiceFixture fixture;
    // Listens from before the window exists until after it is gone, and is searched for personal
    // data at the very end.
    std::unique_ptr<testsupport::MessageCapture> capture;
    // Keeps the categories in the order they were sent, which the order of arrival at the service
    // does not have to match.
    std::unique_ptr<testsupport::SentRequests> sent;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaProfile::initTestCase()
{
    // The capture comes first so that the messages of the start-up are searched too.
    capture = std::make_unique<testsupport::MessageCapture>();
    // Removes the log of an earlier run, so that what cleanupTestCase() reads was written by this
    // one.
    QFile::remove(QStringLiteral("PipeLog.log"));
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    sent = std::make_unique<testsupport::SentRequests>();
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Runs before each data row. The window and the shared state live through the whole class, so
// every value a test may have changed is set again: online, logged in with type 0, not verified,
// no submission under way.
void TestBrevantaProfile::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setSessionToken(kToken);
    state->setLoginType(0);
    state->setRealNameVerified(false);
    // Left up by a test that stopped early, this flag would keep page 2 from sending in the next
    // one.
    state->flagMap[kOnPrefectInfo] = false;
    window->userInfo[QStringLiteral("token")] = kToken;
    window->userInfo[QStringLiteral("nickName")] = QStringLiteral("云玩家8000");
    // The scripted replies name other provinces and cities, so a value taken over from a reply can
    // be told from this one.
    window->userInfo[QStringLiteral("mark_province")] = QStringLiteral("广东");
    window->userInfo[QStringLiteral("mark_city")] = QStringLiteral("深圳");
    // Scripts go before settling, so requests still under way are not answered by a script of the
    // previous test.
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

// Lets outstanding replies come in before the dialogs are hidden, so that none of them meets the
// next row.
void TestBrevantaProfile::cleanup()
{
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
    // The casts give the list a single element type. A dialog that no test has opened yet is null
    // and is passed over.
    for (QWidget* dialog :
         {static_cast<QWidget*>(window->profileDialog), static_cast<QWidget*>(window->realNameBox),
          static_cast<QWidget*>(window->noticeDialog), static_cast<QWidget*>(window->accountInfoDialog)})
        if (dialog)
            dialog->hide();
    // The profile dialog is kept between tests, and enter() appends: text left here would end up
    // in the next row's submission.
    if (window->profileDialog)
        window->profileDialog->clearInputs();
    // The dialogs were hidden directly and not through their buttons, so the mask is taken down
    // separately.
    window->hideMask();
}

void TestBrevantaProfile::cleanupTestCase()
{
    // The window goes first, so that anything it writes while closing is still captured and
    // searched.
    window.reset();
    // Positive control: submissions went out while the capture listened.
    QVERIFY(sent->categories().contains(qob::MsgUserPrefectInfo));
    QVERIFY(!capture->messages().isEmpty());
    // In a request's query the name is percent-encoded, so that form is searched for as well. The
    // ID-card number has only digits and an X, which encoding leaves alone.
    const QStringList secrets{kIdCard, kName, QString::fromLatin1(QUrl::toPercentEncoding(kName))};
    for (const QString& secret : secrets)
        QVERIFY2(!capture->contains(secret), qPrintable(secret));
    QFile log(QStringLiteral("PipeLog.log"));
    // If the log does not exist, nothing was written to it and there is nothing to search.
    if (log.open(QIODevice::ReadOnly)) {
        const QByteArray content = log.readAll();
        for (const QString& secret : secrets)
            QVERIFY2(!content.contains(secret.toUtf8()), qPrintable(secret));
    }
    // Released only now, after the last check that reads it.
    capture.reset();
}

// Counts the requests for a path once the marker has come through. Without the marker the result
// is -1, which no test expects, so a broken connection is not taken for "nothing was sent".
int TestBrevantaProfile::sentTo(const QByteArray& path)
{
    return fixture.marker() ? fixture.service().requestsFor(path).size() : -1;
}

// The profile dialog as the popup's profile button opens it.
Ui_vip_rules_info* TestBrevantaProfile::openProfile(int loginType, bool verified)
{
    auto* state = qob::AsynMgr::instance();
    state->setLoginType(loginType);
    state->setRealNameVerified(verified);
    window->show_on_vipinit();
    window->accountInfoDialog->ui->pushButton->click();
    return window->profileDialog ? window->profileDialog->ui : nullptr;
}

// A verified user gets the view page 1 whatever the login type. Otherwise type 0 gets page 0,
// types 1 and 2 get page 2, and type -1 leaves the page alone. Mark 0 clears the verified flag and
// mark 1 sets it.
void TestBrevantaProfile::popupFiguresAndPagePerLoginType_data()
{
    QTest::addColumn<int>("loginType");
    QTest::addColumn<bool>("verifiedBefore");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("page"); // -1: the page stays as it was
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("verifiedAfter");
    // Starts verified and ends not verified, so the row fails if the reply's mark is not taken
    // over before the page is chosen.
    QTest::newRow("phone, not verified: complete with nickname")
        << 0 << true << 0 << 0 << "完善资料" << false;
    QTest::newRow("phone, verified: view") << 0 << false << 1 << 1 << "查看资料" << true;
    QTest::newRow("WeChat, not verified: real-name page") << 1 << true << 0 << 2 << "完善资料" << false;
    QTest::newRow("WeChat, verified: view") << 1 << false << 1 << 1 << "查看资料" << true;
    QTest::newRow("QQ, not verified: real-name page") << 2 << false << 0 << 2 << "完善资料" << false;
    QTest::newRow("QQ, verified: view") << 2 << false << 1 << 1 << "查看资料" << true;
    // With mark 2 neither the flag nor the button is touched: the caption stays at the "sample"
    // the test wrote, and the page follows the flag from before.
    QTest::newRow("mark 2 keeps the flag: view") << 2 << true << 2 << 1 << "sample" << true;
    QTest::newRow("mark 2 keeps the flag: real-name page") << 1 << false << 2 << 2 << "sample" << false;
    QTest::newRow("nobody logged in: no page chosen") << -1 << false << 1 << -1 << "查看资料" << true;
}

void TestBrevantaProfile::popupFiguresAndPagePerLoginType()
{
    QFETCH(int, loginType);
    QFETCH(bool, verifiedBefore);
    QFETCH(int, mark);
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(bool, verifiedAfter);
    auto* state = qob::AsynMgr::instance();
    state->setLoginType(loginType);
    state->setRealNameVerified(verifiedBefore);
    // The reply has a nickname of its own, yet the pages below must show the one from userInfo.
    fixture.service().script(kInformation, Reply::success(QJsonObject{{"phone", "13800138000"},
                                                                      {"totalRecharge", 1500},
                                                                      {"useDuration", 12},
                                                                      {"usableCredit", 320},
                                                                      {"vipLevel", 3},
                                                                      {"mark", mark},
                                                                      {"province", "浙江"},
                                                                      {"city", "杭州"},
                                                                      {"identityCard", kIdCard},
                                                                      {"realName", kName},
                                                                      {"nickName", "ignored"}}));
    window->ui.m_pVipBt->click();
    ForgetpwdDialog* popup = window->accountInfoDialog;
    QVERIFY(popup && popup->isVisible());
    Ui_ForgetpwdDialog* figures = popup->ui;
    // Written after the click and before the reply can be handled, so that the texts checked below
    // can only come from this reply.
    figures->Account_number->setText(QStringLiteral("-"));
    figures->pushButton->setText(QStringLiteral("sample"));
    QTRY_COMPARE(figures->Account_number->text(), QStringLiteral("13800138000"));
    QCOMPARE(figures->cumulative_rmb->text(), QStringLiteral("1500元"));
    QCOMPARE(figures->cumulative_use->text(), QStringLiteral("12.0小时"));
    QCOMPARE(figures->remaining_points->text(), QStringLiteral("320"));
    QCOMPARE(figures->pushButton->text(), button);
    QCOMPARE(state->isRealNameVerified(), verifiedAfter);
    QCOMPARE(window->userInfo.value("mark_province"), QStringLiteral("浙江"));

    // A page no row expects, to show whether the opening picked one.
    if (window->profileDialog)
        window->profileDialog->ui->stackedWidget->setCurrentIndex(page == 1 ? 2 : 1);
    // Matters only to the row that expects no choice of page. If the dialog has not been made yet,
    // it is expected to open on its first page, index 0.
    const int before = window->profileDialog ? window->profileDialog->ui->stackedWidget->currentIndex() : 0;
    figures->pushButton->click();
    QVERIFY(window->profileDialog && window->profileDialog->isVisible());
    // The account popup gives way to the profile dialog, while the mask has to stay up for the
    // dialog that replaces it.
    QVERIFY(!popup->isVisible());
    QVERIFY(window->windowMask->isVisible());
    Ui_vip_rules_info* form = window->profileDialog->ui;
    QVERIFY(form->label_error->isHidden() && form->label_error_2->isHidden());
    QCOMPARE(form->stackedWidget->currentIndex(), page < 0 ? before : page);
    // Each page repeats the profile in labels of its own, so each is checked by itself. Only the
    // view page shows the ID-card number and the name.
    switch (page) {
    case 0:
        QCOMPARE(form->lineEdit->text(), QStringLiteral("云玩家8000"));
        QCOMPARE(QStringList({form->label_91->text(), form->label_100->text()}),
                 QStringList({"浙江", "杭州"}));
        break;
    case 1:
        QCOMPARE(QStringList({form->label_82->text(), form->label_84->text(), form->label_86->text(),
                              form->label_88->text(), form->label_89->text()}),
                 QStringList({"云玩家8000", kIdCard, kName, "浙江", "杭州"}));
        break;
    case 2:
        QCOMPARE(QStringList({form->label_93->text(), form->label_95->text(), form->label_96->text()}),
                 QStringList({"云玩家8000", "浙江", "杭州"}));
        break;
    default:
        break;
    }
}

void TestBrevantaProfile::informationBeforeThePopupOnlyTheBadgeAndProfileKeys_data()
{
    QTest::addColumn<int>("vipLevel");
    QTest::addColumn<QString>("badge");
    QTest::newRow("level 0") << 0 << "border-image: url(:/ui/VIP0.png);";
    QTest::newRow("level 5") << 5 << "border-image: url(:/ui/bg_vip.png);";
}

// Sends the information request while no account popup exists. The badge and the "mark_" keys must
// still be updated, but the popup must not be created and the verified flag must not move.
void TestBrevantaProfile::informationBeforeThePopupOnlyTheBadgeAndProfileKeys()
{
    QFETCH(int, vipLevel);
    QFETCH(QString, badge);
    // Earlier tests may have made the popup. The member is emptied too, so that the reply finds no
    // popup.
    delete window->accountInfoDialog;
    window->accountInfoDialog = nullptr;
    auto* state = qob::AsynMgr::instance();
    // The scripted mark 0 would clear this flag if it were read, so the flag still being set at
    // the end is the proof.
    state->setRealNameVerified(true);
    window->userInfo[QStringLiteral("mark_realName")] = QStringLiteral("old");
    fixture.service().script(
        kInformation,
        Reply::success(QJsonObject{
            {"vipLevel", vipLevel}, {"mark", 0}, {"province", "四川"}, {"identityCard", kIdCard}}));
    // An emptied label makes the wait below end on this reply and not on a number left by an
    // earlier one.
    window->ui.VIP_label->clear();
    qob::HttpMgr::instance()->getUserInformation(kToken);
    QTRY_COMPARE(window->ui.VIP_label->text(), QString::number(vipLevel));
    QCOMPARE(window->ui.m_pVipBt->styleSheet(), badge);
    QCOMPARE(window->userInfo.value("mark_province"), QStringLiteral("四川"));
    QCOMPARE(window->userInfo.value("mark_identityCard"), kIdCard);
    // Absent keys write empty texts.
    QCOMPARE(window->userInfo.value("mark_city"), QString());
    // value() gives an empty text for a missing key too, so this shows that "old" was overwritten
    // and the key not removed.
    QVERIFY(window->userInfo.contains("mark_realName"));
    QCOMPARE(window->userInfo.value("mark_realName"), QString());
    // Without the popup, "mark" is not read here.
    QVERIFY(state->isRealNameVerified());
    QVERIFY(!window->accountInfoDialog);
}

// The top-up sum is written with as many decimals as it needs, two at most in these rows; the
// hours have one decimal throughout, so 12 becomes 12.0.
void TestBrevantaProfile::popupFiguresInFixedNotation_data()
{
    QTest::addColumn<double>("totalRecharge");
    QTest::addColumn<double>("useDuration");
    QTest::addColumn<QString>("topUp");
    QTest::addColumn<QString>("use");
    QTest::newRow("whole") << 1500.0 << 12.0 << "1500元"
                           << "12.0小时";
    // 0.24 is rounded to 0.2 hours, while 99.5 keeps its single decimal without a zero behind it.
    QTest::newRow("a half") << 99.5 << 0.24 << "99.5元"
                            << "0.2小时";
    // Not "1.23457e+06元": a million in full, to the cent.
    QTest::newRow("a million") << 1234567.0 << 1234567.89 << "1234567元"
                               << "1234567.9小时";
    // Nine significant digits have to survive, which a default conversion with six would cut.
    QTest::newRow("cents") << 2345678.91 << 0.0 << "2345678.91元"
                           << "0.0小时";
}

void TestBrevantaProfile::popupFiguresInFixedNotation()
{
    QFETCH(double, totalRecharge);
    QFETCH(double, useDuration);
    fixture.service().script(kInformation, Reply::success(QJsonObject{{"phone", "13800138000"},
                                                                      {"totalRecharge", totalRecharge},
                                                                      {"useDuration", useDuration},
                                                                      {"mark", 0}}));
    window->ui.m_pVipBt->click();
    ForgetpwdDialog* popup = window->accountInfoDialog;
    QVERIFY(popup && popup->isVisible());
    popup->ui->cumulative_rmb->setText(QStringLiteral("-"));
    // Waits for any change instead of the expected text, so a wrong figure fails in the comparison
    // below, where both texts are printed, and not as a timeout.
    QTRY_VERIFY(popup->ui->cumulative_rmb->text() != QStringLiteral("-"));
    QTEST(popup->ui->cumulative_rmb->text(), "topUp");
    QTEST(popup->ui->cumulative_use->text(), "use");
}

void TestBrevantaProfile::informationThatIsNoSuccessChangesNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    // The data would change the phone number and the verified flag if it were read, so a body is
    // told apart by its status alone.
    QTest::newRow("another status") << json(
        {{"status", "pending"}, {"data", QJsonObject{{"phone", "1"}, {"mark", 1}}}});
    QTest::newRow("no status") << json({{"data", QJsonObject{{"phone", "1"}, {"mark", 1}}}});
    QTest::newRow("not JSON") << QByteArray("<html>502</html>");
    QTest::newRow("empty") << QByteArray();
}

void TestBrevantaProfile::informationThatIsNoSuccessChangesNothing()
{
    QFETCH(QByteArray, body);
    // The account box's own request tells of a user who is not verified yet.
    fixture.service().account().setRealNameVerified(false);
    window->show_on_vipinit();
    // The popup's own request must be answered before the texts below are written, or its reply
    // would overwrite them.
    QVERIFY(fixture.settle());
    fixture.service().resetAccount();
    Ui_ForgetpwdDialog* figures = window->accountInfoDialog->ui;
    figures->Account_number->setText(QStringLiteral("kept"));
    figures->pushButton->setText(QStringLiteral("完善资料"));
    window->ui.VIP_label->setText(QStringLiteral("7"));
    window->userInfo[QStringLiteral("mark_city")] = QStringLiteral("深圳");
    // The body is handed straight to the window, without the network, so the checks can follow at
    // once. The call reports true even for a body that changes nothing.
    QVERIFY(window->dispatchReply(qob::MsgUserInformation, body));
    QCOMPARE(figures->Account_number->text(), QStringLiteral("kept"));
    QCOMPARE(figures->pushButton->text(), QStringLiteral("完善资料"));
    QCOMPARE(window->ui.VIP_label->text(), QStringLiteral("7"));
    QCOMPARE(window->userInfo.value("mark_city"), QStringLiteral("深圳"));
    QVERIFY(!qob::AsynMgr::instance()->isRealNameVerified());
}

void TestBrevantaProfile::failedInformationGoesToTheReplyCodes()
{
    Ui_vip_rules_info* form = openProfile(0, false);
    Ui_ForgetpwdDialog* figures = window->accountInfoDialog->ui;
    // The popup's request has to be finished first, or its successful reply could replace the
    // "kept" written below.
    QVERIFY(fixture.settle());
    figures->Account_number->setText(QStringLiteral("kept"));
    fixture.service().script(kInformation, Reply::fail(40038, QStringLiteral("身份证号有误")));
    // The label is read after a round trip; on a loaded machine its clearing
    // tick could pass first, its count carried from an earlier test.
    window->errorLabelTimer->stop();
    // The guard starts the timer again even when a failed check leaves the function early; the
    // window is shared, and later tests need its error labels to be cleared.
    const auto restart = qScopeGuard([this] { window->errorLabelTimer->start(1000); });
    qob::HttpMgr::instance()->getUserInformation(kToken);
    // The shared reply codes show 40038 on the profile dialog.
    QTRY_COMPARE(form->label_error->text(), QStringLiteral("身份证号有误"));
    QVERIFY(form->label_error->isVisible());
    QCOMPARE(figures->Account_number->text(), QStringLiteral("kept"));
}

// The checks run in a fixed order: ID card, name, network. The first that fails gives the message.
// The nickname is not checked at all.
void TestBrevantaProfile::pageZeroSubmission_data()
{
    QTest::addColumn<QString>("nickName");
    QTest::addColumn<QString>("idCard");
    QTest::addColumn<Entry>("idEntry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Entry>("nameEntry");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("error");    // empty: sent
    QTest::addColumn<QStringList>("sent"); // identityCard, realName, nickName

    // For the refused rows this column is never compared, as the test returns after checking the
    // error.
    const QStringList none;
    QTest::newRow("nothing entered: the ID card first")
        << ""
        << "" << Entry::Typed << "" << Entry::InputMethod << true << "请输入身份证号" << none;
    QTest::newRow("no name") << "云玩家8000" << kIdCard << Entry::Typed << "" << Entry::InputMethod << true
                             << "请输入姓名" << none;
    // Pasted in one go, the Latin letters do reach the form; the whole name is then refused with
    // the message for a missing one.
    QTest::newRow("pasted name with Latin letters refused")
        << "云玩家8000" << kIdCard << Entry::Typed << "张three" << Entry::Pasted << true << "请输入姓名"
        << none;
    QTest::newRow("name with the middle dot refused")
        << "云玩家8000" << kIdCard << Entry::Typed << "买买提·艾力" << Entry::InputMethod << true
        << "请输入姓名" << none;
    QTest::newRow("offline") << "云玩家8000" << kIdCard << Entry::Typed << kName << Entry::InputMethod
                             << false << "网络已断开" << none;
    QTest::newRow("offline, but the ID card is checked first")
        << "云玩家8000"
        << "" << Entry::Typed << kName << Entry::InputMethod << false << "请输入身份证号" << none;
    // Nineteen characters are typed and the field keeps the first eighteen, so the number arrives
    // unchanged.
    QTest::newRow("a nineteenth character is refused")
        << "云玩家8000" << kIdCard + "7" << Entry::Typed << kName << Entry::InputMethod << true << ""
        << QStringList{kIdCard, kName, "云玩家8000"};
    QTest::newRow("pasted ID card and name")
        << "云玩家8000" << kIdCard << Entry::Pasted << kName << Entry::Pasted << true << ""
        << QStringList{kIdCard, kName, "云玩家8000"};
    // Each of these characters has a meaning in a query; unless encoded, they would split the
    // nickname, cut it off or turn into a space.
    QTest::newRow("nickname with &#+= arrives intact")
        << "a&b=c+d#e f" << kIdCard << Entry::Typed << kName << Entry::InputMethod << true << ""
        << QStringList{kIdCard, kName, "a&b=c+d#e f"};
    // The ID card here is eighteen letters and digits that form no real number: the dialog sends
    // it all the same and leaves the judgement to the service.
    QTest::newRow("empty nickname is sent")
        << ""
        << "abcdefghij01234567" << Entry::Typed << kName << Entry::InputMethod << true << ""
        << QStringList{"abcdefghij01234567", kName, ""};
}

void TestBrevantaProfile::pageZeroSubmission()
{
    QFETCH(QString, nickName);
    QFETCH(QString, idCard);
    QFETCH(Entry, idEntry);
    QFETCH(QString, name);
    QFETCH(Entry, nameEntry);
    QFETCH(bool, online);
    QFETCH(QString, error);
    QFETCH(QStringList, sent);
    fixture.service().script(kPrefectInfo, quietRefusal());
    Ui_vip_rules_info* form = openProfile(0, false);
    QVERIFY(form);
    QCOMPARE(form->stackedWidget->currentIndex(), 0);
    // The page opens with the nickname filled in, and enter() would append to it.
    form->lineEdit->clear();
    enter(form->lineEdit, nickName, Entry::Typed);
    enter(form->lineEdit_2, idCard, idEntry);
    enter(form->lineEdit_3, name, nameEntry);
    // Switched only after the dialog is open and filled in, so that the press alone meets the
    // missing network.
    qob::AsynMgr::instance()->setNetworkOnline(online);
    QTest::mouseClick(form->pushButton_19, Qt::LeftButton);

    QVERIFY(window->profileDialog->isVisible());
    if (!error.isEmpty()) {
        // Both lines carry the text; the one on this page shows it.
        QCOMPARE(form->label_error->text(), error);
        QCOMPARE(form->label_error_2->text(), error);
        QVERIFY(form->label_error->isVisible());
        // This label lies on a page that is not on top, so isVisible() would be false in any case;
        // isHidden() tells whether the label itself was shown.
        QVERIFY(!form->label_error_2->isHidden());
        QVERIFY(fixture.nothingSentTo(kPrefectInfo));
        return;
    }
    QCOMPARE(sentTo(kPrefectInfo), 1);
    const QList<standin::Request> requests = fixture.service().requestsFor(kPrefectInfo);
    const standin::Request& request = requests.first();
    QCOMPARE(request.verb, QByteArray("POST"));
    // The values travel in the query of the POST, and the body stays empty.
    QVERIFY(request.body.isEmpty());
    QCOMPARE(request.header("token"), kToken.toUtf8());
    QCOMPARE(request.queryKeys(), QStringList({"identityCard", "realName", "nickName"}));
    QCOMPARE(QStringList({request.queryValue("identityCard"), request.queryValue("realName"),
                          request.queryValue("nickName")}),
             sent);
    // Every value is one query value: nothing a form decoder would split or
    // turn into a space.
    QVERIFY(!request.rawQuery.contains('+'));
    // An unencoded "#" would begin the fragment and cut off everything behind it.
    QVERIFY(!request.rawQuery.contains('#'));
    // Three pairs need two "&" and three "=". The nickname "a&b=c+d#e f" would add one of each if
    // it were not encoded.
    QCOMPARE(request.rawQuery.count('&'), 2);
    QCOMPARE(request.rawQuery.count('='), 3);
}

void TestBrevantaProfile::pageZeroSendsEveryPress()
{
    fixture.service().script(kPrefectInfo, quietRefusal());
    Ui_vip_rules_info* form = openProfile(0, false);
    enter(form->lineEdit_2, kIdCard, Entry::Typed);
    enter(form->lineEdit_3, kName, Entry::InputMethod);
    // Page 0 has no guard: both presses, before any reply can come, are sent.
    form->pushButton_19->click();
    // The flag staying down shows that page 0 does not use the guard that page 2 has.
    QVERIFY(!qob::AsynMgr::instance()->flagMap[kOnPrefectInfo]);
    form->pushButton_19->click();
    QCOMPARE(sentTo(kPrefectInfo), 2);
}

void TestBrevantaProfile::pageTwoSubmission_data()
{
    QTest::addColumn<QString>("idCard");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("error"); // empty: sent
    QTest::newRow("no ID card") << "" << kName << true << "请输入身份证号";
    QTest::newRow("no name") << kIdCard << "" << true << "请输入姓名";
    QTest::newRow("offline") << kIdCard << kName << false << "网络已断开";
    QTest::newRow("sent without a nickname") << kIdCard << kName << true << "";
}

// Page 2 has no nickname field, so only two keys are sent. The flag must be up as soon as a
// submission goes out, must stay down when the form refuses, and must fall again when the service
// answers, even with a refusal.
void TestBrevantaProfile::pageTwoSubmission()
{
    QFETCH(QString, idCard);
    QFETCH(QString, name);
    QFETCH(bool, online);
    QFETCH(QString, error);
    fixture.service().script(kPrefectInfo, quietRefusal());
    Ui_vip_rules_info* form = openProfile(1, false);
    QCOMPARE(form->stackedWidget->currentIndex(), 2);
    enter(form->lineEdit_4, idCard, Entry::Typed);
    enter(form->lineEdit_5, name, Entry::InputMethod);
    qob::AsynMgr::instance()->setNetworkOnline(online);
    QTest::mouseClick(form->pushButton_22, Qt::LeftButton);
    auto* state = qob::AsynMgr::instance();
    if (!error.isEmpty()) {
        QCOMPARE(form->label_error_2->text(), error);
        QCOMPARE(form->label_error->text(), error);
        QVERIFY(form->label_error_2->isVisible());
        // A refused press must not raise the flag, as no reply would come to lower it again.
        QVERIFY(!state->flagMap[kOnPrefectInfo]);
        QVERIFY(fixture.nothingSentTo(kPrefectInfo));
        return;
    }
    // Read before sentTo(), whose wait for the marker may already let the reply in.
    QVERIFY(state->flagMap[kOnPrefectInfo]);
    QCOMPARE(sentTo(kPrefectInfo), 1);
    QTRY_VERIFY(!state->flagMap[kOnPrefectInfo]);
    const standin::Request request = fixture.service().requestsFor(kPrefectInfo).first();
    QCOMPARE(request.queryKeys(), QStringList({"identityCard", "realName"}));
    QCOMPARE(request.queryValue("identityCard"), kIdCard);
    QCOMPARE(request.queryValue("realName"), kName);
    QCOMPARE(request.header("token"), kToken.toUtf8());
}

void TestBrevantaProfile::pageTwoSendsOncePerReply_data()
{
    QTest::addColumn<int>("answer"); // 0 fail, 1 failure in transport, 2 empty body
    QTest::addColumn<QString>("error");
    // The text shown for this code is the program's own and not the "重复提交" that the reply carries.
    QTest::newRow("fail 40036") << 0 << "你已提交过完善资料信息,请勿重复提交";
    QTest::newRow("failed in transport") << 1 << "";
    QTest::newRow("empty body") << 2 << "";
}

// Presses twice before and twice after the first reply; each pair must send one request. The three
// answers stand for a refusal, a failed transfer and a reply without content, and each of them has
// to lower the flag, or the user could not submit again.
void TestBrevantaProfile::pageTwoSendsOncePerReply()
{
    QFETCH(int, answer);
    QFETCH(QString, error);
    const Reply first = answer == 0   ? Reply::fail(40036, QStringLiteral("重复提交"))
                        : answer == 1 ? Reply::httpError(503)
                                      : Reply::raw(QByteArray(), "application/json");
    // The first submission gets this answer; those after it get the quiet refusal scripted below,
    // which leaves the dialog open.
    fixture.service().scriptOnce(kPrefectInfo, first);
    fixture.service().script(kPrefectInfo, quietRefusal());
    Ui_vip_rules_info* form = openProfile(2, false);
    enter(form->lineEdit_4, kIdCard, Entry::Pasted);
    enter(form->lineEdit_5, kName, Entry::Pasted);
    auto* state = qob::AsynMgr::instance();
    // Both presses come before any reply can.
    form->pushButton_22->click();
    QVERIFY(state->flagMap[kOnPrefectInfo]);
    // Falls under the raised flag and sends nothing, so the count below is still 1.
    form->pushButton_22->click();
    QTRY_VERIFY(!state->flagMap[kOnPrefectInfo]);
    QCOMPARE(sentTo(kPrefectInfo), 1);
    QVERIFY(window->profileDialog->isVisible());
    if (!error.isEmpty()) {
        QCOMPARE(form->label_error->text(), error);
        QCOMPARE(form->label_error_2->text(), error);
        QVERIFY(form->label_error_2->isVisible());
    }
    // The values stay for another try, and the next press is sent.
    QCOMPARE(form->lineEdit_4->text(), kIdCard);
    form->pushButton_22->click();
    // The first press has raised the flag again, so this one is dropped and the total is 2.
    form->pushButton_22->click();
    QCOMPARE(sentTo(kPrefectInfo), 2);
    // Waits for the last reply, so that it does not arrive in the next row.
    QTRY_VERIFY(!state->flagMap[kOnPrefectInfo]);
}

// Anything with content that is not a failure counts as accepted here, even an unknown status or
// plain text. The information reply is stricter and needs the status "success".
void TestBrevantaProfile::successClosesAndRefreshes_data()
{
    QTest::addColumn<int>("loginType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("success, page 0") << 0 << json({{"status", "success"}, {"code", 200}, {"data", "ok"}});
    QTest::newRow("success, page 2") << 1 << json({{"status", "success"}, {"code", 200}, {"data", "ok"}});
    QTest::newRow("another status") << 2 << json({{"status", "checking"}});
    QTest::newRow("no status") << 0 << json({{"code", 200}});
    QTest::newRow("not JSON") << 1 << QByteArray("accepted");
}

void TestBrevantaProfile::successClosesAndRefreshes()
{
    QFETCH(int, loginType);
    QFETCH(QByteArray, body);
    fixture.service().script(kPrefectInfo, Reply::raw(body, "application/json"));
    Ui_vip_rules_info* form = openProfile(loginType, false);
    const bool pageZero = loginType == 0;
    enter(pageZero ? form->lineEdit_2 : form->lineEdit_4, kIdCard, Entry::Typed);
    enter(pageZero ? form->lineEdit_3 : form->lineEdit_5, kName, Entry::InputMethod);
    // Opening the popup has sent requests of its own. They have to be over before the record is
    // cleared, so that the order checked below begins with the submission.
    QVERIFY(fixture.settle());
    sent->clear();
    (pageZero ? form->pushButton_19 : form->pushButton_22)->click();
    QTRY_VERIFY(!window->profileDialog->isVisible());
    QVERIFY(!qob::AsynMgr::instance()->flagMap[kOnPrefectInfo]);
    QVERIFY(fixture.marker());
    QTRY_COMPARE(fixture.service().requestsFor(kUserInfo).size(), 1);
    // The unread count goes out first, then the user information (in the
    // order sent: parallel links may deliver them the other way round).
    QList<int> order;
    // Other requests may come in between; only the relative order of these two is of interest.
    for (int category : sent->categories())
        if (category == qob::MsgIndexUnreadCount || category == qob::MsgUserInfo)
            order << category;
    // The refresh's own reply asks for the unread count again, later.
    QCOMPARE(order.mid(0, 2), QList<int>({qob::MsgIndexUnreadCount, qob::MsgUserInfo}));
    QCOMPARE(fixture.service().requestsFor(kUserInfo).first().header("token"), kToken.toUtf8());

    // Opened again: the typed values are gone, the nickname is back.
    form = openProfile(loginType, false);
    // The fields of both pages are checked whichever of them was filled in, since closing has to
    // empty the whole form.
    for (QLineEdit* edit : {form->lineEdit_2, form->lineEdit_3, form->lineEdit_4, form->lineEdit_5})
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    // Only page 0 has an editable nickname, which is written again from userInfo each time the
    // page opens.
    if (pageZero)
        QCOMPARE(form->lineEdit->text(), QStringLiteral("云玩家8000"));
}

void TestBrevantaProfile::closeButtonEmptiesTheInputs()
{
    Ui_vip_rules_info* form = openProfile(0, false);
    form->lineEdit->setText(QStringLiteral("改过的昵称"));
    enter(form->lineEdit_2, kIdCard, Entry::Typed);
    enter(form->lineEdit_3, kName, Entry::InputMethod);
    // Puts an error on the form by hand, so that opening it again has something to hide.
    window->showProfileError(QStringLiteral("身份证号有误"));
    form->pushButton_20->click();
    QVERIFY(!window->profileDialog->isVisible());
    // The edited nickname is emptied as well; it was never submitted and must not come back.
    for (QLineEdit* edit : {form->lineEdit, form->lineEdit_2, form->lineEdit_3})
        QVERIFY(edit->text().isEmpty());
    // Opening again hides the old error at once and writes the nickname again.
    form = openProfile(0, false);
    QVERIFY(form->label_error->isHidden() && form->label_error_2->isHidden());
    QCOMPARE(form->lineEdit->text(), QStringLiteral("云玩家8000"));
    // The view page's button closes as well.
    form = openProfile(0, true);
    QCOMPARE(form->stackedWidget->currentIndex(), 1);
    form->pushButton_21->click();
    QVERIFY(!window->profileDialog->isVisible());
    // Closing is not submitting: none of the steps above may have sent the typed data.
    QVERIFY(fixture.nothingSentTo(kPrefectInfo));
}

void TestBrevantaProfile::profileDialogKeptOffTheDesktopEdge()
{
    // Kept to be restored at the end, because the window is shared with the tests that follow.
    const int desktopWidth = window->desktopWidth;
    // A desktop that ends a little right of the window's centre.
    window->desktopWidth = window->x() + window->width() / 2 + 100;
    Ui_vip_rules_info* form = openProfile(0, false);
    Q_UNUSED(form)
    viprulesInfo* dialog = window->profileDialog;
    // With the window at x 320 and 1280 wide, the desktop would end at 1060, only 100 px right of
    // the centre at 960. A centred dialog wider than 200 px would overhang, so it has to end flush
    // with the edge. y stays centred.
    QCOMPARE(dialog->x(), window->desktopWidth - dialog->width());
    QCOMPARE(dialog->y(), window->y() + (window->height() / 2 - dialog->height() / 2));
    window->profileDialog->hide();
    // The notice dialog has to keep to the same edge as the profile dialog.
    window->on_Integral_description();
    QCOMPARE(window->noticeDialog->x(), window->desktopWidth - window->noticeDialog->width());
    window->desktopWidth = desktopWidth;
}

void TestBrevantaProfile::realNameReminder()
{
    window->show_Shiming();
    LoginUseDialog* box = window->realNameBox;
    QVERIFY(box && box->isVisible());
    // As a child of the window the box is deleted together with it, so no test deletes it.
    QCOMPARE(box->parent(), window.get());
    QCOMPARE(box->ui->stackedWidget->currentIndex(), 23);
    QVERIFY(window->windowMask->isVisible());
    // "下次再说"
    box->ui->pushButton_39->click();
    QVERIFY(!box->isVisible());

    // Shown again: the same box, wired once; "立即认证" opens the profile.
    window->show_Shiming();
    QCOMPARE(window->realNameBox.data(), box);
    QCOMPARE(window->findChildren<LoginUseDialog*>().count(box), 1);
    // With type 2 and the flag cleared by init(), the profile is expected on page 2, the real-name
    // page.
    qob::AsynMgr::instance()->setLoginType(2);
    // Makes sure that the dialog seen open further down was opened by the click.
    QVERIFY(!window->profileDialog || !window->profileDialog->isVisible());
    box->ui->pushButton_37->click();
    QVERIFY(!box->isVisible());
    QVERIFY(window->profileDialog->isVisible());
    QCOMPARE(window->profileDialog->ui->stackedWidget->currentIndex(), 2);
}

void TestBrevantaProfile::reminderWhileNobodyIsLoggedIn()
{
    auto* state = qob::AsynMgr::instance();
    state->setLoginType(-1);
    state->setRealNameVerified(false);
    // Without the popup the test can show that the reminder opens the profile dialog directly and
    // makes no account popup on the way.
    delete window->accountInfoDialog;
    window->accountInfoDialog = nullptr;
    if (window->profileDialog) {
        // Page and text are set to known values; with nobody logged in, opening the dialog must
        // choose no page and fill in no labels, so both are found again below.
        window->profileDialog->ui->stackedWidget->setCurrentIndex(1);
        window->profileDialog->ui->label_82->setText(QStringLiteral("before"));
    }
    window->show_Shiming();
    window->realNameBox->ui->pushButton_37->click();
    QVERIFY(window->profileDialog->isVisible());
    QCOMPARE(window->profileDialog->ui->stackedWidget->currentIndex(), 1);
    QCOMPARE(window->profileDialog->ui->label_82->text(), QStringLiteral("before"));
    QVERIFY(!window->accountInfoDialog);
}

void TestBrevantaProfile::pointsDescription()
{
    window->show_on_vipinit();
    // Lets the popup's own request finish, so that its reply does not come in after the popup has
    // given way to the notice.
    QVERIFY(fixture.settle());
    ForgetpwdDialog* popup = window->accountInfoDialog;
    popup->ui->pushButton_3->click();
    QVERIFY(!popup->isVisible());
    QVERIFY(window->noticeDialog && window->noticeDialog->isVisible());
    QCOMPARE(window->noticeDialog->ui->stackedWidget->currentIndex(), 9);
    QVERIFY(window->windowMask->isVisible());
    // The click also reports itself to the service; the marker makes sure that this request has
    // arrived before the list is read.
    QVERIFY(fixture.marker());
    const QList<standin::Request> statistics = fixture.service().requestsFor("/orvessa/index/save_module");
    QCOMPARE(statistics.size(), 1);
    QCOMPARE(statistics.first().queryValue("moduleType"), QStringLiteral("1"));
    QCOMPARE(statistics.first().header("token"), kToken.toUtf8());
}

QTEST_MAIN(TestBrevantaProfile)
#include "test_brevanta_profile.moc"
