#pragma once

#include "editor/CamposLancamento.h"
#include "protocol/clsAgenda.h"

#include <QDate>
#include <QString>

#include <optional>

// Fields-to-record side of the entry editor, without a window: the
// required-field check, the empty-field defaults, ValidaCampos, the refusal
// of input that cannot travel, and the capture in its three variants.
// Checks that fail return the name of the control that should get the focus.
class CapturaLancamento
{
public:
    // The largest amount taken: past it an amount no longer keeps its cents
    // exactly, and the server refuses it.
    static constexpr double maiorValor = 9'999'999'999'999.99;

    enum class Variante {
        NovoLancamento, // "Incluir Novo"
        Alteracao,      // "Alterar Cadastro"
        ComNumero,      // "Incluir Cadastro"
    };

    // What the capture of a new entry writes besides the fields.
    struct Contexto {
        QString usuarioLogin; // cadusuario / altusuario
        QString entidade;
        QString cnpj;
    };

    // Reference month, posting date, conference date, in that order: the
    // first empty one gets its box, is refilled by the date rule and its
    // control name is returned. Empty when all three hold text.
    static QString VerificaObrigatorios(CamposLancamento& campos, const clsAgenda& registro, const QDate& hoje);

    // Empty fields get their default; `Alteracao` applies none. With
    // `ComNumero` the sector code always becomes the user's.
    static void AplicaPadroes(CamposLancamento& campos, Variante variante, qint32 idDepartamento);

    // Writes both error labels; true when the hidden date and value pass.
    static bool ValidaCampos(CamposLancamento& campos);

    // Refuses, with a box naming the field, a typed text that cannot travel
    // ("|", "@@@", a character outside Windows-1252), a value box that
    // holds something other than an amount and a posting or conference date
    // that names no day of the calendar. Empty when all is well.
    static QString VerificaEntrada(const CamposLancamento& campos);

    // Before a new entry or an update is sent: the posting and conference
    // dates are calendar dates when typed, and there are an account, a
    // congregation of the user's sector and an amount. Shows the box of the
    // first that fails and returns its control's name; empty when all pass.
    static QString VerificaLancamento(const CamposLancamento& campos);

    // The typed entry number of "Incluir Cadastro" and of the number check:
    // a whole number above zero. Otherwise the reason, for the error label.
    static std::optional<qint32> LeNumero(const QString& texto, QString* motivo);

    // Copies the fields into the record. ValidaCampos must have passed;
    // with `ComNumero` so must LeNumero on txtNFicha.
    static void Captura(const CamposLancamento& campos, clsAgenda& registro, Variante variante,
                        const Contexto& contexto);

    // True when both hold the same entry as the user typed it: account,
    // congregation, history, dates and amounts (read as amounts, so "150"
    // and "150,00" agree).
    static bool MesmoLancamento(const CamposLancamento& a, const CamposLancamento& b);

    // "Alterar Cadastro": the value box the account type does not use
    // is set to "0,00".
    static void ZeraValorOposto(CamposLancamento& campos);

    // A text that reads as an amount, grouped with two decimals; other text
    // unchanged.
    static QString FormataValor(const QString& texto);
    // A text that reads as a date (a month "MM/yyyy" is its first day) as
    // "dd/MM/yyyy"; other text unchanged.
    static QString FormataDia(const QString& texto);
};
