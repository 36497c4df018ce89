/*
 * Reads and writes the report period, the SAIDASENC amount and the month totals through
 * BancoLocal. Each call runs one statement, either against the row with id = 1 or against the
 * caixaBALANCETE view. receitaDoMes builds on balanceteDoMes by first turning a start date into
 * the month label. A missing row reads as an empty period, a zero amount or no income, not as an
 * error.
 */
#include "localdb/TabelasRelatorio.h"

#include "localdb/BancoLocal.h"
#include "localdb/RotuloMes.h"

#include <QSqlQuery>

namespace
{

const QString fonte = QStringLiteral("TabelasRelatorio");

// An empty box is an empty text, never NULL: the columns are NOT NULL.
QString texto(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

PeriodoRelatorio TabelasRelatorio::lePeriodo() const
{
    QSqlQuery q = m_banco.executa(
        fonte, QStringLiteral("SELECT PERIODOINICIAL, PERIODOFINAL, PERIODO, MES FROM Periodo WHERE id = 1"));
    // Without the id = 1 row this returns a default PeriodoRelatorio whose four texts are null.
    if (!BancoLocal::proxima(q, fonte))
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

bool TabelasRelatorio::gravaPeriodo(const PeriodoRelatorio& p)
{
    // The four values are bound twice, once to set the columns and once to compare with them, so
    // the UPDATE matches no row when nothing changed.
    QSqlQuery q =
        m_banco.executa(fonte,
                        QStringLiteral("UPDATE Periodo SET PERIODOINICIAL = ?, PERIODOFINAL = ?, PERIODO = ?, MES = ? "
                                       "WHERE id = 1 AND (PERIODOINICIAL IS NOT ? OR PERIODOFINAL IS NOT ? "
                                       "OR PERIODO IS NOT ? OR MES IS NOT ?)"),
                        {texto(p.periodoInicial), texto(p.periodoFinal), texto(p.periodo), texto(p.mes),
                         texto(p.periodoInicial), texto(p.periodoFinal), texto(p.periodo), texto(p.mes)});
    // False both when the stored texts already match and when there is no id = 1 row.
    return q.numRowsAffected() > 0;
}

double TabelasRelatorio::leValorSaidasEnc() const
{
    QSqlQuery q = m_banco.executa(fonte, QStringLiteral("SELECT VALOR FROM SAIDASENC WHERE id = 1"));
    // Without the id = 1 row the amount reads as 0.0.
    return BancoLocal::proxima(q, fonte) ? q.value(0).toDouble() : 0.0;
}

void TabelasRelatorio::gravaValorSaidasEnc(double valor)
{
    // Without the id = 1 row the UPDATE changes nothing, and nothing tells the caller.
    m_banco.executa(fonte, QStringLiteral("UPDATE SAIDASENC SET VALOR = ? WHERE id = 1"), {valor});
}

QList<LinhaBalancete> TabelasRelatorio::balanceteDoMes(const QString& rotuloMes) const
{
    // ORDER BY pago puts the pago 0 rows (money received) before the pago 1 rows.
    QSqlQuery q = m_banco.executa(
        fonte,
        QStringLiteral("SELECT DATAPORMES, pago, \"Soma De entrada\", \"Soma De saida\" FROM caixaBALANCETE "
                       "WHERE DATAPORMES = ? ORDER BY pago"),
        {rotuloMes});
    QList<LinhaBalancete> linhas;
    while (BancoLocal::proxima(q, fonte))
        linhas << LinhaBalancete{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(),
                                 q.value(3).toDouble()};
    return linhas;
}

std::optional<double> TabelasRelatorio::receitaDoMes(const QDate& inicio) const
{
    const QList<LinhaBalancete> linhas = balanceteDoMes(RotuloMes::rotulo(inicio));
    // An empty month gives no value, which callers can tell apart from a month whose income is 0.
    if (linhas.isEmpty())
        return std::nullopt;
    // This is the row with the lowest pago value, so it is the money received row whenever the
    // month has one.
    return linhas.constFirst().somaEntrada;
}
