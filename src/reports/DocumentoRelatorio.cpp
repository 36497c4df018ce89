/*
 * Lays out an assembled report on fixed-size pages measured in points and paints any single page
 * on demand. The constructor splits the page width among the columns by their relative widths,
 * then pagina decides where each page starts and fills the per-page carried totals and
 * continued-group headings when they apply. Only then does larguraDosNumeros widen the number
 * columns, because it also measures those carried totals. desenhaPagina reads these per-page lists
 * to paint one page; imprime scales points to a paged device and calls it page by page, and
 * salvaPdf wraps imprime in a write that leaves the whole file or none.
 */
#include "reports/DocumentoRelatorio.h"

#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/GravacaoInteira.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace
{

// Heights in points: the page breaks in pagina and the drawing in desenhaPagina both step by these
// same amounts, so changing one changes both.
constexpr qreal alturaLinha = 11.0;
constexpr qreal alturaTitulo = 18.0;
constexpr qreal alturaRodapePagina = 14.0;
constexpr qreal margemMm = 10.0;
constexpr qreal espacoCelula = 3.0;

// setPixelSize takes an int, so a fractional size would be truncated; the sizes used here are 8
// and 13.
QFont fonteBase(qreal pixels, bool negrito)
{
    // Pixel sizes: the painter's units are points, so text scales with it
    // on every device.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(negrito);
    return f;
}

// The baseline that centres a line of this font in a row.
qreal linhaDeBase(const QFontMetricsF& medida)
{
    // Centres the glyph box from ascent above to descent below the baseline in an 11-point row:
    // with ascent 7.4 and descent 1.8 the baseline lands at (11 + 7.4 - 1.8) / 2 = 8.3.
    return (alturaLinha + medida.ascent() - medida.descent()) / 2;
}

bool ehTotal(const LinhaRelatorio& l)
{
    return l.tipo == LinhaRelatorio::Tipo::TotalGrupo || l.tipo == LinhaRelatorio::Tipo::TotalGeral;
}

bool alinhaDireita(DefinicaoRelatorio::Formato f)
{
    return f == DefinicaoRelatorio::Formato::Valor || f == DefinicaoRelatorio::Formato::Inteiro;
}

ErroAplicacao falhaImpressao()
{
    return ErroAplicacao(QStringLiteral("DocumentoRelatorio"), QStringLiteral("Erro ao realizar impressão"));
}

} // namespace

// Widths share the page in proportion: relative widths 10 and 30 on a 400-point page give 100 and
// 300 points; std::max keeps a zero sum from dividing by zero.
DocumentoRelatorio::DocumentoRelatorio(RelatorioMontado relatorio, QSizeF pagina, QDateTime emissao)
    : m_relatorio(std::move(relatorio)), m_pagina(pagina), m_emissao(std::move(emissao)), m_fonte(fonteBase(8, false)),
      m_negrito(fonteBase(8, true)), m_titulo(fonteBase(13, true))
{
    if (m_pagina.isEmpty())
        m_pagina = areaA4(m_relatorio.paisagem);
    int soma = 0;
    for (const auto& c : m_relatorio.colunas)
        soma += c.largura;
    for (const auto& c : m_relatorio.colunas)
        m_larguras << m_pagina.width() * c.largura / std::max(1, soma);
    // Must run before larguraDosNumeros, which measures the carried totals that pagina fills
    // through somaTransportes.
    this->pagina();
    larguraDosNumeros();
}

void DocumentoRelatorio::larguraDosNumeros()
{
    // Digits are all of one width, so the longest text of a column is its
    // widest: one measure per column and font, not one per row.
    const qsizetype n = m_larguras.size();
    QList<QString> maisLongo(n), maisLongoNegrito(n);
    const auto guarda = [](QString& atual, const QString& texto) {
        if (texto.size() > atual.size())
            atual = texto;
    };
    for (const LinhaRelatorio& l : std::as_const(m_relatorio.linhas)) {
        if (l.tipo == LinhaRelatorio::Tipo::TituloGrupo)
            continue;
        const bool negrito = l.tipo != LinhaRelatorio::Tipo::Detalhe;
        for (qsizetype i = 0; i < n; ++i) {
            if (alinhaDireita(m_relatorio.colunas[i].formato))
                guarda(negrito ? maisLongoNegrito[i] : maisLongo[i], l.celulas.value(i));
        }
    }
    // Carried-total lines are measured without a label, so only their amounts can widen a summed
    // column.
    for (const QList<qint64>& transporte : std::as_const(m_transporte)) {
        const QStringList celulas = linhaDeTransporte(QString(), transporte);
        for (qsizetype i = 0; i < n; ++i) {
            if (m_relatorio.colunas[i].soma)
                guarda(maisLongoNegrito[i], celulas.value(i));
        }
    }

    const QFontMetricsF medida(m_fonte);
    const QFontMetricsF medidaNegrito(m_negrito);
    QList<qreal> falta(n, 0);
    qreal faltaTotal = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qreal precisa =
            std::max(medida.horizontalAdvance(maisLongo[i]), medidaNegrito.horizontalAdvance(maisLongoNegrito[i])) +
            espacoCelula;
        falta[i] = std::max<qreal>(0, precisa - m_larguras[i]);
        faltaTotal += falta[i];
    }
    if (faltaTotal <= 0)
        return;
    // Amounts are never cut: text columns give up room, down to a third of
    // their width (their texts are cut with "…" instead).
    qreal sobra = 0;
    // Each text column offers two thirds of its width, and the room actually taken is shared in
    // proportion. Example: one text column of 90 offers 60, and a number column short by 30 takes
    // cedido = 30; the text column drops by 60 × 30 / 60 to 60 and the number column gains 30.
    // Date columns neither give nor need room here.
    for (qsizetype i = 0; i < n; ++i) {
        if (m_relatorio.colunas[i].formato == DefinicaoRelatorio::Formato::Texto)
            sobra += m_larguras[i] * 2 / 3;
    }
    const qreal cedido = std::min(sobra, faltaTotal);
    for (qsizetype i = 0; i < n; ++i) {
        if (m_relatorio.colunas[i].formato == DefinicaoRelatorio::Formato::Texto)
            m_larguras[i] -= m_larguras[i] * 2 / 3 * cedido / sobra;
        else
            m_larguras[i] += falta[i] * cedido / faltaTotal;
    }
}

QPageLayout DocumentoRelatorio::layoutA4(bool paisagem)
{
    // With 10 mm margins an A4 portrait page has a printable area of 190 × 277 mm, about 538.6 ×
    // 785.2 points.
    return QPageLayout(QPageSize(QPageSize::A4), paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margemMm, margemMm, margemMm, margemMm), QPageLayout::Millimeter);
}

QSizeF DocumentoRelatorio::areaA4(bool paisagem)
{
    return layoutA4(paisagem).paintRect(QPageLayout::Point).size();
}

// Two heading lines give 18 + 22 + 11 + 4 = 55 points; the 4 matches the two 2-point steps around
// the rule drawn under the column headings.
qreal DocumentoRelatorio::alturaCabecalho() const
{
    // Title, heading lines, column headings and the rule under them.
    return alturaTitulo + m_relatorio.cabecalho.size() * alturaLinha + alturaLinha + 4;
}

void DocumentoRelatorio::pagina()
{
    // On the A4 portrait area with two heading lines: 785.2 - 55 - 14 = 716.2 points, so 65 rows;
    // carried totals bring this to 63 and repeated group headings to 62. There is always at least
    // one row per page.
    const qreal util = m_pagina.height() - alturaCabecalho() - alturaRodapePagina;
    qsizetype porPagina = std::max<qsizetype>(1, static_cast<qsizetype>(std::floor(util / alturaLinha)));
    const QList<LinhaRelatorio>& linhas = m_relatorio.linhas;
    // Footer lines are numbered after the report's rows, so they paginate as rows too.
    const qsizetype total = linhas.size() + m_relatorio.rodape.size();
    const bool variasPaginas = total > porPagina;
    const bool soma = std::any_of(m_relatorio.colunas.cbegin(), m_relatorio.colunas.cend(),
                                  [](const DefinicaoRelatorio::Coluna& c) { return c.soma; });
    // Room on every page for the two carried-totals lines.
    const bool transporta = soma && variasPaginas && porPagina > 2;
    if (transporta)
        porPagina -= 2;
    // And for a group's heading repeated where the group goes on.
    const bool agrupado = std::any_of(linhas.cbegin(), linhas.cend(), [](const LinhaRelatorio& l) {
        return l.tipo == LinhaRelatorio::Tipo::TituloGrupo;
    });
    const bool repeteGrupo = agrupado && variasPaginas && porPagina > 2;
    if (repeteGrupo)
        porPagina -= 1;
    // An empty report still gets one page starting at 0. Both adjustments below only move proxima
    // back while it stays above de, so each pass moves forward.
    for (qsizetype de = 0; de < std::max<qsizetype>(1, total);) {
        m_inicioPagina << de;
        qsizetype proxima = de + porPagina;
        // A total never opens a page on its own: the last row it sums goes
        // over with it (and with the totals right after it).
        if (proxima < linhas.size() && ehTotal(linhas[proxima])) {
            // Example with 10 rows per page: rows 9 and 10 are totals and row 8 a detail, so k
            // steps back to 9 and proxima becomes 8; the next page opens with row 8 and both
            // totals.
            qsizetype k = proxima;
            while (k - 1 > de && ehTotal(linhas[k - 1]))
                --k;
            if (k - 1 > de && linhas[k - 1].tipo == LinhaRelatorio::Tipo::Detalhe)
                proxima = k - 1;
        }
        // A group's heading never ends a page: it goes over with its rows.
        if (proxima < linhas.size() && proxima - 1 > de &&
            linhas[proxima - 1].tipo == LinhaRelatorio::Tipo::TituloGrupo)
            --proxima;
        de = proxima;
    }
    if (transporta)
        somaTransportes();
    if (repeteGrupo)
        gruposQueContinuam();
}

void DocumentoRelatorio::gruposQueContinuam()
{
    const QList<LinhaRelatorio>& linhas = m_relatorio.linhas;
    QString aberto;
    qsizetype linha = 0;
    // For each page start, walks the rows before it: a group heading opens that group, and any
    // total closes it.
    for (const qsizetype inicio : std::as_const(m_inicioPagina)) {
        for (; linha < inicio && linha < linhas.size(); ++linha) {
            if (linhas[linha].tipo == LinhaRelatorio::Tipo::TituloGrupo)
                aberto = linhas[linha].celulas.value(0);
            else if (linhas[linha].tipo != LinhaRelatorio::Tipo::Detalhe)
                aberto.clear();
        }
        const bool abreGrupo = inicio < linhas.size() && linhas[inicio].tipo == LinhaRelatorio::Tipo::TituloGrupo;
        // One entry per page; the first page, a page that opens with a heading itself, and a page
        // after a total get an empty entry.
        m_grupoContinuado << (abreGrupo || aberto.isEmpty() ? QString() : aberto + QStringLiteral(" (continuação)"));
    }
}

void DocumentoRelatorio::somaTransportes()
{
    // Running sums over the detail rows only, so group totals and the grand total are never
    // counted twice; the first page's entry is all zeros.
    QList<qint64> soma(m_relatorio.colunas.size(), 0);
    qsizetype linha = 0;
    for (const qsizetype inicio : std::as_const(m_inicioPagina)) {
        for (; linha < inicio && linha < m_relatorio.linhas.size(); ++linha) {
            const LinhaRelatorio& l = m_relatorio.linhas[linha];
            if (l.tipo != LinhaRelatorio::Tipo::Detalhe)
                continue;
            for (qsizetype c = 0; c < soma.size(); ++c) {
                if (m_relatorio.colunas[c].soma)
                    soma[c] += MontaRelatorio::centavos(l.celulas.value(c)).value_or(0);
            }
        }
        m_transporte << soma;
    }
}

QStringList DocumentoRelatorio::linhaDeTransporte(const QString& rotulo, const QList<qint64>& centavos) const
{
    QStringList celulas;
    for (qsizetype c = 0; c < m_relatorio.colunas.size(); ++c)
        celulas << (m_relatorio.colunas[c].soma ? BrFormat::formatCents(centavos.value(c)) : QString());
    // The label goes in the first cell that is not summed.
    for (QString& celula : celulas) {
        if (celula.isEmpty()) {
            celula = rotulo;
            break;
        }
    }
    return celulas;
}

void DocumentoRelatorio::desenhaPagina(QPainter& p, int indice) const
{
    // An index outside the pages paints nothing, and the painter's state is saved and restored
    // around the page.
    if (indice < 0 || indice >= paginas())
        return;
    const qreal largura = m_pagina.width();
    p.save();
    p.setPen(Qt::black);

    p.setFont(m_titulo);
    p.drawText(QRectF(0, 0, largura, alturaTitulo), Qt::AlignLeft | Qt::AlignVCenter, m_relatorio.titulo);
    qreal y = alturaTitulo;
    p.setFont(m_fonte);
    for (const QString& linha : m_relatorio.cabecalho) {
        p.drawText(QRectF(0, y, largura, alturaLinha), Qt::AlignLeft | Qt::AlignVCenter, linha);
        y += alturaLinha;
    }

    const QFontMetricsF medidaNormal(m_fonte);
    const QFontMetricsF medidaNegrito(m_negrito);
    // Total lines let their label run on over the empty cells after it.
    auto celulas = [&](const QStringList& textos, bool negrito, bool estendeRotulo = false) {
        p.setFont(negrito ? m_negrito : m_fonte);
        const QFontMetricsF& medida = negrito ? medidaNegrito : medidaNormal;
        qreal x = 0;
        for (qsizetype i = 0; i < m_larguras.size(); ++i) {
            qreal w = m_larguras[i];
            const QString texto = textos.value(i);
            if (estendeRotulo && !texto.isEmpty()) {
                qsizetype k = i + 1;
                // The label runs on over following cells that are empty and not summed; it stops
                // at the first summed column, so amounts keep their own cells.
                for (; k < m_larguras.size() && textos.value(k).isEmpty() && !m_relatorio.colunas[k].soma; ++k)
                    w += m_larguras[k];
                if (k > i + 1) {
                    p.drawText(QRectF(x, y, w - espacoCelula, alturaLinha), Qt::AlignLeft | Qt::AlignVCenter,
                               medida.elidedText(texto, Qt::ElideRight, w - espacoCelula));
                    x += w;
                    i = k - 1;
                    continue;
                }
            }
            if (!texto.isEmpty()) {
                const qreal util = w - espacoCelula;
                // Measured once and drawn at a point: a rectangle would lay
                // the text out again, which costs more than the drawing.
                qreal avanco = medida.horizontalAdvance(texto);
                const bool direita = alinhaDireita(m_relatorio.colunas[i].formato);
                if (direita && avanco > util) {
                    // A number is never cut: what the widened column still
                    // cannot hold is drawn narrower.
                    p.save();
                    p.translate(x, y + linhaDeBase(medida));
                    p.scale(util / avanco, 1);
                    p.drawText(QPointF(0, 0), texto);
                    p.restore();
                    x += w;
                    continue;
                }
                QString cabe = texto;
                if (avanco > util) {
                    cabe = medida.elidedText(texto, Qt::ElideRight, util);
                    avanco = medida.horizontalAdvance(cabe);
                }
                // Text after a right-aligned number keeps a gap from it.
                const bool aposNumero = i > 0 && alinhaDireita(m_relatorio.colunas[i - 1].formato);
                // Right-aligned text ends espacoCelula before the column's right edge; text after
                // a number column starts 2 × espacoCelula = 6 points into its cell.
                const qreal inicio = direita ? x + util - avanco : x + (aposNumero ? 2 * espacoCelula : 0);
                p.drawText(QPointF(inicio, y + linhaDeBase(medida)), cabe);
            }
            x += w;
        }
        y += alturaLinha;
    };

    QStringList titulos;
    for (const auto& c : m_relatorio.colunas)
        titulos << c.titulo;
    celulas(titulos, true);
    y += 2;
    p.drawLine(QPointF(0, y), QPointF(largura, y));
    y += 2;

    // Entry indice + 1 is the first row of the next page; the last page runs to the end of the
    // footer lines.
    const qsizetype de = m_inicioPagina[indice];
    const qsizetype ate =
        indice + 1 < paginas() ? m_inicioPagina[indice + 1] : m_relatorio.linhas.size() + m_relatorio.rodape.size();
    // Page 0 gets no "Transporte", since its entry holds only zeros; entry indice holds the sums
    // of every detail row before this page.
    if (!m_transporte.isEmpty() && indice > 0)
        celulas(linhaDeTransporte(QStringLiteral("Transporte"), m_transporte[indice]), true, true);
    if (!m_grupoContinuado.value(indice).isEmpty()) {
        p.setFont(m_negrito);
        p.drawText(QRectF(0, y, largura, alturaLinha), Qt::AlignLeft | Qt::AlignVCenter, m_grupoContinuado[indice]);
        y += alturaLinha;
    }
    for (qsizetype i = de; i < ate; ++i) {
        // Indices past the report's rows are footer lines, drawn bold across the whole width.
        if (i >= m_relatorio.linhas.size()) {
            p.setFont(m_negrito);
            p.drawText(QRectF(0, y, largura, alturaLinha), Qt::AlignLeft | Qt::AlignVCenter,
                       m_relatorio.rodape[i - m_relatorio.linhas.size()]);
            y += alturaLinha;
            continue;
        }
        const LinhaRelatorio& l = m_relatorio.linhas[i];
        switch (l.tipo) {
        case LinhaRelatorio::Tipo::TituloGrupo:
            p.setFont(m_negrito);
            p.drawText(QRectF(0, y, largura, alturaLinha), Qt::AlignLeft | Qt::AlignVCenter, l.celulas.value(0));
            y += alturaLinha;
            break;
        case LinhaRelatorio::Tipo::Detalhe:
            celulas(l.celulas, false);
            break;
        case LinhaRelatorio::Tipo::TotalGrupo:
        case LinhaRelatorio::Tipo::TotalGeral:
            p.drawLine(QPointF(0, y + 0.5), QPointF(largura, y + 0.5));
            celulas(l.celulas, true, true);
            break;
        }
    }

    // Every page but the last closes with the sums up to the next page's start, which equal the
    // next page's "Transporte".
    if (!m_transporte.isEmpty() && indice + 1 < paginas()) {
        p.drawLine(QPointF(0, y + 0.5), QPointF(largura, y + 0.5));
        celulas(linhaDeTransporte(QStringLiteral("A transportar"), m_transporte[indice + 1]), true, true);
    }

    p.setFont(m_fonte);
    // The page footer sits at the bottom of the printable area, inside the room pagina kept free
    // with alturaRodapePagina.
    const QRectF rodape(0, m_pagina.height() - alturaRodapePagina, largura, alturaRodapePagina);
    p.drawText(rodape, Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Emitido em ") + BrFormat::formatDate(m_emissao.date()));
    p.drawText(rodape, Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("Página %1 de %2").arg(indice + 1).arg(paginas()));
    p.restore();
}

void DocumentoRelatorio::imprime(QPagedPaintDevice& dispositivo, int de, int ate) const
{
    // De and ate are clamped to existing pages; an ate before de is raised to de.
    de = std::clamp(de, 0, paginas() - 1);
    ate = ate < 0 ? paginas() - 1 : std::clamp(ate, de, paginas() - 1);
    QPainter p;
    if (!p.begin(&dispositivo))
        throw falhaImpressao();
    const QRectF area = dispositivo.pageLayout().paintRect(QPageLayout::Point);
    // Turns points into device units: at 300 dpi one point is 300 / 72 ≈ 4.17 device pixels.
    const qreal escala = dispositivo.logicalDpiX() / 72.0;
    for (int i = de; i <= ate; ++i) {
        // A new page is started before each page but the first; on failure the painter is ended
        // before throwing.
        if (i > de && !dispositivo.newPage()) {
            p.end();
            throw falhaImpressao();
        }
        p.save();
        p.scale(escala, escala);
        // paintRect is relative to the page; the device's origin is already
        // at the paint rectangle's corner.
        p.setClipRect(QRectF(QPointF(0, 0), area.size()));
        desenhaPagina(p, i);
        p.restore();
    }
    if (!p.end())
        throw falhaImpressao();
}

void DocumentoRelatorio::salvaPdf(const QString& arquivo) const
{
    // Written whole or not at all: a failed report leaves no half file.
    if (const QString motivo = MotivoAlvoRecusado(arquivo); !motivo.isEmpty())
        throw ErroAplicacao(
            QStringLiteral("DocumentoRelatorio"),
            QStringLiteral("O PDF \"%1\" não pôde ser gravado: %2").arg(QDir::toNativeSeparators(arquivo), motivo));
    // QSaveFile writes to a temporary file and only replaces the target when the write is
    // committed; cancelWriting keeps a failed write from being committed.
    QSaveFile destino(arquivo);
    const auto falha = [&] {
        return ErroAplicacao(QStringLiteral("DocumentoRelatorio"),
                             QStringLiteral("O PDF \"%1\" não pôde ser gravado: %2")
                                 .arg(QDir::toNativeSeparators(arquivo), destino.errorString()));
    };
    if (!destino.open(QIODevice::WriteOnly))
        throw falha();
    {
        // The block ends the writer's life before the file is committed; 300 is the resolution
        // that imprime scales points to through logicalDpiX.
        QPdfWriter pdf(&destino);
        pdf.setTitle(m_relatorio.tituloJanela);
        pdf.setCreator(QStringLiteral("Tesouraria"));
        pdf.setResolution(300);
        pdf.setPageLayout(layoutA4(m_relatorio.paisagem));
        try {
            // A failure while painting is reported with the save file's error text, after the
            // partial write is cancelled.
            imprime(pdf);
        } catch (const ErroAplicacao&) {
            destino.cancelWriting();
            throw falha();
        }
    }
    // Committing the write is the last step; only when it succeeds does the PDF take the target's
    // name.
    if (!ConcluiGravacao(destino))
        throw falha();
}
