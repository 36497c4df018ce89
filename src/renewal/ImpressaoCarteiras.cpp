/*
 * Draws the card frame's visible line edits as text on a QPrinter, scaled from screen pixels, and
 * sends that drawing to a preview, a PDF file or a real printer. ComposicaoQueCabe picks a font
 * size and drawText flags so that each box's text fits its rectangle. Desenha walks the frame's
 * line edits and uses ComposicaoQueCabe for each one. SalvaPdf and Imprime set up a printer and
 * then call Desenha. Every failure reaches the caller as an ErroAplicacao whose description is
 * meant for the user.
 */
#include "renewal/ImpressaoCarteiras.h"

#include "protocol/ErroAplicacao.h"
#include "shell/EstadoImpressora.h"
#include "shell/PdfPelaImpressora.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

namespace
{

// The source name carried by every ErroAplicacao raised here.
const QString origem = QStringLiteral("ImprimeCarteiras");

// The space a line edit keeps between its edge and its text.
constexpr int margemTexto = 2;

ErroAplicacao falha(const QString& descricao)
{
    return ErroAplicacao(origem, descricao);
}

} // namespace

namespace ImpressaoCarteiras
{

Composicao ComposicaoQueCabe(QFont fonte, int tamanho, const QString& texto, const QSizeF& caixa,
                             Qt::Alignment horizontal)
{
    // The one-line layout uses the caller's horizontal alignment and always centres vertically.
    const int umaLinha = int(horizontal | Qt::AlignVCenter);
    // This is the smallest size tried on one line. Integer division rounds it down, so a 20-pixel
    // font gives 13.
    const int doisTercos = tamanho * 2 / 3;
    // Shrinks one pixel at a time and stops at the first size whose single-line width fits the
    // box.
    for (int t = tamanho; t >= doisTercos; --t) {
        fonte.setPixelSize(t);
        if (QFontMetricsF(fonte).horizontalAdvance(texto) <= caixa.width())
            return {fonte, umaLinha};
    }
    const int quebrado = umaLinha | Qt::TextWordWrap;
    // Wrapped layouts are tried from two thirds down to half the size (20 pixels gives 13 down to
    // 10). Each one must fit both the box's height and its width.
    for (int t = doisTercos; t >= tamanho / 2; --t) {
        fonte.setPixelSize(t);
        // The 1e6 height leaves the measuring rectangle open downwards, so the bounding rectangle
        // reports the full height that the wrapped text needs.
        const QRectF ocupado =
            QFontMetricsF(fonte).boundingRect(QRectF(QPointF(), QSizeF(caixa.width(), 1e6)), quebrado, texto);
        if (ocupado.height() <= caixa.height() && ocupado.width() <= caixa.width())
            return {fonte, quebrado};
    }
    // When nothing fits, the text goes on one line at two thirds, and drawText cuts it at the
    // box's edge.
    fonte.setPixelSize(doisTercos);
    return {fonte, umaLinha};
}

void Desenha(QPrinter& printer, QWidget* ficha)
{
    QPainter painter;
    // begin fails when the printer cannot be drawn on, and that becomes an ErroAplicacao before
    // anything is painted.
    if (!painter.begin(&printer))
        throw falha(QStringLiteral("Não foi possível iniciar a impressão das carteiras."));
    // The printable area in device pixels; only its width limits the scale.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Screen pixels are taken at 96 to the inch, so the cards keep their
    // size on paper when the page is wide enough.
    const qreal natural = printer.resolution() / 96.0;
    // The scale is the lesser of true size and fit-to-width, and std::max keeps a zero-width frame
    // from dividing by zero. For example, at 600 dpi natural is 6.25, but an area 6000 pixels wide
    // and a frame 1000 wide give 6, which wins.
    const qreal escala = std::min(natural, area.width() / std::max(1, ficha->width()));
    painter.scale(escala, escala);
    // The painter is already scaled, so this white background covers the frame's size in screen
    // pixels.
    painter.fillRect(QRect(QPoint(), ficha->size()), Qt::white);
    // Each box drawn as text in its place, font and alignment: the page
    // keeps real text, where an image of the widgets would not.
    painter.setPen(Qt::black);
    const QList<QLineEdit*> caixas = ficha->findChildren<QLineEdit*>();
    for (const QLineEdit* caixa : caixas) {
        // Hidden and empty boxes draw nothing. isVisibleTo judges visibility relative to the
        // frame, so the check works even while the frame's window is not on screen.
        if (!caixa->isVisibleTo(ficha) || caixa->text().isEmpty())
            continue;
        // In screen pixels: a size in points would follow the printer's
        // resolution and outgrow the scaled page.
        const QRect lugar = caixa->geometry().adjusted(margemTexto, 0, -margemTexto, 0);
        // The starting size is the box font's resolved pixel size, and displayText is the text
        // exactly as the box shows it.
        const Composicao c =
            ComposicaoQueCabe(caixa->font(), QFontInfo(caixa->font()).pixelSize(), caixa->displayText(), lugar.size(),
                              caixa->alignment() & Qt::AlignHorizontal_Mask);
        painter.setFont(c.fonte);
        painter.drawText(lugar, c.opcoes, caixa->displayText());
    }
    // A failed end and a printer left in its error state become the same error, so a refused job
    // is never reported as printed.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw falha(QStringLiteral("A impressora recusou a impressão das carteiras."));
}

void SalvaPdf(QWidget* ficha, const QString& arquivo)
{
    // Sets A4 landscape and the document name, then draws. A false return from
    // SalvaPdfPelaImpressora becomes an error that names the file.
    const bool salvo = SalvaPdfPelaImpressora(arquivo, [ficha](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setDocName(QStringLiteral("Carteiras de Membro"));
        Desenha(printer, ficha);
    });
    if (!salvo)
        throw falha(QStringLiteral("O PDF \"%1\" não pôde ser gravado.").arg(arquivo));
}

void Imprime(QWidget* ficha, const QString& nomeDocumento)
{
    QString falta;
    // When the returned printer is null, the text left in `falta` is what the user is shown.
    const QPrinterInfo destino = ImpressoraEscolhida(QString(), QStringLiteral("as carteiras"), &falta);
    if (destino.isNull())
        throw falha(falta);
    QPrinter printer(destino, QPrinter::HighResolution);
    // Only a valid printer producing a native job is accepted; anything else is refused by the
    // printer's name.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        throw falha(QStringLiteral("A impressora \"%1\" não está disponível.").arg(destino.printerName()));
    // A non-empty reason from MotivoImpressoraRecusa stops the job before anything is drawn.
    if (const QString motivo = MotivoImpressoraRecusa(printer); !motivo.isEmpty())
        throw falha(motivo);
    // Landscape, like the preview and the PDF; the page size stays the printer's own.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(nomeDocumento);
    Desenha(printer, ficha);
}

} // namespace ImpressaoCarteiras
