#pragma once

#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <optional>

// A scripted treasury server on 127.0.0.1 (any free port), on the test's own
// thread: the client's wait pumps its events. Greets every connection with
// "2"; a request is what arrives before a short pause, and gets the next
// scripted reply (an empty optional keeps silent, as does an empty script).
class PeerTesouraria : public QObject
{
public:
    PeerTesouraria();

    quint16 porta() const { return m_servidor.serverPort(); }

    QStringList pedidos;                     // every request received, in order
    QList<std::optional<QString>> respostas; // the replies still to give
    std::function<void()> aoReceber;         // run when a request arrives

private:
    void aoConectar();

    QTcpServer m_servidor;
};
