/*
 * Tests TabelaCopiaLocal, which writes LinhaCopiaLocal entries into caixasetores by column
 * position and inserts, overwrites or deletes them by entry number. Each test opens a fresh
 * numbered database in init. The helpers linha and contagem read back through raw SQL, so the
 * checks see exactly what was stored. The tests pin which of the 87 positions each field fills, in
 * what type and format, and which stay null. They also cover the defaults from aplicaPadroes, the
 * refusal of entries without a positive number, and that a failed delete leaves no transaction
 * open.
 */
#include "localdb/BancoLocal.h"
#include "localdb/TabelaCopiaLocal.h"
#include "protocol/ErroAplicacao.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

const QString fonte = QStringLiteral("teste");

// Every field gets a distinct value, so each one can be traced to the positions where it lands.
LinhaCopiaLocal copiaCompleta(qint32 numero)
{
    LinhaCopiaLocal c;
    c.numeroFicha = numero;
    c.codigoSetor = u"3"_qs;
    c.data = QDate(2021, 3, 5);
    c.congregacao = u"Vila Nova"_qs;
    c.historico = u"Oferta do culto de domingo"_qs;
    c.entrada = 1234.5;
    c.saida = 0.0;
    c.mesReferencia = QDate(2021, 3, 18); // stored as the first of its month
    c.dataLancamento = QDate(2021, 3, 6);
    c.dataConferencia = QDate(2021, 3, 8);
    c.codigoCongregacao = u"307"_qs;
    c.nomeSetor = u"SETOR 3 - NORTE"_qs;
    c.usuario = u"Usuario OnLine: maria"_qs;
    c.dataUsuario = QDateTime(QDate(2021, 3, 5), QTime(14, 30));
    c.conta = u"011002"_qs;
    c.descricaoConta = u"OFERTAS"_qs;
    c.codigoGrupo = u"011"_qs;
    c.descricaoGrupo = u"RECEITAS ECLESIÁSTICAS"_qs;
    return c;
}

} // namespace

class TstTabelaCopiaLocal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;
    int m_n = 0;

    // The first row with that entry number, or an empty record when there is none. Tests use the
    // empty record to check that a row is gone.
    QSqlRecord linha(qint32 numero) const
    {
        QSqlQuery q =
            m_banco->executa(fonte, QStringLiteral("SELECT * FROM caixasetores WHERE nr_ficha = ?"), {numero});
        return q.next() ? q.record() : QSqlRecord();
    }

    // Counts every row in caixasetores, whatever its entry number.
    int contagem() const
    {
        QSqlQuery q = m_banco->executa(fonte, QStringLiteral("SELECT COUNT(*) FROM caixasetores"));
        q.next();
        return q.value(0).toInt();
    }

private slots:
    void init() { m_banco = std::make_unique<BancoLocal>(m_dir.filePath(QStringLiteral("c%1.sqlite").arg(++m_n))); }
    void cleanup() { m_banco.reset(); }

    void insereNasPosicoes()
    {
        TabelaCopiaLocal(*m_banco).insere(copiaCompleta(1234));
        const QSqlRecord r = linha(1234);
        // The record has all 87 columns.
        QCOMPARE(r.count(), 87);
        // Several fields fill more than one position in different forms. The number 1234 goes to
        // 0, 7, 9 and 65. Sector "3" is stored as the number 3 at 1 and 56 and as text at 79.
        // Entrada 1234.5 is a number at 14 and "1.234,50" at 69. Mesreferencia of 18 March is
        // stored as 2021-03-01 at 20. Position 8 holds LIVRO although no field sets it.
        const QList<std::pair<int, QVariant>> esperado = {
            {0, 1234},
            {7, 1234},
            {9, 1234},
            {65, 1234},
            {1, 3},
            {56, 3},
            {79, u"3"_qs},
            {4, u"2021-03-05"_qs},
            {66, u"2021-03-05"_qs},
            {8, u"LIVRO"_qs},
            {10, u"Vila Nova"_qs},
            {74, u"Vila Nova"_qs},
            {11, u"Oferta do culto de domingo"_qs},
            {68, u"Oferta do culto de domingo"_qs},
            {14, 1234.5},
            {69, u"1.234,50"_qs},
            {16, 0.0},
            {70, u"0,00"_qs},
            {20, u"2021-03-01"_qs},
            {52, u"2021-03-06"_qs},
            {53, u"2021-03-08"_qs},
            {55, 307},
            {73, u"307"_qs},
            {57, u"SETOR 3 - NORTE"_qs},
            {63, u"Usuario OnLine: maria"_qs},
            {64, u"2021-03-05 14:30:00"_qs},
            {67, u"011002"_qs},
            {84, u"011002"_qs},
            {72, u"OFERTAS"_qs},
            {85, u"011"_qs},
            {86, u"RECEITAS ECLESIÁSTICAS"_qs},
        };
        for (const auto& [posicao, valor] : esperado) {
            const QVariant lido = r.value(posicao);
            // Doubles are compared by value, and integers are compared as integers. The check
            // below also requires SQLite to hand back a LongLong, so a number stored as text
            // fails.
            if (valor.typeId() == QMetaType::Double)
                QCOMPARE(lido.toDouble(), valor.toDouble());
            else if (valor.typeId() == QMetaType::Int)
                QCOMPARE(lido.toLongLong(), valor.toLongLong()); // stored as a number, not as text
            else
                QCOMPARE(lido.toString(), valor.toString());
            QVERIFY2(valor.typeId() != QMetaType::Int || lido.typeId() == QMetaType::LongLong,
                     qPrintable(QString::number(posicao)));
        }
        // Positions the table never writes stay NULL.
        for (int naoEscrita : {2, 3, 5, 6, 12, 21, 51, 54, 60, 71, 80, 83})
            QVERIFY2(r.isNull(naoEscrita), qPrintable(QString::number(naoEscrita)));
        // The named columns the grid and the reports read are those positions.
        QCOMPARE(r.fieldName(0), u"cod"_qs);
        QCOMPARE(r.fieldName(11), u"nome"_qs);
        QCOMPARE(r.fieldName(20), u"nascido"_qs);
        QCOMPARE(r.fieldName(55), u"codcong"_qs);
        QCOMPARE(r.fieldName(1), u"setor"_qs);
    }

    void mesDeReferenciaSelecionaComoData()
    {
        TabelaCopiaLocal(*m_banco).insere(copiaCompleta(1));
        // The row matches both text bounds and equality with date(?), so position 20 holds exactly
        // the YYYY-MM-DD text that SQLite's date() returns.
        QSqlQuery q = m_banco->executa(
            fonte,
            QStringLiteral(
                "SELECT COUNT(*) FROM caixasetores WHERE nascido >= ? AND nascido <= ? AND nascido = date(?)"),
            {u"2021-03-01"_qs, u"2021-03-31"_qs, u"2021-03-01"_qs});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void padroesDoEditorCaemNasPosicoes()
    {
        // Only the number and two dates are set. aplicaPadroes fills historico with "." and leaves
        // dataLancamento invalid.
        LinhaCopiaLocal c;
        c.numeroFicha = 77;
        c.data = QDate(2021, 3, 5);
        c.mesReferencia = QDate(2021, 3, 1);
        c.aplicaPadroes();
        QCOMPARE(c.historico, u"."_qs);
        QVERIFY(!c.dataLancamento.isValid());
        TabelaCopiaLocal(*m_banco).insere(c);
        const QSqlRecord r = linha(77);
        // Defaults reach every position: "." for texts, 0,00 and 0.0 for amounts, 0 and "0" for
        // the congregation code, 0 for the sector, and NULL for missing dates.
        for (int ponto : {10, 11, 57, 67, 68, 72, 74, 84})
            QCOMPARE(r.value(ponto).toString(), u"."_qs);
        QCOMPARE(r.value(69).toString(), u"0,00"_qs);
        QCOMPARE(r.value(70).toString(), u"0,00"_qs);
        QCOMPARE(r.value(14).toDouble(), 0.0);
        QCOMPARE(r.value(55).toLongLong(), 0);
        QCOMPARE(r.value(73).toString(), u"0"_qs);
        QCOMPARE(r.value(1).toLongLong(), 0);
        QVERIFY(r.isNull(52)); // no date
        QVERIFY(r.isNull(53));
        QVERIFY(r.isNull(64));
    }

    void dadosInvalidosNaoGravamNada_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        // Zero and a negative number are refused with the same message.
        QTest::newRow("sem número") << u"numero"_qs << u"0"_qs << u"não tem número"_qs;
        QTest::newRow("número negativo") << u"numero"_qs << u"-5"_qs << u"não tem número"_qs;
    }

    void dadosInvalidosNaoGravamNada()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TabelaCopiaLocal copias(*m_banco);
        copias.insere(copiaCompleta(10));
        LinhaCopiaLocal c = copiaCompleta(10);
        // The data rows vary only the number, and this guards against a row naming another field.
        QCOMPARE(campo, u"numero"_qs);
        c.numeroFicha = valor.toInt();
        // The same bad row is tried with insere and then with sobrescreve. Each call must throw,
        // and QFAIL is reached only if one does not.
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            try {
                if (tentativa == 0)
                    copias.insere(c);
                else
                    copias.sobrescreve(c);
                QFAIL("aceitou um valor inválido");
            } catch (const ErroAplicacao& e) {
                QVERIFY2(e.description().contains(mensagem), qPrintable(e.description()));
            }
        }
        // Still one row with its original date, so neither refused call wrote anything.
        QCOMPARE(contagem(), 1);
        QCOMPARE(linha(10).value(4).toString(), u"2021-03-05"_qs);
    }

    void sobrescrevePeloNumero()
    {
        TabelaCopiaLocal copias(*m_banco);
        copias.insere(copiaCompleta(1));
        copias.insere(copiaCompleta(2));
        // obs is written outside TabelaCopiaLocal, so overwrite is shown to keep columns it does
        // not write.
        m_banco->executa(fonte,
                         QStringLiteral("UPDATE caixasetores SET obs = 'nota do tesoureiro' WHERE nr_ficha = 1"));
        LinhaCopiaLocal nova = copiaCompleta(1);
        nova.historico = u"Corrigido"_qs;
        nova.saida = 50.0;
        nova.entrada = 0.0;
        // Returns the number of rows changed: 1 here, and 0 below for entry 3, which adds no row.
        QCOMPARE(copias.sobrescreve(nova), 1);
        const QSqlRecord r = linha(1);
        QCOMPARE(r.value(u"nome"_qs).toString(), u"Corrigido"_qs);
        QCOMPARE(r.value(68).toString(), u"Corrigido"_qs);
        QCOMPARE(r.value(70).toString(), u"50,00"_qs);
        QCOMPARE(r.value(69).toString(), u"0,00"_qs);
        QCOMPARE(r.value(u"obs"_qs).toString(), u"nota do tesoureiro"_qs); // unwritten positions kept
        QCOMPARE(linha(2).value(11).toString(), u"Oferta do culto de domingo"_qs);
        QCOMPARE(contagem(), 2);

        QCOMPARE(copias.sobrescreve(copiaCompleta(3)), 0); // no row of that entry
        QCOMPARE(contagem(), 2);
    }

    void excluiPeloNumeroNumaTransacao()
    {
        TabelaCopiaLocal copias(*m_banco);
        copias.insere(copiaCompleta(1));
        copias.insere(copiaCompleta(2));
        // Returns the number of rows deleted, so a repeated delete of the same entry gives 0.
        QCOMPARE(copias.exclui(1), 1);
        QVERIFY(linha(1).isEmpty());
        QVERIFY(!linha(2).isEmpty());
        QCOMPARE(copias.exclui(1), 0);

        // A delete that fails leaves the row and no transaction open.
        m_banco->executa(fonte, QStringLiteral("CREATE TRIGGER trava BEFORE DELETE ON caixasetores "
                                               "BEGIN SELECT RAISE(ABORT, 'travado'); END"));
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, copias.exclui(2));
        QVERIFY(!linha(2).isEmpty());
        copias.insere(copiaCompleta(3));
        // A second connection cannot see uncommitted writes. A count of 2 (entries 2 and 3) shows
        // the later insert was committed, which would not hold if the failed delete had left a
        // transaction open.
        BancoLocal outro(m_banco->caminho());
        QSqlQuery q = outro.executa(fonte, QStringLiteral("SELECT COUNT(*) FROM caixasetores"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2); // the insert after the failure is committed
    }
};

QTEST_GUILESS_MAIN(TstTabelaCopiaLocal)
#include "tst_TabelaCopiaLocal.moc"
