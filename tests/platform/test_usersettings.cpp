// The watched settings value behind the 11 ms show check: read once, then
// again only when the settings file changes, and still after every rewrite
// (each is a rename, which ends a watch on the file itself).
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class TestUserSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readAtCreation_data();
    void readAtCreation();
    void seesEveryRewrite();
    void seesRemovalAndReturn();
    void ownWriteSeenAtOnce();
    void madeBeforeTheFolderExists();

private:
    // As another process writes it: a settings object of its own, gone at once.
    static void writeElsewhere(const QString& key, const QString& value)
    {
        platform::openUserSettings()->setValue(key, value);
    }
    static QString file() { return platform::openUserSettings()->fileName(); }
};

void TestUserSettings::init()
{
    QDir(QFileInfo(file()).absolutePath()).removeRecursively();
}

void TestUserSettings::readAtCreation_data()
{
    QTest::addColumn<QString>("stored"); // empty: no value
    QTest::addColumn<QString>("read");
    QTest::newRow("missing") << ""
                             << "error";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("one") << "1"
                         << "1";
}

void TestUserSettings::readAtCreation()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    if (!stored.isEmpty())
        writeElsewhere("test", stored);
    platform::WatchedUserValue value("test", "error");
    QCOMPARE(value.value(), read);
}

void TestUserSettings::seesEveryRewrite()
{
    writeElsewhere("test", "0");
    platform::WatchedUserValue value("test", "error");
    for (const char* next : {"1", "0", "1", "0", "x"}) {
        writeElsewhere("test", next);
        QTRY_COMPARE_WITH_TIMEOUT(value.value(), QString(next), 30000);
    }
}

void TestUserSettings::seesRemovalAndReturn()
{
    writeElsewhere("test", "0");
    platform::WatchedUserValue value("test", "error");
    QVERIFY(QFile::remove(file()));
    QTRY_COMPARE_WITH_TIMEOUT(value.value(), QStringLiteral("error"), 30000);
    writeElsewhere("test", "0");
    QTRY_COMPARE_WITH_TIMEOUT(value.value(), QStringLiteral("0"), 30000);
    writeElsewhere("test", "1");
    QTRY_COMPARE_WITH_TIMEOUT(value.value(), QStringLiteral("1"), 30000);
}

// The check that follows a write may run before any change notice is in.
void TestUserSettings::ownWriteSeenAtOnce()
{
    writeElsewhere("test", "0");
    platform::WatchedUserValue value("test", "error");
    value.setValue("1");
    QCOMPARE(value.value(), QStringLiteral("1"));
    QCOMPARE(platform::openUserSettings()->value("test").toString(), QStringLiteral("1"));
}

void TestUserSettings::madeBeforeTheFolderExists()
{
    QVERIFY(!QFileInfo::exists(QFileInfo(file()).absolutePath()));
    platform::WatchedUserValue value("test", "error");
    QCOMPARE(value.value(), QStringLiteral("error"));
    writeElsewhere("test", "0");
    QTRY_COMPARE_WITH_TIMEOUT(value.value(), QStringLiteral("0"), 30000);
}

QTEST_MAIN(TestUserSettings)
#include "test_usersettings.moc"
