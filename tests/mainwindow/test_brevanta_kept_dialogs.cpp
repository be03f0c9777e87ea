// The kept dialogs that hold the mask check back: the window's count of those
// shown follows each one's showing, hiding, deletion and replacement, and the
// 11 ms check keeps the dimming layer while one is shown and lifts it after.
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/vip/viprules.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/setwindow.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"
#include "session/LoginDialog.h"
#include "update/UpdateDialog.h"

#include "TestSupport.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// A kept member of the window: how to fill it with a new dialog of its type,
// and how to read and empty it.
struct Member
{
    const char* name;
    std::function<QWidget*(Brevanta&, QWidget* parent)> make;
    std::function<QWidget*(Brevanta&)> get;
    std::function<void(Brevanta&, QWidget*)> set;
};

template <class T>
QWidget* newDialog(QWidget* parent)
{
    // Members typed as a plain widget or dialog hold notice boxes.
    if constexpr (std::is_same_v<T, QWidget> || std::is_same_v<T, QDialog>)
        return new LoginUseDialog(parent);
    else
        return new T(parent);
}

template <class T>
Member member(const char* name, Kept<T> Brevanta::*field)
{
    return Member{name,
                  [field](Brevanta& window, QWidget* parent) {
                      auto* dialog = static_cast<T*>(newDialog<T>(parent));
                      window.*field = dialog;
                      return static_cast<QWidget*>(dialog);
                  },
                  [field](Brevanta& window) { return static_cast<QWidget*>((window.*field).data()); },
                  [field](Brevanta& window, QWidget* dialog) { window.*field = static_cast<T*>(dialog); }};
}

const QVector<Member>& members()
{
    static const QVector<Member> all{
        member("accountLoginDialog", &Brevanta::accountLoginDialog),
        member("coinRecordDialog", &Brevanta::coinRecordDialog),
        member("phoneLoginDialog", &Brevanta::phoneLoginDialog),
        member("noticeDialog", &Brevanta::noticeDialog),
        member("accountPopup", &Brevanta::accountPopup),
        member("connectingBox", &Brevanta::connectingBox),
        member("closeOptionsDialog", &Brevanta::closeOptionsDialog),
        member("wechatPayDialog", &Brevanta::wechatPayDialog),
        member("alipayDialog", &Brevanta::alipayDialog),
        member("updateDialog", &Brevanta::updateDialog),
        member("balanceListDialog", &Brevanta::balanceListDialog),
        member("signInDialog", &Brevanta::signInDialog),
        member("queueDialog", &Brevanta::queueDialog),
        member("restartDialog", &Brevanta::restartDialog),
        member("blankMessageBox", &Brevanta::blankMessageBox),
        member("profileDialog", &Brevanta::profileDialog),
        member("vipRulesDialog", &Brevanta::vipRulesDialog),
        member("hangUpDialog", &Brevanta::hangUpDialog),
        member("inviteBindDialog", &Brevanta::inviteBindDialog),
        member("activityDialog", &Brevanta::activityDialog),
        member("okBox", &Brevanta::okBox),
        member("realNameBox", &Brevanta::realNameBox),
        member("lowBalanceDialog", &Brevanta::lowBalanceDialog),
        member("logoutConfirmDialog", &Brevanta::logoutConfirmDialog),
        member("connectNoticeDialog", &Brevanta::connectNoticeDialog),
        member("clockInDialog", &Brevanta::clockInDialog),
        member("clockInNoticeDialog", &Brevanta::clockInNoticeDialog),
        member("taskNoticeDialog", &Brevanta::taskNoticeDialog),
        member("minorNoticeDialog", &Brevanta::minorNoticeDialog),
        member("signDialog", &Brevanta::signDialog),
        member("signBox", &Brevanta::signBox),
    };
    return all;
}

} // namespace

class TestBrevantaKeptDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachKeptDialog_data();
    void eachKeptDialog();
    void aliasesShareTheirMember();
    void allAtOnce();

private:
    // The 11 ms check with the layer up: whether the layer is still there.
    bool tickKeepsLayer();

    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaKeptDialogs::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

void TestBrevantaKeptDialogs::init()
{
    // No second start asks for the window: the check's own show road stays out.
    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("1"));
    window = std::make_unique<Brevanta>();
    window->maskCheckTimer->stop();
    window->gameTableCheckTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(window->showRequest->value(), QStringLiteral("1"), 30000);
    QVERIFY(!window->keptDialogShown());
}

void TestBrevantaKeptDialogs::cleanup()
{
    window.reset();
}

bool TestBrevantaKeptDialogs::tickKeepsLayer()
{
    window->showMask();
    window->chek_hide_zheZhao();
    return !window->windowMask->isHidden();
}

void TestBrevantaKeptDialogs::eachKeptDialog_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("parented");
    for (int index = 0; index < members().size(); ++index) {
        QTest::addRow("%s, child of the window", members().at(index).name) << index << true;
        QTest::addRow("%s, no parent", members().at(index).name) << index << false;
    }
}

void TestBrevantaKeptDialogs::eachKeptDialog()
{
    QFETCH(int, index);
    QFETCH(bool, parented);
    const Member& kept = members().at(index);
    Brevanta& w = *window;
    QWidget* parent = parented ? window.get() : nullptr;

    // Made, not yet shown: a new window is hidden until shown; a child
    // widget is not (it shows with its parent), and counts as open.
    QPointer<QWidget> dialog = kept.make(w, parent);
    QCOMPARE(w.keptDialogShown(), !dialog->isWindow());
    dialog->hide();
    QVERIFY(!w.keptDialogShown());
    QVERIFY(!tickKeepsLayer());

    dialog->show();
    QVERIFY(w.keptDialogShown());
    QVERIFY(tickKeepsLayer());
    // Shown twice is still one.
    dialog->show();
    QCOMPARE(w.keptDialogs.shownCount(), 1);

    dialog->hide();
    QVERIFY(!w.keptDialogShown());
    QVERIFY(!tickKeepsLayer());

    // Deleted while shown.
    dialog->show();
    QVERIFY(tickKeepsLayer());
    delete dialog.data();
    QVERIFY(!kept.get(w));
    QVERIFY(!w.keptDialogShown());
    QVERIFY(!tickKeepsLayer());

    // Let go of while shown: the member no longer holds the check back, and
    // the dialog's later showing counts for nothing.
    dialog = kept.make(w, parent);
    dialog->show();
    QVERIFY(w.keptDialogShown());
    kept.set(w, nullptr);
    QVERIFY(!w.keptDialogShown());
    dialog->hide();
    dialog->show();
    QVERIFY(!w.keptDialogShown());
    QVERIFY(!tickKeepsLayer());

    // Taken back while already shown: it counts at once.
    kept.set(w, dialog);
    QVERIFY(w.keptDialogShown());
    QVERIFY(tickKeepsLayer());
    // Replaced by a hidden one.
    QPointer<QWidget> first = dialog;
    dialog = kept.make(w, parent);
    dialog->hide();
    QVERIFY(!w.keptDialogShown());
    first->hide();
    first->show();
    QVERIFY(!w.keptDialogShown());
    delete first.data();
    dialog->show();
    QVERIFY(w.keptDialogShown());

    // Deleted later, as the features delete theirs.
    dialog->deleteLater();
    QTRY_VERIFY(!dialog);
    QVERIFY(!w.keptDialogShown());
    QVERIFY(!tickKeepsLayer());
}

void TestBrevantaKeptDialogs::aliasesShareTheirMember()
{
    // The features' own names for three members point at the same dialogs.
    Brevanta& w = *window;
    QPointer<SignInDialog> calendar = new SignInDialog(window.get());
    w.signCalendar = calendar;
    QCOMPARE(w.signInDialog.data(), calendar.data());
    calendar->show();
    QVERIFY(w.keptDialogShown());
    w.signCalendar = nullptr;
    QVERIFY(!w.keptDialogShown());
    delete calendar.data();

    QPointer<LoginUseDialog> task = new LoginUseDialog(window.get());
    QPointer<LoginUseDialog> activity = new LoginUseDialog(window.get());
    w.taskBox = task;
    w.activityNotice = activity;
    task->show();
    activity->show();
    QCOMPARE(w.keptDialogs.shownCount(), 2);
    // One dialog in two members counts once, and stays counted while either
    // holds it.
    w.taskNoticeDialog = activity.data();
    QCOMPARE(w.keptDialogs.shownCount(), 1);
    w.activityDialog = nullptr;
    QVERIFY(w.keptDialogShown());
    w.taskNoticeDialog = nullptr;
    QVERIFY(!w.keptDialogShown());
    delete task.data();
    delete activity.data();
}

void TestBrevantaKeptDialogs::allAtOnce()
{
    Brevanta& w = *window;
    QList<QPointer<QWidget>> dialogs;
    for (const Member& kept : members()) {
        dialogs << kept.make(w, window.get());
        dialogs.last()->show();
    }
    QCOMPARE(w.keptDialogs.shownCount(), members().size());
    // Hidden one by one, the last one alone still holds the layer.
    for (int k = 0; k < dialogs.size(); ++k) {
        QVERIFY2(tickKeepsLayer(), members().at(k).name);
        dialogs.at(k)->hide();
        QCOMPARE(w.keptDialogs.shownCount(), members().size() - k - 1);
    }
    QVERIFY(!tickKeepsLayer());
    for (const QPointer<QWidget>& dialog : dialogs)
        delete dialog.data();
}

QTEST_MAIN(TestBrevantaKeptDialogs)
#include "test_brevanta_kept_dialogs.moc"
