#pragma once

#include "reports/RelatorioMontado.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QSizeF>

class QPainter;
class QPagedPaintDevice;

// A report laid out on pages: a header on every page (title, heading lines,
// column headings), one line per row, the footer lines after the grand
// total, and "Página n de m" at the foot. A report with summed columns
// over several pages carries its running totals: "A transportar" closes
// each page but the last, "Transporte" opens each page but the first. A
// group that goes on to another page has its heading repeated there with
// "(continuação)"; a group's heading never ends a page, and a total never
// opens one without a row it sums.
// Everything is measured in points; one row is one line (long texts are
// cut with "…", never wrapped; amounts are never cut, their columns widen
// to the widest), so laying out 50,000 rows costs a measure per column and
// any page can be painted on its own.
class DocumentoRelatorio
{
public:
    // `pagina`: the printable area in points; empty: A4 with 10 mm margins
    // in the report's orientation.
    explicit DocumentoRelatorio(RelatorioMontado relatorio, QSizeF pagina = {},
                                QDateTime emissao = QDateTime::currentDateTime());

    // An A4 page with 10 mm margins, and its printable area in points.
    static QPageLayout layoutA4(bool paisagem);
    static QSizeF areaA4(bool paisagem);

    const RelatorioMontado& relatorio() const { return m_relatorio; }
    QSizeF tamanhoPagina() const { return m_pagina; }
    int paginas() const { return static_cast<int>(m_inicioPagina.size()); }

    // Paints page `indice` (from 0) with the painter's origin at the top
    // left of the printable area and one unit per point.
    void desenhaPagina(QPainter& painter, int indice) const;

    // Pages `de` to `ate` (from 0, both included; -1: to the last) on a
    // printer or PDF writer already set up; the painter is scaled from
    // points to the device's resolution. Throws ErroAplicacao.
    void imprime(QPagedPaintDevice& dispositivo, int de = 0, int ate = -1) const;
    // A4 PDF with the report's title as the document title and real text.
    // Throws ErroAplicacao.
    void salvaPdf(const QString& arquivo) const;

private:
    void pagina();
    // Widens the number columns to their widest amount, totals included.
    void larguraDosNumeros();
    void somaTransportes();
    void gruposQueContinuam();
    qreal alturaCabecalho() const;
    // A totals line: the label, then each summed column's amount.
    QStringList linhaDeTransporte(const QString& rotulo, const QList<qint64>& centavos) const;

    RelatorioMontado m_relatorio;
    QSizeF m_pagina;
    QDateTime m_emissao;
    QFont m_fonte;
    QFont m_negrito;
    QFont m_titulo;
    QList<qreal> m_larguras;
    QList<qsizetype> m_inicioPagina; // first line of each page
    // Per page, the summed columns' totals of the detail rows before it
    // (in cents); empty when the report carries no totals.
    QList<QList<qint64>> m_transporte;
    // Per page, the heading of the group it goes on with; empty when the
    // page opens none.
    QStringList m_grupoContinuado;
};
