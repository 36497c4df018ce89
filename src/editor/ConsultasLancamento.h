#pragma once

#include "editor/CamposLancamento.h"
#include "localdb/RegistrosReferencia.h"

#include <QString>
#include <QStringList>

#include <optional>

class ConsultasReferencia;

// The entry editor's account and congregation choosers, without a window:
// the drop-down items and the lookups that fill the fields from the local
// chart of accounts and congregations. Each lookup works on the editor's
// fields and says what the window must do besides (value box, focus,
// default button); the warnings go through Caixa.
//
// A lookup that finds no row, or whose database fails, leaves the fields as
// they were and shows nothing; the steps after it still run on the fields
// as they stand. Without a database (nullptr) every lookup finds nothing.
class ConsultasLancamento
{
public:
    // Which of the two value boxes the account type asks for.
    enum class CaixaValor {
        Mantem,  // neither box changes
        Entrada, // show txtn, hide txtbairro
        Saida,   // show txtbairro, hide txtn
    };

    // What the window does after a lookup.
    struct Efeito {
        CaixaValor caixaValor = CaixaValor::Mantem;
        bool mostraHistorico = false; // txtNome and Label15 visible
        QString foco;                 // control to focus; empty: none
        bool padraoCommand2 = false;  // Command2 becomes the default button
        friend bool operator==(const Efeito&, const Efeito&) = default;
    };

    explicit ConsultasLancamento(const ConsultasReferencia* referencia = nullptr) : m_referencia(referencia) {}
    void defineReferencia(const ConsultasReferencia* referencia) { m_referencia = referencia; }

    // The accounts that ask the user to describe the entry in the history.
    static bool contaEspecial(const QString& codigo);

    // Drop-down items, one per row, sorted as text; empty when the
    // database fails.
    QStringList itensConta() const;
    QStringList itensDescricao() const;
    QStringList itensCongregacao() const;

    // By account code (txtconta). `porEnter`: run by the default button,
    // so the focus moves to the congregation when the account is found.
    Efeito ConsultaConta(CamposLancamento& campos, bool porEnter) const;
    // A code typed into the account box and left: the lookup, unless that
    // account is already applied (so its effects, the special accounts' box
    // among them, do not come twice) or there is no such account.
    Efeito ConsultaContaDigitada(CamposLancamento& campos) const;
    // True when the account of the code is applied: its description, type
    // and group filled in. The lists report a text they are left with as
    // chosen; such a choice of the applied account changes nothing.
    bool ContaJaAplicada(const CamposLancamento& campos) const;
    // By account description (txtdescricao2).
    Efeito ConsultaContaPorDescricao(CamposLancamento& campos) const;
    // By congregation name (txtIGREJA). True when the congregation was found.
    bool ConsultaCongregacao(CamposLancamento& campos) const;
    // A name typed into the congregation box and left, or Enter: the same
    // lookup as a choice. A name that is no congregation leaves none chosen
    // (code, sector and state emptied), so an earlier choice's sector cannot
    // pass for it.
    void ConsultaCongregacaoDigitada(CamposLancamento& campos) const;
    // A value box got the focus: false (after the box " ESTA CONGREGAÇÃO NAO
    // PERTENCE AO SEU SETOR! ") when the congregation's sector name is not
    // the user's department text, compared exactly; the window then puts
    // the focus in txtIGREJA.
    static bool VerificaSetor(const CamposLancamento& campos);

    // An account entered from the chart-of-accounts browser: no lookup and
    // no special-account warning, only the value box of its type.
    static Efeito AplicaContaDoPlano(CamposLancamento& campos, const ContaPlano& conta);

    // The value box for an account type ("Entrada", "Saida", other).
    static CaixaValor caixaDoTipo(const QString& tipo);
    // The value box of an entry just shown: the one that holds its amount,
    // so a loaded expense does not show the income box's 0,00 instead.
    static CaixaValor caixaDoLancamento(const CamposLancamento& campos);

private:
    static Efeito avisaContaEspecial();
    // The chart's account of the typed code; none without the database.
    std::optional<ContaPlano> contaDoCodigo(const CamposLancamento& campos) const;
    static bool aplicada(const CamposLancamento& campos, const ContaPlano& conta);

    const ConsultasReferencia* m_referencia;
};
