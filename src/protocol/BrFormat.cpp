/*
 * Converts money, dates and whole numbers to and from Brazilian text, independent of the machine
 * locale. Money goes through centsOf, which reads a double's shortest decimal text as whole cents;
 * formatAmount, formatCents, wholeCents and roundToCents are built on it. Reading tries the exact
 * written form ("-1.234,50") first and then parseAmount's looser rules; parseTypedAmount checks
 * digit grouping before handing the text to parseAmount. Dates are written day first at fixed
 * width, with an invalid date written as the zero date. parseDate tries the fixed "dd/MM/yyyy"
 * form before the looser ones, and isBoxDate and readBoxDate read fixed character positions. No
 * state is kept between calls.
 */
#include "protocol/BrFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <system_error>

namespace BrFormat
{

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

bool isZeroDate(const QDate& date)
{
    // An invalid date also counts as the zero date.
    return !date.isValid() || date == zeroDate();
}

std::optional<qint64> centsOf(double value)
{
    const double magnitude = std::fabs(value);
    // Values with 15 or more whole digits are refused, so cents stay below 10^17 and fit qint64.
    if (!std::isfinite(value) || magnitude >= 1e15)
        return std::nullopt;
    // Tiny magnitudes return 0 early; in fixed notation something like 1e-300 would need far more
    // than the 64-character buffer.
    if (magnitude < 0.001)
        return 0;
    // The shortest fixed text that reads back as the value: the digits it
    // was written with, not its binary expansion.
    char text[64];
    // Example: 2.675 gives the text "2.675", not its binary expansion 2.67499999....
    const auto [end, erro] = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
    if (erro != std::errc())
        return std::nullopt;
    const char* p = text;
    qint64 cents = 0;
    // Whole digits up to the '.'; the text may have no '.' at all, as in "3".
    for (; p < end && *p != '.'; ++p)
        cents = cents * 10 + (*p - '0');
    int decimals[3] = {0, 0, 0};
    if (p < end)
        ++p;
    // Only three decimals are read; digits past them never count, and missing ones stay 0.
    for (int k = 0; k < 3 && p < end; ++k, ++p)
        decimals[k] = *p - '0';
    // The third decimal rounds: "2.675" gives 2*100 + 60 + 7 + 1 = 268, while "2.6749" gives 267.
    // The sign is applied afterwards, so halves round away from zero.
    cents = cents * 100 + decimals[0] * 10 + decimals[1] + (decimals[2] >= 5 ? 1 : 0);
    return value < 0 ? -cents : cents;
}

qint64 wholeCents(double value)
{
    if (const std::optional<qint64> cents = centsOf(value))
        return *cents;
    // Fallback for 15 or more whole digits: 1e15 gives 1e17 cents; NaN and infinities give 0.
    return std::isfinite(value) ? std::llround(value * 100.0) : 0;
}

double roundToCents(double value)
{
    const std::optional<qint64> cents = centsOf(value);
    // Returns the value unchanged when centsOf gives nothing.
    return cents ? static_cast<double>(*cents) / 100.0 : value;
}

namespace
{

// "-1.234,50" from its parts: digits grouped by three, the decimals after
// the comma.
QString written(bool negative, QStringView whole, QStringView decimals)
{
    QString out;
    // Room for the sign, one dot per three digits, the comma and the decimals.
    out.reserve(whole.size() + whole.size() / 3 + decimals.size() + 2);
    if (negative)
        out += u'-';
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A dot goes before each digit that leaves a multiple of three digits to its right:
        // "1234567" gives "1.234.567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += u'.';
        out += whole[i];
    }
    out += u',';
    out += decimals;
    return out;
}

} // namespace

QString formatCents(qint64 cents)
{
    const bool negative = cents < 0;
    // Unsigned, so that the most negative value has a magnitude too.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    // The remainder is padded to two digits: 5 cents is "0,05", and -123456 is "-1.234,56".
    return written(negative, QString::number(magnitude / 100),
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0')));
}

QString formatAmount(double value)
{
    if (const std::optional<qint64> cents = centsOf(value))
        return formatCents(*cents);
    // Beyond whole cents: as the double writes itself.
    const QString plain = QString::number(std::fabs(value), 'f', 2);
    const qsizetype dot = plain.indexOf(u'.');
    return written(value < 0, QStringView(plain).left(dot), QStringView(plain).mid(dot + 1));
}

namespace
{

// The form every writer produces ("-1.234,50"): read as whole cents, exactly.
std::optional<double> parseWrittenAmount(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    qint64 cents = 0;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= '0' && c <= '9') {
            // At most 15 digits, decimals included, so cents cannot overflow.
            if (++digits > 15)
                return std::nullopt;
            cents = cents * 10 + (c - '0');
        } else if (c == '.' && digits > 0 && text.size() - i > 3) {
            continue;
        } else {
            break;
        }
    }
    // The text must end in ',' plus exactly two characters: "12,3" fails here and is left to
    // parseAmount.
    if (digits == 0 || i + 3 != text.size() || text[i] != u',')
        return std::nullopt;
    for (qsizetype k = i + 1; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    // Divided once at the end, so the result is the double nearest the exact number of cents.
    const double value = static_cast<double>(cents) / 100.0;
    return negative ? -value : value;
}

} // namespace

std::optional<double> parseAmount(QStringView text)
{
    // The exact written form is read first; a failure there falls through to the looser rules, not
    // to an error.
    if (const auto written = parseWrittenAmount(text))
        return written;
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QString plain;
    plain.reserve(text.size());
    qsizetype i = 0;
    // A '+' is accepted and dropped.
    if (text[0] == u'-' || text[0] == u'+') {
        if (text[0] == u'-')
            plain += u'-';
        ++i;
    }
    bool digits = false;
    bool comma = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits count; isDigit alone would also accept digits of other scripts.
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            digits = true;
        } else if (c == u'.' && !comma) {
            // Dots are skipped only before the comma, so "1.5" reads as 15; a '.' after the comma
            // refuses the text.
            continue; // thousands separator
        } else if (c == u',' && !comma) {
            comma = true;
            plain += u'.';
        } else {
            return std::nullopt;
        }
    }
    // A sign or a comma with no digits, such as "-" or ",", is no amount.
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseTypedAmount(QStringView text)
{
    QStringView inteiro = text.trimmed();
    // The grouping check looks only at the whole part: the sign and everything from the comma on
    // are set aside.
    if (!inteiro.isEmpty() && (inteiro[0] == u'-' || inteiro[0] == u'+'))
        inteiro = inteiro.mid(1);
    if (const qsizetype virgula = inteiro.indexOf(u','); virgula >= 0)
        inteiro = inteiro.left(virgula);
    if (inteiro.contains(u'.')) {
        const QList<QStringView> grupos = inteiro.split(u'.');
        for (qsizetype i = 0; i < grupos.size(); ++i) {
            const qsizetype n = grupos[i].size();
            // The first group has 1 to 3 digits and each later group exactly 3: "1.234,5" passes,
            // while "1234.56" and "12.34" are refused.
            if (i == 0 ? (n < 1 || n > 3) : n != 3)
                return std::nullopt;
        }
    }
    return parseAmount(text);
}

QString formatDate(const QDate& date)
{
    // An invalid date is written "30/12/1899".
    const QDate d = date.isValid() ? date : zeroDate();
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString formatMonth(const QDate& date)
{
    const QDate d = date.isValid() ? date : zeroDate();
    return QStringLiteral("%1/%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString formatDateTime(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    return formatDate(dateTime.date()) + QStringLiteral(" %1:%2:%3")
                                             .arg(t.hour(), 2, 10, QLatin1Char('0'))
                                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                             .arg(t.second(), 2, 10, QLatin1Char('0'));
}

namespace
{

std::optional<int> number(QStringView piece, int minDigits, int maxDigits)
{
    // Digit counts are capped at 4, so the value cannot overflow; signs and blanks are refused.
    if (piece.size() < minDigits || piece.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : piece) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int fullYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    // Only years of two digits or fewer move: 29 gives 2029, 30 gives 1930; longer years are kept
    // as written.
    return year < 30 ? 2000 + year : 1900 + year; // the usual two-digit-year window
}

bool isTimeOfDay(QStringView text)
{
    // Hours and minutes, optionally seconds, each 1 or 2 digits and within the clock's range.
    const auto parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const auto h = number(parts[0], 1, 2), m = number(parts[1], 1, 2);
    const auto s = parts.size() == 3 ? number(parts[2], 1, 2) : std::optional<int>(0);
    return h && m && s && *h < 24 && *m < 60 && *s < 60;
}

} // namespace

std::optional<QDate> parseDate(QStringView text)
{
    // The form every writer produces, read without splitting.
    if (text.size() == 10 && text[2] == u'/' && text[5] == u'/') {
        // Fixed positions, each piece with exactly its width of digits.
        const auto d = number(text.mid(0, 2), 2, 2), m = number(text.mid(3, 2), 2, 2), y = number(text.mid(6, 4), 4, 4);
        if (d && m && y) {
            const QDate date(*y, *m, *d);
            if (date.isValid() && date.year() >= 100)
                return date;
            // A fixed-form text that names no real day, such as "31/02/2031", is refused at once,
            // without trying the looser forms.
            return std::nullopt;
        }
    }
    text = text.trimmed();
    // Only the first blank separates the date from the time; the time must be valid but is then
    // dropped.
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0) {
        if (!isTimeOfDay(text.mid(blank + 1).trimmed()))
            return std::nullopt;
        text = text.left(blank);
    }
    QChar sep;
    // The first '/', '-' or '.' is taken as the only separator, so "1/2-2021" splits into two
    // parts and fails.
    for (const QChar c : text) {
        if (c == u'/' || c == u'-' || c == u'.') {
            sep = c;
            break;
        }
    }
    if (sep.isNull())
        return std::nullopt;
    const auto parts = text.split(sep);
    QDate date;
    // A four-digit first part means year, month, day.
    if (parts.size() == 3 && parts[0].size() == 4) { // yyyy-MM-dd
        const auto y = number(parts[0], 4, 4), m = number(parts[1], 1, 2), d = number(parts[2], 1, 2);
        if (y && m && d)
            date = QDate(*y, *m, *d);
    } else if (parts.size() == 3) {
        const auto d = number(parts[0], 1, 2), m = number(parts[1], 1, 2), y = number(parts[2], 1, 4);
        if (d && m && y)
            date = QDate(fullYear(*y, parts[2].size()), *m, *d);
    } else if (parts.size() == 2) { // MM/yyyy
        const auto m = number(parts[0], 1, 2), y = number(parts[1], 4, 4);
        if (m && y)
            date = QDate(*y, *m, 1);
    }
    // Years below 100 are refused on every path.
    if (!date.isValid() || date.year() < 100)
        return std::nullopt;
    return date;
}

bool isAcceptableDateText(QStringView text)
{
    static const QRegularExpression dayMonthYear(QStringLiteral(R"(^\s*\d{1,2}[/.-]\d{1,2}[/.-]\d{1,4}(\s.*)?$)"));
    // Texts not shaped like day, month and year pass as they are: "dez/2031" passes, "99/99/9999"
    // does not.
    return !dayMonthYear.match(text).hasMatch() || parseDate(text).has_value();
}

QCollator ordemAlfabetica()
{
    QCollator ordem(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ordem.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode is off, so digits compare one by one and "10" sorts before "9".
    ordem.setNumericMode(false);
    return ordem;
}

std::optional<qint32> parseInt32(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Reading stops as soon as the magnitude passes 2^31, so long digit runs never overflow
        // qint64; 2^31 itself is kept for "-2147483648".
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // After the sign: "+2147483648" is refused here.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(value);
}

namespace
{

std::optional<int> boxPiece(QStringView text, qsizetype start, qsizetype length)
{
    const QStringView piece = text.mid(start, length).trimmed();
    // A blank or out-of-range slice gives nothing.
    if (piece.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = piece.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool leapYear(int year)
{
    // Gregorian rule: 2000 is a leap year, 2100 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

bool isBoxDate(QStringView text)
{
    // The separators at positions 2 and 5 are never read.
    const auto day = boxPiece(text, 0, 2);
    const auto month = boxPiece(text, 3, 2);
    const auto year = boxPiece(text, 6, 4);
    if (!day || !month || !year)
        return false;
    switch (*month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return *day >= 1 && *day <= 31;
    case 2:
        // February refuses day 30 or later, and day 29 outside leap years: "29/02/2100" fails.
        if (*day >= 30 || (*day == 29 && !leapYear(*year)))
            return false;
        return *day >= 1;
    case 4:
    case 6:
    case 9:
    case 11:
        return *day >= 1 && *day <= 30;
    default:
        return false;
    }
}

std::optional<QDate> readBoxDate(QStringView text)
{
    if (!isBoxDate(text))
        return std::nullopt;
    // "15/06/21" means 2021, as everywhere else in the program; a year the
    // wire form cannot carry is no date to send.
    const QStringView yearText = text.mid(6, 4).trimmed();
    // isBoxDate already required a non-empty year piece, so front() always has a character. A
    // leading sign ("-5") counts as four digits and ends up refused by the year check below.
    const bool twoDigits = yearText.size() <= 2 && yearText.front().isDigit();
    // "15/06/21" gives 2021; the value_or defaults are never reached after isBoxDate.
    const int year = fullYear(boxPiece(text, 6, 4).value_or(0), twoDigits ? 2 : 4);
    const QDate date(year, boxPiece(text, 3, 2).value_or(0), boxPiece(text, 0, 2).value_or(0));
    // "15/06/0021" is a real day, but year 21 is below 100, so nothing is returned.
    if (!date.isValid() || year < 100)
        return std::nullopt;
    return date;
}

} // namespace BrFormat
