#include "renewal/VinculoCarteira.h"

#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "shell/core/CaixaErro.h"
#include "shell/modUtil.h"

namespace
{

bool confereUsuario(const std::optional<clsUsuario>& usuario)
{
    if (usuario)
        return true;
    MostraErroAplicacao(ErroAplicacao(QStringLiteral("frmprincipal2"),
                                      QStringLiteral("Nenhum usuário conectado: faça o login novamente.")));
    return false;
}

} // namespace

namespace VinculoCarteira
{

bool AtualizaGUI(clsAgenda& r, CamposCarteira& c, const std::optional<clsUsuario>& usuario, const QDate& hoje)
{
    if (!confereUsuario(usuario))
        return false;
    r.departamento = usuario->departamento;

    c.txtNFicha = r.sistema;
    c.txtDepartamento = r.departamento.dsDepartamento;
    c.txtNome = r.nome;
    c.txtendereco = r.endereco;
    c.txtbairro = r.bairro;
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
    c.txtficha = r.Ficha;
    c.txtregistro = QStringLiteral("caixasetores");
    c.txtIGREJA = r.IGREJA;
    c.txtcivil = r.civil;
    c.txtn = r.n;
    c.txtfone = r.fone;
    c.txtuf2 = r.uf2;
    // The month as typed (niver) wins over the stored one.
    c.txtnascido = r.niver;
    c.txtnascidade = r.nascidade;
    c.txtfiliacao = r.filiacao;
    c.txtfiliacaomae = r.filiacaomae;
    c.txtconjugue = r.conjugue;
    c.txtdatacas = r.datacas;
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
    c.txtdatacons = r.datacons;
    c.txtqual = r.qual;
    c.txtdia = r.dia;
    c.txtmes = r.mes;
    c.txtano = r.ano;
    c.txtbatismo2 = r.batismo2;
    c.txtlocal1 = r.local1;
    c.txtlocal2 = r.local2;
    c.txtadmitido = r.admitidopor;
    c.txtem = r.em;
    c.txtjafoimembro = r.jafoimembro;
    // The member remark (obs) wins over the entry's ocorrencia.
    c.txtOcorrencia = r.obs;
    c.txtdataadmissao = r.dataadmissao;
    c.txtvalidade = r.validade;
    c.txtcodcong = r.codcong;
    c.txtsetor = r.setor;
    c.txtcidadecong = r.cidadecong;
    c.txtufcong = r.ufcong;

    c.limpaErros();
    c.painelUsuario = QStringLiteral("Usuario: ") + usuario->usuario;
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
    c.painelUsuario = QStringLiteral("Usuario: ") + usuario->usuario;
    return true;
}

} // namespace VinculoCarteira
