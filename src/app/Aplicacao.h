#pragma once

#include <QObject>
#include <QPointer>

class ConexaoServidor;
class Frminicial;
class frmLogin;
class frmPrincipal;

// The program's windows and how they hand over: the login window first;
// on an accepted login the entry editor is loaded hidden and the shell
// shown; a logoff from the editor brings the login window back.
class Aplicacao : public QObject
{
    Q_OBJECT

public:
    explicit Aplicacao(QObject* parent = nullptr);
    ~Aplicacao() override;

    // Shows the login window; its probes start at once.
    void inicia();

    frmLogin* login() const;
    Frminicial* shell() const;
    frmPrincipal* editor() const;

signals:
    // A new editor was loaded: the place to plug in the windows it opens.
    void editorCarregado(frmPrincipal* editor);

private:
    void entrega();
    void aposLogoff();
    // The editor of the session, loaded anew when the user had closed it.
    frmPrincipal* carregaEditor();

    ConexaoServidor* m_conexao;
    // Windows may be deleted by the orderly end; hence guarded pointers.
    QPointer<frmLogin> m_login;
    QPointer<frmPrincipal> m_editor;
    QPointer<Frminicial> m_shell;
};
