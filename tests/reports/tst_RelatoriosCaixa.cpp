/*
 * Runs the reports end to end over demo data and checks their output against the database and
 * against the files they print. initTestCase must run first: it loads the demo data into a
 * BancoLocal in a temporary folder and writes a small payables SQLite file. roda then turns a
 * control name and a period into a formula through ComandosRelatorio and runs it with
 * executaRelatorio into a RelatorioMontado. Other tests feed literal rows to
 * MontaRelatorio::monta, lay results out with DocumentoRelatorio and read the PDFs back through
 * TextoDePdf, write CSV with CsvRelatorio, or parse DefinicaoRelatorio text. Two tests change
 * shared state, the payables path and one demo row, and set it back afterwards.
 */
#include "localdb/BancoLocal.h"
#include "localdb/DadosDemo.h"
#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "reports/ComandosRelatorio.h"
#include "reports/CsvRelatorio.h"
#include "reports/DocumentoRelatorio.h"
#include "reports/ExecutaRelatorio.h"
#include "tests/reports/TextoDePdf.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every report of the reports window over the demo data (March 2021), with
// its totals checked against the database's own sums.
class TstRelatoriosCaixa : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened over demo.sqlite inside m_dir by initTestCase and released by cleanupTestCase. roda
    // and centavosSql use it, so every test depends on initTestCase having run.
    std::unique_ptr<BancoLocal> m_banco;
    // Path of the payables file handed to every executaRelatorio call; contasPagarNoProprioBanco
    // points it at a missing file for one run and then sets it back.
    QString m_contasPagar;
    // Default catalog. pastaEArquivoConfiguradoTemPrioridade shows that its Pagar2 is the built-in
    // Livro Diário, while a catalog given a folder or a name-to-file map can answer differently.
    CatalogoRelatorios m_catalogo;

    // Fixed choices behind the filters expected in totaisConferemComOBanco_data: congregation 101,
    // sector 1 and group 21. The account 011001 appears there as coNTANUM = 11001, without its
    // leading zero.
    ComandosRelatorio::Escolhas escolhas() const
    {
        ComandosRelatorio::Escolhas e;
        e.congregacao = u"101"_qs;
        e.setor = u"1"_qs;
        e.conta = u"011001"_qs;
        e.grupo = u"21"_qs;
        e.obreiro = u"8"_qs;
        return e;
    }

    // Runs a report the way the reports window does: it finds the command by its control name,
    // prepares the formula from dd/MM/yy dates and escolhas, and executes the catalog's definition
    // for that command. A preparation that is not ready is thrown as ErroAplicacao carrying its
    // warning, so the failing test shows why. The context is fixed; its receitaDoMes of 1000.0 is
    // what saidasMostramAReceitaDoMes expects to see as 1.000,00.
    RelatorioMontado roda(const QString& controle, const QString& de = u"01/03/21"_qs,
                          const QString& ate = u"31/03/21"_qs)
    {
        const ComandosRelatorio::Comando* c = ComandosRelatorio::porControle(controle);
        const ComandosRelatorio::Preparo p = ComandosRelatorio::prepara(*c, de, ate, escolhas());
        if (!p.pronto)
            throw ErroAplicacao(u"teste"_qs, p.aviso);
        ContextoRelatorio ctx;
        ctx.entidade = u"Igreja de Teste"_qs;
        ctx.periodo = u"Periodo de 01 à 31 de Março de 2021"_qs;
        ctx.mes = u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs;
        ctx.receitaDoMes = 1000.0;
        return executaRelatorio(m_catalogo.definicao(c->relatorio), p.formula, *m_banco, m_contasPagar, ctx);
    }

    // Returns the first column of the first row in whole cents, or -1 when the query gives no row.
    // A SUM over no matching rows still yields one row holding NULL, which converts to 0.
    qint64 centavosSql(const QString& sql)
    {
        QSqlQuery q = m_banco->executa(u"teste"_qs, sql);
        // Rounding rather than truncating keeps binary fractions from losing a cent: 0.29 * 100 is
        // 28.999999999999996 as a double.
        return q.next() ? qRound64(q.value(0).toDouble() * 100) : -1;
    }

    // A history column and two summed amount columns, of these widths.
    static DefinicaoRelatorio historicoEntradaSaida(int larguraHistorico, int larguraValor)
    {
        // %2 appears twice, so the second arg gives both amount columns the same width.
        return DefinicaoRelatorio::le(u"origem = caixa\n"
                                      "coluna = x | Histórico | texto | %1\n"
                                      "coluna = e | Entrada | valor | %2 | soma\n"
                                      "coluna = s | Saída | valor | %2 | soma\n"_qs.arg(larguraHistorico)
                                          .arg(larguraValor),
                                      u"t"_qs, u"t"_qs);
    }

    // Looks up a column by field name and returns its total in cents from the parallel
    // totaisCentavos list, or -1 when no column has that field.
    static qint64 total(const RelatorioMontado& r, const QString& campo)
    {
        for (qsizetype i = 0; i < r.colunas.size(); ++i) {
            if (r.colunas[i].campo == campo)
                return r.totaisCentavos[i];
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoLocal>(m_dir.filePath(u"demo.sqlite"_qs));
        // The demo data is loaded from the location given by the TESOURARIA_TEST_DATA environment
        // variable.
        DadosDemo::carrega(*m_banco, qEnvironmentVariable("TESOURARIA_TEST_DATA"));

        // The payables package's file: another program's plain SQLite database.
        m_contasPagar = m_dir.filePath(u"base.sqlite"_qs);
        {
            // This separate file is opened through a named connection rather than the default one.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"contaspagar"_qs);
            db.setDatabaseName(m_contasPagar);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(u"CREATE TABLE pagar (vencimentorel DATE, fornecedor TEXT, documento TEXT, "
                           "historico TEXT, valor REAL, pago INTEGER)"_qs));
            // Two March rows, 310.40 paid and 95.10 open, and one April row that the March period
            // must leave out; contasPagarNoProprioBanco relies on these numbers.
            QVERIFY(q.exec(u"INSERT INTO pagar VALUES ('2021-03-05', 'Companhia de Luz', 'NF 1', 'Energia', 310.4, 1),"
                           "('2021-03-20', 'Águas do Vale', 'NF 2', 'Água', 95.1, 0),"
                           "('2021-04-02', 'Aluguel Ltda', 'NF 3', 'Aluguel', 1500, 0)"_qs));
            QVERIFY(q.exec(u"CREATE VIEW Pagar_1 AS SELECT * FROM pagar"_qs));
        }
        // Called only after the braces have destroyed db and q, because Qt warns that a connection
        // is still in use if they outlive removeDatabase.
        QSqlDatabase::removeDatabase(u"contaspagar"_qs);
    }
    void cleanupTestCase() { m_banco.reset(); }

    void totaisConferemComOBanco_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("soma");     // the database's sum of the same rows
        QTest::addColumn<QString>("contagem"); // and their count
        // BETWEEN includes both ends, matching the 01/03/21 to 31/03/21 period that roda passes.
        const QString marco = u"data BETWEEN '2021-03-01' AND '2021-03-31'"_qs;
        const QString marcoSetores = u"nascido BETWEEN '2021-03-01' AND '2021-03-31'"_qs;
        // Builds one row: the report's control, the summed field, and the SQL sum and count over
        // the same filter. A leading "vr" is dropped for the SQL column, so vrentrada is summed as
        // entrada.
        auto linha = [&](const char* nome, const char* controle, const char* campo, const QString& tabela,
                         const QString& onde) {
            const QString c = QString::fromLatin1(campo);
            QTest::newRow(nome) << QString::fromLatin1(controle) << c
                                << u"SELECT SUM(%1) FROM %2 WHERE %3"_qs.arg(c.startsWith(u"vr") ? c.mid(2) : c, tabela,
                                                                             onde)
                                << u"SELECT COUNT(*) FROM %1 WHERE %2"_qs.arg(tabela, onde);
        };
        linha("Livro Diário", "Command1", "vrentrada", u"caixasetores"_qs, marcoSetores + u" AND codcong = 101"_qs);
        linha("Livro Diário saídas", "Command1", "vrsaida", u"caixasetores"_qs,
              marcoSetores + u" AND codcong = 101"_qs);
        linha("Livro Setorial", "Command8", "vrentrada", u"caixasetores"_qs, marcoSetores + u" AND setor = 1"_qs);
        linha("Razão Sintético", "Command2", "saida", u"caixa"_qs, marco + u" AND codcong = 101"_qs);
        linha("Razão Analítico", "Command3", "entrada", u"caixa"_qs, marco + u" AND codcong = 101 AND codent = 1"_qs);
        linha("por Conta", "Command4", "entrada", u"caixa"_qs, marco + u" AND coNTANUM = 11001"_qs);
        linha("por Grupo", "Command5", "saida", u"caixa"_qs, marco + u" AND codgrupo = 21"_qs);
        linha("BALANCETE ENTIDADE", "Command6", "saida", u"caixa"_qs, marco + u" AND codent = 1"_qs);
        linha("BALANCETE RESUMO", "Command10", "entrada", u"caixa"_qs, marco + u" AND codent = 1"_qs);
        linha("ENTRADAS - ENC", "Command20", "entrada", u"caixa"_qs, marco + u" AND codent = 1 AND pago = 0"_qs);
        linha("SAIDAS - ENC", "Command21", "saida", u"caixa"_qs, marco + u" AND codent = 1 AND pago = 1"_qs);
        // Gerar Folha is expected to filter by the period alone, on CAIXAFREQUENTE.
        linha("Gerar Folha", "Command9", "saida", u"CAIXAFREQUENTE"_qs, marco);
        // The cost sheet has no period and is filtered by code only.
        linha("PLANILHA CUSTO OBREIROS", "Command12", "valor", u"PLANILHA"_qs, u"label12 = 1100000008"_qs);
        linha("Tela - Sintético", "Option2", "entrada", u"caixa"_qs, marco + u" AND pago = 0"_qs);
        linha("Pedidos em Aberto", "Option3", "valor", u"pedido1"_qs, marco + u" AND codstatus = 0"_qs);
        linha("Imprimir", "cmdareceberdireto", "entrada", u"caixa"_qs, marco + u" AND pago = 0"_qs);
    }
    void totaisConferemComOBanco()
    {
        QFETCH(QString, controle);
        QFETCH(QString, campo);
        QFETCH(QString, soma);
        QFETCH(QString, contagem);
        const RelatorioMontado r = roda(controle);
        QSqlQuery q = m_banco->executa(u"teste"_qs, contagem);
        QVERIFY(q.next());
        // The row count must match and must be positive, so a matching zero total cannot pass for
        // an empty report.
        QCOMPARE(r.registros, q.value(0).toInt());
        QVERIFY2(r.registros > 0, "the demo data should have rows for March 2021");
        QCOMPARE(total(r, campo), centavosSql(soma));
        const LinhaRelatorio& geral = r.linhas.constLast();
        QCOMPARE(geral.tipo, LinhaRelatorio::Tipo::TotalGeral);
        // The grand total line must print the same cents through BrFormat, for example 868065
        // cents as 8.680,65.
        QVERIFY(geral.celulas.contains(BrFormat::formatAmount(total(r, campo) / 100.0)));
    }

    void contasPagarNoProprioBanco()
    {
        // Only the paid March row, 310.40, is in cmdpago, and its second cell is the supplier.
        const RelatorioMontado pagas = roda(u"cmdpago"_qs);
        QCOMPARE(pagas.registros, 1);
        QCOMPARE(pagas.linhas.first().celulas.value(1), u"Companhia de Luz"_qs);
        const RelatorioMontado todas = roda(u"cmdimprimir"_qs);
        QCOMPARE(todas.registros, 2);
        // Both March rows: 310.40 + 95.10 = 405.50, or 40550 cents; the April row lies outside the
        // period.
        QCOMPARE(total(todas, u"valor"_qs), 40550);
        QCOMPARE(todas.tituloJanela, u"Relatório Geral de Contas a Pagar"_qs);

        const QString antes = m_contasPagar;
        // With the payables file missing, the run must fail with a message about contas a pagar
        // and must not leave a new file behind.
        m_contasPagar = m_dir.filePath(u"nao-existe.sqlite"_qs);
        try {
            roda(u"cmdpago"_qs);
            QFAIL("ran without its database");
        } catch (const ErroAplicacao& e) {
            QVERIFY(e.description().contains(u"contas a pagar"_qs));
        }
        QVERIFY(!QFile::exists(m_contasPagar));
        m_contasPagar = antes;
    }

    // Command8 must show one TituloGrupo per congregation of sector 1, in name order and labelled
    // "Congregação: name". More than one is required, so the grouping is really exercised.
    void setorialAgrupaAsCongregacoesDoSetor()
    {
        const RelatorioMontado r = roda(u"Command8"_qs);
        QStringList grupos;
        for (const LinhaRelatorio& l : r.linhas) {
            if (l.tipo == LinhaRelatorio::Tipo::TituloGrupo)
                grupos << l.celulas.first();
        }
        QSqlQuery q =
            m_banco->executa(u"teste"_qs, u"SELECT DISTINCT congregacao FROM caixasetores WHERE setor = 1 AND nascido "
                                          "BETWEEN '2021-03-01' AND '2021-03-31' ORDER BY congregacao"_qs);
        QStringList esperados;
        while (q.next())
            esperados << u"Congregação: "_qs + q.value(0).toString();
        QCOMPARE(grupos, esperados);
        QVERIFY(esperados.size() > 1);
    }

    // An entry typed on one day for another: the books go by its posting day.
    void livrosPelaDataDoLancamento()
    {
        // Takes the sector's row with the latest posting day and moves its typed date to January.
        // Both books must still print the row under its posting day, and the Livro Diário must
        // print it last.
        QSqlQuery q = m_banco->executa(u"teste"_qs, u"SELECT nr_ficha, datalanc FROM caixasetores WHERE codcong = 101 "
                                                    "AND nascido BETWEEN '2021-03-01' AND '2021-03-31' "
                                                    "ORDER BY datalanc DESC LIMIT 1"_qs);
        QVERIFY(q.next());
        const QString ficha = q.value(0).toString();
        // Converted from ISO to the dd/MM/yyyy form in which the books print dates.
        const QString lancamento = QDate::fromString(q.value(1).toString(), Qt::ISODate).toString(u"dd/MM/yyyy"_qs);
        m_banco->executa(u"teste"_qs, u"UPDATE caixasetores SET data = '2021-01-02' WHERE nr_ficha = "_qs + ficha);
        for (const QString& controle : {u"Command1"_qs, u"Command8"_qs}) {
            const RelatorioMontado r = roda(controle);
            QStringList fichas;
            QString dataImpressa;
            for (const LinhaRelatorio& l : r.linhas) {
                if (l.tipo != LinhaRelatorio::Tipo::Detalhe)
                    continue;
                fichas << l.celulas.value(1);
                if (l.celulas.value(1) == ficha)
                    dataImpressa = l.celulas.value(0);
            }
            QCOMPARE(dataImpressa, lancamento);
            if (controle == u"Command1"_qs)
                QCOMPARE(fichas.constLast(), ficha); // the last posting day comes last
        }
        // Copies datalanc back into data, undoing the January date before other tests read this
        // row.
        m_banco->executa(u"teste"_qs, u"UPDATE caixasetores SET data = datalanc WHERE nr_ficha = "_qs + ficha);
    }

    void saidasMostramAReceitaDoMes()
    {
        const RelatorioMontado r = roda(u"Command21"_qs);
        QCOMPARE(r.cabecalho.value(1), u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs);
        QCOMPARE(r.cabecalho.value(2), u"Periodo de 01 à 31 de Março de 2021"_qs);
        QCOMPARE(r.rodape.value(0), u"Receita do mês: 1.000,00"_qs);
        QCOMPARE(r.rodape.value(1),
                 u"Saldo do mês: "_qs + BrFormat::formatAmount((100000 - total(r, u"saida"_qs)) / 100.0));
    }

    // The balance sheet's footer gives entradas minus saidas for the period; both are checked to
    // be positive so that the subtraction is really tested.
    void balanceteDaOSaldoDoPeriodo()
    {
        const RelatorioMontado r = roda(u"Command6"_qs);
        const QString marco = u"FROM caixa WHERE data BETWEEN '2021-03-01' AND '2021-03-31' AND codent = 1"_qs;
        const qint64 entradas = centavosSql(u"SELECT SUM(entrada) "_qs + marco);
        const qint64 saidas = centavosSql(u"SELECT SUM(saida) "_qs + marco);
        QVERIFY(entradas > 0 && saidas > 0);
        QCOMPARE(r.rodape.value(0),
                 u"Saldo do período: %1 (entradas %2, saídas %3)"_qs.arg(
                     BrFormat::formatAmount((entradas - saidas) / 100.0), BrFormat::formatAmount(entradas / 100.0),
                     BrFormat::formatAmount(saidas / 100.0)));
    }

    // {DIFERENCA:a:b} in a footer prints column a's total minus column b's. The rows give e =
    // 1200.50 + 0,25 = 1200.75 and s = 150.00 + 50,50 = 200.50, so e - s = 1000.25. An unknown
    // column, a missing second name or TOTAL with two names leaves the placeholder printed as
    // written.
    void diferencaEntreTotais_data()
    {
        QTest::addColumn<QString>("rodape");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("entradas menos saídas") << u"{DIFERENCA:e:s}"_qs << u"1.000,25"_qs;
        QTest::newRow("negativa") << u"{DIFERENCA:s:e}"_qs << u"-1.000,25"_qs;
        QTest::newRow("zero") << u"{DIFERENCA:e:e}"_qs << u"0,00"_qs;
        QTest::newRow("coluna desconhecida") << u"{DIFERENCA:e:nada}"_qs << u"{DIFERENCA:e:nada}"_qs;
        QTest::newRow("falta a segunda") << u"{DIFERENCA:e}"_qs << u"{DIFERENCA:e}"_qs;
        QTest::newRow("total não leva duas") << u"{TOTAL:e:s}"_qs << u"{TOTAL:e:s}"_qs;
    }
    void diferencaEntreTotais()
    {
        QFETCH(QString, rodape);
        QFETCH(QString, impresso);
        const DefinicaoRelatorio d = DefinicaoRelatorio::le(u"origem = caixa\n"
                                                            "coluna = x | X | texto | 9\n"
                                                            "coluna = e | Entrada | valor | 9 | soma\n"
                                                            "coluna = s | Saída | valor | 9 | soma\n"
                                                            "rodape = "_qs +
                                                                rodape,
                                                            u"t"_qs, u"t"_qs);
        // Amounts come both as doubles and as Brazilian-formatted text, and both kinds are summed.
        const QList<QVariantList> linhas = {{u"a"_qs, QVariant(1200.5), QVariant(150.0)},
                                            {u"b"_qs, u"0,25"_qs, u"50,50"_qs}};
        QCOMPARE(MontaRelatorio::monta(d, linhas, {}, {}, {}).rodape, QStringList{impresso});
    }

    // A start after the end is passed through, so no row matches and only a single line is built.
    void inicioDepoisDoFimNaoSelecionaNada()
    {
        const RelatorioMontado r = roda(u"Command1"_qs, u"31/03/21"_qs, u"01/03/21"_qs);
        QCOMPARE(r.registros, 0);
        QCOMPARE(r.linhas.size(), 1);
    }

    // Each definition accepts formulas only on its own table and its known columns. Pagar2 reads
    // caixasetores, so a caixa formula is refused with a message naming that table, and senha is
    // not a column that relconta knows.
    void formulaDeOutraTabelaRecusada()
    {
        try {
            executaRelatorio(m_catalogo.definicao(u"Pagar2"_qs),
                             u"{caixa.data} >= Date(2021,3,1) and {caixa.data} <= Date(2021,3,31)"_qs, *m_banco,
                             m_contasPagar, {});
            QFAIL("ran a formula on another table");
        } catch (const ErroAplicacao& e) {
            QVERIFY(e.description().contains(u"lê caixasetores"_qs));
        }
        try {
            executaRelatorio(m_catalogo.definicao(u"relconta"_qs), u"{caixa.senha} = 1"_qs, *m_banco, m_contasPagar,
                             {});
            QFAIL("ran a formula on an unknown column");
        } catch (const ErroAplicacao& e) {
            QVERIFY(e.description().contains(u"senha"_qs));
        }
    }

    void relatorioDesconhecido()
    {
        // Only a bare name is accepted: a path or an added .rel extension is as unknown as a
        // made-up name, and each message repeats the name that was asked for.
        for (const QString& nome : {u"inexistente"_qs, u"../Pagar2"_qs, u"Pagar2.rel"_qs}) {
            try {
                m_catalogo.definicao(nome);
                QFAIL("found an unknown report");
            } catch (const ErroAplicacao& e) {
                QVERIFY(e.description().contains(nome));
            }
        }
    }

    // A Pagar2.rel in the catalog's folder overrides the built-in Pagar2, and an entry in the
    // second argument mapping Pagar2 to a resource file overrides the folder. The default catalog
    // still gives the built-in Livro Diário.
    void pastaEArquivoConfiguradoTemPrioridade()
    {
        QFile f(m_dir.filePath(u"Pagar2.rel"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("titulo = Livro da Pasta\norigem = caixasetores\ncoluna = nome | Hist\xC3\xB3rico | texto | 10\n");
        f.close();
        QCOMPARE(CatalogoRelatorios(m_dir.path(), {}).definicao(u"Pagar2"_qs).titulo, u"Livro da Pasta"_qs);
        QCOMPARE(CatalogoRelatorios(m_dir.path(), {{u"Pagar2"_qs, u":/relatorios/relconta.rel"_qs}})
                     .definicao(u"Pagar2"_qs)
                     .titulo,
                 u"Razão por Conta"_qs);
        QCOMPARE(m_catalogo.definicao(u"Pagar2"_qs).titulo, u"Livro Diário"_qs);
    }

    void pdfComTextoETitulo()
    {
        // pdftotext and pdfinfo are external programs; without them the PDF checks are skipped
        // instead of failed.
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo not installed");
        const RelatorioMontado r = roda(u"Command1"_qs);
        const DocumentoRelatorio doc(r, DocumentoRelatorio::areaA4(r.paisagem));
        const QString pdf = m_dir.filePath(u"diario.pdf"_qs);
        doc.salvaPdf(pdf);
        // The PDF must have exactly the page count that the layout computed.
        QCOMPARE(TextoDePdf::paginas(pdf), doc.paginas());

        const QStringList texto = TextoDePdf::linhasNaoVazias(TextoDePdf::texto(pdf));
        const QString tudo = texto.join(u'\n');
        QVERIFY2(texto.value(0) == u"Livro Diário"_qs, qPrintable(texto.value(0)));
        QVERIFY(tudo.contains(u"Igreja de Teste"_qs));
        // The period prints as dd/MM/yyyy dates, a different form from ctx.periodo.
        QVERIFY(tudo.contains(u"Período: 01/03/2021 a 31/03/2021"_qs));
        QVERIFY(tudo.contains(u"Dízimos do mês"_qs));
        QVERIFY(tudo.contains(u"8.680,65"_qs));
        // Every printed row is in the PDF, in order, and the grand total.
        qsizetype de = 0;
        for (const LinhaRelatorio& l : r.linhas) {
            if (l.tipo != LinhaRelatorio::Tipo::Detalhe)
                continue;
            const QString esperado = l.celulas.value(0) + u' ' + l.celulas.value(1);
            // QStringList::indexOf with a regular expression needs the whole line to match. So the
            // date and ficha must begin a line at or after the previous row's line, and the
            // trailing .* allows the rest of the line.
            const qsizetype em = texto.indexOf(QRegularExpression(QRegularExpression::escape(esperado) + u".*"_qs), de);
            QVERIFY2(em >= 0, qPrintable(esperado));
            // Cell 5 of the Livro Diário is the incoming amount, which must print on that same
            // line.
            QVERIFY(texto[em].contains(l.celulas.value(5)));
            de = em + 1;
        }
        const QString geral = u"Total geral "_qs + r.linhas.constLast().celulas.value(5);
        QVERIFY2(tudo.contains(geral), qPrintable(geral));

        QProcess info;
        info.start(u"pdfinfo"_qs, {pdf});
        // pdfinfo gets 30 seconds, and the document's title metadata must be the report's title.
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(
            QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(u"Title:\\s+Livro Diário"_qs)));
    }

    // Over several pages the summed columns' running totals are carried:
    // "A transportar" at the foot of a page, the same at the head of the
    // next as "Transporte".
    void totaisTransportadosEntrePaginas()
    {
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo not installed");
        // A history column of width 20 and two amount columns of width 9; 150 rows of 1,00 and
        // 0,50 fill at least three A4 pages.
        const DefinicaoRelatorio d = historicoEntradaSaida(20, 9);
        QList<QVariantList> linhas;
        for (int i = 1; i <= 150; ++i)
            linhas << QVariantList{u"linha %1"_qs.arg(i), QVariant(1.0), u"0,50"_qs};
        const DocumentoRelatorio doc(MontaRelatorio::monta(d, linhas, {}, {}, {}), DocumentoRelatorio::areaA4(false));
        QVERIFY(doc.paginas() >= 3);
        const QString pdf = m_dir.filePath(u"transporte.pdf"_qs);
        doc.salvaPdf(pdf);
        static const QRegularExpression detalhe(u"^linha \\d+ "_qs);
        int antes = 0; // detail rows on the pages so far
        for (int pagina = 1; pagina <= doc.paginas(); ++pagina) {
            const QStringList texto = TextoDePdf::linhasNaoVazias(TextoDePdf::textoDaPagina(pdf, pagina));
            // Running totals after n rows are n × 1,00 and n × 0,50, for example 50,00 and 25,00
            // after 50 rows.
            const auto valores = [](int rows) {
                return BrFormat::formatAmount(rows * 1.0) + u' ' + BrFormat::formatAmount(rows * 0.5);
            };
            // The first page has no Transporte line and each later page has exactly one, equal to
            // the totals of the detail rows on earlier pages.
            QCOMPARE(texto.filter(u"Transporte"_qs).size(), pagina > 1 ? 1 : 0);
            if (pagina > 1)
                QCOMPARE(texto.filter(u"Transporte"_qs).first(), u"Transporte "_qs + valores(antes));
            // Detail rows are counted by their "linha n" prefix, so heading and total lines add
            // nothing.
            antes += int(texto.filter(detalhe).size());
            const QStringList aTransportar = texto.filter(u"A transportar"_qs);
            // Every page but the last ends with the totals so far, and the last page carries no A
            // transportar line.
            if (pagina < doc.paginas())
                QCOMPARE(aTransportar, QStringList{u"A transportar "_qs + valores(antes)});
            else
                QVERIFY(aTransportar.isEmpty());
        }
        QCOMPARE(antes, 150);
    }

    // Some pages only (what the print dialog asks for): pages keep their
    // numbers and running totals.
    void algumasPaginas()
    {
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo not installed");
        QList<QVariantList> linhas;
        for (int i = 1; i <= 150; ++i)
            linhas << QVariantList{u"linha %1"_qs.arg(i), QVariant(1.0), u"0,50"_qs};
        const DocumentoRelatorio doc(MontaRelatorio::monta(historicoEntradaSaida(20, 9), linhas, {}, {}, {}),
                                     DocumentoRelatorio::areaA4(false));
        QVERIFY(doc.paginas() >= 3);
        const QString pdf = m_dir.filePath(u"algumas.pdf"_qs);
        {
            QPdfWriter escritor(pdf);
            escritor.setPageLayout(DocumentoRelatorio::layoutA4(false));
            // The arguments 1 and 2 print the document's second and third pages, as the page
            // footers checked below show.
            doc.imprime(escritor, 1, 2);
        }
        // The writer went out of scope above, so it has finished with the file before the file is
        // read.
        QCOMPARE(TextoDePdf::paginas(pdf), 2);
        const QString total = QString::number(doc.paginas());
        // Pages keep their numbers out of the whole document's count, and the first printed page
        // still opens with the totals carried over from page one.
        QVERIFY(TextoDePdf::textoDaPagina(pdf, 1).contains(u"Página 2 de "_qs + total));
        QVERIFY(TextoDePdf::textoDaPagina(pdf, 2).contains(u"Página 3 de "_qs + total));
        QVERIFY(TextoDePdf::textoDaPagina(pdf, 1).contains(u"Transporte"_qs));
    }

    // Amounts of any size print whole, in the rows, the running totals and
    // the grand total; the text column gives up the room.
    // Totals are summed in whole cents, a half cent rounded up on the digits
    // written, and printed exactly however large.
    void totalAoCentavo_data()
    {
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("impresso");
        // Each half cent is rounded up on its written digits: 2,68 + 1,01 = 3,69, where rounding
        // the sum 3,680 would give 3,68.
        QTest::newRow("meio centavo em texto") << QVariantList{u"2,675"_qs, u"1,005"_qs} << u"3,69"_qs;
        // As doubles, 2.675 and 1.005 are stored just below those values, so rounding each double
        // directly would give 2,67 + 1,00. The expected 3,69 matches the text case above.
        QTest::newRow("meio centavo em número") << QVariantList{2.675, 1.005} << u"3,69"_qs;
        // In cents the sum is 9999999999999990, and the printed total must show it to the last
        // digit.
        QTest::newRow("dez do maior valor")
            << QVariantList(10, QVariant(9999999999999.99)) << u"99.999.999.999.999,90"_qs;
    }
    void totalAoCentavo()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QString, impresso);
        const DefinicaoRelatorio d = DefinicaoRelatorio::le(
            u"origem = caixa\ncoluna = e | Entrada | valor | 9 | soma\nrodape = {TOTAL:e}"_qs, u"t"_qs, u"t"_qs);
        QList<QVariantList> linhas;
        for (const QVariant& v : valores)
            linhas << QVariantList{v};
        QCOMPARE(MontaRelatorio::monta(d, linhas, {}, {}, {}).rodape, QStringList{impresso});
    }

    void valoresGrandesInteiros()
    {
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo not installed");
        // The amount columns are given width 6, less than the twelve characters of 9.876.543,21,
        // on a small 300 by 400 page.
        const DefinicaoRelatorio d = historicoEntradaSaida(30, 6);
        QList<QVariantList> linhas;
        for (int i = 1; i <= 120; ++i)
            linhas << QVariantList{u"Oferta %1"_qs.arg(i), QVariant(9876543.21), QVariant(-1234567.89)};
        const DocumentoRelatorio doc(MontaRelatorio::monta(d, linhas, {}, {}, {}), QSizeF(300, 400));
        QVERIFY(doc.paginas() >= 3);
        const QString pdf = m_dir.filePath(u"grandes.pdf"_qs);
        doc.salvaPdf(pdf);
        // Runs of spaces collapse to one, so column padding does not affect the matches.
        const QString tudo = TextoDePdf::texto(pdf).replace(QRegularExpression(u" +"_qs), u" "_qs);
        QCOMPARE(tudo.count(u"9.876.543,21 -1.234.567,89"_qs), 120);
        QVERIFY(tudo.contains(u"Oferta 120 "_qs));
        // 120 × 9876543.21 = 1185185185.20 and 120 × -1234567.89 = -148148146.80.
        QVERIFY2(tudo.contains(u"Total geral 1.185.185.185,20 -148.148.146,80"_qs), qPrintable(tudo.right(300)));
        // There is one A transportar line per page break, each with both totals whole, with
        // thousands dots and two decimals.
        QCOMPARE(tudo.count(
                     QRegularExpression(u"A transportar \\d{1,3}(\\.\\d{3})+,\\d\\d -\\d{1,3}(\\.\\d{3})+,\\d\\d"_qs)),
                 doc.paginas() - 1);
    }

    // The rows come sorted with letter case ignored, so spellings that
    // differ only in case are one group, under the first one's name.
    void grupoIgnoraMaiusculas()
    {
        const DefinicaoRelatorio d = DefinicaoRelatorio::le(u"origem = caixa\n"
                                                            "grupo = g | Conta\n"
                                                            "coluna = x | Histórico | texto | 20\n"
                                                            "coluna = e | Entrada | valor | 9 | soma\n"_qs,
                                                            u"t"_qs, u"t"_qs);
        // The group value follows the column values in each row. Dízimos and DÍZIMOS merge into 1
        // + 2 = 3,00 under the first spelling, while Dizimos, without the accent, stays apart with
        // 4,00.
        const QList<QVariantList> linhas{{u"a"_qs, QVariant(1.0), u"Dízimos"_qs},
                                         {u"b"_qs, QVariant(2.0), u"DÍZIMOS"_qs},
                                         {u"c"_qs, QVariant(4.0), u"Dizimos"_qs}};
        const RelatorioMontado r = MontaRelatorio::monta(d, linhas, {}, {}, {});
        QStringList totais;
        for (const LinhaRelatorio& l : r.linhas)
            if (l.tipo == LinhaRelatorio::Tipo::TotalGrupo)
                totais << l.celulas.join(u'|');
        // Accents still tell groups apart, as they do in the order.
        QCOMPARE(totais, (QStringList{u"Total Dízimos|3,00"_qs, u"Total Dizimos|4,00"_qs}));
    }

    // A group that goes on to the next page has its heading repeated there,
    // and no page ends with a heading whose rows are all on the next. The
    // page heights vary so that the breaks fall at every place in a group.
    void gruposContinuamNaPaginaSeguinte()
    {
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo not installed");
        const DefinicaoRelatorio d = DefinicaoRelatorio::le(u"origem = caixa\n"
                                                            "grupo = g | Conta\n"
                                                            "coluna = x | Histórico | texto | 20\n"
                                                            "coluna = e | Entrada | valor | 9 | soma\n"_qs,
                                                            u"t"_qs, u"t"_qs);
        QList<QVariantList> linhas;
        // Rows 0 to 39 fall four to a group, G00 to G09.
        const auto grupo = [](int linha) { return u"G%1"_qs.arg(linha / 4, 2, 10, QChar(u'0')); };
        for (int i = 0; i < 40; ++i)
            linhas << QVariantList{u"linha %1"_qs.arg(i), QVariant(1.0), grupo(i)};
        const RelatorioMontado r = MontaRelatorio::monta(d, linhas, {}, {}, {});
        static const QRegularExpression detalhe(u"^linha (\\d+) "_qs);
        int continuacoes = 0;
        // Six page heights, from 180 to 235 in steps of 11, move the page breaks to different rows
        // within the groups.
        for (int altura = 180; altura < 180 + 6 * 11; altura += 11) {
            const DocumentoRelatorio doc(r, QSizeF(400, altura));
            const QString pdf = m_dir.filePath(u"grupos%1.pdf"_qs.arg(altura));
            doc.salvaPdf(pdf);
            // pdftotext separates pages with form feeds, so the split gives one string per page.
            const QStringList paginas = TextoDePdf::texto(pdf).split(u'\f', Qt::SkipEmptyParts);
            QCOMPARE(paginas.size(), doc.paginas());
            for (int n = 0; n < paginas.size(); ++n) {
                const QStringList texto = TextoDePdf::linhasNaoVazias(paginas[n]);
                const QString onde = u"altura %1, página %2"_qs.arg(altura).arg(n + 1);
                // These hold, on this page, the positions of the first detail row, the last fresh
                // group heading, the last detail row and the first total line.
                qsizetype primeira = -1;
                qsizetype ultimoTitulo = -1;
                qsizetype ultimoDetalhe = -1;
                qsizetype primeiroTotal = -1;
                for (qsizetype i = 0; i < texto.size(); ++i) {
                    if (texto[i].startsWith(u"Total"_qs) && primeiroTotal < 0)
                        primeiroTotal = i;
                    if (detalhe.match(texto[i]).hasMatch()) {
                        if (primeira < 0)
                            primeira = i;
                        ultimoDetalhe = i;
                    } else if (texto[i].startsWith(u"Conta: "_qs) && !texto[i].endsWith(u"(continuação)"_qs)) {
                        // Only fresh headings count here; a continued heading is checked
                        // separately below.
                        ultimoTitulo = i;
                    }
                }
                // A fresh heading must have a detail row after it on the same page, and no total
                // may come before the page's first detail row.
                QVERIFY2(ultimoTitulo < 0 || ultimoTitulo < ultimoDetalhe,
                         qPrintable(onde + u": a página termina num título"_qs));
                QVERIFY2(primeiroTotal < 0 || (primeira >= 0 && primeira < primeiroTotal),
                         qPrintable(onde + u": a página abre com um total"_qs));
                if (primeira < 0)
                    continue;
                // The first detail row's number gives its group, and that group's heading, fresh
                // or marked (continuação), must appear above it.
                const int linha = detalhe.match(texto[primeira]).captured(1).toInt();
                const QStringList acima = texto.mid(0, primeira);
                const QString titulo = u"Conta: "_qs + grupo(linha);
                const bool continua = acima.contains(titulo + u" (continuação)"_qs);
                QVERIFY2(acima.contains(titulo) || continua, qPrintable(onde + u": falta "_qs + titulo));
                continuacoes += continua ? 1 : 0;
            }
        }
        // At least one of the heights must make a group run across pages.
        QVERIFY(continuacoes > 0);
    }

    // Dates print whole (dd/MM/yyyy) and congregation names whole: two
    // congregations may share their first words.
    void datasECongregacoesInteiras_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::newRow("Livro Diário") << u"Command1"_qs;
        QTest::newRow("Livro Setorial") << u"Command8"_qs;
        QTest::newRow("Razão Analítico") << u"Command3"_qs;
        QTest::newRow("Razão por Conta") << u"Command4"_qs;
        QTest::newRow("Razão por Grupo") << u"Command5"_qs;
        QTest::newRow("Gerar Folha") << u"Command9"_qs;
        QTest::newRow("PLANILHA CUSTO OBREIROS") << u"Command12"_qs;
        QTest::newRow("Pedidos em Aberto") << u"Option3"_qs;
    }
    void datasECongregacoesInteiras()
    {
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo not installed");
        QFETCH(QString, controle);
        const RelatorioMontado r = roda(controle);
        const DocumentoRelatorio doc(r, DocumentoRelatorio::areaA4(r.paisagem));
        const QString pdf = m_dir.filePath(controle + u".pdf"_qs);
        doc.salvaPdf(pdf);
        const QStringList texto = TextoDePdf::linhasNaoVazias(TextoDePdf::texto(pdf));
        int conferidas = 0;
        // Only date columns and the congregacao field are checked.
        for (qsizetype i = 0; i < r.colunas.size(); ++i) {
            const DefinicaoRelatorio::Coluna& coluna = r.colunas[i];
            if (coluna.formato != DefinicaoRelatorio::Formato::Data && coluna.campo != u"congregacao"_qs)
                continue;
            // Each detail row's cell, whole, on a printed line of its own
            // further down than the previous row's.
            qsizetype de = 0;
            for (const LinhaRelatorio& l : r.linhas) {
                const QString celula = l.celulas.value(i);
                if (l.tipo != LinhaRelatorio::Tipo::Detalhe || celula.isEmpty())
                    continue;
                // Because the whole line must match, the cell may stand only between spaces or
                // line ends, so a date or name that is cut short or run into its neighbour does
                // not match.
                const qsizetype em = texto.indexOf(
                    QRegularExpression(u"(.* )?"_qs + QRegularExpression::escape(celula) + u"( .*)?"_qs), de);
                QVERIFY2(em >= 0, qPrintable(coluna.titulo + u": "_qs + celula));
                de = em + 1;
                ++conferidas;
            }
        }
        // At least one cell must have been checked, so a report without such columns cannot pass
        // unnoticed.
        QVERIFY(conferidas > 0);
    }

    void pdfEmPastaInexistente()
    {
        const RelatorioMontado r = roda(u"Command4"_qs);
        const QString pdf = m_dir.filePath(u"nao/existe/r.pdf"_qs);
        // Saving under missing folders must throw and must create no file.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, DocumentoRelatorio(r, DocumentoRelatorio::areaA4(false)).salvaPdf(pdf));
        QVERIFY(!QFile::exists(pdf));
    }

    void csvDoRelatorio()
    {
        const RelatorioMontado r = roda(u"Command1"_qs);
        const QString arquivo = m_dir.filePath(u"diario.csv"_qs);
        CsvRelatorio::grava(r, arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the UTF-8 byte order mark, followed by quoted headers separated by
        // semicolons.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF\"Data\";\"Ficha\";"));
        // mid(3) drops the byte order mark, and rows end in CR LF.
        const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        QVERIFY(linhas.contains(
            u"\"10/03/2021\";\"1115\";\"011001\";\"DÍZIMOS\";\"Dízimos do mês\";\"8.680,65\";\"0,00\""_qs));
        // The footer's lines come last, one cell each.
        QVERIFY(linhas.value(linhas.size() - 1 - r.rodape.size()).startsWith(u"\"Total geral\";"_qs));
        QVERIFY(!r.rodape.isEmpty());
        // Each footer line is a single quoted cell, and these are the file's last lines, right
        // after the Total geral row.
        for (qsizetype i = 0; i < r.rodape.size(); ++i)
            QCOMPARE(linhas.value(linhas.size() - r.rodape.size() + i), u'"' + r.rodape[i] + u'"');
    }

    void csvDoLivroSetorialTemACongregacao()
    {
        // Its congregations print as heading lines; a spreadsheet needs them
        // on every row.
        const RelatorioMontado r = roda(u"Command8"_qs);
        const QStringList linhas =
            QString::fromUtf8(CsvRelatorio::conteudo(r).mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        // The group goes into a leading Congregação column, so each detail row is its group
        // followed by its own cells.
        QVERIFY(linhas.value(0).startsWith(u"\"Congregação\";\"Data\";"_qs));
        int detalhes = 0;
        for (const LinhaRelatorio& l : r.linhas) {
            if (l.tipo != LinhaRelatorio::Tipo::Detalhe)
                continue;
            QVERIFY(!l.grupo.isEmpty());
            QVERIFY2(linhas.contains(u"\""_qs + l.grupo + u"\";\""_qs + l.celulas.join(u"\";\""_qs) + u'"'),
                     qPrintable(l.celulas.join(u';')));
            ++detalhes;
        }
        QVERIFY(detalhes > 1);
        // After the Total geral row, whose first cell is empty, a last line gives the record
        // count.
        QCOMPARE(linhas.constLast(), u"\"Lançamentos: %1\""_qs.arg(r.registros));
        QVERIFY(linhas.value(linhas.size() - 2).startsWith(u"\"\";\"Total geral\";"_qs));
    }

    // Cells that a spreadsheet would read as formulas, those starting with =, +, -, @ or a tab,
    // get a leading apostrophe. Quotes inside a cell are doubled, and semicolons stay inside the
    // quotes.
    void csvProtegeFormulas()
    {
        RelatorioMontado r;
        r.colunas = {{u"a"_qs, u"Texto"_qs, DefinicaoRelatorio::Formato::Texto, 10, false},
                     {u"b"_qs, u"Valor"_qs, DefinicaoRelatorio::Formato::Valor, 10, true}};
        auto linha = [](const QString& a, const QString& b) {
            LinhaRelatorio l;
            l.celulas = {a, b};
            return l;
        };
        r.linhas = {linha(u"=HYPERLINK(\"x\")"_qs, u"-12,30"_qs),
                    linha(u"+1"_qs, u"1.234,50"_qs),
                    linha(u"-2"_qs, u"@SUM(A1)"_qs),
                    linha(u"@x"_qs, QString()),
                    linha(u"\tx"_qs, u"0,00"_qs),
                    linha(u"a;b \"c\""_qs, u"0,00"_qs)};
        const QStringList linhas = QString::fromUtf8(CsvRelatorio::conteudo(r).mid(3)).split(u"\r\n"_qs);
        QCOMPARE(linhas.value(0), u"\"Texto\";\"Valor\""_qs);
        QCOMPARE(linhas.value(1), u"\"'=HYPERLINK(\"\"x\"\")\";\"-12,30\""_qs);
        QCOMPARE(linhas.value(2), u"\"'+1\";\"1.234,50\""_qs);
        // -12,30 in the amount column keeps its minus, but -2 in the text column is prefixed, and
        // so is @SUM(A1) in the amount column because it is not an amount.
        QCOMPARE(linhas.value(3), u"\"'-2\";\"'@SUM(A1)\""_qs);
        // An empty cell prints as two quotes.
        QCOMPARE(linhas.value(4), u"\"'@x\";\"\""_qs);
        QCOMPARE(linhas.value(5), u"\"'\tx\";\"0,00\""_qs);
        QCOMPARE(linhas.value(6), u"\"a;b \"\"c\"\"\";\"0,00\""_qs);
    }

    void csvSemPastaNaoDeixaArquivo()
    {
        const QString arquivo = m_dir.filePath(u"nao/existe/r.csv"_qs);
        // roda runs first and succeeds; only the write to missing folders must throw, leaving
        // nothing behind.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, CsvRelatorio::grava(roda(u"Command4"_qs), arquivo));
        QVERIFY(!QFile::exists(arquivo));
    }

    void definicoesComDefeito_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("motivo");
        const QString base = u"origem = caixa\ncoluna = data | Data | data | 9\n"_qs;
        QTest::newRow("sem origem") << u"coluna = data | Data | data | 9"_qs << u"origem"_qs;
        QTest::newRow("sem colunas") << u"origem = caixa"_qs << u"não tem colunas"_qs;
        // Names that are not plain identifiers, such as ones with a semicolon, quotes or an
        // ordering keyword, are refused with their line number.
        QTest::newRow("origem com sql") << u"origem = caixa; DROP TABLE caixa\n"_qs + base << u"linha 1"_qs;
        QTest::newRow("coluna com aspas") << base + u"coluna = \"x\" | X | texto | 9"_qs << u"linha 3"_qs;
        QTest::newRow("ordem com sql") << base + u"ordem = data DESC"_qs << u"linha 3"_qs;
        QTest::newRow("formato") << base + u"coluna = a | A | moeda | 9"_qs << u"moeda"_qs;
        QTest::newRow("largura") << base + u"coluna = a | A | texto | zero"_qs << u"largura"_qs;
        // Only valor columns may be summed.
        QTest::newRow("soma de texto") << base + u"coluna = a | A | texto | 9 | soma"_qs << u"valor"_qs;
        QTest::newRow("chave") << base + u"senha = 123"_qs << u"desconhecida"_qs;
        QTest::newRow("sem igual") << base + u"titulo"_qs << u"chave = valor"_qs;
        QTest::newRow("destino") << base + u"destino = arquivo"_qs << u"tela/impressora"_qs;
    }
    void definicoesComDefeito()
    {
        QFETCH(QString, texto);
        QFETCH(QString, motivo);
        try {
            DefinicaoRelatorio::le(texto, u"teste"_qs, u"teste.rel"_qs);
            QFAIL("accepted");
        } catch (const ErroAplicacao& e) {
            QVERIFY2(e.description().contains(motivo), qPrintable(e.description()));
        }
    }

    void valoresEmTextoSaoSomados()
    {
        DefinicaoRelatorio d = DefinicaoRelatorio::le(
            u"origem = caixasetores\ngrupo = g\ncoluna = v | Valor | valor | 9 | soma\n"_qs, u"t"_qs, u"t"_qs);
        // The group value follows the amount. A gives 1.234,50 + 0.3 = 1.234,80, and B gives 0,20
        // plus a null that adds nothing; the grand total is 1.235,00, or 123500 cents.
        const QList<QVariantList> linhas = {
            {u"1.234,50"_qs, u"A"_qs}, {QVariant(0.3), u"A"_qs}, {u"0,20"_qs, u"B"_qs}, {QVariant(), u"B"_qs}};
        const RelatorioMontado r = MontaRelatorio::monta(d, linhas, {}, {}, {});
        QCOMPARE(r.totaisCentavos.value(0), 123500);
        QStringList totais;
        for (const LinhaRelatorio& l : r.linhas) {
            // Skipping detail rows and group headings leaves the group totals in order, followed
            // by the grand total.
            if (l.tipo != LinhaRelatorio::Tipo::Detalhe && l.tipo != LinhaRelatorio::Tipo::TituloGrupo)
                totais << l.celulas.value(0);
        }
        QCOMPARE(totais, (QStringList{u"1.234,80"_qs, u"0,20"_qs, u"1.235,00"_qs}));
    }
};

QTEST_MAIN(TstRelatoriosCaixa)
#include "tst_RelatoriosCaixa.moc"
