/*
 * Reads the reference tables planocontas, congregacao and obreiros through BancoLocal's `executa`
 * and `proxima`. There are three shapes of read. Whole-column lists for the choosers go through
 * `coluna`. Exact-match lookups return the first row in rowid order, or nothing. `pesquisaContas`
 * runs a LIKE search built by `padrao` and sorted with the tes_alfabetica collation. Column names
 * reach the SQL text only from constants or the `nomeColuna` switch, and user values are always
 * bound.
 */
#include "localdb/ConsultasReferencia.h"

#include "localdb/BancoLocal.h"

#include <QSqlQuery>

namespace
{

const QString fonte = QStringLiteral("ConsultasReferencia");

// The order here must match the indices 0 to 6 that `leConta` reads, and the order of ContaPlano's
// members.
const QString colunasConta =
    QStringLiteral("CODTEXTO, Descricao, tipo, codgrupotexto, descricaogrupo, codgrupo, TIPOID");

// Every value is read as text, including the INTEGER columns codgrupo and TIPOID.
ContaPlano leConta(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

// The switch covers each enumerator; the last return only runs for a value outside them, and falls
// back to the code column.
QString nomeColuna(ConsultasReferencia::Campo campo)
{
    switch (campo) {
    case ConsultasReferencia::Campo::Codigo:
        return QStringLiteral("CODTEXTO");
    case ConsultasReferencia::Campo::Descricao:
        return QStringLiteral("Descricao");
    case ConsultasReferencia::Campo::Tipo:
        return QStringLiteral("tipo");
    case ConsultasReferencia::Campo::Familia:
        return QStringLiteral("descricaogrupo");
    }
    return QStringLiteral("CODTEXTO");
}

// The keyword as a LIKE pattern with its own wildcards made plain.
QString padrao(const QString& palavra, ConsultasReferencia::Modo modo)
{
    QString escapado;
    escapado.reserve(palavra.size() + 4);
    for (const QChar c : palavra.toCaseFolded()) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escapado += u'\\';
        escapado += c;
    }
    return modo == ConsultasReferencia::Modo::Contem ? u'%' + escapado + u'%' : escapado + u'%';
}

} // namespace

// Collects the first column of each row as text, reading through BancoLocal::proxima so a failure
// met halfway throws.
QStringList ConsultasReferencia::coluna(const QString& sql) const
{
    QSqlQuery q = m_banco.executa(fonte, sql);
    QStringList itens;
    while (BancoLocal::proxima(q, fonte))
        itens << q.value(0).toString();
    return itens;
}

QStringList ConsultasReferencia::codigosConta() const
{
    // `ORDER BY rowid` gives the rows in insertion order.
    return coluna(QStringLiteral("SELECT CODTEXTO FROM planocontas ORDER BY rowid"));
}

QStringList ConsultasReferencia::descricoesConta() const
{
    return coluna(QStringLiteral("SELECT Descricao FROM planocontas ORDER BY rowid"));
}

QStringList ConsultasReferencia::gruposConta() const
{
    return coluna(QStringLiteral("SELECT descricaogrupo FROM planocontas ORDER BY rowid"));
}

QStringList ConsultasReferencia::nomesCongregacao() const
{
    return coluna(QStringLiteral("SELECT congregacao FROM congregacao ORDER BY rowid"));
}

QStringList ConsultasReferencia::nomesObreiro() const
{
    return coluna(QStringLiteral("SELECT nome FROM obreiros ORDER BY rowid"));
}

// planocontas has a unique index on CODTEXTO, so at most one row matches here. The `ORDER BY rowid
// LIMIT 1` matters for the description and group lookups, where duplicates are possible.
std::optional<ContaPlano> ConsultasReferencia::contaPorCodigo(const QString& codtexto) const
{
    QSqlQuery q = m_banco.executa(
        fonte, QStringLiteral("SELECT %1 FROM planocontas WHERE CODTEXTO = ? ORDER BY rowid LIMIT 1").arg(colunasConta),
        {codtexto});
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return leConta(q);
}

std::optional<ContaPlano> ConsultasReferencia::contaPorDescricao(const QString& descricao) const
{
    QSqlQuery q = m_banco.executa(
        fonte,
        QStringLiteral("SELECT %1 FROM planocontas WHERE Descricao = ? ORDER BY rowid LIMIT 1").arg(colunasConta),
        {descricao});
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return leConta(q);
}

// Many accounts share a group, so this returns the earliest-inserted account of that group.
std::optional<ContaPlano> ConsultasReferencia::contaPorGrupo(const QString& descricaogrupo) const
{
    QSqlQuery q = m_banco.executa(
        fonte,
        QStringLiteral("SELECT %1 FROM planocontas WHERE descricaogrupo = ? ORDER BY rowid LIMIT 1").arg(colunasConta),
        {descricaogrupo});
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return leConta(q);
}

std::optional<Congregacao> ConsultasReferencia::congregacaoPorNome(const QString& nome) const
{
    QSqlQuery q = m_banco.executa(fonte,
                                  QStringLiteral("SELECT congregacao, cod, cod2, setor, setornome, uf FROM congregacao "
                                                 "WHERE congregacao = ? ORDER BY rowid LIMIT 1"),
                                  {nome});
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return Congregacao{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
}

// cod2 is an INTEGER column. SQLite applies numeric affinity to the bound text before comparing,
// so "7" finds the row holding 7.
std::optional<Congregacao> ConsultasReferencia::congregacaoPorCodigoRelatorio(const QString& cod2) const
{
    QSqlQuery q = m_banco.executa(fonte,
                                  QStringLiteral("SELECT congregacao, cod, cod2, setor, setornome, uf FROM congregacao "
                                                 "WHERE cod2 = ? ORDER BY rowid LIMIT 1"),
                                  {cod2});
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return Congregacao{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
}

std::optional<Obreiro> ConsultasReferencia::obreiroPorNome(const QString& nome) const
{
    QSqlQuery q = m_banco.executa(
        fonte, QStringLiteral("SELECT nome, Ficha FROM obreiros WHERE nome = ? ORDER BY rowid LIMIT 1"), {nome});
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return Obreiro{q.value(0).toString(), q.value(1).toString()};
}

// COALESCE turns NULL into '', so an empty keyword (pattern "%") still matches accounts whose
// column is NULL. Rowid breaks ties between equal sort values.
QList<ContaPlano> ConsultasReferencia::pesquisaContas(Campo campo, Modo modo, const QString& palavra, Campo ordem) const
{
    // Column names come from the enum only; the keyword is bound.
    const QString sql = QStringLiteral("SELECT %1 FROM planocontas "
                                       "WHERE tes_dobra(COALESCE(%2, '')) LIKE ? ESCAPE '\\' "
                                       "ORDER BY %3 COLLATE tes_alfabetica, rowid")
                            .arg(colunasConta, nomeColuna(campo), nomeColuna(ordem));
    QSqlQuery q = m_banco.executa(fonte, sql, {padrao(palavra, modo)});
    QList<ContaPlano> contas;
    while (BancoLocal::proxima(q, fonte))
        contas << leConta(q);
    return contas;
}
