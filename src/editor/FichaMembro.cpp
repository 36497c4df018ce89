#include "editor/FichaMembro.h"

#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/PipeText.h"
#include "shell/core/CaixaErro.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modUtil.h"

namespace FichaMembro
{

void Vincula(const clsAgenda& r, CamposMembro& c, const QDate& hoje)
{
    c.txtDepartamento = r.departamento.dsDepartamento;
    c.txtNome = r.nome;
    c.txtendereco = r.endereco;
    c.txtcidade = r.cidade;
    c.txtcep = r.cep;
    c.txtuf = r.uf;
    c.txtTelResDDD = ObtemDDD(r.telResidencial);
    c.txtTelRes = ObtemTelefoneSemDDD(r.telResidencial);
    c.txtTelComDDD = ObtemDDD(r.telComercial);
    c.txtTelCom = ObtemTelefoneSemDDD(r.telComercial);
    c.txtData = BrFormat::formatDate(BrFormat::isZeroDate(r.Data) ? hoje : r.Data);
    c.TXTVALOR = BrFormat::formatAmount(r.Valor);
    c.TXTSISTEMA = r.sistema;
    c.txtcivil = r.civil;
    c.txtn = r.n;
    c.txtfone = r.fone;
    c.txtuf2 = r.uf2;
    c.txtnascidade = r.nascidade;
    c.txtfiliacao = r.filiacao;
    c.txtfiliacaomae = r.filiacaomae;
    c.txtconjugue = r.conjugue;
    c.txtfilhos = r.filhos;
    c.txtmaiores = r.maiores;
    c.txtmenores = r.menores;
    c.txtgrau = r.grau;
    c.txtprofissao = r.profissao;
    c.txtfirma = r.firma;
    c.txtend = r.endfirma;
    c.txtrg = r.rg;
    c.txtcic = r.cic;
    c.txttitulo = r.titulo;
    c.txtzona = r.zona;
    c.txtsecao = r.secao;
    c.txtconsagrado = r.consagrado;
    c.txtondefoi = r.ondefoi;
    c.txtqual = r.qual;
    c.txtdia = r.dia;
    c.txtmes = r.mes;
    c.txtano = r.ano;
    c.txtlocal1 = r.local1;
    c.txtlocal2 = r.local2;
    c.txtadmitido = r.admitidopor;
    c.txtjafoimembro = r.jafoimembro;
    // The remark box shows the member remark (obs), not the entry's
    // "ocorrencia".
    c.txtOcorrencia = r.obs;
}

void VinculaCongregacao(const clsAgenda& r, CamposMembro& c)
{
    c.txtIGREJA = r.IGREJA;
    c.txtcodcong = r.codcong;
    c.txtsetor = r.setor;
    c.txtcidadecong = r.cidadecong;
    c.txtufcong = r.ufcong;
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
    r.nome = c.txtNome;
    r.endereco = c.txtendereco;
    r.bairro = c.txtbairro;
    r.cidade = c.txtcidade;
    r.uf = c.txtuf;
    r.cep = QString(c.txtcep).remove(u'-');
    r.telResidencial = c.txtTelResDDD + c.txtTelRes;
    r.telComercial = c.txtTelComDDD + c.txtTelCom;
    r.Data = BrFormat::parseDate(c.txtData).value_or(BrFormat::zeroDate());
    r.Valor = BrFormat::roundToCents(BrFormat::parseAmount(c.TXTVALOR).value_or(0.0));
    r.ocorrencia = c.txtOcorrencia;
    r.registro = c.txtregistro;
    r.Ficha = c.txtficha;
    r.IGREJA = c.txtIGREJA;
    r.civil = c.txtcivil;
    r.n = c.txtn;
    r.fone = c.txtfone;
    r.uf2 = c.txtuf2;
    r.nascido = c.txtnascido;
    r.niver = c.txtnascido;
    r.nascidade = c.txtnascidade;
    r.filiacao = c.txtfiliacao;
    r.filiacaomae = c.txtfiliacaomae;
    r.conjugue = c.txtconjugue;
    r.datacas = c.txtdatacas;
    r.filhos = c.txtfilhos;
    r.maiores = c.txtmaiores;
    r.menores = c.txtmenores;
    r.grau = c.txtgrau;
    r.profissao = c.txtprofissao;
    r.firma = c.txtfirma;
    r.endfirma = c.txtend;
    r.rg = c.txtrg;
    r.cic = c.txtcic;
    r.titulo = c.txttitulo;
    r.zona = c.txtzona;
    r.secao = c.txtsecao;
    r.consagrado = c.txtconsagrado;
    r.ondefoi = c.txtondefoi;
    r.datacons = c.txtdatacons;
    r.qual = c.txtqual;
    r.dia = c.txtdia;
    r.mes = c.txtmes;
    r.ano = c.txtano;
    r.batismo2 = c.txtbatismo2;
    r.local1 = c.txtlocal1;
    r.local2 = c.txtlocal2;
    r.admitidopor = c.txtadmitido;
    r.em = c.txtem;
    r.jafoimembro = c.txtjafoimembro;
    r.obs = c.txtOcorrencia;
    r.dataadmissao = c.txtdataadmissao;
    r.validade = c.txtvalidade;
    r.codcong = c.txtcodcong;
    r.setor = c.txtsetor;
    r.cidadecong = c.txtcidadecong;
    r.ufcong = c.txtufcong;
    r.usuario = c.txtusuario;
    r.datausuario = BrFormat::formatDateTime(c.txtdatausuario);
}

void AplicaPadroes(CamposMembro& c)
{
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
    } else if (!BrFormat::parseAmount(c.TXTVALOR)) {
        c.lblValorErro = QStringLiteral("Valor numérico inválido");
        valido = false;
    } else {
        c.lblValorErro.clear();
    }
    return valido;
}

QString RecusaTextoQueNaoViaja(std::span<const Digitado> digitados, const QString& janela)
{
    for (const Digitado& d : digitados) {
        try {
            PipeText::checkText(*d.valor, d.rotulo, janela);
        } catch (const ErroAplicacao& erro) {
            Caixa::mostra(QStringLiteral("Texto inválido"), erro.description(), Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
    }
    return QString();
}

void AvisaSemUsuario(const QString& janela)
{
    MostraErroAplicacao(ErroAplicacao(janela, QStringLiteral("Nenhum usuário conectado: faça o login novamente.")));
}

} // namespace FichaMembro
