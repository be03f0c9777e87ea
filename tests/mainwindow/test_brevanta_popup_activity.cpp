// The pop-up activity: the reply's entries, the popup's "go" and close
// buttons by the kind of the first activity, the floating icon that brings
// the popup back, and a window hidden in the tray.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include "TestSupport.h"
#include "UrlCatcher.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QtTest>

namespace {

// The same token goes into the shared state, the window's userInfo and the explicit request, so
// the header check in replyAfterLogInComesFromTheService() can compare against one value.
const QString kToken = QStringLiteral("activity-token-82");
// The uniqueCode that selects the period-card behaviour. The other codes used in these cases, 元旦
// and 双旦, are handled as ordinary activities.
const QString kCardCode = QStringLiteral("周期卡");
// Where the floating icon is expected once the popup closes. The drag case uses it as the place
// the icon must have left.
const QPoint kIconHome(1100, 550);

// One entry of the reply. Only the code, which picks the kind, and the link vary; the other fields
// stay fixed so that a difference between cases comes from those two.
QJsonObject activity(const QString& code, const QString& link)
{
    return QJsonObject{{"id", 3},
                       {"uniqueCode", code},
                       {"imgUrl", ""},
                       {"floatingWindowUrl", ""},
                       {"activityUrl", link},
                       {"dateRange", 7},
                       {"popupWindow", 1},
                       {"summary", "限时活动"},
                       {"beginDate", "2026-12-01"},
                       {"endDate", "2026-12-31"}};
}

// Wraps the entries in a successful envelope with the array under "data". An empty array is still
// a valid reply, which one row of repliesWithoutAnArrayDoNothing_data() relies on.
QByteArray activities(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"data", entries}})
        .toJson(QJsonDocument::Compact);
}

// A press and a release on the icon, the pointer moved by offset in between.
void pressAndRelease(QWidget* icon, const QPoint& offset)
{
    const QPoint local(20, 20);
    // Taken once, before any event is sent: the icon may move under the drag, and mapping again
    // afterwards would add that movement to the offset.
    const QPoint global = icon->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent() runs the handlers before it returns, so callers can check the icon and the popup
    // straight after this function.
    QApplication::sendEvent(icon, &press);
    // A null offset sends no move event at all, which makes a plain click. With (-120, -90) the
    // pointer ends at local (-100, -70), outside the icon, and the release is still sent to it.
    if (!offset.isNull()) {
        // A move changes no button, hence NoButton as the cause, while the left button is listed
        // as held; that is how a drag differs from hovering.
        QMouseEvent move(QEvent::MouseMove, local + offset, global + offset, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(icon, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, local + offset, global + offset, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(icon, &release);
}

} // namespace

class TestBrevantaPopupActivity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ordinaryActivityRoundTrip();
    void iconDraggedDoesNotReopen();
    void periodCardActivityFirst();
    void firstKindDecidesTheGoButton();
    void severalEntriesLeaveTheLast();
    void linksThatAreNoWebPageOpenNothing_data();
    void linksThatAreNoWebPageOpenNothing();
    void repliesWithoutAnArrayDoNothing_data();
    void repliesWithoutAnArrayDoNothing();
    void hiddenWindowShowsNothingUntilTheNextReply();
    void replyAfterLogInComesFromTheService();
    void loggedOutViewDestroysTheActivity_data();
    void loggedOutViewDestroysTheActivity();

private:
    // Calls the window's receiving slot directly, with no request behind it, so the effects are in
    // place when it returns and cases need no waiting.
    void reply(const QByteArray& bytes)
    {
        window->on_receiveUrlData(qob::MsgIndexPopupWindowActivity, bytes);
    }
    // False both when no popup exists and when it exists but is hidden. Cases that must tell the
    // two apart test the pointer itself.
    bool popupShown() const { return window->activityNotice && window->activityNotice->isVisible(); }
    bool iconShown() const { return window->activityFloatIcon && window->activityFloatIcon->isVisible(); }

    // Members are destroyed in reverse order, so the service outlives the window and the catcher.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
    std::unique_ptr<testsupport::UrlCatcher> catcher;
};

void TestBrevantaPopupActivity::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

void TestBrevantaPopupActivity::init()
{
    // This state is a single instance that outlives the windows, so it is set again for every
    // case, before the window is constructed.
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setSessionToken(kToken);
    // The kind of the first activity a window meets decides its "go" button:
    // every case starts with a window of its own.
    window = std::make_unique<Brevanta>();
    window->userInfo["token"] = kToken;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // file and ftp are caught along with the web schemes, so that a link which should have been
    // refused shows up in the opened list if it is opened after all.
    catcher = std::make_unique<testsupport::UrlCatcher>(QStringList{"http", "https", "file", "ftp"});
}

void TestBrevantaPopupActivity::cleanup()
{
    catcher.reset();
    // Settled while the window still exists. If this check fails the function returns here, and
    // the old window stays until init() replaces it.
    QVERIFY(fixture.settle());
    window.reset();
}

void TestBrevantaPopupActivity::ordinaryActivityRoundTrip()
{
    const QString link = QStringLiteral("https://www.lumora.example/activity/newyear?from=client");
    reply(activities(QJsonArray{activity(QStringLiteral("元旦"), link)}));
    QVERIFY(popupShown());
    QCOMPARE(window->activityNotice->ui->stackedWidget->currentIndex(), 21);
    // The expected place is computed with the window's own static function, so this checks which
    // rectangles and sizes are passed in, not the formula.
    QCOMPARE(window->activityNotice->pos(),
             Brevanta::popupPosition(QRect(window->x(), window->y(), window->width(), window->height()),
                                     window->activityNotice->size(), window->desktopWidth,
                                     window->desktopHeight, true));
    // The cast gives both sides the same pointer type, which QCOMPARE needs. As a child of the
    // window, the popup is also deleted with it.
    QCOMPARE(window->activityNotice->parentWidget(), static_cast<QWidget*>(window.get()));
    // The icon is made with the popup but waits for it to close.
    QVERIFY(window->activityFloatIcon);
    QCOMPARE(window->activityFloatIcon->parentWidget(), static_cast<QWidget*>(window.get()));
    QVERIFY(!iconShown());
    QCOMPARE(window->activityLink(), link);

    // pushButton_31 is the close button and pushButton_30 the "go" button, here and in the other
    // cases.
    window->activityNotice->ui->pushButton_31->click();
    QVERIFY(!popupShown());
    QVERIFY(iconShown());
    QCOMPARE(window->activityFloatIcon->pos(), kIconHome);

    // A click on the icon brings the popup back.
    pressAndRelease(window->activityFloatIcon, QPoint());
    QVERIFY(!iconShown());
    QVERIFY(popupShown());

    // "go" opens the link and also closes the popup, so the icon comes out just as it does after
    // the close button.
    window->activityNotice->ui->pushButton_30->click();
    QCOMPARE(catcher->opened, QList<QUrl>{QUrl(link)});
    QVERIFY(!popupShown());
    QVERIFY(iconShown());
    QVERIFY(!window->ui.ZhouKabt->isVisible());
}

void TestBrevantaPopupActivity::iconDraggedDoesNotReopen()
{
    reply(activities(QJsonArray{activity(QStringLiteral("元旦"), QStringLiteral("https://a.example/x"))}));
    window->hide_activity();
    QVERIFY(iconShown());
    pressAndRelease(window->activityFloatIcon, QPoint(-120, -90));
    QVERIFY(iconShown());
    QVERIFY(!popupShown());
    // Only a changed position is required; the exact landing place is left open.
    QVERIFY(window->activityFloatIcon->pos() != kIconHome);
}

void TestBrevantaPopupActivity::periodCardActivityFirst()
{
    // Hidden beforehand so that its being visible below can only come from the reply.
    window->ui.ZhouKabt->hide();
    reply(activities(QJsonArray{activity(kCardCode, QStringLiteral("https://a.example/card"))}));
    QVERIFY(popupShown());
    QVERIFY(window->ui.ZhouKabt->isVisible());
    // For a period card met first, the icon is not even created, as opposed to created and hidden.
    QVERIFY(!window->activityFloatIcon);

    // "go" opens the period-card page, not the web page.
    window->activityNotice->ui->pushButton_30->click();
    QVERIFY(catcher->opened.isEmpty());
    QVERIFY(!popupShown());
    QCOMPARE(window->ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 3);

    // With no icon to click, the closed popup is brought back by this call.
    window->show_YuanDan_box();
    QVERIFY(popupShown());
    window->activityNotice->ui->pushButton_31->click();
    QVERIFY(!popupShown());
    QVERIFY(!window->activityFloatIcon);
}

// The button's action is fixed once per window, but the link it reads is replaced by each reply.
// After an ordinary activity and then a period card, "go" therefore opens a web page, and it is
// the card's link rather than the first one.
void TestBrevantaPopupActivity::firstKindDecidesTheGoButton()
{
    reply(activities(
        QJsonArray{activity(QStringLiteral("元旦"), QStringLiteral("https://a.example/newyear"))}));
    window->hide_activity();
    QVERIFY(iconShown());

    // A period-card activity while the icon is out: the icon goes and stays away.
    const QString cardLink = QStringLiteral("https://a.example/card");
    reply(activities(QJsonArray{activity(kCardCode, cardLink)}));
    QVERIFY(popupShown());
    QVERIFY(!iconShown());
    QVERIFY(window->ui.ZhouKabt->isVisible());
    window->activityNotice->ui->pushButton_31->click();
    QVERIFY(!popupShown());
    QVERIFY(!iconShown());

    // "go" was wired by the first activity: the stored link opens.
    window->show_YuanDan_box();
    window->activityNotice->ui->pushButton_30->click();
    QCOMPARE(catcher->opened, QList<QUrl>{QUrl(cardLink)});
    QVERIFY(!popupShown());
}

void TestBrevantaPopupActivity::severalEntriesLeaveTheLast()
{
    // A period card followed by an ordinary activity: the link, the returning icon and the flag
    // behind it must all follow the second entry.
    reply(activities(QJsonArray{activity(kCardCode, QStringLiteral("https://a.example/card")),
                                activity(QStringLiteral("元旦"), QStringLiteral("https://a.example/last"))}));
    QVERIFY(popupShown());
    QCOMPARE(window->activityLink(), QStringLiteral("https://a.example/last"));
    QVERIFY(window->activityFloatsBack);
    QVERIFY(window->activityFloatIcon);
    window->activityNotice->ui->pushButton_31->click();
    QVERIFY(iconShown());
}

void TestBrevantaPopupActivity::linksThatAreNoWebPageOpenNothing_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("empty") << QString();
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("another scheme") << QStringLiteral("ftp://a.example/x");
    // The scheme is a web one but the host is empty, so a check of the scheme alone would let this
    // link through.
    QTest::newRow("no host") << QStringLiteral("https:///path");
}

void TestBrevantaPopupActivity::linksThatAreNoWebPageOpenNothing()
{
    QFETCH(QString, link);
    reply(activities(QJsonArray{activity(QStringLiteral("元旦"), link)}));
    // A refused link changes nothing else about the button: the popup still closes and the icon
    // still comes out.
    window->activityNotice->ui->pushButton_30->click();
    QVERIFY(catcher->opened.isEmpty());
    QVERIFY(!popupShown());
    QVERIFY(iconShown());
}

void TestBrevantaPopupActivity::repliesWithoutAnArrayDoNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    // Reports success, but "data" is an object instead of an array, so the status alone is not
    // enough to go by.
    QTest::newRow("object") << QByteArray(R"({"status":"success","data":{"uniqueCode":"元旦"}})");
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":500,"message":"x"})");
    QTest::newRow("not JSON") << QByteArray("<html></html>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("empty array") << activities(QJsonArray{});
}

void TestBrevantaPopupActivity::repliesWithoutAnArrayDoNothing()
{
    QFETCH(QByteArray, body);
    reply(body);
    // The pointers themselves must be null: such a reply builds neither widget. This is meaningful
    // because the window is new in each case.
    QVERIFY(!window->activityNotice);
    QVERIFY(!window->activityFloatIcon);
    QVERIFY(window->activityLink().isEmpty());
}

void TestBrevantaPopupActivity::hiddenWindowShowsNothingUntilTheNextReply()
{
    window->hide();
    reply(activities(QJsonArray{activity(QStringLiteral("元旦"), QStringLiteral("https://a.example/x"))}));
    // The reply is not dropped while the window is hidden: popup and icon are both built, but
    // neither is shown.
    QVERIFY(window->activityNotice);
    QVERIFY(!window->activityNotice->isVisible());
    QVERIFY(!window->activityFloatIcon->isVisible());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Showing the window again does not bring up the popup held back earlier; it takes another
    // reply, even one with the same content.
    QVERIFY(!popupShown());
    reply(activities(QJsonArray{activity(QStringLiteral("元旦"), QStringLiteral("https://a.example/x"))}));
    QVERIFY(popupShown());
}

void TestBrevantaPopupActivity::replyAfterLogInComesFromTheService()
{
    const QString link = QStringLiteral("https://www.lumora.example/activity/card");
    fixture.service().script("/orvessa/index/popup_window_activity",
                             standin::Reply::success(QJsonArray{activity(QStringLiteral("双旦"), link)}));
    // The answer arrives through the client's event handling, not within this call, hence the wait
    // below.
    qob::HttpMgr::instance()->getIndexPopupWindowActivity(kToken);
    QTRY_VERIFY_WITH_TIMEOUT(popupShown(), 30000);
    const QList<standin::Request> asked =
        fixture.service().requestsFor("/orvessa/index/popup_window_activity");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).header("token"), kToken.toUtf8());
    QCOMPARE(window->activityLink(), link);
    // The script sits in the fixture that all cases share, so it is removed before the next one.
    fixture.service().clearScripts();
}

void TestBrevantaPopupActivity::loggedOutViewDestroysTheActivity_data()
{
    QTest::addColumn<QString>("code");
    // closed: the popup closed before the log-out, the icon out in its place.
    QTest::addColumn<bool>("closed");
    QTest::newRow("ordinary, popup open") << QStringLiteral("元旦") << false;
    QTest::newRow("ordinary, icon out") << QStringLiteral("元旦") << true;
    QTest::newRow("period card, popup open") << kCardCode << false;
    QTest::newRow("period card, closed") << kCardCode << true;
}

void TestBrevantaPopupActivity::loggedOutViewDestroysTheActivity()
{
    QFETCH(QString, code);
    QFETCH(bool, closed);
    reply(activities(QJsonArray{activity(code, QStringLiteral("https://a.example/before"))}));
    if (closed)
        window->hide_activity();
    window->show_Fuchuang();
    // The reset clears the window's own pointers, so these copies keep watch on the objects; a
    // QPointer turns null when its object is destroyed.
    const QPointer<LoginUseDialog> notice = window->activityNotice;
    const QPointer<Floating_activity> icon = window->activityFloatIcon;
    QVERIFY(notice);
    // The icon exists for the ordinary kind whether the popup is open or closed, and for the
    // period card in neither case.
    QCOMPARE(bool(icon), code != kCardCode);

    window->resetLoggedOutView();
    // Forgotten at once, gone once the loop turns: nothing of the activity is
    // left for a logged-out user to open.
    QVERIFY(!window->activityNotice);
    QVERIFY(!window->activityFloatIcon);
    QVERIFY(!popupShown());
    QVERIFY(!iconShown());
    // QTRY_VERIFY keeps the event loop running between its checks, which gives the deferred
    // deletion its chance to happen.
    QTRY_VERIFY(notice.isNull());
    QTRY_VERIFY(icon.isNull());
    // The sign icon is treated differently from the activity's: it survives the reset and is
    // merely hidden.
    QVERIFY(window->signFloatIcon);
    QVERIFY(!window->signFloatIcon->isVisible());

    // The next user's reply builds both afresh, wired by its own kind.
    const QString link = QStringLiteral("https://a.example/after");
    reply(activities(QJsonArray{activity(QStringLiteral("元旦"), link)}));
    QVERIFY(popupShown());
    QVERIFY(window->activityFloatIcon);
    // In the period-card rows this shows the wiring went with the old popup: "go" now opens the
    // web link, as for a first ordinary activity.
    window->activityNotice->ui->pushButton_30->click();
    QCOMPARE(catcher->opened, QList<QUrl>{QUrl(link)});
    QVERIFY(iconShown());
}

// Supplies main() with the application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBrevantaPopupActivity)
#include "test_brevanta_popup_activity.moc"
