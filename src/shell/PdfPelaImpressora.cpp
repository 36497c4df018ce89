/*
 * Paints into a PDF draft in a temporary folder, checks that the draft ends with the PDF end
 * marker, and only then copies its bytes through a QSaveFile into the target. A target that
 * MotivoAlvoRecusado objects to stops everything before any painting.
 */
#include "shell/PdfPelaImpressora.h"

#include "protocol/GravacaoInteira.h"

#include <QFile>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

bool SalvaPdfPelaImpressora(const QString& arquivo, const std::function<void(QPrinter&)>& desenha)
{
    if (!MotivoAlvoRecusado(arquivo).isEmpty())
        return false;
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return false;
    const QString rascunho = pasta.filePath(QStringLiteral("rascunho.pdf"));
    {
        // The printer lives only in this block, so it is gone before the draft is opened and read
        // back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(rascunho);
        desenha(printer);
    }
    QFile feito(rascunho);
    if (!feito.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = feito.readAll();
    // Trimming lets blank bytes after the last %%EOF pass the check.
    if (!pdf.trimmed().endsWith("%%EOF"))
        return false;
    QSaveFile destino(arquivo);
    return destino.open(QIODevice::WriteOnly) && destino.write(pdf) == pdf.size() && ConcluiGravacao(destino);
}
