#pragma once

#include <QByteArray>

// A client over a plain socket: blocking, one per load thread, or driven by
// a poll loop that serves many (`envia` and `colhe`).
class ClienteCarga
{
public:
    ~ClienteCarga();

    bool conecta(quint16 porta);
    // Sends the request and waits for its whole reply (records end with
    // the department name). Empty on a closed connection.
    QByteArray pede(const QByteArray& pedido);
    QByteArray saudacao();
    void defineDepartamento(const QByteArray& nome) { m_depto = nome; }

    int descritor() const { return m_fd; }
    bool envia(const QByteArray& pedido);
    // Takes what has arrived without waiting. The whole reply once it is
    // in; empty while it is not; `fechada` when the server closed.
    QByteArray colhe(bool* fechada);

private:
    QByteArray leResposta();
    qsizetype tamanhoDaPrimeira() const;

    int m_fd = -1;
    QByteArray m_recebido;
    QByteArray m_depto;
};
