#pragma once

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Brazilian number and date forms, the same on every machine whatever its
// locale: decimal comma, "." between thousands, day first.
namespace BrFormat
{

// The date a record holds when it has none ("date 0").
QDate zeroDate();
bool isZeroDate(const QDate& date);

// "1.234,50", "0,00", "-12,30": two decimals, grouped.
QString formatAmount(double value);
// The same written from whole cents, exact at any size.
QString formatCents(qint64 cents);
// Whole cents of an amount, a half cent rounded away from zero on the
// decimal digits the amount was written with: "2,675" gives 268, although
// the nearest double is 2.67499999... Nothing when the amount is not
// finite or has 15 or more whole digits, where a double holds no cents.
std::optional<qint64> centsOf(double value);
// centsOf(), or the nearest whole number of cents where it gives nothing.
qint64 wholeCents(double value);
// Reads an amount as the regional rules do: optional sign, digits with or
// without "." between thousands, optional "," and decimals. Blanks around it
// are ignored. Returns nothing when the text is not an amount.
std::optional<double> parseAmount(QStringView text);
// An amount as a user types it: as parseAmount, but a "." must stand between
// groups of three digits before the ",". "1234.56" is refused: read by the
// regional rules it would be 123.456,00.
std::optional<double> parseTypedAmount(QStringView text);
// Rounds to two decimals the way the amount is written.
double roundToCents(double value);

// "dd/MM/yyyy"; the zero date is written "30/12/1899".
QString formatDate(const QDate& date);
// "MM/yyyy", the reference month.
QString formatMonth(const QDate& date);
// "dd/MM/yyyy hh:mm:ss".
QString formatDateTime(const QDateTime& dateTime);
// Reads a date as the regional rules do: day first, "/", "-" or "." between
// the parts, two- or four-digit year, an optional time after a blank; also
// "MM/yyyy" (the first of the month) and "yyyy-MM-dd".
std::optional<QDate> parseDate(QStringView text);

// A date box "dd/mm/yyyy" read by its fixed positions, as the windows' date
// validator does: day at 1-2, month at 4-5, year at 7-10, each a whole
// number (blanks around ignored); the separators are not looked at. The day
// must exist in that month (full Gregorian leap years).
bool isBoxDate(QStringView text);
// The date of such a box, a year of one or two digits taken as parseDate()
// takes it (21 is 2021, 30 is 1930); nothing when isBoxDate() refuses it or
// the year is below 100 ("0021"), which no record can carry.
std::optional<QDate> readBoxDate(QStringView text);

// A date the record keeps as free text (a card's validity, the posting and
// conference dates): any text passes ("dez/2031", ".", "__/__/____") unless
// it is written as day, month and year, which must then be a day of the
// calendar that parseDate() reads ("31/02/2031" and "99/99/9999" are not).
bool isAcceptableDateText(QStringView text);

// Alphabetical order of Portuguese text, letter case ignored, the same on
// every machine.
QCollator ordemAlfabetica();

// Whole numbers as the readers accept them: optional sign, decimal digits,
// blanks around ignored, within the 32-bit range.
std::optional<qint32> parseInt32(QStringView text);

} // namespace BrFormat
