#pragma once

#include <QFont>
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

// `fonte` at `tamanho` pixels, or smaller (down to two thirds) while
// `texto` is wider than `largura`: a long name is set smaller rather than
// cut at the edge of its box.
QFont FonteQueCabe(QFont fonte, int tamanho, const QString& texto, qreal largura);

// Into a PDF file (A4, landscape). Throws as Desenha does.
void SalvaPdf(QWidget* ficha, const QString& arquivo);

// On the system's default printer, or on the one the environment variable
// TESOURARIA_IMPRESSORA names. Throws ErroAplicacao with a description the
// user can act on when there is no such printer or the job fails.
void Imprime(QWidget* ficha, const QString& nomeDocumento);

} // namespace ImpressaoCarteiras
