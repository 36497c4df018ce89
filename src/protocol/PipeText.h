#pragma once

#include "protocol/ErroAplicacao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

// The pieces of a pipe text, read in order, and the writer that joins them.
// Records have no escape for "|" or "@@@"; the writer refuses a value that
// would shift the fields on the reading side instead of sending it.
class PipeReader
{
public:
    PipeReader(QStringView text, const char* source) : m_text(text), m_source(source) {}

    // The next piece; a missing piece is a subscript error naming the field.
    QStringView next(const char* field);
    // Everything after the pieces taken so far (empty when none are left).
    QStringView rest() const { return m_done ? QStringView() : m_text.mid(m_pos); }

    qint32 nextInt(const char* field);
    QDate nextDate(const char* field);
    double nextAmount(const char* field);
    QString nextText(const char* field) { return PipeReader::toText(next(field)); }

    // A piece as a QString; very short, common values share one instance.
    static QString toText(QStringView piece);
    QString source() const { return QString::fromLatin1(m_source); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_done = false;
    const char* m_source;
};

class PipeWriter
{
public:
    explicit PipeWriter(const char* source, qsizetype reserve = 64) : m_source(source) { m_out.reserve(reserve); }

    void addInt(qint32 value);
    void addDate(const QDate& date);
    void addAmount(double value);
    // A text field; refuses "|", "@@@" and characters Windows-1252 cannot carry.
    void addText(const QString& value, const char* field);
    // The last field of a record may not end in "@": glued to the "@@@"
    // between records it would move the record boundary.
    void addLastText(const QString& value, const char* field);
    // A nested record's already checked pipe text.
    void addNested(const QString& pipe);

    QString take() { return std::move(m_out); }

private:
    void separator();
    QString m_out;
    bool m_first = true;
    const char* m_source;
};

namespace PipeText
{

// Where a text value first holds "|", "@@@" or a character Windows-1252
// cannot carry; -1 when it can travel as it is.
qsizetype firstProblem(QStringView value);
// Checks one text value; throws naming the field when it cannot travel.
void checkText(QStringView value, const QString& field, const QString& source);

// "code|pipe", and the code in front of a reply taken off again.
QString withCommand(qint32 command, const QString& pipe);
// Splits "code|rest": returns the rest (everything after the first "|",
// the whole text when there is none) and stores the code text.
QStringView splitCommand(QStringView text, QStringView* codeText);
qint32 commandValue(QStringView codeText, const char* source);

inline constexpr QStringView recordSeparator = u"@@@";

// Where the next "@@@" starts at or after `from`, or -1. A scan for "@"
// first: much faster than a general substring search on long replies.
inline qsizetype indexOfRecordSeparator(QStringView text, qsizetype from)
{
    for (;;) {
        const qsizetype at = text.indexOf(u'@', from);
        if (at < 0 || at + 2 >= text.size())
            return -1;
        if (text[at + 1] == u'@' && text[at + 2] == u'@')
            return at;
        from = at + 1;
    }
}

template <class Record> QString collectionToPipeString(const QList<Record>& records)
{
    QString out;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            out += recordSeparator;
        out += records[i].toPipeString();
    }
    return out;
}

template <class Record> QList<Record> collectionFromPipeString(QStringView text)
{
    QList<Record> records;
    if (text.isEmpty())
        return records;
    qsizetype count = 1;
    for (qsizetype at = indexOfRecordSeparator(text, 0); at >= 0; at = indexOfRecordSeparator(text, at + 3))
        ++count;
    // Reserved exactly: each record may point at the one before it.
    records.reserve(count);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfRecordSeparator(text, from);
        // Filled in place: a record is large, moving it in costs more than reading it.
        const QStringView piece = text.mid(from, at < 0 ? -1 : at - from);
        if constexpr (requires(Record r) { r.fromPipeString(piece, &r); }) {
            const Record* previous = records.isEmpty() ? nullptr : &records.constLast();
            Record& record = records.emplace_back();
            record.fromPipeString(piece, previous);
        } else {
            records.emplace_back().fromPipeString(piece);
        }
        if (at < 0)
            break;
        from = at + recordSeparator.size();
    }
    return records;
}

} // namespace PipeText

// The with-command halves shared by every record class.
template <class Derived> class PipeRecord
{
public:
    QString toPipeStringWithCommand(qint32 command) const
    {
        return PipeText::withCommand(command, self().toPipeString());
    }

    // Fills the record from the text after the first "|", then returns the
    // code in front of it; the record is filled before the code is converted.
    qint32 fromPipeStringWithCommand(QStringView text)
    {
        QStringView code;
        const QStringView rest = PipeText::splitCommand(text, &code);
        static_cast<Derived*>(this)->fromPipeString(rest);
        return PipeText::commandValue(code, Derived::sourceName);
    }

    friend bool operator==(const PipeRecord&, const PipeRecord&) = default;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// The collection forms of the list records.
template <class Derived> class PipeCollection
{
public:
    static QString collectionToPipeString(const QList<Derived>& records)
    {
        return PipeText::collectionToPipeString(records);
    }
    static QString collectionToPipeStringWithCommand(const QList<Derived>& records, qint32 command)
    {
        return PipeText::withCommand(command, collectionToPipeString(records));
    }
    static QList<Derived> collectionFromPipeString(QStringView text)
    {
        return PipeText::collectionFromPipeString<Derived>(text);
    }
    static QList<Derived> collectionFromPipeStringWithCommand(QStringView text)
    {
        QStringView code;
        return collectionFromPipeString(PipeText::splitCommand(text, &code));
    }

    friend bool operator==(const PipeCollection&, const PipeCollection&) = default;
};
