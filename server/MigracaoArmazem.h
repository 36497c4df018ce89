#pragma once

#include <QString>
#include <QTextStream>

class ArmazemSql;

// Moving a store to another database (a SQLite file to PostgreSQL, when
// one machine is no longer enough).
namespace MigracaoArmazem
{

// Copies every department, user, entry (with its numbers) and audit line
// of `origem` into `destino`, which must hold none, in one transaction,
// and moves the destination's numbering past every number of the source.
// The copy is kept only when the counts of both agree. Returns an error
// text for the operator, empty on success; the counts go to `saida`.
QString copia(ArmazemSql& origem, ArmazemSql& destino, QTextStream& saida);

} // namespace MigracaoArmazem
