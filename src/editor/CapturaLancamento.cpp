#include "editor/CapturaLancamento.h"

#include "editor/ConsultasLancamento.h"
#include "editor/VinculoRegistro.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/PipeText.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modUtil.h"

#include <algorithm>

namespace
{

const QString ponto = QStringLiteral(".");
const QString zeroTexto = QStringLiteral("0");
const QString zeroValor = QStringLiteral("0,00");

void padrao(QString& campo, const QString& valor)
{
    if (campo.isEmpty())
        campo = valor;
}

} // namespace

QString CapturaLancamento::VerificaObrigatorios(CamposLancamento& c, const clsAgenda& registro, const QDate& hoje)
{
    struct Obrigatorio {
        QString* campo;
        const char* nome;
        QString mensagem;
        const QString* armazenado;
        VinculoRegistro::Padrao padrao;
    };
    const Obrigatorio obrigatorios[] = {
        {&c.txtnascido, "txtnascido",
         QStringLiteral(" O Campo MES DE REFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! "),
         &registro.nascido, VinculoRegistro::Padrao::Mes},
        {&c.txtdataadmissao, "txtdataadmissao",
         QStringLiteral(" O Campo DATA DE LANÇAMENTO NÃO pode estar em BRANCO. Você deve PREENCHER! "),
         &registro.dataadmissao, VinculoRegistro::Padrao::Dia},
        {&c.txtvalidade, "txtvalidade",
         QStringLiteral(" O Campo DATA DE CONFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! "),
         &registro.validade, VinculoRegistro::Padrao::Dia},
    };
    for (const Obrigatorio& o : obrigatorios) {
        if (!o.campo->isEmpty())
            continue;
        Caixa::mostra(QString(), o.mensagem);
        *o.campo = VinculoRegistro::RegraDeData(registro, *o.armazenado, o.padrao, hoje);
        return QString::fromLatin1(o.nome);
    }
    return QString();
}

void CapturaLancamento::AplicaPadroes(CamposLancamento& c, Variante variante, qint32 idDepartamento)
{
    if (variante == Variante::Alteracao)
        return;
    for (QString* campo :
         {&c.txtIGREJA,     &c.txtNome,     &c.txtendereco,    &c.txtcivil,      &c.txtfone,        &c.txtcidade,
          &c.txtuf,         &c.txtuf2,      &c.txtnascidade,   &c.txtfiliacao,   &c.txtfiliacaomae, &c.txtconjugue,
          &c.txtfilhos,     &c.txtmaiores,  &c.txtmenores,     &c.txtgrau,       &c.txtprofissao,   &c.txtfirma,
          &c.txtend,        &c.txtrg,       &c.txtcic,         &c.txttitulo,     &c.txtzona,        &c.txtsecao,
          &c.txtconsagrado, &c.txtondefoi,  &c.txtqual,        &c.txtdia,        &c.txtmes,         &c.txtano,
          &c.txtlocal2,     &c.txtadmitido, &c.txtjafoimembro, &c.txtOcorrencia, &c.txtcidadecong})
        padrao(*campo, ponto);
    padrao(c.txtn, zeroTexto);
    padrao(c.txtbairro, zeroValor);
    padrao(c.txtcep, QStringLiteral("00000-000"));
    padrao(c.txtcodcong, zeroTexto);
    padrao(c.txtufcong, QStringLiteral("SP"));
    if (variante == Variante::NovoLancamento)
        padrao(c.txtdatacons, QStringLiteral("__/__/____"));
    else
        c.txtsetor = QString::number(idDepartamento);
}

bool CapturaLancamento::ValidaCampos(CamposLancamento& c)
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

QString CapturaLancamento::VerificaEntrada(const CamposLancamento& c)
{
    struct Digitado {
        const QString* valor;
        const char* nome;
        QString rotulo;
    };
    const Digitado digitados[] = {
        {&c.txtnascido, "txtnascido", QStringLiteral("Mes Referente")},
        {&c.txtdataadmissao, "txtdataadmissao", QStringLiteral("Data de Lanc.")},
        {&c.txtvalidade, "txtvalidade", QStringLiteral("Data Conf.")},
        {&c.txtconta, "txtconta", QStringLiteral("Conta")},
        {&c.txtdescricao2, "txtdescricao2", QStringLiteral("Descrição da conta")},
        {&c.txtIGREJA, "txtIGREJA", QStringLiteral("Igreja")},
        {&c.txtNome, "txtNome", QStringLiteral("Historico")},
        {&c.txtn, "txtn", QStringLiteral("VR. - Entrada")},
        {&c.txtbairro, "txtbairro", QStringLiteral("VR - Saida")},
    };
    for (const Digitado& d : digitados) {
        try {
            PipeText::checkText(*d.valor, d.rotulo, QStringLiteral("frmPrincipal"));
        } catch (const ErroAplicacao& erro) {
            Caixa::mostra(QStringLiteral("Texto inválido"), erro.description(), Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
    }
    for (const Digitado& d : {digitados[7], digitados[8]}) {
        if (!d.valor->isEmpty() && !BrFormat::parseAmount(*d.valor)) {
            Caixa::mostra(
                QStringLiteral("Valor inválido"),
                QStringLiteral("O campo \"%1\" deve conter um valor em reais, por exemplo 1.234,50.").arg(d.rotulo),
                Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
    }
    // The reference month goes to the server as text and into the local
    // books as a date: a month that does not exist would be kept as typed.
    if (!c.txtnascido.trimmed().isEmpty() && !BrFormat::parseDate(c.txtnascido)) {
        Caixa::mostra(QStringLiteral("Mês inválido"),
                      QStringLiteral("O campo \"Mes Referente\" deve conter um mês, por exemplo 05/2021."),
                      Caixa::Icone::Exclamacao);
        return QStringLiteral("txtnascido");
    }
    return QString();
}

QString CapturaLancamento::VerificaLancamento(const CamposLancamento& c)
{
    struct Data {
        const QString* valor;
        const char* nome;
        QString rotulo;
    };
    for (const Data& d : {Data{&c.txtdataadmissao, "txtdataadmissao", QStringLiteral("Data de Lanc.")},
                          Data{&c.txtvalidade, "txtvalidade", QStringLiteral("Data Conf.")}}) {
        // A box left as its mask ("__/__/____") holds no date to check.
        const bool digitada = std::any_of(d.valor->begin(), d.valor->end(), [](QChar ch) { return ch.isDigit(); });
        if (digitada && !(ValidaData(*d.valor) && BrFormat::parseDate(*d.valor))) {
            Caixa::mostra(
                QStringLiteral("Valor de data inválido"),
                QStringLiteral("O campo \"%1\" não é uma data válida (dd/mm/aaaa): \"%2\".").arg(d.rotulo, *d.valor),
                Caixa::Icone::Exclamacao);
            return QString::fromLatin1(d.nome);
        }
    }

    const auto vazio = [](const QString& texto) { return texto.trimmed().isEmpty() || texto.trimmed() == ponto; };
    const auto exige = [](const char* campo, const char* nome) {
        Caixa::mostra(QString(), QStringLiteral(" O Campo %1 NÃO pode estar em BRANCO. Você deve PREENCHER! ")
                                     .arg(QString::fromUtf8(campo)));
        return QString::fromLatin1(nome);
    };
    if (vazio(c.txtconta))
        return exige("CONTA", "txtconta");
    if (vazio(c.txtIGREJA))
        return exige("IGREJA", "txtIGREJA");
    if (!ConsultasLancamento::VerificaSetor(c))
        return QStringLiteral("txtIGREJA");

    // The amount of the box the account's type uses; with no type known,
    // either box. A text that is no amount at all is refused later, with
    // its own message.
    const auto temValor = [](const QString& texto) {
        if (texto.trimmed().isEmpty())
            return false;
        const auto valor = BrFormat::parseAmount(texto);
        return !valor || BrFormat::roundToCents(*valor) != 0.0;
    };
    const bool saida = c.txttipo == QLatin1String("Saida");
    const bool entrada = c.txttipo == QLatin1String("Entrada");
    const bool temEntrada = temValor(c.txtn);
    const bool temSaida = temValor(c.txtbairro);
    if ((entrada && !temEntrada) || (saida && !temSaida) || (!entrada && !saida && !temEntrada && !temSaida))
        return exige("VALOR", saida ? "txtbairro" : "txtn");
    return QString();
}

std::optional<qint32> CapturaLancamento::LeNumero(const QString& texto, QString* motivo)
{
    if (texto.trimmed().isEmpty()) {
        *motivo = QStringLiteral("Digite o número do lançamento");
        return std::nullopt;
    }
    const auto numero = BrFormat::parseInt32(texto);
    if (!numero) {
        *motivo = QStringLiteral("Número inválido: use só algarismos");
        return std::nullopt;
    }
    if (*numero <= 0) {
        *motivo = QStringLiteral("O número deve ser maior que zero");
        return std::nullopt;
    }
    motivo->clear();
    return numero;
}

void CapturaLancamento::Captura(const CamposLancamento& c, clsAgenda& r, Variante variante, const Contexto& contexto)
{
    const bool novo = variante == Variante::NovoLancamento;

    r.nome = c.txtNome;
    r.endereco = c.txtendereco;
    r.cidade = c.txtcidade;
    r.uf = c.txtuf;
    r.cep = QString(c.txtcep).remove(u'-');
    r.Data = BrFormat::parseDate(c.txtData).value_or(BrFormat::zeroDate());
    r.Valor = BrFormat::roundToCents(BrFormat::parseAmount(c.TXTVALOR).value_or(0.0));
    r.registro = c.txtregistro;
    r.Ficha = c.txtficha;
    r.cod = c.txtficha;
    r.IGREJA = c.txtIGREJA;
    r.civil = c.txtcivil;
    r.fone = c.txtfone;
    r.uf2 = c.txtuf2;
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
    r.conta = c.txtconta;
    r.descricao2 = c.txtdescricao2;
    r.codgrupo = c.Label13;
    r.descricaogrupo = c.Label14;
    r.saida = c.txtbairro;

    if (variante == Variante::ComNumero) {
        QString motivo;
        r.numeroFicha = LeNumero(c.txtNFicha, &motivo).value_or(0);
    }
    if (variante != Variante::Alteracao)
        r.sistema = c.TXTSISTEMA;
    r.bairro = novo ? FormataValor(c.txtbairro) : c.txtbairro;
    r.n = novo ? FormataValor(c.txtn) : c.txtn;
    r.nascido = novo ? FormataDia(c.txtnascido) : c.txtnascido;
    r.telResidencial = novo ? zeroTexto : c.txtTelResDDD + c.txtTelRes;
    r.telComercial = novo ? zeroTexto : c.txtTelComDDD + c.txtTelCom;
    r.ocorrencia = novo ? zeroTexto : c.txtOcorrencia;
    r.local1 = novo ? zeroTexto : c.txtlocal1;
    r.setornome = variante == Variante::ComNumero ? c.txtDepartamento : c.txtcidadecong;
    if (!novo)
        return;

    r.conferido = zeroTexto;
    r.codconferido = zeroTexto;
    r.codent = QStringLiteral("1");
    r.codenttxt = QStringLiteral("001");
    r.entidade = contexto.entidade;
    r.cnpj = contexto.cnpj;
    r.cadusuario = contexto.usuarioLogin;
    r.altusuario = contexto.usuarioLogin;
    for (QString* campo : {&r.jan08,
                           &r.jan08vrent,
                           &r.jan08vrsaida,
                           &r.fev08,
                           &r.fev08vrent,
                           &r.fev08vrsaida,
                           &r.mar08,
                           &r.mar08vrent,
                           &r.mar08vrsaida,
                           &r.abr08,
                           &r.abr08vrent,
                           &r.abr08vrsaida,
                           &r.mai08,
                           &r.mai08vrent,
                           &r.mai08vrsaida,
                           &r.jun08,
                           &r.jun08vrent,
                           &r.jun08vrsaida,
                           &r.jul08,
                           &r.jul08vrent,
                           &r.jul08vrsaida,
                           &r.ago08,
                           &r.ago08vrent,
                           &r.ago08vrsaida,
                           &r.set08,
                           &r.set08vrent,
                           &r.set08vrsaida,
                           &r.out08,
                           &r.out08vrent,
                           &r.out08vrsaida,
                           &r.nov08,
                           &r.nov08vrent,
                           &r.nov08vrsaida,
                           &r.dez08,
                           &r.dez08vrent,
                           &r.dez08vrsaida,
                           &r.departamentobanco,
                           &r.coddepto,
                           &r.datahora,
                           &r.codhis,
                           &r.dataconf,
                           &r.coduser,
                           &r.datauser,
                           &r.Label10,
                           &r.Label11,
                           &r.Label12,
                           &r.pago})
        *campo = zeroTexto;
}

void CapturaLancamento::ZeraValorOposto(CamposLancamento& c)
{
    if (c.txttipo == QLatin1String("Entrada"))
        c.txtbairro = zeroValor;
    else if (c.txttipo == QLatin1String("Saida"))
        c.txtn = zeroValor;
}

QString CapturaLancamento::FormataValor(const QString& texto)
{
    const auto valor = BrFormat::parseAmount(texto);
    return valor ? BrFormat::formatAmount(*valor) : texto;
}

QString CapturaLancamento::FormataDia(const QString& texto)
{
    const auto data = BrFormat::parseDate(texto);
    return data ? BrFormat::formatDate(*data) : texto;
}
