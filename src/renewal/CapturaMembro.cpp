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
    const QString recusado = FichaMembro::RecusaTextoQueNaoViaja(digitados, QStringLiteral("frmprincipal2"));
    if (!recusado.isEmpty())
        return recusado;
    // The dates the server checks: the validity typed on the card and the
    // admission date the member file carries.
    const FichaMembro::Digitado datas[] = {
        digitados[0],
        {&c.txtdataadmissao, "txtdataadmissao", QStringLiteral("Data de Admissão")},
    };
    return FichaMembro::RecusaDataInexistente(datas);
}

void Captura(const CamposCarteira& c, clsAgenda& r, bool comSistema)
{
    FichaMembro::Captura(c, r);
    if (comSistema)
        r.sistema = c.TXTSISTEMA;
    r.setornome = c.txtDepartamento;
}

} // namespace CapturaMembro
