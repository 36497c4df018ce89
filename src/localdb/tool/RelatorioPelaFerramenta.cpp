/*
 * Runs one cash-book report from the command line. executa finds the report by name, reads the
 * options that follow as option and value pairs, and checks that an output file is named and that
 * the database file exists. It then opens the database, takes the sector from the congregation,
 * and lets ComandosRelatorio::prepara check the dates and choices and build the formula.
 * executaRelatorio assembles the report from that formula and the heading texts, and the result is
 * written as PDF and/or CSV. Usage errors return 2, failures return 1, and each file written gets
 * one line on the output stream.
 */
#include "localdb/tool/RelatorioPelaFerramenta.h"

#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"
#include "localdb/TabelasRelatorio.h"
#include "protocol/ErroAplicacao.h"
#include "reports/ComandosRelatorio.h"
#include "reports/CsvRelatorio.h"
#include "reports/DocumentoRelatorio.h"
#include "reports/ExecutaRelatorio.h"
#include "reports/TextosPeriodo.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace RelatorioPelaFerramenta
{

namespace
{

using ComandosRelatorio::Foco;

// The only options accepted after the report name; each takes exactly one value.
const QStringList opcoes = {
    QStringLiteral("--de"),           QStringLiteral("--ate"),
    QStringLiteral("--congregacao"),  QStringLiteral("--conta"),
    QStringLiteral("--grupo"),        QStringLiteral("--obreiro"),
    QStringLiteral("--pdf"),          QStringLiteral("--csv"),
    QStringLiteral("--entidade"),     QStringLiteral("--entidade-nome"),
    QStringLiteral("--contas-pagar"), QStringLiteral("--pasta-relatorios"),
};

// Maps the field prepara found fault with to the option the user typed, so the message names that
// option; Foco::Nenhum and any value the switch does not list fall back to --entidade.
QString opcaoDoFoco(Foco foco)
{
    switch (foco) {
    case Foco::DataInicial:
        return QStringLiteral("--de");
    case Foco::DataFinal:
        return QStringLiteral("--ate");
    case Foco::Congregacao:
        return QStringLiteral("--congregacao");
    case Foco::Conta:
        return QStringLiteral("--conta");
    case Foco::Grupo:
        return QStringLiteral("--grupo");
    case Foco::Obreiro:
        return QStringLiteral("--obreiro");
    case Foco::Nenhum:
        break;
    }
    return QStringLiteral("--entidade");
}

QString nomesDosRelatorios()
{
    QStringList nomes;
    for (const auto& c : ComandosRelatorio::comandos())
        nomes << c.relatorio;
    return nomes.join(QStringLiteral(", "));
}

} // namespace

QString uso()
{
    return QStringLiteral(
               "  relatorio NOME --de dd/mm/aaaa --ate dd/mm/aaaa [--congregacao COD2] [--conta CODIGO]\n"
               "            [--grupo CODIGO] [--obreiro FICHA] [--entidade CODIGO] [--entidade-nome TEXTO]\n"
               "            [--contas-pagar BANCO] [--pasta-relatorios PASTA] [--pdf ARQUIVO] [--csv ARQUIVO]\n"
               "                                 emite um relatório do caixa em PDF e/ou CSV\n"
               "    NOME: %1\n")
        .arg(nomesDosRelatorios());
}

int executa(const QString& caminhoBanco, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    // Without a report name, nothing else is parsed.
    if (argumentos.isEmpty()) {
        erros << QStringLiteral("Falta o nome do relatório.\n") << uso();
        return 2;
    }
    const ComandosRelatorio::Comando* comando = ComandosRelatorio::porRelatorio(argumentos.constFirst());
    if (!comando) {
        erros << QStringLiteral("Relatório desconhecido: %1\nUse um destes: %2\n")
                     .arg(argumentos.constFirst(), nomesDosRelatorios());
        return 2;
    }
    QHash<QString, QString> valores;
    // Options are read in pairs from index 1. With "x --de 01/03/2021 --ate", --de gets its value,
    // then --ate has none, which returns 2. A value is taken as it stands, even when it starts
    // with "--".
    for (qsizetype i = 1; i < argumentos.size(); i += 2) {
        const QString& opcao = argumentos[i];
        if (!opcoes.contains(opcao)) {
            erros << QStringLiteral("Opção desconhecida: %1\n").arg(opcao) << uso();
            return 2;
        }
        if (i + 1 >= argumentos.size()) {
            erros << QStringLiteral("Falta o valor de %1.\n").arg(opcao);
            return 2;
        }
        // A repeated option is refused instead of letting the last value win.
        if (valores.contains(opcao)) {
            erros << QStringLiteral("%1 foi dada mais de uma vez.\n").arg(opcao);
            return 2;
        }
        valores.insert(opcao, argumentos[i + 1]);
    }
    const QString pdf = valores.value(QStringLiteral("--pdf"));
    const QString csv = valores.value(QStringLiteral("--csv"));
    // An empty value counts as no file, so "--pdf ''" with no --csv is refused.
    if (pdf.isEmpty() && csv.isEmpty()) {
        erros << QStringLiteral("Indique o arquivo de saída: --pdf e/ou --csv.\n");
        return 2;
    }
    // The path is checked before BancoLocal is built, so a mistyped path gets a message showing
    // the create command instead of going any further.
    if (!QFileInfo(caminhoBanco).isFile()) {
        erros << QStringLiteral("Erro: o banco \"%1\" não existe. Confira o caminho, ou crie o banco com o comando:\n"
                                "tesouraria-localdb --banco \"%1\" create\n")
                     .arg(QDir::toNativeSeparators(caminhoBanco));
        return 1;
    }

    try {
        BancoLocal banco(caminhoBanco);
        ComandosRelatorio::Escolhas escolhas;
        escolhas.congregacao = valores.value(QStringLiteral("--congregacao"));
        escolhas.conta = valores.value(QStringLiteral("--conta"));
        escolhas.grupo = valores.value(QStringLiteral("--grupo"));
        escolhas.obreiro = valores.value(QStringLiteral("--obreiro"));
        // QHash::value uses "1" only when --entidade is absent; an explicit empty value stays
        // empty.
        escolhas.entidade = valores.value(QStringLiteral("--entidade"), QStringLiteral("1"));
        if (!escolhas.congregacao.isEmpty()) {
            // The sector comes with the congregation, as the window's chooser gives it.
            const auto congregacao = ConsultasReferencia(banco).congregacaoPorCodigoRelatorio(escolhas.congregacao);
            // An unknown congregation code returns 1 before prepara runs.
            if (!congregacao) {
                erros << QStringLiteral("Erro (--congregacao): não há congregação com o código %1.\n")
                             .arg(escolhas.congregacao);
                return 1;
            }
            escolhas.setor = congregacao->setor;
        }
        const ComandosRelatorio::Preparo preparo = ComandosRelatorio::prepara(
            *comando, valores.value(QStringLiteral("--de")), valores.value(QStringLiteral("--ate")), escolhas);
        // A preparo that is not ready returns 2, with its aviso and the option named by its foco.
        if (!preparo.pronto) {
            erros << QStringLiteral("Erro (%1): %2\n").arg(opcaoDoFoco(preparo.foco), preparo.aviso);
            return 2;
        }

        // The heading texts and the month's income, computed as the window
        // would write them, without touching the database.
        ContextoRelatorio contexto;
        contexto.entidade = valores.value(QStringLiteral("--entidade-nome"));
        const TextosPeriodo::Textos textos = TextosPeriodo::textos(preparo.de, preparo.ate);
        contexto.periodo = textos.periodo;
        contexto.mes = textos.mes;
        // A month with no totals row gives an income of 0.0 in the heading.
        contexto.receitaDoMes = TabelasRelatorio(banco).receitaDoMes(preparo.de).value_or(0.0);

        // Without --pasta-relatorios the catalogue gets an empty folder text.
        const CatalogoRelatorios catalogo(valores.value(QStringLiteral("--pasta-relatorios")), {});
        const RelatorioMontado relatorio =
            executaRelatorio(catalogo.definicao(comando->relatorio), preparo.formula, banco,
                             valores.value(QStringLiteral("--contas-pagar")), contexto);
        // The PDF is written before the CSV, so an ErroAplicacao from the PDF step returns 1 and
        // no CSV is written.
        if (!pdf.isEmpty()) {
            const DocumentoRelatorio documento(relatorio, DocumentoRelatorio::areaA4(relatorio.paisagem));
            documento.salvaPdf(pdf);
            saida << QStringLiteral("%1: %2 página(s) em %3.\n")
                         .arg(relatorio.titulo)
                         .arg(documento.paginas())
                         .arg(QDir::toNativeSeparators(pdf));
        }
        if (!csv.isEmpty()) {
            CsvRelatorio::grava(relatorio, csv);
            saida << QStringLiteral("%1: %2 linha(s) em %3.\n")
                         .arg(relatorio.titulo)
                         .arg(relatorio.registros)
                         .arg(QDir::toNativeSeparators(csv));
        }
    } catch (const ErroAplicacao& e) {
        erros << QStringLiteral("Erro: ") << e.description() << u'\n';
        return 1;
    }
    return 0;
}

} // namespace RelatorioPelaFerramenta
