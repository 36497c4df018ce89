#include "renewal/CapturaMembro.h"

#include "editor/FichaMembro.h"

namespace CapturaMembro
{

void AplicaPadroes(CamposCarteira& c)
{
    FichaMembro::AplicaPadroes(c);
}

bool ValidaCamposMembro(CamposCarteira& c)
{
    return FichaMembro::ValidaDataEValor(c);
}

QString VerificaEntrada(const CamposCarteira& c)
{
    // The boxes the user can type into on the left card.
    const FichaMembro::Digitado digitados[] = {
        {&c.txtvalidade, "txtvalidade", QStringLiteral("Validade")},
        {&c.txtcidadecong, "txtcidadecong", QStringLiteral("Cidade")},
        {&c.txtufcong, "txtufcong", QStringLiteral("UF")},
    };
    return FichaMembro::RecusaTextoQueNaoViaja(digitados, QStringLiteral("frmprincipal2"));
}

void Captura(const CamposCarteira& c, clsAgenda& r, bool comSistema)
{
    FichaMembro::Captura(c, r);
    if (comSistema)
        r.sistema = c.TXTSISTEMA;
    r.setornome = c.txtDepartamento;
}

} // namespace CapturaMembro
