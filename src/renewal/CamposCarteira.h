#pragma once

#include "editor/CamposMembro.h"

#include <QString>

// What the renewal window holds for the left card and the member file behind
// it. The binding fills it from the left card's record, the capture copies it
// back; the window shows the card boxes (txtNFicha, txtvalidade, txtIGREJA,
// txtcidadecong, txtufcong) and carries the rest unseen, so a loaded member
// goes back to the server with its other fields unchanged.
struct CamposCarteira : CamposMembro {
    CamposCarteira() : CamposMembro(QStringLiteral("MEMBRO")) {}

    void limpaErros()
    {
        lblDataErro.clear();
        lblValorErro.clear();
    }
};

// The right card: five boxes of its own, never captured.
struct CartaoDireito {
    QString txtNFicha2;
    QString txtIGREJA2;
    QString txtvalidade2;
    QString txtcidadecong2;
    QString txtufcong2;
};
