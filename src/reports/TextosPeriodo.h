#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The texts the reports window derives from its period and choices, with
// Portuguese month names whatever the machine's locale.
namespace TextosPeriodo
{

// A date box's text read day first (dd/mm/yy or dd/mm/yyyy); nothing when
// it is not a whole date.
std::optional<QDate> leData(const QString& texto);

struct Textos {
    QString mes01;    // TXTMES01: "março", the end date's month
    QString mes01Mai; // TXTMES01MAI: "MARÇO"
    QString mes02Mai; // TXTMES02MAI: "Março"
    QString periodo;  // Periodo.PERIODO: "Periodo de 01 à 31 de Março de 2021"
    QString mes;      // Periodo.MES: "RELATÓRIO FINANCEIRO MARÇO 2021"
};
// A date missing gives empty parts, as the window does with an empty box.
Textos textos(const std::optional<QDate>& de, const std::optional<QDate>& ate);

// The worker code: "11" and the record number on eight digits (45 gives
// 1100000045); a record number that is not a number is returned unchanged.
QString codigoObreiro(const QString& ficha);

} // namespace TextosPeriodo
