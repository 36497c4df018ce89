#include "PeerTesouraria.h"

#include "Windows1252.h"

#include <QTcpSocket>

PeerTesouraria::PeerTesouraria()
{
    m_servidor.listen(QHostAddress::LocalHost, 0);
    connect(&m_servidor, &QTcpServer::newConnection, this, &PeerTesouraria::aoConectar);
}

void PeerTesouraria::aoConectar()
{
    while (QTcpSocket* socket = m_servidor.nextPendingConnection()) {
        auto* pausa = new QTimer(socket);
        pausa->setSingleShot(true);
        pausa->setInterval(20);
        auto* recebido = new QByteArray;
        connect(socket, &QObject::destroyed, socket, [recebido] { delete recebido; });
        connect(socket, &QTcpSocket::readyRead, socket, [socket, pausa, recebido] {
            recebido->append(socket->readAll());
            pausa->start();
        });
        connect(pausa, &QTimer::timeout, socket, [this, socket, recebido] {
            pedidos.append(Windows1252::decode(*recebido));
            recebido->clear();
            if (aoReceber)
                aoReceber();
            const std::optional<QString> resposta = respostas.isEmpty() ? std::nullopt : respostas.takeFirst();
            if (resposta)
                socket->write(Windows1252::encode(*resposta));
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write("2");
    }
}
