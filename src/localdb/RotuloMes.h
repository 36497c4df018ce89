#pragma once

#include <QDate>
#include <QString>

// Portuguese month names, the same on every machine whatever its locale:
// the month label "março 2021" that `caixaBALANCETE` groups by.
namespace RotuloMes
{

// "janeiro" .. "dezembro", lower case; empty outside 1..12.
QString nomeMes(int mes);
// "março 2021"; empty for an invalid date.
QString rotulo(const QDate& data);
// The SQL expression that gives the label of a 'yyyy-MM-dd' column, so the
// view and the C++ side can never disagree.
QString expressaoSql(const QString& coluna);

} // namespace RotuloMes
