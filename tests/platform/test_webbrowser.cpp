// Whether a web browser is found, on a PATH the test makes: xdg-open, the
// program $BROWSER or $DEFAULT_BROWSER names, or a well-known browser.
#include "platform/WebBrowser.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// Each row builds its own PATH folder and environment, so the result depends on the row and not on
// the browsers of the machine.
class TestWebBrowser : public QObject
{
    Q_OBJECT

private slots:
    void found_data();
    void found();
};

void TestWebBrowser::found_data()
{
    QTest::addColumn<QStringList>("programs");    // made in the PATH folder; "-name": not executable
    QTest::addColumn<QString>("browserVariable"); // "@" stands for the PATH folder
    QTest::addColumn<QString>("defaultBrowserVariable");
    QTest::addColumn<bool>("available");
    QTest::newRow("nothing") << QStringList() << ""
                             << "" << false;
    QTest::newRow("xdg-open") << QStringList{"xdg-open"} << ""
                              << "" << true;
    QTest::newRow("xdg-open not executable") << QStringList{"-xdg-open"} << ""
                                             << "" << false;
    QTest::newRow("firefox") << QStringList{"firefox"} << ""
                             << "" << true;
    QTest::newRow("opera") << QStringList{"opera"} << ""
                           << "" << true;
    // Lynx alone does not count as a well-known browser, so in the next two rows only the variable
    // can make the result true.
    QTest::newRow("another browser") << QStringList{"lynx"} << ""
                                     << "" << false;
    QTest::newRow("BROWSER names a program on PATH") << QStringList{"lynx"} << "lynx"
                                                     << "" << true;
    QTest::newRow("BROWSER names a program by path") << QStringList{"lynx"} << "@/lynx"
                                                     << "" << true;
    QTest::newRow("BROWSER names nothing there") << QStringList() << "lynx"
                                                 << "" << false;
    // DEFAULT_BROWSER outranks BROWSER: w3m is not there, yet lynx is enough.
    QTest::newRow("DEFAULT_BROWSER first") << QStringList{"lynx"} << "w3m"
                                           << "lynx" << true;
    // There is no falling back: w3m exists and BROWSER names it, but the missing lynx in
    // DEFAULT_BROWSER decides.
    QTest::newRow("DEFAULT_BROWSER names nothing there") << QStringList{"w3m"} << "w3m"
                                                         << "lynx" << false;
}

void TestWebBrowser::found()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, browserVariable);
    QFETCH(QString, defaultBrowserVariable);
    QFETCH(bool, available);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A copy of each name, because the leading "-" is cut off before the file is made.
    for (QString program : programs) {
        const bool executable = !program.startsWith('-');
        if (!executable)
            program.remove(0, 1);
        QFile file(folder.filePath(program));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        if (executable)
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    // A failed QCOMPARE returns at once, so a guard does the restoring. qgetenv() gives a null
    // array for an unset variable, which is then unset again and not left empty.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        browser.isNull() ? qunsetenv("BROWSER") : qputenv("BROWSER", browser);
        defaultBrowser.isNull() ? qunsetenv("DEFAULT_BROWSER") : qputenv("DEFAULT_BROWSER", defaultBrowser);
    });
    // The folder replaces PATH entirely, which hides the installed programs.
    qputenv("PATH", folder.path().toLocal8Bit());
    // A row's "" sets the variable to empty and does not unset it, so an empty value has to count
    // as naming no browser.
    qputenv("BROWSER", browserVariable.replace('@', folder.path()).toLocal8Bit());
    qputenv("DEFAULT_BROWSER", defaultBrowserVariable.toLocal8Bit());

    QCOMPARE(platform::webBrowserAvailable(), available);
}

QTEST_GUILESS_MAIN(TestWebBrowser)
#include "test_webbrowser.moc"
