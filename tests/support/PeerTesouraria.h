#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QTcpServer;
class QTcpSocket;

// A scripted treasury server on 127.0.0.1 (any free port), in one of two
// modes.
//
// Answering (the default constructor), on the test's own thread: the
// client's wait pumps its events. Greets every connection with `saudacao`; a
// request is what arrives before a short pause, and gets the next scripted
// reply (an empty optional keeps silent, as does an empty script). A
// keep-alive (a bare "1") is recorded and, as on the real server, answered
// with nothing.
//
// Playing (constructed with a Roteiro): a byte-level script runs on a thread
// of its own with blocking calls, so it reads as the conversation it plays
// while the client's wait pumps the test's events.
class PeerTesouraria : public QObject
{
public:
    // The script's side of the connection (peer thread only).
    class Conversa
    {
    public:
        // Takes the next connection (closing the current one).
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
        friend class PeerTesouraria;
        Conversa(PeerTesouraria& peer, QTcpServer& servidor) : m_peer(peer), m_servidor(servidor) {}
        void descarta();

        PeerTesouraria& m_peer;
        QTcpServer& m_servidor;
        QTcpSocket* m_socket = nullptr;
    };
    using Roteiro = std::function<void(Conversa&)>;

    PeerTesouraria();
    explicit PeerTesouraria(Roteiro roteiro);
    ~PeerTesouraria() override;
    PeerTesouraria(const PeerTesouraria&) = delete;
    PeerTesouraria& operator=(const PeerTesouraria&) = delete;

    quint16 porta() const { return m_porta; }
    // The port as the settings and the login window's boxes hold it.
    QString portaTexto() const { return QString::number(m_porta); }
    // Connections accepted so far.
    int conexoes() const { return m_conexoes; }
    // Every read of every connection, as bytes, in order.
    QList<QByteArray> leituras() const;

    // Playing: waits for the script to end (and its connection to close).
    void termina();

    // Answering: stops answering on the port, and starts again.
    void pausa();
    bool retoma();

    // Answering: the conversation.
    QByteArray saudacao = "2";
    QStringList pedidos;                     // every request and keep-alive received, in order
    QList<std::optional<QString>> respostas; // the replies still to give
    std::function<void()> aoReceber;         // run when a request arrives

private:
    void aoConectar();
    void registra(const QByteArray& bytes);

    mutable QMutex m_mutex;
    QList<QByteArray> m_leituras;
    std::atomic<int> m_conexoes = 0;
    quint16 m_porta = 0;
    std::unique_ptr<QTcpServer> m_servidor; // answering only
    std::thread m_roteiro;                  // playing only
};

// A port with nobody listening on it.
quint16 portaSemServidor();
// The same, as the settings hold it.
QString portaFechada();
