/*
 * Checks that EasyLog::write appends one stamped line a call to PipeLog.log in the current folder.
 * The path is relative, so init moves the process into a temporary folder and deletes the log of
 * the case before, and cleanup moves back. Each case writes first and then reads the file through
 * lines().
 */
#include "core/EasyLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestEasyLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { QDir::setCurrent(m_previous); }
    void linesHaveStampSeparatorAndText_data();
    void linesHaveStampSeparatorAndText();
    void stampIsLocalTimeNow();
    void linesKeepCallOrder();

private:
    QStringList lines() const;
    QTemporaryDir m_dir;
    QString m_previous;
};

void TestEasyLog::init()
{
    m_previous = QDir::currentPath();
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    QFile::remove("PipeLog.log");
}

// The last line end is cut off, as split would turn it into an extra empty entry. A missing file
// gives an empty list.
QStringList TestEasyLog::lines() const
{
    QFile f("PipeLog.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString all = QString::fromUtf8(f.readAll());
    if (all.endsWith('\n'))
        all.chop(1);
    return all.split('\n');
}

void TestEasyLog::linesHaveStampSeparatorAndText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("chinese") << "累计用时和实际用时时差：";
}

void TestEasyLog::linesHaveStampSeparatorAndText()
{
    QFETCH(QString, text);
    QVERIFY(!QFile::exists("PipeLog.log"));
    EasyLog::write(text.toUtf8().toStdString());
    QVERIFY(QFile::exists("PipeLog.log")); // made by the first write
    const QStringList all = lines();
    QCOMPARE(all.size(), 1);
    static const QRegularExpression pattern(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] - (.*)$)");
    const auto match = pattern.match(all.first());
    QVERIFY2(match.hasMatch(), qPrintable(all.first()));
    QCOMPARE(match.captured(1), text);
}

void TestEasyLog::stampIsLocalTimeNow()
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EasyLog::write("x");
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const QString line = lines().value(0);
    // Skips the opening bracket and takes the 19 characters of the stamp.
    const QDateTime stamp = QDateTime::fromString(line.mid(1, 19), "yyyy-MM-dd HH:mm:ss");
    QVERIFY2(stamp.isValid(), qPrintable(line));
    // The stamp has whole seconds only, so the milliseconds are taken off the lower bound: a start
    // at 12:00:05.700 allows stamps from 12:00:04.000.
    QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);
}

void TestEasyLog::linesKeepCallOrder()
{
    EasyLog::write("one");
    EasyLog::write("two");
    EasyLog::write("three");
    const QStringList all = lines();
    QCOMPARE(all.size(), 3);
    QVERIFY(all[0].endsWith(" - one") && all[1].endsWith(" - two") && all[2].endsWith(" - three"));
}

QTEST_GUILESS_MAIN(TestEasyLog)
#include "test_easylog.moc"
