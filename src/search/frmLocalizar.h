#pragma once

#include "protocol/clsAgenda.h"
#include "search/DestinoLancamento.h"
#include "search/DialogoComEspera.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Localizar": finds entries of the user's sector on the server by number,
// history text and date range, lists them one line each, and hands the
// chosen one to the entry editor (DestinoLancamento).
class frmLocalizar : public DialogoComEspera
{
    Q_OBJECT

public:
    explicit frmLocalizar(DestinoLancamento destino, QWidget* dono = nullptr);

    // Shows a new dialog modal, owned and centred by `dono`, with the entry
    // number filled in when given (the recent-entries grid does that), and
    // returns when it closes; the next opening starts afresh.
    static void abre(const DestinoLancamento& destino, QWidget* dono, const QString& numeroFicha = QString());

    // The entries of the last search: nothing before the first search and
    // after a failed one; empty after "Nenhum Registro".
    const std::optional<QList<clsAgenda>>& resultadoBusca() const { return m_resultadoBusca; }

private:
    void btnLocalizar_Click();
    void btnOk_Click();
    void lstResultados_DblClick();

    bool carregaSelecionado();
    void AtualizaListaResultados();
    void defineOcupado(bool ocupado);

    DestinoLancamento m_destino;
    std::optional<QList<clsAgenda>> m_resultadoBusca;

    QLineEdit* txtNFicha;
    QLabel* lblNFichaErro;
    QLineEdit* txtNome;
    QLineEdit* txtDataInicial;
    QLineEdit* txtDataFinal;
    QLabel* lblDataInicialErro;
    QLabel* lblDataFinalErro;
    QPushButton* btnLocalizar;
    QListWidget* lstResultados;
    QPushButton* btnCancelar;
    QPushButton* btnOk;
};
