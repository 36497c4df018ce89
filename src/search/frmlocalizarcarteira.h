#pragma once

#include "search/DestinoCarteira.h"
#include "search/DialogoComEspera.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// " Localiza Membros": finds members of the user's sector on the server by
// number and name and loads them into the renewal window's cards. The upper
// list ("Localizar_01") feeds the left card (double-click), the lower list
// ("Localizar_02", the default button) the right card (a single click).
// Each list keeps the members that filled it, so a choice in either list
// loads exactly the member its line shows, whichever search ran last.
class frmlocalizarcarteira : public DialogoComEspera
{
    Q_OBJECT

public:
    explicit frmlocalizarcarteira(DestinoCarteira destino, QWidget* dono = nullptr);

    // Shows a new dialog modal, owned by `dono`, and returns when it closes;
    // the next opening starts afresh.
    static void abre(const DestinoCarteira& destino, QWidget* dono);

    // The members of the last search with either button: nothing before the
    // first search and after a failed one; empty after "Nenhum Registro".
    const std::optional<QList<clsAgenda>>& resultadoBusca() const { return m_resultadoBusca; }

private:
    void btnLocalizar_Click();
    void btnLocalizar2_Click();
    void btnOk_Click();
    void lstResultados_DblClick();
    void lstResultados2_Click();

    // Validates the boxes and sends the search; false when it was refused
    // before sending.
    bool BuscaRegistros();
    void AtualizaListaResultados();
    void AtualizaListaResultados2();
    // The "OK" checks on one list; the chosen member when they pass.
    std::optional<clsAgenda> escolhido(QListWidget* lista, const std::optional<QList<clsAgenda>>& registros);
    bool CarregaCarteira();
    void CarregaCarteira2();
    void defineOcupado(bool ocupado);

    DestinoCarteira m_destino;
    std::optional<QList<clsAgenda>> m_resultadoBusca;
    std::optional<QList<clsAgenda>> m_lista1; // what fills lstResultados
    std::optional<QList<clsAgenda>> m_lista2; // what fills lstResultados2
    bool m_preenchendo = false;

    QLineEdit* txtNFicha;
    QLineEdit* txtNome;
    QLineEdit* txtDataInicial;
    QLineEdit* txtDataFinal;
    QLabel* lblDataInicialErro;
    QLabel* lblDataFinalErro;
    QListWidget* lstResultados;
    QPushButton* btnLocalizar;
    QListWidget* lstResultados2;
    QPushButton* btnLocalizar2;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
};
