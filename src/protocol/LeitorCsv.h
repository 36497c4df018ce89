#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CSV text as spreadsheets write it: ";" or "," between fields (taken from
// the first line), fields in double quotes may hold separators, doubled
// quotes and line breaks.
namespace LeitorCsv
{

struct Registro {
    int linha = 0; // line of the file where the record starts, from 1
    QStringList campos;
};

// UTF-8 when the bytes are valid UTF-8 (a leading BOM dropped), otherwise
// Windows-1252, the code page of older spreadsheets.
QString decodifica(const QByteArray& bytes);

// The records of the text; blank lines are skipped. Throws ErroAplicacao
// naming the line of a quote that never closes or of text after a closing
// quote.
QList<Registro> le(const QString& texto);

// One line per record, fields joined by `separador`, quoted when needed,
// lines ending in CR LF.
QString escreve(const QList<QStringList>& registros, QChar separador = u';');

} // namespace LeitorCsv
