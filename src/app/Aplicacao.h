#pragma once

#include "shell/ApresentadorQMessageBox.h"

#include <QObject>
#include <QPointer>

#include <memory>

class BancoLocal;
class BuscaCongregacoes;
class ConexaoServidor;
class Frminicial;
class frmLogin;
class frmPrincipal;
class frmrelatoriocaixa;
class frmprincipal2;

// The program: builds its services (the message boxes, the server
// connection, the local database, opened once) and its windows, and wires
// every hand-over between them. The login window comes first; on an
// accepted login the entry editor is loaded hidden and the shell shown; the
// editor's search and totals commands open their dialogs, its "Relatorio"
// the cash-book reports window over the local database; "Renovar
// Carteira" trades the editor for the card renewal window and its "Sair"
// trades back; a logoff from either brings the login window back.
class Aplicacao : public QObject
{
    Q_OBJECT

public:
    // The local database is the one the settings name.
    explicit Aplicacao(QObject* parent = nullptr);
    ~Aplicacao() override;

    // The whole run: the Qt application, its names, the settings file of the
    // command line, this object and the event loop.
    static int executa(int argc, char* argv[]);

    // Shows the login window; its probes start at once.
    void inicia();

    frmLogin* login() const;
    Frminicial* shell() const;
    frmPrincipal* editor() const;
    // The card renewal window, once the user has opened it this session.
    frmprincipal2* renovacao() const;
    // The local database of the run; nullptr when it could not be opened.
    BancoLocal* bancoLocal() const { return m_banco.get(); }

signals:
    // A new editor was loaded: the place to plug in the windows it opens.
    void editorCarregado(frmPrincipal* editor);

private:
    void entrega();
    void aposLogoff();
    // A new connection's login was refused: back to the login window.
    void aposSessaoRecusada();
    // The shell was closed: the run ends at once, a waiting request too.
    void encerraJa();
    // The editor of the session, loaded anew when the user had closed it.
    frmPrincipal* carregaEditor();
    // The dialogs the editor's signal-only commands open.
    void ligaDialogosDoEditor(frmPrincipal* editor);
    // The cash-book reports window of the editor, over the local database.
    frmrelatoriocaixa* abreRelatorioCaixa(frmPrincipal* editor);
    // "Renovar Carteira": the renewal window of the session (kept with its
    // record after "Sair"), loaded anew when there is none.
    void mostraRenovacao();
    void ligaRenovacao(frmprincipal2* renovacao);

    ApresentadorQMessageBox m_caixas;
    // The event loop level the session's windows were handed over at: a
    // deeper one is a dialog's loop running inside one of them.
    int m_nivelLacoSessao = 0;
    QString m_motivoSemBanco;
    std::unique_ptr<BancoLocal> m_banco;
    std::unique_ptr<BuscaCongregacoes> m_buscaCongregacoes; // over m_banco
    ConexaoServidor* m_conexao;
    // Windows may be deleted by the orderly end; hence guarded pointers.
    QPointer<frmLogin> m_login;
    QPointer<frmPrincipal> m_editor;
    QPointer<Frminicial> m_shell;
    QPointer<frmprincipal2> m_renovacao;
};
