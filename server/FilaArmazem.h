#pragma once

#include "server/Armazem.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Threads, each with a store of its own, that run tasks in arrival order.
// In batch mode (the writers) a free thread takes every task waiting, runs
// them in one transaction and commits them together: concurrent saves
// share one disk sync, and each is durable before its `conclui` runs.
// Otherwise (the readers) each thread takes the next task, so one thread
// that the system puts aside does not hold up the others' tasks.
class FilaArmazem
{
public:
    using Fabrica = std::function<std::unique_ptr<Armazem>()>;

    struct Tarefa {
        // Runs in the queue's thread; throwing undoes what it wrote. In batch
        // mode it may run twice (when another task of its batch failed), so
        // it must set all of its results on each run.
        std::function<void(Armazem&)> executa;
        // Runs in the queue's thread after the commit: true when what the
        // task wrote is on disk (or, outside batch mode, when it ran).
        std::function<void(bool ok)> conclui;
        // Claims an asked-for number. Its batch takes the numbering lock
        // alone before any task runs: taken midway, after a fresh number
        // was drawn under the shared lock, two batches doing so at once
        // would each wait for the other.
        bool numeroPedido = false;
    };

    FilaArmazem(Fabrica fabrica, bool emLote, int linhas = 1);
    ~FilaArmazem();

    FilaArmazem(const FilaArmazem&) = delete;
    FilaArmazem& operator=(const FilaArmazem&) = delete;

    // Starts the threads and opens their stores; throws ErroArmazem when a
    // store cannot be opened.
    void inicia();
    // Finishes the tasks already queued, then stops the threads.
    void encerra();
    void enfileira(Tarefa tarefa);
    // Runs a task's work outside a batch, on the caller's store (a queue's
    // reader, or the main thread's own for a search answered there): false,
    // and a log line, when it failed.
    static bool executaSo(const std::function<void(Armazem&)>& executa, Armazem& armazem);
    // After a failure: the store's connection opened again if the database
    // dropped it; a log line when that fails too.
    static void recupera(Armazem& armazem);
    // Tasks queued or running, not yet concluded.
    int pendentes() const { return m_pendentes.load(std::memory_order_relaxed); }

private:
    void laco();
    void executaLote(Armazem& armazem, std::deque<Tarefa>& lote);

    Fabrica m_fabrica;
    bool m_emLote;
    int m_linhas;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<Tarefa> m_fila;
    bool m_parar = false;
    int m_iniciados = 0;
    std::atomic<int> m_pendentes{0};
    std::string m_erroAbertura;
};
