#include "editor/CopiaLocalNoBanco.h"

#include "protocol/BrFormat.h"
#include "shell/core/CaixaMensagem.h"
#include "localdb/TabelaCopiaLocal.h"
#include "protocol/ErroAplicacao.h"
#include "localdb/ModeloLancamentosRecentes.h"

namespace {

const QString titulo = QStringLiteral("Cópia Local");
const QString listaIlegivel =
    QStringLiteral("A cópia local está em dia, mas a lista de lançamentos recentes não pôde ser lida.");

void avisaFalha(const QString& situacao, const ErroAplicacao& erro)
{
    Caixa::mostra(titulo, situacao + QStringLiteral("\n\n") + erro.description(), Caixa::Icone::Exclamacao);
}

} // namespace

LinhaCopiaLocal CopiaLocalNoBanco::copiaDosCampos(CamposLancamento& campos, qint32 numeroFicha)
{
    LinhaCopiaLocal c;
    c.numeroFicha = numeroFicha;
    c.codigoSetor = campos.txtsetor;
    c.data = campos.txtData;
    c.congregacao = campos.txtIGREJA;
    c.historico = campos.txtNome;
    c.entrada = campos.txtn;
    c.saida = campos.txtbairro;
    c.mesReferencia = campos.txtnascido;
    c.dataLancamento = campos.txtdataadmissao;
    c.dataConferencia = campos.txtvalidade;
    c.codigoCongregacao = campos.txtcodcong;
    c.nomeSetor = campos.txtcidadecong;
    c.usuario = campos.txtusuario;
    c.dataUsuario = campos.txtdatausuario;
    c.conta = campos.txtconta;
    c.descricaoConta = campos.txtdescricao2;
    c.codigoGrupo = campos.Label13;
    c.descricaoGrupo = campos.Label14;
    c.aplicaPadroes();

    // The window shows the defaults it stored.
    campos.txtdataadmissao = c.dataLancamento;
    campos.txtvalidade = c.dataConferencia;
    campos.txtconta = c.conta;
    campos.txtdescricao2 = c.descricaoConta;
    campos.txtNome = c.historico;
    campos.txtIGREJA = c.congregacao;
    campos.txtcidadecong = c.nomeSetor;
    campos.txtn = c.entrada;
    campos.txtbairro = c.saida;
    campos.txtcodcong = c.codigoCongregacao;
    campos.txtsetor = c.codigoSetor;
    return c;
}

void CopiaLocalNoBanco::GravaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro)
{
    const LinhaCopiaLocal copia = copiaDosCampos(campos, registro.numeroFicha);
    try {
        TabelaCopiaLocal(m_banco).insere(copia);
    } catch (const ErroAplicacao& erro) {
        avisaFalha(QStringLiteral("O lançamento %1 está salvo no servidor, mas a cópia local não pôde ser gravada. "
                                  "Nada foi perdido: a cópia do servidor já está guardada.")
                       .arg(copia.numeroFicha),
                   erro);
        return;
    }
    atualizaLista();
}

void CopiaLocalNoBanco::AtualizaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro)
{
    const LinhaCopiaLocal copia = copiaDosCampos(campos, registro.numeroFicha);
    bool inserida = false;
    try {
        TabelaCopiaLocal copias(m_banco);
        if (copias.sobrescreve(copia) == 0) {
            // Typed on another workstation or before this copy existed: the
            // local books take it from now on.
            copias.insere(copia);
            inserida = true;
        }
    } catch (const ErroAplicacao& erro) {
        avisaFalha(QStringLiteral("A alteração do lançamento %1 está salva no servidor, mas a cópia local não pôde "
                                  "ser atualizada. Nada foi perdido: a cópia do servidor já está guardada.")
                       .arg(copia.numeroFicha),
                   erro);
        return;
    }
    if (inserida)
        atualizaLista();
    else
        atualizaLinha(copia.numeroFicha);
}

void CopiaLocalNoBanco::ExcluiCopiaLocal(qint32 numeroFicha)
{
    try {
        TabelaCopiaLocal(m_banco).exclui(numeroFicha);
    } catch (const ErroAplicacao& erro) {
        avisaFalha(QStringLiteral("O lançamento %1 foi excluído no servidor, mas a cópia local não pôde ser "
                                  "excluída e continua na lista de lançamentos recentes.")
                       .arg(numeroFicha),
                   erro);
        return;
    }
    atualizaLista();
}

void CopiaLocalNoBanco::atualizaLista()
{
    if (!m_modelo)
        return;
    try {
        m_modelo->atualiza();
    } catch (const ErroAplicacao& erro) {
        avisaFalha(listaIlegivel, erro);
    }
}

void CopiaLocalNoBanco::atualizaLinha(qint32 numeroFicha)
{
    if (!m_modelo)
        return;
    try {
        m_modelo->atualizaLancamento(numeroFicha);
    } catch (const ErroAplicacao& erro) {
        avisaFalha(listaIlegivel, erro);
    }
}
