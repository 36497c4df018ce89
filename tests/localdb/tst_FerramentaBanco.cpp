/*
 * Tests the database command-line tool by running it in-process with its output and error streams
 * captured into strings, then checking the exit code, the captured text and which files exist
 * afterward. One full cycle creates a database, imports an accounts CSV, exports it, backs it up
 * and loads demo data. Data-driven cases check that usage errors return 2. Other cases check that
 * a mistyped database path or a foreign file returns 1 and creates nothing.
 */
#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"
#include "localdb/tool/FerramentaBanco.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstFerramentaBanco : public QObject
{
    Q_OBJECT

    QString m_saida;
    QString m_erros;

    // Clears both buffers before each run, so a check on m_saida or m_erros sees only the text of
    // this run. The streams are locals that write into the member strings, and the text stays
    // there for the checks that follow.
    int roda(const QStringList& argumentos)
    {
        m_saida.clear();
        m_erros.clear();
        QTextStream saida(&m_saida);
        QTextStream erros(&m_erros);
        return FerramentaBanco(saida, erros).run(argumentos);
    }

private slots:
    void cicloCompleto()
    {
        QTemporaryDir dir;
        const QString banco = dir.filePath(QStringLiteral("t.sqlite"));
        const QString csv = dir.filePath(QStringLiteral("contas.csv"));
        const QString exportado = dir.filePath(QStringLiteral("exportado.csv"));
        const QString copia = dir.filePath(QStringLiteral("copia.sqlite"));

        // create must succeed and leave the database file on disk before anything is imported into
        // it.
        QCOMPARE(roda({u"--banco"_qs, banco, u"create"_qs}), 0);
        QVERIFY(QFile::exists(banco));

        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Comma-separated, one data row, so the import must report exactly one line. The code
        // 021221 has a leading zero, which must survive as text until it is read back from the
        // backup.
        f.write("CODTEXTO,Descricao,tipo\n021221,OUTROS PAGAMENTOS,Saida\n");
        f.close();
        QCOMPARE(roda({u"--banco"_qs, banco, u"import"_qs, u"planocontas"_qs, csv}), 0);
        QVERIFY(m_saida.contains(u"1 linha importada."_qs));
        // Import named the table in lower case and export names it in upper case. Both runs must
        // succeed.
        QCOMPARE(roda({u"--banco"_qs, banco, u"export"_qs, u"PLANOCONTAS"_qs, exportado}), 0);
        QVERIFY(m_saida.contains(u"1 linha exportada para"_qs));
        QVERIFY(QFile::exists(exportado));
        QCOMPARE(roda({u"--banco"_qs, banco, u"backup"_qs, copia}), 0);
        // Opens the backup file as a database of its own and reads the account codes from it, so
        // the backup is shown to hold the imported row.
        BancoLocal deCopia(copia);
        QCOMPARE(ConsultasReferencia(deCopia).codigosConta(), QStringList{u"021221"_qs});

        // load-demo refuses a database that already has data.
        QCOMPARE(roda({u"--banco"_qs, banco, u"load-demo"_qs, qEnvironmentVariable("TESOURARIA_TEST_DATA")}), 1);
        QVERIFY(m_erros.contains(u"já tem dados"_qs));
        // A new, empty file, so the same demo load that was refused above must now succeed.
        const QString demo = dir.filePath(QStringLiteral("demo.sqlite"));
        QCOMPARE(roda({u"--banco"_qs, demo, u"load-demo"_qs, qEnvironmentVariable("TESOURARIA_TEST_DATA")}), 0);
        QVERIFY(m_saida.contains(u"Dados de demonstração carregados"_qs));
    }

    void errosDeUso_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        // Exit code 2 is expected for every malformed command line. The message is matched as a
        // substring of the error text.
        QTest::newRow("sem comando") << QStringList{} << 2 << u"Uso:"_qs;
        QTest::newRow("comando desconhecido") << QStringList{u"apaga"_qs} << 2 << u"Comando desconhecido"_qs;
        QTest::newRow("tabela desconhecida")
            << QStringList{u"import"_qs, u"caixa"_qs, u"x.csv"_qs} << 2 << u"Tabela desconhecida"_qs;
        QTest::newRow("faltam parâmetros") << QStringList{u"backup"_qs} << 2 << u"Uso:"_qs;
        // --banco is the last argument and has no path after it.
        QTest::newRow("--banco sem arquivo") << QStringList{u"--banco"_qs} << 2 << u"Uso:"_qs;
    }

    void errosDeUso()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QCOMPARE(roda(argumentos), codigo);
        // On failure, prints the whole captured error text.
        QVERIFY2(m_erros.contains(mensagem), qPrintable(m_erros));
    }

    // A mistyped path is said so: no empty database is made and then
    // reported as exported, backed up or imported into.
    void caminhoErradoNaoCriaBanco_data()
    {
        QTest::addColumn<QStringList>("comando");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("export") << QStringList{u"export"_qs, u"planocontas"_qs, u"saida.csv"_qs} << u"não existe"_qs;
        QTest::newRow("backup") << QStringList{u"backup"_qs, u"copia.sqlite"_qs} << u"não existe"_qs;
        QTest::newRow("report") << QStringList{u"relatorio"_qs, u"relanalitico"_qs, u"--de"_qs,  u"01/01/2021"_qs,
                                               u"--ate"_qs,     u"31/01/2021"_qs,   u"--pdf"_qs, u"saida.pdf"_qs}
                                << u"\" create"_qs;
        QTest::newRow("import of a missing file")
            << QStringList{u"import"_qs, u"planocontas"_qs, u"nao-ha.csv"_qs} << u"nao-ha.csv"_qs;
    }
    void caminhoErradoNaoCriaBanco()
    {
        QFETCH(QStringList, comando);
        QFETCH(QString, mensagem);
        QTemporaryDir dir;
        // The database sits in a subdirectory that does not exist, so every command here must fail
        // instead of creating the database or its folder.
        const QString banco = dir.filePath(QStringLiteral("digitado-errado/t.sqlite"));
        // Only file names in these rows contain a dot, so each one is moved into the temporary
        // directory, where the existence checks below look for it.
        for (QString& c : comando) {
            if (c.contains(u'.'))
                c = dir.filePath(c);
        }
        // Exit code 1, not 2: the command line is valid, and the failure comes from the path.
        QCOMPARE(roda(QStringList{u"--banco"_qs, banco} + comando), 1);
        QVERIFY2(m_erros.contains(mensagem), qPrintable(m_erros));
        QVERIFY(!QFile::exists(banco));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("saida.csv"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("copia.sqlite"))));
    }

    void arquivoAlheioRecusado()
    {
        QTemporaryDir dir;
        const QString alheio = dir.filePath(QStringLiteral("planilha.xls"));
        QFile f(alheio);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        // The target holds plain text, so create must return 1 rather than treat the file as a
        // database.
        QCOMPARE(roda({u"--banco"_qs, alheio, u"create"_qs}), 1);
        QVERIFY(m_erros.contains(u"não é um banco de dados local da Tesouraria"_qs));
    }
};

QTEST_GUILESS_MAIN(TstFerramentaBanco)
#include "tst_FerramentaBanco.moc"
