#pragma once

#include "protocol/clsAgenda.h"
#include "protocol/clsDepartamento.h"
#include "protocol/clsFiltroBusca.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

// A failure of the store (cannot open, SQL error, full disk); the request
// that met it is answered with 0 and nothing of it is kept.
class ErroArmazem : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct UsuarioArmazenado {
    QString nome;
    QByteArray hashSenha;
    clsDepartamento departamento;
    bool ativo = true; // a disabled account cannot log in
};

// An entry as stored: its wire text (125 fields, number and department
// already the stored ones) and the columns searched on.
struct LancamentoArmazenado {
    qint32 numero = 0;
    qint32 departamento = 0;
    std::optional<qint32> numeroPedido; // the number asked for with command 8
    QDate data;
    QString nome;
    double valor = 0.0;
    QString texto;
    // Digest of a new-entry save (user and fields); empty when the save
    // cannot be recognised on a repeat.
    QString impressao;
};

struct EntradaAuditoria {
    qint64 id = 0;
    QDateTime momento; // UTC
    QString usuario;
    qint32 departamento = 0;
    qint32 comando = 0;
    qint32 numero = 0;
    QString antes;    // wire text before the write; empty for a new entry
    QString depois;   // wire text after the write; empty for a deletion
    QString endereco; // the peer's address, for refused logins (command 3)
    QByteArray elo;   // hash chaining this row to the one before (see CadeiaAuditoria)
};

struct FiltroAuditoria {
    std::optional<qint32> numero;
    QString usuario;
    QDate de; // local dates, both inclusive; invalid = no limit
    QDate ate;
};

// The store behind the server. One instance is used by one thread only.
// Every method throws ErroArmazem on failure.
class Armazem
{
public:
    virtual ~Armazem() = default;

    virtual void criaEsquema() = 0;
    // After a failed task: a connection the database dropped (a database
    // server restarted) is opened again, so the next task can work.
    virtual void recupera() {}

    virtual void iniciaTransacao() = 0;
    virtual void confirmaTransacao() = 0;
    virtual void desfazTransacao() = 0;
    // Savepoints inside a transaction, so one failing write of a batch
    // leaves the others whole.
    virtual void marcaPonto() = 0;
    virtual void liberaPonto() = 0;
    virtual void voltaAoPonto() = 0;

    virtual QList<clsDepartamento> departamentos() = 0;
    virtual std::optional<clsDepartamento> departamento(qint32 id) = 0;
    virtual void incluiDepartamento(const clsDepartamento& departamento) = 0;
    virtual void renomeiaDepartamento(qint32 id, const QString& nome) = 0;
    // Only a department no user, entry or audit row names goes; false
    // when it is named (or missing).
    virtual bool removeDepartamento(qint32 id) = 0;

    virtual QList<UsuarioArmazenado> usuarios() = 0;
    virtual std::optional<UsuarioArmazenado> usuario(const QString& nome) = 0;
    virtual void incluiUsuario(const UsuarioArmazenado& usuario) = 0;
    virtual void alteraSenha(const QString& nome, const QByteArray& hash) = 0;
    virtual void defineAtivo(const QString& nome, bool ativo) = 0;
    virtual void mudaDepartamento(const QString& nome, qint32 departamento) = 0;
    // The user's entries and audit rows stay.
    virtual void removeUsuario(const QString& nome) = 0;

    // The wire text of an entry of the department, if there is one.
    virtual std::optional<QString> lancamento(qint32 departamento, qint32 numero) = 0;
    // True when the department has an entry with this number, or one that
    // was stored when this number was asked for.
    // Called before storing under an asked-for number: on a database shared
    // by several servers it also keeps the others from handing out numbers
    // until the transaction ends, so no fresh number meets this one.
    virtual bool numeroOcupado(qint32 departamento, qint32 numero) = 0;
    // Takes at the start of a transaction the hold that numeroOcupado takes,
    // for a batch that will claim an asked-for number.
    virtual void travaParaNumeroPedido() {}
    // Number and wire text of the entry of the department stored by the
    // new-entry save with this digest, if there is one.
    virtual std::optional<std::pair<qint32, QString>> lancamentoPorImpressao(qint32 departamento,
                                                                             const QString& impressao) = 0;
    // The next entry number: never given before, never in use as an entry
    // or an asked-for number, and not `evitar`.
    virtual qint32 reservaNumero(qint32 evitar) = 0;
    virtual void incluiLancamento(const LancamentoArmazenado& lancamento) = 0;
    // Stores a new entry under the next number (as reservaNumero gives it):
    // sets its number and its wire text, the number followed by `campos`.
    virtual void incluiComNovoNumero(LancamentoArmazenado& lancamento, const QString& campos, qint32 evitar);
    virtual void alteraLancamento(const LancamentoArmazenado& lancamento) = 0;
    virtual void excluiLancamento(qint32 departamento, qint32 numero) = 0;
    // The matching entries of the department, by number, at most `limite`
    // of them: their wire texts as the wire carries them (Windows-1252),
    // joined by "@@@", and in `quantos` how many there are.
    virtual QByteArray buscaLancamentos(const clsFiltroBusca& filtro, qint32 departamento, int limite,
                                        int* quantos) = 0;

    // Appends a row chained to the last one (its id and link are set here).
    virtual void registraAuditoria(const EntradaAuditoria& entrada) = 0;
    virtual QList<EntradaAuditoria> auditoria(const FiltroAuditoria& filtro) = 0;

    // The search key of a history text: case folded, accents kept.
    static QString chaveDeBusca(const QString& texto);

    // The key of the audit chain (empty: chained without a key). Set before
    // criaEsquema, which chains the rows of a store from before the chain.
    void defineChaveAuditoria(const QByteArray& chave) { m_chaveAuditoria = chave; }

protected:
    QByteArray m_chaveAuditoria;
};
