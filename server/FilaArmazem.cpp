/*
 * Runs store tasks on a fixed set of threads, each of which opens its own Armazem through the
 * factory before it takes any work. inicia blocks until every thread has either opened its store
 * or recorded an error, and a single error stops them all and is rethrown. One mutex and one
 * condition variable are shared by enfileira, encerra and the threads; they guard the queue, the
 * stop flag, the start count and the opening error. In batch mode a thread drains the whole queue
 * into executaLote; otherwise it takes one task and runs it through executaSo.
 */
#include "server/FilaArmazem.h"

#include <QDebug>

#include <algorithm>

// Clamped to at least one thread: with zero, inicia's wait would end at once and queued tasks
// would never run.
FilaArmazem::FilaArmazem(Fabrica fabrica, bool emLote, int linhas)
    : m_fabrica(std::move(fabrica)), m_emLote(emLote), m_linhas(std::max(1, linhas))
{
}

FilaArmazem::~FilaArmazem()
{
    encerra();
}

void FilaArmazem::inicia()
{
    for (int i = 0; i < m_linhas; ++i) {
        // Each thread opens its own store inside laco, so a store is only ever used by its own
        // thread.
        m_threads.emplace_back(QThread::create([this] { laco(); }));
        m_threads.back()->start();
    }
    std::unique_lock trava(m_mutex);
    // A thread counts as started whether it opened its store or failed, so this wait always ends
    // once all m_linhas threads have reported.
    m_cond.wait(trava, [this] { return m_iniciados == m_linhas; });
    // One failed thread aborts the start: the stop flag lets the threads that did open leave laco
    // once the queue is empty.
    if (!m_erroAbertura.empty()) {
        m_parar = true;
        trava.unlock();
        m_cond.notify_all();
        for (auto& t : m_threads)
            t->wait();
        m_threads.clear();
        throw ErroArmazem(m_erroAbertura);
    }
}

void FilaArmazem::encerra()
{
    // Nothing to stop when inicia never ran or has failed, so the destructor's call after an
    // explicit encerra does no harm.
    if (m_threads.empty())
        return;
    {
        const std::lock_guard trava(m_mutex);
        // Set under the mutex, so a thread that has just checked the predicate cannot miss the
        // wake-up.
        m_parar = true;
    }
    m_cond.notify_all();
    for (auto& t : m_threads)
        t->wait();
    m_threads.clear();
}

void FilaArmazem::enfileira(Tarefa tarefa)
{
    // Counted before the task becomes visible, so a thread that finishes it quickly cannot drive
    // the count below zero.
    m_pendentes.fetch_add(1, std::memory_order_relaxed);
    {
        const std::lock_guard trava(m_mutex);
        m_fila.push_back(std::move(tarefa));
    }
    m_cond.notify_one();
}

void FilaArmazem::laco()
{
    std::unique_ptr<Armazem> armazem;
    std::string erro;
    try {
        armazem = m_fabrica();
    } catch (const ErroArmazem& e) {
        erro = e.what();
    }
    {
        const std::lock_guard trava(m_mutex);
        // When several threads fail, inicia reports the last error recorded.
        if (!erro.empty())
            m_erroAbertura = erro;
        ++m_iniciados;
    }
    m_cond.notify_all();
    if (!armazem)
        return;

    for (;;) {
        std::deque<Tarefa> lote;
        {
            std::unique_lock trava(m_mutex);
            // A stop request with tasks still queued keeps this loop running; it only breaks once
            // the queue is empty.
            m_cond.wait(trava, [this] { return m_parar || !m_fila.empty(); });
            if (m_fila.empty())
                break; // asked to stop and nothing left
            if (m_emLote) {
                // Swapping takes every waiting task at once and leaves m_fila empty for new
                // arrivals.
                lote.swap(m_fila);
            } else {
                lote.push_back(std::move(m_fila.front()));
                m_fila.pop_front();
            }
        }
        if (m_emLote) {
            executaLote(*armazem, lote);
        } else {
            for (Tarefa& t : lote) {
                t.conclui(executaSo(t.executa, *armazem));
                m_pendentes.fetch_sub(1, std::memory_order_relaxed);
            }
        }
    }
}

void FilaArmazem::recupera(Armazem& armazem)
{
    try {
        armazem.recupera();
    } catch (const std::exception& e) {
        qWarning().noquote() << "armazem: conexão não reaberta:" << e.what();
    }
}

bool FilaArmazem::executaSo(const std::function<void(Armazem&)>& executa, Armazem& armazem)
{
    try {
        executa(armazem);
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "armazem: falha:" << e.what();
        recupera(armazem);
        return false;
    }
}

void FilaArmazem::executaLote(Armazem& armazem, std::deque<Tarefa>& lote)
{
    // Fast path: the whole batch in one transaction, no savepoints. Should
    // any task fail, the batch is undone and run again with a savepoint per
    // task, so that only the failing one is lost.
    std::vector<bool> ok(lote.size(), false);
    bool confirmado = false;
    // One task that claims a number makes the whole batch take the numbering lock right after the
    // transaction starts, before any task runs.
    const bool numeroPedido = std::any_of(lote.begin(), lote.end(), [](const Tarefa& t) { return t.numeroPedido; });
    const auto inicia = [&] {
        armazem.iniciaTransacao();
        if (numeroPedido)
            armazem.travaParaNumeroPedido();
    };
    try {
        inicia();
        for (Tarefa& t : lote)
            t.executa(armazem);
        armazem.confirmaTransacao();
        confirmado = true;
        std::fill(ok.begin(), ok.end(), true);
    } catch (const std::exception& e) {
        // For a single task this rollback is its final result, so the error is logged here; for a
        // larger batch, the second pass logs each failing task.
        armazem.desfazTransacao();
        if (lote.size() == 1)
            qWarning().noquote() << "armazem: gravação desfeita:" << e.what();
        recupera(armazem);
    }
    // Second pass: a savepoint around each task. For example, in a batch of three where task 2
    // throws, tasks 1 and 3 still commit and ok ends as {true, false, true}.
    if (!confirmado && lote.size() > 1) {
        try {
            inicia();
            for (size_t i = 0; i < lote.size(); ++i) {
                armazem.marcaPonto();
                try {
                    lote[i].executa(armazem);
                    armazem.liberaPonto();
                    ok[i] = true;
                } catch (const std::exception& e) {
                    qWarning().noquote() << "armazem: gravação desfeita:" << e.what();
                    armazem.voltaAoPonto();
                }
            }
            armazem.confirmaTransacao();
            confirmado = true;
        } catch (const std::exception& e) {
            qWarning().noquote() << "armazem: lote não confirmado:" << e.what();
            armazem.desfazTransacao();
            recupera(armazem);
        }
    }
    // If the commit fails, every task concludes false, even those whose ok entry is true.
    for (size_t i = 0; i < lote.size(); ++i)
        lote[i].conclui(confirmado && ok[i]);
    m_pendentes.fetch_sub(int(lote.size()), std::memory_order_relaxed);
}
