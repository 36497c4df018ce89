#include "Aplicacao.h"

#include "ConexaoServidor.h"
#include "Frminicial.h"
#include "Sessao.h"
#include "frmLogin.h"
#include "frmPrincipal.h"

Aplicacao::Aplicacao(QObject* parent)
    : QObject(parent), m_conexao(new ConexaoServidor(this)), m_login(new frmLogin(m_conexao))
{
    connect(m_login, &frmLogin::loginAceito, this, &Aplicacao::entrega);
}

Aplicacao::~Aplicacao()
{
    // Most recent first; the login window last, as it holds the connection.
    delete m_editor.data();
    delete m_shell.data();
    delete m_login.data();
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
        m_editor = new frmPrincipal;
        connect(m_editor, &frmPrincipal::logoffEfetuado, this, &Aplicacao::aposLogoff);
        emit editorCarregado(m_editor);
    }
    return m_editor;
}

void Aplicacao::aposLogoff()
{
    // Nobody is logged in: the shell must not offer the editor meanwhile.
    if (m_shell)
        m_shell->hide();
    if (m_login)
        m_login->MostraAposLogoff();
}
