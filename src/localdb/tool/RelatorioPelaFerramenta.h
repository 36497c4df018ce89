#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// `tesouraria-localdb relatorio NAME --de dd/mm/aaaa --ate dd/mm/aaaa ...`:
// runs a cash-book report unattended, with the choices the reports window
// would pass, into a PDF and/or a CSV file. Bad input gets a message on
// `erros`, exit code 2 (usage) or 1 (failure), and no file.
namespace RelatorioPelaFerramenta
{

QString uso();
int executa(const QString& banco, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

} // namespace RelatorioPelaFerramenta
