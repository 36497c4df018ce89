/*
 * Tests the model of recent entries, which lists caixasetores rows with the highest entry number
 * first and shows formatted text while exposing raw numbers for editing. Each test gets its own
 * database file from init, numbered so that files in the shared temporary directory never collide.
 * Rows are written through TabelaCopiaLocal or raw SQL. The model is then refreshed with atualiza
 * and read through the item-model calls, including paging with canFetchMore and fetchMore and the
 * single-row refresh atualizaLancamento.
 */
#include "localdb/BancoLocal.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "localdb/TabelaCopiaLocal.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Label passed with every raw query in this file.
const QString fonte = QStringLiteral("teste");

// Builds a complete row with fixed dates and the number repeated in the history text, so rows can
// be told apart in the grid. aplicaPadroes runs last, after every field is set.
LinhaCopiaLocal copia(qint32 numero, double entrada = 10.0)
{
    LinhaCopiaLocal c;
    c.numeroFicha = numero;
    c.data = QDate(2021, 3, 5);
    c.mesReferencia = QDate(2021, 3, 1);
    c.historico = QStringLiteral("Lançamento %1").arg(numero);
    c.entrada = entrada;
    c.dataConferencia = QDate(2021, 3, 7);
    c.conta = u"011001"_qs;
    c.descricaoConta = u"DÍZIMOS"_qs;
    c.codigoCongregacao = u"101"_qs;
    c.congregacao = u"Sede"_qs;
    c.usuario = u"Usuario OnLine: ana"_qs;
    c.descricaoGrupo = u"RECEITAS"_qs;
    c.aplicaPadroes();
    return c;
}

} // namespace

class TstModeloLancamentosRecentes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;
    int m_n = 0;

private slots:
    // Each test opens m1.sqlite, m2.sqlite and so on, so no test sees rows left by another.
    // cleanup drops the connection before the next init.
    void init() { m_banco = std::make_unique<BancoLocal>(m_dir.filePath(QStringLiteral("m%1.sqlite").arg(++m_n))); }
    void cleanup() { m_banco.reset(); }

    void colunasDaGrade()
    {
        ModeloLancamentosRecentes modelo(*m_banco);
        // Fourteen headers, compared by position, mixing display titles with raw column names.
        const QStringList titulos = {u"Cód."_qs,     u"Data"_qs, u"Nº Conta"_qs,   u"Histórico"_qs,     u"Entrada"_qs,
                                     u"Saída"_qs,    u"desc"_qs, u"codcongtxt"_qs, u"congregacao"_qs,   u"codhis"_qs,
                                     u"dataconf"_qs, u"cod"_qs,  u"USER"_qs,       u"DESCRICAOGRUPO"_qs};
        QCOMPARE(modelo.columnCount(), titulos.size());
        for (int i = 0; i < titulos.size(); ++i)
            QCOMPARE(modelo.headerData(i, Qt::Horizontal).toString(), titulos.at(i));
    }

    void maiorNumeroPrimeiroComTextosFormatados()
    {
        TabelaCopiaLocal copias(*m_banco);
        // Inserted out of order so the sort is tested. Only entry 1234 gets 1234.5, which shows
        // the thousands separator.
        for (qint32 n : {5, 1234, 17, 999})
            copias.insere(copia(n, n == 1234 ? 1234.5 : 10.0));
        // A row without an entry number is not listed.
        m_banco->executa(fonte, QStringLiteral("INSERT INTO caixasetores (cod, nome) VALUES (8888, 'sem número')"));
        ModeloLancamentosRecentes modelo(*m_banco);
        modelo.atualiza();
        // Four rows, not five: the raw row with no nr_ficha is left out.
        QCOMPARE(modelo.rowCount(), 4);
        QList<qint32> ordem;
        for (int i = 0; i < modelo.rowCount(); ++i)
            ordem << modelo.numeroFicha(i);
        QCOMPARE(ordem, (QList<qint32>{1234, 999, 17, 5}));
        const QStringList primeira = [&] {
            QStringList t;
            for (int c = 0; c < modelo.columnCount(); ++c)
                t << modelo.index(0, c).data().toString();
            return t;
        }();
        // First row, entry 1234: dates as dd/MM/yyyy, amounts as R$ with a dot for thousands and a
        // comma for decimals, and an empty Saída shown as R$ 0,00.
        QCOMPARE(primeira,
                 (QStringList{u"1234"_qs, u"05/03/2021"_qs, u"011001"_qs, u"Lançamento 1234"_qs, u"R$ 1.234,50"_qs,
                              u"R$ 0,00"_qs, u"DÍZIMOS"_qs, u"101"_qs, u"Sede"_qs, u"1234"_qs, u"07/03/2021"_qs,
                              u"1234"_qs, u"Usuario OnLine: ana"_qs, u"RECEITAS"_qs}));
        // The edit role gives the stored number, not the formatted text.
        QCOMPARE(modelo.index(0, 4).data(Qt::EditRole).toDouble(), 1234.5);
        // A row past the end gives 0 instead of failing.
        QCOMPARE(modelo.numeroFicha(99), 0);
        // Four rows fit in one page, so there is nothing left to fetch.
        QVERIFY(!modelo.canFetchMore());

        // A new, higher entry must appear at the top after atualiza, and the previous order must
        // come back once it is deleted.
        copias.insere(copia(2000));
        modelo.atualiza();
        QCOMPARE(modelo.numeroFicha(0), 2000);
        copias.exclui(2000);
        modelo.atualiza();
        QCOMPARE(modelo.numeroFicha(0), 1234);
    }

    void carregaAosPoucosSemRepetirNemPular()
    {
        // 450 rows, some entry numbers repeated across a page boundary.
        m_banco->emTransacao(fonte, [&] {
            for (int i = 1; i <= 450; ++i) {
                // Rows 190 to 215 all get number 300, 26 rows tied on one value. Each row still
                // has a distinct cod.
                const int numero = (i >= 190 && i <= 215) ? 300 : i;
                m_banco->executa(fonte, QStringLiteral("INSERT INTO caixasetores (cod, nr_ficha) VALUES (?, ?)"),
                                 {i, numero});
            }
        });
        ModeloLancamentosRecentes modelo(*m_banco);
        modelo.atualiza();
        // The first atualiza loads a single page, and more rows must remain to fetch.
        QCOMPARE(modelo.rowCount(), ModeloLancamentosRecentes::tamanhoPagina);
        QVERIFY(modelo.canFetchMore());
        while (modelo.canFetchMore())
            modelo.fetchMore({});
        QCOMPARE(modelo.rowCount(), 450);
        QSet<qint32> vistos;
        // Starts at the maximum so the first row always passes the order check.
        qint64 anterior = std::numeric_limits<qint64>::max();
        for (int i = 0; i < modelo.rowCount(); ++i) {
            // The value is taken as the row's cod and mapped back to its number, as in the insert
            // loop. The set catches any row repeated where one page ends and the next begins. The
            // order check allows any order inside the tied run.
            const qint32 cod = modelo.numeroFicha(i);
            QVERIFY2(!vistos.contains(cod), qPrintable(QString::number(cod)));
            vistos.insert(cod);
            const qint64 numero = (cod >= 190 && cod <= 215) ? 300 : cod;
            QVERIFY(numero <= anterior);
            anterior = numero;
        }
        // Paging through the whole table must record no error.
        QCOMPARE(modelo.ultimoErro(), QString());
    }

    void atualizaUmLancamentoNoLugar()
    {
        TabelaCopiaLocal copias(*m_banco);
        copias.insere(copia(1));
        copias.insere(copia(2));
        ModeloLancamentosRecentes modelo(*m_banco);
        modelo.atualiza();
        LinhaCopiaLocal alterada = copia(1);
        alterada.historico = u"Alterado"_qs;
        // Entry 1 changes in the table, but the model still holds the old text until it is told.
        copias.sobrescreve(alterada);
        QSignalSpy mudou(&modelo, &QAbstractItemModel::dataChanged);
        // Entry 1 sorts below entry 2, so the single dataChanged signal must point at row 1 and
        // leave row 0 as it was.
        modelo.atualizaLancamento(1);
        QCOMPARE(mudou.count(), 1);
        QCOMPARE(mudou.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(modelo.index(1, 3).data().toString(), u"Alterado"_qs);
        QCOMPARE(modelo.index(0, 3).data().toString(), u"Lançamento 2"_qs);
    }
};

QTEST_GUILESS_MAIN(TstModeloLancamentosRecentes)
#include "tst_ModeloLancamentosRecentes.moc"
