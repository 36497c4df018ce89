/*
 * Tests the local copy of entries that CopiaLocalNoBanco writes, updates and deletes, checked
 * through the ModeloLancamentosRecentes grid in a new demo database for each test. Each test
 * builds valid fields with campos and calls GravaCopiaLocal, AtualizaCopiaLocal or
 * ExcluiCopiaLocal with an entry number. It then checks the grid rows in descending number order,
 * the defaults written back into the fields, and the messages gathered by Caixa::Gravador. A bad
 * date, month or amount, or a delete the database refuses, must leave the rows unchanged and show
 * a message saying the server already holds the change. copiaDosCampos is also tested on its own
 * for how it reads text into values.
 */
#include "editor/CopiaLocalNoBanco.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "shell/core/CaixaMensagem.h"
#include "tests/editor/BancoDemo.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{

// Columns of the recent-entries grid used here.
constexpr int colunaCod = 0;
// The history column shows txtNome and the entry column shows txtn formatted as currency, for
// example "1234,5" becomes "R$ 1.234,50".
constexpr int colunaHistorico = 3;
constexpr int colunaEntrada = 4;

// txtData is the entry date, txtnascido the reference month as mm/aaaa, txtdataadmissao the
// posting date and txtvalidade the check date; historico goes to txtNome and the income amount to
// txtn.
CamposLancamento campos(const QString& historico, const QString& entrada)
{
    CamposLancamento c;
    c.txtData = QStringLiteral("15/03/2024");
    c.txtdataadmissao = QStringLiteral("15/03/2024");
    c.txtvalidade = QStringLiteral("15/03/2024");
    c.txtnascido = QStringLiteral("03/2024");
    c.txtconta = QStringLiteral("011001");
    c.txtdescricao2 = QStringLiteral("DÍZIMOS");
    c.Label13 = QStringLiteral("011");
    c.Label14 = QStringLiteral("RECEITAS ECLESIÁSTICAS");
    c.txtIGREJA = QStringLiteral("Sede - Templo Central");
    c.txtcodcong = QStringLiteral("101");
    c.txtsetor = QStringLiteral("1");
    c.txtcidadecong = QStringLiteral("SETOR 1 - CENTRO");
    c.txtNome = historico;
    c.txtn = entrada;
    c.txtusuario = QStringLiteral("Usuario OnLine: maria");
    c.txtdatausuario = QDateTime(QDate(2024, 3, 15), QTime(9, 30));
    return c;
}

// Only the entry number matters here; it decides which local row is written, updated or deleted.
clsAgenda registro(qint32 numero)
{
    clsAgenda r;
    r.numeroFicha = numero;
    return r;
}

} // namespace

class tst_CopiaLocalNoBanco : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;
    std::unique_ptr<ModeloLancamentosRecentes> m_modelo;
    std::unique_ptr<CopiaLocalNoBanco> m_copia;
    // Numbers each database file (local1.sqlite, local2.sqlite, ...), so no test sees rows another
    // test wrote.
    int m_teste = 0;

    // The listing reads a page at a time; these checks want every row.
    void carregaTudo()
    {
        // After this loop rowCount covers the whole listing, not just the first page.
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
    }
    QString celula(int linha, int coluna) const { return m_modelo->index(linha, coluna).data().toString(); }
    // Returns -1 when no loaded row has that number.
    int linhaDe(qint32 numero)
    {
        carregaTudo();
        for (int i = 0; i < m_modelo->rowCount(); ++i) {
            if (m_modelo->numeroFicha(i) == numero)
                return i;
        }
        return -1;
    }
    QList<qint32> numeros()
    {
        carregaTudo();
        QList<qint32> n;
        for (int i = 0; i < m_modelo->rowCount(); ++i)
            n << m_modelo->numeroFicha(i);
        return n;
    }
    // Sorted over the reversed range means the numbers never increase downwards, so the newest is
    // on top; equal neighbours also pass.
    static bool decrescente(const QList<qint32>& n) { return std::is_sorted(n.rbegin(), n.rend()); }

private slots:
    void init()
    {
        // The copier and the grid both hold the old database, so they are released before m_banco
        // is replaced and the old database is destroyed.
        m_copia.reset();
        m_modelo.reset();
        m_banco = bancoDemo(m_dir.filePath(QStringLiteral("local%1.sqlite").arg(++m_teste)));
        m_modelo = std::make_unique<ModeloLancamentosRecentes>(*m_banco);
        // The grid is loaded before the copier is built on it.
        m_modelo->atualiza();
        m_copia = std::make_unique<CopiaLocalNoBanco>(*m_banco, m_modelo.get());
    }

    // A blank history and an empty congregation code are stored as "." and "0", an empty expense
    // amount as "0,00", and these values are written back into the fields.
    void newEntryGoesOnTopWithDefaults()
    {
        Caixa::Gravador gravador;
        const int antes = numeros().size();
        CamposLancamento c = campos(QString(), QStringLiteral("1234,5"));
        c.txtcodcong.clear();
        m_copia->GravaCopiaLocal(c, registro(1500));
        QCOMPARE(gravador.mostradas.size(), 0);
        // The highest number goes to row 0 without reloading the grid.
        QCOMPARE(m_modelo->numeroFicha(0), 1500);
        QCOMPARE(numeros().size(), antes + 1);
        QCOMPARE(celula(0, colunaHistorico), QStringLiteral("."));
        QCOMPARE(celula(0, colunaEntrada), QStringLiteral("R$ 1.234,50"));
        QVERIFY(decrescente(numeros()));
        // The window shows the defaults that were stored.
        QCOMPARE(c.txtNome, QStringLiteral("."));
        QCOMPARE(c.txtbairro, QStringLiteral("0,00"));
        QCOMPARE(c.txtcodcong, QStringLiteral("0"));
        QCOMPARE(c.txtn, QStringLiteral("1234,5"));
        // SetorDaCopia returns the stored sector for a known number and nullopt for one with no
        // local row.
        QCOMPARE(m_copia->SetorDaCopia(1500), std::optional<QString>(QStringLiteral("SETOR 1 - CENTRO")));
        QCOMPARE(m_copia->SetorDaCopia(987654), std::nullopt);
    }

    // A save settled a second time (its pending note survived a crash after
    // the first) must not count twice in the books.
    void newEntryWrittenTwiceKeepsOneRow()
    {
        Caixa::Gravador gravador;
        const int antes = numeros().size();
        CamposLancamento c = campos(QStringLiteral("Oferta"), QStringLiteral("10,00"));
        m_copia->GravaCopiaLocal(c, registro(1510));
        m_copia->GravaCopiaLocal(c, registro(1510));
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(numeros().size(), antes + 1);
        QCOMPARE(numeros().count(1510), 1);
    }

    void updateFindsTheRowByNumber()
    {
        Caixa::Gravador gravador;
        const QList<qint32> antes = numeros();
        const QString historicoTopo = celula(0, colunaHistorico);
        const int linha = linhaDe(1002);
        // The update must find row 1002 by number; the check below shows the top row's history is
        // untouched.
        QVERIFY(linha > 0); // not the top row: the grid's current row would be another entry
        CamposLancamento c = campos(QStringLiteral("Ofertas corrigidas"), QStringLiteral("2.200,00"));
        m_copia->AtualizaCopiaLocal(c, registro(1002));
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(numeros(), antes);
        QCOMPARE(celula(linha, colunaHistorico), QStringLiteral("Ofertas corrigidas"));
        QCOMPARE(celula(linha, colunaEntrada), QStringLiteral("R$ 2.200,00"));
        QCOMPARE(celula(0, colunaHistorico) == QStringLiteral("Ofertas corrigidas"), false);
    }

    void updateWithoutLocalRowAddsIt()
    {
        Caixa::Gravador gravador;
        const int antes = numeros().size();
        CamposLancamento c = campos(QStringLiteral("Lançado em outra estação"), QStringLiteral("10,00"));
        // No local row exists for 2000, so the update inserts it on top instead of failing.
        m_copia->AtualizaCopiaLocal(c, registro(2000));
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(m_modelo->numeroFicha(0), 2000);
        QCOMPARE(numeros().size(), antes + 1);
        QVERIFY(decrescente(numeros()));
    }

    void deleteRemovesOnlyThatEntry()
    {
        Caixa::Gravador gravador;
        QList<qint32> esperado = numeros();
        QVERIFY(esperado.removeOne(1002));
        m_copia->ExcluiCopiaLocal(1002);
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(numeros(), esperado);
        QVERIFY(decrescente(numeros()));
    }

    void failedWriteSaysServerHasItAndKeepsFields()
    {
        Caixa::Gravador gravador;
        const QList<qint32> antes = numeros();
        CamposLancamento c = campos(QStringLiteral("Mês errado"), QStringLiteral("50,00"));
        // Month 13 fails to parse; the message gives the number, the bad text and where to correct
        // it, and the fields keep what was typed.
        c.txtnascido = QStringLiteral("13/2024");
        m_copia->GravaCopiaLocal(c, registro(1600));
        QCOMPARE(gravador.mostradas.size(), 1);
        const Caixa::Mensagem& m = gravador.mostradas[0];
        QCOMPARE(m.titulo, QStringLiteral("Cópia Local"));
        QCOMPARE(m.icone, Caixa::Icone::Exclamacao);
        QVERIFY(m.texto.contains(u"O lançamento 1600 está salvo no servidor"_qs));
        QVERIFY(m.texto.contains(u"os relatórios do caixa leem"_qs));
        QVERIFY(m.texto.contains(u"\"Alterar Cadastro\""_qs));
        QVERIFY(m.texto.contains(u"13/2024"_qs));
        QCOMPARE(numeros(), antes);
        QCOMPARE(c.txtnascido, QStringLiteral("13/2024"));
        QCOMPARE(c.txtNome, QStringLiteral("Mês errado"));

        // The same for an update: the local row keeps what it had.
        const QString historico = celula(linhaDe(1002), colunaHistorico);
        m_copia->AtualizaCopiaLocal(c, registro(1002));
        QCOMPARE(gravador.mostradas.size(), 2);
        QVERIFY(gravador.mostradas[1].texto.contains(u"A alteração do lançamento 1002 está salva no servidor"_qs));
        // Reloads from the database so the check sees what is stored, not only the grid's cached
        // rows.
        m_modelo->atualiza();
        QCOMPARE(celula(linhaDe(1002), colunaHistorico), historico);
    }

    void fieldsAreReadIntoValues()
    {
        // The padded amount " 1.234,5 " reads as 1234.5, with dot for thousands and comma for
        // decimals; "03/2024" becomes the first of March.
        CamposLancamento c = campos(QStringLiteral("Oferta"), QStringLiteral(" 1.234,5 "));
        c.txtData = QStringLiteral("05/03/2024");
        c.txtnascido = QStringLiteral("03/2024");
        c.txtdataadmissao = QStringLiteral("__/__/____");
        c.txtvalidade.clear();
        c.txtbairro.clear();
        const LinhaCopiaLocal linha = CopiaLocalNoBanco::copiaDosCampos(c, 7);
        QCOMPARE(linha.numeroFicha, 7);
        QCOMPARE(linha.data, QDate(2024, 3, 5));
        QCOMPARE(linha.mesReferencia, QDate(2024, 3, 1));
        QVERIFY(!linha.dataLancamento.isValid()); // the empty mask is no date
        QVERIFY(!linha.dataConferencia.isValid());
        QCOMPARE(linha.entrada, 1234.5);
        QCOMPARE(linha.saida, 0.0); // an empty amount counts as 0
        // An empty check date is written back as the empty mask, and an empty expense amount as
        // "0,00".
        QCOMPARE(c.txtvalidade, QStringLiteral("__/__/____"));
        QCOMPARE(c.txtbairro, QStringLiteral("0,00"));
    }

    void badDateOrAmountWritesNothing_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        // Each row breaks one field with text that fails to parse, such as day 31 in February or
        // "12,3,4" with two commas.
        QTest::newRow("data") << u"data"_qs << u"31/02/2021"_qs << u"A data \"31/02/2021\" não é uma data válida"_qs;
        QTest::newRow("mês") << u"mes"_qs << u"13/2021"_qs
                             << u"O mês de referência \"13/2021\" não é um mês válido (mm/aaaa)"_qs;
        QTest::newRow("data de lançamento")
            << u"lancamento"_qs << u"32/01/2021"_qs << u"A data de lançamento \"32/01/2021\" não é uma data válida"_qs;
        QTest::newRow("valor") << u"entrada"_qs << u"12,3,4"_qs
                               << u"O valor de entrada \"12,3,4\" não é um valor válido"_qs;
        QTest::newRow("saída") << u"saida"_qs << u"abc"_qs << u"O valor de saída \"abc\" não é um valor válido"_qs;
    }

    void badDateOrAmountWritesNothing()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        Caixa::Gravador gravador;
        CamposLancamento c = campos(QStringLiteral("Com erro"), QStringLiteral("10,00"));
        // campo picks which field gets the bad value; the others keep campos' valid ones.
        if (campo == u"data"_qs)
            c.txtData = valor;
        else if (campo == u"mes"_qs)
            c.txtnascido = valor;
        else if (campo == u"lancamento"_qs)
            c.txtdataadmissao = valor;
        else if (campo == u"entrada"_qs)
            c.txtn = valor;
        else
            c.txtbairro = valor;
        const QList<qint32> antes = numeros();
        const QString historico = celula(linhaDe(1002), colunaHistorico);
        // Both calls fail on the same field, so exactly two messages with the same reason are
        // expected and neither row changes.
        m_copia->GravaCopiaLocal(c, registro(1700));
        m_copia->AtualizaCopiaLocal(c, registro(1002));
        QCOMPARE(gravador.mostradas.size(), 2);
        for (const Caixa::Mensagem& m : gravador.mostradas)
            QVERIFY2(m.texto.contains(mensagem), qPrintable(m.texto));
        m_modelo->atualiza();
        QCOMPARE(numeros(), antes);
        QCOMPARE(celula(linhaDe(1002), colunaHistorico), historico);
    }

    void failedDeleteKeepsTheRowAndSaysSo()
    {
        Caixa::Gravador gravador;
        // Another program holding the row: the database refuses the delete.
        m_banco->executa(QStringLiteral("teste"), QStringLiteral("CREATE TRIGGER segura BEFORE DELETE ON caixasetores "
                                                                 "BEGIN SELECT RAISE(ABORT, 'registro em uso'); END"));
        // The trigger makes the database abort the delete, so the row must stay and the message
        // say the server already deleted it.
        const QList<qint32> antes = numeros();
        m_copia->ExcluiCopiaLocal(1002);
        QCOMPARE(gravador.mostradas.size(), 1);
        QVERIFY(gravador.mostradas[0].texto.contains(u"O lançamento 1002 foi excluído no servidor"_qs));
        QCOMPARE(numeros(), antes);
    }
};

QTEST_GUILESS_MAIN(tst_CopiaLocalNoBanco)
#include "tst_CopiaLocalNoBanco.moc"
