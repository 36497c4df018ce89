#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

class BancoLocal;

// The rows a cash-book report prints, chosen as its selection formula says:
// a period on one date column, inclusive at both ends, and whole-number
// codes that some columns must equal. For example the daily book:
//   {"caixasetores", "nascido", 01/03/2021, 31/03/2021, {{"codcong", 7}}}
struct SelecaoRelatorio {
    QString origem;    // caixasetores, caixa, CAIXAFREQUENTE, PLANILHA or pedido1
    QString campoData; // empty: no period condition
    QDate de;
    QDate ate;
    QList<std::pair<QString, qint64>> iguais; // column = code
    QStringList colunas;                      // columns to read; empty: all
};

struct ResultadoRelatorio {
    QStringList colunas;
    QList<QVariantList> linhas; // dates as 'yyyy-MM-dd' text, amounts as numbers
};

// Runs report selections. Table and column names are checked against the
// database's own list (letter case ignored) before they enter a statement;
// dates and codes are bound. Rows come in the order asked, then in date
// order. Errors throw ErroAplicacao, an unknown name included.
class ConsultaRelatorio
{
public:
    // The report sources of the local database.
    explicit ConsultaRelatorio(BancoLocal& banco);
    // Another program's database (the payables package): only the sources
    // named in `origens` may be read.
    ConsultaRelatorio(QSqlDatabase conexao, QStringList origens);

    // `ordem`: columns to sort by, before the date column; texts in
    // alphabetical order, "ÁGUA" among the A's (on the local database).
    ResultadoRelatorio seleciona(const SelecaoRelatorio& selecao, const QStringList& ordem = {}) const;
    // The columns of a report source, as the database spells them.
    QStringList colunas(const QString& origem) const;

private:
    QString origemValida(const QString& origem) const;
    QSqlQuery executa(const QString& sql, const QVariantList& valores) const;

    QSqlDatabase m_conexao;
    QStringList m_origens;
    QString m_ordemTexto; // how texts are put in order: accented letters among the others where known
};
