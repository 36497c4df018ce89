#pragma once

#include <QString>

class QSqlError;
class QSqlQuery;

// What went wrong with the local database, in the user's words: the usual
// SQLite failures (a lock held by another program, a read-only file or
// folder, a full disk, a damaged file) get a Portuguese sentence; any
// other keeps the engine's own text. The engine's text goes to the log.
QString DescricaoErroBanco(const QSqlError& erro);

// QSqlQuery::next(), telling the end of the rows from a failure met halfway
// (a damaged page): the latter throws ErroAplicacao(fonte, "<falha>: <why>"),
// so a partial read is never taken for the whole.
bool ProximaLinha(QSqlQuery& q, const QString& fonte, const QString& falha);
