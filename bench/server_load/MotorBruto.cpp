/*
 * Measures the storage engines directly through their C libraries, with no server in between, so
 * the benchmark has baseline figures. Each engine function first times row inserts into a scratch
 * table `bruto`. It does this once with a commit per row and once with one large transaction, then
 * drops the table. It then times one-day searches against the seeded `lancamentos` table, building
 * each reply as `13|` followed by Windows-1252 records joined by `@@@`. The medians and the last
 * reply size are returned in a `FigurasMotor`, which is left zeroed when the engine cannot be
 * opened.
 */
#include "bench/server_load/MotorBruto.h"

#include "protocol/Windows1252.h"

#include <QElapsedTimer>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

// `nth_element` only partly reorders `v`, which is why it takes a non-const reference. For an even
// count the upper of the two middle values wins: with 4 values, index 2 is the third smallest.
double mediana(std::vector<double>& v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

QByteArray textoDia(const QDate& d)
{
    // ISO form, e.g. 2020-01-01, which orders correctly as text in SQLite and casts to date in
    // PostgreSQL.
    return d.toString(Qt::ISODate).toLatin1();
}

// ---- SQLite ----

void sqliteExec(sqlite3* db, const char* sql)
{
    char* erro = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        // Failures are only reported. Work continues with whatever state the database is left in.
        std::fprintf(stderr, "sqlite: %s: %s\n", sql, erro ? erro : "?");
        sqlite3_free(erro);
    }
}

void sqliteInsere(sqlite3_stmt* st, int numero, const QByteArray& dia, const QByteArray& registro)
{
    sqlite3_bind_int(st, 1, numero);
    // SQLITE_STATIC means SQLite does not copy the bytes, so `dia` and `registro` must outlive the
    // step below.
    sqlite3_bind_text(st, 2, dia.constData(), int(dia.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, registro.constData(), int(registro.size()), SQLITE_STATIC);
    sqlite3_step(st);
    // The reset lets the same prepared statement run again. The bindings are replaced on the next
    // call.
    sqlite3_reset(st);
}

// Median time of one-day searches by `sql` (its two parameters: the day),
// the reply built by `constroi` from the statement, which steps it.
template <typename Constroi>
double medeBusca(sqlite3* db, const char* sql, const QDate& dia0, int dias, int segundos, Constroi constroi,
                 qsizetype* bytes = nullptr)
{
    sqlite3_stmt* busca = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &busca, nullptr);
    // A fixed seed gives the same sequence of days on every run and for every engine.
    std::mt19937 rng(7);
    std::vector<double> ms;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < segundos * 1000) {
        // `dias` must be at least 1, or the distribution's range is empty.
        const QByteArray d = textoDia(dia0.addDays(std::uniform_int_distribution<int>(0, dias - 1)(rng)));
        QElapsedTimer uma;
        uma.start();
        // Both bounds get the same day, so the range covers exactly one date.
        sqlite3_bind_text(busca, 1, d.constData(), int(d.size()), SQLITE_STATIC);
        sqlite3_bind_text(busca, 2, d.constData(), int(d.size()), SQLITE_STATIC);
        const QByteArray resposta = constroi(busca);
        // Reset happens before `d` goes out of scope, because `d` was bound without a copy.
        sqlite3_reset(busca);
        ms.push_back(double(uma.nsecsElapsed()) / 1e6);
        // Only the last reply's size is kept. It is used to confirm that the server does
        // comparable work.
        if (bytes)
            *bytes = resposta.size();
    }
    sqlite3_finalize(busca);
    return mediana(ms);
}

} // namespace

namespace MotorBruto
{

FigurasMotor sqlite(const QString& arquivo, const QByteArray& registro, const QDate& dia0, int dias, int segundos)
{
    FigurasMotor f;
    sqlite3* db = nullptr;
    if (sqlite3_open(arquivo.toUtf8().constData(), &db) != SQLITE_OK)
        return f;
    // WAL with synchronous=FULL makes each commit wait for a sync, so the per-row insert rate
    // counts durable commits.
    sqliteExec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536;"
                   " PRAGMA mmap_size=268435456");
    // A table shaped as the entries, with the same indexes.
    sqliteExec(db, "DROP TABLE IF EXISTS bruto; CREATE TABLE bruto (numero INTEGER PRIMARY KEY,"
                   " departamento INTEGER NOT NULL, numero_pedido INTEGER, data TEXT NOT NULL,"
                   " nome_chave TEXT NOT NULL, valor_centavos INTEGER NOT NULL, registro TEXT NOT NULL,"
                   " impressao TEXT);"
                   " CREATE INDEX bruto_dd ON bruto(departamento, data);"
                   " CREATE INDEX bruto_dn ON bruto(departamento, numero);"
                   " CREATE INDEX bruto_dp ON bruto(departamento, numero_pedido);"
                   " CREATE INDEX bruto_p ON bruto(numero_pedido);");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO bruto (numero, departamento, data, nome_chave, valor_centavos, registro)"
                       " VALUES (?, 1, ?, 'lançamento de carga', 1000, ?)",
                       -1, &ins, nullptr);
    const QByteArray dia = textoDia(dia0);
    int numero = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < segundos * 1000)
        sqliteInsere(ins, ++numero, dia, registro); // each its own transaction
    // Rows per second, e.g. 5000 rows in 5.0 s gives 1000/s.
    f.insercoesDuraveis = numero / (double(t.nsecsElapsed()) / 1e9);
    constexpr int lote = 100000;
    t.restart();
    // A single transaction around the batch pays for one sync instead of one per row.
    sqliteExec(db, "BEGIN");
    for (int i = 0; i < lote; ++i)
        sqliteInsere(ins, ++numero, dia, registro);
    sqliteExec(db, "COMMIT");
    f.insercoesEmLote = lote / (double(t.nsecsElapsed()) / 1e9);
    sqlite3_finalize(ins);
    // The scratch table is dropped so that the searches below run against the seeded `lancamentos`
    // table.
    sqliteExec(db, "DROP TABLE bruto");

    // The same work as the server's search: the rows as they come, put in
    // order by number in C++ (cheaper than the engine's temporary tree).
    f.buscaMs = medeBusca(
        db, "SELECT numero, registro FROM lancamentos WHERE departamento = 1 AND data >= ? AND data <= ? LIMIT 10001",
        dia0, dias, segundos,
        [](sqlite3_stmt* busca) {
            // Each row keeps offsets into the shared `textos` buffer, not its own copy, so sorting
            // moves only small structs.
            struct Linha {
                qint64 numero;
                qsizetype inicio, tamanho;
            };
            std::vector<Linha> linhas;
            QByteArray textos;
            while (sqlite3_step(busca) == SQLITE_ROW) {
                const qsizetype inicio = textos.size();
                // Reading as a blob yields the stored UTF-8 bytes without conversion.
                const auto* texto = static_cast<const char*>(sqlite3_column_blob(busca, 1));
                Windows1252::appendFromUtf8(QByteArrayView(texto, sqlite3_column_bytes(busca, 1)), textos);
                linhas.push_back({sqlite3_column_int64(busca, 0), inicio, textos.size() - inicio});
            }
            std::sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.numero < b.numero; });
            QByteArray resposta("13|");
            // Reserves the texts, plus three bytes of `@@@` per row, plus the `13|` prefix:
            // slightly more than needed, so no regrowth.
            resposta.reserve(textos.size() + 3 * qsizetype(linhas.size()) + 3);
            for (size_t i = 0; i < linhas.size(); ++i) {
                if (i > 0)
                    resposta += "@@@";
                resposta.append(textos.constData() + linhas[i].inicio, linhas[i].tamanho);
            }
            return resposta;
        },
        &f.bytesPorBusca);
    // The query as first written: the engine orders the rows.
    f.buscaOrdenadaMs =
        medeBusca(db,
                  "SELECT registro FROM lancamentos WHERE departamento = 1 AND data >= ?"
                  " AND data <= ? ORDER BY numero LIMIT 10001",
                  dia0, dias, segundos, [](sqlite3_stmt* busca) {
                      QByteArray resposta("13|");
                      // `primeiro` is cleared after the first row, so the separator goes only
                      // between records.
                      for (bool primeiro = true; sqlite3_step(busca) == SQLITE_ROW; primeiro = false) {
                          if (!primeiro)
                              resposta += "@@@";
                          const auto* texto = static_cast<const char*>(sqlite3_column_blob(busca, 0));
                          Windows1252::appendFromUtf8(QByteArrayView(texto, sqlite3_column_bytes(busca, 0)), resposta);
                      }
                      return resposta;
                  });
    sqlite3_close(db);
    return f;
}

FigurasMotor postgres(const QByteArray& conexao, const QByteArray& registro, const QDate& dia0, int dias, int segundos)
{
    FigurasMotor f;
    PGconn* c = PQconnectdb(conexao.constData());
    // On a failed connection the zeroed figures are returned after the handle is freed.
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(c));
        PQfinish(c);
        return f;
    }
    // Results are discarded, so SQL errors here go unnoticed.
    const auto exec = [c](const char* sql) { PQclear(PQexec(c, sql)); };
    // Silences notices such as the one from dropping a table that does not exist.
    exec("SET client_min_messages = warning");
    exec("DROP TABLE IF EXISTS bruto");
    exec("CREATE TABLE bruto (numero INTEGER PRIMARY KEY, departamento INTEGER NOT NULL, numero_pedido INTEGER,"
         " data DATE NOT NULL, nome_chave TEXT NOT NULL, valor_centavos BIGINT NOT NULL, registro TEXT NOT NULL,"
         " impressao TEXT)");
    exec("CREATE INDEX bruto_dd ON bruto(departamento, data)");
    exec("CREATE INDEX bruto_dn ON bruto(departamento, numero)");
    exec("CREATE INDEX bruto_dp ON bruto(departamento, numero_pedido)");
    exec("CREATE INDEX bruto_p ON bruto(numero_pedido)");
    PQclear(PQprepare(c, "ins",
                      "INSERT INTO bruto (numero, departamento, data, nome_chave, valor_centavos, registro)"
                      " VALUES ($1::integer, 1, $2::date, 'lançamento de carga', 1000, $3)",
                      3, nullptr));
    const QByteArray dia = textoDia(dia0);
    int numero = 0;
    const auto insere = [&] {
        const QByteArray n = QByteArray::number(++numero);
        const char* valores[3] = {n.constData(), dia.constData(), registro.constData()};
        // Parameters go as text. The pointers stay valid only while `n` lives within this lambda
        // call.
        PQclear(PQexecPrepared(c, "ins", 3, valores, nullptr, nullptr, 0));
    };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < segundos * 1000)
        insere(); // autocommit: one durable commit each
    f.insercoesDuraveis = numero / (double(t.nsecsElapsed()) / 1e9);
    constexpr int lote = 20000;
    t.restart();
    exec("BEGIN");
    for (int i = 0; i < lote; ++i)
        insere();
    exec("COMMIT");
    f.insercoesEmLote = lote / (double(t.nsecsElapsed()) / 1e9);
    exec("DROP TABLE bruto");

    // One parameter serves as both bounds, so it is one day. `convert_to` yields bytea already in
    // Windows-1252, leaving nothing to convert client-side.
    PQclear(PQprepare(c, "busca",
                      "SELECT convert_to(registro, 'WIN1252') FROM lancamentos WHERE departamento = 1"
                      " AND data >= $1::date AND data <= $1::date ORDER BY numero LIMIT 10001",
                      1, nullptr));
    std::mt19937 rng(7);
    std::vector<double> ms;
    t.restart();
    while (t.elapsed() < segundos * 1000) {
        const QByteArray d = textoDia(dia0.addDays(std::uniform_int_distribution<int>(0, dias - 1)(rng)));
        QElapsedTimer uma;
        uma.start();
        const char* valores[1] = {d.constData()};
        // Binary format returns the bytea as raw bytes. `PQgetlength` below is needed because
        // those bytes are not treated as a terminated string.
        PGresult* r = PQexecPrepared(c, "busca", 1, valores, nullptr, nullptr, 1); // binary: the bytes as stored
        QByteArray resposta("13|");
        for (int i = 0; i < PQntuples(r); ++i) {
            if (i > 0)
                resposta += "@@@";
            resposta.append(PQgetvalue(r, i, 0), PQgetlength(r, i, 0));
        }
        PQclear(r);
        ms.push_back(double(uma.nsecsElapsed()) / 1e6);
        f.bytesPorBusca = resposta.size();
    }
    f.buscaMs = mediana(ms);
    // This engine's search already sorts in SQL, so the ordered figure equals the plain one.
    f.buscaOrdenadaMs = f.buscaMs; // the server orders in SQL here too
    PQfinish(c);
    return f;
}

} // namespace MotorBruto
