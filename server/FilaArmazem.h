#pragma once

#include "server/Armazem.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// A thread with a store of its own that runs tasks in arrival order.
// In batch mode (the writer) it takes every task waiting, runs each inside
// a savepoint of one transaction and commits them together: concurrent
// saves share one disk sync, and each is durable before its `conclui` runs.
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
    };

    FilaArmazem(Fabrica fabrica, bool emLote);
    ~FilaArmazem();

    FilaArmazem(const FilaArmazem&) = delete;
    FilaArmazem& operator=(const FilaArmazem&) = delete;

    // Starts the thread and opens its store; throws ErroArmazem when the
    // store cannot be opened.
    void inicia();
    // Finishes the tasks already queued, then stops the thread.
    void encerra();
    void enfileira(Tarefa tarefa);

private:
    void laco();
    void executaLote(Armazem& armazem, std::deque<Tarefa>& lote);

    Fabrica m_fabrica;
    bool m_emLote;
    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<Tarefa> m_fila;
    bool m_parar = false;
    bool m_iniciado = false;
    std::string m_erroAbertura;
};
