/*
 * Keeps failure counts per account and per address, plus the account-address pairs that have
 * logged in. falhou raises both counts, aceito records the pair, and espera and primeiraTentativa
 * read the counts. Every time is passed in by the caller in milliseconds; the class reads no clock
 * of its own.
 */
#include "server/GuardaLogin.h"

#include <algorithm>

QString GuardaLogin::par(const QString& conta, const QString& endereco)
{
    // The NUL separator keeps pairs apart, for example "ab"+"c" versus "a"+"bc".
    return conta + QChar(0) + endereco;
}

qint64 GuardaLogin::esperaDe(const QHash<QString, Falhas>& mapa, const QString& chave, qint64 maximoMs,
                             qint64 agoraMs) const
{
    const auto it = mapa.constFind(chave);
    if (it == mapa.constEnd() || it->n < m_regras.livres || agoraMs - it->ultimaMs >= m_regras.esquecimentoMs)
        return 0;
    // With the default rules, 7 failures give dobras = 2 and a wait of 4000 ms from the last
    // failure, up to the cap. The limit of 30 keeps the shift from overflowing.
    const int dobras = std::min(it->n - m_regras.livres, 30);
    const qint64 recuo = std::min(m_regras.passoMs << dobras, maximoMs);
    // Once the back-off has already passed, the result is 0 rather than a negative wait.
    return std::max<qint64>(0, it->ultimaMs + recuo - agoraMs);
}

qint64 GuardaLogin::espera(const QString& conta, const QString& endereco, qint64 agoraMs) const
{
    const qint64 porEndereco = esperaDe(m_enderecos, endereco, m_regras.maximoEnderecoMs, agoraMs);
    // For a pair that has logged in before, only the address's failures count.
    if (m_conhecidos.contains(par(conta, endereco)))
        return porEndereco;
    return std::max(porEndereco, esperaDe(m_contas, conta, m_regras.maximoContaMs, agoraMs));
}

bool GuardaLogin::primeiraTentativa(const QString& conta, const QString& endereco, qint64 agoraMs) const
{
    const auto limpo = [&](const QHash<QString, Falhas>& mapa, const QString& chave) {
        const auto it = mapa.constFind(chave);
        return it == mapa.constEnd() || agoraMs - it->ultimaMs >= m_regras.esquecimentoMs;
    };
    return limpo(m_contas, conta) && limpo(m_enderecos, endereco);
}

void GuardaLogin::conta(QHash<QString, Falhas>& mapa, const QString& chave, qint64 agoraMs)
{
    // Pruning happens only when a new key would be added; failures for keys already present are
    // always recorded.
    if (mapa.size() >= m_regras.maxRegistros && !mapa.contains(chave)) {
        // Forget what is stale; if that is not enough, start over rather
        // than grow without bound (the back-off is a brake, not a record).
        mapa.removeIf([&](const auto& it) { return agoraMs - it.value().ultimaMs >= m_regras.esquecimentoMs; });
        if (mapa.size() >= m_regras.maxRegistros)
            mapa.clear();
    }
    Falhas& f = mapa[chave];
    // A stale record starts again at one failure instead of resuming its old count.
    if (agoraMs - f.ultimaMs >= m_regras.esquecimentoMs)
        f.n = 0;
    ++f.n;
    f.ultimaMs = agoraMs;
}

void GuardaLogin::falhou(const QString& conta, const QString& endereco, qint64 agoraMs)
{
    this->conta(m_contas, conta, agoraMs);
    this->conta(m_enderecos, endereco, agoraMs);
}

void GuardaLogin::aceito(const QString& conta, const QString& endereco)
{
    // Clearing the set when it is full makes returning owners face the account back-off again
    // until they next log in.
    if (m_conhecidos.size() >= m_regras.maxRegistros)
        m_conhecidos.clear();
    m_conhecidos.insert(par(conta, endereco));
}
