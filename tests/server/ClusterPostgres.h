#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A PostgreSQL cluster of its own for a test program: made with Debian's
// binaries in a temporary folder, listening on a free loopback port, run
// by an unprivileged user when the tests run as root, stopped at the end.
class ClusterPostgres
{
public:
    ~ClusterPostgres();

    // A cluster of its own; null when it cannot be started (the reason is
    // then in `motivo`). Not `duravel`: no disk syncs, for tests of
    // behaviour; `duravel`: PostgreSQL's normal syncs, for measuring.
    static std::unique_ptr<ClusterPostgres> novo(bool duravel, QString* motivo);
    // The program's cluster (not durable), started on first use; null when it cannot be
    // (the reason is then in `motivo`).
    static ClusterPostgres* doPrograma(QString* motivo);
    // Stops the program's cluster, if one was started.
    static void encerraDoPrograma();

    // A new, empty database; its URI (postgresql://USER@127.0.0.1:PORT/NAME).
    // `opcoes`: appended to CREATE DATABASE (an encoding, a template).
    QString novoBanco(const QString& opcoes = {});
    // Runs one statement on the maintenance database; the error text or empty.
    QString executa(const QString& sql);

    quint16 porta() const { return m_porta; }
    QString arquivoDeLog() const;

    static constexpr const char* usuarioBanco = "tesouraria";

private:
    ClusterPostgres() = default;
    QString inicia(bool duravel);
    QString comoDono(const QString& programa, const QStringList& argumentos, int prazoMs);
    void para();

    QString m_bin;
    QString m_dono; // the system user that runs the server when we are root
    std::unique_ptr<QTemporaryDir> m_dir;
    quint16 m_porta = 0;
    bool m_rodando = false;
    int m_bancos = 0;
};
