#pragma once

#include "server/Armazem.h"
#include "server/EnderecoBanco.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <memory>
#include <string>
#include <unordered_map>

class ComandoSqlite;
struct sqlite3;

// What a store holds, for checking a copy against its source.
struct ContagemArmazem {
    qint64 departamentos = 0;
    qint64 usuarios = 0;
    qint64 lancamentos = 0;
    qint64 auditoria = 0;
    qint64 maiorNumero = 0;

    bool operator==(const ContagemArmazem&) const = default;
};

// The store over QtSql, on SQLite or PostgreSQL. SQLite runs in WAL mode
// with synchronous=FULL, so a committed transaction is on disk when the
// commit returns; PostgreSQL keeps its own durable commit. Every value
// reaches SQL as a bound parameter.
class ArmazemSql : public Armazem
{
public:
    // Opens the database; throws ErroArmazem when it cannot.
    explicit ArmazemSql(const EnderecoBanco& endereco);
    // `banco` as the settings give it: a SQLite path or a PostgreSQL URI.
    explicit ArmazemSql(const QString& banco);
    // A SQLite file (`driver` QSQLITE).
    ArmazemSql(const QString& driver, const QString& caminho);
    ~ArmazemSql() override;

    ArmazemSql(const ArmazemSql&) = delete;
    ArmazemSql& operator=(const ArmazemSql&) = delete;

    bool postgres() const { return m_endereco.postgres(); }

    void criaEsquema() override;
    // The layout version the store holds (0: empty, not yet made); throws
    // for another program's database.
    int versaoEsquema();
    void recupera() override;

    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    void marcaPonto() override;
    void liberaPonto() override;
    void voltaAoPonto() override;

    QList<clsDepartamento> departamentos() override;
    std::optional<clsDepartamento> departamento(qint32 id) override;
    void incluiDepartamento(const clsDepartamento& departamento) override;
    void renomeiaDepartamento(qint32 id, const QString& nome) override;
    bool removeDepartamento(qint32 id) override;

    QList<UsuarioArmazenado> usuarios() override;
    std::optional<UsuarioArmazenado> usuario(const QString& nome) override;
    void incluiUsuario(const UsuarioArmazenado& usuario) override;
    void alteraSenha(const QString& nome, const QByteArray& hash) override;
    void defineAtivo(const QString& nome, bool ativo) override;
    void mudaDepartamento(const QString& nome, qint32 departamento) override;
    void removeUsuario(const QString& nome) override;

    std::optional<QString> lancamento(qint32 departamento, qint32 numero) override;
    bool numeroOcupado(qint32 departamento, qint32 numero) override;
    void travaParaNumeroPedido() override { travaNumeracao(true); }
    std::optional<std::pair<qint32, QString>> lancamentoPorImpressao(qint32 departamento,
                                                                     const QString& impressao) override;
    qint32 reservaNumero(qint32 evitar) override;
    void incluiLancamento(const LancamentoArmazenado& lancamento) override;
    void incluiComNovoNumero(LancamentoArmazenado& lancamento, const QString& campos, qint32 evitar) override;
    void alteraLancamento(const LancamentoArmazenado& lancamento) override;
    void excluiLancamento(qint32 departamento, qint32 numero) override;
    QByteArray buscaLancamentos(const clsFiltroBusca& filtro, qint32 departamento, int limite, int* quantos) override;

    void registraAuditoria(const EntradaAuditoria& entrada) override;
    QList<EntradaAuditoria> auditoria(const FiltroAuditoria& filtro) override;

    // For copying a whole store: entries by number after `aposNumero`, at
    // most `limite`; the search key stands in `nome`.
    QList<LancamentoArmazenado> lancamentosApos(qint32 aposNumero, int limite);
    // Audit lines after `aposId`, by id, at most `limite`.
    QList<EntradaAuditoria> auditoriaApos(qint64 aposId, int limite);
    // Stores an audit line as it is, id and link included, so that a copied
    // trail verifies as the source did.
    void copiaAuditoria(const EntradaAuditoria& entrada);
    // The last number the sequence handed out, and moving it on.
    qint64 ultimoNumeroDado();
    void avancaNumeracao(qint64 ultimo);
    ContagemArmazem contagem();

private:
    void abre();
    // `filtro`: the WHERE clause; `valores`: its values.
    QByteArray buscaNaSqlite(const QString& filtro, QVariantList valores, int limite, int* quantos);
    QList<EntradaAuditoria> linhasDeAuditoria(QSqlQuery& q);
    QSqlQuery& consulta(const QString& sql);
    // SQLite: a statement on the library's own handle, prepared on first use.
    ComandoSqlite& comando(const std::string& sql);
    void executa(QSqlQuery& q, const char* oque);
    // QSqlQuery::next(), telling the end of the rows from a failure met
    // halfway (a damaged page, a dropped connection): the latter throws, so
    // a cut list is never answered or verified as the whole.
    bool proxima(QSqlQuery& q, const char* oque);
    void executaDireto(const QString& sql, const char* oque);
    qint64 valor(const QString& sql);
    bool emUso(qint64 numero);
    void travaNumeracao(bool exclusiva);
    void esqueceNumeros();
    // Links `entradas` after the last stored row and stores them.
    void gravaAuditoria(const QList<EntradaAuditoria>& entradas);
    // Stores audit rows as they are, id and link included.
    void insereAuditoria(const QList<EntradaAuditoria>& linhas);
    void encadeiaAuditoria();

    EnderecoBanco m_endereco;
    QString m_conexao;
    // SQLite: numbering read once per transaction (the write lock keeps it
    // true until the commit) and kept while it lasts.
    std::optional<qint64> m_ultimoNumero; // as in the sequence row
    std::optional<qint64> m_maiorNumero;
    std::optional<qint64> m_maiorPedido;
    // PostgreSQL: the numbering lock this transaction holds.
    enum class Trava { Nenhuma, Compartilhada, Exclusiva } m_trava = Trava::Nenhuma;
    bool m_emTransacao = false;
    // Audit rows of the open transaction, chained and stored at its commit;
    // how many there were at the savepoint.
    QList<EntradaAuditoria> m_auditoriaPendente;
    qsizetype m_auditoriaNoPonto = 0;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_consultas; // prepared once, reused
    // SQLite: the connection's own handle and the statements prepared on it
    // (the writer's per-save ones and the searches), by their SQL.
    sqlite3* m_sqlite = nullptr;
    std::unordered_map<std::string, std::unique_ptr<ComandoSqlite>> m_comandos;
};
