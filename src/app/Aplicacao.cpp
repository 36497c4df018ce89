#include "app/Aplicacao.h"

#include "connection/ConexaoServidor.h"
#include "shell/windows/Frminicial.h"
#include "shell/core/Sessao.h"
#include "login/frmLogin.h"
#include "editor/frmPrincipal.h"
#include "localdb/BancoLocal.h"
#include "reports/frmRelatorio.h"
#include "search/DestinoLancamento.h"
#include "shell/core/Configuracao.h"
#include "shell/CursorDeEspera.h"
#include "shell/modGlobais.h"

#include <QApplication>

Aplicacao::Aplicacao(QObject* parent)
    : QObject(parent), m_banco(BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &m_motivoSemBanco)),
      m_conexao(new ConexaoServidor(this)), m_login(new frmLogin(m_conexao))
{
    Caixa::defineApresentadorPadrao(&m_caixas);
    defineEncerramento(&EncerraAplicacao);
    connect(m_conexao, &ConexaoServidor::aguardandoResposta, this, &MostraCursorDeEspera);
    connect(m_login, &frmLogin::loginAceito, this, &Aplicacao::entrega);
}

Aplicacao::~Aplicacao()
{
    // Most recent first; the login window last, as it holds the connection.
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

void Aplicacao::inicia()
{
    m_login->show();
}

void Aplicacao::entrega()
{
    // An editor left from an earlier session belongs to its user; it goes
    // without closing, as closing it would drop the new connection.
    delete m_editor.data();
    carregaEditor();

    if (m_shell)
        m_shell->Carrega();
    else
        m_shell = new Frminicial;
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
}

int Aplicacao::executa(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tesouraria"));
    QApplication::setOrganizationName(QStringLiteral("Tesouraria"));
    QApplication::setApplicationDisplayName(QStringLiteral("TramoOnline"));
    Configuracao::defineCaminhoPelosArgumentos(QApplication::arguments());

    Aplicacao aplicacao;
    aplicacao.inicia();
    return QApplication::exec();
}

void Aplicacao::aposLogoff()
{
    // Nobody is logged in: the shell must not offer the editor meanwhile.
    if (m_shell)
        m_shell->hide();
    if (m_login)
        m_login->MostraAposLogoff();
}
