// Debug-stream captures: nesting, clearing and the handler given back.
#include "TestSupport.h"

#include <QLoggingCategory>
#include <QtTest>

using testsupport::MessageCapture;

namespace {
Q_LOGGING_CATEGORY(lcProbe, "lumora.probe")

QStringList g_outside;
void outsideHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_outside << text;
}
} // namespace

class TestMessageCapture : public QObject
{
    Q_OBJECT

private slots:
    void nestedCapturesSeeTheirOwnSpan();
    void clearForgetsOnlyForItsOwnCapture();
    void handlerAndRulesComeBackAfterTheLast();
};

void TestMessageCapture::nestedCapturesSeeTheirOwnSpan()
{
    MessageCapture outer;
    qCDebug(lcProbe) << "first";
    {
        MessageCapture inner;
        qCDebug(lcProbe) << "second";
        QCOMPARE(inner.messages(), QStringList{QStringLiteral("second")});
        QCOMPARE(outer.messages(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }
    qCDebug(lcProbe) << "third";
    QCOMPARE(outer.messages(),
             (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

void TestMessageCapture::clearForgetsOnlyForItsOwnCapture()
{
    MessageCapture outer;
    MessageCapture inner;
    qCDebug(lcProbe) << "before";
    inner.clear();
    qCDebug(lcProbe) << "after";
    QCOMPARE(inner.messages(), QStringList{QStringLiteral("after")});
    QVERIFY(outer.contains(QStringLiteral("before")));
    outer.clear();
    QVERIFY(outer.messages().isEmpty());
}

void TestMessageCapture::handlerAndRulesComeBackAfterTheLast()
{
    g_outside.clear();
    const QtMessageHandler original = qInstallMessageHandler(outsideHandler);
    {
        MessageCapture outer;
        {
            MessageCapture inner;
        }
        qWarning("while captured");
        QVERIFY(outer.contains(QStringLiteral("while captured")));
    }
    qWarning("warning after");
    qInstallMessageHandler(original);
    // Warnings pass through to the handler that was there before, while
    // captured and after.
    QCOMPARE(g_outside, (QStringList{QStringLiteral("while captured"), QStringLiteral("warning after")}));
}

QTEST_APPLESS_MAIN(TestMessageCapture)
#include "test_message_capture.moc"
