#pragma once

#include "server/Atendente.h"
#include "server/Enquadrador.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One client connection: greets it, cuts its byte stream into requests,
// answers them one at a time in order, and drops it when idle.
class ConexaoCliente : public QObject
{
    Q_OBJECT

public:
    ConexaoCliente(QTcpSocket* socket, RecursosServidor& recursos, Atendente& atendente, quint64 id,
                   QObject* parent = nullptr);

    quint64 id() const { return m_id; }
    void encerra(const QString& motivo);

signals:
    void encerrada(ConexaoCliente* conexao);

private:
    void recebe();
    void processa(bool silencio);
    void atende(const Quadro& quadro);
    void responde(const Resposta& resposta, qint32 comando);
    void finaliza();
    void registra(const QString& texto) const;

    QTcpSocket* m_socket;
    RecursosServidor& m_r;
    Atendente& m_atendente;
    quint64 m_id;
    QString m_par;
    Enquadrador m_enquadrador;
    Sessao m_sessao;
    QByteArray m_buffer;
    QTimer m_ocioso;
    QTimer m_silencio; // the quiet time that closes an open last field
    QTimer m_prazo;    // a started request must be whole by then
    QElapsedTimer m_duracao;
    bool m_ocupado = false;
    bool m_processando = false;
    bool m_encerrando = false;
    bool m_finalizada = false;
};
