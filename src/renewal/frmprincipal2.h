#pragma once

#include "connection/CanalConexao.h"
#include "renewal/ComandosCarteira.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class BuscaCongregacoes;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;

// " Renovação de Carteira de Membro": two membership cards side by side,
// printed in one go, and the member file behind the left card kept on the
// server. Thin: binding, capture and requests live in ComandosCarteira; this
// class mirrors its boxes into widgets and runs its commands.
//
// The left card and the member file carried behind it show the current
// record (caixasetores()); the right card has a record of its own, loaded
// by the member search dialog, which is never saved.
//
// Life cycle: "Sair" hides the window and keeps it and its record for the
// next opening; "Logoff" deletes it (keep it in a QPointer). Closing it in
// any other way (Alt+F4) asks "Deseja realmente encerrar o programa ?" and
// ends the program on Yes. Every unload closes the server connection.
//
// Toolbar keys (QAction and QToolButton object names, in this order):
// btnlimpa, Membros, BtnImprimi, btnIncluir, btnSalvar, btnLocalizar,
// btnExcluir, btnLocalizarcong, btnRelatorio, btnLogoff, btnSair.
// "Localizar Cadastro" (btnLocalizar) only emits a signal; "Localizar
// Igrejas" stays disabled until defineBuscaCongregacoes() gives it a search.
class frmprincipal2 : public QWidget
{
    Q_OBJECT

public:
    explicit frmprincipal2(QWidget* parent = nullptr);
    ~frmprincipal2() override;

    // The left card's record; setting it does not refresh the boxes: call
    // AtualizaGUI() afterwards.
    clsAgenda& caixasetores() { return m_comandos.caixasetores(); }
    void setCaixasetores(const clsAgenda& registro) { m_comandos.setCaixasetores(registro); }
    // The left card and the carried boxes from caixasetores().
    void AtualizaGUI();
    // What loading the window does, again when it is shown after "Sair":
    // the binding, the user line and the moment of the capture.
    void Carrega();
    // The member becomes the right card's record and shows there only.
    void CarregaCarteiraDireita(const clsAgenda& registro);

    QTimer* timerTimeOut() { return &m_timerTimeOut; }
    // The channel its requests and its dialogs go through.
    CanalRequisicao* canal() { return &m_canal; }
    QAction* acaoBarra(const QString& chave) const;
    ComandosCarteira& comandos() { return m_comandos; }
    QFrame* frameFicha() const { return m_frameFicha; }

    // Copies the widgets into comandos() / shows comandos().
    void leCampos();
    void mostraCampos();

    // "Imprimir": a preview of the card frame, from which it is printed on
    // the default printer or saved as PDF; the window is as high as the card
    // frame meanwhile and gets its height back whatever happens.
    void ImprimeCarteiras();
    // "Renovar Carteira": the member search dialog, modal.
    void AbreLocalizarCarteira();
    // "Localizar Igrejas": the chosen congregation goes on the left card.
    void LocalizarIgrejas();
    // Where " Localizar Congregações" searches (the local database); the
    // caller keeps ownership. nullptr disables the command.
    void defineBuscaCongregacoes(BuscaCongregacoes* busca);
    // "Sair" and "Logoff".
    void Sair();
    void EfetuaLogoff();

signals:
    // "Sair": the entry editor should show again.
    void sairSolicitado();
    // The user logged off: the login window must be shown again.
    void logoffEfetuado();
    // "Localizar Cadastro": the entry search dialog, modal, owned by this
    // window, handing its choice to the entry editor.
    void localizarCadastroSolicitado();
    // The upper member search unloads the entry editor first.
    void descarregarEditorSolicitado();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    using CampoTexto = QString CamposCarteira::*;
    void montaCartoes();
    void montaCarregados();
    void montaBarra();
    void montaStatus();
    void executa(void (ComandosCarteira::*comando)());
    void atualizaRelogio();
    bool ocupado() const;

    QTimer m_timerTimeOut;
    CanalConexao m_canal;
    ComandosCarteira m_comandos;
    bool m_emComando = false;
    bool m_fechandoPorComando = false;
    bool m_centralizada = false;
    BuscaCongregacoes* m_busca = nullptr;

    QFrame* m_frameFicha = nullptr;
    QWidget* m_carregados = nullptr; // the carried boxes, never shown
    QToolBar* m_barra = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_painelUsuario = nullptr;
    QLabel* m_painelData = nullptr;
    QLabel* m_painelHora = nullptr;
    QLabel* m_txtregistro = nullptr;
    QLabel* m_lblDataErro = nullptr;
    QLabel* m_lblValorErro = nullptr;
    QTimer m_relogio;
    QList<std::pair<QLineEdit*, CampoTexto>> m_caixas;
    QList<std::pair<QLineEdit*, QString CartaoDireito::*>> m_caixasDireitas;
    QList<QAction*> m_acoes;
};
