/*
 * Loads the demo data from the CSV folder named by TESOURARIA_TEST_DATA into one temporary
 * database. The tests then check that reference lookups, every report selection and the
 * recent-entries model find something in it. All tests share the loaded database and run in
 * declaration order, and bancoComDadosRecusado relies on that database already holding data. The
 * last test copies the CSV files, spoils one field in caixasetores.csv, and expects the load to
 * fail with a message that names the field and its line, leaving the new database without rows.
 */
#include "localdb/BancoLocal.h"
#include "localdb/ConsultaRelatorio.h"
#include "localdb/ConsultasReferencia.h"
#include "localdb/DadosDemo.h"
#include "localdb/ModeloLancamentosRecentes.h"
#include "localdb/TabelasRelatorio.h"
#include "protocol/ErroAplicacao.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

const QString fonte = QStringLiteral("teste");

// Empty when the variable is not set; initTestCase fails on that before anything is loaded.
QString pastaDados()
{
    return qEnvironmentVariable("TESOURARIA_TEST_DATA");
}

} // namespace

class TstDadosDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;

private slots:
    void initTestCase()
    {
        QVERIFY(!pastaDados().isEmpty());
        // The loaded database serves every test and is released in cleanupTestCase.
        m_banco = std::make_unique<BancoLocal>(m_dir.filePath(QStringLiteral("demo.sqlite")));
        // The Resumo counts are checked only against lower bounds, so the demo files can grow
        // without breaking the test.
        const DadosDemo::Resumo r = DadosDemo::carrega(*m_banco, pastaDados());
        QVERIFY(r.contas >= 20);
        QVERIFY(r.congregacoes >= 6);
        QVERIFY(r.obreiros >= 3);
        QVERIFY(r.movimentosCaixa > 100);
        QVERIFY(r.pedidos > 0);
        QVERIFY(r.copiasLocais > 100);
    }
    void cleanupTestCase() { m_banco.reset(); }

    void contasEspeciaisEFamilias()
    {
        ConsultasReferencia c(*m_banco);
        // Both special codes must load as accounts of type Saida.
        for (const QString& especial : {u"021221"_qs, u"020809"_qs})
            QCOMPARE(c.contaPorCodigo(especial)->tipo, u"Saida"_qs);
        QStringList tipos;
        // An empty word with starts-with on the code lists every account.
        for (const ContaPlano& conta :
             c.pesquisaContas(ConsultasReferencia::Campo::Codigo, ConsultasReferencia::Modo::ComecaCom, {},
                              ConsultasReferencia::Campo::Codigo))
            tipos << conta.tipo;
        QVERIFY(tipos.contains(u"Entrada"_qs));
        QVERIFY(tipos.contains(u"Saida"_qs));
        // removeDuplicates returns how many entries it removed, so a result above 0 shows that at
        // least two accounts share a group.
        QVERIFY(c.gruposConta().removeDuplicates() > 0);
    }

    void cadaCongregacaoTemSeuLivro()
    {
        ConsultasReferencia ref(*m_banco);
        ConsultaRelatorio rel(*m_banco);
        // For each congregation, March 2021 must have rows by its cod2, by its sector, and in
        // caixa filtered by codent 1 together with its cod2; the text fields are turned into
        // numbers with toLongLong.
        for (const QString& nome : ref.nomesCongregacao()) {
            const Congregacao cong = *ref.congregacaoPorNome(nome);
            const SelecaoRelatorio diario{u"caixasetores"_qs,
                                          u"nascido"_qs,
                                          QDate(2021, 3, 1),
                                          QDate(2021, 3, 31),
                                          {{u"codcong"_qs, cong.cod2.toLongLong()}},
                                          {}};
            QVERIFY2(!rel.seleciona(diario).linhas.isEmpty(), qPrintable(nome));
            const SelecaoRelatorio setorial{u"caixasetores"_qs,
                                            u"nascido"_qs,
                                            QDate(2021, 3, 1),
                                            QDate(2021, 3, 31),
                                            {{u"setor"_qs, cong.setor.toLongLong()}},
                                            {}};
            QVERIFY(!rel.seleciona(setorial).linhas.isEmpty());
            const SelecaoRelatorio razao{u"caixa"_qs,
                                         u"data"_qs,
                                         QDate(2021, 3, 1),
                                         QDate(2021, 3, 31),
                                         {{u"codent"_qs, 1}, {u"codcong"_qs, cong.cod2.toLongLong()}},
                                         {}};
            QVERIFY(!rel.seleciona(razao).linhas.isEmpty());
        }
    }

    void todoRelatorioMostraAlgo()
    {
        ConsultaRelatorio rel(*m_banco);
        const QDate de(2021, 3, 1);
        const QDate ate(2021, 3, 31);
        // Table and field names are given in mixed case, such as CAIXAFREQUENTE and coNTANUM, and
        // must still be found. The PLANILHA selection has no date column and no range.
        const QList<SelecaoRelatorio> selecoes = {
            {u"caixa"_qs, u"data"_qs, de, ate, {{u"coNTANUM"_qs, 21101}}, {}},
            {u"caixa"_qs, u"data"_qs, de, ate, {{u"codgrupo"_qs, 20}}, {}},
            {u"caixa"_qs, u"data"_qs, de, ate, {{u"codent"_qs, 1}, {u"pago"_qs, 0}}, {}},
            {u"caixa"_qs, u"data"_qs, de, ate, {{u"codent"_qs, 1}, {u"pago"_qs, 1}}, {}},
            {u"CAIXAFREQUENTE"_qs, u"data"_qs, de, ate, {}, {}},
            {u"PLANILHA"_qs, {}, {}, {}, {{u"label12"_qs, 1100000008}}, {}},
            {u"pedido1"_qs, u"data"_qs, QDate(2021, 1, 1), QDate(2021, 6, 30), {{u"codstatus"_qs, 0}}, {}},
        };
        // The origin is printed on failure, so the empty selection can be told apart from the
        // others.
        for (const SelecaoRelatorio& s : selecoes)
            QVERIFY2(!rel.seleciona(s).linhas.isEmpty(), qPrintable(s.origem));
        // Each month from January to June 2021 must have income; value_or(0) makes a month with no
        // value fail the check as well.
        for (int mes = 1; mes <= 6; ++mes)
            QVERIFY(TabelasRelatorio(*m_banco).receitaDoMes(QDate(2021, mes, 1)).value_or(0) > 0);
        ModeloLancamentosRecentes modelo(*m_banco);
        modelo.atualiza();
        QVERIFY(modelo.rowCount() > 0);
    }

    void bancoComDadosRecusado()
    {
        // Loading again into the database that already holds the data must be refused.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, DadosDemo::carrega(*m_banco, pastaDados()));
        QTemporaryDir outro;
        BancoLocal novo(outro.filePath(QStringLiteral("novo.sqlite")));
        // A folder that does not exist must be refused too, and the fresh database must be left
        // without accounts.
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, DadosDemo::carrega(novo, outro.filePath(QStringLiteral("nada"))));
        QSqlQuery q = novo.executa(fonte, QStringLiteral("SELECT COUNT(*) FROM planocontas"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void campoInvalidoNaoGravaNada_data()
    {
        // lido is text found in caixasetores.csv, escrito replaces it, and mensagem lists
        // fragments the error must contain.
        QTest::addColumn<QByteArray>("lido");
        QTest::addColumn<QByteArray>("escrito");
        QTest::addColumn<QStringList>("mensagem");
        // 25:99 is not a valid time, and the message must quote it.
        QTest::newRow("momento do usuário") << QByteArray("20/01/2021 11:32:40") << QByteArray("20/01/2021 25:99")
                                            << QStringList{u"data do usuário"_qs, u"20/01/2021 25:99"_qs};
        QTest::newRow("valor de entrada") << QByteArray(";15.344,53;") << QByteArray(";15.344,5x;")
                                          << QStringList{u"O valor de entrada \"15.344,5x\" não é um valor válido"_qs};
        QTest::newRow("mês de referência")
            << QByteArray(";01/2021;20/01/2021;23/01/2021;") << QByteArray(";13/2021;20/01/2021;23/01/2021;")
            << QStringList{u"O mês de referência \"13/2021\" não é um mês válido (mm/aaaa)"_qs};
        // An opening quote with no closing one must be reported with the file name and line
        // number.
        QTest::newRow("aspas sem fim") << QByteArray(";15.344,53;") << QByteArray(";\"15.344,53;")
                                       << QStringList{u"caixasetores.csv, linha 2: as aspas abertas"_qs};
    }

    void campoInvalidoNaoGravaNada()
    {
        // Dates, amounts and the user's moment become values where the file
        // is read.
        QFETCH(QByteArray, lido);
        QFETCH(QByteArray, escrito);
        QFETCH(QStringList, mensagem);
        QTemporaryDir outro;
        const QString dados = outro.filePath(QStringLiteral("dados"));
        QVERIFY(QDir().mkpath(dados));
        // Every CSV is copied into a new folder. Only caixasetores.csv is changed, and every
        // occurrence of lido in it is replaced.
        for (const QString& nome : QDir(pastaDados()).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            QFile origem(QDir(pastaDados()).filePath(nome));
            QVERIFY(origem.open(QIODevice::ReadOnly));
            QByteArray conteudo = origem.readAll();
            if (nome == QLatin1String("caixasetores.csv")) {
                // The original text must be present; otherwise nothing would be spoiled and the
                // case would test nothing.
                QVERIFY(conteudo.contains(lido));
                conteudo.replace(lido, escrito);
            }
            QFile destino(QDir(dados).filePath(nome));
            QVERIFY(destino.open(QIODevice::WriteOnly));
            destino.write(conteudo);
        }
        BancoLocal novo(outro.filePath(QStringLiteral("novo.sqlite")));
        try {
            // Loading into a new database must throw.
            DadosDemo::carrega(novo, dados);
            QFAIL("aceitou um campo inválido");
        } catch (const ErroAplicacao& e) {
            for (const QString& parte : mensagem)
                QVERIFY2(e.description().contains(parte), qPrintable(e.description()));
            QVERIFY2(e.description().contains(u"linha 2:"_qs), qPrintable(e.description()));
        }
        QSqlQuery q = novo.executa(fonte, QStringLiteral("SELECT COUNT(*) FROM caixasetores"));
        QVERIFY(q.next());
        // caixasetores has no rows, so the failed load left nothing behind.
        QCOMPARE(q.value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstDadosDemo)
#include "tst_DadosDemo.moc"
