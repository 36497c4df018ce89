#pragma once

#include "editor/CamposLancamento.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsUsuario.h"

#include <QDate>

#include <optional>

// Record-to-fields binding of the entry editor, without a window: the base
// binding and its two variants, and the date rule every dated field follows.
class VinculoRegistro
{
public:
    enum class Padrao { Dia, Mes }; // "dd/MM/yyyy" or "MM/yyyy"

    // A fresh record (Data 0) shows `hoje` in the pattern; otherwise the
    // stored text, reformatted when it reads as a date, else as it is.
    static QString RegraDeData(const clsAgenda& registro, const QString& armazenado, Padrao padrao, const QDate& hoje);

    // Base binding: the record takes the user's department, every field is
    // filled, error labels are emptied, the status panel names the user.
    // With no user the error box is shown, the filled fields are emptied
    // and false is returned.
    static bool AtualizaGUI(clsAgenda& registro, CamposLancamento& campos, const std::optional<clsUsuario>& usuario,
                            const QDate& hoje);
    // After a save with a typed number: the number box keeps its text and
    // the book label reads "caixasetores".
    static bool AtualizaGUI2(clsAgenda& registro, CamposLancamento& campos, const std::optional<clsUsuario>& usuario,
                             const QDate& hoje);
    // Next entry of the same congregation and day: congregation, dates and
    // reference month stay as typed, the number box is emptied.
    static bool AtualizaGUI3(clsAgenda& registro, CamposLancamento& campos, const std::optional<clsUsuario>& usuario,
                             const QDate& hoje);

private:
    enum class Variante { Base, Cadastro, ManterCabecalho };
    static bool atualiza(Variante variante, clsAgenda& registro, CamposLancamento& campos,
                         const std::optional<clsUsuario>& usuario, const QDate& hoje);
    static void preenche(Variante variante, const clsAgenda& registro, CamposLancamento& campos, const QDate& hoje);
    static void esvazia(Variante variante, const clsAgenda& registro, CamposLancamento& campos, const QDate& hoje);
    static void aplicaDatas(Variante variante, const clsAgenda& registro, CamposLancamento& campos, const QDate& hoje);
};
