#pragma once

#include <QPrinterInfo>
#include <QString>

class QPrinter;

// The printer to print on: `nome`, or when empty the one named in
// TESOURARIA_IMPRESSORA, or else the default printer. A null info when
// there is none; `falta` then says so, suggesting to save `oQueSalvar`
// ("o relatório", "as carteiras") as a PDF instead.
QPrinterInfo ImpressoraEscolhida(QString nome, const QString& oQueSalvar, QString* falta);

// Why the print server would not take a job for this printer now: the
// printer is gone, refuses new jobs or is stopped. Asked before printing
// because Qt hands the job over without looking at the answer, so a refused
// report would pass for printed. Empty when the printer can print, when it
// is not a print server's printer (a PDF file), or when the server cannot
// be asked (printing then reports its own failure).
QString MotivoImpressoraRecusa(const QPrinter& printer);
