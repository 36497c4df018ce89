#pragma once

#include "shell/ApresentadorQMessageBox.h"

#include <QObject>
#include <QPointer>

#include <memory>

class BancoLocal;
class ConexaoServidor;
class Frminicial;
class frmLogin;
class frmPrincipal;

// The program: builds its services (the message boxes, the server
// connection, the local database, opened once) and its windows, and wires
// every hand-over between them. The login window comes first; on an
// accepted login the entry editor is loaded hidden and the shell shown; the
// editor's search and totals commands open their dialogs; a logoff from the
// editor brings the login window back.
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
    // The local database of the run; nullptr when it could not be opened.
    BancoLocal* bancoLocal() const { return m_banco.get(); }

signals:
    // A new editor was loaded: the place to plug in the windows it opens.
    void editorCarregado(frmPrincipal* editor);

private:
    void entrega();
    void aposLogoff();
    // The editor of the session, loaded anew when the user had closed it.
    frmPrincipal* carregaEditor();
    // The dialogs the editor's signal-only commands open.
    void ligaDialogosDoEditor(frmPrincipal* editor);

    ApresentadorQMessageBox m_caixas;
    QString m_motivoSemBanco;
    std::unique_ptr<BancoLocal> m_banco;
    ConexaoServidor* m_conexao;
    // Windows may be deleted by the orderly end; hence guarded pointers.
    QPointer<frmLogin> m_login;
    QPointer<frmPrincipal> m_editor;
    QPointer<Frminicial> m_shell;
};
