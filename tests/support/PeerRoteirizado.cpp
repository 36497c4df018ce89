/*
 * Runs a scripted server on its own thread. The thread listens on a free localhost port and passes
 * the port back through a promise. It then runs the script and at the end closes the last socket.
 * Script methods use blocking socket calls on that thread and keep at most one client socket,
 * closing it before the next accept. Reads and the connection count are shared with the test
 * thread under m_mutex.
 */
#include "tests/support/PeerRoteirizado.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/socket.h>

PeerRoteirizado::PeerRoteirizado(Roteiro roteiro)
{
    std::promise<quint16> porta;
    std::future<quint16> futura = porta.get_future();
    // The server is created on the thread's stack so that it belongs to that thread; m_servidor
    // points at it only while the script runs.
    m_thread = std::thread([this, roteiro = std::move(roteiro), porta = std::move(porta)]() mutable {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        m_servidor = &servidor;
        porta.set_value(servidor.serverPort());
        roteiro(*this);
        if (m_socket) {
            m_socket->close();
            delete m_socket;
            m_socket = nullptr;
        }
        m_servidor = nullptr;
    });
    // This blocks until the thread is listening, so porta() is valid when the constructor returns.
    m_porta = futura.get();
}

PeerRoteirizado::~PeerRoteirizado()
{
    // Joining makes destruction wait for the script to end.
    termina();
}

void PeerRoteirizado::termina()
{
    if (m_thread.joinable())
        m_thread.join();
}

QList<QByteArray> PeerRoteirizado::leituras() const
{
    QMutexLocker trava(&m_mutex);
    return m_leituras;
}

int PeerRoteirizado::conexoes() const
{
    QMutexLocker trava(&m_mutex);
    return m_conexoes;
}

bool PeerRoteirizado::aceita(int ms)
{
    if (m_socket) {
        m_socket->close();
        delete m_socket;
        m_socket = nullptr;
    }
    // A connection already queued is taken without waiting.
    if (!m_servidor->hasPendingConnections() && !m_servidor->waitForNewConnection(ms))
        return false;
    m_socket = m_servidor->nextPendingConnection();
    // Clearing the parent lets this code delete the socket itself, before the next accept and when
    // the thread ends.
    m_socket->setParent(nullptr);
    QMutexLocker trava(&m_mutex);
    ++m_conexoes;
    return true;
}

void PeerRoteirizado::envia(const QByteArray& bytes)
{
    m_socket->write(bytes);
    m_socket->waitForBytesWritten(5000);
}

void PeerRoteirizado::enviaEmPedacos(const QByteArray& bytes, qsizetype tamanho, int pausaMs)
{
    for (qsizetype i = 0; i < bytes.size(); i += tamanho) {
        envia(bytes.mid(i, tamanho));
        // No pause follows the last chunk: 10 bytes in chunks of 4 go out as 4, 4 and 2, with two
        // pauses.
        if (i + tamanho < bytes.size())
            QThread::msleep(static_cast<unsigned long>(pausaMs));
    }
}

QByteArray PeerRoteirizado::recebe(int ms)
{
    // Bytes already buffered are read without waiting; a time-out or a closed peer gives an empty
    // result.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(ms))
        return {};
    const QByteArray bytes = m_socket->readAll();
    registra(bytes);
    return bytes;
}

bool PeerRoteirizado::aguardaFechamento(int ms)
{
    // Data keeps the loop going and is recorded. A time-out while still connected returns false,
    // and a wait that failed because the client closed ends the loop through the state check.
    while (m_socket->state() == QAbstractSocket::ConnectedState) {
        if (m_socket->waitForReadyRead(ms))
            registra(m_socket->readAll());
        else if (m_socket->state() == QAbstractSocket::ConnectedState)
            return false;
    }
    return true;
}

void PeerRoteirizado::fecha()
{
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

void PeerRoteirizado::reinicia()
{
    // Linger 0: the close sends a reset.
    const linger semEspera{1, 0};
    ::setsockopt(static_cast<int>(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &semEspera, sizeof semEspera);
    // abort closes at once, and with linger set to zero the close sends a reset instead of a
    // normal shutdown.
    m_socket->abort();
}

void PeerRoteirizado::registra(const QByteArray& bytes)
{
    // Empty reads are skipped, so every entry of leituras holds data.
    if (bytes.isEmpty())
        return;
    QMutexLocker trava(&m_mutex);
    m_leituras.append(bytes);
}

quint16 portaSemServidor()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = servidor.serverPort();
    // Closing frees the port, which then has no listener.
    servidor.close();
    return porta;
}
