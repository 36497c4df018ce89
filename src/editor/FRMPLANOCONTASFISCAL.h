#pragma once

#include "editor/ListagemPlanoContas.h"
#include "localdb/RegistrosReferencia.h"

#include <QWidget>

class ConsultasReferencia;
class QLineEdit;
class QPushButton;
class QTableWidget;

// " Plano de Contas": browses and searches the chart of accounts in a grid;
// a double-click on an account row hands it over (contaEscolhida) and
// closes the window. Opens listing "Ordem Conta". Modeless; deletes itself
// when closed. A database failure leaves the grid as it was, silently.
class FRMPLANOCONTASFISCAL : public QWidget
{
    Q_OBJECT

public:
    // `consultas` must outlive the window.
    explicit FRMPLANOCONTASFISCAL(const ConsultasReferencia& consultas, QWidget* dono = nullptr);

    // Fills the grid with a listing ("Pesquisar Agora" uses txtgerente).
    void lista(ListagemPlanoContas::Ordem ordem);

signals:
    void contaEscolhida(const ContaPlano& conta);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Grade2_DblClick(int linha);

    const ConsultasReferencia& m_consultas;
    bool m_centralizada = false;
    QLineEdit* txtgerente;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QTableWidget* Grade2;
};
