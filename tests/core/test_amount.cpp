/*
 * Checks formatAmount against a table of amounts and expected texts: at most two decimals,
 * trailing zeros dropped, no exponent and no group separator. The last test repeats the check
 * under a German default locale, where the decimal mark would be a comma.
 */
#include "core/Amount.h"

#include <QtTest>

#include <limits>

class AmountTest : public QObject
{
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 30.0 << "30";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("one decimal") << 100.5 << "100.5";
        QTest::newRow("two decimals") << 49.99 << "49.99";
        QTest::newRow("trailing zero dropped") << 1.10 << "1.1";
        QTest::newRow("rounds to two decimals") << 2.3456 << "2.35";
        QTest::newRow("rounds up to whole") << 9.999 << "10";
        QTest::newRow("a million stays fixed") << 1000000.0 << "1000000";
        QTest::newRow("seven digits keep every digit") << 1234567.0 << "1234567";
        QTest::newRow("large with cents") << 1234567.89 << "1234567.89";
        QTest::newRow("ten billion") << 1e10 << "10000000000";
        QTest::newRow("tiny") << 0.001 << "0";
        QTest::newRow("negative") << -12.5 << "-12.5";
        // Rounded to two decimals this is -0.00, so the minus sign has to go along with the zeros.
        QTest::newRow("tiny negative is plain zero") << -0.001 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("no group separator") << 12345.0 << "12345";
    }
    void formats()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(formatAmount(amount), expected);
    }

    void ignoresTheLocale()
    {
        // A default-constructed QLocale takes the current default, kept here so that it can be put
        // back after the German one.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatAmount(1234.5), QStringLiteral("1234.5"));
        QLocale::setDefault(before);
    }
};

QTEST_GUILESS_MAIN(AmountTest)
#include "test_amount.moc"
