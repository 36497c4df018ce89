#pragma once

#include "Windows1252.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted treasury server on 127.0.0.1 (any free port): greets every
// connection with "2", records every message it receives and answers the
// login command with the next queued reply. Keep-alives are recorded too.
class PeerRoteirizado : public QObject
{
public:
    PeerRoteirizado()
    {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = m_servidor.serverPort();
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                m_conexoes.append(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { recebe(s); });
                s->write(saudacao);
                s->flush();
            }
        });
    }

    QString porta() const { return QString::number(m_porta); }
    // Stops answering on the port, and starts again.
    void pausa() { m_servidor.close(); }
    bool retoma() { return m_servidor.listen(QHostAddress::LocalHost, m_porta); }
    int conexoes() const { return int(m_conexoes.size()); }

    // The reply to the next login.
    void respondeLogin(const QString& resposta) { m_respostas.append(resposta); }

    QByteArray saudacao = "2";
    QStringList recebidas;

private:
    void recebe(QTcpSocket* s)
    {
        const QString texto = Windows1252::decode(s->readAll());
        recebidas.append(texto);
        if (texto.startsWith(u"3|") && !m_respostas.isEmpty()) {
            s->write(Windows1252::encode(m_respostas.takeFirst()));
            s->flush();
        }
    }

    QTcpServer m_servidor;
    quint16 m_porta = 0;
    QList<QPointer<QTcpSocket>> m_conexoes;
    QStringList m_respostas;
};

// A port on 127.0.0.1 where nothing listens.
inline QString portaFechada()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const QString porta = QString::number(s.serverPort());
    s.close();
    return porta;
}
