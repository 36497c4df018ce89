/*
 * Builds report SELECT statements from names checked against the database's own spelling and runs
 * them with every value bound. `seleciona` resolves the source through `origemValida`, reads that
 * source's columns through `colunas`, then checks each read, sort, date and equality column
 * against that list before it enters the SQL text. `executa` prepares, binds positionally and
 * executes, turning any failure into ErroAplicacao. Rows are read with ProximaLinha, so a failure
 * met halfway throws rather than returning fewer rows.
 */
#include "localdb/ConsultaRelatorio.h"

#include "localdb/BancoLocal.h"
#include "localdb/ErroBanco.h"
#include "protocol/ErroAplicacao.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{

const QString fonte = QStringLiteral("ConsultaRelatorio");

// The sources the local-database constructor accepts; the other constructor takes its own list
// instead.
const QStringList origensLocais = {QStringLiteral("caixasetores"), QStringLiteral("caixa"),
                                   QStringLiteral("CAIXAFREQUENTE"), QStringLiteral("PLANILHA"),
                                   QStringLiteral("pedido1")};

// Compares ignoring letter case and returns the spelling from `conknown` rather than the caller's,
// so "CODCONG" comes back as "codcong". An unknown name throws, and the message names both the
// column and the source.
QString colunaValida(const QStringList& conhecidas, const QString& coluna, const QString& origem)
{
    for (const QString& c : conhecidas) {
        if (c.compare(coluna, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw ErroAplicacao(fonte, QStringLiteral("A coluna \"%1\" não existe em %2.").arg(coluna, origem));
}

// Quotes a name as an SQL identifier, so a name that is a keyword or has capitals still parses as
// a column.
QString aspas(const QString& nome)
{
    return u'"' + nome + u'"';
}

} // namespace

// Only this constructor sets `m_ordemTexto`, so sorting uses the tes_alfabetica collation, which
// the local connection must provide. The other constructor leaves it empty, and text there sorts
// by the database's default.
ConsultaRelatorio::ConsultaRelatorio(BancoLocal& banco)
    : m_conexao(banco.conexao()), m_origens(origensLocais), m_ordemTexto(QStringLiteral(" COLLATE tes_alfabetica"))
{
}

ConsultaRelatorio::ConsultaRelatorio(QSqlDatabase conexao, QStringList origens)
    : m_conexao(std::move(conexao)), m_origens(std::move(origens))
{
}

// The rows are forward-only because every caller reads them once, in order. Values bind in list
// order to the `?` markers, so their count must match the markers in `sql`.
QSqlQuery ConsultaRelatorio::executa(const QString& sql, const QVariantList& valores) const
{
    QSqlQuery q(m_conexao);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroAplicacao(fonte,
                            QStringLiteral("Falha no banco de dados: %1").arg(DescricaoErroBanco(q.lastError())));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErroAplicacao(fonte,
                            QStringLiteral("Falha no banco de dados: %1").arg(DescricaoErroBanco(q.lastError())));
    return q;
}

QString ConsultaRelatorio::origemValida(const QString& origem) const
{
    // Returns the whitelisted spelling, so the table named in FROM is always one of `m_origens`.
    for (const QString& o : m_origens) {
        if (origem.compare(o, Qt::CaseInsensitive) == 0)
            return o;
    }
    throw ErroAplicacao(fonte, QStringLiteral("\"%1\" não é uma tabela de relatório.").arg(origem));
}

QStringList ConsultaRelatorio::colunas(const QString& origem) const
{
    const QString nome = origemValida(origem);
    QSqlQuery q = executa(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {nome});
    QStringList nomes;
    while (ProximaLinha(q, fonte, QStringLiteral("Falha no banco de dados")))
        nomes << q.value(0).toString();
    return nomes;
}

ResultadoRelatorio ConsultaRelatorio::seleciona(const SelecaoRelatorio& s, const QStringList& ordenacao) const
{
    const QString origem = origemValida(s.origem);
    const QStringList conhecidas = colunas(origem);

    ResultadoRelatorio resultado;
    QStringList lidas;
    // An empty `s.colunas` reads every column in table order; a column asked for twice is read
    // twice.
    for (const QString& c : s.colunas.isEmpty() ? conhecidas : s.colunas) {
        const QString nome = colunaValida(conhecidas, c, origem);
        resultado.colunas << nome;
        lidas << aspas(nome);
    }

    QStringList condicoes;
    QVariantList valores;
    QStringList ordem;
    // The sort columns go first and the date column is appended later, so rows are ordered by the
    // asked columns, then by date.
    for (const QString& c : ordenacao)
        ordem << aspas(colunaValida(conhecidas, c, origem)) + m_ordemTexto;
    // The dates are bound as ISO text, e.g. 2021-03-01 and 2021-03-31 give `"nascido" >=
    // '2021-03-01' AND "nascido" <= '2021-03-31'`, which includes both ends.
    if (!s.campoData.isEmpty()) {
        if (!s.de.isValid() || !s.ate.isValid())
            throw ErroAplicacao(fonte, QStringLiteral("O período do relatório não é válido."));
        const QString campo = aspas(colunaValida(conhecidas, s.campoData, origem));
        condicoes << campo + QStringLiteral(" >= ?") << campo + QStringLiteral(" <= ?");
        valores << s.de.toString(Qt::ISODate) << s.ate.toString(Qt::ISODate);
        ordem << campo;
    }
    // Each pair adds one equality; all conditions are joined with AND.
    for (const auto& [coluna, codigo] : s.iguais) {
        condicoes << aspas(colunaValida(conhecidas, coluna, origem)) + QStringLiteral(" = ?");
        valores << codigo;
    }

    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(lidas.join(u','), origem);
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem.join(u',');

    QSqlQuery q = executa(sql, valores);
    // Each row is copied in the order of `resultado.colunas`.
    const int n = static_cast<int>(resultado.colunas.size());
    while (ProximaLinha(q, fonte, QStringLiteral("Falha no banco de dados"))) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << q.value(i);
        resultado.linhas << linha;
    }
    return resultado;
}
