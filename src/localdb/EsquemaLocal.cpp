#include "localdb/EsquemaLocal.h"

#include "localdb/ColunasCaixaSetores.h"
#include "localdb/ErroBanco.h"
#include "localdb/RotuloMes.h"
#include "protocol/ErroAplicacao.h"

#include <QSqlError>
#include <QSqlQuery>

namespace EsquemaLocal
{

namespace
{

const QString fonte = QStringLiteral("EsquemaLocal");

// The trigger aborts any DELETE on the table. Since its `id` is the primary key and checked to be
// 1, a second row can never be inserted. Together these keep exactly one row.
QString umaLinha(const QString& tabela)
{
    // One-row tables: the report window binds to their first row and never
    // adds or deletes one.
    return QStringLiteral("CREATE TRIGGER %1_sem_exclusao BEFORE DELETE ON %1 "
                          "BEGIN SELECT RAISE(ABORT, 'A tabela %1 tem sempre uma linha.'); END")
        .arg(tabela);
}

} // namespace

// Statements run in list order, so each one may rely only on objects created earlier in the list;
// the views come after caixa and obreiros, which they read.
QStringList comandosCriacao()
{
    QStringList c;
    // Records the same version that `cria` later writes to user_version.
    c << QStringLiteral("CREATE TABLE tesouraria_esquema (chave TEXT PRIMARY KEY, valor TEXT NOT NULL)")
      << QStringLiteral("INSERT INTO tesouraria_esquema VALUES ('aplicacao', 'Tesouraria - banco local'), "
                        "('versao', '%1')")
             .arg(versaoAtual);

    // The unique index makes inserting an account code that already exists fail; the Descricao
    // index serves exact lookups by description.
    c << QStringLiteral("CREATE TABLE planocontas (\n"
                        "    CODTEXTO TEXT NOT NULL,\n"
                        "    Descricao TEXT NOT NULL,\n"
                        "    tipo TEXT,\n"
                        "    codgrupotexto TEXT,\n"
                        "    descricaogrupo TEXT,\n"
                        "    codgrupo INTEGER,\n"
                        "    TIPOID INTEGER\n"
                        ")")
      << QStringLiteral("CREATE UNIQUE INDEX planocontas_codtexto ON planocontas (CODTEXTO)")
      << QStringLiteral("CREATE INDEX planocontas_descricao ON planocontas (Descricao)");

    c << QStringLiteral("CREATE TABLE congregacao (\n"
                        "    congregacao TEXT NOT NULL,\n"
                        "    cod TEXT,\n"
                        "    cod2 INTEGER,\n"
                        "    setor INTEGER,\n"
                        "    setornome TEXT,\n"
                        "    uf TEXT\n"
                        ")")
      << QStringLiteral("CREATE INDEX congregacao_nome ON congregacao (congregacao)");

    c << QStringLiteral("CREATE TABLE obreiros (nome TEXT NOT NULL, Ficha INTEGER)")
      << QStringLiteral("CREATE INDEX obreiros_nome ON obreiros (nome)");

    // The column list comes from ColunasCaixaSetores. The composite indexes pair a congregation or
    // sector code with `nascido`, the reference month, as the report filters combine them.
    c << ColunasCaixaSetores::definicaoTabela()
      << QStringLiteral("CREATE INDEX caixasetores_nr_ficha ON caixasetores (nr_ficha)")
      << QStringLiteral("CREATE INDEX caixasetores_nascido ON caixasetores (nascido)")
      << QStringLiteral("CREATE INDEX caixasetores_codcong ON caixasetores (codcong, nascido)")
      << QStringLiteral("CREATE INDEX caixasetores_setor ON caixasetores (setor, nascido)");

    // The column defaults fill the single inserted row, so the row is complete from creation on.
    c << QStringLiteral("CREATE TABLE Periodo (\n"
                        "    id INTEGER PRIMARY KEY CHECK (id = 1),\n"
                        "    PERIODOINICIAL TEXT NOT NULL DEFAULT '',\n"
                        "    PERIODOFINAL TEXT NOT NULL DEFAULT '',\n"
                        "    PERIODO TEXT NOT NULL DEFAULT '',\n"
                        "    MES TEXT NOT NULL DEFAULT ''\n"
                        ")")
      << QStringLiteral("INSERT INTO Periodo (id) VALUES (1)") << umaLinha(QStringLiteral("Periodo"));

    // VALOR starts at 0 in the single row.
    c << QStringLiteral("CREATE TABLE SAIDASENC (\n"
                        "    id INTEGER PRIMARY KEY CHECK (id = 1),\n"
                        "    VALOR REAL NOT NULL DEFAULT 0\n"
                        ")")
      << QStringLiteral("INSERT INTO SAIDASENC (id) VALUES (1)") << umaLinha(QStringLiteral("SAIDASENC"));

    // The cash book of the wider system: one row per movement; `pago` is 0
    // for money received and 1 for money paid out.
    c << QStringLiteral("CREATE TABLE caixa (\n"
                        "    id INTEGER PRIMARY KEY,\n"
                        "    data DATE NOT NULL,\n"
                        "    historico TEXT,\n"
                        "    coNTANUM INTEGER,\n"
                        "    contatxt TEXT,\n"
                        "    descricao TEXT,\n"
                        "    codgrupo INTEGER,\n"
                        "    descricaogrupo TEXT,\n"
                        "    entrada REAL NOT NULL DEFAULT 0,\n"
                        "    saida REAL NOT NULL DEFAULT 0,\n"
                        "    pago INTEGER NOT NULL DEFAULT 0,\n"
                        "    codent INTEGER,\n"
                        "    codcong INTEGER,\n"
                        "    congregacao TEXT,\n"
                        "    setor INTEGER,\n"
                        "    codobreiro INTEGER,\n"
                        "    documento TEXT\n"
                        ")")
      << QStringLiteral("CREATE INDEX caixa_data ON caixa (data)");

    // Unlike caixa, pedido1 has no index on data.
    c << QStringLiteral("CREATE TABLE pedido1 (\n"
                        "    id INTEGER PRIMARY KEY,\n"
                        "    numero INTEGER,\n"
                        "    data DATE NOT NULL,\n"
                        "    fornecedor TEXT,\n"
                        "    descricao TEXT,\n"
                        "    valor REAL NOT NULL DEFAULT 0,\n"
                        "    codstatus INTEGER NOT NULL DEFAULT 0,\n"
                        "    codcong INTEGER\n"
                        ")");

    // Month totals of the cash book: income and outflow per month label
    // ("março 2021") and per `pago`.
    c << QStringLiteral("CREATE VIEW caixaBALANCETE AS\n"
                        "SELECT %1 AS DATAPORMES,\n"
                        "       pago,\n"
                        "       ROUND(SUM(entrada), 2) AS \"Soma De entrada\",\n"
                        "       ROUND(SUM(saida), 2) AS \"Soma De saida\",\n"
                        "       MIN(data) AS primeiradata\n"
                        "FROM caixa\n"
                        "GROUP BY strftime('%Y-%m', data), pago")
             .arg(RotuloMes::expressaoSql(QStringLiteral("data")));

    // Movements of the accounts that recur in at least three months: the
    // monthly sheet of fixed costs.
    c << QStringLiteral("CREATE VIEW CAIXAFREQUENTE AS\n"
                        "SELECT c.data, c.coNTANUM, c.contatxt, c.descricao, c.codgrupo, c.descricaogrupo,\n"
                        "       c.historico, c.entrada, c.saida, c.pago, c.codent, c.codcong, c.congregacao,\n"
                        "       %1 AS DATAPORMES\n"
                        "FROM caixa c\n"
                        "WHERE c.coNTANUM IN (SELECT coNTANUM FROM caixa GROUP BY coNTANUM\n"
                        "                     HAVING COUNT(DISTINCT strftime('%Y-%m', data)) >= 3)")
             .arg(RotuloMes::expressaoSql(QStringLiteral("c.data")));

    // Cost sheet per worker; `label12` is the worker code 11 followed by the
    // record number on eight digits.
    c << QStringLiteral("CREATE VIEW PLANILHA AS\n"
                        "SELECT 1100000000 + o.Ficha AS label12,\n"
                        "       o.nome AS nome, o.Ficha AS Ficha,\n"
                        "       c.data, c.coNTANUM, c.contatxt, c.descricao, c.historico,\n"
                        "       c.saida AS valor, c.codcong, c.congregacao\n"
                        "FROM caixa c JOIN obreiros o ON o.Ficha = c.codobreiro");
    return c;
}

// The file must not already hold these objects, since any CREATE that meets an existing name fails
// and rolls everything back.
void cria(QSqlDatabase& db)
{
    // Without the transaction, a failure partway would leave some tables behind.
    if (!db.transaction())
        throw ErroAplicacao(fonte, QStringLiteral("Não foi possível criar o banco de dados local: %1")
                                       .arg(DescricaoErroBanco(db.lastError())));
    QSqlQuery q(db);
    for (const QString& comando : comandosCriacao()) {
        if (!q.exec(comando)) {
            const QString erro = DescricaoErroBanco(q.lastError());
            // The error text is read before the rollback, which could replace `lastError`; the
            // rollback also keeps the connection from being left in an open transaction.
            db.rollback();
            throw ErroAplicacao(fonte, QStringLiteral("Não foi possível criar o banco de dados local: %1").arg(erro));
        }
    }
    // Pragmas last, so a failed creation leaves no mark of ours.
    if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(idAplicacao)) ||
        !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(versaoAtual)) || !db.commit()) {
        const QString erro = DescricaoErroBanco(q.lastError());
        db.rollback();
        throw ErroAplicacao(fonte, QStringLiteral("Não foi possível criar o banco de dados local: %1").arg(erro));
    }
}

Identificacao identifica(QSqlDatabase& db)
{
    Identificacao id;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
        throw ErroAplicacao(fonte, DescricaoErroBanco(q.lastError()));
    id.idAplicacao = q.value(0).toInt();
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw ErroAplicacao(fonte, DescricaoErroBanco(q.lastError()));
    id.versao = q.value(0).toInt();
    // COUNT(*) counts every schema object: tables, indexes, triggers and views. SUM counts the
    // rows where the test is 1. With no objects, SUM is NULL, which reads as 0, so `temMarcador`
    // is false.
    if (!q.exec(QStringLiteral("SELECT COUNT(*), "
                               "SUM(type = 'table' AND name = 'tesouraria_esquema') FROM sqlite_master")) ||
        !q.next())
        throw ErroAplicacao(fonte, DescricaoErroBanco(q.lastError()));
    id.objetos = q.value(0).toInt();
    id.temMarcador = q.value(1).toInt() > 0;
    return id;
}

} // namespace EsquemaLocal
