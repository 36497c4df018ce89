#pragma once

#include <QString>

class QPrinter;

// Why the print server would not take a job for this printer now: the
// printer is gone, refuses new jobs or is stopped. Asked before printing
// because Qt hands the job over without looking at the answer, so a refused
// report would pass for printed. Empty when the printer can print, when it
// is not a print server's printer (a PDF file), or when the server cannot
// be asked (printing then reports its own failure).
QString MotivoImpressoraRecusa(const QPrinter& printer);
