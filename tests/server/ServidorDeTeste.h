#pragma once

#include "server/ConfiguracaoServidor.h"
#include "server/ServidorTesouraria.h"
#include "protocol/clsAgenda.h"

#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A store with two sectors and three users, and the server over it on a
// free port of 127.0.0.1, in this process.
class ServidorDeTeste
{
public:
    // Creates the store in a new temporary folder.
    ServidorDeTeste();
    ~ServidorDeTeste();

    // Starts (or starts again) the server over the same store file.
    bool inicia(int ociosoSegundos = 3600);
    // Starts it with the test settings changed by `ajusta`.
    bool inicia(const std::function<void(ConfiguracaoServidor&)>& ajusta);
    void para();

    ServidorTesouraria* servidor() { return m_servidor.get(); }

    quint16 porta() const { return m_servidor ? m_servidor->porta() : 0; }
    QString banco() const { return m_dir.filePath(QStringLiteral("tesouraria.db")); }

    static inline const QByteArray centro = "SETOR CENTRAL"; // department 1: ana, carlos
    static inline const QByteArray norte = "SETOR NORTE";    // department 2: bia

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ServidorTesouraria> m_servidor;
};

// A client over a real socket, driving the event loop while it waits.
class ClienteTeste
{
public:
    // From `origem`, a loopback address such as 127.0.0.2, when given.
    explicit ClienteTeste(quint16 porta, const QHostAddress& origem = QHostAddress());

    // Waits for the greeting and logs in; true when reply 4 came.
    bool entra(const QByteArray& usuario, const QByteArray& senha, const QByteArray& depto);

    void envia(const QByteArray& bytes);
    // Sends one byte per write, letting the server read between them.
    void enviaAosPoucos(const QByteArray& bytes);
    // The next whole reply (records end with the department name), or
    // empty after a few seconds without one.
    QByteArray resposta();
    // True once the server has closed the connection.
    bool fechadaPeloServidor(int ms = 5000);

    void defineDepartamento(const QByteArray& nome) { m_depto = nome; }
    QTcpSocket& socket() { return m_socket; }

private:
    qsizetype tamanhoDaPrimeira() const;

    QTcpSocket m_socket;
    QByteArray m_recebido;
    QByteArray m_depto;
};

// An entry as the client writes it: 125 fields, Windows-1252.
clsAgenda lancamento(qint32 numero, const QString& nome, const QDate& data, double valor, qint32 depto = 1,
                     const QString& nomeDepto = QStringLiteral("SETOR CENTRAL"));
QByteArray pedido(qint32 codigo, const clsAgenda& registro);
QByteArray pedidoBusca(qint32 numero, const QString& nome, const QDate& de, const QDate& ate, qint32 depto = 1,
                       const QString& nomeDepto = QString());
// The records of a 13 reply.
QList<clsAgenda> registrosDe(const QByteArray& resposta);
clsAgenda registroDe(const QByteArray& resposta);
