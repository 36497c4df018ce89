#pragma once

#include <QString>
#include <QStringList>

// Reading printed PDFs back in tests, with poppler's command-line tools.
namespace TextoDePdf
{

// True when pdftotext and pdfinfo are on the PATH.
bool ferramentasDisponiveis();
// The text of the PDF (pdftotext -layout); empty when it cannot be read.
QString texto(const QString& arquivo);
// The text of one page (counting from 1).
QString textoDaPagina(const QString& arquivo, int pagina);
// The lines of a text that hold something, blanks collapsed.
QStringList linhasNaoVazias(const QString& texto);
// Its page count; 0 when it cannot be read.
int paginas(const QString& arquivo);
// The title in its information, as pdfinfo reads it (UTF-8).
QString titulo(const QString& arquivo);
// The first line of `relatorio` (blank lines skipped, blanks compared
// loosely) that is not found in `extraido` after the previous one, or an
// empty text when every line is there, in order.
QString primeiraLinhaFaltando(const QString& relatorio, const QString& extraido);

} // namespace TextoDePdf
