/*
 * Moves member data between the record (clsAgenda) and the form fields (CamposMembro), in both
 * directions, with no widget involved. Tables of member-pointer pairs drive the plain copies:
 * mostra applies a table from record to fields, and captura applies it from fields to record.
 * Vincula and Captura add the fields that need converting: the date, the amount, the phones and
 * the CEP. The checks either write error texts into the fields or show a message box and return
 * the name of the first box they refuse. MarcaAutoria stores the moment that Captura later formats
 * into datausuario.
 */
#include "editor/FichaMembro.h"

#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/PipeText.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modUtil.h"

namespace
{

// A record field and the box that shows it.
struct Par {
    QString clsAgenda::*registro;
    QString CamposMembro::*campo;
};

// The member's fields the boxes show and the record gets back as they are.
const Par comoEstao[] = {
    {&clsAgenda::nome, &CamposMembro::txtNome},
    {&clsAgenda::endereco, &CamposMembro::txtendereco},
    {&clsAgenda::cidade, &CamposMembro::txtcidade},
    {&clsAgenda::uf, &CamposMembro::txtuf},
    {&clsAgenda::civil, &CamposMembro::txtcivil},
    {&clsAgenda::n, &CamposMembro::txtn},
    {&clsAgenda::fone, &CamposMembro::txtfone},
    {&clsAgenda::uf2, &CamposMembro::txtuf2},
    {&clsAgenda::nascidade, &CamposMembro::txtnascidade},
    {&clsAgenda::filiacao, &CamposMembro::txtfiliacao},
    {&clsAgenda::filiacaomae, &CamposMembro::txtfiliacaomae},
    {&clsAgenda::conjugue, &CamposMembro::txtconjugue},
    {&clsAgenda::filhos, &CamposMembro::txtfilhos},
    {&clsAgenda::maiores, &CamposMembro::txtmaiores},
    {&clsAgenda::menores, &CamposMembro::txtmenores},
    {&clsAgenda::grau, &CamposMembro::txtgrau},
    {&clsAgenda::profissao, &CamposMembro::txtprofissao},
    {&clsAgenda::firma, &CamposMembro::txtfirma},
    {&clsAgenda::endfirma, &CamposMembro::txtend},
    {&clsAgenda::rg, &CamposMembro::txtrg},
    {&clsAgenda::cic, &CamposMembro::txtcic},
    {&clsAgenda::titulo, &CamposMembro::txttitulo},
    {&clsAgenda::zona, &CamposMembro::txtzona},
    {&clsAgenda::secao, &CamposMembro::txtsecao},
    {&clsAgenda::consagrado, &CamposMembro::txtconsagrado},
    {&clsAgenda::ondefoi, &CamposMembro::txtondefoi},
    {&clsAgenda::qual, &CamposMembro::txtqual},
    {&clsAgenda::dia, &CamposMembro::txtdia},
    {&clsAgenda::mes, &CamposMembro::txtmes},
    {&clsAgenda::ano, &CamposMembro::txtano},
    {&clsAgenda::local1, &CamposMembro::txtlocal1},
    {&clsAgenda::local2, &CamposMembro::txtlocal2},
    {&clsAgenda::admitidopor, &CamposMembro::txtadmitido},
    {&clsAgenda::jafoimembro, &CamposMembro::txtjafoimembro},
    // The remark box shows the member remark (obs), not the entry's
    // "ocorrencia"; the capture writes it to both.
    {&clsAgenda::obs, &CamposMembro::txtOcorrencia},
};

// The congregation boxes, both ways as they are.
const Par daCongregacao[] = {
    {&clsAgenda::IGREJA, &CamposMembro::txtIGREJA}, {&clsAgenda::codcong, &CamposMembro::txtcodcong},
    {&clsAgenda::setor, &CamposMembro::txtsetor},   {&clsAgenda::cidadecong, &CamposMembro::txtcidadecong},
    {&clsAgenda::ufcong, &CamposMembro::txtufcong},
};

// The dated fields and the rest the capture takes as typed; each side
// shows them its own way.
const Par soCapturados[] = {
    {&clsAgenda::bairro, &CamposMembro::txtbairro},
    {&clsAgenda::ocorrencia, &CamposMembro::txtOcorrencia},
    {&clsAgenda::registro, &CamposMembro::txtregistro},
    {&clsAgenda::Ficha, &CamposMembro::txtficha},
    {&clsAgenda::nascido, &CamposMembro::txtnascido},
    {&clsAgenda::niver, &CamposMembro::txtnascido},
    {&clsAgenda::datacas, &CamposMembro::txtdatacas},
    {&clsAgenda::datacons, &CamposMembro::txtdatacons},
    {&clsAgenda::batismo2, &CamposMembro::txtbatismo2},
    {&clsAgenda::em, &CamposMembro::txtem},
    {&clsAgenda::dataadmissao, &CamposMembro::txtdataadmissao},
    {&clsAgenda::validade, &CamposMembro::txtvalidade},
    {&clsAgenda::usuario, &CamposMembro::txtusuario},
};

// Copies each listed record member into its field, in table order.
void mostra(std::span<const Par> pares, const clsAgenda& r, CamposMembro& c)
{
    for (const Par& par : pares)
        c.*par.campo = r.*par.registro;
}

// The reverse of mostra. soCapturados is only ever used in this direction, so txtOcorrencia ends
// up in both obs and ocorrencia, and txtnascido in both nascido and niver.
void captura(std::span<const Par> pares, const CamposMembro& c, clsAgenda& r)
{
    for (const Par& par : pares)
        r.*par.registro = c.*par.campo;
}

} // namespace

namespace FichaMembro
{

void Vincula(const clsAgenda& r, CamposMembro& c, const QDate& hoje)
{
    mostra(comoEstao, r, c);
    c.txtDepartamento = r.departamento.dsDepartamento;
    c.txtcep = r.cep;
    // The phone is split into area code and number; Captura joins them back by plain
    // concatenation, area code first.
    c.txtTelResDDD = ObtemDDD(r.telResidencial);
    c.txtTelRes = ObtemTelefoneSemDDD(r.telResidencial);
    c.txtTelComDDD = ObtemDDD(r.telComercial);
    c.txtTelCom = ObtemTelefoneSemDDD(r.telComercial);
    // A record with a zero date shows today's date, so a fresh record opens already dated.
    c.txtData = BrFormat::formatDate(BrFormat::isZeroDate(r.Data) ? hoje : r.Data);
    c.TXTVALOR = BrFormat::formatAmount(r.Valor);
    c.TXTSISTEMA = r.sistema;
}

void VinculaCongregacao(const clsAgenda& r, CamposMembro& c)
{
    mostra(daCongregacao, r, c);
}

void AplicaCongregacao(CamposMembro& c, const Congregacao& congregacao)
{
    c.txtcodcong = congregacao.cod;
    c.txtIGREJA = congregacao.congregacao;
    c.txtsetor = congregacao.setor;
    c.txtcidadecong = congregacao.setornome;
    c.txtufcong = congregacao.uf;
}

void Captura(const CamposMembro& c, clsAgenda& r)
{
    captura(comoEstao, c, r);
    captura(daCongregacao, c, r);
    captura(soCapturados, c, r);
    // The dash is removed, so the default "00000-000" is stored as "00000000".
    r.cep = QString(c.txtcep).remove(u'-');
    r.telResidencial = c.txtTelResDDD + c.txtTelRes;
    r.telComercial = c.txtTelComDDD + c.txtTelCom;
    // A date that cannot be read is stored as the zero date, which the next Vincula shows as
    // today.
    r.Data = BrFormat::parseDate(c.txtData).value_or(BrFormat::zeroDate());
    // An amount that cannot be read is stored as 0; any other amount is rounded to cents.
    r.Valor = BrFormat::roundToCents(BrFormat::parseAmount(c.TXTVALOR).value_or(0.0));
    // Formats the moment that MarcaAutoria stored; calling MarcaAutoria before Captura is what
    // stamps the current time.
    r.datausuario = BrFormat::formatDateTime(c.txtdatausuario);
}

void AplicaPadroes(CamposMembro& c)
{
    // Fills a field only when it is empty; a field holding only spaces is not empty and keeps its
    // text.
    const auto padrao = [](QString& campo, const QString& valor) {
        if (campo.isEmpty())
            campo = valor;
    };
    for (QString* campo :
         {&c.txtIGREJA,     &c.txtNome,     &c.txtendereco,    &c.txtcivil,     &c.txtfone,        &c.txtcidade,
          &c.txtuf,         &c.txtuf2,      &c.txtnascidade,   &c.txtfiliacao,  &c.txtfiliacaomae, &c.txtconjugue,
          &c.txtfilhos,     &c.txtmaiores,  &c.txtmenores,     &c.txtgrau,      &c.txtprofissao,   &c.txtfirma,
          &c.txtend,        &c.txtrg,       &c.txtcic,         &c.txttitulo,    &c.txtzona,        &c.txtsecao,
          &c.txtconsagrado, &c.txtondefoi,  &c.txtqual,        &c.txtdia,       &c.txtmes,         &c.txtano,
          &c.txtlocal2,     &c.txtadmitido, &c.txtjafoimembro, &c.txtOcorrencia})
        padrao(*campo, QStringLiteral("."));
    padrao(c.txtn, QStringLiteral("0"));
    padrao(c.txtbairro, QStringLiteral("0,00"));
    padrao(c.txtcep, QStringLiteral("00000-000"));
}

bool ValidaDataEValor(CamposMembro& c)
{
    // Both checks always run, so a single call updates both error labels.
    bool valido = true;
    if (c.txtData.isEmpty()) {
        c.lblDataErro = QStringLiteral("Campo obrigatório (dd/mm/yyyy)");
        valido = false;
    } else if (!ValidaData(c.txtData) || !BrFormat::parseDate(c.txtData)) {
        // Both: the position check alone would pass "01x02x2021", which
        // the capture could not read as a date.
        c.lblDataErro = QStringLiteral("Valor de data inválido");
        valido = false;
    } else {
        c.lblDataErro.clear();
    }
    if (c.TXTVALOR.isEmpty()) {
        c.lblValorErro = QStringLiteral("Campo obrigatório");
        valido = false;
    } else if (!BrFormat::parseTypedAmount(c.TXTVALOR)) {
        c.lblValorErro = QStringLiteral("Valor numérico inválido");
        valido = false;
    } else {
        c.lblValorErro.clear();
    }
    return valido;
}

QString RecusaTextoQueNaoViaja(std::span<const Digitado> digitados, const QString& janela)
{
    // Stops at the first box that fails, so the order of `digitados` decides which box is
    // reported. Only ErroAplicacao is caught.
    for (const Digitado& d : digitados) {
        try {
            PipeText::checkText(*d.valor, d.rotulo, janela);
        } catch (const ErroAplicacao& erro) {
            Caixa::mostra(QStringLiteral("Texto inválido"), erro.description(), Caixa::Icone::Exclamacao);
            // The name comes from the box's Latin-1 nome, and the caller uses it to identify the
            // refused box.
            return QString::fromLatin1(d.nome);
        }
    }
    return QString();
}

QString RecusaDataInexistente(std::span<const Digitado> datas)
{
    // The first date whose text isBrFormat::isAcceptableDateText rejects is reported, and the rest
    // are not checked.
    for (const Digitado& d : datas) {
        if (BrFormat::isAcceptableDateText(*d.valor))
            continue;
        Caixa::mostra(QStringLiteral("Data inválida"),
                      QStringLiteral("O campo \"%1\" não contém uma data existente: \"%2\".").arg(d.rotulo, *d.valor),
                      Caixa::Icone::Exclamacao);
        return QString::fromLatin1(d.nome);
    }
    return QString();
}

void AvisaSemUsuario(const QString& janela)
{
    // The message is wrapped in an ErroAplicacao whose source is `janela`, and is shown through
    // MostraErroAplicacao.
    MostraErroAplicacao(ErroAplicacao(janela, QStringLiteral("Nenhum usuário conectado: faça o login novamente.")));
}

void MostraUsuario(CamposMembro& c, const clsUsuario& usuario)
{
    c.painelUsuario = QStringLiteral("Usuario: ") + usuario.usuario;
}

void MarcaAutoria(CamposMembro& c, const std::optional<clsUsuario>& usuario, const QDateTime& agora)
{
    // Without a user, the line ends after "Usuario OnLine: " with no name.
    c.txtusuario = QStringLiteral("Usuario OnLine: ") + (usuario ? usuario->usuario : QString());
    c.txtdatausuario = agora;
}

} // namespace FichaMembro
