/*
 * Copies a clsAgenda record into the entry editor's text fields. Each of the three public entries
 * picks a Variante and calls atualiza. With a user, atualiza runs preenche and then aplicaDatas;
 * without one, it runs esvazia. The variants differ in what they leave as typed: Cadastro keeps
 * the number box, and ManterCabecalho keeps the congregation and three of the dates. Every dated
 * field goes through RegraDeData.
 */
#include "editor/VinculoRegistro.h"

#include "editor/FichaMembro.h"
#include "protocol/BrFormat.h"

namespace
{

QString formata(const QDate& data, VinculoRegistro::Padrao padrao)
{
    return padrao == VinculoRegistro::Padrao::Mes ? BrFormat::formatMonth(data) : BrFormat::formatDate(data);
}

} // namespace

QString VinculoRegistro::RegraDeData(const clsAgenda& registro, const QString& armazenado, Padrao padrao,
                                     const QDate& hoje)
{
    // The record's Data decides for all fields at once: while it is zero, every dated field shows
    // today, whatever text armazenado holds.
    if (BrFormat::isZeroDate(registro.Data))
        return formata(hoje, padrao);
    const auto data = BrFormat::parseDate(armazenado);
    // A stored text that does not parse as a date, such as a hand-typed note, is returned
    // unchanged rather than blanked.
    return data ? formata(*data, padrao) : armazenado;
}

bool VinculoRegistro::AtualizaGUI(clsAgenda& registro, CamposLancamento& campos,
                                  const std::optional<clsUsuario>& usuario, const QDate& hoje)
{
    return atualiza(Variante::Base, registro, campos, usuario, hoje);
}

bool VinculoRegistro::AtualizaGUI2(clsAgenda& registro, CamposLancamento& campos,
                                   const std::optional<clsUsuario>& usuario, const QDate& hoje)
{
    return atualiza(Variante::Cadastro, registro, campos, usuario, hoje);
}

bool VinculoRegistro::AtualizaGUI3(clsAgenda& registro, CamposLancamento& campos,
                                   const std::optional<clsUsuario>& usuario, const QDate& hoje)
{
    return atualiza(Variante::ManterCabecalho, registro, campos, usuario, hoje);
}

bool VinculoRegistro::atualiza(Variante variante, clsAgenda& registro, CamposLancamento& campos,
                               const std::optional<clsUsuario>& usuario, const QDate& hoje)
{
    // With no user the record's department is left untouched; the fields are emptied before the
    // error box shows.
    if (!usuario) {
        esvazia(variante, registro, campos, hoje);
        FichaMembro::AvisaSemUsuario(QStringLiteral("frmPrincipal"));
        return false;
    }
    // Every entry shown or saved here carries the logged-in user's sector.
    registro.departamento = usuario->departamento;
    preenche(variante, registro, campos, hoje);
    aplicaDatas(variante, registro, campos, hoje);
    // Error labels are cleared only after filling, so leftover errors from the previous text
    // disappear.
    campos.limpaErros();
    FichaMembro::MostraUsuario(campos, *usuario);
    return true;
}

void VinculoRegistro::preenche(Variante variante, const clsAgenda& r, CamposLancamento& c, const QDate& hoje)
{
    switch (variante) {
    case Variante::Base:
        // An unsaved record (number 0) shows an empty box instead of "0".
        c.txtNFicha = r.numeroFicha == 0 ? QString() : QString::number(r.numeroFicha);
        break;
    case Variante::Cadastro:
        break; // the typed number stays
    case Variante::ManterCabecalho:
        c.txtNFicha.clear();
        break;
    }
    FichaMembro::Vincula(r, c, hoje);
    // Cadastro labels the book "caixasetores"; the other two variants label it "LIVRO".
    c.txtregistro = variante == Variante::Cadastro ? QStringLiteral("caixasetores") : QStringLiteral("LIVRO");
    // Skipped for ManterCabecalho so that the congregation typed for the previous entry stays.
    if (variante != Variante::ManterCabecalho)
        FichaMembro::VinculaCongregacao(r, c);
    c.txtconta = r.conta;
    c.txtdescricao2 = r.descricao2;
    c.Label13 = r.codgrupo;
    c.Label14 = r.descricaogrupo;
    c.txtficha = r.cod;
    // The expense box shows "saida"; "bairro" only carries its formatted copy.
    c.txtbairro = r.saida;
}

void VinculoRegistro::aplicaDatas(Variante variante, const clsAgenda& r, CamposLancamento& c, const QDate& hoje)
{
    // ManterCabecalho keeps nascido, dataadmissao and validade as typed. The four dates below are
    // always re-derived, and nascido alone uses the month pattern.
    if (variante != Variante::ManterCabecalho) {
        c.txtnascido = RegraDeData(r, r.nascido, Padrao::Mes, hoje);
        c.txtdataadmissao = RegraDeData(r, r.dataadmissao, Padrao::Dia, hoje);
        c.txtvalidade = RegraDeData(r, r.validade, Padrao::Dia, hoje);
    }
    c.txtdatacas = RegraDeData(r, r.datacas, Padrao::Dia, hoje);
    c.txtdatacons = RegraDeData(r, r.datacons, Padrao::Dia, hoje);
    c.txtbatismo2 = RegraDeData(r, r.batismo2, Padrao::Dia, hoje);
    c.txtem = RegraDeData(r, r.em, Padrao::Dia, hoje);
}

void VinculoRegistro::esvazia(Variante variante, const clsAgenda& r, CamposLancamento& c, const QDate& hoje)
{
    // The congregation box keeps its text in ManterCabecalho, matching preenche.
    if (variante != Variante::ManterCabecalho)
        c.txtIGREJA.clear();
    c.txtficha.clear();
    c.txtNome.clear();
    c.txtn.clear();
    c.txtbairro.clear();
    c.txtOcorrencia.clear();
    // The main date shows the record's own Data, or today when that is zero.
    c.txtData = BrFormat::formatDate(BrFormat::isZeroDate(r.Data) ? hoje : r.Data);
    for (QString* campo :
         {&c.txtendereco,   &c.txtcidade,      &c.txtcep,      &c.txtuf,         &c.txtTelResDDD, &c.txtTelRes,
          &c.txtTelComDDD,  &c.txtTelCom,      &c.txtcivil,    &c.txtfone,       &c.txtuf2,       &c.txtnascidade,
          &c.txtfiliacao,   &c.txtfiliacaomae, &c.txtconjugue, &c.txtfilhos,     &c.txtmaiores,   &c.txtmenores,
          &c.txtgrau,       &c.txtprofissao,   &c.txtfirma,    &c.txtend,        &c.txtrg,        &c.txtcic,
          &c.txttitulo,     &c.txtzona,        &c.txtsecao,    &c.txtconsagrado, &c.txtondefoi,   &c.txtqual,
          &c.txtdia,        &c.txtmes,         &c.txtano,      &c.txtlocal1,     &c.txtlocal2,    &c.txtadmitido,
          &c.txtjafoimembro})
        campo->clear();
    // The dates are reapplied after clearing, so dated fields show the rule's value rather than
    // being left empty.
    aplicaDatas(variante, r, c, hoje);
}
