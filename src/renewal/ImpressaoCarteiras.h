#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QPrinter;
class QWidget;

// Prints the card frame as it is shown, edits included: every box of the
// frame is drawn as text in its place, font and alignment, on white (the
// boxes have no border), scaled to the page width at most and never beyond
// its size on screen, from the top left of the printable area.
namespace ImpressaoCarteiras
{

// Draws `ficha` on a printer already set up (a preview, a PDF file, a real
// printer). Throws ErroAplicacao when the printer cannot be drawn on.
void Desenha(QPrinter& printer, QWidget* ficha);

// How a box's text is set on the card, so that a long name is not cut at
// the edge of its box: in `fonte` at `tamanho` pixels, or smaller (down to
// two thirds) on one line; still too wide, on lines broken between words
// (down to half the size) when they fit the box's height; else on one line
// at two thirds, cut. `opcoes` are QPainter::drawText's flags.
struct Composicao {
    QFont fonte;
    int opcoes = 0;
};
Composicao ComposicaoQueCabe(QFont fonte, int tamanho, const QString& texto, const QSizeF& caixa,
                             Qt::Alignment horizontal);

// Into a PDF file (A4, landscape). Throws as Desenha does.
void SalvaPdf(QWidget* ficha, const QString& arquivo);

// On the system's default printer, or on the one the environment variable
// TESOURARIA_IMPRESSORA names. Throws ErroAplicacao with a description the
// user can act on when there is no such printer or the job fails.
void Imprime(QWidget* ficha, const QString& nomeDocumento);

} // namespace ImpressaoCarteiras
