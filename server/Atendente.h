#pragma once

#include "protocol/clsDepartamento.h"
#include "server/Armazem.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CacheCredenciais;
class FilaArmazem;
class FilaSenhas;
class GuardaLogin;
class QThreadPool;
struct ConfiguracaoServidor;

// What a connection has been granted by its accepted login.
struct Sessao {
    bool logado = false;
    QString usuario;
    clsDepartamento departamento;
    QByteArray hashSenha; // as stored when the login was accepted: a change ends the session
    QString endereco;     // the peer's address; outlives the session
};

// What the requests of every connection share.
struct RecursosServidor {
    const ConfiguracaoServidor& config;
    FilaArmazem& gravacao; // the writers: each commits the saves waiting together
    FilaArmazem& leitura;  // searches, beside the writer, one thread per core
    Armazem& local;        // the main thread's own connection: user lookups, one indexed row
    QThreadPool& hashes;   // Argon2 checks, few at a time (each takes 64 MiB)
    CacheCredenciais& cache;
    QByteArray hashFicticio; // checked for unknown users, so they cost what a wrong password costs
    QObject* correio;        // lives on the main thread and outlasts the queues
    GuardaLogin& guarda;     // back-off of password guessing
    FilaSenhas& senhas;      // the checks waiting for the hash threads
    // Searches run on the main thread since its event loop last waited.
    int buscasNestaVolta = 0;
    // The store is a database server (PostgreSQL): each read is a round trip.
    bool armazemRemoto = false;
};

struct Resposta {
    QByteArray bytes; // Windows-1252
    QString resumo;   // for the log: code and outcome, never record contents
};

// The meaning of each request: checks, store calls and the reply. The
// department of every write and search is the session's, never the one
// the record or filter carries.
class Atendente
{
public:
    using Fim = std::function<void(const Resposta&)>;

    explicit Atendente(RecursosServidor& recursos) : m_r(recursos) {}

    // Answers one whole request. `fim` runs on the main thread, now or
    // later, and not at all if `alvo` (the connection owning `sessao`) is
    // gone by then.
    void atende(qint32 codigo, const QByteArray& conteudo, Sessao& sessao, QObject* alvo, Fim fim);

    static Resposta falha(const QString& motivo);

private:
    void login(const QByteArray& conteudo, Sessao& sessao, QPointer<QObject> alvo, Fim fim);
    // The rest of a login once the user's row is read (`u`: none for an
    // unknown name): the cache, the back-off and the password check.
    void julgaLogin(const std::optional<UsuarioArmazenado>& u, const QString& nome, const QString& senha,
                    const QString& endereco, QPointer<QObject> alvo, Fim fim, std::function<void(bool)> decide);
    void grava(qint32 codigo, const QByteArray& conteudo, const Sessao& sessao, QPointer<QObject> alvo, Fim fim);
    void busca(const QByteArray& conteudo, const Sessao& sessao, QPointer<QObject> alvo, Fim fim);
    bool buscaAqui() const;
    void entrega(QPointer<QObject> alvo, std::function<void()> funcao);
    // The reply `aposMs` from now, on the main thread.
    void responde(QPointer<QObject> alvo, Fim fim, Resposta resposta, qint64 aposMs);
    void recusaLogin(const QString& nome, const std::optional<UsuarioArmazenado>& usuario, const QString& endereco,
                     const QString& motivo);

    RecursosServidor& m_r;
};
