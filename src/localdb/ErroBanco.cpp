/*
 * Turns SQLite errors into Portuguese messages for the user, and wraps `QSqlQuery::next()` so a
 * failure cannot pass for the end of the rows.
 */
#include "localdb/ErroBanco.h"

#include "protocol/ErroAplicacao.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace
{
Q_LOGGING_CATEGORY(logBanco, "tesouraria.bancolocal")
}

QString DescricaoErroBanco(const QSqlError& erro)
{
    // Every error is logged with the engine's code and text, even when a friendly sentence
    // replaces the text.
    qCWarning(logBanco).noquote() << "SQLite:" << erro.nativeErrorCode() << erro.text();
    bool ok = false;
    // Masking keeps the primary code, e.g. 261 & 0xFF = 5, which is SQLITE_BUSY. A code that is
    // not numeric leaves `ok` false, and the engine's text is returned.
    const int codigo = erro.nativeErrorCode().toInt(&ok) & 0xFF; // the primary code of an extended one
    if (ok) {
        switch (codigo) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("o banco de dados local está em uso por outro programa; tente de novo em instantes");
        case SQLITE_READONLY:
            return QStringLiteral("o banco de dados local não pode ser gravado (o arquivo ou a sua pasta é somente "
                                  "leitura)");
        case SQLITE_FULL:
            return QStringLiteral("o disco do banco de dados local está cheio");
        case SQLITE_IOERR:
            return QStringLiteral("erro de leitura ou gravação no disco do banco de dados local");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("o arquivo do banco de dados local está danificado");
        case SQLITE_CANTOPEN:
            return QStringLiteral("o arquivo do banco de dados local não pôde ser aberto");
        default:
            break;
        }
    }
    return erro.text();
}

bool ProximaLinha(QSqlQuery& q, const QString& fonte, const QString& falha)
{
    if (q.next())
        return true;
    // `next()` returns false both at the end and on failure; only a valid `lastError` tells the
    // two apart.
    if (q.lastError().isValid())
        throw ErroAplicacao(fonte, QStringLiteral("%1: %2").arg(falha, DescricaoErroBanco(q.lastError())));
    return false;
}
