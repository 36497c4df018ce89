#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The storage engine's own figures for the work the server does, measured
// through its C library with nothing of ours around it: what the server's
// figures are compared with.
struct FigurasMotor {
    double insercoesDuraveis = 0; // rows/s, one transaction (one sync) per row
    double insercoesEmLote = 0;   // rows/s, all in one transaction
    double buscaMs = 0;           // median: one day's search of one sector, reply bytes built
    double buscaOrdenadaMs = 0;   // the same, ordered by the engine (ORDER BY numero)
    qsizetype bytesPorBusca = 0;  // size of such a reply, to check it is the same work
};

namespace MotorBruto
{

// `registro`: the wire text (UTF-8) inserted as each row; `dia0`, `dias`:
// the days the searches pick from.
FigurasMotor sqlite(const QString& arquivo, const QByteArray& registro, const QDate& dia0, int dias, int segundos);
// `conexao`: a libpq connection string.
FigurasMotor postgres(const QByteArray& conexao, const QByteArray& registro, const QDate& dia0, int dias, int segundos);

} // namespace MotorBruto
