// The kept log-in token: written to the user's Secret Service, read back by a
// later process, removed, and never kept where no Secret Service answers.
#include "platform/KeptToken.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

namespace {

const QString kToken = QStringLiteral("kept-token-5e1d0c9a77");

struct ProbeResult
{
    bool finished = false;
    QString output;
};

ProbeResult runProbe(const QStringList& args, const QProcessEnvironment& environment =
                                                   QProcessEnvironment::systemEnvironment())
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KEPTTOKEN_PROBE), args);
    ProbeResult result;
    result.finished = probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit;
    result.output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    return result;
}

// A store from this process; the result lands in *ok once *finished.
void storeHere(const QString& token, bool* finished, bool* ok)
{
    *finished = false;
    platform::keptToken::store(token, QCoreApplication::instance(), [=](bool result) {
        *ok = result;
        *finished = true;
    });
}

// Every file under the test's own folders (settings, data, temporary files).
QStringList filesHolding(const QString& text)
{
    QStringList holding;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
        const QString root = qEnvironmentVariable(variable);
        if (root.isEmpty())
            continue;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                holding << file.fileName();
        }
    }
    return holding;
}

} // namespace

class TestKeptToken : public QObject
{
    Q_OBJECT

private slots:
    void keptTokenIsReadByALaterProcess();
    void removedTokenIsGoneForALaterProcess();
    void storingAnEmptyTokenRemovesTheKeptOne();
    void withoutASecretServiceNothingIsKept();
};

void TestKeptToken::keptTokenIsReadByALaterProcess()
{
    bool finished = false, ok = false;
    storeHere(kToken, &finished, &ok);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(ok);
    const ProbeResult read = runProbe({"read"});
    QVERIFY(read.finished);
    QCOMPARE(read.output, QStringLiteral("found ") + kToken);
    QVERIFY2(filesHolding(kToken).isEmpty(), qPrintable(filesHolding(kToken).join(", ")));
}

void TestKeptToken::removedTokenIsGoneForALaterProcess()
{
    QCOMPARE(runProbe({"store", kToken}).output, QStringLiteral("ok"));
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("found ") + kToken);
    QCOMPARE(runProbe({"remove"}).output, QStringLiteral("ok"));
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("none"));
    // Removing what is not there is no failure.
    QCOMPARE(runProbe({"remove"}).output, QStringLiteral("ok"));
}

void TestKeptToken::storingAnEmptyTokenRemovesTheKeptOne()
{
    bool finished = false, ok = false;
    storeHere(kToken, &finished, &ok);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(ok);
    storeHere(QString(), &finished, &ok);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QVERIFY(ok);
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("none"));
}

void TestKeptToken::withoutASecretServiceNothingIsKept()
{
    QCOMPARE(runProbe({"remove"}).output, QStringLiteral("ok"));
    QProcessEnvironment lonely = QProcessEnvironment::systemEnvironment();
    lonely.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    const ProbeResult stored = runProbe({"store", kToken}, lonely);
    QVERIFY(stored.finished);
    QCOMPARE(stored.output, QStringLiteral("failed"));
    QCOMPARE(runProbe({"read"}, lonely).output, QStringLiteral("none"));
    // Nor did it land anywhere else, in the clear.
    QCOMPARE(runProbe({"read"}).output, QStringLiteral("none"));
    QVERIFY2(filesHolding(kToken).isEmpty(), qPrintable(filesHolding(kToken).join(", ")));
}

QTEST_GUILESS_MAIN(TestKeptToken)
#include "test_kepttoken.moc"
