#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <optional>

// A scripted treasury server on 127.0.0.1 (any free port), on the test's own
// thread: the client's wait pumps its events. Greets every connection with
// `saudacao`; a request is what arrives before a short pause, and gets the
// next scripted reply (an empty optional keeps silent, as does an empty
// script). A keep-alive (a bare "1") is recorded and, as on the real server,
// answered with nothing.
class PeerTesouraria : public QObject
{
public:
    PeerTesouraria();

    quint16 porta() const { return m_porta; }
    // The port as the settings and the login window's boxes hold it.
    QString portaTexto() const { return QString::number(m_porta); }

    // Stops answering on the port, and starts again.
    void pausa() { m_servidor.close(); }
    bool retoma() { return m_servidor.listen(QHostAddress::LocalHost, m_porta); }
    // Connections accepted so far.
    int conexoes() const { return m_conexoes; }

    QByteArray saudacao = "2";
    QStringList pedidos;                     // every request and keep-alive received, in order
    QList<std::optional<QString>> respostas; // the replies still to give
    std::function<void()> aoReceber;         // run when a request arrives

private:
    void aoConectar();

    QTcpServer m_servidor;
    quint16 m_porta = 0;
    int m_conexoes = 0;
};

// A port on 127.0.0.1 where nothing listens, as the settings hold it.
QString portaFechada();
