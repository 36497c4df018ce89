#pragma once

#include "connection/CanalConexao.h"

#include <QWidget>

class AreaClicavel;
class ConexaoServidor;
class QLabel;
class QLineEdit;
class QTimer;
class SondagemServidor;

// The first window: finds a reachable server, logs the user in and hands
// over to the shell (loginAceito). It stays alive, hidden, for the whole
// run: the connection of every window is its connection.
class frmLogin : public QWidget
{
    Q_OBJECT

public:
    // `conexao`: the program's connection, which must outlive the window.
    explicit frmLogin(ConexaoServidor* conexao, QWidget* parent = nullptr);
    ~frmLogin() override;

    // The connection routines every window uses.
    void ConectaNoServidor();
    void EncerraConexaoNoServidor();
    ConexaoServidor* conexao() const { return m_conexao; }
    QTimer* timerTimeOut() const { return m_timerTimeOut; }
    SondagemServidor* sondagem() const { return m_sondagem; }

    // The login command (Enter in either box, or the login picture).
    void EfetuaLogin();
    // The help desk window, modal.
    void MostraAjuda();
    // The web site of the settings, in the browser.
    void AbreSiteInternet();

    // Tells a user back at the login window after a logoff: the password
    // of the previous session is gone.
    void MostraAposLogoff();

signals:
    // An accepted login: usuarioLogado is set. The receiver loads the editor
    // and shows the shell; the window hides itself afterwards.
    void loginAceito();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void marcaOnLine();

    ConexaoServidor* m_conexao;
    QTimer* m_timerTimeOut;
    CanalConexao m_canal;
    SondagemServidor* m_sondagem;
    QLabel* m_Label2;
    QLineEdit* m_txtUsuario;
    QLineEdit* m_txtSenha;
    AreaClicavel* m_Image2;
    AreaClicavel* m_Image3;
    AreaClicavel* m_Image5;
    bool m_logando = false;
    bool m_centralizada = false;
};
