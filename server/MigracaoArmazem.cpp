/*
 * Copies one SQL store into an empty one: departments, users, entries in pages, then the audit
 * rows, and finally the numbering. Both stores run inside transactions. The destination commits
 * only when its counts match the source's. The source is always rolled back, since it is only
 * read.
 */
#include "server/MigracaoArmazem.h"

#include "server/ArmazemSql.h"
#include "server/CadeiaAuditoria.h"

#include <algorithm>
#include <functional>

namespace
{

constexpr int tamanhoDoLote = 1000;

void escreve(QTextStream& saida, const char* titulo, const ContagemArmazem& c)
{
    saida << titulo << ": departamentos=" << c.departamentos << " usuarios=" << c.usuarios
          << " lancamentos=" << c.lancamentos << " auditoria=" << c.auditoria << " maior numero=" << c.maiorNumero
          << '\n';
}

// Every audit row of `origem`, in id order, a batch at a time.
void percorreAuditoria(ArmazemSql& origem, const std::function<void(const EntradaAuditoria&)>& faz)
{
    qint64 ultimaLinha = 0;
    for (;;) {
        const QList<EntradaAuditoria> lote = origem.auditoriaApos(ultimaLinha, tamanhoDoLote);
        for (const EntradaAuditoria& e : lote)
            faz(e);
        // A short page is the last one; an exact multiple of 1000 rows costs one extra, empty
        // query.
        if (lote.size() < tamanhoDoLote)
            break;
        // The next page starts after the last id seen, which relies on pages coming back in id
        // order.
        ultimaLinha = lote.last().id;
    }
}

// Whether every stored link of the source is the one `chave` gives.
bool cadeiaConfere(ArmazemSql& origem, const QByteArray& chave)
{
    bool confere = true;
    QByteArray anterior;
    percorreAuditoria(origem, [&](const EntradaAuditoria& e) {
        // Each link is checked against the one computed from the previous stored link. After the
        // first mismatch the result stays false, but the walk still runs to the end.
        confere = confere && CadeiaAuditoria::elo(chave, anterior, e) == e.elo;
        anterior = e.elo;
    });
    return confere;
}

void copiaTudo(ArmazemSql& origem, ArmazemSql& destino, const QByteArray& chave, QTextStream& saida)
{
    for (const clsDepartamento& d : origem.departamentos())
        destino.incluiDepartamento(d);
    for (const UsuarioArmazenado& u : origem.usuarios())
        destino.incluiUsuario(u);
    qint32 ultimo = 0;
    for (;;) {
        const QList<LancamentoArmazenado> lote = origem.lancamentosApos(ultimo, tamanhoDoLote);
        for (const LancamentoArmazenado& l : lote)
            destino.incluiLancamento(l);
        if (lote.size() < tamanhoDoLote)
            break;
        ultimo = lote.last().numero;
    }
    // Links are rebuilt only when a key is given, the source's links do not match it, and they do
    // match an empty key. Rows matching neither key are copied unchanged.
    const bool religa = !chave.isEmpty() && !cadeiaConfere(origem, chave) && cadeiaConfere(origem, QByteArray());
    QByteArray anterior;
    qint64 religadas = 0;
    percorreAuditoria(origem, [&](EntradaAuditoria e) {
        if (religa) {
            // The new link chains from the previous new link, not from the stored one.
            e.elo = CadeiaAuditoria::elo(chave, anterior, e);
            anterior = e.elo;
            ++religadas;
        }
        destino.copiaAuditoria(e);
    });
    if (religa)
        saida << "auditoria: a origem não usava chave; " << religadas << " linhas encadeadas de novo com a chave\n";
}

} // namespace

namespace MigracaoArmazem
{

QString copia(ArmazemSql& origem, ArmazemSql& destino, const QByteArray& chave, QTextStream& saida)
{
    try {
        // Any difference from a default count means the destination already holds rows or numbers.
        if (destino.contagem() != ContagemArmazem())
            return QStringLiteral("O banco de destino já tem dados; a cópia só é feita para um banco vazio.");
        // The source is held for the whole copy, so that a server still
        // running on it cannot write in the middle.
        origem.iniciaTransacao();
        destino.iniciaTransacao();
        try {
            copiaTudo(origem, destino, chave, saida);
            const ContagemArmazem antes = origem.contagem();
            // The destination's numbering starts past both the last number given out and the
            // largest stored entry number.
            destino.avancaNumeracao(std::max(origem.ultimoNumeroDado(), antes.maiorNumero));
            const ContagemArmazem depois = destino.contagem();
            escreve(saida, "origem", antes);
            escreve(saida, "destino", depois);
            // The destination's count is read inside its open transaction, so it includes the
            // copied rows.
            if (antes != depois) {
                destino.desfazTransacao();
                origem.desfazTransacao();
                return QStringLiteral("As contagens da origem e do destino diferem; nada foi copiado.");
            }
            destino.confirmaTransacao();
            origem.desfazTransacao();
        } catch (...) {
            destino.desfazTransacao();
            origem.desfazTransacao();
            // Rethrown after both rollbacks; an ErroArmazem becomes the message below, while any
            // other exception leaves copia.
            throw;
        }
    } catch (const ErroArmazem& e) {
        return QStringLiteral("Falha no banco: %1; nada foi copiado.").arg(QString::fromStdString(e.what()));
    }
    // An empty string means the copy was committed.
    return QString();
}

} // namespace MigracaoArmazem
