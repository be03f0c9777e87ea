/*
 * Checks maskedNumber row by row: the first three and last two characters stay, the rest turn into
 * stars, and masksPersonalNumbers also demands that the full input never appears in the output.
 */
#include "platform/Logging.h"
#include <QtTest>

class LoggingTest : public QObject
{
    Q_OBJECT

private slots:
    void masksPersonalNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("phone") << "13800138000"
                               << "138******00";
        QTest::newRow("identity number") << "44010619900307251X"
                                         << "440*************1X";
        QTest::newRow("identity number, 15 digits") << "440106900307251"
                                                    << "440**********51";
        // Shortest input that keeps its ends: 8 - 3 - 2 leaves 3 stars. One character fewer and
        // nothing is kept.
        QTest::newRow("eight characters") << "12345678"
                                          << "123***78";
        QTest::newRow("seven characters: all starred") << "1234567"
                                                       << "*******";
        QTest::newRow("one character") << "5"
                                       << "*";
        QTest::newRow("empty") << ""
                               << "";
        // Every character counts, not just digits: 17 characters less the 5 kept make 12 stars,
        // and the spaces vanish among them.
        QTest::newRow("not only digits") << "+86 138 0013 8000"
                                         << "+86************00";
    }
    void masksPersonalNumbers()
    {
        QFETCH(QString, number);
        QFETCH(QString, expected);
        const QString masked = maskedNumber(number);
        QCOMPARE(masked, expected);
        // Whatever the rule, the number itself never shows.
        if (!number.isEmpty())
            QVERIFY(!masked.contains(number));
    }
};

QTEST_GUILESS_MAIN(LoggingTest)
#include "test_logging.moc"
