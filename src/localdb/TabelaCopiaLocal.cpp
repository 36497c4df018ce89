/*
 * Writes a LinhaCopiaLocal into `caixasetores`, and reads or deletes rows by entry number.
 * posicoes turns a copy into a fixed list of (position, value) pairs, checking the number and
 * converting dates and amounts. insere and sobrescreve build their INSERT and UPDATE statements
 * from that same list, resolving each position to a name with nome(). grava runs the update and
 * the fallback insert inside one emTransacao call, and exclui also runs inside one.
 */
#include "localdb/TabelaCopiaLocal.h"

#include "localdb/BancoLocal.h"
#include "localdb/ColunasCaixaSetores.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>

namespace
{

const QString fonte = QStringLiteral("TabelaCopiaLocal");

using namespace ColunasCaixaSetores;

// One value to write: its place in the positional layout, turned into a column name by nome, and
// the value to bind.
struct Valor {
    int posicao;
    QVariant valor;
};

QVariant data(const QDate& dia)
{
    // An invalid date binds a string-typed null, so the column gets SQL NULL rather than empty
    // text.
    if (!dia.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return dia.toString(Qt::ISODate);
}

QVariant mesReferencia(const QDate& dia)
{
    if (!dia.isValid())
        return QVariant(QMetaType::fromType<QString>());
    // Any day in the month is stored as its first day: 2021-03-17 becomes "2021-03-01".
    return QDate(dia.year(), dia.month(), 1).toString(Qt::ISODate);
}

QVariant dataHora(const QDateTime& momento)
{
    if (!momento.isValid())
        return QVariant(QMetaType::fromType<QString>());
    // Stored to the second, with no time zone.
    return momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<Valor> posicoes(const LinhaCopiaLocal& c)
{
    // Checked before any SQL is built, so an entry number of 0 or less writes nothing.
    if (c.numeroFicha <= 0)
        throw ErroAplicacao(fonte, QStringLiteral("O lançamento não tem número; a cópia local não foi gravada."));
    const QVariant dataLanc = data(c.data);
    // Rounded once here, so the numeric and the text copies of each amount always agree.
    const double entrada = BrFormat::roundToCents(c.entrada);
    const double saida = BrFormat::roundToCents(c.saida);
    const QVariant nascido = mesReferencia(c.mesReferencia);
    const QVariant datalanc = data(c.dataLancamento);
    const QVariant dataconf = data(c.dataConferencia);
    const QVariant datausuario = dataHora(c.dataUsuario);

    // The entry number goes into four positions: cod, nrFicha, numero and codhis.
    const QVariant numero = c.numeroFicha;
    return {
        {Pos::cod, numero},
        {Pos::setor, c.codigoSetor},
        {Pos::data, dataLanc},
        {Pos::nrFicha, numero},
        {Pos::livro, QStringLiteral("LIVRO")},
        {Pos::numero, numero},
        {Pos::congregacao, c.congregacao},
        {Pos::nome, c.historico},
        {Pos::entrada, entrada},
        {Pos::saida, saida},
        {Pos::nascido, nascido},
        {Pos::datalanc, datalanc},
        {Pos::dataconf, dataconf},
        {Pos::codcong, c.codigoCongregacao},
        {Pos::codsetor, c.codigoSetor},
        {Pos::setornome, c.nomeSetor},
        {Pos::usuario, c.usuario},
        {Pos::datausuario, datausuario},
        {Pos::codhis, numero},
        {Pos::dataentrada, dataLanc},
        {Pos::conta, c.conta},
        {Pos::historico, c.historico},
        {Pos::vrentrada, BrFormat::formatAmount(entrada)},
        {Pos::vrsaida, BrFormat::formatAmount(saida)},
        {Pos::descricao2, c.descricaoConta},
        {Pos::codcongtxt, c.codigoCongregacao},
        {Pos::igreja, c.congregacao},
        {Pos::setortxt, c.codigoSetor},
        {Pos::codconta, c.conta},
        {Pos::codgrupo, c.codigoGrupo},
        {Pos::descricaogrupo, c.descricaoGrupo},
    };
}

} // namespace

void TabelaCopiaLocal::insere(const LinhaCopiaLocal& copia)
{
    const QList<Valor> valores = posicoes(copia);
    QStringList nomes;
    QStringList marcas;
    QVariantList parametros;
    // The names, placeholders and parameters are built in the same order, so each ? binds its own
    // value.
    for (const Valor& v : valores) {
        nomes << nome(v.posicao);
        marcas << QStringLiteral("?");
        parametros << v.valor;
    }
    m_banco.executa(
        fonte, QStringLiteral("INSERT INTO caixasetores (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')),
        parametros);
}

bool TabelaCopiaLocal::grava(const LinhaCopiaLocal& copia)
{
    return m_banco.emTransacao(fonte, [&] {
        // Updates first. If any row had the number, nothing is inserted and the result is false;
        // otherwise one row is inserted and the result is true. Both steps run in the same
        // emTransacao call.
        if (sobrescreve(copia) > 0)
            return false;
        insere(copia);
        return true;
    });
}

int TabelaCopiaLocal::sobrescreve(const LinhaCopiaLocal& copia)
{
    const QList<Valor> valores = posicoes(copia);
    QStringList atribuicoes;
    QVariantList parametros;
    for (const Valor& v : valores) {
        atribuicoes << nome(v.posicao) + QStringLiteral(" = ?");
        parametros << v.valor;
    }
    // The last parameter fills the WHERE nr_ficha placeholder, after the SET values.
    parametros << copia.numeroFicha;
    QSqlQuery q = m_banco.executa(
        fonte, QStringLiteral("UPDATE caixasetores SET %1 WHERE nr_ficha = ?").arg(atribuicoes.join(u',')), parametros);
    // Every row with that number is overwritten, and each one is counted.
    return q.numRowsAffected();
}

std::optional<QString> TabelaCopiaLocal::nomeSetor(qint32 numeroFicha)
{
    QSqlQuery q = m_banco.executa(
        fonte, QStringLiteral("SELECT %1 FROM caixasetores WHERE nr_ficha = ? LIMIT 1").arg(nome(Pos::setornome)),
        {numeroFicha});
    // No row gives nullopt; a row whose sector is NULL gives an empty string.
    if (!BancoLocal::proxima(q, fonte))
        return std::nullopt;
    return q.value(0).toString();
}

int TabelaCopiaLocal::exclui(qint32 numeroFicha)
{
    return m_banco.emTransacao(fonte, [&] {
        // Returns the number of rows deleted, 0 when none had that number.
        return m_banco.executa(fonte, QStringLiteral("DELETE FROM caixasetores WHERE nr_ficha = ?"), {numeroFicha})
            .numRowsAffected();
    });
}
