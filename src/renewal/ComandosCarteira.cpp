#include "renewal/ComandosCarteira.h"

#include "editor/FichaMembro.h"
#include "editor/PedidosFicha.h"
#include "protocol/modCommands.h"
#include "renewal/CapturaMembro.h"
#include "renewal/VinculoCarteira.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"

ComandosCarteira::ComandosCarteira(CanalRequisicao* canal) : m_canal(canal) {}

clsAgenda& ComandosCarteira::caixasetores()
{
    if (!m_registro)
        m_registro.emplace();
    return *m_registro;
}

clsAgenda& ComandosCarteira::registroDireito()
{
    if (!m_registroDireito)
        m_registroDireito.emplace();
    return *m_registroDireito;
}

bool ComandosCarteira::AtualizaGUI()
{
    return VinculoCarteira::AtualizaGUI(caixasetores(), m_campos, usuarioLogado, Relogio::hoje());
}

bool ComandosCarteira::AtualizaGUI2()
{
    return VinculoCarteira::AtualizaGUI2(registroDireito(), m_direito, m_campos, usuarioLogado);
}

void ComandosCarteira::Carrega()
{
    AtualizaGUI();
    FichaMembro::MarcaAutoria(m_campos, usuarioLogado, Relogio::agora());
}

void ComandosCarteira::LimpaCadastro()
{
    m_registro = clsAgenda();
    AtualizaGUI();
    // A new capture: the server tells a member typed again after a lost
    // reply from a new one, typed alike, by this stamp.
    FichaMembro::MarcaAutoria(m_campos, usuarioLogado, Relogio::agora());
}

bool ComandosCarteira::temMembro()
{
    return !m_campos.txtNFicha.isEmpty() || caixasetores().numeroFicha != 0;
}

void ComandosCarteira::IncluiMembro()
{
    CapturaMembro::AplicaPadroes(m_campos);
    if (!ValidaCamposMembro())
        return;
    // A member the server already numbered (added a moment ago) is not
    // added a second time either.
    if (temMembro()) {
        PedidosFicha::AvisaOpcaoInvalida(QStringLiteral("Para que seja gerado um novo cadastro, limpe o formulario"));
        return;
    }
    m_foco = CapturaMembro::VerificaEntrada(m_campos);
    if (!m_foco.isEmpty())
        return;
    CapturaMembro::Captura(m_campos, caixasetores(), true);
    SalvaMembro();
    AtualizaGUI();
}

void ComandosCarteira::AlteraMembro()
{
    m_campos.txtdatausuario = Relogio::agora();
    if (!ValidaCamposMembro())
        return;
    // Only a member shown with its member number is updated: a record
    // without one (a ledger entry found by its number, a member added here
    // without a number) would be overwritten as a member file.
    if (m_campos.txtNFicha.isEmpty() || caixasetores().numeroFicha == 0) {
        PedidosFicha::AvisaOpcaoInvalida(QStringLiteral("Primeiro localize um cadastro"));
        return;
    }
    m_foco = CapturaMembro::VerificaEntrada(m_campos);
    if (!m_foco.isEmpty())
        return;
    CapturaMembro::Captura(m_campos, caixasetores(), false);
    SalvaMembro();
    AtualizaGUI();
}

void ComandosCarteira::ConfirmaExclusaoMembro()
{
    // The member search also finds ledger entries; this window deletes
    // member files only (the editor deletes an entry and its local copy).
    if (caixasetores().registro.trimmed() == QStringLiteral("LIVRO")) {
        PedidosFicha::AvisaOpcaoInvalida(QStringLiteral("Primeiro localize um cadastro"));
        return;
    }
    const QString pergunta = QStringLiteral("Deseja realmente excluir a ficha de número: ");
    if (!PedidosFicha::ConfirmaExclusao(caixasetores().numeroFicha, pergunta))
        return;
    ExcluiMembro();
    AtualizaGUI();
}

bool ComandosCarteira::ValidaCamposMembro()
{
    return CapturaMembro::ValidaCamposMembro(m_campos);
}

bool ComandosCarteira::SalvaMembro()
{
    const auto resposta = PedidosFicha::Envia(*m_canal, caixasetores(), Codigo::Salvar, Codigo::Salvo);
    if (!resposta)
        return false;
    const auto salvo = PedidosFicha::LeResposta(*resposta);
    if (!salvo)
        return false;
    PedidosFicha::AnunciaSalvamento(caixasetores(), salvo->numeroFicha);
    return true;
}

bool ComandosCarteira::ExcluiMembro()
{
    if (!PedidosFicha::Envia(*m_canal, caixasetores(), Codigo::Excluir, Codigo::Excluido))
        return false;
    Caixa::mostra(QStringLiteral("Excluiu"), QStringLiteral("Registro excluido com sucesso"), Caixa::Icone::Informacao);
    LimpaCadastro();
    return true;
}
