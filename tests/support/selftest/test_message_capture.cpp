// Debug-stream captures: nesting, clearing, the handler given back and the
// client's lines whatever the logging rules.
#include "TestSupport.h"

#include <QLoggingCategory>
#include <QtTest>

using testsupport::MessageCapture;

namespace {
Q_LOGGING_CATEGORY(lcProbe, "lumora.probe")

QStringList g_outside;
// A plain function, as qInstallMessageHandler takes no object; what it hears therefore goes to a
// global list.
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
    void clientLinesWhateverTheRules();
};

void TestMessageCapture::nestedCapturesSeeTheirOwnSpan()
{
    MessageCapture outer;
    qCDebug(lcProbe) << "first";
    {
        MessageCapture inner;
        qCDebug(lcProbe) << "second";
        QCOMPARE(inner.messages(), QStringList{QStringLiteral("second")});
        // A message logged while both captures live reaches both, so the outer one has "second" as
        // well.
        QCOMPARE(outer.messages(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }
    qCDebug(lcProbe) << "third";
    // The end of the inner capture must not stop the outer one from recording.
    QCOMPARE(outer.messages(),
             (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

void TestMessageCapture::clearForgetsOnlyForItsOwnCapture()
{
    MessageCapture outer;
    MessageCapture inner;
    qCDebug(lcProbe) << "before";
    // Drops "before" from the inner capture only; the outer one is checked for it below.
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
    // Installed before the captures, so this is the handler they have to give back.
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
    // Put back ahead of the comparison, because a failing QCOMPARE returns from the function at
    // once.
    qInstallMessageHandler(original);
    // Warnings pass through to the handler that was there before, while
    // captured and after.
    QCOMPARE(g_outside, (QStringList{QStringLiteral("while captured"), QStringLiteral("warning after")}));
}

void TestMessageCapture::clientLinesWhateverTheRules()
{
    // Lower in rank than QT_LOGGING_RULES, which may say anything here.
    QLoggingCategory::setFilterRules(QStringLiteral("lumora.*.debug=false\ndefault.debug=false"));
    // Read instead of assumed to be false, since the environment's rules may override the ones
    // just set.
    const bool before = lcProbe().isDebugEnabled();
    {
        MessageCapture capture;
        qCDebug(lcProbe) << "probe";
        qDebug("plain");
        QLoggingCategory qtProbe("qt.probe");
        // Switched on explicitly, so the line below is really logged; its absence from the
        // expected list shows that the capture leaves this category out.
        qtProbe.setEnabled(QtDebugMsg, true);
        qCDebug(qtProbe) << "Qt's own";
        QCOMPARE(capture.messages(), (QStringList{QStringLiteral("probe"), QStringLiteral("plain")}));
    }
    QCOMPARE(lcProbe().isDebugEnabled(), before);
    // Filter rules hold for the whole process, so the ones set above are replaced before the test
    // ends.
    QLoggingCategory::setFilterRules(QString());
}

QTEST_APPLESS_MAIN(TestMessageCapture)
#include "test_message_capture.moc"
