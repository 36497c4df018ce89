/*
 * Loads a folder of demo CSV files into a local database that has no rows yet. `carrega` first
 * counts the rows of the six data tables and refuses the database if any exist. It then does every
 * insert inside one `BancoLocal::emTransacao` call. Five files go through
 * `TabelasCsv::acrescentaConteudo`, while caixasetores.csv is parsed here by `carregaCopias` into
 * LinhaCopiaLocal rows that TabelaCopiaLocal inserts. Fields are parsed with BrFormat, and each
 * failure becomes an ErroAplicacao that names the file and line.
 */
#include "localdb/DadosDemo.h"

#include "localdb/BancoLocal.h"
#include "localdb/TabelaCopiaLocal.h"
#include "localdb/TabelasCsv.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/LeitorCsv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <optional>

namespace DadosDemo
{

namespace
{

const QString fonte = QStringLiteral("DadosDemo");

// Empty, or the box's input mask: no date.
bool semData(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u'_' || c == u'/' || c == u' '; });
}

// Returns the error rather than throwing it, so callers write `throw erroNaLinha(...)`.
ErroAplicacao erroNaLinha(const QString& origem, qsizetype linha, const QString& motivo)
{
    return ErroAplicacao(fonte, QStringLiteral("%1, linha %2: %3").arg(origem).arg(linha).arg(motivo));
}

// A date as the editor's boxes hold it ("dd/MM/yyyy", a month "MM/yyyy");
// empty: none.
// `oQueDeveSer` names what the column holds ("uma data válida", "um mês válido").
QDate dia(const QString& texto, const QString& campo, const QString& origem, qsizetype linha,
          const QString& oQueDeveSer = QStringLiteral("uma data válida"))
{
    // The mask check comes first, so an empty box gives an invalid QDate instead of an error. Any
    // other text must parse, or the error names the field, the text and `oQueDeveSer`.
    if (semData(texto))
        return QDate();
    const std::optional<QDate> d = BrFormat::parseDate(texto);
    if (!d)
        throw erroNaLinha(origem, linha, QStringLiteral("%1 \"%2\" não é %3.").arg(campo, texto, oQueDeveSer));
    return *d;
}

// An amount as the editor's boxes hold it ("1.234,50"); empty: 0.
double valor(const QString& texto, const QString& campo, const QString& origem, qsizetype linha)
{
    // Only an empty string means zero; any other text must parse as a typed amount, e.g.
    // "1.234,50".
    if (texto.isEmpty())
        return 0.0;
    const std::optional<double> v = BrFormat::parseTypedAmount(texto);
    if (!v)
        throw erroNaLinha(origem, linha, QStringLiteral("%1 \"%2\" não é um valor válido.").arg(campo, texto));
    return *v;
}

// "dd/MM/yyyy hh:mm:ss" (or without seconds, or a date alone) as the file
// holds the user's moment; empty: none.
QDateTime momento(const QString& texto, const QString& origem, qsizetype linha)
{
    // The time, if any, is whatever follows the first space. It is tried as H:mm:ss, then as H:mm,
    // so "05/03/2021 9:15" gives 09:15.
    const QString limpo = texto.trimmed();
    if (semData(limpo))
        return QDateTime();
    const std::optional<QDate> dia = BrFormat::parseDate(limpo);
    const qsizetype espaco = limpo.indexOf(u' ');
    // Without a space, the time stays at midnight.
    QTime hora(0, 0);
    if (espaco > 0) {
        const QString parteHora = limpo.mid(espaco + 1).trimmed();
        hora = QTime::fromString(parteHora, QStringLiteral("H:mm:ss"));
        if (!hora.isValid())
            hora = QTime::fromString(parteHora, QStringLiteral("H:mm"));
    }
    // Fails when the date part does not parse or a time was present but matched neither format.
    if (!dia || !dia->isValid() || !hora.isValid())
        throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: A data do usuário \"%3\" não é uma data válida.")
                                       .arg(origem)
                                       .arg(linha)
                                       .arg(texto));
    return QDateTime(*dia, hora);
}

// Reads the whole file into memory; an open failure reports the native path and the system's
// reason.
QByteArray le(const QDir& pasta, const QString& arquivo)
{
    QFile f(pasta.filePath(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroAplicacao(fonte, QStringLiteral("Não foi possível ler \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
    return f.readAll();
}

int carregaCopias(BancoLocal& banco, const QByteArray& conteudo, const QString& origem)
{
    // The reader's errors are rethrown with the file name in front.
    const QList<LeitorCsv::Registro> registros = [&] {
        try {
            return LeitorCsv::le(LeitorCsv::decodifica(conteudo));
        } catch (const ErroAplicacao& e) {
            throw ErroAplicacao(fonte, origem + QStringLiteral(", ") + e.description());
        }
    }();
    // An empty file has no header and loads nothing.
    if (registros.isEmpty())
        return 0;
    // Maps each header name, trimmed and lower-cased, to its index, so header lookup ignores case
    // and surrounding spaces. With a repeated name, the later column wins.
    QHash<QString, qsizetype> coluna;
    for (qsizetype i = 0; i < registros.constFirst().campos.size(); ++i)
        coluna.insert(registros.constFirst().campos[i].trimmed().toLower(), i);

    TabelaCopiaLocal copias(banco);
    int gravadas = 0;
    // Data starts at index 1, because record 0 is the header.
    for (qsizetype r = 1; r < registros.size(); ++r) {
        const LeitorCsv::Registro& reg = registros[r];
        auto campo = [&](const char* nome) {
            const qsizetype i = coluna.value(QLatin1String(nome).toString().toLower(), -1);
            // A column missing from the header, or a row shorter than the header, gives an empty
            // string. The field then becomes empty, zero or no date.
            return i >= 0 ? reg.campos.value(i).trimmed() : QString();
        };
        LinhaCopiaLocal c;
        // numeroFicha is the one field that cannot be left empty; it must parse as a 32-bit
        // integer.
        const std::optional<qint32> numero = BrFormat::parseInt32(campo("numeroFicha"));
        if (!numero)
            throw ErroAplicacao(
                fonte, QStringLiteral("%1, linha %2: numeroFicha não é um número.").arg(origem).arg(reg.linha));
        c.numeroFicha = *numero;
        c.codigoSetor = campo("codigoSetor");
        c.data = dia(campo("data"), QStringLiteral("A data"), origem, reg.linha);
        c.congregacao = campo("congregacao");
        c.historico = campo("historico");
        c.entrada = valor(campo("entrada"), QStringLiteral("O valor de entrada"), origem, reg.linha);
        c.saida = valor(campo("saida"), QStringLiteral("O valor de saída"), origem, reg.linha);
        c.mesReferencia = dia(campo("mesReferencia"), QStringLiteral("O mês de referência"), origem, reg.linha,
                              QStringLiteral("um mês válido (mm/aaaa)"));
        c.dataLancamento = dia(campo("dataLancamento"), QStringLiteral("A data de lançamento"), origem, reg.linha);
        c.dataConferencia = dia(campo("dataConferencia"), QStringLiteral("A data de conferência"), origem, reg.linha);
        c.codigoCongregacao = campo("codigoCongregacao");
        c.nomeSetor = campo("nomeSetor");
        c.usuario = campo("usuario");
        c.dataUsuario = momento(campo("dataUsuario"), origem, reg.linha);
        c.conta = campo("conta");
        c.descricaoConta = campo("descricaoConta");
        c.codigoGrupo = campo("codigoGrupo");
        c.descricaoGrupo = campo("descricaoGrupo");
        c.aplicaPadroes();
        try {
            copias.insere(c);
        } catch (const ErroAplicacao& e) {
            throw ErroAplicacao(fonte,
                                QStringLiteral("%1, linha %2: %3").arg(origem).arg(reg.linha).arg(e.description()));
        }
        ++gravadas;
    }
    return gravadas;
}

} // namespace

Resumo carrega(BancoLocal& banco, const QString& caminhoPasta)
{
    const QDir pasta(caminhoPasta);
    if (!pasta.exists())
        throw ErroAplicacao(fonte,
                            QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(caminhoPasta)));

    // One query adds up the row counts, and any total above zero refuses the load. Periodo and
    // SAIDASENC are left out because they always hold their one row.
    QSqlQuery q = banco.executa(
        fonte, QStringLiteral("SELECT (SELECT COUNT(*) FROM planocontas) + (SELECT COUNT(*) FROM congregacao) "
                              "+ (SELECT COUNT(*) FROM obreiros) + (SELECT COUNT(*) FROM caixa) "
                              "+ (SELECT COUNT(*) FROM pedido1) + (SELECT COUNT(*) FROM caixasetores)"));
    if (BancoLocal::proxima(q, fonte) && q.value(0).toLongLong() > 0)
        throw ErroAplicacao(fonte, QStringLiteral("O banco \"%1\" já tem dados; os dados de demonstração só entram "
                                                  "num banco novo.")
                                       .arg(QDir::toNativeSeparators(banco.caminho())));
    // Releases the read before the transaction begins.
    q.finish();

    // The Resumo built inside the lambda is what `emTransacao` returns. A throw from any file
    // leaves the lambda before it returns.
    return banco.emTransacao(fonte, [&] {
        using TabelasCsv::Tabela;
        // Each file is named after its table, e.g. `TabelasCsv::nome(t)` plus ".csv".
        auto tabela = [&](Tabela t) {
            const QString arquivo = TabelasCsv::nome(t) + QStringLiteral(".csv");
            return TabelasCsv::acrescentaConteudo(banco, t, le(pasta, arquivo), arquivo);
        };
        Resumo r;
        r.contas = tabela(Tabela::PlanoContas);
        r.congregacoes = tabela(Tabela::Congregacao);
        r.obreiros = tabela(Tabela::Obreiros);
        r.movimentosCaixa = tabela(Tabela::Caixa);
        r.pedidos = tabela(Tabela::Pedido1);
        r.copiasLocais =
            carregaCopias(banco, le(pasta, QStringLiteral("caixasetores.csv")), QStringLiteral("caixasetores.csv"));
        return r;
    });
}

} // namespace DadosDemo
