#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class BancoLocal;

// CSV exchange of the tables that come from outside the client.
//
// A file has a header line naming its columns (any order, letter case
// ignored; the columns of the table are listed by `cabecalho`). Input may be
// UTF-8 or Windows-1252, with ";" or "," between fields. Whole numbers are
// plain digits, amounts Brazilian ("1.234,50"), dates "dd/MM/yyyy". An
// import replaces the table's rows in one transaction: a bad line stops it
// with an ErroAplicacao naming the line, and the table stays as it was.
// Export writes UTF-8 (with BOM, for spreadsheets), ";" separated.
namespace TabelasCsv
{

enum class Tabela { PlanoContas, Congregacao, Obreiros, Caixa, Pedido1 };

// "planocontas", "congregacao", "obreiros", "caixa", "pedido1" (any case).
std::optional<Tabela> porNome(const QString& nome);
QString nome(Tabela tabela);
// The header line an import accepts, as export writes it.
QString cabecalho(Tabela tabela);

// Replaces the table's rows with the file's. Returns the rows imported.
int importa(BancoLocal& banco, Tabela tabela, const QString& arquivo);
// The same from bytes already read; `origem` names them in messages.
int importaConteudo(BancoLocal& banco, Tabela tabela, const QByteArray& conteudo, const QString& origem);
// Appends the rows without a transaction of its own, for a caller that
// loads several tables in one.
int acrescentaConteudo(BancoLocal& banco, Tabela tabela, const QByteArray& conteudo, const QString& origem);

// Writes every row to the file (replacing it). Returns the rows written.
int exporta(BancoLocal& banco, Tabela tabela, const QString& arquivo);

} // namespace TabelasCsv
