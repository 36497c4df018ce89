#pragma once

#include <QString>

#include <optional>

// Where the store lives: a SQLite file path, or a PostgreSQL database given
// as postgresql://USER@HOST:PORT/DBNAME. A PostgreSQL password never comes
// from here (libpq reads PGPASSWORD or the user's password file), so it can
// reach neither the command line nor the log.
struct EnderecoBanco {
    enum class Tipo { Sqlite, Postgres };

    Tipo tipo = Tipo::Sqlite;
    QString arquivo;  // SQLite
    QString usuario;  // PostgreSQL; empty = libpq's default
    QString servidor; // PostgreSQL host
    int porta = 5432;
    QString nomeBanco;

    // Reads `banco`; on failure returns nothing and sets `erro`.
    static std::optional<EnderecoBanco> le(const QString& banco, QString* erro);

    bool postgres() const { return tipo == Tipo::Postgres; }
    // For logs and messages: the file, or the URI (it holds no password).
    QString descricao() const;
};
