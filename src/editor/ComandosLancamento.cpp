#include "editor/ComandosLancamento.h"

#include "editor/PedidosFicha.h"
#include "editor/VinculoRegistro.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "shell/modGlobais.h"

namespace
{

// The same entry, whatever number and sector text the server put on it.
bool mesmoConteudo(const clsAgenda& guardado, clsAgenda outro)
{
    outro.numeroFicha = guardado.numeroFicha;
    outro.departamento = guardado.departamento;
    return guardado == outro;
}

} // namespace

ComandosLancamento::ComandosLancamento(CanalRequisicao* canal) : m_canal(canal) {}

clsAgenda& ComandosLancamento::caixasetores()
{
    if (!m_registro)
        m_registro.emplace();
    return *m_registro;
}

bool ComandosLancamento::AtualizaGUI()
{
    return VinculoRegistro::AtualizaGUI(caixasetores(), m_campos, usuarioLogado, Relogio::hoje());
}

bool ComandosLancamento::AtualizaGUI2()
{
    return VinculoRegistro::AtualizaGUI2(caixasetores(), m_campos, usuarioLogado, Relogio::hoje());
}

bool ComandosLancamento::AtualizaGUI3()
{
    return VinculoRegistro::AtualizaGUI3(caixasetores(), m_campos, usuarioLogado, Relogio::hoje());
}

void ComandosLancamento::LimpaCadastro()
{
    novoRegistro();
    AtualizaGUI();
}

void ComandosLancamento::NovoLancamento()
{
    novoRegistro();
    AtualizaGUI3();
}

CapturaLancamento::Contexto ComandosLancamento::contexto() const
{
    return {usuarioLogado ? usuarioLogado->usuario : QString(), Configuracao::nomeEntidade(),
            Configuracao::cnpjEntidade()};
}

bool ComandosLancamento::recusaEntrada()
{
    m_foco = CapturaLancamento::VerificaEntrada(m_campos);
    return !m_foco.isEmpty();
}

void ComandosLancamento::IncluiLancamento()
{
    if (m_pendente) {
        // Settle the unconfirmed save first. If the screen still holds that
        // entry, show it as stored; another entry typed since is saved next.
        const bool mesmo = CapturaLancamento::MesmoLancamento(m_campos, m_pendente->campos);
        clsAgenda salvo;
        if (!conferePendente(&salvo))
            return;
        if (mesmo) {
            setCaixasetores(salvo);
            AtualizaGUI();
            m_foco = QStringLiteral("txtconta");
            return;
        }
    }
    m_foco = CapturaLancamento::VerificaObrigatorios(m_campos, caixasetores(), Relogio::hoje());
    if (!m_foco.isEmpty())
        return;
    // Before the defaults, which would fill "." into an empty congregation;
    // a loaded entry is refused below in any case.
    if (m_campos.txtNFicha.isEmpty()) {
        m_foco = CapturaLancamento::VerificaLancamento(m_campos);
        if (!m_foco.isEmpty())
            return;
    }
    CapturaLancamento::AplicaPadroes(m_campos, CapturaLancamento::Variante::NovoLancamento,
                                     caixasetores().departamento.idDepartamento);
    if (!CapturaLancamento::ValidaCampos(m_campos))
        return;
    if (!m_campos.txtNFicha.isEmpty()) {
        PedidosFicha::AvisaOpcaoInvalida(QStringLiteral("Para que seja gerado um novo cadastro, limpe o formulario"));
        return;
    }
    if (recusaEntrada())
        return;
    // Each new entry is a capture of its own: the server takes a save with
    // the same stamp and fields for a repeat of one it stored (a lost
    // reply), so two entries typed alike must not share it.
    m_campos.txtdatausuario = Relogio::agora();
    CapturaLancamento::Captura(m_campos, caixasetores(), CapturaLancamento::Variante::NovoLancamento, contexto());
    Pendencias salvamento;
    salvamento.salvamento = caixasetores();
    const bool salvo = guardadoDurante(salvamento, [this] { return SalvaLancamento(); });
    if (!salvo && m_canal->desfechoDesconhecido()) {
        m_pendente = SalvamentoPendente{caixasetores(), m_campos, {}};
        guardaPendencias();
        Caixa::mostra(QStringLiteral("Lançamento Não Confirmado"),
                      QStringLiteral("O servidor não confirmou se o lançamento foi salvo. Não o digite de novo: no "
                                     "próximo contato com o servidor o sistema confere e mostra o número dele."),
                      Caixa::Icone::Exclamacao);
        return;
    }
    AtualizaGUI();
    // The local copy first: should the program end while the box is up, the
    // books still have what the user is told is saved.
    const bool gravado = caixasetores().numeroFicha > 0 && !m_campos.txtNFicha.isEmpty();
    if (gravado && m_copiaLocal)
        m_copiaLocal->GravaCopiaLocal(m_campos, caixasetores());
    guardaPendencias(); // no longer under way
    if (salvo)
        anunciaSalvamento();
    if (m_campos.txtNFicha.isEmpty()) {
        Caixa::mostra(QString(), QStringLiteral(" O Campo NUMERO DE LANÇAMENTO NÃO pode estar em BRANCO. Você deve "
                                                "PREENCHER TODOS OS CAMPOS OBRIGATORIOS! "));
        m_foco = QStringLiteral("txtdataadmissao");
        return;
    }
    if (gravado)
        m_foco = QStringLiteral("txtconta");
}

void ComandosLancamento::AlteraCadastro()
{
    if (m_consultaConta)
        m_consultaConta();
    CapturaLancamento::ZeraValorOposto(m_campos);
    AlteraLancamento();
}

void ComandosLancamento::AlteraLancamento()
{
    CapturaLancamento::ZeraValorOposto(m_campos);
    m_campos.txtdatausuario = Relogio::agora();
    if (!CapturaLancamento::ValidaCampos(m_campos))
        return;
    // Only a loaded entry can be changed: without one the save would store
    // a new entry, a copy of what is on screen.
    if (m_campos.txtNFicha.trimmed().isEmpty() || caixasetores().numeroFicha <= 0 ||
        BrFormat::parseInt32(m_campos.txtNFicha) != caixasetores().numeroFicha) {
        PedidosFicha::AvisaOpcaoInvalida(QStringLiteral("Primeiro localize um cadastro"));
        return;
    }
    m_foco = CapturaLancamento::VerificaLancamento(m_campos);
    if (!m_foco.isEmpty())
        return;
    if (recusaEntrada())
        return;
    const clsAgenda antes = caixasetores();
    CapturaLancamento::Captura(m_campos, caixasetores(), CapturaLancamento::Variante::Alteracao, contexto());
    Pendencias alteracao;
    alteracao.alteracao = caixasetores();
    alteracao.alteracaoAntes = antes;
    const bool alterado = guardadoDurante(alteracao, [this] { return SalvaLancamento(); });
    AtualizaGUI();
    CapturaLancamento::ZeraValorOposto(m_campos);
    m_foco = QStringLiteral("txtconta");
    // Not confirmed (no reply, no connection, refused): the change stays on
    // screen, so it is not lost and "Alterar Cadastro" can send it again.
    // Without a reply the server may have stored it: it is sent again at the
    // next contact, so the local copy cannot stay behind the server.
    if (!alterado) {
        if (m_canal->desfechoDesconhecido()) {
            m_alteracaoPendente = SalvamentoPendente{caixasetores(), m_campos, antes};
            guardaPendencias();
            Caixa::mostra(QStringLiteral("Alteração Não Confirmada"),
                          QStringLiteral("O servidor não confirmou se a alteração foi salva. No próximo contato com "
                                         "o servidor o sistema a envia de novo."),
                          Caixa::Icone::Exclamacao);
        } else {
            guardaPendencias(); // refused: nothing under way
        }
        return;
    }
    if (m_copiaLocal)
        m_copiaLocal->AtualizaCopiaLocal(m_campos, caixasetores());
    guardaPendencias();
    anunciaSalvamento();
    novoRegistro();
    AtualizaGUI3();
}

void ComandosLancamento::IncluiCadastro()
{
    // The number is the whole point of this command: refuse it beside its
    // box before anything is filled in or sent.
    if (!CapturaLancamento::LeNumero(m_campos.txtNFicha, &m_campos.lblNFichaErro)) {
        m_foco = QStringLiteral("txtNFicha");
        return;
    }
    CapturaLancamento::AplicaPadroes(m_campos, CapturaLancamento::Variante::ComNumero,
                                     caixasetores().departamento.idDepartamento);
    if (!CapturaLancamento::ValidaCampos(m_campos)) {
        PedidosFicha::AvisaOpcaoInvalida(QStringLiteral("Para que seja gerado um novo cadastro, limpe o formulario"));
        return;
    }
    if (recusaEntrada())
        return;
    CapturaLancamento::Captura(m_campos, caixasetores(), CapturaLancamento::Variante::ComNumero, contexto());
    SalvaComNumero();
    AtualizaGUI2();
}

void ComandosLancamento::ConfirmaExclusao()
{
    const QString pergunta = QStringLiteral("Deseja realmente excluir o Lançamento número: ");
    if (!PedidosFicha::ConfirmaExclusao(caixasetores().numeroFicha, pergunta))
        return;
    ExcluiLancamento();
    AtualizaGUI();
}

void ComandosLancamento::VerificaNumero()
{
    if (!CapturaLancamento::ValidaCampos(m_campos))
        return;
    const auto numero = CapturaLancamento::LeNumero(m_campos.txtnficha2, &m_campos.lblNFicha2Erro);
    if (!numero) {
        m_foco = QStringLiteral("txtnficha2");
        return;
    }
    clsFiltroBusca filtro;
    filtro.numeroFicha = *numero;
    filtro.departamento.idDepartamento = caixasetores().departamento.idDepartamento;
    const auto encontrados = ConsultaNumeroFicha(filtro);
    if (!encontrados)
        return;
    if (encontrados->isEmpty()) {
        m_campos.limpaErros();
        return;
    }
    m_campos.txtnficha2 = QString::number(encontrados->first().numeroFicha);
    m_campos.txtNome = encontrados->first().nome;
    Caixa::mostra(QStringLiteral("TramoOnLine"), QStringLiteral("Membro já cadastrado."), Caixa::Icone::Informacao);
    m_campos.txtnficha2.clear();
    LimpaCadastro();
}

bool ComandosLancamento::conferePendente(clsAgenda* salvo)
{
    if (!m_pendente)
        return true;
    // Looked for before it is sent again: a server that stored it and only
    // lost the reply holds it already, and not every server tells a repeat
    // from a new entry.
    const std::optional<qint32> achado = procuraNoServidor(m_pendente->registro);
    if (!achado)
        return false;
    qint32 numero = *achado;
    if (numero == 0) {
        // Sent once already, so it encodes; should it not, it is kept
        // rather than lost.
        const auto resposta = PedidosFicha::Envia(*m_canal, m_pendente->registro, Codigo::Salvar, Codigo::Salvo);
        if (!resposta)
            return false;
        const auto lido = PedidosFicha::LeResposta(*resposta);
        if (!lido || lido->numeroFicha <= 0)
            return false;
        numero = lido->numeroFicha;
    }
    SalvamentoPendente pendente = std::move(*m_pendente);
    m_pendente.reset();
    pendente.registro.numeroFicha = numero;
    pendente.campos.txtNFicha = QString::number(numero);
    if (m_copiaLocal)
        m_copiaLocal->GravaCopiaLocal(pendente.campos, pendente.registro);
    guardaPendencias();
    Caixa::mostra(QStringLiteral("SALVOU"),
                  QStringLiteral("O lançamento que ficou sem confirmação está salvo com o número %1.").arg(numero),
                  Caixa::Icone::Informacao);
    // Still on screen without its number, "Incluir Novo" would store it a
    // second time: show it as stored, as after a confirmed save.
    if (m_campos.txtNFicha.trimmed().isEmpty() && CapturaLancamento::MesmoLancamento(m_campos, pendente.campos)) {
        setCaixasetores(pendente.registro);
        AtualizaGUI();
        m_foco = QStringLiteral("txtconta");
    }
    if (salvo)
        *salvo = pendente.registro;
    return true;
}

bool ComandosLancamento::confereAlteracaoPendente()
{
    if (!m_alteracaoPendente)
        return true;
    const qint32 numero = m_alteracaoPendente->registro.numeroFicha;
    const std::optional<QList<clsAgenda>> noServidor = buscaNoServidor(numero);
    if (!noServidor)
        return false;
    const clsAgenda* atual = noServidor->isEmpty() ? nullptr : &noServidor->first();
    const bool chegou = atual && mesmoConteudo(*atual, m_alteracaoPendente->registro);
    if (!chegou && !(atual && mesmoConteudo(*atual, m_alteracaoPendente->antes))) {
        m_alteracaoPendente.reset();
        guardaPendencias();
        Caixa::mostra(QStringLiteral("Alteração Não Enviada"),
                      (atual ? QStringLiteral("O lançamento %1 foi alterado em outro computador depois da sua "
                                              "alteração que ficou sem confirmação.")
                             : QStringLiteral("O lançamento %1 não está mais no servidor: foi excluído depois da "
                                              "sua alteração que ficou sem confirmação."))
                              .arg(numero) +
                          QStringLiteral(" Ela não foi enviada de novo, para não desfazer o que foi feito depois. "
                                         "Confira o lançamento com \"Localizar Cadastro\"."),
                      Caixa::Icone::Exclamacao);
        return true;
    }
    // The change reached the server and only its reply was lost; or the
    // server still holds the entry as it was loaded: the change never
    // arrived, and sending it now undoes nothing.
    if (!chegou) {
        const auto resposta =
            PedidosFicha::Envia(*m_canal, m_alteracaoPendente->registro, Codigo::Salvar, Codigo::Salvo);
        if (!resposta) {
            // No reply again: still pending. Refused: the server's box
            // told the user, and nothing is left to settle.
            if (m_canal->desfechoDesconhecido())
                return false;
            m_alteracaoPendente.reset();
            guardaPendencias();
            return true;
        }
    }
    SalvamentoPendente pendente = std::move(*m_alteracaoPendente);
    m_alteracaoPendente.reset();
    if (m_copiaLocal)
        m_copiaLocal->AtualizaCopiaLocal(pendente.campos, pendente.registro);
    guardaPendencias();
    Caixa::mostra(QStringLiteral("ALTERADO"),
                  QStringLiteral("A alteração do lançamento %1, que ficou sem confirmação, está salva.").arg(numero),
                  Caixa::Icone::Informacao);
    return true;
}

bool ComandosLancamento::confereExclusaoPendente()
{
    if (m_exclusaoIncerta <= 0)
        return true;
    const qint32 numero = m_exclusaoIncerta;
    const std::optional<bool> existe = existeNoServidor(numero);
    if (!existe)
        return false;
    m_exclusaoIncerta = 0;
    if (!*existe && m_copiaLocal)
        m_copiaLocal->ExcluiCopiaLocal(numero);
    guardaPendencias();
    if (*existe) {
        Caixa::mostra(QStringLiteral("Exclusão Não Feita"),
                      QStringLiteral("A exclusão do lançamento %1, que ficou sem confirmação, não chegou ao servidor: "
                                     "o lançamento continua salvo. Para excluí-lo, localize-o e exclua de novo.")
                          .arg(numero),
                      Caixa::Icone::Exclamacao);
        return true;
    }
    Caixa::mostra(QStringLiteral("Excluiu"),
                  QStringLiteral("A exclusão do lançamento %1, que ficou sem confirmação, foi confirmada.").arg(numero),
                  Caixa::Icone::Informacao);
    // Still on screen, it would look as if it were there to change.
    if (caixasetores().numeroFicha == numero)
        LimpaCadastro();
    return true;
}

void ComandosLancamento::OfereceRetirarCopia(qint32 numero)
{
    if (!m_copiaLocal || !usuarioLogado ||
        m_copiaLocal->SetorDaCopia(numero) != usuarioLogado->departamento.dsDepartamento)
        return;
    const QString pergunta =
        QStringLiteral("O lançamento %1 não está mais no servidor: foi excluído. Retirar a cópia local dele da lista "
                       "de lançamentos recentes e dos relatórios do caixa?")
            .arg(numero);
    if (Caixa::pergunta(QStringLiteral("Lançamento Excluído"), pergunta, Caixa::Icone::Exclamacao) ==
        Caixa::Resposta::Sim)
        m_copiaLocal->ExcluiCopiaLocal(numero);
}

bool ComandosLancamento::guardadoDurante(Pendencias emAndamento, const std::function<bool()>& pedido)
{
    m_emAndamento = std::move(emAndamento);
    guardaPendencias();
    const bool ok = pedido();
    // Left on disk until the caller writes the outcome.
    m_emAndamento = Pendencias();
    return ok;
}

void ComandosLancamento::guardaPendencias()
{
    m_pendenciasNoDisco = false;
    if (!m_guardadas || !usuarioLogado)
        return;
    Pendencias p;
    if (m_pendente)
        p.salvamento = m_pendente->registro;
    if (m_alteracaoPendente) {
        p.alteracao = m_alteracaoPendente->registro;
        p.alteracaoAntes = m_alteracaoPendente->antes;
    }
    p.exclusao = m_exclusaoIncerta;
    // The request under way, until its outcome is known: a program ended
    // meanwhile (even with an error box still up) settles it at its next start.
    if (!p.salvamento)
        p.salvamento = m_emAndamento.salvamento;
    if (!p.alteracao && m_emAndamento.alteracao) {
        p.alteracao = m_emAndamento.alteracao;
        p.alteracaoAntes = m_emAndamento.alteracaoAntes;
    }
    if (p.exclusao <= 0)
        p.exclusao = m_emAndamento.exclusao;
    try {
        m_pendenciasNoDisco = m_guardadas->grava(usuarioLogado->usuario, usuarioLogado->departamento.idDepartamento, p);
        if (m_pendenciasNoDisco)
            return;
    } catch (const ErroAplicacao&) {
        // A record that was sent encodes; should one not, the run keeps it.
    }
    qWarning("pendências não gravadas: só esta execução do programa as confere");
}

CamposLancamento ComandosLancamento::camposDe(const clsAgenda& registro)
{
    clsAgenda copia = registro;
    CamposLancamento campos;
    VinculoRegistro::AtualizaGUI(copia, campos, usuarioLogado, Relogio::hoje());
    // Who saved it and when: the local copy keeps them, and the binding
    // leaves them to the window, which stamps them as it opens.
    campos.txtusuario = registro.usuario;
    campos.txtdatausuario = QDateTime::fromString(registro.datausuario, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return campos;
}

bool ComandosLancamento::AssumeGuardadas(PendenciasGuardadas& guardadas)
{
    if (!usuarioLogado || !guardadas.reserva(usuarioLogado->usuario, usuarioLogado->departamento.idDepartamento))
        return false;
    defineGuardadas(&guardadas);
    return true;
}

void ComandosLancamento::AvisaOutraCopia() const
{
    // The other copy's notes stay its own; this one keeps what it leaves
    // unconfirmed for this run only.
    Caixa::mostra(QStringLiteral("Programa Já Aberto"),
                  QStringLiteral("O usuário %1 já está com o programa aberto neste computador. Nesta janela, um "
                                 "lançamento que ficar sem confirmação do servidor só é conferido enquanto ela estiver "
                                 "aberta: prefira usar a outra.")
                      .arg(usuarioLogado ? usuarioLogado->usuario : QString()),
                  Caixa::Icone::Exclamacao);
}

bool ComandosLancamento::RetomaPendencias()
{
    if (!m_guardadas || !usuarioLogado)
        return false;
    const Pendencias p = m_guardadas->le(usuarioLogado->usuario, usuarioLogado->departamento.idDepartamento);
    if (p.salvamento && !m_pendente)
        m_pendente = SalvamentoPendente{*p.salvamento, camposDe(*p.salvamento), {}};
    if (p.alteracao && !m_alteracaoPendente)
        m_alteracaoPendente = SalvamentoPendente{*p.alteracao, camposDe(*p.alteracao), p.alteracaoAntes};
    if (p.exclusao > 0 && m_exclusaoIncerta <= 0)
        m_exclusaoIncerta = p.exclusao;
    return m_pendente || m_alteracaoPendente || m_exclusaoIncerta > 0;
}

void ComandosLancamento::ConferePendencias()
{
    conferePendente();
    confereAlteracaoPendente();
    confereExclusaoPendente();
}

bool ComandosLancamento::PodeSair()
{
    const bool salvo = conferePendente();
    const bool alterado = salvo && confereAlteracaoPendente();
    if (alterado && confereExclusaoPendente())
        return true;
    QString titulo;
    QString assunto;
    QString confira;
    if (!salvo) {
        titulo = QStringLiteral("Lançamento Não Confirmado");
        assunto = QStringLiteral("o lançamento \"%1\"").arg(m_pendente->registro.nome);
        confira = QStringLiteral("se foi salvo e, se não foi, inclua-o de novo.");
    } else if (!alterado) {
        titulo = QStringLiteral("Alteração Não Confirmada");
        assunto = QStringLiteral("a alteração do lançamento %1").arg(m_alteracaoPendente->registro.numeroFicha);
        confira = QStringLiteral("se foi salva e, se não foi, altere-o de novo.");
    } else {
        titulo = QStringLiteral("Exclusão Não Confirmada");
        assunto = QStringLiteral("a exclusão do lançamento %1").arg(m_exclusaoIncerta);
        confira = QStringLiteral("se foi excluído e, se não foi, exclua de novo; a cópia local dele fica até lá.");
    }
    // Kept on disk, it is settled at the user's next login on this computer;
    // otherwise the user has to check it.
    const QString texto =
        QStringLiteral("O servidor ainda não confirmou %1.").arg(assunto) +
        (m_pendenciasNoDisco ? QStringLiteral(" Se sair agora, o sistema confere quando você entrar de novo neste "
                                              "computador.")
                             : QStringLiteral(" Se sair agora, confira depois com \"Localizar Cadastro\" ") + confira);
    return Caixa::pergunta(titulo, texto + QStringLiteral(" Sair assim mesmo?"), Caixa::Icone::Exclamacao) ==
           Caixa::Resposta::Sim;
}

std::optional<QString> ComandosLancamento::requisita(const clsAgenda& registro, qint32 comando, qint32 esperado)
{
    ConferePendencias();
    return PedidosFicha::Envia(*m_canal, registro, comando, esperado);
}

bool ComandosLancamento::SalvaLancamento()
{
    const auto resposta = requisita(caixasetores(), Codigo::Salvar, Codigo::Salvo);
    if (!resposta)
        return false;
    const auto salvo = PedidosFicha::LeResposta(*resposta);
    if (!salvo)
        return false;
    m_salvamentoNovo = PedidosFicha::RegistraNumero(caixasetores(), salvo->numeroFicha);
    return true;
}

bool ComandosLancamento::SalvaComNumero()
{
    const auto resposta = requisita(caixasetores(), Codigo::SalvarComNumero, Codigo::SalvoComNumero);
    if (!resposta)
        return false;
    const auto salvo = PedidosFicha::LeResposta(*resposta);
    if (!salvo)
        return false;
    if (salvo->numeroFicha == caixasetores().numeroFicha) {
        Caixa::mostra(QStringLiteral("Duplicidade de Ficha"), QStringLiteral("Ficha já Exixtente. Não foi Salvo"),
                      Caixa::Icone::Informacao);
        LimpaCadastro();
        m_foco = QStringLiteral("txtNFicha");
        return true;
    }
    Caixa::mostra(QStringLiteral("SALVOU"), QStringLiteral("Registro de MEMBRO SALVO com sucesso"),
                  Caixa::Icone::Informacao);
    // The server stores it under a number of its own: the window shows the
    // entry as stored, under that number, not the one typed.
    caixasetores().numeroFicha = salvo->numeroFicha;
    m_campos.txtNFicha = QString::number(salvo->numeroFicha);
    m_foco = QStringLiteral("txtconta");
    return true;
}

bool ComandosLancamento::ExcluiLancamento()
{
    const qint32 numero = caixasetores().numeroFicha;
    // A delete whose reply was lost may have been carried out; asked again
    // the server would refuse it, and the local copy would keep the entry.
    bool excluido = false;
    if (numero > 0 && m_exclusaoIncerta == numero) {
        const std::optional<bool> existe = existeNoServidor(numero);
        if (!existe)
            return false;
        m_exclusaoIncerta = 0;
        guardaPendencias();
        excluido = !*existe;
    }
    Pendencias exclusao;
    exclusao.exclusao = numero;
    const bool feito = excluido || guardadoDurante(exclusao, [this] {
                           return requisita(caixasetores(), Codigo::Excluir, Codigo::Excluido).has_value();
                       });
    if (!feito) {
        const bool incerto = m_canal->desfechoDesconhecido();
        if (incerto)
            m_exclusaoIncerta = numero;
        guardaPendencias();
        if (incerto) {
            Caixa::mostra(QStringLiteral("Exclusão Não Confirmada"),
                          QStringLiteral("O servidor não confirmou se o lançamento %1 foi excluído. No próximo "
                                         "contato com o servidor o sistema confere e, se foi, retira também a cópia "
                                         "local.")
                              .arg(numero),
                          Caixa::Icone::Exclamacao);
        }
        return false;
    }
    // The local copy goes before the box, as a save's is written before it.
    if (m_copiaLocal)
        m_copiaLocal->ExcluiCopiaLocal(numero);
    guardaPendencias();
    Caixa::mostra(QStringLiteral("Excluiu"), QStringLiteral("Registro excluido com sucesso"), Caixa::Icone::Informacao);
    LimpaCadastro();
    return true;
}

std::optional<QString> ComandosLancamento::pedeBusca(const clsFiltroBusca& filtro)
{
    QString pedido;
    try {
        pedido = filtro.toPipeStringWithCommand(Codigo::Buscar);
    } catch (const ErroAplicacao& erro) {
        MostraErroAplicacao(erro);
        return std::nullopt;
    }
    return m_canal->requisita(pedido, {Codigo::Encontrados, Codigo::NadaEncontrado});
}

std::optional<QList<clsAgenda>> ComandosLancamento::leEncontrados(const QString& resposta)
{
    try {
        return clsAgenda::collectionFromPipeStringWithCommand(resposta);
    } catch (const ErroAplicacao& erro) {
        MostraErroAplicacao(erro);
        return std::nullopt;
    }
}

std::optional<QList<clsAgenda>> ComandosLancamento::busca(const clsFiltroBusca& filtro)
{
    const std::optional<QString> resposta = pedeBusca(filtro);
    if (!resposta)
        return std::nullopt;
    if (ObtemCodigoResposta(*resposta) != Codigo::Encontrados)
        return QList<clsAgenda>();
    return leEncontrados(*resposta);
}

std::optional<QList<clsAgenda>> ComandosLancamento::buscaNoServidor(qint32 numero)
{
    conferePendente();
    clsFiltroBusca filtro;
    filtro.numeroFicha = numero;
    std::optional<QList<clsAgenda>> encontrados = busca(filtro);
    if (encontrados)
        encontrados->removeIf([numero](const clsAgenda& r) { return r.numeroFicha != numero; });
    return encontrados;
}

std::optional<qint32> ComandosLancamento::procuraNoServidor(const clsAgenda& registro)
{
    // Its history and date narrow the search to a few entries; its capture
    // stamp, among the rest, tells it from another typed alike.
    clsFiltroBusca filtro;
    filtro.nome = registro.nome;
    filtro.dataInicial = registro.Data;
    filtro.dataFinal = registro.Data;
    filtro.departamento = registro.departamento;
    const std::optional<QList<clsAgenda>> encontrados = busca(filtro);
    if (!encontrados)
        return std::nullopt;
    for (const clsAgenda& r : *encontrados) {
        if (r.numeroFicha > 0 && mesmoConteudo(registro, r))
            return r.numeroFicha;
    }
    return 0;
}

std::optional<bool> ComandosLancamento::existeNoServidor(qint32 numero)
{
    const std::optional<QList<clsAgenda>> encontrados = buscaNoServidor(numero);
    if (!encontrados)
        return std::nullopt;
    return !encontrados->isEmpty();
}

std::optional<QList<clsAgenda>> ComandosLancamento::ConsultaNumeroFicha(const clsFiltroBusca& filtro)
{
    ConferePendencias();
    const std::optional<QString> resposta = pedeBusca(filtro);
    if (!resposta)
        return std::nullopt;
    if (ObtemCodigoResposta(*resposta) == Codigo::Encontrados)
        return leEncontrados(*resposta);
    Caixa::mostra(QStringLiteral("TramoOnLine"), QStringLiteral("Ficha Autorizada para Cadastro."),
                  Caixa::Icone::Informacao);
    m_campos.txtnficha2.clear();
    LimpaCadastro();
    return QList<clsAgenda>();
}
