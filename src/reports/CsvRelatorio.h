#pragma once

#include "reports/RelatorioMontado.h"

#include <QByteArray>
#include <QString>

// A report's rows as a CSV file a Brazilian spreadsheet opens right: UTF-8
// with BOM, ";" between fields, every field quoted, amounts with decimal
// comma. Text cells that a spreadsheet would take for a formula (starting
// with = + - @, tab or CR) get a leading apostrophe.
namespace CsvRelatorio
{

// Heading row, then the printed rows: group titles are left out, group
// totals and the grand total are kept as rows labelled "Total ...".
QByteArray conteudo(const RelatorioMontado& relatorio);
// Writes the file whole or not at all. Throws ErroAplicacao.
void grava(const RelatorioMontado& relatorio, const QString& arquivo);

// One field, quoted and guarded.
QString campo(const QString& texto, bool numerico);

} // namespace CsvRelatorio
