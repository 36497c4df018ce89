/*
 * Finds a report's definition file and runs it. CatalogoRelatorios picks the path and loads the
 * definition. executaRelatorio parses the selection formula and checks that it is on the
 * definition's table. It then queries either the local database or the payables file and hands the
 * rows to MontaRelatorio::monta.
 */
#include "reports/ExecutaRelatorio.h"

#include "localdb/BancoContasPagar.h"
#include "localdb/BancoLocal.h"
#include "localdb/ConsultaRelatorio.h"
#include "protocol/ErroAplicacao.h"
#include "reports/FormulaSelecao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace
{

const QString fonte = QStringLiteral("Relatorio");

} // namespace

QString CatalogoRelatorios::caminho(const QString& nome) const
{
    const QString configurado = m_caminhos.value(nome).trimmed();
    if (!configurado.isEmpty())
        return configurado;
    if (!m_pasta.isEmpty()) {
        const QString naPasta = QDir(m_pasta).filePath(nome + QStringLiteral(".rel"));
        if (QFileInfo::exists(naPasta))
            return naPasta;
    }
    // The built-in resource path is returned without a check. definicao tests it with
    // QFileInfo::exists, which also sees Qt resources.
    return QStringLiteral(":/relatorios/") + nome + QStringLiteral(".rel");
}

DefinicaoRelatorio CatalogoRelatorios::definicao(const QString& nome) const
{
    // Only letters, digits and underscore are allowed, so the name cannot carry a slash or a dot
    // into the folder or resource path built from it.
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!nomeSimples.match(nome).hasMatch())
        throw ErroAplicacao(fonte, QStringLiteral("\"%1\" não é o nome de um relatório.").arg(nome));
    const QString c = caminho(nome);
    if (!QFileInfo::exists(c))
        throw ErroAplicacao(
            fonte,
            QStringLiteral("O arquivo do relatório %1 não foi encontrado: %2").arg(nome, QDir::toNativeSeparators(c)));
    DefinicaoRelatorio d = DefinicaoRelatorio::carrega(c);
    // The name asked for is stored in the definition, and the table-mismatch message in
    // executaRelatorio uses it.
    d.nome = nome;
    return d;
}

RelatorioMontado executaRelatorio(const DefinicaoRelatorio& definicao, const QString& formula, BancoLocal& banco,
                                  const QString& caminhoContasPagar, const ContextoRelatorio& contexto)
{
    FormulaSelecao::Selecao s = FormulaSelecao::interpreta(formula);
    if (s.tabela.compare(definicao.origem, Qt::CaseInsensitive) != 0)
        throw ErroAplicacao(fonte, QStringLiteral("A fórmula de seleção é sobre a tabela %1, mas o relatório %2 lê %3.")
                                       .arg(s.tabela, definicao.nome, definicao.origem));
    SelecaoRelatorio& selecao = s.selecao;
    // The formula may spell the table in another letter case. The definition's spelling is the one
    // queried.
    selecao.origem = definicao.origem;
    // monta reads each row by position, so the columns must be asked for in colunasLidas's order.
    selecao.colunas = MontaRelatorio::colunasLidas(definicao);
    QStringList ordem;
    // The group field sorts first so that the rows of one group arrive together. monta opens a new
    // group each time the key changes.
    if (!definicao.grupo.isEmpty())
        ordem << definicao.grupo;
    ordem << definicao.ordem;

    ResultadoRelatorio resultado;
    if (definicao.banco == DefinicaoRelatorio::Banco::ContasPagar) {
        // The payables database object lives only for this query and goes out of scope when the
        // block ends.
        const BancoContasPagar contasPagar(caminhoContasPagar);
        resultado = ConsultaRelatorio(contasPagar.conexao(), BancoContasPagar::origens()).seleciona(selecao, ordem);
    } else {
        resultado = ConsultaRelatorio(banco).seleciona(selecao, ordem);
    }
    return MontaRelatorio::monta(definicao, resultado.linhas, contexto, selecao.de, selecao.ate);
}
