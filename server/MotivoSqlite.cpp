/*
 * Turns a storage error into the reason the operator reads. de() reads the driver's native code as
 * a number and, for the SQLite driver only, passes it to deCodigo(). That function maps the common
 * primary codes to fixed Portuguese text and keeps the driver's own text for every other code.
 */
#include "server/MotivoSqlite.h"

#include <sqlite3.h>

namespace MotivoSqlite
{

std::string deCodigo(int codigo, const std::string& original)
{
    // Masking keeps the primary code of an extended one: SQLITE_IOERR_WRITE is 778, and 778 & 0xff
    // = 10, the SQLITE_IOERR case.
    switch (codigo & 0xff) {
    case SQLITE_PERM:
        return "sem permissão de acesso ao arquivo do banco";
    case SQLITE_BUSY:
        return "o banco está ocupado por outro programa";
    case SQLITE_READONLY:
        return "o arquivo do banco não pode ser gravado (permissões do arquivo ou da pasta, ou disco protegido)";
    case SQLITE_IOERR:
        return "erro de leitura ou gravação no disco";
    case SQLITE_CORRUPT:
        return "o arquivo do banco está danificado";
    case SQLITE_FULL:
        return "o disco está cheio";
    case SQLITE_CANTOPEN:
        return "não foi possível abrir o arquivo (a pasta existe e o servidor pode escrever nela?)";
    case SQLITE_NOTADB:
        return "o arquivo não é um banco SQLite";
    default:
        return original;
    }
}

std::string de(const QSqlError& erro, bool sqlite)
{
    bool numero = false;
    // A native code that is not a number, an empty one included, leaves numero false, so the
    // driver's text is returned as is.
    const int codigo = erro.nativeErrorCode().toInt(&numero);
    const std::string original = erro.text().toStdString();
    return sqlite && numero ? deCodigo(codigo, original) : original;
}

} // namespace MotivoSqlite
