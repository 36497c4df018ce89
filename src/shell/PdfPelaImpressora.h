#pragma once

#include <QString>

#include <functional>

class QPrinter;

// Writes a PDF file through a QPrinter set up for PDF output: `desenha`
// sets the page and paints on it. The printer does not tell of a full disk,
// so it writes a draft of its own first, which must end as a PDF ends, and
// the bytes then go whole or not at all into `arquivo`; on failure the file
// that was there stays. Returns false on failure; what `desenha` throws
// passes through.
bool SalvaPdfPelaImpressora(const QString& arquivo, const std::function<void(QPrinter&)>& desenha);
