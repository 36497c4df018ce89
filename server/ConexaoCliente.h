#pragma once

#include "server/Atendente.h"
#include "server/Enquadrador.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One client connection: greets it, cuts its byte stream into requests,
// answers them one at a time in order, and drops it when idle, when it has
// not logged in in time, or when it does not read its replies.
class ConexaoCliente : public QObject
{
    Q_OBJECT

public:
    ConexaoCliente(QTcpSocket* socket, RecursosServidor& recursos, Atendente& atendente, quint64 id,
                   QObject* parent = nullptr);

    quint64 id() const { return m_id; }
    const QString& endereco() const { return m_sessao.endereco; }
    const Sessao& sessao() const { return m_sessao; }
    // Not logged in and not waiting for an answer: may make room for a newcomer.
    bool dispensavel() const { return !m_sessao.logado && !m_ocupado && !m_encerrando; }
    qint64 saidaPendente() const;

    // `imediato` drops the connection without sending what is still queued.
    void encerra(const QString& motivo, bool imediato = false);
    // Takes no new request; the one under way is still answered.
    void paraDeAtender();
    // Sends what is queued, waiting at most until `prazo`, then closes.
    void esvazia(QDeadlineTimer prazo);

signals:
    void encerrada(ConexaoCliente* conexao);

private:
    void recebe();
    void processa(bool silencio);
    void atende(const Quadro& quadro);
    void responde(const Resposta& resposta, qint32 comando);
    bool saidaCheia() const;
    qsizetype limiteBuffer() const;
    void retomaSeDrenou(qint64 escritos);
    void finaliza();
    void reiniciaOcioso();
    void ligaSondasDoSistema();
    void registra(const QString& texto) const;
    QString resumoAoFechar() const;

    QTcpSocket* m_socket;
    RecursosServidor& m_r;
    Atendente& m_atendente;
    quint64 m_id;
    QString m_par;
    Enquadrador m_enquadrador;
    Sessao m_sessao;
    QByteArray m_buffer;
    QTimer m_ocioso;
    QTimer m_silencio;            // the quiet time that closes an open last field
    QTimer m_prazo;               // a started request must be whole by then
    QTimer m_prazoLogin;          // the connection must have logged in by then; keep-alives do not count
    QTimer m_dreno;               // replies left unread past the cap must move on by then
    qint64 m_escritosNoPrazo = 0; // bytes the peer took since m_dreno last started
    QTimer m_continua;            // the rest of the work, on a later turn of the event loop
    QElapsedTimer m_duracao;
    qint64 m_keepAlives = 0;
    bool m_ocupado = false;
    bool m_processando = false;
    bool m_pausada = false; // not read from: too many replies unread
    bool m_parando = false;
    bool m_encerrando = false;
    bool m_finalizada = false;
};
