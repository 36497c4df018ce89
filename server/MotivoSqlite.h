#pragma once

#include <QSqlError>

#include <string>

// The storage engine's reasons, as the operator reads them in the log and
// at the terminal: the usual ones (a missing folder, a file that is not a
// database, a full disk) in Portuguese, the rare ones as the engine gives
// them.
namespace MotivoSqlite
{

// The reason for one of SQLite's result codes (primary or extended), or
// `original` when it is not one of the usual ones.
std::string deCodigo(int codigo, const std::string& original);
// The reason of an error from Qt's SQLite driver; other drivers' as they
// give it.
std::string de(const QSqlError& erro, bool sqlite);

} // namespace MotivoSqlite
