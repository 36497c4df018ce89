/*
 * Keeps keyed BLAKE2b digests of accepted logins in a set. The constructor draws a random key
 * once; contem and guarda each build the digest through chave outside the mutex and lock only to
 * read or change the set.
 */
#include "server/CacheCredenciais.h"

#include <QMutexLocker>

#include <sodium.h>

CacheCredenciais::CacheCredenciais() : m_segredo(crypto_generichash_KEYBYTES, Qt::Uninitialized)
{
    randombytes_buf(m_segredo.data(), static_cast<size_t>(m_segredo.size()));
}

QByteArray CacheCredenciais::chave(const QString& usuario, const QByteArray& hash, const QString& senha) const
{
    // User, stored hash and password joined with a zero byte between each; the message holds the
    // password, so it is wiped as soon as it is hashed.
    QByteArray mensagem = usuario.toUtf8();
    mensagem += '\0';
    mensagem += hash;
    mensagem += '\0';
    mensagem += senha.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(
        reinterpret_cast<unsigned char*>(digest.data()), static_cast<size_t>(digest.size()),
        reinterpret_cast<const unsigned char*>(mensagem.constData()), static_cast<unsigned long long>(mensagem.size()),
        reinterpret_cast<const unsigned char*>(m_segredo.constData()), static_cast<size_t>(m_segredo.size()));
    sodium_memzero(mensagem.data(), static_cast<size_t>(mensagem.size()));
    return digest;
}

bool CacheCredenciais::contem(const QString& usuario, const QByteArray& hash, const QString& senha) const
{
    const QByteArray digest = chave(usuario, hash, senha);
    const QMutexLocker trava(&m_mutex);
    return m_digests.contains(digest);
}

void CacheCredenciais::guarda(const QString& usuario, const QByteArray& hash, const QString& senha)
{
    const QByteArray digest = chave(usuario, hash, senha);
    const QMutexLocker trava(&m_mutex);
    // At limite (10000) the whole set is emptied rather than trimmed: logins dropped this way just
    // pay the Argon2 check once more.
    if (m_digests.size() >= limite)
        m_digests.clear();
    m_digests.insert(digest);
}
