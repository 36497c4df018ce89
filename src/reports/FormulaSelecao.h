#pragma once

#include "localdb/ConsultaRelatorio.h"

#include <QDate>
#include <QString>

// The record selection formulas the reports window builds, e.g.
//   {caixa.data} >= Date(2021,3,1) and {caixa.data} <= Date(2021,3,31) and {caixa.codcong} = 7
// Only that form is understood: field references in braces, a period on
// one date field (both ends, given as Date(y,m,d)), whole-number codes
// compared with "=", conditions joined by "and"; names and keywords in any
// letter case. Anything else is refused; nothing of the text reaches SQL
// but checked names, dates and numbers.
namespace FormulaSelecao
{

// "{tabela.campo} >= Date(y1,m1,d1) and {tabela.campo} <= Date(y2,m2,d2)".
QString periodo(const QString& campo, const QDate& de, const QDate& ate);
// "{tabela.campo} = 123".
QString igual(const QString& campo, qint64 codigo);

struct Selecao {
    QString tabela;           // as written in the formula
    SelecaoRelatorio selecao; // origem, campoData, de, ate and iguais filled
};

// Throws ErroAplicacao ("FormulaSelecao") saying what is wrong and where.
Selecao interpreta(const QString& formula);

} // namespace FormulaSelecao
