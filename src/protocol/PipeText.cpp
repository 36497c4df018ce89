/*
 * Reads and writes pipe-joined record text. PipeReader hands out views of its text one piece at a
 * time. It converts numbers, dates and amounts with BrFormat and throws ErroAplicacao, naming the
 * field, when a piece is missing or does not parse. PipeWriter joins values with '|' and refuses
 * text that would shift the fields. The PipeText functions check single values and put a command
 * code in front of a record or take it off.
 */
#include "protocol/PipeText.h"

#include "protocol/BrFormat.h"
#include "protocol/Windows1252.h"

#include <array>

QStringView PipeReader::next(const char* field)
{
    // Once the last piece has been handed out, any further call throws. An empty text still yields
    // one empty piece first.
    if (m_done)
        throw ErroAplicacao::subscrito(source(), QString::fromUtf8(field));
    const qsizetype at = m_text.indexOf(u'|', m_pos);
    QStringView piece;
    if (at < 0) {
        // The returned views point into the reader's text, which must outlive them.
        piece = m_text.mid(m_pos);
        m_done = true;
    } else {
        piece = m_text.mid(m_pos, at - m_pos);
        m_pos = at + 1;
    }
    return piece;
}

qint32 PipeReader::nextInt(const char* field)
{
    const QStringView piece = next(field);
    // The whole piece goes to the parser, so what BrFormat accepts decides what counts as a number
    // here.
    const auto value = BrFormat::parseInt32(piece);
    if (!value)
        throw ErroAplicacao::tipoIncompativel(source(), QString::fromUtf8(field), piece.toString());
    return *value;
}

QDate PipeReader::nextDate(const char* field)
{
    const QStringView piece = next(field);
    const auto value = BrFormat::parseDate(piece);
    if (!value)
        throw ErroAplicacao::tipoIncompativel(source(), QString::fromUtf8(field), piece.toString());
    return *value;
}

double PipeReader::nextAmount(const char* field)
{
    const QStringView piece = next(field);
    const auto value = BrFormat::parseAmount(piece);
    if (!value)
        throw ErroAplicacao::tipoIncompativel(source(), QString::fromUtf8(field), piece.toString());
    // Read as the writer would write it again: rounded to cents (a piece
    // with two decimals or fewer already is). Blanks around it do not count.
    const QStringView numero = piece.trimmed();
    const qsizetype comma = numero.lastIndexOf(u',');
    // A piece with no comma, or at most two digits after the last comma, keeps its parsed value.
    // "1,234" has four characters from the comma on and is rounded; "12,5" has three and is not.
    if (comma < 0 || numero.size() - comma <= 3)
        return *value;
    return BrFormat::roundToCents(*value);
}

QString PipeReader::toText(QStringView piece)
{
    // Most carried fields are empty or one character ("." for an empty
    // text); sharing those saves an allocation per field on large replies.
    static const std::array<QString, 128> ascii = [] {
        std::array<QString, 128> table;
        // Filled once, on first use, with one string for each ASCII code.
        for (char16_t c = 0; c < 128; ++c)
            table[c] = QString(QChar(c));
        return table;
    }();
    static const QString zeroAmount = QStringLiteral("0,00");
    // An empty piece gives a null QString rather than a shared empty one.
    if (piece.isEmpty())
        return QString();
    if (piece.size() == 1 && piece[0].unicode() < 128)
        return ascii[piece[0].unicode()];
    if (piece == zeroAmount)
        return zeroAmount;
    return piece.toString();
}

void PipeWriter::separator()
{
    // No '|' goes before the first value, and one goes before each later value.
    if (!m_first)
        m_out += u'|';
    m_first = false;
}

void PipeWriter::addInt(qint32 value)
{
    separator();
    m_out += QString::number(value);
}

void PipeWriter::addDate(const QDate& date)
{
    separator();
    m_out += BrFormat::formatDate(date);
}

void PipeWriter::addAmount(double value)
{
    separator();
    m_out += BrFormat::formatAmount(value);
}

void PipeWriter::addText(const QString& value, const char* field)
{
    // The scan alone runs when the value is fine. A value with a problem goes to checkText, which
    // always throws before the separator is written, so the output stays unchanged.
    if (PipeText::firstProblem(value) >= 0)
        PipeText::checkText(value, QString::fromUtf8(field), QString::fromLatin1(m_source));
    separator();
    m_out += value;
}

void PipeWriter::addLastText(const QString& value, const char* field)
{
    // For example, "a@" followed by "@@@" reads as "a@@@@". There the first "@@@" is found one
    // place early, and the next record would begin with "@".
    if (value.endsWith(u'@'))
        throw ErroAplicacao(
            QString::fromLatin1(m_source),
            QStringLiteral("O campo \"%1\" não pode terminar com \"@\".").arg(QString::fromUtf8(field)));
    addText(value, field);
}

void PipeWriter::addNested(const QString& pipe)
{
    // The text is appended as it is, with no check here.
    separator();
    m_out += pipe;
}

namespace PipeText
{

qsizetype firstProblem(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        // A "@@@" is reported at its first '@'. A lone surrogate half has no Windows-1252 byte, so
        // it is reported too.
        if (c == u'|' || (c == u'@' && i + 2 < value.size() && value[i + 1] == u'@' && value[i + 2] == u'@') ||
            (c >= 0x80 && !Windows1252::canEncode(value.mid(i, 1))))
            return i;
    }
    return -1;
}

void checkText(QStringView value, const QString& field, const QString& source)
{
    const qsizetype i = firstProblem(value);
    if (i < 0)
        return;
    const QChar bad = value[i];
    if (bad == u'|')
        throw ErroAplicacao(source, QStringLiteral("O campo \"%1\" não pode conter o caractere \"|\".").arg(field));
    if (bad == u'@')
        throw ErroAplicacao(source, QStringLiteral("O campo \"%1\" não pode conter \"@@@\".").arg(field));
    // A surrogate half is shown as "?". The code is that single UTF-16 unit in four uppercase hex
    // digits.
    const QString shown = bad.isSurrogate() ? QStringLiteral("?") : QString(bad);
    const QString code = QStringLiteral("%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    throw ErroAplicacao(source, QStringLiteral("O campo \"%1\" contém o caractere \"%2\" (U+%3), que não pode ser "
                                               "enviado ao servidor.")
                                    .arg(field, shown, code));
}

QString withCommand(qint32 command, const QString& pipe)
{
    QString out;
    // Twelve covers the longest qint32 text, eleven characters for the minimum value, plus the
    // '|'.
    out.reserve(pipe.size() + 12);
    out += QString::number(command);
    out += u'|';
    out += pipe;
    return out;
}

QStringView splitCommand(QStringView text, QStringView* codeText)
{
    const qsizetype bar = text.indexOf(u'|');
    // With no '|', the code text is left empty and the whole text is returned as the rest.
    if (bar < 0) {
        *codeText = QStringView();
        return text;
    }
    *codeText = text.left(bar);
    return text.mid(bar + 1);
}

qint32 commandValue(QStringView codeText, const char* source)
{
    // The code text is parsed by the same rule as integer fields, so its errors look the same as
    // those of a bad number field.
    const auto value = BrFormat::parseInt32(codeText);
    if (!value)
        throw ErroAplicacao::tipoIncompativel(QString::fromLatin1(source), QStringLiteral("código"),
                                              codeText.toString());
    return *value;
}

} // namespace PipeText
