// The QQ and WeChat log-in windows open through one overridable member: a
// window that overrides it gets the attempt's state but no window and no web
// engine, which is what the dispatcher's fuzz harness relies on.
#include "core/AsynMgr.h"
#include "framework/WebEngine.h"
#include "mainwindow/Brevanta.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtTest>

namespace {

// Records each call to the hook instead of opening anything. Tests share one instance through the
// fixture class, feed it replies with dispatchReply() and compare the list, which shows the kind,
// the address and the number of calls at once.
class HookedWindow : public Brevanta
{
public:
    QStringList opened;
    void openWebLoginWindow(bool qq, const QString& authUrl) override
    {
        // An empty address leaves just the prefix with its trailing space, as the "no web page"
        // row expects.
        opened << (qq ? QStringLiteral("QQ ") : QStringLiteral("WeChat ")) + authUrl;
    }
};

QByteArray pageReply(const QString& access, const QString& page)
{
    const QJsonObject data{{"loginAccess", access}, {"authUrl", page}};
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestBrevantaWebLoginHook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageRepliesGoThroughTheHook_data();
    void pageRepliesGoThroughTheHook();

private:
    testsupport::ServiceFixture fixture;
    // Declared after the fixture, so it is destroyed first, while the service it talks to still
    // exists.
    std::unique_ptr<HookedWindow> window;
};

void TestBrevantaWebLoginHook::initTestCase()
{
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<HookedWindow>();
    // Building the window must not load the engine, or the same check after a dispatch would say
    // nothing about the dispatch.
    QVERIFY(!webengine::isLoaded());
}

void TestBrevantaWebLoginHook::pageRepliesGoThroughTheHook_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("access");
    const QString page = QStringLiteral("https://127.0.0.1:1/auth-page/wechat");
    QTest::newRow("WeChat") << int(qob::MsgUserLoginWechatAuth) << pageReply(QStringLiteral("access-w"), page)
                            << QStringList{"WeChat " + page} << QStringLiteral("access-w");
    QTest::newRow("QQ") << int(qob::MsgUserLoginQqAuth) << pageReply(QStringLiteral("access-q"), page)
                        << QStringList{"QQ " + page} << QStringLiteral("access-q");
    // Opened as a reply without an address is.
    QTest::newRow("no web page") << int(qob::MsgUserLoginWechatAuth)
                                 << pageReply(QStringLiteral("access-f"),
                                              QStringLiteral("ftp://127.0.0.1/auth-page"))
                                 << QStringList{"WeChat "} << QStringLiteral("access-f");
}

void TestBrevantaWebLoginHook::pageRepliesGoThroughTheHook()
{
    QFETCH(int, category);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, opened);
    QFETCH(QString, access);
    // No row expects "before", so the comparison below proves that the reply itself stored its
    // value.
    qob::AsynMgr::instance()->setLoginAccess(QStringLiteral("before"));
    window->opened.clear();
    QVERIFY(window->dispatchReply(category, reply));
    QCOMPARE(window->opened, opened);
    QCOMPARE(qob::AsynMgr::instance()->loginAccess(), access);
    // Creating the window and its poll timer is left to the hook, so with the override in place
    // neither may exist.
    QVERIFY(window->qqLoginWindow.isNull() && window->wechatLoginWindow.isNull());
    QVERIFY(!window->qqLoginPollTimer && !window->wechatLoginPollTimer);
    QVERIFY(!webengine::isLoaded());
}

QTEST_MAIN(TestBrevantaWebLoginHook)
#include "test_brevanta_webloginhook.moc"
