#pragma once

#include "reports/SessaoRelatorioCaixa.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QPoint>

#include <functional>
#include <optional>

class BancoLocal;
class ListaRecarregavel;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmVisualizaDocumento;

// " Relatorio Caixa": the cash-book reports. The visible area holds the
// period, the congregation chooser and the two ledger books; the button
// "Mais relatórios" opens a second panel with the account, group and
// worker choosers and every other report command. Each command follows the
// launch steps of SessaoRelatorioCaixa; reports open in a preview window
// that does not block this one, except the one that prints directly.
class frmrelatoriocaixa : public QDialog
{
    Q_OBJECT

public:
    // The settings from the settings file.
    static AjustesRelatorioCaixa ajustesDaConfiguracao();

    // `banco` must outlive the window.
    frmrelatoriocaixa(BancoLocal& banco, AjustesRelatorioCaixa ajustes, QWidget* dono = nullptr);
    ~frmrelatoriocaixa() override;

    // Runs a command by its control name ("Command1", "Option2", ...), as
    // its button does.
    void executa(const QString& controle);

    SessaoRelatorioCaixa& sessao() { return m_sessao; }
    // The preview windows opened so far and still open.
    QList<frmVisualizaDocumento*> visualizacoes() const;

    // Where the report that prints directly goes; by default the default
    // printer (tests put something else here).
    void defineImpressaoDireta(std::function<void(const RelatorioMontado&)> imprime);

signals:
    void relatorioAberto(frmVisualizaDocumento* visualizacao);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void montaAreaVisivel();
    void montaPainel();
    void clique(const QString& controle);
    void atendido(const QString& controle);
    // Opens or closes the panel: beside the visible area, or under it when
    // beside would not fit the screen; the window is then moved back inside
    // the screen, and back where it was when the panel closes.
    void mostraPainel(bool mostrar);
    QPushButton* comando(const QString& controle, const QString& legenda, QWidget* pai);
    QRadioButton* opcao(const QString& controle, const QString& legenda, QWidget* pai);
    // Saves the period boxes into the Periodo row; while the user types it
    // waits only briefly for another program's lock.
    void guardaPeriodo(bool digitando);
    void escolheCongregacao(const QString& nome);
    void escolheConta(const QString& descricao);
    void escolheGrupo(const QString& grupo);
    void escolheObreiro(const QString& nome);
    void etiqueta();
    void mostraCampos();
    void focaliza(ComandosRelatorio::Foco foco);

    BancoLocal& m_banco;
    SessaoRelatorioCaixa m_sessao;
    std::function<void(const RelatorioMontado&)> m_impressaoDireta;

    QLineEdit* txtdatade = nullptr;
    QLineEdit* txtdataate = nullptr;
    ListaRecarregavel* txtnomecomp = nullptr;
    QLineEdit* txtcodsetor = nullptr;
    QLineEdit* txtsetor = nullptr;
    QWidget* m_areaVisivel = nullptr;
    QPushButton* btnMais = nullptr;
    QGroupBox* painel = nullptr;
    ListaRecarregavel* txtdescricao2 = nullptr;
    QLineEdit* txtconta = nullptr;
    ListaRecarregavel* txtgrupo = nullptr;
    QLineEdit* txtcodgrupo = nullptr;
    ListaRecarregavel* txtnome2 = nullptr;
    QLineEdit* txtficha3 = nullptr;
    QRadioButton* Option1 = nullptr;

    // The last report opened or printed, and since when: a double click on
    // its button asks for it twice.
    QString m_ultimoPedido;
    QElapsedTimer m_desdeUltimoPedido;

    // Where opening the panel moved the window from and to.
    struct Volta {
        QPoint paraOnde;
        QPoint deOnde;
    };
    std::optional<Volta> m_volta;
};
