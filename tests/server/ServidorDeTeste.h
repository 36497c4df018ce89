#pragma once

#include "protocol/clsAgenda.h"
#include "server/ConfiguracaoServidor.h"
#include "server/ServidorTesouraria.h"

#include <QSqlDatabase>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A store with two sectors and three users, and the server over it on a
// free port of 127.0.0.1, in this process. The store is a SQLite file, or,
// when TESOURARIA_TESTE_ARMAZEM=postgres, a new database of the program's
// own PostgreSQL cluster.
class ServidorDeTeste
{
public:
    // Creates the store in a new temporary folder or database.
    ServidorDeTeste();

    static bool comPostgres();
    // Why the chosen store cannot be had (for QSKIP); empty when it can.
    static QString armazemIndisponivel();
    // Stops what armazemIndisponivel() started; for cleanupTestCase().
    static void encerraArmazens();
    ~ServidorDeTeste();

    // Starts (or starts again) the server over the same store file.
    bool inicia(int ociosoSegundos = 3600);
    // Starts it with the test settings changed by `ajusta`.
    bool inicia(const std::function<void(ConfiguracaoServidor&)>& ajusta);
    void para();
    // Another server over the same store, as a second instance would run.
    std::unique_ptr<ServidorTesouraria> outraInstancia() const;
    ConfiguracaoServidor configuracao() const;

    ServidorTesouraria* servidor() { return m_servidor.get(); }

    quint16 porta() const { return m_servidor ? m_servidor->porta() : 0; }
    // The store as the server's settings name it: a file or a URI.
    QString banco() const { return m_banco; }
    // A connection of its own to the store, under the name `conexao`.
    QSqlDatabase abreDireto(const QString& conexao) const { return abreDireto(m_banco, conexao); }
    static QSqlDatabase abreDireto(const QString& banco, const QString& conexao);

    static inline const QByteArray centro = "SETOR CENTRAL"; // department 1: ana, carlos
    static inline const QByteArray norte = "SETOR NORTE";    // department 2: bia

private:
    QTemporaryDir m_dir;
    QString m_banco;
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
    // empty after `prazoMs` without one.
    QByteArray resposta(int prazoMs = 5000);
    // Drops the connection at once, without reading what is waiting.
    void abandona() { m_socket.abort(); }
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
