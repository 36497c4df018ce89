/*
 * Checks, through Qt Test data-driven rows, how EnderecoBanco::le reads a database setting and how
 * ConfiguracaoServidor::leArquivo reads a settings file. Each test slot has a matching _data slot,
 * and QFETCH and QTEST pull that slot's values by column name, so the column names and types must
 * match exactly. An accepted PostgreSQL address must read back the same from its descricao(). A
 * refused one must give an error naming the fault and must never repeat the password text. Each
 * row writes its settings file into a fresh temporary directory, so relative paths can be checked
 * against that directory.
 */
#include "server/ConfiguracaoServidor.h"
#include "server/EnderecoBanco.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reading where the store lives: a SQLite path or a PostgreSQL URI, never
// with a password in it.
class TesteEnderecoBanco : public QObject
{
    Q_OBJECT

private slots:
    void aceitos_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("porta");
        QTest::addColumn<QString>("nome");
        // A plain path is SQLite, and the URI columns are left empty and zero because aceitos
        // returns before it reads them.
        QTest::newRow("sqlite file") << QStringLiteral("/srv/tesouraria.db") << false << QString() << QString() << 0
                                     << QString();
        QTest::newRow("full uri") << QStringLiteral("postgresql://tesouraria@db.diocese:5433/caixa") << true
                                  << QStringLiteral("tesouraria") << QStringLiteral("db.diocese") << 5433
                                  << QStringLiteral("caixa");
        // With no port in the URI the expected port is 5432, and with no user the expected user is
        // an empty string.
        QTest::newRow("short scheme, default port, no user")
            << QStringLiteral("postgres://10.0.0.5/caixa") << true << QString() << QStringLiteral("10.0.0.5") << 5432
            << QStringLiteral("caixa");
        // The brackets around an IPv6 host are expected to be gone from servidor.
        QTest::newRow("ipv6") << QStringLiteral("postgresql://u@[::1]:6000/caixa") << true << QStringLiteral("u")
                              << QStringLiteral("::1") << 6000 << QStringLiteral("caixa");
    }
    void aceitos()
    {
        QFETCH(QString, banco);
        QFETCH(bool, postgres);
        QString erro;
        const std::optional<EnderecoBanco> e = EnderecoBanco::le(banco, &erro);
        // QVERIFY2 prints the parser's own error text when a row that should be accepted is
        // refused.
        QVERIFY2(e, qPrintable(erro));
        QCOMPARE(e->postgres(), postgres);
        if (!postgres) {
            // For SQLite the whole input must come back unchanged in arquivo.
            QCOMPARE(e->arquivo, banco);
            return;
        }
        // QTEST compares against the current row's column of the given name, so these columns need
        // no QFETCH.
        QTEST(e->usuario, "usuario");
        QTEST(e->servidor, "servidor");
        QTEST(e->porta, "porta");
        QTEST(e->nomeBanco, "nome");
        // Read back from its description, it is the same address.
        const std::optional<EnderecoBanco> de = EnderecoBanco::le(e->descricao(), &erro);
        QVERIFY(de);
        // Comparing descriptions rather than fields means the round trip is checked only as far as
        // descricao shows it.
        QCOMPARE(de->descricao(), e->descricao());
    }

    void recusados_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("empty") << QString() << QStringLiteral("vazio");
        QTest::newRow("password") << QStringLiteral("postgresql://u:segredo@h:5432/caixa") << QStringLiteral("senha");
        // Both scheme spellings must refuse a user with a password, even when the port is left
        // out.
        QTest::newRow("password, short scheme")
            << QStringLiteral("postgres://u:segredo@h/caixa") << QStringLiteral("senha");
        // Query options, a missing database name, a port of 70000 and a quote in the name are all
        // expected to fail.
        QTest::newRow("options") << QStringLiteral("postgresql://u@h/caixa?sslmode=disable")
                                 << QStringLiteral("inválido");
        QTest::newRow("no database") << QStringLiteral("postgresql://u@h:5432/") << QStringLiteral("inválido");
        QTest::newRow("port out of range") << QStringLiteral("postgresql://u@h:70000/caixa") << QStringLiteral("Porta");
        QTest::newRow("quote in name") << QStringLiteral("postgresql://u@h/ca'ixa") << QStringLiteral("inválido");
    }
    void recusados()
    {
        QFETCH(QString, banco);
        QFETCH(QString, mensagem);
        QString erro;
        QVERIFY(!EnderecoBanco::le(banco, &erro));
        // Only a key word is matched, so the rest of the message can change as long as that word
        // stays.
        QVERIFY2(erro.contains(mensagem), qPrintable(erro));
        QVERIFY(!erro.contains(QLatin1String("segredo"))); // never echoed
    }

    void arquivoDeConfiguracao_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("relativoAPasta");
        QTest::newRow("relative file") << QStringLiteral("dados/t.db") << true;
        QTest::newRow("uri kept as is") << QStringLiteral("postgresql://u@h:5432/caixa") << false;
    }
    // A settings file of these bytes in `dir`; its path.
    static QString escreveIni(const QTemporaryDir& dir, const QByteArray& conteudo)
    {
        // Every row uses the same file name, but each test makes its own QTemporaryDir, so one row
        // never sees another row's file.
        const QString ini = dir.filePath(QStringLiteral("servidor.ini"));
        QFile f(ini);
        // A short write counts as a failure too, and qFatal stops the whole run rather than let a
        // test read a half-written file.
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            qFatal("cannot write %s", qPrintable(ini));
        return ini;
    }

    void arquivoDeConfiguracao()
    {
        QFETCH(QString, banco);
        QFETCH(bool, relativoAPasta);
        QTemporaryDir dir;
        // The value is written raw after banco=, so the URI's colons, slashes and @ go into the
        // file unquoted.
        const QString ini = escreveIni(dir, "[servidor]\nbanco=" + banco.toUtf8() + "\n");
        ConfiguracaoServidor c;
        QCOMPARE(c.leArquivo(ini), QString());
        // A relative SQLite path is expected to be resolved against the settings file's directory,
        // while a URI is kept as written.
        QCOMPARE(c.banco, relativoAPasta ? dir.filePath(banco) : banco);
        // valida() returns an empty string when it finds no error.
        QCOMPARE(c.valida(), QString());
    }

    // A mistake in the file is told, never left at the default in silence.
    void arquivoComErros_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("porta não numérica")
            << QByteArray("[servidor]\nporta=abc\n")
            << QStringLiteral("Valor inválido no arquivo de configuração: porta=\"abc\" (use um número inteiro)");
        QTest::newRow("porta vazia")
            << QByteArray("[servidor]\nporta=\n")
            << QStringLiteral("Valor inválido no arquivo de configuração: porta=\"\" (use um número inteiro)");
        QTest::newRow("chave com erro") << QByteArray("[servidor]\nportta=9879\n")
                                        << QStringLiteral(
                                               "Chave desconhecida no arquivo de configuração: [servidor] portta");
        QTest::newRow("seção com erro") << QByteArray("[server]\nporta=9879\n")
                                        << QStringLiteral(
                                               "Chave desconhecida no arquivo de configuração: [server] porta");
        QTest::newRow("lógico") << QByteArray("[servidor]\nregistrarRequisicoes=talvez\n")
                                << QStringLiteral("Valor inválido no arquivo de configuração: "
                                                  "registrarRequisicoes=\"talvez\" (use true ou false)");
        // An empty expected error means the file must load, and this row also checks that a comma
        // in a text value does not split it.
        QTest::newRow("vírgula num texto") << QByteArray("[demo]\nnomeDepartamento=SETOR 1, CENTRO\n") << QString();
    }
    void arquivoComErros()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, erro);
        QTemporaryDir dir;
        const QString ini = escreveIni(dir, conteudo);
        ConfiguracaoServidor c;
        // The whole message is compared, so these rows fix its wording, its quoting and the
        // "[section] key" form.
        QCOMPARE(c.leArquivo(ini), erro);
        if (erro.isEmpty())
            QCOMPARE(c.demoNomeDepartamento, QStringLiteral("SETOR 1, CENTRO"));
    }
};

QTEST_GUILESS_MAIN(TesteEnderecoBanco)
#include "tst_endereco_banco.moc"
