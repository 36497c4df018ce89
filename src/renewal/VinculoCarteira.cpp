/*
 * Copies a member record into the renewal window's field sets: either the left card together with
 * its hidden member file, or the right card alone. Both functions first require a logged-in user.
 * They then give the record that user's department, clear the two error labels and put the user
 * line on the status panel.
 */
#include "renewal/VinculoCarteira.h"

#include "editor/FichaMembro.h"

namespace
{

// Shows the missing-user box for this window and returns false, so callers fill nothing.
bool confereUsuario(const std::optional<clsUsuario>& usuario)
{
    if (usuario)
        return true;
    FichaMembro::AvisaSemUsuario(QStringLiteral("frmprincipal2"));
    return false;
}

} // namespace

namespace VinculoCarteira
{

bool AtualizaGUI(clsAgenda& r, CamposCarteira& c, const std::optional<clsUsuario>& usuario, const QDate& hoje)
{
    if (!confereUsuario(usuario))
        return false;
    // The department is written into the record itself, so a later capture and save of this record
    // carry the user's department.
    r.departamento = usuario->departamento;

    FichaMembro::Vincula(r, c, hoje);
    FichaMembro::VinculaCongregacao(r, c);
    // The card shows the member number; the carried boxes keep the stored
    // texts as they are.
    c.txtNFicha = r.sistema;
    c.txtbairro = r.bairro;
    c.txtficha = r.Ficha;
    c.txtregistro = QStringLiteral("caixasetores");
    // The month as typed (niver) wins over the stored one.
    c.txtnascido = r.niver;
    c.txtdatacas = r.datacas;
    c.txtdatacons = r.datacons;
    c.txtbatismo2 = r.batismo2;
    c.txtem = r.em;
    c.txtdataadmissao = r.dataadmissao;
    c.txtvalidade = r.validade;

    c.limpaErros();
    FichaMembro::MostraUsuario(c, *usuario);
    return true;
}

bool AtualizaGUI2(clsAgenda& r, CartaoDireito& cartao, CamposCarteira& c, const std::optional<clsUsuario>& usuario)
{
    if (!confereUsuario(usuario))
        return false;
    r.departamento = usuario->departamento;
    cartao.txtNFicha2 = r.sistema;
    cartao.txtIGREJA2 = r.IGREJA;
    cartao.txtvalidade2 = r.validade;
    cartao.txtcidadecong2 = r.cidadecong;
    cartao.txtufcong2 = r.ufcong;
    c.limpaErros();
    FichaMembro::MostraUsuario(c, *usuario);
    return true;
}

} // namespace VinculoCarteira
