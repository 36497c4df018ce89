#pragma once

#include "search/DestinoLancamento.h"
#include "search/DialogoComEspera.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Relatório": the entries of the user's sector in a date range, fetched
// from the server, shown as they will print, and printed with their total
// on the default printer. Stays open for another range until "Fechar".
class frmRelatorio : public DialogoComEspera
{
    Q_OBJECT

public:
    // Reads the sector and the request channel from the entry editor.
    explicit frmRelatorio(DestinoLancamento editor, QWidget* dono = nullptr);

    // Shows a new dialog modal, owned and centred by `dono`; returns when it
    // closes.
    static void abre(const DestinoLancamento& editor, QWidget* dono);

    // The preview step between fetching and printing; by default the
    // "Visualizar Relatório" window. Returns true to print. Replaceable so
    // that the whole path can run unattended.
    using Visualizacao = std::function<bool(const QString& texto, QWidget* dono)>;
    void defineVisualizacao(Visualizacao visualizacao) { m_visualizacao = std::move(visualizacao); }

private:
    void btnOk_Click();
    void defineOcupado(bool ocupado);

    DestinoLancamento m_editor;
    Visualizacao m_visualizacao;

    QLineEdit* txtDataInicial;
    QLineEdit* txtDataFinal;
    QLabel* lblDataInicialErro;
    QLabel* lblDataFinalErro;
    QPushButton* btnFechar;
    QPushButton* btnOk;
};
