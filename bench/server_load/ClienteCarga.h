#pragma once

#include <QByteArray>

// A blocking client over a plain socket, one per load thread, so that the
// timings are those of the server and not of an event loop.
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

private:
    QByteArray leResposta();
    qsizetype tamanhoDaPrimeira() const;

    int m_fd = -1;
    QByteArray m_recebido;
    QByteArray m_depto;
};
