#pragma once

#include "server/Atendente.h"
#include "server/CacheCredenciais.h"
#include "server/ConfiguracaoServidor.h"
#include "server/FilaArmazem.h"

#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QThreadPool>

#include <memory>

class ConexaoCliente;

// The treasury server: listens, owns the store threads and the
// connections. Runs on the thread that creates it (the main thread).
class ServidorTesouraria : public QObject
{
    Q_OBJECT

public:
    explicit ServidorTesouraria(ConfiguracaoServidor config, QObject* parent = nullptr);
    ~ServidorTesouraria() override;

    // Opens the store (creating its tables when new) and starts listening.
    // Returns an error text; empty on success.
    QString inicia();
    // Closes every connection and the store; what was answered is on disk.
    void para();

    quint16 porta() const { return m_tcp.serverPort(); }
    int conexoes() const { return int(m_conexoes.size()); }

private:
    void aceita();

    QObject m_correio; // first member: destroyed last, after the queues stopped
    ConfiguracaoServidor m_config;
    QTcpServer m_tcp;
    std::unique_ptr<FilaArmazem> m_gravacao;
    std::unique_ptr<FilaArmazem> m_leitura;
    std::unique_ptr<Armazem> m_local;
    QThreadPool m_hashes;
    CacheCredenciais m_cache;
    std::unique_ptr<RecursosServidor> m_recursos;
    std::unique_ptr<Atendente> m_atendente;
    QSet<ConexaoCliente*> m_conexoes;
    quint64 m_ultimoId = 0;
};
