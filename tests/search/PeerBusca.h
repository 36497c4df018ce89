#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A scripted treasury server on 127.0.0.1 (any free port), on the test's own
// thread: it greets each connection with "2" and answers each request with
// the next scripted reply (an empty reply: stays silent, so the client
// times out). The client's wait pumps the events that run it.
class PeerBusca : public QObject
{
public:
    PeerBusca();
    quint16 porta() const { return m_servidor.serverPort(); }

    QList<QByteArray> respostas;   // still to send, in order
    QList<QString> pedidos;        // received, decoded

private:
    void aceita();
    void le(QTcpSocket* socket);

    QTcpServer m_servidor;
};
