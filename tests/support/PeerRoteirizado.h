#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <functional>
#include <future>
#include <memory>
#include <thread>

class QTcpServer;
class QTcpSocket;

// A scripted treasury server on 127.0.0.1 (any free port), run on a thread of
// its own with blocking calls, so the script reads as the conversation it
// plays while the client's wait pumps the test's own events.
class PeerRoteirizado
{
public:
    using Roteiro = std::function<void(PeerRoteirizado&)>;

    explicit PeerRoteirizado(Roteiro roteiro);
    ~PeerRoteirizado();
    PeerRoteirizado(const PeerRoteirizado&) = delete;
    PeerRoteirizado& operator=(const PeerRoteirizado&) = delete;

    quint16 porta() const { return m_porta; }
    // Waits for the script to end (and its connection to close).
    void termina();

    // Seen from the test thread: every read of every connection, in order,
    // and the number of connections accepted.
    QList<QByteArray> leituras() const;
    int conexoes() const;

    // For the script (peer thread).
    bool aceita(int ms = 5000);
    void envia(const QByteArray& bytes);
    void enviaEmPedacos(const QByteArray& bytes, qsizetype tamanho, int pausaMs);
    // One read (waits for at least one byte); empty when none came in time.
    QByteArray recebe(int ms = 5000);
    // Reads until the client closes; true when it did within the time.
    bool aguardaFechamento(int ms = 5000);
    void fecha();
    // Closes with a reset instead of an orderly close.
    void reinicia();

private:
    void registra(const QByteArray& bytes);

    std::thread m_thread;
    quint16 m_porta = 0;
    QTcpServer* m_servidor = nullptr;
    QTcpSocket* m_socket = nullptr;
    mutable QMutex m_mutex;
    QList<QByteArray> m_leituras;
    int m_conexoes = 0;
};

// A port with nobody listening on it.
quint16 portaSemServidor();
