/*
 * Checks BancoLocal, the local SQLite store, against files it must create, reopen, refuse or keep
 * working after losing. Each test works in its own QTemporaryDir and reaches the database through
 * executa, which the tests expect to throw ErroAplicacao on any failure. Some tests open a second
 * plain QSQLITE connection to act as another program, either to build a foreign file or to hold a
 * lock, and they release it before removing it by name. Expected messages are matched as
 * Portuguese text fragments, so rewording a message in BancoLocal means updating the fragment here
 * too.
 */
#include "localdb/BancoLocal.h"
#include "localdb/EsquemaLocal.h"
#include "protocol/ErroAplicacao.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Reads the whole file, or returns an empty array when it cannot be opened; callers compare the
// result byte for byte.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Runs the statement and returns the first column of its first row, or an invalid QVariant when no
// row comes back.
QVariant umValor(BancoLocal& banco, const QString& sql)
{
    QSqlQuery q = banco.executa(QStringLiteral("teste"), sql);
    return q.next() ? q.value(0) : QVariant();
}

// A database made by someone else's program, through a plain connection.
void criaSqliteAlheio(const QString& caminho, const QString& comando)
{
    {
        // The handle and the query live in an inner scope so they are gone before removeDatabase
        // runs; Qt warns about a connection still in use otherwise. Each call opens, runs one
        // statement and closes, so calls in a row all reach the same file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alheio"));
        db.setDatabaseName(caminho);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(comando), qPrintable(comando));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alheio"));
}

} // namespace

class TstBancoLocal : public QObject
{
    Q_OBJECT

private slots:
    void criaBancoComEsquemaCompleto()
    {
        QTemporaryDir dir;
        // Both missing folders in this path must be created by BancoLocal itself.
        const QString caminho = dir.filePath(QStringLiteral("sub/pasta/local.sqlite"));
        BancoLocal banco(caminho);
        QVERIFY(QFile::exists(caminho));
        // A new file is expected to be in WAL mode and stamped with the schema's user_version and
        // application_id.
        QCOMPARE(umValor(banco, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(umValor(banco, QStringLiteral("PRAGMA user_version")).toInt(), EsquemaLocal::versaoAtual);
        QCOMPARE(umValor(banco, QStringLiteral("PRAGMA application_id")).toInt(), EsquemaLocal::idAplicacao);
        // Names match whatever their letter case.
        for (const char* tabela : {"PLANOCONTAS", "Congregacao", "OBREIROS", "CaixaSetores", "periodo", "saidasenc",
                                   "CAIXA", "Pedido1", "caixabalancete", "caixaFrequente", "planilha"})
            banco.executa(QStringLiteral("teste"),
                          QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QLatin1String(tabela)));
        // If a table in the loop above is missing, executa throws and the test fails. caixasetores
        // is then checked for its full width: 87 columns, with nr_ficha at index 7.
        QSqlQuery q = banco.executa(QStringLiteral("teste"), QStringLiteral("SELECT * FROM caixasetores LIMIT 0"));
        QCOMPARE(q.record().count(), 87);
        QCOMPARE(q.record().fieldName(7), QStringLiteral("nr_ficha"));
        // Periodo and SAIDASENC start with exactly one row each.
        QCOMPARE(umValor(banco, QStringLiteral("SELECT COUNT(*) FROM Periodo")).toInt(), 1);
        QCOMPARE(umValor(banco, QStringLiteral("SELECT COUNT(*) FROM SAIDASENC")).toInt(), 1);
    }

    void reabreOArquivoSemPerderDados()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("local.sqlite"));
        {
            // The inner scope closes the first instance before the second one opens the same file.
            BancoLocal banco(caminho);
            banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES (?, ?)"),
                          {QStringLiteral("Pr. João"), 7});
        }
        BancoLocal deNovo(caminho);
        QCOMPARE(umValor(deNovo, QStringLiteral("SELECT nome FROM obreiros")).toString(), QStringLiteral("Pr. João"));
    }

    void arquivoVazioRecebeOEsquema()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("vazio.sqlite"));
        // A zero-byte file, which SQLite treats as an empty database, must be accepted and given
        // the schema, including its seeded Periodo row.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        BancoLocal banco(caminho);
        QCOMPARE(umValor(banco, QStringLiteral("SELECT COUNT(*) FROM Periodo")).toInt(), 1);
    }

    // Four kinds of file must be refused: plain text, an SQLite file with no trace of this
    // program, one that has this program's application_id but a table that is not ours, and a real
    // database whose user_version was raised afterwards.
    void recusaArquivoAlheioSemAlterar_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("texto") << QStringLiteral("texto");
        QTest::newRow("sqlite de outro programa") << QStringLiteral("alheio");
        QTest::newRow("nosso id sem marcador") << QStringLiteral("semMarcador");
        QTest::newRow("versão mais nova") << QStringLiteral("maisNovo");
    }

    void recusaArquivoAlheioSemAlterar()
    {
        QFETCH(QString, tipo);
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("arquim.mdb"));
        QString esperado = QStringLiteral("não é um banco de dados local da Tesouraria");
        if (tipo == QLatin1String("texto")) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The length 25 makes the write include the embedded zero byte and the text after it;
            // the overload without a length would stop at that byte.
            f.write("Standard Jet DB\0 not ours", 25);
        } else if (tipo == QLatin1String("alheio")) {
            criaSqliteAlheio(caminho, QStringLiteral("CREATE TABLE planocontas (x)"));
        } else if (tipo == QLatin1String("semMarcador")) {
            // The first call sets only the application_id. The second adds an unrelated table, so
            // the file has real content that is not our schema.
            criaSqliteAlheio(caminho, QStringLiteral("PRAGMA application_id = %1").arg(EsquemaLocal::idAplicacao));
            criaSqliteAlheio(caminho, QStringLiteral("CREATE TABLE t (x)"));
        } else {
            {
                // A real database is made first and its user_version is then raised to 99, so only
                // the version check can reject it.
                BancoLocal nosso(caminho);
            }
            criaSqliteAlheio(caminho, QStringLiteral("PRAGMA user_version = 99"));
            esperado = QStringLiteral("versão mais nova");
        }
        // Taken before the attempt; the final comparison shows the refused open changed no byte of
        // the file.
        const QByteArray antes = conteudo(caminho);
        // An empty snapshot would make the final comparison prove nothing, so it is ruled out.
        QVERIFY(!antes.isEmpty());
        try {
            BancoLocal banco(caminho);
            QFAIL("o arquivo foi aceito");
        } catch (const ErroAplicacao& e) {
            QVERIFY2(e.description().contains(esperado), qPrintable(e.description()));
            // The message must also name the refused path.
            QVERIFY(e.description().contains(caminho));
        }
        QCOMPARE(conteudo(caminho), antes);
    }

    void instanciasNoMesmoArquivoConvivem()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("local.sqlite"));
        BancoLocal a(caminho);
        BancoLocal b(caminho);
        // Each instance needs its own connection name, because QSqlDatabase keeps one connection
        // per name and adding the same name again would replace the earlier one.
        QVERIFY(a.conexao().connectionName() != b.conexao().connectionName());
        a.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Ana', 1)"));
        // A row written through a is read through b, since both work on the same file.
        QCOMPARE(umValor(b, QStringLiteral("SELECT COUNT(*) FROM obreiros")).toInt(), 1);
    }

    void tabelasDeUmaLinhaNaoPerdemALinha()
    {
        QTemporaryDir dir;
        BancoLocal banco(dir.filePath(QStringLiteral("local.sqlite")));
        // Both tables are seeded with one row. Deleting it or adding a second must throw, and the
        // count must still be 1 afterwards.
        for (const char* tabela : {"Periodo", "SAIDASENC"}) {
            QVERIFY_THROWS_EXCEPTION(
                ErroAplicacao,
                banco.executa(QStringLiteral("teste"), QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))));
            QVERIFY_THROWS_EXCEPTION(
                ErroAplicacao,
                banco.executa(QStringLiteral("teste"),
                              QStringLiteral("INSERT INTO %1 (id) VALUES (2)").arg(QLatin1String(tabela))));
            QCOMPARE(umValor(banco, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(), 1);
        }
    }

    void transacaoDesfeitaQuandoOTrabalhoFalha()
    {
        QTemporaryDir dir;
        BancoLocal banco(dir.filePath(QStringLiteral("local.sqlite")));
        // emTransacao must undo the insert when the work throws, and pass the exception on to the
        // caller.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, banco.emTransacao(QStringLiteral("teste"), [&] {
            banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Ana', 1)"));
            throw ErroAplicacao(QStringLiteral("teste"), QStringLiteral("falhou"));
        }));
        QCOMPARE(umValor(banco, QStringLiteral("SELECT COUNT(*) FROM obreiros")).toInt(), 0);
    }

    // Another program holding the database's lock: a statement waits as
    // long as asked, then fails with a message in Portuguese that names the
    // cause; with the lock gone it works again.
    void travaDeOutroPrograma()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("local.sqlite"));
        BancoLocal banco(caminho);
        // A new instance starts with the default wait, read back from SQLite's busy_timeout.
        QCOMPARE(umValor(banco, QStringLiteral("PRAGMA busy_timeout")).toInt(), BancoLocal::esperaPadraoPorTravaMs);
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        outro.setDatabaseName(caminho);
        QVERIFY(outro.open());
        QSqlQuery trava(outro);
        // The exclusive transaction on the plain connection holds the file's lock until the
        // ROLLBACK below.
        QVERIFY(trava.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        banco.defineEsperaPorTravaMs(50);
        QCOMPARE(umValor(banco, QStringLiteral("PRAGMA busy_timeout")).toInt(), 50);
        try {
            banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Ana', 1)"));
            QFAIL("written under another program's lock");
        } catch (const ErroAplicacao& erro) {
            QVERIFY2(erro.description().contains(QStringLiteral("em uso por outro programa")),
                     qPrintable(erro.description()));
            // No English driver text, such as the word locked, may show through in the message.
            QVERIFY2(!erro.description().contains(QStringLiteral("locked")), qPrintable(erro.description()));
        }

        // Order matters: the transaction ends, the query and the handle are released, and only
        // then is the connection removed by name, which Qt expects to be unused at that point.
        QVERIFY(trava.exec(QStringLiteral("ROLLBACK")));
        trava = QSqlQuery();
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
        // Once the lock is gone, the same insert succeeds and exactly one row results.
        banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Ana', 1)"));
        QCOMPARE(umValor(banco, QStringLiteral("SELECT COUNT(*) FROM obreiros")).toInt(), 1);
    }

    // The file deleted while open: nothing more is written where it would
    // be lost, and the message says so. A database put in its place (a
    // backup brought back) is the one written to from then on.
    void arquivoApagadoComOBancoAberto()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("local.sqlite"));
        const QString copia = dir.filePath(QStringLiteral("copia.sqlite"));
        BancoLocal banco(caminho);
        // The backup is taken before Ana is inserted, so it holds no obreiros rows.
        banco.copiaDeSeguranca(copia);
        banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Ana', 1)"));
        const auto apaga = [&] {
            // In WAL mode the database keeps -wal and -shm side files, so those are deleted too
            // and nothing of it stays on disk.
            for (const QString& sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(caminho + sufixo);
        };
        apaga();
        try {
            banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Bia', 2)"));
            QFAIL("written into a deleted file");
        } catch (const ErroAplicacao& erro) {
            QVERIFY2(erro.description().contains(QStringLiteral("apagado, movido ou trocado")),
                     qPrintable(erro.description()));
        }

        // Putting the backup back where the file was must let writing resume there.
        QVERIFY(QFile::copy(copia, caminho));
        banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Caio', 3)"));
        // Only Caio is found: Ana was written after the backup was taken and Bia was refused.
        QCOMPARE(umValor(banco, QStringLiteral("SELECT group_concat(nome) FROM obreiros")).toString(),
                 QStringLiteral("Caio"));
        // The custom tes_dobra SQL function must still be registered after the file changed,
        // folding ÁGUA to água.
        QCOMPARE(umValor(banco, QStringLiteral("SELECT tes_dobra('ÁGUA')")).toString(), QStringLiteral("água"));

        // Another program's database put there instead is not written to.
        apaga();
        // A foreign database whose obreiros table fits the insert must still be refused.
        criaSqliteAlheio(caminho, QStringLiteral("CREATE TABLE obreiros (nome TEXT, ficha INTEGER)"));
        QVERIFY_THROWS_EXCEPTION(
            ErroAplicacao,
            banco.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Davi', 4)")));
    }

    void copiaDeSegurancaComOBancoEmUso()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("local.sqlite"));
        const QString destino = dir.filePath(QStringLiteral("copias/copia.sqlite"));
        BancoLocal cliente(caminho);
        cliente.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Ana', 1)"));
        // The client is in the middle of reading while the copy is taken.
        QSqlQuery leitura = cliente.executa(QStringLiteral("teste"), QStringLiteral("SELECT * FROM Periodo"));
        // This open read keeps a snapshot in use while a second instance copies the database and
        // writes to it.
        QVERIFY(leitura.next());
        {
            BancoLocal ferramenta(caminho);
            // The copias folder does not exist yet, so copiaDeSeguranca must create it; the second
            // call must overwrite the file.
            ferramenta.copiaDeSeguranca(destino);
            ferramenta.executa(QStringLiteral("teste"), QStringLiteral("INSERT INTO obreiros VALUES ('Bia', 2)"));
            ferramenta.copiaDeSeguranca(destino); // replaces the earlier copy
        }
        // The read ends only now, after both copies were taken while it was open.
        leitura.finish();
        BancoLocal copia(destino);
        // Both Ana and Bia reach the copy, so the second backup saw the later insert, and the copy
        // opens as one of ours.
        QCOMPARE(umValor(copia, QStringLiteral("SELECT COUNT(*) FROM obreiros")).toInt(), 2);
        QCOMPARE(umValor(copia, QStringLiteral("PRAGMA application_id")).toInt(), EsquemaLocal::idAplicacao);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("copias"))).entryList(QDir::Files).size(), 3); // + -wal, -shm
        // A backup onto the database's own file must be refused.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, cliente.copiaDeSeguranca(caminho));
    }
};

QTEST_GUILESS_MAIN(TstBancoLocal)
#include "tst_BancoLocal.moc"
