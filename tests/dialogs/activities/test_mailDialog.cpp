// The mail box: its look at construction, its page changes and the requests
// its buttons send, in their order.
#include "ClientWatch.h"
#include "Painted.h"
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/mailDialog.h"
#include "net/HttpMgr.h"
#include "ui_mailDialog.h"

#include <QDeadlineTimer>
#include <QScrollBar>
#include <QtTest>

using namespace testsupport;

namespace {
const QByteArray kActivities = "/orvessa/index/activitys";
const QByteArray kUnread = "/orvessa/index/unread_count";
const QByteArray kReadAll = "/orvessa/index/one_button_read";
} // namespace

class TestMailDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void construction();
    void activityTab();
    void backFromDetail();
    void oneClickRead();
    void opaqueFromTheFirstPaint();
    void tabsDrawNoIndicator();

private:
    bool waitForRequests(int count);
    ServiceFixture m_fixture;
};

void TestMailDialog::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

// Waits for the client to fall idle before clearing, since a request still under way from the last
// test would otherwise be counted in the next. The token is set anew each time because
// oneClickRead() empties it.
void TestMailDialog::init()
{
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    m_fixture.service().clearRequests();
    qob::AsynMgr::instance()->setSessionToken("tok-mail");
}

// Waits until at least `count` requests have arrived and the client is idle, or 15 seconds have
// passed. The closing test is for equality, so too many requests fail as surely as too few: with a
// count of 1, a second request sent by the same click gives false.
bool TestMailDialog::waitForRequests(int count)
{
    QDeadlineTimer deadline(15000);
    while ((m_fixture.service().requests().size() < count || !qob::HttpMgr::instance()->hasNoPending())
           && !deadline.hasExpired())
        QTest::qWait(20);
    return m_fixture.service().requests().size() == count;
}

void TestMailDialog::construction()
{
    QWidget main;
    mailDialog dialog(&main);
    QCOMPARE(dialog.windowFlags(), Qt::FramelessWindowHint | Qt::Popup);
    QCOMPARE(dialog.size(), QSize(300, 390));
    QCOMPARE(dialog.minimumSize(), QSize(300, 390));
    QCOMPARE(dialog.maximumSize(), QSize(300, 390));
    QCOMPARE(dialog.objectName(), QStringLiteral("mailDialog"));
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 1);
    // The dialog is not shown in this test, so isVisible() would be false for everything in it.
    // isVisibleTo() tells whether the widget would appear once the dialog does.
    QVERIFY(dialog.ui->widget_3->isVisibleTo(&dialog));
    QVERIFY(dialog.ui->pushTopupx->isVisibleTo(&dialog));
    QVERIFY(!dialog.ui->radioButton->isChecked() && !dialog.ui->radioButton_2->isChecked());
    QCOMPARE(dialog.ui->radioButton->text(), QStringLiteral("     活动通知"));
    QCOMPARE(dialog.ui->radioButton_2->text(), QStringLiteral("    系统通知"));
    QCOMPARE(dialog.ui->pushTopupx->text(), QStringLiteral("一键阅读"));
    QVERIFY(dialog.ui->label_2->wordWrap());
    QCOMPARE(dialog.ui->scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(dialog.ui->scrollArea_2->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(dialog.ui->scrollArea_3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(dialog.ui->scrollArea_3->styleSheet(),
             QStringLiteral("QScrollArea{background-color:transparent;}"));
    QCOMPARE(dialog.ui->pushTopupx->cursor().shape(), Qt::PointingHandCursor);
    // The notice tab is the main window's to connect; clicking it alone sends nothing.
    dialog.ui->radioButton_2->click();
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 1);
    // Holds only if the click handed nothing to the client; no waiting is needed, as the check
    // follows in the same pass.
    QVERIFY(qob::HttpMgr::instance()->hasNoPending());
}

void TestMailDialog::activityTab()
{
    mailDialog dialog;
    // Moves off page 1, the page the dialog starts on, so that the click has a change to make.
    dialog.ui->stackedWidget->setCurrentIndex(0);
    // Must exist before the first click, because it notes the requests as the client sends them.
    const SentRequests sentRequests;
    dialog.ui->radioButton->click();
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 1);
    QVERIFY(!dialog.ui->widget_3->isVisibleTo(&dialog));
    QVERIFY(!dialog.ui->pushTopupx->isVisibleTo(&dialog));

    // Again on the page already shown: the same two requests once more.
    dialog.ui->radioButton->click();
    QVERIFY(waitForRequests(4));
    // Two clicks with two requests apiece make the four waited for above. The order matters within
    // a click: the list first, then the unread count.
    QCOMPARE(sentRequests.categories(), (QList<int>{qob::MsgIndexActivitys, qob::MsgIndexUnreadCount,
                                                    qob::MsgIndexActivitys, qob::MsgIndexUnreadCount}));
    const auto lists = m_fixture.service().requestsFor(kActivities);
    QCOMPARE(lists.size(), 2);
    for (const standin::Request& sent : lists) {
        QCOMPARE(sent.verb, QByteArray("GET"));
        // Both paging keys go out with empty values; they are not left off.
        QCOMPARE(sent.rawQuery, QByteArray("pageNum=&pageSize="));
        QCOMPARE(sent.header("token"), QByteArray("tok-mail"));
    }
    QCOMPARE(m_fixture.service().requestsFor(kUnread).size(), 2);
    QCOMPARE(m_fixture.service().requestsFor(kUnread).first().header("token"), QByteArray("tok-mail"));
}

// Puts the dialog into the state of an open detail page: page 2, tab bar shown, read-all button
// hidden. Going back must land on page 0, leave those two as they are and ask for the unread count
// alone.
void TestMailDialog::backFromDetail()
{
    mailDialog dialog;
    dialog.ui->widget_3->show();
    dialog.ui->pushTopupx->hide();
    dialog.ui->stackedWidget->setCurrentIndex(2);
    const SentRequests sentRequests;
    dialog.ui->pushButton->click();
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 0);
    QVERIFY(dialog.ui->widget_3->isVisibleTo(&dialog));
    QVERIFY(!dialog.ui->pushTopupx->isVisibleTo(&dialog));
    QVERIFY(waitForRequests(1));
    QCOMPARE(sentRequests.categories(), QList<int>{qob::MsgIndexUnreadCount});
    QCOMPARE(m_fixture.service().requestsFor(kUnread).size(), 1);
}

// Runs without a session, so the header must carry "0000" instead of an empty token. The button
// hides itself on the click, without waiting for the reply, and the page does not change.
void TestMailDialog::oneClickRead()
{
    qob::AsynMgr::instance()->setSessionToken(QString());
    mailDialog dialog;
    dialog.ui->stackedWidget->setCurrentIndex(0);
    dialog.ui->pushTopupx->click();
    QVERIFY(!dialog.ui->pushTopupx->isVisibleTo(&dialog));
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 0);
    QVERIFY(waitForRequests(1));
    // value(0) yields a default Request when the list is empty, so a wrong path shows up as a
    // failed comparison below; first() needs a list that is not empty.
    const standin::Request sent = m_fixture.service().requestsFor(kReadAll).value(0);
    QCOMPARE(sent.verb, QByteArray("PUT"));
    QCOMPARE(sent.header("token"), QByteArray("0000"));
}

void TestMailDialog::opaqueFromTheFirstPaint()
{
    mailDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    // Read right after the first exposure, so a window that fades in would still be below 1.0
    // here.
    QCOMPARE(dialog.windowOpacity(), 1.0);
    QVERIFY(dialog.autoFillBackground());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());
}

void TestMailDialog::tabsDrawNoIndicator()
{
    // Its text taken away, an unchecked tab draws only its bottom line.
    mailDialog box;
    for (QRadioButton* tab : {box.ui->radioButton, box.ui->radioButton_2}) {
        QRadioButton* other = tab == box.ui->radioButton ? box.ui->radioButton_2 : box.ui->radioButton;
        // Checking the other tab is what unchecks this one: an exclusive radio button that is
        // checked does not give way to setChecked(false).
        other->setChecked(true);
        tab->setText(QString());
        const QRect area = testsupport::paintedArea(*tab);
        // Rows count from 0, so in a tab 40 pixels high the painted area may begin at row 39 and
        // no higher. An indicator would pull its top upwards. Painting nothing at all is accepted
        // too.
        QVERIFY2(area.isEmpty() || area.top() == tab->height() - 1,
                 qPrintable(QStringLiteral("%1 paints %2,%3 %4x%5")
                                .arg(tab->objectName())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
    }
}

QTEST_MAIN(TestMailDialog)
#include "test_mailDialog.moc"
