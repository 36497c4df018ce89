#include "tests/support/PeerTesouraria.h"

#include "protocol/Windows1252.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>

#include <sys/socket.h>

PeerTesouraria::PeerTesouraria() : m_servidor(std::make_unique<QTcpServer>())
{
    m_servidor->listen(QHostAddress::LocalHost, 0);
    m_porta = m_servidor->serverPort();
    connect(m_servidor.get(), &QTcpServer::newConnection, this, &PeerTesouraria::aoConectar);
}

PeerTesouraria::PeerTesouraria(Roteiro roteiro)
{
    std::promise<quint16> porta;
    std::future<quint16> futura = porta.get_future();
    m_roteiro = std::thread([this, roteiro = std::move(roteiro), porta = std::move(porta)]() mutable {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        porta.set_value(servidor.serverPort());
        Conversa conversa(*this, servidor);
        roteiro(conversa);
        conversa.descarta();
    });
    m_porta = futura.get();
}

PeerTesouraria::~PeerTesouraria()
{
    termina();
}

void PeerTesouraria::termina()
{
    if (m_roteiro.joinable())
        m_roteiro.join();
}

void PeerTesouraria::pausa()
{
    Q_ASSERT(m_servidor);
    m_servidor->close();
}

bool PeerTesouraria::retoma()
{
    Q_ASSERT(m_servidor);
    return m_servidor->listen(QHostAddress::LocalHost, m_porta);
}

QList<QByteArray> PeerTesouraria::leituras() const
{
    QMutexLocker trava(&m_mutex);
    return m_leituras;
}

void PeerTesouraria::registra(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    QMutexLocker trava(&m_mutex);
    m_leituras.append(bytes);
}

void PeerTesouraria::aoConectar()
{
    while (QTcpSocket* socket = m_servidor->nextPendingConnection()) {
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
            registra(*recebido);
            const QString pedido = Windows1252::decode(*recebido);
            recebido->clear();
            pedidos.append(pedido);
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
        socket->write(saudacao);
        socket->flush();
    }
}

void PeerTesouraria::Conversa::descarta()
{
    if (!m_socket)
        return;
    m_socket->close();
    delete m_socket;
    m_socket = nullptr;
}

bool PeerTesouraria::Conversa::aceita(int ms)
{
    descarta();
    if (!m_servidor.hasPendingConnections() && !m_servidor.waitForNewConnection(ms))
        return false;
    m_socket = m_servidor.nextPendingConnection();
    m_socket->setParent(nullptr);
    ++m_peer.m_conexoes;
    return true;
}

void PeerTesouraria::Conversa::envia(const QByteArray& bytes)
{
    m_socket->write(bytes);
    m_socket->waitForBytesWritten(5000);
}

void PeerTesouraria::Conversa::enviaEmPedacos(const QByteArray& bytes, qsizetype tamanho, int pausaMs)
{
    for (qsizetype i = 0; i < bytes.size(); i += tamanho) {
        envia(bytes.mid(i, tamanho));
        if (i + tamanho < bytes.size())
            QThread::msleep(static_cast<unsigned long>(pausaMs));
    }
}

QByteArray PeerTesouraria::Conversa::recebe(int ms)
{
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(ms))
        return {};
    const QByteArray bytes = m_socket->readAll();
    m_peer.registra(bytes);
    return bytes;
}

bool PeerTesouraria::Conversa::aguardaFechamento(int ms)
{
    while (m_socket->state() == QAbstractSocket::ConnectedState) {
        if (m_socket->waitForReadyRead(ms))
            m_peer.registra(m_socket->readAll());
        else if (m_socket->state() == QAbstractSocket::ConnectedState)
            return false;
    }
    return true;
}

void PeerTesouraria::Conversa::fecha()
{
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

void PeerTesouraria::Conversa::reinicia()
{
    // Linger 0: the close sends a reset.
    const linger semEspera{1, 0};
    ::setsockopt(static_cast<int>(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &semEspera, sizeof semEspera);
    m_socket->abort();
}

quint16 portaSemServidor()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = servidor.serverPort();
    servidor.close();
    return porta;
}

QString portaFechada()
{
    return QString::number(portaSemServidor());
}
