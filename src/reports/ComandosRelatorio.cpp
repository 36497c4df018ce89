/*
 * Holds the fixed table of report commands and turns one command, plus the window's date texts and
 * choices, into either a selection formula or a warning. tabela() is built once into the static
 * list that comandos() returns; porControle and porRelatorio search that list in order and return
 * pointers into it, which stay valid for the program's life. prepara runs its checks in a fixed
 * order: start date present, end date present, required choice present, then both dates valid. It
 * then joins the period clause and one equality per condition with " and ". The first check that
 * fails returns a Preparo with pronto false, the warning and the field to focus.
 */
#include "reports/ComandosRelatorio.h"

#include "reports/FormulaSelecao.h"
#include "reports/TextosPeriodo.h"

#include <QRegularExpression>

namespace ComandosRelatorio
{

namespace
{

// Shared by the three congregation entries Command1, Command8 and Command2.
const QString congregacaoPonto = QStringLiteral("Selecione uma Congregação.");

// Each entry lists, in order: control name, caption, report, period field, conditions, required
// choice and that choice's warning. Command12 has an empty period field. Command9 and cmdimprimir
// have no conditions, so their formula is the period clause alone.
QList<Comando> tabela()
{
    using C = Codigo;
    using E = Escolha;
    // Builds each QString from a UTF-16 literal, so the accented captions and warnings are taken
    // as UTF-16 text.
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    return {
        {s(u"Command1"),
         s(u"Livro Diário"),
         s(u"Pagar2"),
         s(u"caixasetores.nascido"),
         {{s(u"caixasetores.codcong"), C::Congregacao}},
         E::Congregacao,
         congregacaoPonto},
        {s(u"Command8"),
         s(u"Livro Setorial"),
         s(u"relanaliticoCONG"),
         s(u"caixaSETORES.nascido"),
         {{s(u"caixaSETORES.setor"), C::Setor}},
         E::Congregacao,
         congregacaoPonto},
        {s(u"Command2"),
         s(u"Visualiza Razão Sintético"),
         s(u"relsintetico"),
         s(u"caixa.data"),
         {{s(u"caixa.codcong"), C::Congregacao}},
         E::Congregacao,
         congregacaoPonto},
        {s(u"Command3"),
         s(u"Razão Analítico Entidade"),
         s(u"relanalitico"),
         s(u"caixa.data"),
         {{s(u"caixa.codent"), C::Entidade}, {s(u"caixa.codcong"), C::Congregacao}},
         E::Congregacao,
         s(u"Selecione uma Congregação")},
        {s(u"Command4"),
         s(u"Visualiza por Conta"),
         s(u"relconta"),
         s(u"caixa.data"),
         {{s(u"caixa.coNTANUM"), C::Conta}},
         E::Conta,
         s(u"Selecione uma CONTA.")},
        {s(u"Command5"),
         s(u"Visualiza por Grupo"),
         s(u"relcontagrupo"),
         s(u"caixa.data"),
         {{s(u"caixa.codgrupo"), C::Grupo}},
         E::Grupo,
         s(u"Selecione um GRUPO.")},
        {s(u"Command6"),
         s(u"BALANCETE ENTIDADE"),
         s(u"relbalancete"),
         s(u"caixa.data"),
         {{s(u"caixa.codent"), C::Entidade}},
         E::Nenhuma,
         {}},
        {s(u"Command10"),
         s(u"BALANCETE RESUMO"),
         s(u"relbalanceteresumo"),
         s(u"caixa.data"),
         {{s(u"caixa.codent"), C::Entidade}},
         E::Nenhuma,
         {}},
        {s(u"Command20"),
         s(u"ENTRADAS - ENC"),
         s(u"relbalanceteENT"),
         s(u"caixa.data"),
         {{s(u"caixa.codent"), C::Entidade}, {s(u"caixa.pago"), C::Zero}},
         E::Nenhuma,
         {}},
        {s(u"Command21"),
         s(u"SAIDAS - ENC"),
         s(u"relbalanceteSAI"),
         s(u"caixa.data"),
         {{s(u"caixa.codent"), C::Entidade}, {s(u"caixa.pago"), C::Um}},
         E::Nenhuma,
         {}},
        {s(u"Command9"), s(u"Gerar Folha"), s(u"relcontafolha"), s(u"CAIXAFREQUENTE.data"), {}, E::Nenhuma, {}},
        {s(u"Command12"),
         s(u"PLANILHA CUSTO OBREIROS"),
         s(u"RELPLANILHAOBR"),
         {},
         {{s(u"PLANILHA.label12"), C::Obreiro}},
         E::Obreiro,
         s(u"Selecione um Obreiro")},
        {s(u"Option2"),
         s(u"Tela - Sintético"),
         s(u"sintetico"),
         s(u"caixa.data"),
         {{s(u"caixa.pago"), C::Zero}},
         E::Nenhuma,
         {}},
        {s(u"Option3"),
         s(u"Tela - Pedidos em Aberto"),
         s(u"pedidoaberto"),
         s(u"pedido1.data"),
         {{s(u"pedido1.codstatus"), C::Zero}},
         E::Nenhuma,
         {}},
        {s(u"cmdareceberdireto"),
         s(u"Imprimir"),
         s(u"Pagar2direto"),
         s(u"caixa.data"),
         {{s(u"caixa.pago"), C::Zero}},
         E::Nenhuma,
         {}},
        {s(u"cmdpago"),
         s(u"Visualizar"),
         s(u"Pagar3"),
         s(u"Pagar_1.vencimentorel"),
         {{s(u"Pagar_1.pago"), C::Um}},
         E::Nenhuma,
         {}},
        {s(u"cmdimprimir"), s(u"Visualizar"), s(u"crimpressao"), s(u"pagar.vencimentorel"), {}, E::Nenhuma, {}},
    };
}

// The field that gets the cursor when a choice is missing or its code is rejected. For commands
// with Escolha::Nenhuma the result is Foco::Nenhum, so a rejected entity code moves the cursor
// nowhere.
Foco focoDa(Escolha e)
{
    switch (e) {
    case Escolha::Congregacao:
        return Foco::Congregacao;
    case Escolha::Conta:
        return Foco::Conta;
    case Escolha::Grupo:
        return Foco::Grupo;
    case Escolha::Obreiro:
        return Foco::Obreiro;
    case Escolha::Nenhuma:
        break;
    }
    return Foco::Nenhum;
}

// The field each choice's check looks at (the sector book checks the
// congregation's report code, as the daily book does).
const QString& campoDaEscolha(Escolha e, const Escolhas& x)
{
    // Returned only for Nenhuma, which prepara never asks about because it tests escolha !=
    // Nenhuma first.
    static const QString vazio;
    switch (e) {
    case Escolha::Congregacao:
        return x.congregacao;
    case Escolha::Conta:
        return x.conta;
    case Escolha::Grupo:
        return x.grupo;
    case Escolha::Obreiro:
        return x.obreiro;
    case Escolha::Nenhuma:
        break;
    }
    return vazio;
}

// A result that is not ready: pronto stays false and formula stays empty.
Preparo aviso(const QString& texto, Foco foco)
{
    Preparo p;
    p.aviso = texto;
    p.foco = foco;
    return p;
}

} // namespace

const QList<Comando>& comandos()
{
    // Built on the first call and shared afterwards; porControle and porRelatorio hand out
    // addresses inside it.
    static const QList<Comando> todos = tabela();
    return todos;
}

// Matches the control name exactly, case included, and returns the first entry that matches.
const Comando* porControle(const QString& controle)
{
    for (const Comando& c : comandos()) {
        if (c.controle == controle)
            return &c;
    }
    return nullptr;
}

// Ignores case, so "pagar2" finds Command1's entry.
const Comando* porRelatorio(const QString& relatorio)
{
    for (const Comando& c : comandos()) {
        if (c.relatorio.compare(relatorio, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

Preparo prepara(const Comando& comando, const QString& textoDe, const QString& textoAte, const Escolhas& escolhas)
{
    if (textoDe.trimmed().isEmpty())
        return aviso(QStringLiteral("Digite a data inicial."), Foco::DataInicial);
    if (textoAte.trimmed().isEmpty())
        return aviso(QStringLiteral("Digite a data final."), Foco::DataFinal);
    // A choice made only of spaces counts as missing. The sector book checks the congregation
    // field here, but its condition reads the sector field, which is checked only by the digit
    // test below.
    if (comando.escolha != Escolha::Nenhuma && campoDaEscolha(comando.escolha, escolhas).trimmed().isEmpty())
        return aviso(comando.mensagemEscolha, focoDa(comando.escolha));
    // Validity is tested only after every presence check, so an empty end date is reported before
    // an unreadable start date.
    const std::optional<QDate> de = TextosPeriodo::leData(textoDe);
    if (!de)
        return aviso(QStringLiteral("Digite uma data válida."), Foco::DataInicial);
    const std::optional<QDate> ate = TextosPeriodo::leData(textoAte);
    if (!ate)
        return aviso(QStringLiteral("Digite uma data válida."), Foco::DataFinal);

    QStringList partes;
    // A command with no period field adds no period clause; both dates are still required and are
    // still returned in de and ate.
    if (!comando.campoPeriodo.isEmpty())
        partes << FormulaSelecao::periodo(comando.campoPeriodo, *de, *ate);
    // One to eighteen digits, so toLongLong cannot overflow. An empty code also fails, for example
    // an empty sector for Command8.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,18}$"));
    for (const Condicao& c : comando.condicoes) {
        QString codigo;
        switch (c.codigo) {
        case Codigo::Congregacao:
            codigo = escolhas.congregacao;
            break;
        case Codigo::Setor:
            codigo = escolhas.setor;
            break;
        case Codigo::Conta:
            codigo = escolhas.conta;
            break;
        case Codigo::Grupo:
            codigo = escolhas.grupo;
            break;
        case Codigo::Obreiro:
            codigo = TextosPeriodo::codigoObreiro(escolhas.obreiro);
            break;
        case Codigo::Entidade:
            codigo = escolhas.entidade;
            break;
        case Codigo::Zero:
            codigo = QStringLiteral("0");
            break;
        case Codigo::Um:
            codigo = QStringLiteral("1");
            break;
        }
        // Spaces around the code are dropped first: " 042 " passes and becomes 42, while "12a"
        // stops the launch with the warning and the choice's focus.
        codigo = codigo.trimmed();
        if (!digitos.match(codigo).hasMatch())
            return aviso(QStringLiteral("O código \"%1\" não é numérico; o relatório não foi emitido.").arg(codigo),
                         focoDa(comando.escolha));
        partes << FormulaSelecao::igual(c.campo, codigo.toLongLong());
    }
    Preparo p;
    p.pronto = true;
    // Command3 yields three parts (period, entity, congregation), all joined with " and ".
    p.formula = partes.join(QStringLiteral(" and "));
    p.de = *de;
    p.ate = *ate;
    return p;
}

} // namespace ComandosRelatorio
