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
//
// Audit links are copied as they are, so the copy verifies as the source
// did, when the source's chain verifies with `chave` or is broken (the
// evidence is kept). A source chained without a key, copied with one,
// gets its rows linked again with the key: that is how a store in use
// begins using a key.
QString copia(ArmazemSql& origem, ArmazemSql& destino, const QByteArray& chave, QTextStream& saida);

} // namespace MigracaoArmazem
