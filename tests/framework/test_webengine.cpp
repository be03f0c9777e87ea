// The web engine is loaded only when the first web view is made, and a web
// view's place in a form makes its view only when a page is loaded into it.
#include "framework/WebEngine.h"
#include "framework/WebViewSlot.h"

#include "Sanitizers.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace {
bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5WebEngineCore");
}
} // namespace

class TestWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void placeAloneLoadsNothing();
    void firstPageMakesTheView();
};

void TestWebEngine::placeAloneLoadsNothing()
{
    WebViewSlot place;
    place.resize(400, 300);
    place.show();
    QVERIFY(QTest::qWaitForWindowExposed(&place));
    QVERIFY(!place.view());
    QVERIFY(!webengine::isLoaded());
    QVERIFY(!engineMapped());
}

void TestWebEngine::firstPageMakesTheView()
{
    WebViewSlot place;
    place.resize(400, 300);
    const QUrl page(QStringLiteral("data:text/html,<p>Lumora</p>"));
    QVERIFY(place.load(page));
    QWidget* view = place.view();
    QVERIFY(view);
    QCOMPARE(view->metaObject()->className(), "QWebEngineView");
    QCOMPARE(view->parentWidget(), &place);
    QVERIFY(webengine::isLoaded());
    QVERIFY(engineMapped());
    QTRY_COMPARE_WITH_TIMEOUT(view->property("url").toUrl(), page, 30000);

    // A second page reuses the view.
    const QUrl next(QStringLiteral("data:text/html,<p>next</p>"));
    QVERIFY(place.load(next));
    QCOMPARE(place.view(), view);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("url").toUrl(), next, 30000);
}

int main(int argc, char** argv)
{
    // The web engine shares its GL context with the windows; the program sets
    // this before its application object, and so does this test.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TestWebEngine test;
    const int result = QTest::qExec(&test, argc, argv);
#if defined(LUMORA_TEST_ASAN)
    // LeakSanitizer's check at exit cannot stop the web engine's own threads
    // (its tracer crashes on them); the results are out, so end before it.
    std::fflush(nullptr);
    std::_Exit(result);
#endif
    return result;
}

#include "test_webengine.moc"
