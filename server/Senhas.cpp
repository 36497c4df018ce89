#include "server/Senhas.h"

#include <sodium.h>

#include <stdexcept>

namespace Senhas {

bool inicializa()
{
    return sodium_init() >= 0;
}

Custo custoDoNome(const QString& nome)
{
    if (nome == QLatin1String("minimo"))
        return Custo::Minimo;
    if (nome == QLatin1String("moderado"))
        return Custo::Moderado;
    return Custo::Interativo;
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
    const QByteArray texto = senha.toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()), ops, mem) != 0)
        throw std::runtime_error("crypto_pwhash_str failed (out of memory)");
    return QByteArray(saida);
}

bool confere(const QByteArray& hash, const QString& senha)
{
    if (hash.isEmpty())
        return false;
    const QByteArray texto = senha.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                    static_cast<unsigned long long>(texto.size())) == 0;
}

} // namespace Senhas
