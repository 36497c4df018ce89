#pragma once

#include "connection/CanalConexao.h"
#include "connection/ConexaoServidor.h"
#include "tests/support/PeerTesouraria.h"

#include <QTimer>

// A session with the scripted server: a PeerTesouraria, the program's
// connection pointed at it and registered as the one every window uses, and
// the channel a window requests through (waiting with a timer of its own).
// The settings (ConfiguracaoTeste) and the logged-in user stay with the test.
class SessaoTeste
{
public:
    SessaoTeste()
    {
        defineConexaoServidor(&m_conexao);
        m_conexao.defineEndereco(QStringLiteral("127.0.0.1"), m_peer.portaTexto());
    }
    ~SessaoTeste()
    {
        m_conexao.EncerraConexaoNoServidor();
        defineConexaoServidor(nullptr);
    }
    SessaoTeste(const SessaoTeste&) = delete;
    SessaoTeste& operator=(const SessaoTeste&) = delete;

    PeerTesouraria& peer() { return m_peer; }
    ConexaoServidor& conexao() { return m_conexao; }
    CanalRequisicao& canal() { return m_canal; }
    QTimer& timerTimeOut() { return m_timerTimeOut; }

private:
    PeerTesouraria m_peer;
    ConexaoServidor m_conexao;
    QTimer m_timerTimeOut;
    CanalConexao m_canal{&m_timerTimeOut};
};
