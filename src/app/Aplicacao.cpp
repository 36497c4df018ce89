#include "app/Aplicacao.h"

#include "connection/ConexaoServidor.h"
#include "editor/BuscaCongregacoesLocal.h"
#include "editor/frmPrincipal.h"
#include "localdb/BancoLocal.h"
#include "login/frmLogin.h"
#include "renewal/frmprincipal2.h"
#include "reports/frmRelatorio.h"
#include "reports/frmrelatoriocaixa.h"
#include "search/DestinoLancamento.h"
#include "search/frmLocalizar.h"
#include "shell/ConvencoesTeclado.h"
#include "shell/CursorDeEspera.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Sessao.h"
#include "shell/core/TraducoesQt.h"
#include "shell/modGlobais.h"
#include "shell/windows/Frminicial.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <csignal>

Aplicacao::Aplicacao(QObject* parent)
    : QObject(parent), m_banco(BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &m_motivoSemBanco)),
      m_conexao(new ConexaoServidor(this)), m_login(new frmLogin(m_conexao))
{
    if (m_banco)
        m_buscaCongregacoes = std::make_unique<BuscaCongregacoesLocal>(*m_banco);
    Caixa::defineApresentadorPadrao(&m_caixas);
    defineEncerramento(&EncerraAplicacao);
    connect(m_conexao, &ConexaoServidor::aguardandoResposta, this, &MostraCursorDeEspera);
    connect(m_login, &frmLogin::loginAceito, this, &Aplicacao::entrega);
    // Queued: the request that met the refusal ends before its window goes.
    connect(m_conexao, &ConexaoServidor::sessaoRecusada, this, &Aplicacao::aposSessaoRecusada, Qt::QueuedConnection);
}

Aplicacao::~Aplicacao()
{
    // Most recent first; the login window last, as it holds the connection.
    delete m_renovacao.data();
    delete m_editor.data();
    delete m_shell.data();
    delete m_login.data();
    defineEncerramento(nullptr);
    Caixa::defineApresentadorPadrao(nullptr);
}

frmLogin* Aplicacao::login() const
{
    return m_login;
}

Frminicial* Aplicacao::shell() const
{
    return m_shell;
}

frmPrincipal* Aplicacao::editor() const
{
    return m_editor;
}

frmprincipal2* Aplicacao::renovacao() const
{
    return m_renovacao;
}

void Aplicacao::inicia()
{
    m_login->show();
}

void Aplicacao::entrega()
{
    // An editor left from an earlier session belongs to its user; it goes
    // without closing, as closing it would drop the new connection.
    delete m_editor.data();
    delete m_renovacao.data();
    m_nivelLacoSessao = QThread::currentThread()->loopLevel();
    carregaEditor();

    if (m_shell) {
        m_shell->Carrega();
    } else {
        m_shell = new Frminicial;
        connect(m_shell, &Frminicial::programaEncerrando, this, &Aplicacao::encerraJa);
    }
    m_shell->defineEditor([this]() -> QWidget* { return carregaEditor(); });
    m_shell->show();
}

frmPrincipal* Aplicacao::carregaEditor()
{
    if (!usuarioLogado)
        return nullptr;
    if (!m_editor) {
        m_editor = new frmPrincipal(m_banco.get(), m_motivoSemBanco);
        connect(m_editor, &frmPrincipal::logoffEfetuado, this, &Aplicacao::aposLogoff);
        ligaDialogosDoEditor(m_editor);
        emit editorCarregado(m_editor);
    }
    return m_editor;
}

void Aplicacao::ligaDialogosDoEditor(frmPrincipal* editor)
{
    // The toolbar's search opens the same dialog as a double-click on a
    // recent entry, which looks the chosen entry's account up afterwards.
    connect(editor, &frmPrincipal::localizarCadastroSolicitado, editor,
            [editor] { editor->AbreLocalizarPorNumero(QString()); });
    editor->defineComandoDisponivel(QStringLiteral("btnLocalizar"), true);
    connect(editor, &frmPrincipal::totaisSolicitados, editor,
            [editor] { frmRelatorio::abre(DestinoLancamento::daJanela(editor), editor); });
    editor->defineComandoDisponivel(QStringLiteral("mnuTotais"), true);
    // The cash-book reports run over the local database: without it the
    // command stays off, as the editor's other local features do.
    if (m_banco) {
        connect(editor, &frmPrincipal::relatorioSolicitado, editor, [this, editor] { abreRelatorioCaixa(editor); });
        editor->defineComandoDisponivel(QStringLiteral("Relatorio"), true);
    }
    // The editor has closed itself when it asks for the renewal window.
    connect(editor, &frmPrincipal::renovarCarteiraSolicitada, this, &Aplicacao::mostraRenovacao);
    editor->defineComandoDisponivel(QStringLiteral("btnRelatorio"), true);
}

frmrelatoriocaixa* Aplicacao::abreRelatorioCaixa(frmPrincipal* editor)
{
    // One window per editor, brought forward when asked again; it goes with
    // the editor that owns it.
    auto* janela = editor->findChild<frmrelatoriocaixa*>(QString(), Qt::FindDirectChildrenOnly);
    if (!janela) {
        janela = new frmrelatoriocaixa(*m_banco, frmrelatoriocaixa::ajustesDaConfiguracao(), editor);
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela;
}

void Aplicacao::mostraRenovacao()
{
    if (!usuarioLogado)
        return;
    if (m_renovacao) {
        m_renovacao->Carrega();
    } else {
        m_renovacao = new frmprincipal2;
        ligaRenovacao(m_renovacao);
    }
    m_renovacao->show();
    m_renovacao->raise();
    m_renovacao->activateWindow();
}

void Aplicacao::ligaRenovacao(frmprincipal2* renovacao)
{
    renovacao->defineBuscaCongregacoes(m_buscaCongregacoes.get());
    connect(renovacao, &frmprincipal2::sairSolicitado, this, [this] {
        if (QWidget* editor = carregaEditor())
            editor->show();
    });
    connect(renovacao, &frmprincipal2::logoffEfetuado, this, &Aplicacao::aposLogoff);
    // The entry search hands its choice to the entry editor, loaded hidden
    // when the renewal window replaced it; the dialog belongs to the
    // renewal window.
    connect(renovacao, &frmprincipal2::localizarCadastroSolicitado, renovacao, [this, renovacao] {
        frmPrincipal* editor = carregaEditor();
        if (!editor)
            return;
        const QPointer<frmPrincipal> vivo(editor);
        frmLocalizar::abre(DestinoLancamento::daJanela(editor,
                                                       [vivo] {
                                                           if (vivo)
                                                               vivo->ConsultaConta();
                                                       }),
                           renovacao);
    });
    // Closed from code, the editor asks nothing and closes the connection,
    // which the member search then opens again.
    connect(renovacao, &frmprincipal2::descarregarEditorSolicitado, this, [this] {
        if (m_editor)
            m_editor->close();
    });
}

int Aplicacao::executa(int argc, char* argv[])
{
    // A label printer's pipe whose reader went away is a failed write with
    // a message, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    PreparaFormatosBrasileiros();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tesouraria"));
    QApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    // No display name: the desktop would add it to every window title, and
    // the titles are the windows' own texts.
    CarregaTraducoesQt(app);
    ConvencoesTeclado::instala(&app);
    Configuracao::defineCaminhoPelosArgumentos(QApplication::arguments());

    Aplicacao aplicacao;
    aplicacao.inicia();
    return QApplication::exec();
}

void Aplicacao::encerraJa()
{
    // A request waiting for its reply ends now, without its boxes.
    m_caixas.silencia();
    m_conexao->EncerraConexaoNoServidor();
}

void Aplicacao::aposSessaoRecusada()
{
    // A dialog open over a window (a search, a report) runs a loop of its
    // own inside that window's code: the window may go only once the loop
    // has ended. Close the dialogs first and come back afterwards.
    if (QThread::currentThread()->loopLevel() > m_nivelLacoSessao) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialogo = qobject_cast<QDialog*>(modal))
                dialogo->reject();
            else
                modal->close();
        }
        QTimer::singleShot(20, this, &Aplicacao::aposSessaoRecusada);
        return;
    }
    if (m_renovacao)
        m_renovacao->EfetuaLogoff();
    if (m_editor)
        m_editor->EfetuaLogoff();
    else
        aposLogoff();
}

void Aplicacao::aposLogoff()
{
    usuarioLogado.reset();
    m_conexao->esqueceSessao();
    // Nobody is logged in: the shell must not offer the editor meanwhile.
    if (m_shell)
        m_shell->hide();
    if (m_login)
        m_login->MostraAposLogoff();
}
