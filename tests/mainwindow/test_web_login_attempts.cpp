// The QQ and WeChat log-in attempts with plain widgets for their windows:
// what ending the earlier attempts releases, and what leaving one road's
// window keeps.
#include "mainwindow/WebLoginAttempts.h"

#include <QLabel>
#include <QtTest>

namespace {

using Attempts = WebLoginAttempts<QWidget, QLabel>;

// The parts of each road's attempt, watched from outside.
struct Watched
{
    // Both are QPointers, so they turn null when the object is deleted; the tests read a null here
    // as "released".
    QPointer<QWidget> window;
    QPointer<QTimer> poll;
};

// Opens one road as the window code would: a parentless window stored in that road's field and
// shown, then its poll made and started. The result only watches; it owns neither.
Watched open(Attempts& attempts, bool qq, QObject* owner)
{
    QWidget* window = nullptr;
    if (qq)
        window = attempts.qqWindow = new QWidget;
    else
        window = attempts.wechatWindow = new QLabel;
    window->show();
    QTimer* poll = attempts.makePoll(qq, owner);
    poll->start();
    return {window, poll};
}

} // namespace

class TestWebLoginAttempts : public QObject
{
    Q_OBJECT

private slots:
    void endReleasesEveryEarlierAttempt_data();
    void endReleasesEveryEarlierAttempt();
    void leaveKeepsTheAttempt_data();
    void leaveKeepsTheAttempt();
};

// Each row tells which roads are open before end() and whether the QQ window is deleted first.
// That last flag needs qqOpen, or there is no window to delete.
void TestWebLoginAttempts::endReleasesEveryEarlierAttempt_data()
{
    QTest::addColumn<bool>("qqOpen");
    QTest::addColumn<bool>("wechatOpen");
    QTest::addColumn<bool>("qqWindowGone");
    QTest::newRow("none") << false << false << false;
    QTest::newRow("QQ") << true << false << false;
    QTest::newRow("WeChat") << false << true << false;
    QTest::newRow("both") << true << true << false;
    QTest::newRow("QQ's window deleted already") << true << true << true;
}

void TestWebLoginAttempts::endReleasesEveryEarlierAttempt()
{
    QFETCH(bool, qqOpen);
    QFETCH(bool, wechatOpen);
    QFETCH(bool, qqWindowGone);
    QObject owner;
    Attempts attempts;
    // A road that is not opened keeps null pointers here, so the checks below hold for it too.
    Watched qq;
    Watched wechat;
    if (qqOpen)
        qq = open(attempts, true, &owner);
    if (wechatOpen)
        wechat = open(attempts, false, &owner);
    if (qqWindowGone)
        delete qq.window;

    attempts.end();
    // No poll of theirs ticks again.
    QVERIFY(!qq.poll && !wechat.poll);
    // Polls and stored windows must be gone as soon as end() returns, before the event loop runs
    // again.
    QVERIFY(!attempts.poll(true) && !attempts.poll(false));
    QVERIFY(!attempts.window(true) && !attempts.window(false));
    // The window itself may outlive the call, but only hidden; the wait below runs the event loop
    // until it is deleted.
    for (const QPointer<QWidget>& window : {qq.window, wechat.window})
        QVERIFY(!window || window->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!qq.window && !wechat.window, 10000);
    // Nothing is left to end twice.
    attempts.end();
}

void TestWebLoginAttempts::leaveKeepsTheAttempt_data()
{
    QTest::addColumn<bool>("qq");
    QTest::newRow("QQ") << true;
    QTest::newRow("WeChat") << false;
}

void TestWebLoginAttempts::leaveKeepsTheAttempt()
{
    QFETCH(bool, qq);
    QObject owner;
    Attempts attempts;
    // Nothing open: nothing to leave.
    attempts.leave(qq);
    // Both roads are open, so leaving one also shows that the other stays visible and ticking.
    const Watched left = open(attempts, qq, &owner);
    const Watched other = open(attempts, !qq, &owner);

    attempts.leave(qq);
    QVERIFY(left.window && left.window->isHidden());
    QVERIFY(left.poll && !left.poll->isActive());
    // The same objects are still handed out: leaving hides and stops, but replaces nothing.
    QCOMPARE(attempts.window(qq), left.window.data());
    QCOMPARE(attempts.poll(qq), left.poll.data());
    QVERIFY(other.window->isVisible());
    QVERIFY(other.poll->isActive());

    // A road that was left, hidden and with its poll stopped, must still be released by end().
    attempts.end();
    QTRY_VERIFY_WITH_TIMEOUT(!left.window && !other.window, 10000);
}

QTEST_MAIN(TestWebLoginAttempts)
#include "test_web_login_attempts.moc"
