#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>

class QThreadPool;

// The password checks waiting for the hash threads. Bounded, so a crowd of
// guessers cannot make it grow, and fair: first tries (no failure on record)
// go first, and the others take turns by address, so one address with many
// connections waits behind itself, not in front of everyone else.
// Lives on the main thread; the checks run on the pool.
class FilaSenhas : public QObject
{
    Q_OBJECT

public:
    FilaSenhas(QThreadPool& pool, int maxPendentes, int maxPorEndereco, QObject* parent = nullptr);

    // False when the queue (or the address's share of it) is full: the
    // attempt is refused without a check.
    bool enfileira(const QString& endereco, bool primeiraTentativa, std::function<void()> verificacao);
    // Drops the checks not started yet (the server is stopping).
    void descarta();

    int pendentes() const { return m_pendentes; }

private:
    void despacha();
    std::function<void()> proxima();

    QThreadPool& m_pool;
    int m_maxPendentes;
    int m_maxPorEndereco;
    int m_pendentes = 0; // waiting, not running
    int m_rodando = 0;
    std::deque<std::function<void()>> m_primeiras;
    QHash<QString, std::deque<std::function<void()>>> m_porEndereco;
    QStringList m_vez;              // addresses with checks waiting, in turn order
    QHash<QString, int> m_contagem; // waiting per address, both lanes
    std::deque<QString> m_enderecoPrimeiras;
};
