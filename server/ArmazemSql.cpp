/*
 * Implements Armazem with Qt SQL, on either a SQLite file or a PostgreSQL database, chosen by the
 * EnderecoBanco. Each instance owns a uniquely named Qt connection. Prepared QSqlQuery objects are
 * cached by SQL text in m_consultas. On SQLite, the per-save statements run through ComandoSqlite
 * on the raw sqlite3 handle and are cached in m_comandos. Transaction boundaries drive the shared
 * state: audit rows queue in m_auditoriaPendente until commit, number caches and the PostgreSQL
 * lock level are reset, and savepoints trim the queue back. criaEsquema runs after the constructor
 * opens the database and after defineChaveAuditoria, before other work.
 */
#include "server/ArmazemSql.h"

#include "protocol/BrFormat.h"
#include "protocol/Windows1252.h"
#include "server/CadeiaAuditoria.h"
#include "server/ComandoSqlite.h"
#include "server/DigitosIso.h"
#include "server/EsquemaArmazem.h"
#include "server/MotivoSqlite.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <cstring>
#include <limits>

namespace
{

// Gives each instance its own connection name, because QSqlDatabase registers connections globally
// by name and several threads may each open one.
QAtomicInteger<int> contadorConexoes;

// Keys of the PostgreSQL advisory locks: numbering, the schema check at
// start (two servers starting together must not both create tables), and
// the audit chain (two servers must not both link a row to the same last
// one).
constexpr qint64 chaveNumeracao = 0x7465736f75726101;
constexpr qint64 chaveEsquema = 0x7465736f75726102;
constexpr qint64 chaveAuditoria = 0x7465736f75726103;

// yyyy-MM-dd: one per save and two per search.
QByteArray bytesData(const QDate& data)
{
    int a = 0, m = 0, d = 0;
    data.getDate(&a, &m, &d);
    // DigitosIso::data fills exactly ten characters in yyyy-MM-dd form with no terminator, so the
    // array is built with an explicit length.
    char b[10];
    DigitosIso::data(b, a, m, d);
    return QByteArray(b, 10);
}

QString textoData(const QDate& data)
{
    return QString::fromLatin1(bytesData(data));
}

// The SQL of the writer's per-save statements, on both stores.
constexpr char sqlLancamento[] = "SELECT registro FROM lancamentos WHERE numero = ? AND departamento = ?";
constexpr char sqlPorImpressao[] = "SELECT numero, registro FROM lancamentos WHERE departamento = ? AND impressao = ?";
constexpr char sqlGravaSequencia[] = "UPDATE sequencias SET valor = ? WHERE nome = 'lancamento'";
constexpr char sqlIncluiLancamento[] = "INSERT INTO lancamentos (numero, departamento, numero_pedido, data,"
                                       " nome_chave, valor_centavos, registro, impressao)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
constexpr char sqlAlteraLancamento[] = "UPDATE lancamentos SET data = ?, nome_chave = ?, valor_centavos = ?,"
                                       " registro = ? WHERE numero = ? AND departamento = ?";
constexpr char sqlExcluiLancamento[] = "DELETE FROM lancamentos WHERE numero = ? AND departamento = ?";
constexpr char sqlUltimaAuditoria[] = "SELECT id, elo FROM auditoria ORDER BY id DESC LIMIT 1";
constexpr char sqlIncluiAuditoria[] = "INSERT INTO auditoria (id, momento, usuario, departamento, comando, numero,"
                                      " antes, depois, endereco, elo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Amounts go into valor_centavos as an integer count of cents; lancamentosApos divides by 100 to
// turn them back into a value.
qint64 centavos(double valor)
{
    return BrFormat::wholeCents(valor);
}

QString textoMomento(const QDateTime& momento)
{
    return QString::fromLatin1(CadeiaAuditoria::textoMomento(momento));
}

// A null QString binds as SQL NULL; the text columns hold "" instead.
QString texto(const QString& s)
{
    // QString(0, QChar()) is empty but not null, so it binds as '' rather than NULL.
    return s.isNull() ? QString(0, QChar()) : s;
}

QVariant opcional(const std::optional<qint32>& valor)
{
    // A missing value becomes a null QVariant of type Int, which binds as SQL NULL while still
    // carrying a type for the driver.
    return valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::Int));
}

QVariant opcional(const QString& s)
{
    // An empty digest binds as NULL, just as the SQLite path leaves parameter 8 unbound.
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

EnderecoBanco enderecoDe(const QString& banco)
{
    QString erro;
    // A malformed database address is raised as ErroArmazem, so the constructor fails the same way
    // as for any other store failure.
    const std::optional<EnderecoBanco> e = EnderecoBanco::le(banco, &erro);
    if (!e)
        throw ErroArmazem(erro.toStdString());
    return *e;
}

EnderecoBanco arquivoSqlite(const QString& driver, const QString& caminho)
{
    // The driver-and-path form accepts only SQLite, and the resulting address has only arquivo
    // set.
    if (driver != QLatin1String("QSQLITE"))
        throw ErroArmazem("driver de banco não suportado: " + driver.toStdString());
    EnderecoBanco e;
    e.arquivo = caminho;
    return e;
}

} // namespace

// The connection name takes the counter's next value, giving tesouraria_armazem_0, then _1, and so
// on. abre runs at once, so a constructed instance either has an open connection or has thrown.
ArmazemSql::ArmazemSql(const EnderecoBanco& endereco)
    : m_endereco(endereco),
      m_conexao(QStringLiteral("tesouraria_armazem_%1").arg(contadorConexoes.fetchAndAddRelaxed(1)))
{
    abre();
}

ArmazemSql::ArmazemSql(const QString& banco) : ArmazemSql(enderecoDe(banco)) {}

ArmazemSql::ArmazemSql(const QString& driver, const QString& caminho) : ArmazemSql(arquivoSqlite(driver, caminho)) {}

void ArmazemSql::abre()
{
    // PostgreSQL addresses use QPSQL; a file uses QSQLITE.
    const QString driver = postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    m_db = QSqlDatabase::addDatabase(driver, m_conexao);
    // addDatabase returns an invalid handle when the Qt driver plugin is not available.
    if (!m_db.isValid())
        throw ErroArmazem("driver de banco indisponível: " + driver.toStdString());
    if (postgres()) {
        m_db.setHostName(m_endereco.servidor);
        m_db.setPort(m_endereco.porta);
        m_db.setDatabaseName(m_endereco.nomeBanco);
        if (!m_endereco.usuario.isEmpty())
            m_db.setUserName(m_endereco.usuario);
        // No password here: libpq takes it from PGPASSWORD or ~/.pgpass.
        m_db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=tesouraria-server"));
    } else {
        m_db.setDatabaseName(m_endereco.arquivo);
    }
    // Checked before open, because opening creates a missing SQLite file. Only a file this call
    // creates gets its permissions narrowed.
    const bool novo = !postgres() && !QFileInfo::exists(m_endereco.arquivo);
    if (!m_db.open())
        throw ErroArmazem("não foi possível abrir o banco: " + MotivoSqlite::de(m_db.lastError(), !postgres()));
    // A new store holds password hashes: readable by the server's user
    // alone (SQLite gives its -wal and -shm files the same rights).
    if (novo)
        QFile::setPermissions(m_endereco.arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (postgres()) {
        // Keeps PostgreSQL notices below warning level from being sent on this session.
        executaDireto(QStringLiteral("SET client_min_messages = warning"), "client_min_messages");
        // Records carry every Windows-1252 character: a database in another
        // encoding refuses some of them, or (SQL_ASCII) hands back bytes
        // it never converted.
        QSqlQuery q(m_db);
        // Both a failed query and a missing row are errors, because the encoding must be known
        // before any record is stored.
        if (!q.exec(QStringLiteral("SHOW server_encoding")) || !q.next())
            throw ErroArmazem("codificação do banco: " + MotivoSqlite::de(q.lastError(), false));
        if (const QString codificacao = q.value(0).toString(); codificacao != QLatin1String("UTF8"))
            throw ErroArmazem(QStringLiteral("o banco PostgreSQL usa a codificação %1; o servidor precisa de um banco "
                                             "criado com ENCODING 'UTF8'")
                                  .arg(codificacao)
                                  .toStdString());
    } else {
        // Waits up to 10 seconds for another connection's lock instead of failing at once. FULL
        // makes each commit durable before it returns. Foreign keys are off by default in SQLite
        // and must be enabled per connection.
        executaDireto(QStringLiteral("PRAGMA busy_timeout = 10000"), "busy_timeout");
        executaDireto(QStringLiteral("PRAGMA synchronous = FULL"), "synchronous");
        executaDireto(QStringLiteral("PRAGMA foreign_keys = ON"), "foreign_keys");
        // Pages are taken as needed up to these limits: a store of a
        // diocese's size stays in memory instead of being read again.
        executaDireto(QStringLiteral("PRAGMA cache_size = -65536"), "cache_size");
        // The cache_size above is negative, so it is counted in KiB: 64 MiB of page cache.
        // mmap_size is in bytes: 256 MiB.
        executaDireto(QStringLiteral("PRAGMA mmap_size = 268435456"), "mmap_size");
        // ComandoSqlite needs the raw sqlite3 pointer, so the handle's type name is checked before
        // the QVariant's data is reinterpreted.
        const QVariant handle = m_db.driver()->handle();
        if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
            throw ErroArmazem("o driver SQLite do Qt não dá acesso à biblioteca SQLite");
        m_sqlite = *static_cast<sqlite3* const*>(handle.constData());
    }
}

void ArmazemSql::recupera()
{
    // A SQLite file does not go away; a PostgreSQL connection does when the
    // database restarts, and Qt does not open it again by itself.
    if (!postgres())
        return;
    {
        // A trivial query probes the connection; when it succeeds, nothing is reset.
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT 1")))
            return;
    }
    // The prepared queries belong to the dropped connection. Any transaction, lock, queued audit
    // rows and cached numbers were lost with it too, so all are discarded before reopening.
    m_consultas.clear();
    m_emTransacao = false;
    m_trava = Trava::Nenhuma;
    m_auditoriaPendente.clear();
    m_auditoriaNoPonto = 0;
    esqueceNumeros();
    m_db.close();
    // A failed reopen is only logged. The next task then fails with its own store error, and
    // recupera runs again after it.
    if (!m_db.open()) {
        qWarning().noquote() << "armazem: banco ainda fora do ar:" << m_db.lastError().text();
        return;
    }
    // Session settings are lost with the connection, so the notice level is set again.
    executaDireto(QStringLiteral("SET client_min_messages = warning"), "client_min_messages");
    qInfo().noquote() << "armazem: conexão com o banco reaberta";
}

ArmazemSql::~ArmazemSql()
{
    // Statements and queries are freed and the handle copy is dropped before removeDatabase, so no
    // live user of the connection remains.
    m_comandos.clear();
    m_consultas.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexao);
}

void ArmazemSql::executaDireto(const QString& sql, const char* oque)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw ErroArmazem(std::string(oque) + ": " + MotivoSqlite::de(q.lastError(), !postgres()));
}

// Keyed by SQL text. The first call prepares the statement on the raw sqlite3 handle; later calls
// reuse it.
ComandoSqlite& ArmazemSql::comando(const std::string& sql)
{
    std::unique_ptr<ComandoSqlite>& c = m_comandos[sql];
    if (!c)
        c = std::make_unique<ComandoSqlite>(m_sqlite, sql.c_str());
    return *c;
}

// Uses the same caching for QSqlQuery; forward-only lets the driver skip buffering rows it will
// not revisit. A failed prepare throws before insertion, so nothing broken is cached.
QSqlQuery& ArmazemSql::consulta(const QString& sql)
{
    auto it = m_consultas.find(sql);
    if (it == m_consultas.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw ErroArmazem("prepare: " + MotivoSqlite::de(q.lastError(), !postgres()));
        it = m_consultas.insert(sql, q);
    }
    return *it;
}

// The cached query is finished before throwing, so it can be executed again on the next call.
void ArmazemSql::executa(QSqlQuery& q, const char* oque)
{
    if (!q.exec()) {
        const std::string erro = MotivoSqlite::de(q.lastError(), !postgres());
        q.finish();
        throw ErroArmazem(std::string(oque) + ": " + erro);
    }
}

// next() returning false means either the end of the rows or an error, and lastError tells the two
// apart.
bool ArmazemSql::proxima(QSqlQuery& q, const char* oque)
{
    if (q.next())
        return true;
    if (q.lastError().isValid()) {
        const std::string erro = MotivoSqlite::de(q.lastError(), !postgres());
        q.finish();
        throw ErroArmazem(std::string(oque) + ": " + erro);
    }
    return false;
}

// Returns the first column of the first row. An empty result also gives 0, so a caller cannot tell
// it from a stored 0.
qint64 ArmazemSql::valor(const QString& sql)
{
    QSqlQuery& q = consulta(sql);
    executa(q, "consulta");
    const qint64 v = proxima(q, "consulta") ? q.value(0).toLongLong() : 0;
    q.finish();
    return v;
}

int ArmazemSql::versaoEsquema()
{
    // Counts the tables with that name in the current PostgreSQL schema, or in the SQLite file.
    const auto existe = [this](const char* tabela) {
        QSqlQuery& q = consulta(postgres() ? QStringLiteral("SELECT count(*) FROM pg_tables"
                                                            " WHERE schemaname = current_schema() AND tablename = ?")
                                           : QStringLiteral("SELECT count(*) FROM sqlite_master"
                                                            " WHERE type = 'table' AND name = ?"));
        q.bindValue(0, QString::fromLatin1(tabela));
        executa(q, "esquema");
        const bool sim = proxima(q, "esquema") && q.value(0).toInt() > 0;
        q.finish();
        return sim;
    };
    // The esquema table holds the version number. Without it, a lancamentos table means the first
    // layout, version 1.
    if (existe("esquema")) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT versao FROM esquema")) || !proxima(q, "esquema"))
            throw ErroArmazem("esquema: versão ilegível");
        return q.value(0).toInt();
    }
    // The first layout had no version table.
    if (existe("lancamentos"))
        return 1;
    // No store of ours: it must be empty, not another program's database
    // (the client's own local database given by mistake) that would get
    // our tables added to it.
    QSqlQuery q(m_db);
    // SQLite's own sqlite_ tables are skipped, so a brand-new file counts as empty.
    const QString tabelas = postgres() ? QStringLiteral("SELECT tablename FROM pg_tables"
                                                        " WHERE schemaname = current_schema() LIMIT 1")
                                       : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                        " AND name NOT LIKE 'sqlite_%' LIMIT 1");
    if (q.exec(tabelas) && proxima(q, "esquema"))
        throw ErroArmazem(
            QStringLiteral("o banco não é do servidor da tesouraria e não está vazio (tem a tabela \"%1\")")
                .arg(q.value(0).toString())
                .toStdString());
    // A result of 0 marks a fresh store, and criaEsquema then applies every step from the first.
    return 0;
}

void ArmazemSql::criaEsquema()
{
    iniciaTransacao();
    try {
        // The transaction-scoped lock makes a second server that starts at the same moment wait
        // until this one commits, and it then finds the schema current.
        if (postgres())
            executaDireto(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(chaveEsquema), "trava do esquema");
        int versao = versaoEsquema();
        // A newer schema is refused before any step runs, so an older program never alters it.
        if (versao > EsquemaArmazem::versaoAtual)
            throw ErroArmazem(
                QStringLiteral("o banco tem o esquema versão %1, mais novo que o deste programa (%2); atualize o "
                               "tesouraria-server")
                    .arg(versao)
                    .arg(EsquemaArmazem::versaoAtual)
                    .toStdString());
        // Each pass applies the step from versao to versao + 1, so a store at version 1 gets every
        // step from 1 up to versaoAtual - 1.
        for (; versao < EsquemaArmazem::versaoAtual; ++versao) {
            for (const QString& sql : EsquemaArmazem::passo(versao, postgres()))
                executaDireto(sql, "esquema");
            // Right after the step that reaches versaoComElo, the existing audit rows get their
            // links in the same transaction, so a failure keeps neither the new layout nor the
            // links.
            if (versao == EsquemaArmazem::versaoComElo - 1)
                encadeiaAuditoria();
            // Version 1 has no esquema table, so the number is written only from version 2 on.
            if (versao + 1 >= 2)
                executaDireto(QStringLiteral("UPDATE esquema SET versao = %1").arg(versao + 1), "versão do esquema");
        }
        confirmaTransacao();
    } catch (...) {
        // Any failure, including a schema that is too new, is rolled back and rethrown, leaving
        // the store as it was found.
        desfazTransacao();
        throw;
    }
    // Only a store of ours, of a version this program knows, is switched to
    // the write-ahead log: the mode is written into the file, which a
    // refused file must not have changed.
    if (!postgres())
        executaDireto(QStringLiteral("PRAGMA journal_mode = WAL"), "journal_mode");
    // Statements prepared before the change may name the old layout.
    m_consultas.clear();
    // Both statement caches are cleared so that the next calls prepare against the upgraded
    // tables.
    m_comandos.clear();
}

void ArmazemSql::encadeiaAuditoria()
{
    // The rows already there are chained now, once: later, a row without
    // its link is a broken link.
    const QList<EntradaAuditoria> linhas = auditoria(FiltroAuditoria());
    // With no rows there is nothing to chain, and the EsquemaArmazem statements around the update
    // are not run.
    if (linhas.isEmpty())
        return;
    // EsquemaArmazem statements run before and after the updates, bracketing the one pass that
    // rewrites elo.
    for (const QString& sql : EsquemaArmazem::liberaAlteracaoDaAuditoria(postgres()))
        executaDireto(sql, "esquema");
    QSqlQuery& q = consulta(QStringLiteral("UPDATE auditoria SET elo = ? WHERE id = ?"));
    QByteArray anterior;
    // Each link combines the key, the previous link and the row, starting from an empty previous
    // link, in id order as auditoria returns the rows.
    for (const EntradaAuditoria& e : linhas) {
        anterior = CadeiaAuditoria::elo(m_chaveAuditoria, anterior, e);
        // The link is stored as Latin-1 text, the same form gravaAuditoria and linhasDeAuditoria
        // read back with toLatin1.
        q.bindValue(0, QString::fromLatin1(anterior));
        q.bindValue(1, e.id);
        executa(q, "encadeia auditoria");
    }
    q.finish();
    for (const QString& sql : EsquemaArmazem::travaAlteracaoDaAuditoria(postgres()))
        executaDireto(sql, "esquema");
}

void ArmazemSql::iniciaTransacao()
{
    // Number caches and queued audit rows left from before belong to no open transaction, so they
    // are dropped.
    esqueceNumeros();
    m_auditoriaPendente.clear();
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so no other writer can change the numbers
    // cached during this transaction.
    executaDireto(postgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), "begin");
    m_emTransacao = true;
}

void ArmazemSql::confirmaTransacao()
{
    // Queued audit rows are chained and inserted just before COMMIT, so they commit together with
    // the writes they describe.
    if (!m_auditoriaPendente.isEmpty()) {
        // The queue is emptied before writing, so a failure here cannot leave the same rows queued
        // for a second write.
        const QList<EntradaAuditoria> linhas = std::exchange(m_auditoriaPendente, {});
        gravaAuditoria(linhas);
    }
    m_emTransacao = false;
    executaDireto(QStringLiteral("COMMIT"), "commit");
    // Committing releases PostgreSQL's transaction-scoped locks, so the cached lock level and
    // numbers are forgotten with them.
    esqueceNumeros();
}

void ArmazemSql::esqueceNumeros()
{
    m_ultimoNumero.reset();
    m_maiorNumero.reset();
    m_maiorPedido.reset();
    m_trava = Trava::Nenhuma;
}

void ArmazemSql::desfazTransacao()
{
    m_emTransacao = false;
    m_auditoriaPendente.clear();
    esqueceNumeros();
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK")); // may fail when the engine already rolled back; nothing to undo then
}

void ArmazemSql::marcaPonto()
{
    executaDireto(QStringLiteral("SAVEPOINT requisicao"), "savepoint");
    // Remembers how many audit rows were queued before this request, so voltaAoPonto can drop
    // exactly the rows the request added.
    m_auditoriaNoPonto = m_auditoriaPendente.size();
}

void ArmazemSql::liberaPonto()
{
    executaDireto(QStringLiteral("RELEASE SAVEPOINT requisicao"), "release");
}

void ArmazemSql::voltaAoPonto()
{
    // The numbering lock may have been taken inside the savepoint, and is
    // then gone with it; the cached numbers may be ahead. The audit rows of
    // the request undone are dropped with it.
    esqueceNumeros();
    // With 4 rows queued at marcaPonto and 6 now, the queue is cut back to 4.
    m_auditoriaPendente.resize(m_auditoriaNoPonto);
    // ROLLBACK TO leaves the savepoint in place, so it is released as well, and the next request
    // can mark a fresh one.
    executaDireto(QStringLiteral("ROLLBACK TO SAVEPOINT requisicao"), "rollback to");
    executaDireto(QStringLiteral("RELEASE SAVEPOINT requisicao"), "release");
}
QList<clsDepartamento> ArmazemSql::departamentos()
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT id, nome FROM departamentos ORDER BY id"));
    executa(q, "departamentos");
    QList<clsDepartamento> lista;
    while (proxima(q, "departamentos")) {
        clsDepartamento d;
        d.idDepartamento = q.value(0).toInt();
        d.dsDepartamento = q.value(1).toString();
        lista.append(d);
    }
    q.finish();
    return lista;
}

std::optional<clsDepartamento> ArmazemSql::departamento(qint32 id)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT nome FROM departamentos WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    executa(q, "departamento");
    std::optional<clsDepartamento> d;
    if (proxima(q, "departamento")) {
        d.emplace();
        d->idDepartamento = id;
        d->dsDepartamento = q.value(0).toString();
    }
    q.finish();
    return d;
}

void ArmazemSql::incluiDepartamento(const clsDepartamento& departamento)
{
    QSqlQuery& q = consulta(QStringLiteral("INSERT INTO departamentos (id, nome) VALUES (:id, :nome)"));
    q.bindValue(QStringLiteral(":id"), departamento.idDepartamento);
    q.bindValue(QStringLiteral(":nome"), departamento.dsDepartamento);
    executa(q, "inclui departamento");
}

void ArmazemSql::renomeiaDepartamento(qint32 id, const QString& nome)
{
    QSqlQuery& q = consulta(QStringLiteral("UPDATE departamentos SET nome = :nome WHERE id = :id"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":id"), id);
    executa(q, "renomeia departamento");
    // An UPDATE that matches no row is not an SQL error, so the affected-row count is checked.
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("departamento não encontrado");
}

bool ArmazemSql::removeDepartamento(qint32 id)
{
    // All four placeholders take the same id. The reference checks and the delete form one
    // statement.
    QSqlQuery& q = consulta(QStringLiteral(
        "DELETE FROM departamentos WHERE id = ? AND NOT EXISTS (SELECT 1 FROM usuarios WHERE departamento = ?)"
        " AND NOT EXISTS (SELECT 1 FROM lancamentos WHERE departamento = ?)"
        " AND NOT EXISTS (SELECT 1 FROM auditoria WHERE departamento = ?)"));
    for (int i = 0; i < 4; ++i)
        q.bindValue(i, id);
    executa(q, "remove departamento");
    // Returns true when the row was deleted. A missing department and a referenced one both return
    // false.
    return q.numRowsAffected() == 1;
}

QList<UsuarioArmazenado> ArmazemSql::usuarios()
{
    // The join lists only users whose department row exists, sorted by name, and supplies the
    // department's name.
    QSqlQuery& q = consulta(QStringLiteral("SELECT u.nome, u.hash_senha, d.id, d.nome, u.ativo FROM usuarios u"
                                           " JOIN departamentos d ON d.id = u.departamento ORDER BY u.nome"));
    executa(q, "usuarios");
    QList<UsuarioArmazenado> lista;
    while (proxima(q, "usuarios")) {
        UsuarioArmazenado u;
        u.nome = q.value(0).toString();
        // Hashes are stored as text and turned back into bytes as Latin-1, mirroring the
        // fromLatin1 used in incluiUsuario.
        u.hashSenha = q.value(1).toString().toLatin1();
        u.departamento.idDepartamento = q.value(2).toInt();
        u.departamento.dsDepartamento = q.value(3).toString();
        u.ativo = q.value(4).toInt() != 0;
        lista.append(u);
    }
    q.finish();
    return lista;
}

std::optional<UsuarioArmazenado> ArmazemSql::usuario(const QString& nome)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT u.hash_senha, d.id, d.nome, u.ativo FROM usuarios u"
                                           " JOIN departamentos d ON d.id = u.departamento WHERE u.nome = :nome"));
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "usuario");
    std::optional<UsuarioArmazenado> u;
    if (proxima(q, "usuario")) {
        u.emplace();
        // The name is filled from the argument, not read back from the row.
        u->nome = nome;
        u->hashSenha = q.value(0).toString().toLatin1();
        u->departamento.idDepartamento = q.value(1).toInt();
        u->departamento.dsDepartamento = q.value(2).toString();
        u->ativo = q.value(3).toInt() != 0;
    }
    q.finish();
    return u;
}

void ArmazemSql::incluiUsuario(const UsuarioArmazenado& usuario)
{
    QSqlQuery& q = consulta(QStringLiteral("INSERT INTO usuarios (nome, hash_senha, departamento, ativo)"
                                           " VALUES (?, ?, ?, ?)"));
    q.bindValue(0, usuario.nome);
    q.bindValue(1, QString::fromLatin1(usuario.hashSenha));
    q.bindValue(2, usuario.departamento.idDepartamento);
    q.bindValue(3, usuario.ativo ? 1 : 0); // a copied store keeps disabled accounts disabled
    executa(q, "inclui usuario");
}

void ArmazemSql::alteraSenha(const QString& nome, const QByteArray& hash)
{
    QSqlQuery& q = consulta(QStringLiteral("UPDATE usuarios SET hash_senha = :hash WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":hash"), QString::fromLatin1(hash));
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "altera senha");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

void ArmazemSql::defineAtivo(const QString& nome, bool ativo)
{
    QSqlQuery& q = consulta(QStringLiteral("UPDATE usuarios SET ativo = :ativo WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":ativo"), ativo ? 1 : 0);
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "ativa usuario");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

void ArmazemSql::mudaDepartamento(const QString& nome, qint32 departamento)
{
    QSqlQuery& q = consulta(QStringLiteral("UPDATE usuarios SET departamento = :departamento WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":departamento"), departamento);
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "muda departamento");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

void ArmazemSql::removeUsuario(const QString& nome)
{
    QSqlQuery& q = consulta(QStringLiteral("DELETE FROM usuarios WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "remove usuario");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

std::optional<QString> ArmazemSql::lancamento(qint32 departamento, qint32 numero)
{
    // SQLite runs the raw statement with 1-based parameters; PostgreSQL runs a Qt query with
    // 0-based ones, on the same SQL text.
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlLancamento);
        c.inicia().liga(1, numero).liga(2, departamento);
        std::optional<QString> texto;
        if (c.proxima("lancamento"))
            texto = c.texto(0);
        c.termina();
        return texto;
    }
    QSqlQuery& q = consulta(QString::fromLatin1(sqlLancamento));
    q.bindValue(0, numero);
    q.bindValue(1, departamento);
    executa(q, "lancamento");
    std::optional<QString> texto;
    if (proxima(q, "lancamento"))
        texto = q.value(0).toString();
    q.finish();
    return texto;
}

void ArmazemSql::travaNumeracao(bool exclusiva)
{
    if (!postgres())
        return; // BEGIN IMMEDIATE already holds the whole file
    const Trava pedida = exclusiva ? Trava::Exclusiva : Trava::Compartilhada;
    // An exclusive lock already covers a shared one, so only a step up from none, or from shared
    // to exclusive, takes a lock. Holding exclusive and asking for shared returns at once.
    if (m_trava == Trava::Exclusiva || m_trava == pedida)
        return;
    // Fresh numbers are drawn under the shared lock, in parallel across
    // servers; a save under an asked-for number takes it alone, so that
    // no server draws that number while it is being claimed.
    valor(exclusiva ? QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(chaveNumeracao)
                    : QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1)").arg(chaveNumeracao));
    // The level is recorded so later calls in the same transaction skip the round trip;
    // esqueceNumeros resets it when the lock goes away.
    m_trava = pedida;
}

bool ArmazemSql::numeroOcupado(qint32 departamento, qint32 numero)
{
    travaNumeracao(true);
    // The two arms ask whether the number is in use, in the department, as a stored number or as
    // an asked-for number. LIMIT 1 stops at the first hit.
    QSqlQuery& q = consulta(QStringLiteral("SELECT 1 FROM lancamentos WHERE departamento = ? AND numero = ?"
                                           " UNION ALL SELECT 1 FROM lancamentos"
                                           " WHERE departamento = ? AND numero_pedido = ? LIMIT 1"));
    q.bindValue(0, departamento);
    q.bindValue(1, numero);
    q.bindValue(2, departamento);
    q.bindValue(3, numero);
    executa(q, "numero ocupado");
    const bool ocupado = proxima(q, "numero ocupado");
    q.finish();
    return ocupado;
}

std::optional<std::pair<qint32, QString>> ArmazemSql::lancamentoPorImpressao(qint32 departamento,
                                                                             const QString& impressao)
{
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlPorImpressao);
        c.inicia().liga(1, departamento).liga(2, impressao);
        std::optional<std::pair<qint32, QString>> achado;
        if (c.proxima("lancamento por impressao"))
            achado.emplace(qint32(c.inteiro(0)), c.texto(1));
        c.termina();
        return achado;
    }
    QSqlQuery& q = consulta(QString::fromLatin1(sqlPorImpressao));
    q.bindValue(0, departamento);
    q.bindValue(1, impressao);
    executa(q, "lancamento por impressao");
    std::optional<std::pair<qint32, QString>> achado;
    if (proxima(q, "lancamento por impressao"))
        achado.emplace(q.value(0).toInt(), q.value(1).toString());
    q.finish();
    return achado;
}

bool ArmazemSql::emUso(qint64 numero)
{
    // Unlike numeroOcupado this looks across all departments, because reservaNumero hands out one
    // numbering for every department.
    QSqlQuery& q = consulta(QStringLiteral("SELECT 1 FROM lancamentos WHERE numero = ?"
                                           " UNION ALL SELECT 1 FROM lancamentos WHERE numero_pedido = ? LIMIT 1"));
    q.bindValue(0, numero);
    q.bindValue(1, numero);
    executa(q, "numero em uso");
    const bool ocupado = proxima(q, "numero em uso");
    q.finish();
    return ocupado;
}

qint32 ArmazemSql::reservaNumero(qint32 evitar)
{
    if (postgres()) {
        // Under the shared lock other servers can draw numbers at the same time, but they wait
        // while one server holds the exclusive lock to claim an asked-for number.
        travaNumeracao(false);
        // The sequence never hands a number out twice, whichever server
        // asks; a number it gives that is taken (an asked-for number in
        // use) is simply skipped.
        // One round trip: no row when the number drawn is taken.
        QSqlQuery& q = consulta(
            QStringLiteral("SELECT n FROM (SELECT nextval('lancamentos_numero') AS n) s"
                           " WHERE NOT EXISTS (SELECT 1 FROM lancamentos WHERE numero = s.n OR numero_pedido = s.n)"));
        // A taken number returns no row, so n stays 0 and the loop draws again. A drawn number
        // equal to evitar is skipped the same way, and nextval advances on every pass.
        for (;;) {
            executa(q, "numeracao");
            const qint64 n = proxima(q, "numeracao") ? q.value(0).toLongLong() : 0;
            q.finish();
            if (n > 0 && n != evitar)
                return static_cast<qint32>(n);
        }
    }
    // On SQLite the three values are read once per transaction and then kept, valid until
    // esqueceNumeros, because BEGIN IMMEDIATE keeps other writers out.
    if (!m_ultimoNumero) {
        m_ultimoNumero = valor(QStringLiteral("SELECT valor FROM sequencias WHERE nome = 'lancamento'"));
        m_maiorNumero = valor(QStringLiteral("SELECT COALESCE(MAX(numero), 0) FROM lancamentos"));
        m_maiorPedido = valor(QStringLiteral("SELECT COALESCE(MAX(numero_pedido), 0) FROM lancamentos"));
    }
    // With 10 as the last number given, 12 as the largest stored and 15 as the largest asked for,
    // candidates 11 to 15 are looked up; from 16 on, no lookup is needed.
    qint64 candidato = *m_ultimoNumero + 1;
    for (;; ++candidato) {
        // The candidate is a qint64, so passing qint32's maximum is detected and reported instead
        // of wrapping around.
        if (candidato > std::numeric_limits<qint32>::max())
            throw ErroArmazem("números de lançamento esgotados");
        if (candidato == evitar)
            continue;
        // Above every number and asked-for number in use, nothing to look up.
        if ((candidato > *m_maiorNumero && candidato > *m_maiorPedido) || !emUso(candidato))
            break;
    }
    // The sequence row is updated inside the transaction, so a rollback also takes back the
    // reserved number.
    comando(sqlGravaSequencia).inicia().liga(1, candidato).executa("grava sequencia");
    m_ultimoNumero = candidato;
    return static_cast<qint32>(candidato);
}

void ArmazemSql::incluiLancamento(const LancamentoArmazenado& l)
{
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlIncluiLancamento);
        c.inicia().liga(1, l.numero).liga(2, l.departamento);
        // numero_pedido and impressao are bound only when they have a value.
        if (l.numeroPedido)
            c.liga(3, *l.numeroPedido);
        // The name is stored as its chaveDeBusca key and the date as yyyy-MM-dd bytes, the forms
        // buscaLancamentos compares against.
        c.liga(4, QByteArrayView(bytesData(l.data))).liga(5, chaveDeBusca(l.nome)).liga(6, centavos(l.valor));
        c.liga(7, l.texto);
        if (!l.impressao.isEmpty())
            c.liga(8, l.impressao);
        c.executa("inclui lancamento");
    } else {
        QSqlQuery& q = consulta(QString::fromLatin1(sqlIncluiLancamento));
        q.bindValue(0, l.numero);
        q.bindValue(1, l.departamento);
        q.bindValue(2, opcional(l.numeroPedido));
        q.bindValue(3, textoData(l.data));
        q.bindValue(4, texto(chaveDeBusca(l.nome)));
        q.bindValue(5, centavos(l.valor));
        q.bindValue(6, texto(l.texto));
        q.bindValue(7, opcional(l.impressao));
        executa(q, "inclui lancamento");
    }
    // Cached maxima are raised only when already loaded, so reservaNumero's no-lookup shortcut
    // stays correct after this insert.
    if (m_maiorNumero)
        m_maiorNumero = std::max<qint64>(*m_maiorNumero, l.numero);
    if (m_maiorPedido && l.numeroPedido)
        m_maiorPedido = std::max<qint64>(*m_maiorPedido, *l.numeroPedido);
}

void ArmazemSql::incluiComNovoNumero(LancamentoArmazenado& l, const QString& campos, qint32 evitar)
{
    if (!postgres()) {
        Armazem::incluiComNovoNumero(l, campos, evitar);
        return;
    }
    // One round trip where drawing the number and storing the entry would
    // take two: the sequence is read in the INSERT itself. No row comes
    // back when the number drawn is taken (an asked-for number in use).
    travaNumeracao(false);
    QSqlQuery& q = consulta(QStringLiteral(
        "WITH n AS (SELECT nextval('lancamentos_numero') AS numero)"
        " INSERT INTO lancamentos (numero, departamento, numero_pedido, data, nome_chave, valor_centavos,"
        " registro, impressao)"
        " SELECT n.numero, ?::integer, ?::integer, ?::date, ?::text, ?::bigint, n.numero::text || ?::text, ?::text"
        " FROM n WHERE n.numero <> ?::bigint AND NOT EXISTS"
        " (SELECT 1 FROM lancamentos WHERE numero = n.numero OR numero_pedido = n.numero)"
        " RETURNING numero"));
    // All parameters are rebound on each pass. A pass that inserts nothing, because the number was
    // taken or equals evitar, draws the next sequence value.
    for (;;) {
        q.bindValue(0, l.departamento);
        q.bindValue(1, opcional(l.numeroPedido));
        q.bindValue(2, textoData(l.data));
        q.bindValue(3, texto(chaveDeBusca(l.nome)));
        q.bindValue(4, centavos(l.valor));
        q.bindValue(5, texto(campos));
        q.bindValue(6, opcional(l.impressao));
        q.bindValue(7, static_cast<qint64>(evitar));
        executa(q, "inclui lancamento");
        const qint64 n = proxima(q, "inclui lancamento") ? q.value(0).toLongLong() : 0;
        q.finish();
        // The sequence is 64-bit, so a number past qint32's maximum is refused with ErroArmazem.
        if (n > std::numeric_limits<qint32>::max())
            throw ErroArmazem("números de lançamento esgotados");
        if (n > 0) {
            l.numero = static_cast<qint32>(n);
            // Rebuilds the wire text the INSERT built in SQL: the number followed by campos.
            l.texto = QString::number(n) + campos;
            return;
        }
    }
}

void ArmazemSql::alteraLancamento(const LancamentoArmazenado& l)
{
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlAlteraLancamento);
        c.inicia().liga(1, QByteArrayView(bytesData(l.data))).liga(2, chaveDeBusca(l.nome)).liga(3, centavos(l.valor));
        c.liga(4, l.texto).liga(5, l.numero).liga(6, l.departamento).executa("altera lancamento");
        // alteradas counts the rows the last execution changed. Anything other than 1 means no
        // entry with this number exists in this department.
        if (c.alteradas() != 1)
            throw ErroArmazem("lançamento não encontrado");
        return;
    }
    QSqlQuery& q = consulta(QString::fromLatin1(sqlAlteraLancamento));
    q.bindValue(0, textoData(l.data));
    q.bindValue(1, texto(chaveDeBusca(l.nome)));
    q.bindValue(2, centavos(l.valor));
    q.bindValue(3, texto(l.texto));
    q.bindValue(4, l.numero);
    q.bindValue(5, l.departamento);
    executa(q, "altera lancamento");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("lançamento não encontrado");
}

void ArmazemSql::excluiLancamento(qint32 departamento, qint32 numero)
{
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlExcluiLancamento);
        c.inicia().liga(1, numero).liga(2, departamento).executa("exclui lancamento");
        if (c.alteradas() != 1)
            throw ErroArmazem("lançamento não encontrado");
        return;
    }
    QSqlQuery& q = consulta(QString::fromLatin1(sqlExcluiLancamento));
    q.bindValue(0, numero);
    q.bindValue(1, departamento);
    executa(q, "exclui lancamento");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("lançamento não encontrado");
}

QByteArray ArmazemSql::buscaLancamentos(const clsFiltroBusca& filtro, qint32 departamento, int limite, int* quantos)
{
    // The statement is made of fixed pieces only; the values are bound.
    // The texts come back as bytes, never as QString: a search's reply is
    // built from them without a round trip through UTF-16 (PostgreSQL
    // converts them to Windows-1252 itself; SQLite's UTF-8 is read in
    // place through the library's own handle).
    QString sql = QStringLiteral(" WHERE departamento = ?");
    // The department is always the first clause and the first value; each optional filter appends
    // its clause and its values in the same order.
    QVariantList valores{departamento};
    // A numeroFicha of 0 means no number filter. Any other number matches either the stored number
    // or the asked-for number.
    if (filtro.numeroFicha != 0) {
        sql += QStringLiteral(" AND (numero = ? OR numero_pedido = ?)");
        valores << filtro.numeroFicha << filtro.numeroFicha;
    }
    if (!BrFormat::isZeroDate(filtro.dataInicial)) {
        sql += QStringLiteral(" AND data >= ?");
        valores << textoData(filtro.dataInicial);
    }
    if (!BrFormat::isZeroDate(filtro.dataFinal)) {
        sql += QStringLiteral(" AND data <= ?");
        valores << textoData(filtro.dataFinal);
    }
    // Substring match on the folded key: "ana" finds "Santana", because both sides pass through
    // chaveDeBusca.
    if (!filtro.nome.isEmpty()) {
        sql += postgres() ? QStringLiteral(" AND strpos(nome_chave, ?) > 0")
                          : QStringLiteral(" AND instr(nome_chave, ?) > 0");
        valores << chaveDeBusca(filtro.nome);
    }
    if (!postgres())
        return buscaNaSqlite(sql, valores, limite, quantos);
    // Encoded here, as on SQLite: PostgreSQL's own WIN1252 table lacks five
    // bytes the records may carry (0x81, 0x8D, 0x8F, 0x90, 0x9D).
    sql = QStringLiteral("SELECT registro FROM lancamentos") + sql + QStringLiteral(" ORDER BY numero LIMIT ?");
    // On both engines the limit is the last value bound.
    valores << limite;
    // Each combination of filters gives a different SQL text, and so gets its own cached query.
    QSqlQuery& q = consulta(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    executa(q, "busca");
    QByteArray registros;
    int n = 0;
    while (proxima(q, "busca")) {
        // Records are joined with "@@@" and carry no trailing separator. No match gives an empty
        // array and quantos 0.
        if (n++ > 0)
            registros += "@@@";
        registros += Windows1252::encode(q.value(0).toString());
    }
    q.finish();
    *quantos = n;
    return registros;
}

QByteArray ArmazemSql::buscaNaSqlite(const QString& filtro, QVariantList valores, int limite, int* quantos)
{
    // The rows are read as they come and put in order here: ordering them
    // in SQL copies each one into a temporary tree first. Only when the
    // limit is reached are the first ones by number needed, and the engine
    // orders them then.
    const QString selecao = QStringLiteral("SELECT numero, registro FROM lancamentos") + filtro;
    valores << limite;
    // Each row keeps its number plus the offset and length of its text in one shared buffer, so
    // sorting moves only these small structs.
    struct Linha {
        qint64 numero;
        qsizetype inicio;
        qsizetype tamanho;
    };
    std::vector<Linha> linhas;
    QByteArray textos;
    const auto le = [&](const QString& sql) {
        linhas.clear();
        textos.clear();
        ComandoSqlite& c = comando(sql.toStdString());
        c.inicia();
        for (int i = 0; i < valores.size(); ++i) {
            // Date texts and the name key bind as strings; the department, numbers and limit bind
            // as 64-bit integers.
            if (valores[i].typeId() == QMetaType::QString)
                c.liga(i + 1, valores[i].toString());
            else
                c.liga(i + 1, valores[i].toLongLong());
        }
        while (c.proxima("busca")) {
            const qsizetype inicio = textos.size();
            // Each record is converted from SQLite's UTF-8 directly onto the end of the buffer. A
            // character outside Windows-1252 aborts the whole search.
            if (!Windows1252::appendFromUtf8(c.bytes(1), textos)) {
                c.termina();
                throw ErroArmazem("registro guardado que não cabe em Windows-1252");
            }
            linhas.push_back({c.inteiro(0), inicio, textos.size() - inicio});
        }
        c.termina();
    };
    le(selecao + QStringLiteral(" LIMIT ?"));
    // Fewer rows than the limit means every match was read, and sorting them here is enough.
    // Reaching the limit, as 100 rows for a limit of 100, means an unordered subset, so the query
    // runs again ordered to get the lowest numbers.
    if (qsizetype(linhas.size()) >= limite)
        le(selecao + QStringLiteral(" ORDER BY numero LIMIT ?"));
    else
        std::sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.numero < b.numero; });

    QByteArray registros;
    // Reserves room for the texts plus three separator bytes per row, one separator more than will
    // be written.
    registros.reserve(textos.size() + 3 * qsizetype(linhas.size()));
    for (const Linha& l : linhas) {
        if (!registros.isEmpty())
            registros += "@@@";
        registros.append(textos.constData() + l.inicio, l.tamanho);
    }
    *quantos = int(linhas.size());
    return registros;
}

void ArmazemSql::registraAuditoria(const EntradaAuditoria& entrada)
{
    // Inside a transaction the rows wait for the commit: the chain is
    // locked only from then on, so on PostgreSQL another instance's batch
    // is held up for the commit alone, not for this whole batch.
    if (m_emTransacao)
        m_auditoriaPendente.append(entrada);
    else
        gravaAuditoria({entrada});
}

void ArmazemSql::gravaAuditoria(const QList<EntradaAuditoria>& entradas)
{
    // SQLite's write lock keeps the last row from changing under the
    // transaction; on PostgreSQL another instance may be writing too, so
    // the chain is taken until the commit.
    if (postgres())
        executaDireto(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(chaveAuditoria), "trava da auditoria");
    // With no rows yet, ids start at 1 and the first link is chained from an empty previous link.
    qint64 id = 0;
    QByteArray anterior;
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlUltimaAuditoria);
        c.inicia();
        if (c.proxima("ultima auditoria"))
            id = c.inteiro(0), anterior = c.bytes(1).toByteArray();
        c.termina();
    } else {
        QSqlQuery& q = consulta(QString::fromLatin1(sqlUltimaAuditoria));
        executa(q, "ultima auditoria");
        if (proxima(q, "ultima auditoria"))
            id = q.value(0).toLongLong(), anterior = q.value(1).toString().toLatin1();
        q.finish();
    }
    QList<EntradaAuditoria> linhas;
    linhas.reserve(entradas.size());
    // Entries are copied, so ids and links are set without touching the caller's list. Each link
    // feeds the next: after row 7, a batch's rows 8 and 9 are chained from 7's link and then from
    // 8's.
    for (EntradaAuditoria e : entradas) {
        e.id = ++id;
        e.elo = CadeiaAuditoria::elo(m_chaveAuditoria, anterior, e);
        anterior = e.elo;
        linhas.append(std::move(e));
    }
    insereAuditoria(linhas);
}

void ArmazemSql::copiaAuditoria(const EntradaAuditoria& e)
{
    // Inserts the row exactly as given, id and link included, with no chaining and no lock.
    insereAuditoria({e});
}

void ArmazemSql::insereAuditoria(const QList<EntradaAuditoria>& linhas)
{
    if (!postgres()) {
        ComandoSqlite& c = comando(sqlIncluiAuditoria);
        for (const EntradaAuditoria& e : linhas) {
            c.inicia().liga(1, e.id).liga(2, QByteArrayView(CadeiaAuditoria::textoMomento(e.momento)));
            c.liga(3, e.usuario).liga(4, e.departamento).liga(5, e.comando).liga(6, e.numero);
            c.liga(7, e.antes).liga(8, e.depois).liga(9, e.endereco).liga(10, QByteArrayView(e.elo));
            c.executa("auditoria");
        }
        return;
    }
    // Several rows a statement: one round trip for a batch's rows.
    constexpr qsizetype porComando = 32;
    // A batch of 70 rows gives statements of 32, 32 and 6 rows, each a multi-row VALUES list
    // cached under its own text.
    for (qsizetype i = 0; i < linhas.size(); i += porComando) {
        const QList<EntradaAuditoria> parte = linhas.mid(i, porComando);
        QString sql = QString::fromLatin1(sqlIncluiAuditoria);
        for (qsizetype j = 1; j < parte.size(); ++j)
            sql += QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QSqlQuery& q = consulta(sql);
        int k = 0;
        for (const EntradaAuditoria& e : parte) {
            q.bindValue(k++, e.id);
            q.bindValue(k++, textoMomento(e.momento));
            q.bindValue(k++, texto(e.usuario));
            q.bindValue(k++, e.departamento);
            q.bindValue(k++, e.comando);
            q.bindValue(k++, e.numero);
            q.bindValue(k++, texto(e.antes));
            q.bindValue(k++, texto(e.depois));
            q.bindValue(k++, texto(e.endereco));
            q.bindValue(k++, QString::fromLatin1(e.elo));
        }
        executa(q, "auditoria");
    }
}

QList<EntradaAuditoria> ArmazemSql::auditoria(const FiltroAuditoria& filtro)
{
    QString sql = QStringLiteral("SELECT id, momento, usuario, departamento, comando, numero, antes, depois,"
                                 " endereco, elo FROM auditoria WHERE 1 = 1");
    QVariantList valores;
    if (filtro.numero) {
        sql += QStringLiteral(" AND numero = ?");
        valores << *filtro.numero;
    }
    if (!filtro.usuario.isEmpty()) {
        sql += QStringLiteral(" AND usuario = ?");
        valores << filtro.usuario;
    }
    // The filter dates are local days. de starts at its local midnight, and ate runs up to, but
    // not including, the following midnight, so the whole of that day is included.
    if (filtro.de.isValid()) {
        sql += QStringLiteral(" AND momento >= ?");
        valores << textoMomento(filtro.de.startOfDay());
    }
    if (filtro.ate.isValid()) {
        sql += QStringLiteral(" AND momento < ?");
        valores << textoMomento(filtro.ate.addDays(1).startOfDay());
    }
    sql += QStringLiteral(" ORDER BY id");
    QSqlQuery& q = consulta(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    executa(q, "lista auditoria");
    return linhasDeAuditoria(q);
}

QList<EntradaAuditoria> ArmazemSql::auditoriaApos(qint64 aposId, int limite)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT id, momento, usuario, departamento, comando, numero, antes, depois,"
                                           " endereco, elo FROM auditoria WHERE id > ? ORDER BY id LIMIT ?"));
    q.bindValue(0, aposId);
    q.bindValue(1, limite);
    executa(q, "lista auditoria");
    return linhasDeAuditoria(q);
}

QList<EntradaAuditoria> ArmazemSql::linhasDeAuditoria(QSqlQuery& q)
{
    QList<EntradaAuditoria> lista;
    while (proxima(q, "lista auditoria")) {
        EntradaAuditoria e;
        e.id = q.value(0).toLongLong();
        // momento is parsed back from its ISO text, milliseconds included.
        e.momento = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
        e.usuario = q.value(2).toString();
        e.departamento = q.value(3).toInt();
        e.comando = q.value(4).toInt();
        e.numero = q.value(5).toInt();
        e.antes = q.value(6).toString();
        e.depois = q.value(7).toString();
        e.endereco = q.value(8).toString();
        e.elo = q.value(9).toString().toLatin1();
        lista.append(e);
    }
    q.finish();
    return lista;
}

QList<LancamentoArmazenado> ArmazemSql::lancamentosApos(qint32 aposNumero, int limite)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT numero, departamento, numero_pedido, data, nome_chave,"
                                           " valor_centavos, registro, impressao FROM lancamentos"
                                           " WHERE numero > ? ORDER BY numero LIMIT ?"));
    q.bindValue(0, aposNumero);
    q.bindValue(1, limite);
    executa(q, "lancamentos");
    QList<LancamentoArmazenado> lista;
    while (proxima(q, "lancamentos")) {
        LancamentoArmazenado l;
        l.numero = q.value(0).toInt();
        l.departamento = q.value(1).toInt();
        // A NULL numero_pedido leaves the optional empty.
        if (!q.value(2).isNull())
            l.numeroPedido = q.value(2).toInt();
        // Only the first ten characters, the yyyy-MM-dd part, are parsed, whatever the engine
        // returns after them.
        l.data = QDate::fromString(q.value(3).toString().left(10), Qt::ISODate);
        // nome receives the stored folded search key, because the original name is not stored
        // apart from the record.
        l.nome = q.value(4).toString();
        // Converts cents back to a value: 12345 becomes 123.45.
        l.valor = double(q.value(5).toLongLong()) / 100.0;
        l.texto = q.value(6).toString();
        // A NULL impressao reads back as an empty string.
        l.impressao = q.value(7).toString();
        lista.append(l);
    }
    q.finish();
    return lista;
}

qint64 ArmazemSql::ultimoNumeroDado()
{
    if (postgres())
        return valor(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM lancamentos_numero"));
    return valor(QStringLiteral("SELECT valor FROM sequencias WHERE nome = 'lancamento'"));
}

void ArmazemSql::avancaNumeracao(qint64 ultimo)
{
    // Only moves the numbering forward. Asking for 500 after 700 has been given changes nothing.
    if (ultimo <= ultimoNumeroDado())
        return;
    QSqlQuery& q = consulta(postgres() ? QStringLiteral("SELECT setval('lancamentos_numero', ?)")
                                       : QStringLiteral("UPDATE sequencias SET valor = ? WHERE nome = 'lancamento'"));
    q.bindValue(0, ultimo);
    executa(q, "numeracao");
    q.finish();
    // SQLite's cache would still hold the old last number, so it is forgotten.
    esqueceNumeros();
}

ContagemArmazem ArmazemSql::contagem()
{
    ContagemArmazem c;
    c.departamentos = valor(QStringLiteral("SELECT count(*) FROM departamentos"));
    c.usuarios = valor(QStringLiteral("SELECT count(*) FROM usuarios"));
    c.lancamentos = valor(QStringLiteral("SELECT count(*) FROM lancamentos"));
    c.auditoria = valor(QStringLiteral("SELECT count(*) FROM auditoria"));
    // maiorNumero is 0 for a store with no entries.
    c.maiorNumero = valor(QStringLiteral("SELECT COALESCE(MAX(numero), 0) FROM lancamentos"));
    return c;
}
