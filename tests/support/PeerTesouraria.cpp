/*
 * Runs the scripted server on the test thread's event loop. Each accepted socket gets a buffer and
 * a 20 ms single-shot timer, and every readyRead restarts the timer. So a request is whatever
 * arrives before 20 ms of silence. When the timer fires, the buffer is decoded from Windows-1252,
 * recorded and answered with the next scripted reply. The socket owns the timer, deletes the
 * buffer when it is destroyed, and deletes itself after it disconnects.
 */
#include "tests/support/PeerTesouraria.h"

#include "protocol/Windows1252.h"
#include "tests/support/PeerRoteirizado.h"

#include <QTcpSocket>
#include <QTimer>

PeerTesouraria::PeerTesouraria()
{
    m_servidor.listen(QHostAddress::LocalHost, 0);
    m_porta = m_servidor.serverPort();
    connect(&m_servidor, &QTcpServer::newConnection, this, &PeerTesouraria::aoConectar);
}

void PeerTesouraria::aoConectar()
{
    // The loop takes every pending connection, because one newConnection signal may cover several.
    while (QTcpSocket* socket = m_servidor.nextPendingConnection()) {
        ++m_conexoes;
        auto* silencio = new QTimer(socket);
        silencio->setSingleShot(true);
        silencio->setInterval(20);
        auto* recebido = new QByteArray;
        connect(socket, &QObject::destroyed, socket, [recebido] { delete recebido; });
        connect(socket, &QTcpSocket::readyRead, socket, [socket, silencio, recebido] {
            recebido->append(socket->readAll());
            silencio->start();
        });
        connect(silencio, &QTimer::timeout, socket, [this, socket, recebido] {
            const QString pedido = Windows1252::decode(*recebido);
            recebido->clear();
            pedidos.append(pedido);
            // A bare "1" is recorded but uses up no reply and does not run aoReceber.
            if (pedido == u"1")
                return;
            if (aoReceber)
                aoReceber();
            const std::optional<QString> resposta = respostas.isEmpty() ? std::nullopt : respostas.takeFirst();
            if (resposta) {
                socket->write(Windows1252::encode(*resposta));
                socket->flush();
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The greeting goes out as soon as the connection is accepted, before any request.
        socket->write(saudacao);
        socket->flush();
    }
}

QString portaFechada()
{
    return QString::number(portaSemServidor());
}
