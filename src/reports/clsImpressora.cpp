/*
 * Lays a plain text out in a monospaced font and sends it to a printer or to a PDF file. Imprime
 * and SalvaPdf each prepare a QPrinter and pass it to Desenha. Desenha gets the pages from
 * Paginas, which sets the orientation, measures the font on that printer and has pagina cut lines
 * to the width and group them into pages. Every failure becomes the same ErroAplicacao made by
 * falha, and impressora() keeps one shared instance.
 */
#include "reports/clsImpressora.h"

#include "protocol/ErroAplicacao.h"
#include "shell/EstadoImpressora.h"
#include "shell/PdfPelaImpressora.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{

ErroAplicacao falha()
{
    return ErroAplicacao(QStringLiteral("clsImpressora"), QStringLiteral("Erro ao realizar impressão"));
}

QString familiaDisponivel(const QString& preferida)
{
    const QStringList familias = QFontDatabase::families();
    const QStringList candidatas{preferida, QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                 QStringLiteral("Nimbus Mono PS"), QStringLiteral("Courier New")};
    // The preferred family is tried first, then the fixed list in order, with case ignored. When
    // none is installed, the system's fixed-pitch font is used.
    for (const QString& nome : candidatas) {
        if (familias.contains(nome, Qt::CaseInsensitive))
            return nome;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// The text's lines cut to the page width (a monospaced font: every
// character is as wide as the next).
QStringList linhasNaLargura(const QString& texto, qsizetype porLinha)
{
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList saida;
    const QStringList linhas = texto.split(quebra);
    for (const QString& linha : linhas) {
        // Empty lines stay in the list as empty entries, so blank lines keep their place on the
        // page.
        if (linha.size() <= porLinha) {
            saida << linha;
            continue;
        }
        // A long line is cut into consecutive pieces: 25 characters at 10 per line give pieces of
        // 10, 10 and 5.
        for (qsizetype de = 0; de < linha.size(); de += porLinha)
            saida << linha.mid(de, porLinha);
    }
    return saida;
}

} // namespace

clsImpressora::clsImpressora() : clsImpressora(QString()) {}

clsImpressora::clsImpressora(QString nomeImpressora, QString nomeDocumento)
    : m_nomeImpressora(std::move(nomeImpressora)), m_nomeDocumento(std::move(nomeDocumento))
{
}

QString clsImpressora::documentoPadrao()
{
    return QStringLiteral("Tesouraria - Relatório");
}

QFont clsImpressora::fonte() const
{
    QFont fonte(familiaDisponivel(m_nomeFonte));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setPointSize(m_tamanhoFonte);
    fonte.setBold(m_negrito);
    fonte.setItalic(m_italico);
    fonte.setUnderline(m_sublinhado);
    fonte.setKerning(false);
    return fonte;
}

void clsImpressora::Imprime(const QString& TextoImpressao) const
{
    QString falta; // the report's own error stands for every failure here
    const QPrinterInfo destino = ImpressoraEscolhida(m_nomeImpressora, QString(), &falta);
    if (destino.isNull())
        throw falha();
    QPrinter printer(destino, QPrinter::HighResolution);
    // A destination whose output is not native, such as a PDF writer, is refused here, as is any
    // printer for which MotivoImpressoraRecusa gives a reason.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat ||
        !MotivoImpressoraRecusa(printer).isEmpty())
        throw falha();
    Desenha(printer, TextoImpressao);
}

void clsImpressora::SalvaPdf(const QString& TextoImpressao, const QString& arquivo) const
{
    const bool salvo = SalvaPdfPelaImpressora(arquivo, [&](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setCreator(QStringLiteral("Tesouraria"));
        Desenha(printer, TextoImpressao);
    });
    if (!salvo)
        throw falha();
}

clsImpressora::Medidas clsImpressora::medidas(QPrinter& printer) const
{
    const QFontMetricsF metricas(fonte(), &printer);
    Medidas m{};
    m.alturaLinha = metricas.lineSpacing();
    m.ascendente = metricas.ascent();
    // The page height divided by the line spacing, rounded down: 1000 units at 14 per line give 71
    // lines. The floor of one keeps the page loop advancing.
    m.linhasPorPagina = std::max(1, static_cast<int>(std::floor(printer.height() / m.alturaLinha)));
    m.caracteresPorLinha = std::max<qsizetype>(
        1, static_cast<qsizetype>(std::floor(printer.width() / metricas.horizontalAdvance(QLatin1Char('M')))));
    return m;
}

QList<QStringList> clsImpressora::pagina(const Medidas& medidas, const QString& texto)
{
    QList<QStringList> paginas;
    const QStringList linhas = linhasNaLargura(texto, medidas.caracteresPorLinha);
    // An empty text splits into one empty line, so it still makes one blank page.
    for (qsizetype de = 0; de < linhas.size(); de += medidas.linhasPorPagina)
        paginas << linhas.mid(de, medidas.linhasPorPagina);
    return paginas;
}

QList<QStringList> clsImpressora::Paginas(QPrinter& printer, const QString& TextoImpressao) const
{
    // Set before measuring, because the printer's width and height depend on the orientation and
    // on whether the margins count.
    printer.setFullPage(false);
    printer.setPageOrientation(QPageLayout::Portrait);
    return pagina(medidas(printer), TextoImpressao);
}

void clsImpressora::Desenha(QPrinter& printer, const QString& TextoImpressao) const
{
    // A file carries the plain title; the spooler's job list gets the
    // program's name in front.
    printer.setDocName(printer.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("Relatório") : m_nomeDocumento);
    const QList<QStringList> paginas = Paginas(printer, TextoImpressao);
    // Measured again with the settings Paginas just applied, so the line height and ascent match
    // the layout.
    const Medidas m = medidas(printer);

    QPainter painter;
    if (!painter.begin(&printer))
        throw falha();
    painter.setFont(fonte());
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        // Every page after the first needs newPage. On failure the painter is ended before
        // throwing, so the printer is not left with an open painter.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            throw falha();
        }
        for (qsizetype i = 0; i < paginas[p].size(); ++i) {
            if (!paginas[p][i].isEmpty())
                painter.drawText(QPointF(0, i * m.alturaLinha + m.ascendente), paginas[p][i]);
        }
    }
    // Ending the painter can fail, and the printer's error state catches failures that only show
    // up once the job is finished.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw falha();
}

clsImpressora& impressora()
{
    // A function-local static: it is created on the first call and the same object is returned
    // afterwards.
    static clsImpressora unica;
    return unica;
}
