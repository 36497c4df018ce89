#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>

// Remembers logins that passed the slow hash check, so that a user who
// logs in again with the same password is not made to wait for Argon2 each
// time. It keeps no password: only a keyed BLAKE2b digest of user, stored
// hash and password, under a random key that lives in this process alone.
// A wrong password never matches and always pays the full hash cost; a
// changed password changes the stored hash, so old digests stop matching.
class CacheCredenciais
{
public:
    CacheCredenciais();

    bool contem(const QString& usuario, const QByteArray& hash, const QString& senha) const;
    void guarda(const QString& usuario, const QByteArray& hash, const QString& senha);

private:
    QByteArray chave(const QString& usuario, const QByteArray& hash, const QString& senha) const;

    static constexpr qsizetype limite = 10000;
    QByteArray m_segredo;
    mutable QMutex m_mutex;
    QSet<QByteArray> m_digests;
};
