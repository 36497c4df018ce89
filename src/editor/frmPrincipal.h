#pragma once

#include "connection/CanalConexao.h"
#include "editor/BuscaCongregacoes.h"
#include "editor/ComandosLancamento.h"
#include "editor/ConsultasLancamento.h"
#include "editor/FRMPLANOCONTASFISCAL.h"
#include "editor/FichaLancamento.h"
#include "protocol/clsAgenda.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>
#include <utility>

class BancoLocal;
class ConsultasReferencia;
class CopiaLocalNoBanco;
class ListaConsulta;
class ModeloLancamentosRecentes;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QModelIndex;
class QTableView;
class QToolButton;

// "Lançamento dos Livros de Congregação  - VERSÃO SETORIAL": the window in
// which entries are typed, saved, changed and deleted. Thin: the binding,
// capture and requests live in ComandosLancamento; this class mirrors its
// fields into widgets and runs its commands from the toolbar.
//
// Life cycle: the window deletes itself when it closes (Qt::WA_DeleteOnClose),
// so the next opening starts afresh; keep it in a QPointer. Closing with the
// title bar's close box asks "Deseja realmente encerrar o programa ?" and
// ends the program on Yes; closing from code (close(), "Sair", "Logoff",
// "Renovar Carteira", EncerraAplicacao) closes the server connection without
// asking.
//
// Toolbar keys (QAction and QToolButton object names, in this order):
// btnlimpa, btnIncluir, btnIncluir2, btnSalvar, btnLocalizar, btnExcluir,
// Relatorio, btnLocalizarcong, btnRelatorio, btnLogoff, btnSair.
// "Localizar Cadastro" (btnLocalizar), "Relatorio" (Relatorio) and "Renovar
// Carteira" (btnRelatorio) only emit a signal, as does the menu entry of the
// totals report (mnuTotais); they stay disabled until the code that answers
// them calls defineComandoDisponivel(key, true).
//
// The local database is handed over when the window loads. It feeds the account and congregation lists, the "Contas"
// browser (Command3), the local copy of saved entries and the recent-entries grid. When it cannot be opened the window
// still works against the server, and a line above the grid says why the local features are off.
//
// Recent entries: a double-click on a row (or Enter on it) puts its number
// into txtNFicha and opens the entry search dialog with that number.
//
// While a command or any request on the connection runs, the toolbar and
// the buttons are disabled and a second command is refused.
class frmPrincipal : public QMainWindow, private FichaLancamento
{
    Q_OBJECT

public:
    // `banco`: the program's local database, which must outlive the window;
    // nullptr when it could not be opened, `motivoSemBanco` saying why.
    explicit frmPrincipal(BancoLocal* banco, const QString& motivoSemBanco = QString(), QWidget* parent = nullptr);
    ~frmPrincipal() override;

    // The current record; setting it does not refresh the fields: call
    // AtualizaGUI() (or AtualizaGUI2()) afterwards.
    clsAgenda& caixasetores() { return m_comandos.caixasetores(); }
    void setCaixasetores(const clsAgenda& registro) { m_comandos.setCaixasetores(registro); }

    // Show the current record: base binding; after a save with a typed
    // number (keeps the number, book "caixasetores"); keeping the header
    // (congregation, dates and month as typed).
    void AtualizaGUI();
    void AtualizaGUI2();
    void AtualizaGUI3();

    // The time-out timer this window's requests and its dialogs hand to the
    // request cycle (disabled, 10000 ms until a wait sets it).
    QTimer* timerTimeOut() { return &m_timerTimeOut; }
    // The editor's requests, waiting with its time-out timer.
    CanalRequisicao* canal() { return &m_canal; }

    // For the application and the tests: the toolbar action of a key, the
    // availability of the signal-only commands, the plain command object
    // (its fields, the local-copy and account-lookup hooks), and the grid of
    // recent entries under the card (no model without the local database).
    QAction* acaoBarra(const QString& chave) const;
    void defineComandoDisponivel(const QString& chave, bool disponivel);
    ComandosLancamento& comandos() { return m_comandos; }
    QTableView* DBGrid1() const { return m_grade; }

    // Copies the widgets into comandos().campos() / shows comandos().campos().
    void leCampos();
    void mostraCampos();

    // The account lookup on the code now in txtconta, as when the user
    // chooses it (the entry search dialog runs it after a double-click).
    void ConsultaConta();
    // "Contas": the chart-of-accounts browser, modeless, one at a time.
    void AbrePlanoContas();
    FRMPLANOCONTASFISCAL* planoContas() const { return m_plano; }
    // Re-reads the recent-entries grid.
    void AtualizaListaRecentes();
    // The entry search dialog, modal, with the number filled in.
    void AbreLocalizarPorNumero(const QString& numeroFicha);

    // Empty while the local database is open; else why it is not.
    const QString& motivoSemBancoLocal() const { return m_motivoSemBanco; }

    // Where " Localizar Congregações" searches; by default the local
    // database. Ownership stays with the caller.
    void defineBuscaCongregacoes(BuscaCongregacoes* busca) { m_busca = busca; }

    // "Logoff": forgets the user, closes the connection and the window.
    void EfetuaLogoff();
    // "Renovar Carteira": closes the window, then asks for the renewal window.
    void AbreRenovacaoCarteira();

signals:
    // The user logged off: the login window must be shown again.
    void logoffEfetuado();
    // The editor has closed; the membership card renewal window should show.
    void renovarCarteiraSolicitada();
    // Show the cash-book reports window, modeless.
    void relatorioSolicitado();
    // Show the entry search dialog, modal and owned by this window.
    void localizarCadastroSolicitado();
    // Show the printed totals report dialog (menu "Relatórios").
    void totaisSolicitados();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    // What the toolbar's and the menu's commands do.
    void ligaBarra();
    // What the card's controls do.
    void ligaFicha(QWidget* ficha);
    void executa(void (ComandosLancamento::*comando)());
    void aplicaFoco(const QString& nomeControle);
    void atualizaHabilitacao();
    void fechaPorComando();
    void LocalizarIgrejas();
    void ligaBancoLocal(BancoLocal& banco);
    void desligaBancoLocal(const QString& motivo);
    bool ocupado() const;
    void aplicaEfeito(const ConsultasLancamento::Efeito& efeito);
    void consultaLista(ListaConsulta* lista);
    void consultaIgrejaDigitada();
    void consultaContaDigitada();
    // False when a request is under way, or a save left unconfirmed could
    // not be settled and the user chose to stay.
    bool podeSair();
    void executaPadrao();
    void tornaPadrao(bool command2);
    void VerificaSetor();
    void DBGrid1_DblClick(const QModelIndex& indice);
    void contaDoPlano(const ContaPlano& conta);

    QTimer m_timerTimeOut;
    CanalConexao m_canal;
    ComandosLancamento m_comandos;
    PendenciasGuardadas m_guardadas{PendenciasGuardadas::arquivoPadrao()};
    std::unique_ptr<BuscaCongregacoes> m_buscaPadrao;
    BuscaCongregacoes* m_busca = nullptr;

    // What lives on the local database.
    std::unique_ptr<ConsultasReferencia> m_referencia;
    std::unique_ptr<ModeloLancamentosRecentes> m_modelo;
    std::unique_ptr<CopiaLocalNoBanco> m_copiaLocal;
    ConsultasLancamento m_consultas;
    QString m_motivoSemBanco;
    QPointer<FRMPLANOCONTASFISCAL> m_plano;
    bool m_padraoCommand2 = false;
    // The box in whose completion list Enter was pressed: the choice it
    // makes counts as Enter in the box.
    ListaConsulta* m_enterNaLista = nullptr;

    bool m_emComando = false;
    bool m_fechandoPorComando = false;
    bool m_centralizada = false;
    QHash<QString, bool> m_disponivel;
    QList<QAction*> m_acoes;

    QLabel* m_painelUsuario = nullptr;
};
