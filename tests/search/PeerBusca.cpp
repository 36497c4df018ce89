/*
 * Each accepted socket is wired so every readyRead appends its decoded bytes to pedidos, then pops
 * the next reply from respostas; sockets delete themselves on disconnect.
 */
#include "PeerBusca.h"

#include "Windows1252.h"

#include <QTcpSocket>

PeerBusca::PeerBusca()
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &PeerBusca::aceita);
    // Port 0 lets the system pick a free port, which porta() reads back.
    m_servidor.listen(QHostAddress::LocalHost, 0);
}

void PeerBusca::aceita()
{
    while (QTcpSocket* socket = m_servidor.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { le(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write("2");
    }
}

void PeerBusca::le(QTcpSocket* socket)
{
    pedidos << Windows1252::decode(socket->readAll());
    if (respostas.isEmpty())
        return;
    const QByteArray resposta = respostas.takeFirst();
    if (!resposta.isEmpty())
        socket->write(resposta);
}
