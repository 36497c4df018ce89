#include "localdb/ConsultaRelatorio.h"

#include "localdb/BancoLocal.h"
#include "protocol/ErroAplicacao.h"

#include <QSqlQuery>

#include <array>

namespace {

const QString fonte = QStringLiteral("ConsultaRelatorio");

constexpr std::array<const char*, 5> origens = {"caixasetores", "caixa", "CAIXAFREQUENTE", "PLANILHA", "pedido1"};

QString colunaValida(const QStringList& conhecidas, const QString& coluna, const QString& origem)
{
    for (const QString& c : conhecidas) {
        if (c.compare(coluna, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw ErroAplicacao(fonte, QStringLiteral("A coluna \"%1\" não existe em %2.").arg(coluna, origem));
}

QString aspas(const QString& nome)
{
    return u'"' + nome + u'"';
}

} // namespace

QString ConsultaRelatorio::origemValida(const QString& origem) const
{
    for (const char* o : origens) {
        if (origem.compare(QLatin1String(o), Qt::CaseInsensitive) == 0)
            return QLatin1String(o);
    }
    throw ErroAplicacao(fonte, QStringLiteral("\"%1\" não é uma tabela de relatório.").arg(origem));
}

QStringList ConsultaRelatorio::colunas(const QString& origem) const
{
    const QString nome = origemValida(origem);
    QSqlQuery q = m_banco.executa(fonte, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {nome});
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

ResultadoRelatorio ConsultaRelatorio::seleciona(const SelecaoRelatorio& s) const
{
    const QString origem = origemValida(s.origem);
    const QStringList conhecidas = colunas(origem);

    ResultadoRelatorio resultado;
    QStringList lidas;
    for (const QString& c : s.colunas.isEmpty() ? conhecidas : s.colunas) {
        const QString nome = colunaValida(conhecidas, c, origem);
        resultado.colunas << nome;
        lidas << aspas(nome);
    }

    QStringList condicoes;
    QVariantList valores;
    QString ordem;
    if (!s.campoData.isEmpty()) {
        if (!s.de.isValid() || !s.ate.isValid())
            throw ErroAplicacao(fonte, QStringLiteral("O período do relatório não é válido."));
        const QString campo = aspas(colunaValida(conhecidas, s.campoData, origem));
        condicoes << campo + QStringLiteral(" >= ?") << campo + QStringLiteral(" <= ?");
        valores << s.de.toString(Qt::ISODate) << s.ate.toString(Qt::ISODate);
        ordem = QStringLiteral(" ORDER BY ") + campo;
    }
    for (const auto& [coluna, codigo] : s.iguais) {
        condicoes << aspas(colunaValida(conhecidas, coluna, origem)) + QStringLiteral(" = ?");
        valores << codigo;
    }

    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(lidas.join(u','), origem);
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    sql += ordem;

    QSqlQuery q = m_banco.executa(fonte, sql, valores);
    const int n = static_cast<int>(resultado.colunas.size());
    while (q.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << q.value(i);
        resultado.linhas << linha;
    }
    return resultado;
}
