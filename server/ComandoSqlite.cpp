/*
 * Wraps one sqlite3_stmt: prepared once as persistent, reset and unbound by inicia, bound with
 * liga, stepped by proxima or executa, read through the column getters. Every engine error goes
 * through falha, which resets the statement and throws ErroArmazem with the engine's reason.
 */
#include "server/ComandoSqlite.h"

#include "server/Armazem.h"
#include "server/MotivoSqlite.h"

#include <sqlite3.h>

#include <string>

ComandoSqlite::ComandoSqlite(sqlite3* banco, const char* sql) : m_banco(banco)
{
    if (sqlite3_prepare_v3(m_banco, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_comando, nullptr) != SQLITE_OK)
        falha("prepare");
}

ComandoSqlite::~ComandoSqlite()
{
    sqlite3_finalize(m_comando);
}

void ComandoSqlite::falha(const char* oque) const
{
    const std::string erro =
        std::string(oque) + ": " + MotivoSqlite::deCodigo(sqlite3_extended_errcode(m_banco), sqlite3_errmsg(m_banco));
    // Null when preparing failed: only a prepared statement is reset.
    if (m_comando)
        sqlite3_reset(m_comando);
    throw ErroArmazem(erro);
}

ComandoSqlite& ComandoSqlite::inicia()
{
    sqlite3_reset(m_comando);
    sqlite3_clear_bindings(m_comando);
    return *this;
}

ComandoSqlite& ComandoSqlite::liga(int posicao, qint64 valor)
{
    if (sqlite3_bind_int64(m_comando, posicao, valor) != SQLITE_OK)
        falha("bind");
    return *this;
}

ComandoSqlite& ComandoSqlite::liga(int posicao, QByteArrayView utf8)
{
    // A null view would bind NULL; "" keeps the empty text a text.
    const char* dados = utf8.isNull() ? "" : utf8.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which the QString overload needs since its
    // UTF-8 array dies when the call returns.
    if (sqlite3_bind_text(m_comando, posicao, dados, int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        falha("bind");
    return *this;
}

ComandoSqlite& ComandoSqlite::liga(int posicao, const QString& texto)
{
    return liga(posicao, QByteArrayView(texto.toUtf8()));
}

bool ComandoSqlite::proxima(const char* oque)
{
    const int passo = sqlite3_step(m_comando);
    if (passo == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends the rows; any other code throws.
    if (passo != SQLITE_DONE)
        falha(oque);
    return false;
}

void ComandoSqlite::termina()
{
    sqlite3_reset(m_comando);
}

void ComandoSqlite::executa(const char* oque)
{
    while (proxima(oque)) {
    }
    sqlite3_reset(m_comando);
}

int ComandoSqlite::alteradas() const
{
    // sqlite3_changes counts the connection's most recent write, which is this statement's only if
    // it ran last.
    return sqlite3_changes(m_banco);
}

qint64 ComandoSqlite::inteiro(int coluna) const
{
    return sqlite3_column_int64(m_comando, coluna);
}

QByteArrayView ComandoSqlite::bytes(int coluna) const
{
    // The view points into SQLite's memory and lasts only until the next step or reset; texto
    // copies it.
    const auto* dados = static_cast<const char*>(sqlite3_column_blob(m_comando, coluna));
    return QByteArrayView(dados, sqlite3_column_bytes(m_comando, coluna));
}

QString ComandoSqlite::texto(int coluna) const
{
    return QString::fromUtf8(bytes(coluna));
}
