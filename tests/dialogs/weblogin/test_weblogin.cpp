// The QQ and WeChat log-in windows: the service's page in their web view
// (a page of the stand-in, its CA trusted by the client), the window as the
// main window gets it, where it can be dragged, and its translucent painting.
#include "dialogs/weblogin/qqtest.h"
#include "dialogs/weblogin/weixintest.h"
#include "framework/WebViewSlot.h"
#include "platform/Fonts.h"

#include "TestSupport.h"
#include "WebEngineTestMain.h"

#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The widgets both windows have in common, so one test body can serve either class. The pointers
// own nothing and are valid as long as the window returned by makeWindow lives.
struct Parts
{
    CFramelessWindow* window;
    WebViewSlot* view;
    QPushButton* close;
    QPushButton* switchButton;
    QLabel* hint;
};

// Builds the window for a kind and fills parts with its widgets. Any kind other than "qq" gives
// the WeChat window, so a misspelt kind is not reported.
std::unique_ptr<CFramelessWindow> makeWindow(const QString& kind, const QString& url, Parts& parts)
{
    if (kind == QLatin1String("qq")) {
        auto window = std::make_unique<qqtest>(url);
        parts = {window.get(), window->ui.webEngineView, window->ui.pushButton, window->ui.btnPhoneLogin,
                 window->ui.label_2};
        // Returning hands over ownership, but the window itself stays where it is in memory, so
        // the pointers just put in parts remain valid.
        return window;
    }
    auto window = std::make_unique<weixintest>(url);
    parts = {window.get(), window->ui.webEngineView, window->ui.pushButton, window->ui.btnPhoneLogin,
             window->ui.label_2};
    return window;
}

// pageLoadsInTheView waits for this title as its sign that the page has loaded, so the two texts
// must be changed together.
const QByteArray kPage = "<html><head><title>扫码登录</title></head>"
                         "<body style='background:#fff'><p>二维码</p></body></html>";

} // namespace

// The service is started once for the whole class, while each test row makes a window of its own.
// Tests that need no page open about:blank and so do not depend on the service.
class TestWebLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void windowAsTheMainWindowGetsIt_data();
    void windowAsTheMainWindowGetsIt();
    void pageLoadsInTheView_data();
    void pageLoadsInTheView();
    void dragArea_data();
    void dragArea();
    void modalWhileShownAndTranslucent_data();
    void modalWhileShownAndTranslucent();
    void killSlots_data();
    void killSlots();

private:
    // Shared by all rows, so requests recorded for one remain visible to the next until they are
    // cleared.
    testsupport::ServiceFixture fixture;
};

// Runs once before the other tests. If the service does not start, the failed check makes Qt Test
// skip the rest instead of letting each page wait run into its timeout.
void TestWebLogin::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    fixture.service().script("/login/qq", standin::Reply::raw(kPage, "text/html; charset=utf-8"));
    fixture.service().script("/login/wechat", standin::Reply::raw(kPage, "text/html; charset=utf-8"));
    // Scripted under the encoded path, since that is the form in which the request arrives.
    fixture.service().script("/login/scan%20me", standin::Reply::raw(kPage, "text/html; charset=utf-8"));
}

// closeAt is the top left corner of the close button; its size of 20 by 15 is the same in both
// windows.
void TestWebLogin::windowAsTheMainWindowGetsIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("viewGeometry");
    QTest::addColumn<QPoint>("closeAt");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("className");
    QTest::newRow("QQ") << "qq" << QRect(30, 30, 461, 391) << QPoint(480, 10) << "请用QQ扫描二维码登录"
                        << "qqtestClass";
    QTest::newRow("WeChat") << "wechat" << QRect(70, 40, 401, 501) << QPoint(480, 20)
                            << "请用微信扫描二维码登录"
                            << "weixintestClass";
}

void TestWebLogin::windowAsTheMainWindowGetsIt()
{
    QFETCH(QString, kind);
    QFETCH(QRect, viewGeometry);
    QFETCH(QPoint, closeAt);
    QFETCH(QString, hint);
    QFETCH(QString, className);
    // Switched on beforehand so that the later check proves that creating the window switches it
    // off. Otherwise a false result could simply be the state from before.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Parts p{};
    auto window = makeWindow(kind, QStringLiteral("about:blank"), p);

    QCOMPARE(p.window->objectName(), className);
    QVERIFY(!p.window->parentWidget());
    QCOMPARE(p.window->windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(p.window->windowModality(), Qt::ApplicationModal);
    QVERIFY(p.window->testAttribute(Qt::WA_TranslucentBackground));
    // The width of the resize border is set although resizing is off; dragArea checks that the
    // border has no effect.
    QCOMPARE(p.window->resizeableAreaWidth(), 8);
    QVERIFY(!p.window->isResizeable());
    QCOMPARE(p.window->size(), QSize(520, 597));
    // Minimum and maximum are equal, so the width is fixed at 520.
    QCOMPARE(p.window->minimumWidth(), 520);
    QCOMPARE(p.window->maximumWidth(), 520);
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());

    QCOMPARE(p.view->geometry(), viewGeometry);
    QCOMPARE(p.close->geometry(), QRect(closeAt, QSize(20, 15)));
    QCOMPARE(p.close->styleSheet(), QStringLiteral("border-image: url(:/ui/icon_home_close.png);"));
    QCOMPARE(p.hint->text(), hint);
    QCOMPARE(p.switchButton->text(), QStringLiteral("切换登录方式"));
    QCOMPARE(p.switchButton->size(), QSize(350, 50));
    QVERIFY(p.switchButton->isFlat());
    QCOMPARE(p.switchButton->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(p.close->cursor().shape(), Qt::PointingHandCursor);
    // The step picture and the close icon are there to be drawn.
    QVERIFY(!QPixmap(QStringLiteral(":/ui/b1.png")).isNull());
    QCOMPARE(QPixmap(QStringLiteral(":/ui/b1.png")).size(), QSize(241, 13));
    QVERIFY(!QPixmap(QStringLiteral(":/ui/icon_home_close.png")).isNull());
}

// path is what the window is given and requested is what the service must see; they differ where a
// character has to be encoded.
void TestWebLogin::pageLoadsInTheView_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("requested");
    QTest::newRow("QQ") << "qq"
                        << "/login/qq" << QByteArray("/login/qq");
    QTest::newRow("WeChat") << "wechat"
                            << "/login/wechat" << QByteArray("/login/wechat");
    // Parsed tolerantly: the space is encoded, not refused.
    QTest::newRow("address with a space") << "qq"
                                          << "/login/scan me" << QByteArray("/login/scan%20me");
}

void TestWebLogin::pageLoadsInTheView()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, requested);
    // Without this, a request from an earlier row to the same path could satisfy the wait below.
    fixture.service().clearRequests();
    Parts p{};
    auto window = makeWindow(kind, fixture.service().origin() + path, p);
    QWidget* view = p.view->view();
    QVERIFY(view);
    // Compared by class name, so the test gets by with the plain QWidget pointer that the slot
    // returns.
    QCOMPARE(view->metaObject()->className(), "QWebEngineView");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The wait ends as soon as the request is seen; the 60 seconds are just the upper limit,
    // leaving room for a slow start of the web engine.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.service().requestsFor(requested).isEmpty(), 60000);
    // The page came over TLS from the stand-in and was shown, not refused.
    QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("扫码登录"), 60000);
    // first() needs a non-empty list, which the wait above has already ensured.
    QCOMPARE(fixture.service().requestsFor(requested).first().verb, QByteArray("GET"));
}

// The points are in window coordinates. In the WeChat window the title panel drags, from near its
// top left to its far corner, while the area below does not; neither of the QQ points does.
void TestWebLogin::dragArea_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("drags");
    QTest::newRow("WeChat title panel") << "wechat" << QPoint(115, 5) << true;
    QTest::newRow("WeChat heading") << "wechat" << QPoint(260, 65) << true;
    QTest::newRow("WeChat title panel's far corner") << "wechat" << QPoint(408, 130) << true;
    QTest::newRow("WeChat below the panel") << "wechat" << QPoint(260, 300) << false;
    QTest::newRow("WeChat switch button") << "wechat" << QPoint(260, 490) << false;
    QTest::newRow("QQ top") << "qq" << QPoint(260, 10) << false;
    QTest::newRow("QQ hint") << "qq" << QPoint(260, 440) << false;
}

void TestWebLogin::dragArea()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, at);
    QFETCH(bool, drags);
    Parts p{};
    auto window = makeWindow(kind, QStringLiteral("about:blank"), p);
    window->move(200, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // hitTest takes screen coordinates, so the point is mapped from the window first.
    const platform::HitCode code = p.window->hitTest(p.window->mapToGlobal(at));
    // Only caption or not is compared, so a row with drags false accepts every other hit code.
    QCOMPARE(code == platform::HitCaption, drags);
    // Never a resize band, not even at the borders.
    for (const QPoint& edge : {QPoint(1, 300), QPoint(518, 300), QPoint(260, 595), QPoint(518, 595)}) {
        // The points lie 1 or 2 pixels inside the 520 by 597 window, well within the 8 pixel
        // resize border: x = 518 is past 512. With resizing off, such a point must count as
        // nothing or as caption.
        const platform::HitCode border = p.window->hitTest(p.window->mapToGlobal(edge));
        QVERIFY(border == platform::HitNone || border == platform::HitCaption);
    }
}

void TestWebLogin::modalWhileShownAndTranslucent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("QQ") << "qq";
    QTest::newRow("WeChat") << "wechat";
}

void TestWebLogin::modalWhileShownAndTranslucent()
{
    QFETCH(QString, kind);
    // A second visible window, so that there is something for the modal window to be distinguished
    // from.
    QWidget other;
    other.show();
    Parts p{};
    auto window = makeWindow(kind, QStringLiteral("about:blank"), p);
    QCOMPARE(window->windowOpacity(), 1.0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(QApplication::activeModalWidget(), window.get());
    QVERIFY(QApplication::activeModalWidget() != &other);
    // Forces a full paint, after which the opacity must still be 1.0.
    window->grab();
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->autoFillBackground());
    // Hiding has to end the modal state, or the application's other windows would stay blocked.
    window->hide();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWebLogin::killSlots_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("closes");
    // Two kinds times three slots give six rows. addRow formats the name, so the kind in it keeps
    // the rows distinct.
    for (const char* kind : {"qq", "wechat"}) {
        QTest::addRow("%s killThis", kind) << kind << "killThis" << true;
        QTest::addRow("%s killThis2", kind) << kind << "killThis2" << false;
        QTest::addRow("%s killThis3", kind) << kind << "killThis3" << true;
    }
}

void TestWebLogin::killSlots()
{
    QFETCH(QString, kind);
    QFETCH(QString, slot);
    QFETCH(bool, closes);
    Parts p{};
    auto window = makeWindow(kind, QStringLiteral("about:blank"), p);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The slot is called by name, and invokeMethod returns false if there is none, so a renamed
    // slot fails here. In the same thread the call is direct, so its effect can be checked on the
    // next line.
    QVERIFY(QMetaObject::invokeMethod(window.get(), slot.toLatin1().constData()));
    QCOMPARE(window->isVisible(), !closes);
}

LUMORA_WEBENGINE_TEST_MAIN(TestWebLogin)

#include "test_weblogin.moc"
