/*
 * Tests ConsultasReferencia, the read-only lookups over the accounts plan, congregations and
 * workers, on a small seeded database. Every test gets a fresh file: init seeds six accounts, two
 * congregations and one worker, and cleanup deletes the file, so nothing carries over between
 * tests. Values full of quotes, percent signs and underscores check that lookups and searches
 * treat their input as plain text. fotografia compares every row before and after each search to
 * show that no search changes the data.
 */
#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Campo = ConsultasReferencia::Campo;
using Modo = ConsultasReferencia::Modo;

namespace
{

const QString fonte = QStringLiteral("teste");

// Keeps only the account codes, in the order the search returned them.
QStringList codigos(const QList<ContaPlano>& contas)
{
    QStringList c;
    for (const ContaPlano& conta : contas)
        c << conta.codtexto;
    return c;
}

} // namespace

class TstConsultasReferencia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;

    // Dumps every column of every row of the three seeded tables in rowid order. The column loop
    // stops at the first index whose value is invalid, which lies past the last column.
    QString fotografia() const
    {
        QString texto;
        for (const char* tabela : {"planocontas", "congregacao", "obreiros"}) {
            QSqlQuery q =
                m_banco->executa(fonte, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabela)));
            while (q.next()) {
                for (int i = 0; q.value(i).isValid(); ++i)
                    texto += q.value(i).toString() + u'|';
                texto += u'\n';
            }
        }
        return texto;
    }

private slots:
    // QTest calls init before each test function, so every test starts from these same rows.
    void init()
    {
        m_banco = std::make_unique<BancoLocal>(m_dir.filePath(QStringLiteral("ref.sqlite")));
        const QString conta = QStringLiteral("INSERT INTO planocontas VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Stored order differs from code order on purpose.
        const QList<QVariantList> contas = {
            {u"011001"_qs, u"DÍZIMOS"_qs, u"Entrada"_qs, u"011"_qs, u"RECEITAS ECLESIÁSTICAS"_qs, 11, 1},
            {u"021221"_qs, u"OBSERVAÇÃO - SAÍDA DIVERSA"_qs, u"Saida"_qs, u"021"_qs, u"DESPESAS GERAIS"_qs, 21, 2},
            {u"011002"_qs, u"OFERTAS DE MISSÕES"_qs, u"Entrada"_qs, u"011"_qs, u"RECEITAS ECLESIÁSTICAS"_qs, 11, 1},
            {u"020809"_qs, u"Obs. d'água 10% _extra"_qs, u"Saida"_qs, u"020"_qs, u"ÁGUA E ENERGIA"_qs, 20, 2},
            {u"121000"_qs, u"Conta \"antiga\""_qs, u"Outro"_qs, u"121"_qs, u"ANTIGAS"_qs, 121, 3},
            {u"011003"_qs, u"Ofertas 100%"_qs, u"Entrada"_qs, u"011"_qs, u"RECEITAS ECLESIÁSTICAS"_qs, 11, 1},
        };
        for (const QVariantList& c : contas)
            m_banco->executa(fonte, conta, c);
        m_banco->executa(fonte, QStringLiteral("INSERT INTO congregacao VALUES (?, ?, ?, ?, ?, ?)"),
                         {u"Sede"_qs, u"101"_qs, 101, 1, u"SETOR 1 - CENTRO"_qs, u"SP"_qs});
        m_banco->executa(fonte, QStringLiteral("INSERT INTO congregacao VALUES (?, ?, ?, ?, ?, ?)"),
                         {u"Jardim D'Abril"_qs, u"205"_qs, 205, 2, u"SETOR 2 - LESTE"_qs, u"SP"_qs});
        // The worker's name contains an apostrophe, which would end an SQL string literal early if
        // it were pasted in as text.
        m_banco->executa(fonte, QStringLiteral("INSERT INTO obreiros VALUES (?, ?)"), {u"Pr. José O'Neil"_qs, 8});
    }

    void cleanup()
    {
        // The database is closed before its file is removed; the temporary folder itself stays for
        // the whole run.
        m_banco.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("ref.sqlite")));
    }

    void listasNaOrdemGravada()
    {
        ConsultasReferencia c(*m_banco);
        // Lists follow the stored order, not the order of the codes.
        QCOMPARE(c.codigosConta(),
                 (QStringList{u"011001"_qs, u"021221"_qs, u"011002"_qs, u"020809"_qs, u"121000"_qs, u"011003"_qs}));
        QCOMPARE(c.descricoesConta().value(1), u"OBSERVAÇÃO - SAÍDA DIVERSA"_qs);
        QCOMPARE(c.gruposConta().size(), 6); // one per account
        QCOMPARE(c.nomesCongregacao(), (QStringList{u"Sede"_qs, u"Jardim D'Abril"_qs}));
        QCOMPARE(c.nomesObreiro(), QStringList{u"Pr. José O'Neil"_qs});
    }

    void buscasPorIgualdade()
    {
        ConsultasReferencia c(*m_banco);
        const std::optional<ContaPlano> conta = c.contaPorCodigo(u"020809"_qs);
        QVERIFY(conta);
        // Numeric columns come back as text: the stored 20 and 2 compare as "20" and "2".
        QCOMPARE(*conta, (ContaPlano{u"020809"_qs, u"Obs. d'água 10% _extra"_qs, u"Saida"_qs, u"020"_qs,
                                     u"ÁGUA E ENERGIA"_qs, u"20"_qs, u"2"_qs}));
        QCOMPARE(c.contaPorDescricao(u"OFERTAS DE MISSÕES"_qs)->codtexto, u"011002"_qs);
        QCOMPARE(c.contaPorGrupo(u"RECEITAS ECLESIÁSTICAS"_qs)->codtexto, u"011001"_qs); // first of its group
        QCOMPARE(*c.congregacaoPorNome(u"Jardim D'Abril"_qs),
                 (Congregacao{u"Jardim D'Abril"_qs, u"205"_qs, u"205"_qs, u"2"_qs, u"SETOR 2 - LESTE"_qs, u"SP"_qs}));
        QCOMPARE(c.obreiroPorNome(u"Pr. José O'Neil"_qs)->ficha, u"8"_qs);
        QVERIFY(!c.contaPorCodigo(u"999999"_qs));
        QVERIFY(!c.contaPorDescricao(u"dízimos"_qs)); // equality keeps letter case
    }

    // Each value is tried in every exact lookup. Only the two that equal a stored description find
    // an account, and none of them finds a code, congregation or worker.
    void valoresPerigososAchamSoOQueSaoIguais_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("achado"); // the code found, empty: nothing
        QTest::newRow("apóstrofo existente") << u"Obs. d'água 10% _extra"_qs << u"020809"_qs;
        QTest::newRow("aspas existentes") << u"Conta \"antiga\""_qs << u"121000"_qs;
        QTest::newRow("injeção") << u"x' OR '1'='1"_qs << QString();
        QTest::newRow("comando") << u"'; DELETE FROM planocontas; --"_qs << QString();
        // The LIKE wildcards, and the star used in glob patterns, must match only themselves, and
        // no description is exactly one of them.
        QTest::newRow("curinga %") << u"%"_qs << QString();
        QTest::newRow("curinga _") << u"_"_qs << QString();
        // Under LIKE, 1_0% would match Ofertas 100%, with _ taking the first 0 and % taking the
        // final %; an exact lookup must find nothing.
        QTest::newRow("curinga no meio") << u"Ofertas 1_0%"_qs << QString();
        QTest::newRow("asterisco") << u"*"_qs << QString();
    }

    void valoresPerigososAchamSoOQueSaoIguais()
    {
        QFETCH(QString, valor);
        QFETCH(QString, achado);
        const QString antes = fotografia();
        ConsultasReferencia c(*m_banco);
        const std::optional<ContaPlano> conta = c.contaPorDescricao(valor);
        QCOMPARE(conta ? conta->codtexto : QString(), achado);
        QVERIFY(!c.contaPorCodigo(valor));
        QVERIFY(!c.congregacaoPorNome(valor));
        QVERIFY(!c.obreiroPorNome(valor));
        // A real congregation is still found after the hostile values.
        QCOMPARE(c.congregacaoPorNome(u"Jardim D'Abril"_qs)->cod, u"205"_qs);
        // An unchanged snapshot shows no value was run as a command.
        QCOMPARE(fotografia(), antes);
    }

    void pesquisasDoNavegador_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("palavra");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QStringList>("esperado");
        const auto cod = static_cast<int>(Campo::Codigo);
        const auto desc = static_cast<int>(Campo::Descricao);
        const auto fam = static_cast<int>(Campo::Familia);
        const auto comeca = static_cast<int>(Modo::ComecaCom);
        const auto contem = static_cast<int>(Modo::Contem);
        // Starts-with 0 leaves out 121000; the other five come back sorted by code.
        QTest::newRow("Ordem Conta") << cod << comeca << u"0"_qs << cod
                                     << QStringList{u"011001"_qs, u"011002"_qs, u"011003"_qs, u"020809"_qs,
                                                    u"021221"_qs};
        // Sorting by description ignores letter case. Obs. comes before OBSERVAÇÃO because '.'
        // sorts before 'e', and Ofertas 100% comes before OFERTAS DE because '1' sorts before 'd'.
        // A case-sensitive order would put both all-capitals descriptions first.
        QTest::newRow("Ordem de Descrição")
            << desc << comeca << QString() << desc
            << QStringList{u"121000"_qs, u"011001"_qs, u"020809"_qs, u"021221"_qs, u"011003"_qs, u"011002"_qs};
        // Sorting by group name treats Á like A, so ÁGUA E ENERGIA comes before ANTIGAS because g
        // precedes n. DESPESAS GERAIS follows, then the three RECEITAS accounts.
        QTest::newRow("Ordem de Família")
            << desc << comeca << QString() << fam
            << QStringList{u"020809"_qs, u"121000"_qs, u"021221"_qs, u"011001"_qs, u"011002"_qs, u"011003"_qs};
        // missões matches MISSÕES, so case folding also covers accented letters.
        QTest::newRow("contém, outra caixa de letra")
            << desc << contem << u"missões"_qs << cod << QStringList{u"011002"_qs};
        QTest::newRow("contém, acento maiúsculo") << desc << contem << u"ÁGUA"_qs << cod << QStringList{u"020809"_qs};
        QTest::newRow("contém ofertas") << desc << contem << u"OFERTAS"_qs << cod
                                        << QStringList{u"011002"_qs, u"011003"_qs};
        // Here % is a literal character and matches only the two descriptions that contain it.
        QTest::newRow("% é texto") << desc << contem << u"%"_qs << cod << QStringList{u"011003"_qs, u"020809"_qs};
        QTest::newRow("_ é texto") << desc << contem << u"_"_qs << cod << QStringList{u"020809"_qs};
        QTest::newRow("apóstrofo") << desc << contem << u"d'á"_qs << cod << QStringList{u"020809"_qs};
        // The injected text is searched as plain characters and matches nothing.
        QTest::newRow("injeção não acha nada") << desc << contem << u"' OR 1=1 --"_qs << cod << QStringList{};
        // An empty word sets no condition, so all six accounts come back in code order.
        QTest::newRow("vazio acha tudo") << desc << contem << QString() << cod
                                         << QStringList{u"011001"_qs, u"011002"_qs, u"011003"_qs,
                                                        u"020809"_qs, u"021221"_qs, u"121000"_qs};
    }

    void pesquisasDoNavegador()
    {
        QFETCH(int, campo);
        QFETCH(int, modo);
        QFETCH(QString, palavra);
        QFETCH(int, ordem);
        QFETCH(QStringList, esperado);
        const QString antes = fotografia();
        ConsultasReferencia c(*m_banco);
        QCOMPARE(codigos(c.pesquisaContas(static_cast<Campo>(campo), static_cast<Modo>(modo), palavra,
                                          static_cast<Campo>(ordem))),
                 esperado);
        // The search must leave every row as it was.
        QCOMPARE(fotografia(), antes);
    }
};

QTEST_GUILESS_MAIN(TstConsultasReferencia)
#include "tst_ConsultasReferencia.moc"
