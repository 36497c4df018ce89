/*
 * Tests the tool's relatorio command: reports over a demo database are written as PDF and CSV, and
 * bad input is refused with no output file left behind. initTestCase loads the demo data once into
 * a database that every test shares. roda puts the database path and the relatorio command in
 * front of each argument list. PDF text is checked only when TextoDePdf finds its extraction
 * tools, while the CSV and exit-code checks always run.
 */
#include "localdb/BancoLocal.h"
#include "localdb/DadosDemo.h"
#include "localdb/tool/FerramentaBanco.h"
#include "tests/reports/TextoDePdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// `tesouraria-localdb relatorio`: a month's books produced by a script.
class TstRelatorioPelaFerramenta : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_banco;
    QString m_saida;
    QString m_erros;

    int roda(const QStringList& argumentos)
    {
        m_saida.clear();
        m_erros.clear();
        QTextStream saida(&m_saida);
        QTextStream erros(&m_erros);
        // Every call reuses the shared demo database. The test for a missing database calls the
        // tool directly instead.
        return FerramentaBanco(saida, erros).run(QStringList{u"--banco"_qs, m_banco, u"relatorio"_qs} + argumentos);
    }

private slots:
    // Runs once before all tests. The demo source folder comes from the TESOURARIA_TEST_DATA
    // environment variable, and the database connection closes when this function returns.
    void initTestCase()
    {
        m_banco = m_dir.filePath(u"demo.sqlite"_qs);
        BancoLocal banco(m_banco);
        DadosDemo::carrega(banco, qEnvironmentVariable("TESOURARIA_TEST_DATA"));
    }

    void livroSetorialEmPdfECsv()
    {
        const QString pdf = m_dir.filePath(u"setorial.pdf"_qs);
        const QString csv = m_dir.filePath(u"setorial.csv"_qs);
        // A sector book for congregation 102 over March 2021, with a custom entity name and both
        // output files.
        QCOMPARE(roda({u"relanaliticoCONG"_qs, u"--de"_qs, u"01/03/2021"_qs, u"--ate"_qs, u"31/03/2021"_qs,
                       u"--congregacao"_qs, u"102"_qs, u"--entidade-nome"_qs, u"Igreja da Paz"_qs, u"--pdf"_qs, pdf,
                       u"--csv"_qs, csv}),
                 0);
        // Success must also leave the error stream empty, not just return 0.
        QVERIFY2(m_erros.isEmpty(), qPrintable(m_erros));
        QVERIFY(m_saida.contains(u"Livro Setorial"_qs));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        // Congregation 102 is in sector 1: the book covers the whole sector.
        QVERIFY(conteudo.contains(u"\"Total Sede - Templo Central\""_qs));
        QVERIFY(conteudo.contains(u"\"Total Congregação Vila Esperança\""_qs));
        // The PDF must carry the given entity name and the congregation named after its code.
        if (TextoDePdf::ferramentasDisponiveis()) {
            const QString texto = TextoDePdf::texto(pdf);
            QVERIFY(texto.contains(u"Igreja da Paz"_qs));
            QVERIFY(texto.contains(u"Congregação: Congregação Vila Esperança"_qs));
        }
    }

    void saidasComOsTextosDoPeriodo()
    {
        const QString csv = m_dir.filePath(u"saidas.csv"_qs);
        const QString pdf = m_dir.filePath(u"saidas.pdf"_qs);
        // Two-digit years are accepted for the period.
        QCOMPARE(roda({u"relbalanceteSAI"_qs, u"--de"_qs, u"01/03/21"_qs, u"--ate"_qs, u"31/03/21"_qs, u"--pdf"_qs, pdf,
                       u"--csv"_qs, csv}),
                 0);
        // The skip comes after the exit-code check, so report generation is still tested without
        // the PDF tools.
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext not installed");
        const QString texto = TextoDePdf::texto(pdf);
        QVERIFY(texto.contains(u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs));
        QVERIFY(texto.contains(u"Periodo de 01 à 31 de Março de 2021"_qs));
        QVERIFY(texto.contains(u"Receita do mês: "_qs));
        // The revenue line must show a nonzero amount, so the March demo entries were picked up.
        QVERIFY(!texto.contains(u"Receita do mês: 0,00"_qs));
    }

    void entradaRuimNaoGeraArquivo_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        // Shared pieces. @PDF and @CSV stand for paths that are only known inside the test
        // function.
        const QStringList marco{u"--de"_qs, u"01/03/21"_qs, u"--ate"_qs, u"31/03/21"_qs};
        const QStringList saida{u"--pdf"_qs, u"@PDF"_qs, u"--csv"_qs, u"@CSV"_qs};
        // Code 2 marks a malformed or missing option. Code 1 marks well-formed options whose data
        // or target is not there, such as congregation 999, the payables report, or a missing
        // folder.
        QTest::newRow("relatorio desconhecido")
            << QStringList{u"Inexistente"_qs} + marco + saida << 2 << u"Relatório desconhecido: Inexistente"_qs;
        QTest::newRow("sem nome") << QStringList{} << 2 << u"Falta o nome do relatório."_qs;
        // 31 February is not a real date, so --de is refused before any report is built.
        QTest::newRow("data que nao e data")
            << QStringList{u"relbalancete"_qs, u"--de"_qs, u"31/02/21"_qs, u"--ate"_qs, u"31/03/21"_qs} + saida << 2
            << u"Erro (--de): Digite uma data válida."_qs;
        QTest::newRow("sem data final") << QStringList{u"relbalancete"_qs, u"--de"_qs, u"01/03/21"_qs} + saida << 2
                                        << u"Erro (--ate): Digite a data final."_qs;
        QTest::newRow("sem congregacao") << QStringList{u"Pagar2"_qs} + marco + saida << 2
                                         << u"Erro (--congregacao): Selecione uma Congregação."_qs;
        QTest::newRow("congregacao inexistente")
            << QStringList{u"Pagar2"_qs} + marco + QStringList{u"--congregacao"_qs, u"999"_qs} + saida << 1
            << u"não há congregação com o código 999"_qs;
        // An account code with a semicolon and dashes is refused as non-numeric, and the message
        // quotes it.
        QTest::newRow("conta com letras")
            << QStringList{u"relconta"_qs} + marco + QStringList{u"--conta"_qs, u"0211;--"_qs} + saida << 2
            << u"Erro (--conta): O código \"0211;--\" não é numérico"_qs;
        QTest::newRow("sem obreiro") << QStringList{u"RELPLANILHAOBR"_qs} + marco + saida << 2
                                     << u"Erro (--obreiro): Selecione um Obreiro"_qs;
        QTest::newRow("sem saida") << QStringList{u"relbalancete"_qs} + marco << 2 << u"--pdf e/ou --csv"_qs;
        QTest::newRow("opcao desconhecida")
            << QStringList{u"relbalancete"_qs, u"--formula"_qs, u"1=1"_qs} + marco + saida << 2
            << u"Opção desconhecida: --formula"_qs;
        QTest::newRow("opcao sem valor") << QStringList{u"relbalancete"_qs} + marco + saida + QStringList{u"--grupo"_qs}
                                         << 2 << u"Falta o valor de --grupo."_qs;
        // Pagar3 has well-formed options but still fails with 1, and the message mentions the
        // payables data.
        QTest::newRow("contas a pagar sem banco")
            << QStringList{u"Pagar3"_qs} + marco + saida << 1 << u"contas a pagar"_qs;
        // @DIR becomes a folder that does not exist inside the output directory, so the PDF cannot
        // be saved.
        QTest::newRow("pasta do pdf inexistente")
            << QStringList{u"relbalancete"_qs} + marco + QStringList{u"--pdf"_qs, u"@DIR/x.pdf"_qs} << 1
            << u"não pôde ser gravado"_qs;
    }
    void entradaRuimNaoGeraArquivo()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QTemporaryDir saida;
        const QString pdf = saida.filePath(u"r.pdf"_qs);
        const QString csv = saida.filePath(u"r.csv"_qs);
        // Fills in the placeholders with paths inside a fresh temporary directory for this row.
        for (QString& a : argumentos) {
            a.replace(u"@PDF"_qs, pdf).replace(u"@CSV"_qs, csv).replace(u"@DIR"_qs, saida.filePath(u"nao/existe"_qs));
        }
        QCOMPARE(roda(argumentos), codigo);
        QVERIFY2(m_erros.contains(mensagem), qPrintable(m_erros));
        // The output directory must stay empty: no partial PDF or CSV and no leftover temporary
        // file.
        QCOMPARE(QDir(saida.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Calls the tool directly because roda always points at the shared demo database. A missing
    // database must give 1, and neither the database nor the CSV may be created.
    void bancoInexistenteNaoECriado()
    {
        const QString outro = m_dir.filePath(u"nao-existe.sqlite"_qs);
        m_saida.clear();
        m_erros.clear();
        QTextStream saida(&m_saida);
        QTextStream erros(&m_erros);
        QCOMPARE(FerramentaBanco(saida, erros)
                     .run({u"--banco"_qs, outro, u"relatorio"_qs, u"relbalancete"_qs, u"--de"_qs, u"01/03/21"_qs,
                           u"--ate"_qs, u"31/03/21"_qs, u"--csv"_qs, m_dir.filePath(u"x.csv"_qs)}),
                 1);
        QVERIFY(!QFile::exists(outro));
        QVERIFY(!QFile::exists(m_dir.filePath(u"x.csv"_qs)));
    }
};

QTEST_MAIN(TstRelatorioPelaFerramenta)
#include "tst_RelatorioPelaFerramenta.moc"
