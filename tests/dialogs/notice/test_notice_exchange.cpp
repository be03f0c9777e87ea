#include "TestSupport.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/HttpMgr.h"
#include "net/MessageCatetory.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

const QByteArray InfoPath = "/orvessa/index/exchange_reward_info";
const QByteArray RedeemPath = "/orvessa/index/exchange_reward";
const QByteArray CaptchaPath = "/orvessa/user/user/verification-code";

// Reduces a handleMessage spy to the category of each emission, in order. Comparing the whole list
// then catches a surplus or foreign reply as well as a missing one.
QList<int> categoriesOf(const QSignalSpy& spy)
{
    QList<int> categories;
    for (const QList<QVariant>& args : spy)
        categories << int(args.first().value<qob::MessageCatetory>());
    return categories;
}

void showPage(LoginUseDialog& dialog, int index)
{
    dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(index);
}

QPushButton* button(LoginUseDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

// The exchange-code page and the captcha slot: what the dialog sends for them.
class TestNoticeExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exchangeSendsTypedCode_data();
    void exchangeSendsTypedCode();
    void closeIconSendsNothing();
    void captchaAsksWithoutToken();

private:
    testsupport::ServiceFixture fixture;
};

void TestNoticeExchange::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

void TestNoticeExchange::init()
{
    // Waiting comes before clearing: a request still under way from the previous test could
    // otherwise be recorded after the clear and be counted in the next one.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
}

void TestNoticeExchange::exchangeSendsTypedCode_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("sentToken");

    QTest::newRow("full code") << "tok-7"
                               << "AB12cd34"
                               << "AB12cd34" << QByteArray("tok-7");
    // The box drops the hyphen, blank, underscore and question mark, which leaves ab12CD34x9; the
    // limit of eight then cuts off x9.
    QTest::newRow("only letters and digits, eight at most") << "tok-7"
                                                            << "ab-12 CD_34?x9"
                                                            << "ab12CD34" << QByteArray("tok-7");
    QTest::newRow("short code as typed") << "tok-7"
                                         << "k9"
                                         << "k9" << QByteArray("tok-7");
    QTest::newRow("empty code") << "tok-7"
                                << ""
                                << "" << QByteArray("tok-7");
    // With an empty session token the header is still sent, carrying 0000.
    QTest::newRow("logged out") << ""
                                << "ZZ00zz11"
                                << "ZZ00zz11" << QByteArray("0000");
}

void TestNoticeExchange::exchangeSendsTypedCode()
{
    QFETCH(QString, token);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QByteArray, sentToken);

    qob::AsynMgr::instance()->setSessionToken(token);
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    LoginUseDialog dialog;
    showPage(dialog, 15);
    dialog.show();
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_3"));
    QVERIFY(box);
    // The code is typed key by key so that the box's own input rules apply, and from here on the
    // test compares with the filtered code, not with what was typed.
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), code);

    // "立即兑换" asks what the code is worth.
    QTest::mouseClick(button(dialog, "btnPhoneLogin"), Qt::LeftButton);
    QTRY_COMPARE(fixture.service().requestsFor(InfoPath).size(), 1);
    const standin::Request info = fixture.service().requestsFor(InfoPath).first();
    QCOMPARE(info.verb, QByteArray("GET"));
    QCOMPARE(info.queryKeys(), QStringList({"exchangeCode"}));
    QCOMPARE(info.queryValue("exchangeCode"), code);
    QCOMPARE(info.header("token"), sentToken);
    // The reply must be the only one so far. The list is emptied below so that the redeem step can
    // again compare against exactly one category.
    QTRY_COMPARE(categoriesOf(replies), QList<int>({int(qob::MsgIndexExchangeRewardInfo)}));
    QVERIFY(fixture.nothingSentTo(RedeemPath));
    replies.clear(); // the marker's

    // The confirmation page redeems the code still in the box.
    showPage(dialog, 16);
    QTest::mouseClick(button(dialog, "pushButton_16"), Qt::LeftButton);
    QTRY_COMPARE(fixture.service().requestsFor(RedeemPath).size(), 1);
    const standin::Request redeem = fixture.service().requestsFor(RedeemPath).first();
    QCOMPARE(redeem.verb, QByteArray("PUT"));
    QCOMPARE(redeem.queryKeys(), QStringList({"exchangeCode"}));
    QCOMPARE(redeem.queryValue("exchangeCode"), code);
    QCOMPARE(redeem.header("token"), sentToken);
    // The PUT carries its code in the query alone.
    QVERIFY(redeem.body.isEmpty());
    QTRY_COMPARE(categoriesOf(replies), QList<int>({int(qob::MsgIndexExchangeReward)}));
    // Still one info request in total, so redeeming did not ask for the code's worth again.
    QCOMPARE(fixture.service().requestsFor(InfoPath).size(), 1);
    // Neither step closes the dialog: the main window decides on the replies.
    QVERIFY(dialog.isVisible());
}

void TestNoticeExchange::closeIconSendsNothing()
{
    LoginUseDialog dialog;
    showPage(dialog, 15);
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_3")), QStringLiteral("AB12cd34"));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QTest::mouseClick(button(dialog, "btnMenu_Close_DuiHuan"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    // Result 0 is QDialog::Rejected, so closing by the icon counts as a refusal even with a full
    // code typed in.
    QCOMPARE(finished.first().first().toInt(), 0);
    QVERIFY(!dialog.isVisible());
    QVERIFY(qob::HttpMgr::instance()->hasNoPending());
    QVERIFY(fixture.nothingSent());
}

void TestNoticeExchange::captchaAsksWithoutToken()
{
    // A token is set on purpose: the missing header below then shows that this request leaves it
    // out, not that there was none to send.
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-7"));
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    LoginUseDialog dialog;
    // The slot is invoked by name, and invokeMethod returns false if the dialog has no such slot.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "onClicked"));
    QTRY_COMPARE(fixture.service().requestsFor(CaptchaPath).size(), 1);
    const standin::Request request = fixture.service().requestsFor(CaptchaPath).first();
    QCOMPARE(request.verb, QByteArray("GET"));
    QVERIFY(!request.hasQuery);
    QVERIFY(!request.hasHeader("token"));
    QTRY_COMPARE(categoriesOf(replies), QList<int>({int(qob::MsgUserVerificationCode)}));
    QCOMPARE(fixture.service().requests().size(), 1);
}

QTEST_MAIN(TestNoticeExchange)
#include "test_notice_exchange.moc"
