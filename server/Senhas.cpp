/*
 * Wraps libsodium's Argon2id hashing. gera() takes its limits from a cost level, while
 * geraComoModelo() copies the memory and pass counts out of a stored hash text. Both go through
 * geraCom(), whose output carries salt and cost, so confere() can check against any stored hash.
 * inicializa() must succeed before the others are called.
 */
#include "server/Senhas.h"

#include <QList>

#include <sodium.h>

#include <stdexcept>

namespace Senhas
{

bool inicializa()
{
    return sodium_init() >= 0;
}

Custo custoDoNome(const QString& nome)
{
    // Any other name, empty or misspelled included, gives the interactive cost.
    if (nome == QLatin1String("minimo"))
        return Custo::Minimo;
    if (nome == QLatin1String("moderado"))
        return Custo::Moderado;
    return Custo::Interativo;
}

namespace
{

QByteArray geraCom(const QString& senha, unsigned long long ops, size_t mem)
{
    const QByteArray texto = senha.toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()), ops, mem) != 0)
        throw std::runtime_error("crypto_pwhash_str failed (out of memory)");
    return QByteArray(saida);
}

} // namespace

QByteArray geraComoModelo(const QString& senha, const QByteArray& modelo, Custo reserva)
{
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash": m in KiB, t passes.
    const QList<QByteArray> partes = modelo.split('$');
    // A well-formed text splits into six parts, the first one empty before the leading '$';
    // anything else falls back to reserva.
    if (partes.size() == 6 && partes[1] == "argon2id") {
        qulonglong m = 0;
        qulonglong t = 0;
        bool ok = true;
        for (const QByteArray& p : partes[3].split(',')) {
            bool okValor = false;
            if (p.startsWith("m="))
                m = p.mid(2).toULongLong(&okValor);
            else if (p.startsWith("t="))
                t = p.mid(2).toULongLong(&okValor);
            else
                okValor = true;
            // An m= or t= value that does not parse spoils the whole model, while other keys such
            // as p= are skipped; a missing m or t stays 0 and fails the range check below.
            ok = ok && okValor;
        }
        // m is in KiB, so m=65536 gives 65536 * 1024 bytes, 64 MiB; the cap of 4 * 1024 * 1024 KiB
        // keeps the memory a stored text can ask for at 4 GiB.
        if (ok && t >= crypto_pwhash_OPSLIMIT_MIN && t <= crypto_pwhash_OPSLIMIT_MAX &&
            m * 1024 >= crypto_pwhash_MEMLIMIT_MIN && m <= 4ull * 1024 * 1024)
            return geraCom(senha, t, static_cast<size_t>(m * 1024));
    }
    return gera(senha, reserva);
}

QByteArray gera(const QString& senha, Custo custo)
{
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (custo == Custo::Moderado) {
        ops = crypto_pwhash_OPSLIMIT_MODERATE;
        mem = crypto_pwhash_MEMLIMIT_MODERATE;
    } else if (custo == Custo::Minimo) {
        ops = crypto_pwhash_OPSLIMIT_MIN;
        mem = crypto_pwhash_MEMLIMIT_MIN;
    }
    return geraCom(senha, ops, mem);
}

bool confere(const QByteArray& hash, const QString& senha)
{
    // An empty hash never matches, and the library is not called for it.
    if (hash.isEmpty())
        return false;
    const QByteArray texto = senha.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                    static_cast<unsigned long long>(texto.size())) == 0;
}

} // namespace Senhas
