#pragma once

#include "reports/DocumentoRelatorio.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

// One page of a report document, painted on demand at a zoom factor.
class PaginaDocumento : public QWidget
{
    Q_OBJECT

public:
    explicit PaginaDocumento(const DocumentoRelatorio& documento, QWidget* pai = nullptr);

    void mostra(int pagina, qreal zoom);
    int pagina() const { return m_pagina; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    const DocumentoRelatorio& m_documento;
    int m_pagina = 0;
    qreal m_escala = 1; // screen pixels per point
};

// The preview window of a cash-book report: page navigation, zoom, print
// (printer dialog), save as PDF and save as CSV. Opens without blocking
// its owner; its title is the report's window title.
class frmVisualizaDocumento : public QDialog
{
    Q_OBJECT

public:
    explicit frmVisualizaDocumento(RelatorioMontado relatorio, QWidget* dono = nullptr);

    const DocumentoRelatorio& documento() const { return m_documento; }
    int paginaAtual() const;
    void vaiParaPagina(int indice);

    // The pages the print dialog asked for (from 0, both included; -1: to
    // the last): a range, the page shown (`atual`) or all.
    struct PaginasEscolhidas {
        int de = 0;
        int ate = -1;
    };
    static PaginasEscolhidas paginasEscolhidas(const QPrinter& printer, int atual);

    // What the buttons do after their file dialog; the outcome is told in
    // a message box.
    bool salvaPdf(const QString& arquivo);
    bool salvaCsv(const QString& arquivo);

private:
    static void confirmaSalvo(const QString& arquivo);
    void atualiza();
    void imprime();
    qreal zoom() const;

    DocumentoRelatorio m_documento;
    PaginaDocumento* m_pagina;
    QScrollArea* m_rolagem;
    QSpinBox* m_numeroPagina;
    QLabel* m_totalPaginas;
    QComboBox* m_zoom;
};
