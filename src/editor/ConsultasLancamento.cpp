/*
 * Fills the entry editor's account and congregation fields from the local reference data and
 * returns an Efeito that tells the window which value box to show, where to put the focus and
 * whether to warn. Every read goes through ConsultasReferencia wrapped in le, so a database error
 * and a missing row take the same path. Account lookups by code, by description or from the chart
 * browser all copy the same five fields, and aplicada compares those fields to tell when a typed
 * code would change nothing. Congregation lookups hand the copying to
 * FichaMembro::AplicaCongregacao, and VerificaSetor checks the chosen sector against the user's
 * department.
 */
#include "editor/ConsultasLancamento.h"

#include "editor/FichaMembro.h"
#include "localdb/ConsultasReferencia.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "shell/core/CaixaMensagem.h"

#include <algorithm>
#include <optional>

namespace
{

// Runs a read of the local database; a failure counts as "nothing found".
template <typename F> auto le(F&& leitura) -> decltype(leitura())
{
    try {
        return leitura();
    } catch (const ErroAplicacao&) {
        // The empty braces give an empty QStringList or std::nullopt, whichever the read returns,
        // so callers cannot tell a failure from an empty result. Only ErroAplicacao is caught; any
        // other exception passes through.
        return {};
    }
}

QStringList ordenados(QStringList itens)
{
    // A stable sort with the alphabetical comparator, so items that compare equal keep the order
    // the database returned them in.
    std::stable_sort(itens.begin(), itens.end(), BrFormat::ordemAlfabetica());
    return itens;
}

} // namespace

bool ConsultasLancamento::contaEspecial(const QString& codigo)
{
    return codigo == QLatin1String("021221") || codigo == QLatin1String("020809");
}

ConsultasLancamento::CaixaValor ConsultasLancamento::caixaDoLancamento(const CamposLancamento& campos)
{
    // An amount that does not parse counts as zero, the same as 0,00. The expense box is tested
    // first, so when both boxes hold non-zero amounts the result is Saida.
    const auto naoZero = [](const QString& texto) { return BrFormat::parseAmount(texto).value_or(0.0) != 0.0; };
    if (naoZero(campos.txtbairro))
        return CaixaValor::Saida;
    if (naoZero(campos.txtn))
        return CaixaValor::Entrada;
    return CaixaValor::Mantem;
}

ConsultasLancamento::CaixaValor ConsultasLancamento::caixaDoTipo(const QString& tipo)
{
    // Exact, case-sensitive match: any other spelling of the type falls through to Mantem.
    if (tipo == QLatin1String("Entrada"))
        return CaixaValor::Entrada;
    if (tipo == QLatin1String("Saida"))
        return CaixaValor::Saida;
    return CaixaValor::Mantem;
}

QStringList ConsultasLancamento::itensConta() const
{
    if (!m_referencia)
        return {};
    return ordenados(le([this] { return m_referencia->codigosConta(); }));
}

QStringList ConsultasLancamento::itensDescricao() const
{
    if (!m_referencia)
        return {};
    return ordenados(le([this] { return m_referencia->descricoesConta(); }));
}

QStringList ConsultasLancamento::itensCongregacao() const
{
    if (!m_referencia)
        return {};
    return ordenados(le([this] { return m_referencia->nomesCongregacao(); }));
}

ConsultasLancamento::Efeito ConsultasLancamento::avisaContaEspecial()
{
    Caixa::mostra(QStringLiteral("Advertência"), QStringLiteral("DESCREVA A OBSERVAÇÃO"), Caixa::Icone::Exclamacao);
    Efeito efeito;
    efeito.mostraHistorico = true;
    efeito.foco = QStringLiteral("txtNome");
    efeito.padraoCommand2 = true;
    return efeito;
}

ConsultasLancamento::Efeito ConsultasLancamento::ConsultaConta(CamposLancamento& campos, bool porEnter) const
{
    Efeito efeito;
    const QString codigo = campos.txtconta;
    const std::optional<ContaPlano> conta =
        m_referencia ? le([&] { return m_referencia->contaPorCodigo(codigo); }) : std::nullopt;
    // When the code is not found, the fields stay as they were, but the special-account check and
    // the value-box choice still run on the code and type already shown.
    if (conta) {
        campos.txtdescricao2 = conta->descricao;
        campos.txttipo = conta->tipo;
        campos.Label13 = conta->codgrupotexto;
        campos.Label14 = conta->descricaogrupo;
        if (porEnter)
            efeito.foco = QStringLiteral("txtIGREJA");
    }
    // This check uses the typed code even when the lookup failed. The warning's Efeito replaces
    // the one built so far, so the focus move to txtIGREJA is dropped and the value box stays
    // Mantem.
    if (contaEspecial(campos.txtconta))
        return avisaContaEspecial();
    efeito.caixaValor = caixaDoTipo(campos.txttipo);
    return efeito;
}

ConsultasLancamento::Efeito ConsultasLancamento::ConsultaContaDigitada(CamposLancamento& campos) const
{
    const std::optional<ContaPlano> conta = contaDoCodigo(campos);
    if (!conta) {
        // A code that is no account: the description, group and type of
        // another account of the chart no longer belong to the entry and go;
        // a loaded entry whose account the local chart lacks keeps its own.
        const QString descricao = campos.txtdescricao2;
        // The description is looked up only when there is one, so an empty description clears
        // nothing.
        const std::optional<ContaPlano> outra = m_referencia && !descricao.isEmpty()
                                                    ? le([&] { return m_referencia->contaPorDescricao(descricao); })
                                                    : std::nullopt;
        // Example: code 999 is typed over account 100, whose description is still shown. The
        // description resolves to 100, which differs from 999, so all four fields are cleared.
        if (outra && outra->codtexto != campos.txtconta) {
            campos.txtdescricao2.clear();
            campos.txttipo.clear();
            campos.Label13.clear();
            campos.Label14.clear();
        }
        return {};
    }
    // Nothing re-runs when every field already matches the chart, so leaving the box again does
    // not repeat the special-account warning.
    if (aplicada(campos, *conta))
        return {};
    return ConsultaConta(campos, false);
}

bool ConsultasLancamento::ContaJaAplicada(const CamposLancamento& campos) const
{
    const std::optional<ContaPlano> conta = contaDoCodigo(campos);
    return conta && aplicada(campos, *conta);
}

std::optional<ContaPlano> ConsultasLancamento::contaDoCodigo(const CamposLancamento& campos) const
{
    // Without the local database there is no chart to read.
    if (!m_referencia)
        return std::nullopt;
    const QString codigo = campos.txtconta;
    return le([&] { return m_referencia->contaPorCodigo(codigo); });
}

bool ConsultasLancamento::aplicada(const CamposLancamento& campos, const ContaPlano& conta)
{
    return campos.txtconta == conta.codtexto && campos.txtdescricao2 == conta.descricao &&
           campos.txttipo == conta.tipo && campos.Label13 == conta.codgrupotexto &&
           campos.Label14 == conta.descricaogrupo;
}

ConsultasLancamento::Efeito ConsultasLancamento::ConsultaContaPorDescricao(CamposLancamento& campos) const
{
    const QString descricao = campos.txtdescricao2;
    const std::optional<ContaPlano> conta =
        m_referencia ? le([&] { return m_referencia->contaPorDescricao(descricao); }) : std::nullopt;
    if (conta) {
        campos.txtconta = conta->codtexto;
        campos.txttipo = conta->tipo;
        campos.Label13 = conta->codgrupotexto;
        campos.Label14 = conta->descricaogrupo;
    }
    // A special account reached by its description also opens the expense box, which ConsultaConta
    // does not do.
    if (contaEspecial(campos.txtconta)) {
        Efeito efeito = avisaContaEspecial();
        efeito.caixaValor = CaixaValor::Saida;
        return efeito;
    }
    Efeito efeito;
    efeito.caixaValor = caixaDoTipo(campos.txttipo);
    return efeito;
}

bool ConsultasLancamento::ConsultaCongregacao(CamposLancamento& campos) const
{
    if (!m_referencia)
        return false;
    const QString nome = campos.txtIGREJA;
    const std::optional<Congregacao> congregacao = le([&] { return m_referencia->congregacaoPorNome(nome); });
    if (!congregacao)
        return false;
    FichaMembro::AplicaCongregacao(campos, *congregacao);
    return true;
}

void ConsultasLancamento::ConsultaCongregacaoDigitada(CamposLancamento& campos) const
{
    // Without the local database there is no list to check the name against.
    if (!m_referencia || ConsultaCongregacao(campos))
        return;
    // This runs only when a database is present and the name was not found or its read failed. The
    // typed name itself is kept.
    campos.txtcodcong.clear();
    campos.txtsetor.clear();
    campos.txtcidadecong.clear();
    campos.txtufcong.clear();
}

bool ConsultasLancamento::VerificaSetor(const CamposLancamento& campos)
{
    // The sector name and the department are compared as exact text, so two empty values count as
    // the same sector.
    if (campos.txtcidadecong == campos.txtDepartamento)
        return true;
    Caixa::mostra(QString(), QStringLiteral(" ESTA CONGREGAÇÃO NAO PERTENCE AO SEU SETOR! "));
    return false;
}

ConsultasLancamento::Efeito ConsultasLancamento::AplicaContaDoPlano(CamposLancamento& campos, const ContaPlano& conta)
{
    // These are the same five fields that aplicada compares, so ContaJaAplicada on this code is
    // true afterwards while the chart still holds the same row.
    campos.txtconta = conta.codtexto;
    campos.txtdescricao2 = conta.descricao;
    campos.txttipo = conta.tipo;
    campos.Label14 = conta.descricaogrupo;
    campos.Label13 = conta.codgrupotexto;
    Efeito efeito;
    efeito.caixaValor = caixaDoTipo(campos.txttipo);
    return efeito;
}
