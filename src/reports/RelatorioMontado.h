#pragma once

#include "reports/DefinicaoRelatorio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a page header and footer may show besides the rows.
struct ContextoRelatorio {
    QString entidade;                   // {ENTIDADE}
    QString periodo;                    // {PERIODO}, Periodo.PERIODO
    QString mes;                        // {MES}, Periodo.MES
    std::optional<double> receitaDoMes; // {RECEITA_MES}, SAIDASENC.VALOR
};

// One printed line of a report, its cells already formatted.
struct LinhaRelatorio {
    enum class Tipo { TituloGrupo, Detalhe, TotalGrupo, TotalGeral };
    Tipo tipo = Tipo::Detalhe;
    QStringList celulas; // one per column; a TituloGrupo has its text in the first
    QString grupo;       // the key of its group; empty outside groups
};

// A report ready to lay out on pages or write as CSV: the definition's
// columns, the heading lines with their placeholders filled, the rows in
// order with group and grand totals, and the footer lines.
struct RelatorioMontado {
    QString nome;
    QString titulo;
    QString tituloJanela;
    bool paisagem = false;
    DefinicaoRelatorio::Destino destino = DefinicaoRelatorio::Destino::Tela;
    QList<DefinicaoRelatorio::Coluna> colunas;
    QString tituloGrupo;        // heading of the group column in a CSV file; empty: not grouped
    bool grupoImpresso = false; // the group key is one of the printed columns
    QStringList cabecalho;
    QList<LinhaRelatorio> linhas;
    QStringList rodape;
    int registros = 0;            // rows read from the database
    QList<qint64> totaisCentavos; // per column; 0 where not summed
};

// Builds reports from definitions and database rows.
namespace MontaRelatorio
{

// Amounts in cents, whether the database holds a number or a Brazilian
// text ("1.234,50"); nothing when it is neither.
std::optional<qint64> centavos(const QVariant& valor);
// A cell as the column's format prints it: dates dd/MM/yyyy, amounts 1.234,50.
QString celula(const DefinicaoRelatorio::Coluna& coluna, const QVariant& valor);

// `linhas` in the order the definition's columns are read by `colunasLidas`
// (the definition's columns, then the group column when it is not one of
// them). `de`/`ate` fill {DE} and {ATE}.
RelatorioMontado monta(const DefinicaoRelatorio& definicao, const QList<QVariantList>& linhas,
                       const ContextoRelatorio& contexto, const QDate& de, const QDate& ate);
QStringList colunasLidas(const DefinicaoRelatorio& definicao);

} // namespace MontaRelatorio
