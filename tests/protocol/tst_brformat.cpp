/*
 * Table-driven checks of BrFormat's Brazilian text forms: amounts with "." between thousands and
 * "," before cents, whole-cent totals, two amount readers of different strictness, several date
 * readers and writers, and int32 parsing. Each _data slot lists inputs with the expected text or
 * value, using an invalid QDate or false for rejected input. Its matching slot compares one
 * BrFormat call per row.
 */
#include "protocol/BrFormat.h"

#include <QLocale>
#include <QTest>

#include <limits>

class TstBrFormat : public QObject
{
    Q_OBJECT

private slots:
    // en_US uses the opposite separators, so any output that leaned on QLocale would show up as a
    // mismatch.
    void initTestCase()
    {
        // The forms must not follow the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void formatAmount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("thousands") << 1234.5 << "1.234,50";
        QTest::newRow("million") << 1000000.0 << "1.000.000,00";
        QTest::newRow("negative") << -12.3 << "-12,30";
        // -0.001 rounds to zero cents and prints without a minus sign.
        QTest::newRow("negative zero") << -0.001 << "0,00";
        QTest::newRow("rounds") << 1234.567 << "1.234,57";
        QTest::newRow("small") << 0.05 << "0,05";
        QTest::newRow("hundreds") << 999.99 << "999,99";
        // A half cent rounds up on the digits typed, whatever the nearest
        // double (2.675 is stored as 2.67499999...).
        QTest::newRow("half cent below in binary") << 2.675 << "2,68";
        // The double nearest 1.005 lies just below it, yet the amount still rounds up to 1,01.
        QTest::newRow("half cent of one") << 1.005 << "1,01";
        QTest::newRow("half cent alone") << 0.005 << "0,01";
        QTest::newRow("negative half cent") << -2.675 << "-2,68";
        // Only an exact half cent as typed rounds up, so 2.67499 stays at 2,67.
        QTest::newRow("just below a half cent") << 2.67499 << "2,67";
        // This is 999999999999999 cents, still below 2^53 = 9007199254740992, so every cent up to
        // here is exact in a double.
        QTest::newRow("largest typed amount") << 9999999999999.99 << "9.999.999.999.999,99";
        // 0.1 + 0.2 is 0.30000000000000004 as a double and must print as 0,30.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0,30";
        // -1e15 is -1e17 cents, past 2^53, where a double no longer holds every whole cent. It
        // still prints with full grouping.
        QTest::newRow("beyond whole cents") << -1e15 << "-1.000.000.000.000.000,00";
    }
    void formatAmount()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(BrFormat::formatAmount(value), text);
        // What is written is what the value rounds to.
        QCOMPARE(BrFormat::formatAmount(BrFormat::roundToCents(value)), text);
    }

    // Totals kept in whole cents print exactly beyond what a double holds.
    void formatCents_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("one cent") << qint64(1) << "0,01";
        QTest::newRow("negative") << qint64(-123456) << "-1.234,56";
        // Ten times the largest typed amount is 9999999999999990 cents, above 2^53, so only
        // integer cents keep it exact.
        QTest::newRow("ten largest amounts") << qint64(9999999999999990) << "99.999.999.999.999,90";
        // The most negative qint64 has no positive counterpart, so negating it first would
        // overflow. Its full text is expected.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-92.233.720.368.547.758,08";
    }
    void formatCents()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(BrFormat::formatCents(cents), text);
    }

    // The general reader treats "," as the decimal mark, lets "." group thousands and trims
    // surrounding blanks.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "1.234,50" << true << 1234.5;
        QTest::newRow("plain") << "1234,5" << true << 1234.5;
        QTest::newRow("whole") << "42" << true << 42.0;
        QTest::newRow("negative") << "-1.234,56" << true << -1234.56;
        QTest::newRow("blanks") << "  10,00 " << true << 10.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // A second "," or a "." after the decimal comma is rejected.
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("dot after comma") << "1,2.3" << false << 0.0;
    }
    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = BrFormat::parseAmount(text);
        QCOMPARE(parsed.has_value(), ok);
        // Failing rows carry 0.0 only to fill the column; the value is compared only when parsing
        // succeeds.
        if (ok)
            QCOMPARE(*parsed, value);
    }

    // What a user types: "." only between thousands.
    void parseTypedAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "1.234,56" << true << 1234.56;
        QTest::newRow("grouped twice") << "-1.234.567,89" << true << -1234567.89;
        QTest::newRow("plain") << "1234,56" << true << 1234.56;
        QTest::newRow("whole grouped") << " 12.345 " << true << 12345.0;
        // A "." is never read as a decimal point here, whether two digits follow it or one.
        QTest::newRow("decimal dot") << "1234.56" << false << 0.0;
        QTest::newRow("dot as decimal") << "87.3" << false << 0.0;
        // A group after a "." must have exactly three digits, and the first group at most three.
        QTest::newRow("group too long") << "1.2345,00" << false << 0.0;
        QTest::newRow("leading dot") << ".123,00" << false << 0.0;
        QTest::newRow("first group too long") << "1234.567,00" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
    }
    void parseTypedAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = BrFormat::parseTypedAmount(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("full") << "01/05/2021" << QDate(2021, 5, 1);
        QTest::newRow("short parts") << "1/5/2021" << QDate(2021, 5, 1);
        QTest::newRow("dashes") << "31-12-2020" << QDate(2020, 12, 31);
        QTest::newRow("two-digit year") << "15/06/21" << QDate(2021, 6, 15);
        QTest::newRow("with time") << "15/06/2021 10:20:30" << QDate(2021, 6, 15);
        // Month and year alone read as the first day of that month.
        QTest::newRow("month") << "05/2021" << QDate(2021, 5, 1);
        QTest::newRow("iso") << "2021-05-01" << QDate(2021, 5, 1);
        // 30/12/1899 is an ordinary valid date, the same one an invalid QDate is written as.
        QTest::newRow("zero date") << "30/12/1899" << QDate(1899, 12, 30);
        // 31/02 is rejected rather than rolled over into March.
        QTest::newRow("not a day") << "31/02/2021" << QDate();
        QTest::newRow("letters") << "ab/cd/efgh" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // A bad time rejects the whole text, the date included.
        QTest::newRow("bad time") << "15/06/2021 99:00" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = BrFormat::parseDate(text);
        // value_or turns an empty result into the invalid QDate that the failing rows expect.
        QCOMPARE(parsed.value_or(QDate()), date);
    }

    void formatsDates()
    {
        QCOMPARE(BrFormat::formatDate(QDate(2021, 5, 1)), QStringLiteral("01/05/2021"));
        // An invalid QDate is written as the zero date 30/12/1899, not as empty text.
        QCOMPARE(BrFormat::formatDate(QDate()), QStringLiteral("30/12/1899"));
        QCOMPARE(BrFormat::formatMonth(QDate(2021, 5, 17)), QStringLiteral("05/2021"));
        QCOMPARE(BrFormat::formatDateTime(QDateTime(QDate(2021, 5, 1), QTime(9, 5, 7))),
                 QStringLiteral("01/05/2021 09:05:07"));
    }

    void parseInt32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "1234" << true << 1234;
        QTest::newRow("negative") << "-7" << true << -7;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // The literal goes through long long because 2147483648 does not fit in int before the
        // minus is applied.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        // One past INT_MAX is rejected rather than wrapped.
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("huge") << "99999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("letters") << "12a" << false << 0;
        QTest::newRow("decimal") << "1,5" << false << 0;
    }
    void parseInt32()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto parsed = BrFormat::parseInt32(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void readBoxDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("typed") << "15/06/2021" << QDate(2021, 6, 15);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        // Separators are not checked, and blanks inside a piece are allowed.
        QTest::newRow("separators not looked at") << "15x06y2021" << QDate(2021, 6, 15);
        QTest::newRow("blanks in pieces") << " 5/ 6/2021" << QDate(2021, 6, 5);
        QTest::newRow("no such day") << "31/04/2021" << QDate();
        QTest::newRow("common year") << "29/02/2023" << QDate();
        // QDate has no year 0, so 01/01/0000 is not a date.
        QTest::newRow("year 0 has no calendar") << "01/01/0000" << QDate();
        QTest::newRow("two-digit year") << "15/06/21" << QDate(2021, 6, 15);
        // Two-digit years 00 to 29 fall in the 2000s and 30 to 99 in the 1900s. A one-digit 5
        // gives 2005.
        QTest::newRow("two-digit year, last of 2000s") << "31/12/29" << QDate(2029, 12, 31);
        QTest::newRow("two-digit year, first of 1900s") << "01/01/30" << QDate(1930, 1, 1);
        QTest::newRow("two-digit leap day of 2000") << "29/02/00" << QDate(2000, 2, 29);
        QTest::newRow("one-digit year") << "15/06/5" << QDate(2005, 6, 15);
        QTest::newRow("two-digit year, blank after") << "15/06/21  " << QDate(2021, 6, 15);
        // Only one or two digits count as a short year. "0021" and "021" are rejected, and so is a
        // negative year.
        QTest::newRow("four digits below 100") << "15/06/0021" << QDate();
        QTest::newRow("three digits") << "15/06/021" << QDate();
        QTest::newRow("negative year") << "15/06/-1" << QDate();
        QTest::newRow("letters") << "ab/06/2021" << QDate();
        QTest::newRow("too short") << "15/06" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void readBoxDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> read = BrFormat::readBoxDate(text);
        QCOMPARE(read.value_or(QDate()), date);
        // The check runs one way only: every text readBoxDate accepts must also pass isBoxDate.
        if (date.isValid())
            QVERIFY(BrFormat::isBoxDate(text));
    }

    void isAcceptableDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("calendar date") << "31/12/2031" << true;
        QTest::newRow("leap day") << "29/02/2032" << true;
        QTest::newRow("two-digit year") << "15/06/21" << true;
        QTest::newRow("with a time") << "15/06/2021 10:30" << true;
        QTest::newRow("month and year in words") << "dez/2031" << true;
        QTest::newRow("month and year") << "12/2031" << true;
        // An unfilled mask and empty text are acceptable, so a blank box passes.
        QTest::newRow("a mask") << "__/__/____" << true;
        QTest::newRow("a dot") << "." << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("no 31st of February") << "31/02/2031" << false;
        QTest::newRow("no 29th in a common year") << "29/02/2031" << false;
        QTest::newRow("nines") << "99/99/9999" << false;
        QTest::newRow("month 13") << "01/13/2031" << false;
        // Four-digit years below 100 fail, as they do in readBoxDate.
        QTest::newRow("year below 100") << "01/01/0021" << false;
        // Dashes fail here even though parseDate accepts them.
        QTest::newRow("dashes") << "31-04-2031" << false;
        QTest::newRow("blank then no time") << "15/06/2021 x" << false;
    }
    void isAcceptableDateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        QCOMPARE(BrFormat::isAcceptableDateText(text), acceptable);
    }
};

// Needs no window or widget, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TstBrFormat)
#include "tst_brformat.moc"
