#pragma once

#include "editor/CamposLancamento.h"

#include <QList>

#include <array>
#include <utility>

class ListaConsulta;
class QAction;
class QMainWindow;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

// The form of the entry editor, laid out as the original one: the toolbar,
// the card of fields and the recent-entries grid. It only builds the controls and keeps
// them under their original names; the window says what they do.
class FichaLancamento
{
protected:
    // The fields from the controls, and the controls from the fields (the
    // error labels included).
    void leFicha(CamposLancamento& campos) const;
    void mostraFicha(const CamposLancamento& campos);

    // The toolbar (keys btnlimpa ... btnSair, in this order) and the menu
    // "Relatórios" (mnuTotais); returns their actions.
    QList<QAction*> montaBarra(QMainWindow* janela);
    // The card: number, dates, account, congregation, history and values,
    // the clearing and the free-number check.
    QWidget* montaFicha(QWidget* janela);
    // "Lançamentos recentes": the grid and the line that says why the local
    // features are off.
    QWidget* montaRecentes(QWidget* janela);

    QLineEdit* txtNFicha = nullptr;
    QLabel* lblNFichaErro = nullptr;
    QLabel* txtregistro = nullptr;
    QLineEdit* txtDepartamento = nullptr;
    QLineEdit* txtdataadmissao = nullptr;
    QLineEdit* txtvalidade = nullptr;
    QLineEdit* txtnascido = nullptr;
    ListaConsulta* txtconta = nullptr;
    ListaConsulta* txtdescricao2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label14 = nullptr;
    ListaConsulta* txtIGREJA = nullptr;
    QLineEdit* txtcodcong = nullptr;
    QLineEdit* txtcidadecong = nullptr;
    QLineEdit* txtsetor = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtn = nullptr;
    QLineEdit* txtbairro = nullptr;
    QToolButton* Command7 = nullptr;
    QPushButton* btnLimparFormulario = nullptr;
    QLineEdit* txtnficha2 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblNFicha2Erro = nullptr;
    QLabel* lblDataErro = nullptr;
    QLabel* lblValorErro = nullptr;
    QTableView* m_grade = nullptr;
    QLabel* lblBancoLocal = nullptr;

private:
    // What the window shows of its record: text box, field.
    using CampoTexto = QString CamposLancamento::*;
    std::array<std::pair<QLineEdit*, CampoTexto>, 12> caixasDeTexto() const;
};
