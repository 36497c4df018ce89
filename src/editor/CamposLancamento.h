#pragma once

#include "editor/CamposMembro.h"

#include <QString>

// What the entry editor holds in its fields, shown and carried alike, as
// plain values named after the window's controls: the member file it shares
// with the renewal window, and the account, the number check and their error
// labels. The binding fills it from the record, the capture copies it back;
// the window only mirrors the shown part into its widgets. Fields the window
// does not show (the member file, the account group code, the hidden date
// and value) live only here, so a loaded record goes back to the server with
// them unchanged.
struct CamposLancamento : CamposMembro {
    CamposLancamento() : CamposMembro(QStringLiteral("LIVRO")) {}

    // Account.
    QString txtconta;
    QString txtdescricao2;
    QString txttipo;
    QString Label13;
    QString Label14;

    // Number availability check.
    QString txtnficha2;

    // Error labels of the two numbers.
    QString lblNFichaErro;
    QString lblNFicha2Erro;

    // Empties the error labels, as LimpaLabelsDeErro does on the window.
    void limpaErros()
    {
        lblDataErro.clear();
        lblValorErro.clear();
        lblNFichaErro.clear();
        lblNFicha2Erro.clear();
    }
};
