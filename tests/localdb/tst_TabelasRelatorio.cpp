/*
 * Exercises the local SQLite report layer: month labels in Portuguese, the monthly balance view
 * over the cash table, the saved report period, and the row selections of ConsultaRelatorio,
 * including the refusal of unknown names. Each test slot gets a fresh database file in one
 * temporary folder, opened in init and closed in cleanup, so rows never carry over between slots.
 * Rows are planted either by raw INSERTs through BancoLocal::executa or through TabelaCopiaLocal,
 * using the file-local helpers. Assertions then go through TabelasRelatorio or ConsultaRelatorio
 * on the same connection, and occasionally through a second connection to the same file.
 */
#include "localdb/BancoLocal.h"
#include "localdb/ConsultaRelatorio.h"
#include "localdb/RotuloMes.h"
#include "localdb/TabelaCopiaLocal.h"
#include "localdb/TabelasRelatorio.h"
#include "protocol/ErroAplicacao.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Passed as the first argument of each executa call in this file.
const QString fonte = QStringLiteral("teste");

// Inserts one cash row with codent fixed at 1 and codcong at 101, so a filter on codent = 1
// matches every row planted this way; obreiro defaults to an empty QVariant for rows without a
// worker.
void movimento(BancoLocal& b, const QString& data, double entrada, double saida, int pago, int conta,
               const QVariant& obreiro = {})
{
    b.executa(fonte,
              QStringLiteral("INSERT INTO caixa (data, coNTANUM, entrada, saida, pago, codent, codcong, codobreiro) "
                             "VALUES (?, ?, ?, ?, ?, 1, 101, ?)"),
              {data, conta, entrada, saida, pago, obreiro});
}

// Builds a copy row for month mes: its date falls nine days in (1 March gives 10 March) while
// mesReferencia is the given day itself; aplicaPadroes runs only after the fields above are set.
LinhaCopiaLocal copia(qint32 numero, const QDate& mes, const QString& codcong, const QString& setor)
{
    LinhaCopiaLocal c;
    c.numeroFicha = numero;
    c.data = mes.addDays(9);
    c.mesReferencia = mes;
    c.codigoCongregacao = codcong;
    c.codigoSetor = setor;
    c.aplicaPadroes();
    return c;
}

// Collects one column of a result as integers by finding its position in colunas; the name must be
// one the query returned, since a missing name gives index -1.
QList<qint64> coluna(const ResultadoRelatorio& r, const QString& nome)
{
    QList<qint64> v;
    const qsizetype i = r.colunas.indexOf(nome);
    for (const QVariantList& l : r.linhas)
        v << l.at(i).toLongLong();
    return v;
}

} // namespace

class TstTabelasRelatorio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt in every init, so each slot works on its own file.
    std::unique_ptr<BancoLocal> m_banco;
    // Counter that names the files r1.sqlite, r2.sqlite and so on, one per slot, inside the shared
    // temporary folder.
    int m_n = 0;

private slots:
    void init() { m_banco = std::make_unique<BancoLocal>(m_dir.filePath(QStringLiteral("r%1.sqlite").arg(++m_n))); }
    // Closes the connection before the next init opens a new file.
    void cleanup() { m_banco.reset(); }

    void rotuloDoMesEmPortugues_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("janeiro") << QDate(2021, 1, 31) << u"janeiro 2021"_qs;
        QTest::newRow("março") << QDate(2021, 3, 1) << u"março 2021"_qs;
        QTest::newRow("dezembro") << QDate(1999, 12, 15) << u"dezembro 1999"_qs;
        // An invalid date must give an empty label, not a formatted one.
        QTest::newRow("inválida") << QDate() << QString();
    }

    void rotuloDoMesEmPortugues()
    {
        QFETCH(QDate, data);
        QFETCH(QString, rotulo);
        // The default locale is switched to US English, so a label built from the default locale
        // would come out in English and fail; the Portuguese names must not depend on it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(RotuloMes::rotulo(data), rotulo);
        // Restores the C locale so later slots see the usual default.
        QLocale::setDefault(QLocale::c());
    }

    void balanceteDoMes()
    {
        movimento(*m_banco, u"2021-03-02"_qs, 100.5, 0, 0, 11001);
        movimento(*m_banco, u"2021-03-31"_qs, 200, 0, 0, 11002);
        movimento(*m_banco, u"2021-03-15"_qs, 0, 80, 1, 20101);
        movimento(*m_banco, u"2021-04-01"_qs, 999, 0, 0, 11001);
        movimento(*m_banco, u"2020-03-10"_qs, 7, 0, 0, 11001);
        TabelasRelatorio t(*m_banco);
        const QList<LinhaBalancete> linhas = t.balanceteDoMes(u"março 2021"_qs);
        // Two groups for março 2021: pago 0 sums 100.5 + 200 = 300.5, and pago 1 holds the 80
        // outflow; the April 2021 and March 2020 rows fall in other months.
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas.at(0).dataPorMes, u"março 2021"_qs);
        QCOMPARE(linhas.at(0).pago, 0);
        QCOMPARE(linhas.at(0).somaEntrada, 300.5);
        QCOMPARE(linhas.at(1).pago, 1);
        QCOMPARE(linhas.at(1).somaSaida, 80.0);
        // receitaDoMes accepts any day of the month: 15 March gives the March income of 300.5,
        // while May, which has no rows, gives nullopt rather than zero.
        QCOMPARE(t.receitaDoMes(QDate(2021, 3, 15)), std::optional<double>(300.5));
        QCOMPARE(t.receitaDoMes(QDate(2021, 5, 1)), std::nullopt);
        // The view answers by its own names, in any letter case.
        QSqlQuery q = m_banco->executa(
            fonte,
            QStringLiteral("SELECT datapormes, PAGO, \"soma de entrada\" FROM CAIXABALANCETE WHERE DATAPORMES = ?"),
            {u"abril 2021"_qs});
        QVERIFY(q.next());
        // The April group holds only the 999 entry dated 1 April.
        QCOMPARE(q.value(2).toDouble(), 999.0);
    }

    void periodoGravadoELido()
    {
        TabelasRelatorio t(*m_banco);
        // Before anything is saved, the period reads back as a default PeriodoRelatorio.
        QCOMPARE(t.lePeriodo(), PeriodoRelatorio{});
        const PeriodoRelatorio p{u"01/03/21"_qs, u"31/03/21"_qs, u"Periodo de 01 à 31 de Março de 2021"_qs,
                                 u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs};
        QVERIFY(t.gravaPeriodo(p));
        QVERIFY(!t.gravaPeriodo(p)); // unchanged: nothing written
        // A second connection to the same file proves the period was stored on disk, not only held
        // in memory.
        BancoLocal outro(m_banco->caminho());
        QCOMPARE(TabelasRelatorio(outro).lePeriodo(), p);

        // The outflow value shares the period table with the period itself: the count below stays
        // at one row.
        t.gravaValorSaidasEnc(1234.56);
        QCOMPARE(TabelasRelatorio(outro).leValorSaidasEnc(), 1234.56);
        QSqlQuery q = m_banco->executa(fonte, QStringLiteral("SELECT COUNT(*) FROM periodo"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void selecoesDosLivros()
    {
        TabelaCopiaLocal copias(*m_banco);
        // Rows 1 and 2 are March in sector 3 (congregations 7 and 8), 3 is April, 4 is March in
        // sector 4, and 5 is February.
        copias.insere(copia(1, QDate(2021, 3, 1), u"7"_qs, u"3"_qs));
        copias.insere(copia(2, QDate(2021, 3, 1), u"8"_qs, u"3"_qs));
        copias.insere(copia(3, QDate(2021, 4, 1), u"7"_qs, u"3"_qs));
        copias.insere(copia(4, QDate(2021, 3, 1), u"9"_qs, u"4"_qs));
        copias.insere(copia(5, QDate(2021, 2, 1), u"7"_qs, u"3"_qs));
        ConsultaRelatorio c(*m_banco);
        // From 1 to 31 March only rows 1, 2 and 4 qualify, and the filters below narrow that
        // further; caixaSETORES and NASCIDO show that names match in any letter case.
        const QDate de(2021, 3, 1);
        const QDate ate(2021, 3, 31);
        // "Livro Diário": reference month in the period, congregation 7.
        QCOMPARE(
            coluna(c.seleciona({u"caixasetores"_qs, u"nascido"_qs, de, ate, {{u"codcong"_qs, 7}}, {}}), u"nr_ficha"_qs),
            QList<qint64>{1});
        // "Livro Setorial": the whole sector, any congregation.
        QCOMPARE(coluna(c.seleciona({u"caixaSETORES"_qs, u"NASCIDO"_qs, de, ate, {{u"SETOR"_qs, 3}}, {u"nr_ficha"_qs}}),
                        u"nr_ficha"_qs),
                 (QList<qint64>{1, 2}));
        // Start after end: nothing, no error.
        QVERIFY(c.seleciona({u"caixasetores"_qs, u"nascido"_qs, ate, de, {}, {}}).linhas.isEmpty());
    }

    void selecoesDoCaixa()
    {
        movimento(*m_banco, u"2021-03-02"_qs, 100, 0, 0, 11001);
        // The three 21103 outflows fall in March, April and May, all carrying worker code 8.
        movimento(*m_banco, u"2021-03-05"_qs, 0, 1500, 1, 21103, 8);
        movimento(*m_banco, u"2021-04-05"_qs, 0, 1500, 1, 21103, 8);
        movimento(*m_banco, u"2021-05-05"_qs, 0, 1500, 1, 21103, 8);
        // Registers worker code 8, the one on the three outflows.
        m_banco->executa(fonte, QStringLiteral("INSERT INTO obreiros VALUES ('Pr. Paulo', 8)"));
        m_banco->executa(fonte, QStringLiteral("INSERT INTO pedido1 (data, codstatus, valor) VALUES "
                                               "('2021-03-03', 0, 10), ('2021-03-04', 1, 20)"));
        ConsultaRelatorio c(*m_banco);
        const QDate de(2021, 3, 1);
        const QDate ate(2021, 3, 31);
        // Only the March 21103 row is inside the range.
        QCOMPARE(c.seleciona({u"caixa"_qs, u"data"_qs, de, ate, {{u"coNTANUM"_qs, 21103}}, {}}).linhas.size(), 1);
        // Filters combine: codent 1 holds for every row, and pago 0 then leaves only the 100 entry
        // of 2 March.
        QCOMPARE(
            c.seleciona({u"caixa"_qs, u"data"_qs, de, ate, {{u"codent"_qs, 1}, {u"pago"_qs, 0}}, {}}).linhas.size(), 1);
        // Of the two March orders, only the one with status 0 remains.
        QCOMPARE(c.seleciona({u"pedido1"_qs, u"data"_qs, de, ate, {{u"codstatus"_qs, 0}}, {}}).linhas.size(), 1);
        // The worker sheet selects on the worker code alone.
        const ResultadoRelatorio planilha =
            c.seleciona({u"PLANILHA"_qs, {}, {}, {}, {{u"label12"_qs, 1100000008}}, {}});
        // No date field or range is given, so all three outflows of worker 8 return across three
        // months, and label12 comes back holding the value used as the filter.
        QCOMPARE(planilha.linhas.size(), 3);
        QCOMPARE(coluna(planilha, u"label12"_qs).value(0), 1100000008);
        // Account 21103 recurs in three months; 11001 does not.
        QCOMPARE(coluna(c.seleciona({u"CAIXAFREQUENTE"_qs, u"data"_qs, QDate(2021, 1, 1), QDate(2021, 12, 31), {}, {}}),
                        u"coNTANUM"_qs),
                 (QList<qint64>{21103, 21103, 21103}));
    }

    // Groups come in alphabetical order: "ÁGUA" among the A's, not after Z.
    void ordemAlfabetica()
    {
        // Inserted out of order; the expected result needs accent-aware comparison, because the
        // UTF-8 bytes of Á compare above Z.
        for (const QString& grupo : {u"ZELADORIA"_qs, u"ÁGUA E ESGOTO"_qs, u"ALUGUEL"_qs})
            m_banco->executa(fonte,
                             QStringLiteral("INSERT INTO caixasetores (nr_ficha, nascido, DESCRICAOGRUPO) "
                                            "VALUES (1, '2021-03-01', ?)"),
                             {grupo});
        ConsultaRelatorio c(*m_banco);
        const ResultadoRelatorio r = c.seleciona(
            {u"caixasetores"_qs, u"nascido"_qs, QDate(2021, 3, 1), QDate(2021, 3, 31), {}, {u"DESCRICAOGRUPO"_qs}},
            {u"DESCRICAOGRUPO"_qs});
        QStringList grupos;
        for (const QVariantList& linha : r.linhas)
            grupos << linha.value(0).toString();
        QCOMPARE(grupos, (QStringList{u"ÁGUA E ESGOTO"_qs, u"ALUGUEL"_qs, u"ZELADORIA"_qs}));
    }

    void nomesDesconhecidosRecusados_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("campoData");
        QTest::addColumn<QString>("coluna");
        // Each row puts text that is not a plain known name in one place: a table outside the
        // report sources, a date field carrying SQL, or a filter column carrying extra statements.
        QTest::newRow("tabela") << u"sqlite_master"_qs << u"data"_qs << u"pago"_qs;
        QTest::newRow("campo de data") << u"caixa"_qs << u"data) OR (1=1"_qs << u"pago"_qs;
        QTest::newRow("coluna") << u"caixa"_qs << u"data"_qs << u"pago = 0; DROP TABLE caixa; --"_qs;
    }

    void nomesDesconhecidosRecusados()
    {
        QFETCH(QString, origem);
        QFETCH(QString, campoData);
        QFETCH(QString, coluna);
        ConsultaRelatorio c(*m_banco);
        // Every case must throw ErroAplicacao; the colunas check that follows then confirms caixa
        // still exists with id as its first column.
        QVERIFY_THROWS_EXCEPTION(
            ErroAplicacao, c.seleciona({origem, campoData, QDate(2021, 1, 1), QDate(2021, 1, 31), {{coluna, 0}}, {}}));
        QCOMPARE(c.colunas(u"caixa"_qs).first(), u"id"_qs); // still there
    }
};

QTEST_GUILESS_MAIN(TstTabelasRelatorio)
#include "tst_TabelasRelatorio.moc"
