#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A statement prepared once on a SQLite connection's own handle and run
// again and again. The writer's per-save statements go through it: values
// are bound as UTF-8 bytes and integers, without Qt's variants and UTF-16
// texts in between. Throws ErroArmazem on any failure of the engine.
class ComandoSqlite
{
public:
    ComandoSqlite(sqlite3* banco, const char* sql);
    ~ComandoSqlite();

    ComandoSqlite(const ComandoSqlite&) = delete;
    ComandoSqlite& operator=(const ComandoSqlite&) = delete;

    // Leaves the last run (its rows and values) behind; call before binding.
    ComandoSqlite& inicia();
    ComandoSqlite& liga(int posicao, qint64 valor);
    // An empty text stays an empty text, not NULL: the text columns are NOT NULL.
    ComandoSqlite& liga(int posicao, QByteArrayView utf8);
    ComandoSqlite& liga(int posicao, const QString& texto);

    // The next row: false when there is none left.
    bool proxima(const char* oque);
    // Done reading rows: the statement lets go of what it read.
    void termina();
    // Runs a statement that returns no row.
    void executa(const char* oque);
    // Rows changed by the last run.
    int alteradas() const;

    qint64 inteiro(int coluna) const;
    QByteArrayView bytes(int coluna) const;
    QString texto(int coluna) const;

private:
    [[noreturn]] void falha(const char* oque) const;

    sqlite3* m_banco;
    sqlite3_stmt* m_comando = nullptr;
};
