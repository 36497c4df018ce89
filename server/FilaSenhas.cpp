/*
 * Holds password checks on the main thread and hands them to the pool no faster than the pool has
 * threads. enfileira enforces a global cap and a per-address cap, then despacha starts as many
 * checks as there is room for. proxima serves the first-try lane in arrival order ahead of
 * everything else; otherwise it takes one check from the address at the head of m_vez. When a
 * check finishes, a queued call back on the owner's thread lowers m_rodando and dispatches again.
 */
#include "server/FilaSenhas.h"

#include <QThreadPool>

FilaSenhas::FilaSenhas(QThreadPool& pool, int maxPendentes, int maxPorEndereco, QObject* parent)
    : QObject(parent), m_pool(pool), m_maxPendentes(maxPendentes), m_maxPorEndereco(maxPorEndereco)
{
}

bool FilaSenhas::enfileira(const QString& endereco, bool primeiraTentativa, std::function<void()> verificacao)
{
    // operator[] inserts a zero count for a new address, so a refused address is removed again and
    // does not linger in the map.
    int& doEndereco = m_contagem[endereco];
    if (m_pendentes >= m_maxPendentes || doEndereco >= m_maxPorEndereco) {
        if (doEndereco == 0)
            m_contagem.remove(endereco);
        return false;
    }
    ++doEndereco;
    ++m_pendentes;
    if (primeiraTentativa) {
        m_primeiras.push_back(std::move(verificacao));
        m_enderecoPrimeiras.push_back(endereco);
    } else {
        auto& fila = m_porEndereco[endereco];
        // An address joins the turn list only when its queue was empty, so it appears there at
        // most once.
        if (fila.empty())
            m_vez.append(endereco);
        fila.push_back(std::move(verificacao));
    }
    despacha();
    return true;
}

std::function<void()> FilaSenhas::proxima()
{
    QString endereco;
    std::function<void()> f;
    if (!m_primeiras.empty()) {
        f = std::move(m_primeiras.front());
        m_primeiras.pop_front();
        endereco = m_enderecoPrimeiras.front();
        m_enderecoPrimeiras.pop_front();
    } else {
        endereco = m_vez.takeFirst();
        auto& fila = m_porEndereco[endereco];
        f = std::move(fila.front());
        fila.pop_front();
        if (fila.empty())
            m_porEndereco.remove(endereco);
        else
            m_vez.append(endereco); // its next check waits for every other address's turn
    }
    --m_pendentes;
    if (--m_contagem[endereco] <= 0)
        m_contagem.remove(endereco);
    return f;
}

void FilaSenhas::despacha()
{
    // Running checks are counted here rather than by the pool, so surplus checks stay in this
    // queue, where proxima's order still applies.
    while (m_pendentes > 0 && m_rodando < m_pool.maxThreadCount()) {
        ++m_rodando;
        m_pool.start([this, f = proxima()] {
            f();
            // Queued back to the object's thread, so the counters are only ever changed there.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    --m_rodando;
                    despacha();
                },
                Qt::QueuedConnection);
        });
    }
}

void FilaSenhas::descarta()
{
    m_primeiras.clear();
    m_enderecoPrimeiras.clear();
    m_porEndereco.clear();
    m_vez.clear();
    m_contagem.clear();
    // m_rodando is left alone: checks already running still finish, decrement it and find nothing
    // left to dispatch.
    m_pendentes = 0;
}
