#pragma once

#include "server/Armazem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Each audit row carries a link: a BLAKE2b hash of the row and of the link
// before it, keyed with a server-side key when one is configured. Editing,
// removing or reordering rows, even with the database's own protections
// dropped, breaks the chain from that row on. Without a key, whoever can
// write the database could rebuild the whole chain; with it, they cannot.
namespace CadeiaAuditoria
{

// The moment as stored and as hashed: UTC, ISO 8601 with milliseconds
// ("2026-12-15T22:45:01.123Z", as Qt::ISODateWithMs writes it).
QByteArray textoMomento(const QDateTime& momento);

// The link of `entrada` (its id set) after the link `anterior` (hex; empty
// for the first row). Hex text.
QByteArray elo(const QByteArray& chave, const QByteArray& anterior, const EntradaAuditoria& entrada);

// Reads the key from a file (at least 16 bytes; its BLAKE2b digest is the
// key). Sets `erro` and returns empty on failure.
QByteArray leChave(const QString& caminho, QString* erro);

struct Verificacao {
    qsizetype linhas = 0;
    std::optional<qint64> primeiraQuebra; // id of the first row whose link does not match
    QByteArray ultimoElo;                 // note it: a later check can tell the tail was not cut
};

// Rows in id order.
Verificacao verifica(const QByteArray& chave, const QList<EntradaAuditoria>& linhas);

} // namespace CadeiaAuditoria
