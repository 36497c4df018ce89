#pragma once

#include <QString>

class QSqlError;

// What went wrong with the local database, in the user's words: the usual
// SQLite failures (a lock held by another program, a read-only file or
// folder, a full disk, a damaged file) get a Portuguese sentence; any
// other keeps the engine's own text. The engine's text goes to the log.
QString DescricaoErroBanco(const QSqlError& erro);
