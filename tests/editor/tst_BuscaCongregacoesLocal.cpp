/*
 * Checks BuscaCongregacoesLocal against a BancoLocal file that is created once in a temporary
 * folder and filled by DadosDemo from the folder named by TESOURARIA_TEST_DATA. Each test opens
 * its own BancoLocal on that file. The data-driven rows cover case- and accent-insensitive
 * matching, matching part of a word, and SQL wildcard and quote characters matching nothing. The
 * other cases check the order of the full list for an empty text and that an unreadable file ends
 * in ErroAplicacao.
 */
#include "editor/BuscaCongregacoesLocal.h"
#include "localdb/BancoLocal.h"
#include "localdb/DadosDemo.h"
#include "protocol/ErroAplicacao.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The " Localizar Congregações" search over a real local database holding
// the demo congregations.
class tst_BuscaCongregacoesLocal : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_pasta;
    QString m_banco;

    // Keeps only the congregacao names, in the order returned, so orderings can be compared.
    QStringList nomes(const QList<Congregacao>& congregacoes)
    {
        QStringList lista;
        for (const Congregacao& c : congregacoes)
            lista.append(c.congregacao);
        return lista;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_banco = m_pasta.filePath(QStringLiteral("arquim.sqlite"));
        BancoLocal banco(m_banco);
        // More than three congregations are required so the ordering check has something real to
        // sort.
        QVERIFY(DadosDemo::carrega(banco, qEnvironmentVariable("TESOURARIA_TEST_DATA")).congregacoes > 3);
    }

    void busca_data()
    {
        QTest::addColumn<QString>("trecho");
        QTest::addColumn<QString>("primeira");
        QTest::newRow("case and accents ignored") << "sao jorge"
                                                  << "Congregação Parque São Jorge";
        QTest::newRow("piece of a word") << "ESPERAN"
                                         << "Congregação Vila Esperança";
        // An empty "primeira" means no match: "%" and the quote must be searched as literal text,
        // not as SQL.
        QTest::newRow("SQL characters are plain text") << "%'"
                                                       << "";
    }
    void busca()
    {
        QFETCH(QString, trecho);
        QFETCH(QString, primeira);
        BancoLocal banco(m_banco);
        BuscaCongregacoesLocal busca(banco);
        const QList<Congregacao> achadas = busca.busca(trecho);
        if (primeira.isEmpty()) {
            QCOMPARE(achadas.size(), 0);
            return;
        }
        QCOMPARE(achadas.size(), 1);
        QCOMPARE(achadas[0].congregacao, primeira);
        QVERIFY(!achadas[0].cod.isEmpty());
        QVERIFY(!achadas[0].setornome.isEmpty());
    }

    void emptyTextListsAllInOrder()
    {
        BancoLocal banco(m_banco);
        BuscaCongregacoesLocal busca(banco);
        // An empty text returns every congregation, already sorted by chaveDeBusca of each name;
        // sorting a copy and comparing proves the order.
        const QStringList todas = nomes(busca.busca(QString()));
        QVERIFY(todas.size() > 3);
        QStringList ordenadas = todas;
        std::sort(ordenadas.begin(), ordenadas.end(), [](const QString& a, const QString& b) {
            return BuscaCongregacoesLocal::chaveDeBusca(a) < BuscaCongregacoesLocal::chaveDeBusca(b);
        });
        QCOMPARE(todas, ordenadas);
    }

    void unreadableDatabaseThrows()
    {
        const QString lixo = m_pasta.filePath(QStringLiteral("lixo.sqlite"));
        QFile arquivo(lixo);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("isto não é um banco de dados");
        arquivo.close();
        // The file holds plain text. Both opening it and searching are inside the check, since
        // either step may be the one that throws.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, {
            BancoLocal banco(lixo);
            BuscaCongregacoesLocal(banco).busca(QStringLiteral("vila"));
        });
    }
};

QTEST_GUILESS_MAIN(tst_BuscaCongregacoesLocal)
#include "tst_BuscaCongregacoesLocal.moc"
