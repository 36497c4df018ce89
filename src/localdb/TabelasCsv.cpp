/*
 * Moves five tables between the local database and semicolon-separated CSV files. Each table has a
 * fixed column list, with a type and a required flag for each column. Import reads the header row,
 * matches file columns to table columns by name, converts each field by its type and inserts row
 * by row. Export selects every column in rowid order and writes Brazilian-formatted text.
 * importaConteudo empties the table and refills it inside one emTransacao call; acrescentaConteudo
 * on its own appends.
 */
#include "localdb/TabelasCsv.h"

#include "localdb/BancoLocal.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/GravacaoInteira.h"
#include "protocol/LeitorCsv.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <span>

namespace TabelasCsv
{

namespace
{

const QString fonte = QStringLiteral("TabelasCsv");

// Texto is stored as trimmed text; Inteiro as a 64-bit integer; Valor as a number rounded to
// cents, read from "1.234,50"; Data as ISO text, read from dd/mm/aaaa.
enum class Tipo { Texto, Inteiro, Valor, Data };

struct Coluna {
    const char* nome;
    Tipo tipo;
    // A required column must appear in the file's header, and no row may leave it blank.
    bool obrigatoria;
};

// This order is the export column order and the header that cabecalho shows.
constexpr std::array planoContas = {
    Coluna{"CODTEXTO", Tipo::Texto, true},        Coluna{"Descricao", Tipo::Texto, true},
    Coluna{"tipo", Tipo::Texto, false},           Coluna{"codgrupotexto", Tipo::Texto, false},
    Coluna{"descricaogrupo", Tipo::Texto, false}, Coluna{"codgrupo", Tipo::Inteiro, false},
    Coluna{"TIPOID", Tipo::Inteiro, false},
};
constexpr std::array congregacoes = {
    Coluna{"congregacao", Tipo::Texto, true}, Coluna{"cod", Tipo::Texto, false},
    Coluna{"cod2", Tipo::Inteiro, false},     Coluna{"setor", Tipo::Inteiro, false},
    Coluna{"setornome", Tipo::Texto, false},  Coluna{"uf", Tipo::Texto, false},
};
constexpr std::array obreiros = {
    Coluna{"nome", Tipo::Texto, true},
    Coluna{"Ficha", Tipo::Inteiro, false},
};
constexpr std::array caixa = {
    Coluna{"data", Tipo::Data, true},
    Coluna{"historico", Tipo::Texto, false},
    Coluna{"coNTANUM", Tipo::Inteiro, false},
    Coluna{"contatxt", Tipo::Texto, false},
    Coluna{"descricao", Tipo::Texto, false},
    Coluna{"codgrupo", Tipo::Inteiro, false},
    Coluna{"descricaogrupo", Tipo::Texto, false},
    Coluna{"entrada", Tipo::Valor, false},
    Coluna{"saida", Tipo::Valor, false},
    Coluna{"pago", Tipo::Inteiro, false},
    Coluna{"codent", Tipo::Inteiro, false},
    Coluna{"codcong", Tipo::Inteiro, false},
    Coluna{"congregacao", Tipo::Texto, false},
    Coluna{"setor", Tipo::Inteiro, false},
    Coluna{"codobreiro", Tipo::Inteiro, false},
    Coluna{"documento", Tipo::Texto, false},
};
constexpr std::array pedidos = {
    Coluna{"numero", Tipo::Inteiro, false},   Coluna{"data", Tipo::Data, true},
    Coluna{"fornecedor", Tipo::Texto, false}, Coluna{"descricao", Tipo::Texto, false},
    Coluna{"valor", Tipo::Valor, false},      Coluna{"codstatus", Tipo::Inteiro, false},
    Coluna{"codcong", Tipo::Inteiro, false},
};

std::span<const Coluna> colunasDe(Tabela t)
{
    switch (t) {
    case Tabela::PlanoContas:
        return planoContas;
    case Tabela::Congregacao:
        return congregacoes;
    case Tabela::Obreiros:
        return obreiros;
    case Tabela::Caixa:
        return caixa;
    case Tabela::Pedido1:
        return pedidos;
    }
    // Reached only for a value outside the five cases.
    return planoContas;
}

QVariant nulo()
{
    // A null of string type, which binds as SQL NULL.
    return QVariant(QMetaType::fromType<QString>());
}

QVariant converte(const Coluna& c, const QString& texto, int linha, const QString& origem)
{
    // Surrounding spaces are removed before checking or converting, so " 12 " reads as 12 and "  "
    // counts as blank.
    const QString valor = texto.trimmed();
    auto erro = [&](const QString& oQue) {
        return ErroAplicacao(fonte, QStringLiteral("%1, linha %2: a coluna %3 tem \"%4\", que não é %5.")
                                        .arg(origem)
                                        .arg(linha)
                                        .arg(QLatin1String(c.nome), valor, oQue));
    };
    if (valor.isEmpty()) {
        if (c.obrigatoria)
            throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: a coluna %3 está vazia.")
                                           .arg(origem)
                                           .arg(linha)
                                           .arg(QLatin1String(c.nome)));
        // A blank optional field binds an empty QString for text columns and a null for the
        // others, so a blank entrada is not stored as 0.
        return c.tipo == Tipo::Texto ? QVariant(QString()) : nulo();
    }
    switch (c.tipo) {
    case Tipo::Texto:
        return valor;
    case Tipo::Inteiro: {
        bool ok = false;
        // Only plain integers pass: "1.000" and "12,5" are refused.
        const qint64 n = valor.toLongLong(&ok);
        if (!ok)
            throw erro(QStringLiteral("um número inteiro"));
        return n;
    }
    case Tipo::Valor: {
        const std::optional<double> v = BrFormat::parseTypedAmount(valor);
        if (!v)
            throw erro(QStringLiteral("um valor (como 1.234,50)"));
        return BrFormat::roundToCents(*v);
    }
    case Tipo::Data: {
        const std::optional<QDate> d = BrFormat::parseDate(valor);
        // Refused when parseDate gives nothing or a date that is not valid.
        if (!d || !d->isValid())
            throw erro(QStringLiteral("uma data (dd/mm/aaaa)"));
        return d->toString(Qt::ISODate);
    }
    }
    return valor;
}

// Reverses converte for export: NULL gives an empty field, amounts become "1.234,50", and ISO
// dates become dd/MM/yyyy. Non-ISO text in a date column is written as stored.
QString textoExportado(const Coluna& c, const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (c.tipo) {
    case Tipo::Valor:
        return BrFormat::formatAmount(v.toDouble());
    case Tipo::Data: {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? BrFormat::formatDate(d) : v.toString();
    }
    case Tipo::Texto:
    case Tipo::Inteiro:
        break;
    }
    return v.toString();
}

QByteArray leArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    // The message gives the native path and the reason the file could not be opened.
    if (!f.open(QIODevice::ReadOnly))
        throw ErroAplicacao(
            fonte,
            QStringLiteral("Não foi possível ler \"%1\": %2").arg(QDir::toNativeSeparators(arquivo), f.errorString()));
    return f.readAll();
}

} // namespace

std::optional<Tabela> porNome(const QString& n)
{
    // Names match in any case: "PlanoContas" finds Tabela::PlanoContas, and an unknown name gives
    // nullopt.
    for (Tabela t : {Tabela::PlanoContas, Tabela::Congregacao, Tabela::Obreiros, Tabela::Caixa, Tabela::Pedido1}) {
        if (nome(t).compare(n, Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

QString nome(Tabela t)
{
    switch (t) {
    case Tabela::PlanoContas:
        return QStringLiteral("planocontas");
    case Tabela::Congregacao:
        return QStringLiteral("congregacao");
    case Tabela::Obreiros:
        return QStringLiteral("obreiros");
    case Tabela::Caixa:
        return QStringLiteral("caixa");
    case Tabela::Pedido1:
        return QStringLiteral("pedido1");
    }
    return {};
}

QString cabecalho(Tabela t)
{
    QStringList nomes;
    for (const Coluna& c : colunasDe(t))
        nomes << QLatin1String(c.nome);
    // For example, obreiros gives "nome;Ficha".
    return nomes.join(u';');
}

int acrescentaConteudo(BancoLocal& banco, Tabela tabela, const QByteArray& conteudo, const QString& origem)
{
    const std::span<const Coluna> colunas = colunasDe(tabela);
    // Decoding and parse errors are thrown again with origem in front, so the message names the
    // file.
    const QList<LeitorCsv::Registro> registros = [&] {
        try {
            return LeitorCsv::le(LeitorCsv::decodifica(conteudo));
        } catch (const ErroAplicacao& e) {
            throw ErroAplicacao(fonte, origem + QStringLiteral(", ") + e.description());
        }
    }();
    // A file with no records has no header, so nothing can be matched.
    if (registros.isEmpty())
        throw ErroAplicacao(
            fonte,
            QStringLiteral("%1: o arquivo está vazio; a primeira linha deve ser %2").arg(origem, cabecalho(tabela)));

    // Which column of the file feeds which column of the table.
    const LeitorCsv::Registro& topo = registros.constFirst();
    QList<int> posicaoNaTabela;
    QList<bool> presente(colunas.size(), false);
    // File columns may come in any order and optional ones may be missing; titles are trimmed and
    // compared in any case.
    for (const QString& titulo : topo.campos) {
        int achada = -1;
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (titulo.trimmed().compare(QLatin1String(colunas[i].nome), Qt::CaseInsensitive) == 0)
                achada = static_cast<int>(i);
        }
        if (achada < 0)
            throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: a coluna \"%3\" não existe em %4 (colunas: %5).")
                                           .arg(origem)
                                           .arg(topo.linha)
                                           .arg(titulo.trimmed(), nome(tabela), cabecalho(tabela)));
        // A column named twice, such as "data;DATA", is refused.
        if (presente[achada])
            throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: a coluna \"%3\" aparece duas vezes.")
                                           .arg(origem)
                                           .arg(topo.linha)
                                           .arg(titulo.trimmed()));
        presente[achada] = true;
        posicaoNaTabela << achada;
    }
    // Checked after the whole header is read: every required column must be present.
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (colunas[i].obrigatoria && !presente[static_cast<qsizetype>(i)])
            throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: falta a coluna %3.")
                                           .arg(origem)
                                           .arg(topo.linha)
                                           .arg(QLatin1String(colunas[i].nome)));
    }

    QStringList nomes;
    QStringList marcas;
    // The INSERT names only the file's columns, in file order; columns not in the file get the
    // table defaults.
    for (int p : posicaoNaTabela) {
        nomes << QLatin1String(colunas[static_cast<size_t>(p)].nome);
        marcas << QStringLiteral("?");
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(nome(tabela), nomes.join(u','), marcas.join(u','));

    int gravadas = 0;
    // Data rows start after the header; reg.linha is the file line number used in messages.
    for (qsizetype r = 1; r < registros.size(); ++r) {
        const LeitorCsv::Registro& reg = registros[r];
        // Each row must have exactly as many fields as the header; short rows are not padded.
        if (reg.campos.size() != posicaoNaTabela.size())
            throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: %3 campos, mas o cabeçalho tem %4.")
                                           .arg(origem)
                                           .arg(reg.linha)
                                           .arg(reg.campos.size())
                                           .arg(posicaoNaTabela.size()));
        QVariantList valores;
        for (qsizetype i = 0; i < reg.campos.size(); ++i)
            valores << converte(colunas[static_cast<size_t>(posicaoNaTabela[i])], reg.campos[i], reg.linha, origem);
        try {
            banco.executa(fonte, sql, valores);
        } catch (const ErroAplicacao& e) {
            // A UNIQUE failure is reworded to quote the value of the row's first file field as the
            // repeated code; any other failure keeps the database message.
            const QString motivo =
                e.description().contains(QLatin1String("UNIQUE"))
                    ? QStringLiteral("o código %1 já apareceu antes.").arg(valores.value(0).toString())
                    : e.description();
            throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: %3").arg(origem).arg(reg.linha).arg(motivo));
        }
        // Counts data rows inserted, not the header.
        ++gravadas;
    }
    return gravadas;
}

int importaConteudo(BancoLocal& banco, Tabela tabela, const QByteArray& conteudo, const QString& origem)
{
    return banco.emTransacao(fonte, [&] {
        // Emptying the table first makes import replace its contents; the DELETE and the inserts
        // run in the same emTransacao call.
        banco.executa(fonte, QStringLiteral("DELETE FROM %1").arg(nome(tabela)));
        return acrescentaConteudo(banco, tabela, conteudo, origem);
    });
}

int importa(BancoLocal& banco, Tabela tabela, const QString& arquivo)
{
    // The native path is the origem used in every message about this file.
    return importaConteudo(banco, tabela, leArquivo(arquivo), QDir::toNativeSeparators(arquivo));
}

int exporta(BancoLocal& banco, Tabela tabela, const QString& arquivo)
{
    const std::span<const Coluna> colunas = colunasDe(tabela);
    QStringList nomes;
    for (const Coluna& c : colunas)
        nomes << QLatin1String(c.nome);
    // The first record is the header, always the full column list even when the table is empty.
    QList<QStringList> registros{nomes};
    QSqlQuery q =
        banco.executa(fonte, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(nomes.join(u','), nome(tabela)));
    while (BancoLocal::proxima(q, fonte)) {
        QStringList campos;
        for (size_t i = 0; i < colunas.size(); ++i)
            campos << textoExportado(colunas[i], q.value(static_cast<int>(i)));
        registros << campos;
    }
    // A target refused by MotivoAlvoRecusado stops the export before any file is opened.
    if (const QString motivo = MotivoAlvoRecusado(arquivo); !motivo.isEmpty())
        throw ErroAplicacao(
            fonte, QStringLiteral("Não foi possível gravar \"%1\": %2").arg(QDir::toNativeSeparators(arquivo), motivo));
    // QSaveFile replaces the target only when committed, so a failed write leaves an existing file
    // as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroAplicacao(fonte, QStringLiteral("Não foi possível gravar \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
    // The UTF-8 byte order mark goes first, ahead of the CSV text.
    f.write("\xEF\xBB\xBF");
    f.write(LeitorCsv::escreve(registros).toUtf8());
    if (!ConcluiGravacao(f))
        throw ErroAplicacao(fonte, QStringLiteral("Não foi possível gravar \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
    // Counts data rows without the header: an empty table gives 0.
    return static_cast<int>(registros.size() - 1);
}

} // namespace TabelasCsv
