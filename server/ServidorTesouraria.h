#pragma once

#include "server/Atendente.h"
#include "server/CacheCredenciais.h"
#include "server/ConfiguracaoServidor.h"
#include "server/FilaArmazem.h"
#include "server/FilaSenhas.h"
#include "server/GuardaLogin.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QThreadPool>
#include <QTimer>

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
    // Stops in order: no new connection or request; the requests under way
    // (queued writes included) are carried out and answered; then every
    // connection and the store are closed. What was answered is on disk.
    void para();

    quint16 porta() const { return m_tcp.serverPort(); }
    int conexoes() const { return int(m_conexoes.size()); }
    // Reply bytes the connections have not sent yet, all together.
    qint64 saidaPendente() const;
    // Ends the sessions of users removed, disabled or with a new password
    // since they logged in. Also runs by itself every few seconds.
    void verificaContas();

private:
    void aceita();
    // An idle connection that has not logged in, to make room for a new
    // one; of `endereco` only, unless it is empty.
    ConexaoCliente* dispensavel(const QString& endereco) const;
    void retira(ConexaoCliente* conexao);

    QObject m_correio; // first member: destroyed last, after the queues stopped
    ConfiguracaoServidor m_config;
    QTcpServer m_tcp;
    std::unique_ptr<FilaArmazem> m_gravacao;
    std::unique_ptr<FilaArmazem> m_leitura;
    std::unique_ptr<Armazem> m_local;
    QThreadPool m_hashes;
    CacheCredenciais m_cache;
    GuardaLogin m_guarda;
    std::unique_ptr<FilaSenhas> m_senhas;
    QTimer m_vigiaContas;
    std::unique_ptr<RecursosServidor> m_recursos;
    std::unique_ptr<Atendente> m_atendente;
    QSet<ConexaoCliente*> m_conexoes;
    QHash<QString, int> m_porEndereco;
    quint64 m_ultimoId = 0;
};
