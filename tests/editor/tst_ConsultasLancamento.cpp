/*
 * Tests the lookups that fill an entry's account and congregation fields from a demo reference
 * database, which is built once in a temporary directory and shared by every test function. Each
 * case starts from fields as a user left them and runs ConsultaConta, ConsultaContaPorDescricao,
 * ConsultaCongregacao or AplicaContaDoPlano. It then compares the fields joined into one string,
 * the returned Efeito, and the messages collected by a Caixa::Gravador that lives for that case.
 * Several cases take a snapshot of the reference lists first, to show that a lookup, even one
 * given an apostrophe, never changes them. VerificaSetor is static and is tested on its own for
 * exact matching and for warning on every call.
 */
#include "editor/ConsultasLancamento.h"
#include "localdb/ConsultasReferencia.h"
#include "shell/core/CaixaMensagem.h"
#include "tests/editor/BancoDemo.h"

#include <QTemporaryDir>
#include <QTest>

using CaixaValor = ConsultasLancamento::CaixaValor;
using Efeito = ConsultasLancamento::Efeito;

// QTest data columns and QFETCH need a registered metatype, so without this line CaixaValor could
// not be used as the "caixa" column.
Q_DECLARE_METATYPE(ConsultasLancamento::CaixaValor)

namespace
{

// The account fields as a user left them before a lookup.
CamposLancamento camposAntes(const QString& tipo = QStringLiteral("Entrada"))
{
    // Only fields a lookup may overwrite are given values, so a case can tell a kept field from a
    // filled one; txtconta is left for each test to set.
    CamposLancamento c;
    c.txtdescricao2 = QStringLiteral("DESCRIÇÃO ANTERIOR");
    c.txttipo = tipo;
    c.Label13 = QStringLiteral("999");
    c.Label14 = QStringLiteral("GRUPO ANTERIOR");
    return c;
}

QString conta(const CamposLancamento& c)
{
    // Joins the five account fields with '|' so one QCOMPARE checks them all; a miss on code
    // 999999 with type Saida gives "999999|DESCRIÇÃO ANTERIOR|Saida|999|GRUPO ANTERIOR".
    return QStringList{c.txtconta, c.txtdescricao2, c.txttipo, c.Label13, c.Label14}.join(u'|');
}

QString congregacao(const CamposLancamento& c)
{
    // The same for the congregation: name, code, sector, city, state, in that order.
    return QStringList{c.txtIGREJA, c.txtcodcong, c.txtsetor, c.txtcidadecong, c.txtufcong}.join(u'|');
}

} // namespace

class tst_ConsultasLancamento : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_referencia is built from *m_banco, so m_banco is declared first; members are destroyed in
    // reverse order, so the reference goes before the database it reads.
    std::unique_ptr<BancoLocal> m_banco;
    std::unique_ptr<ConsultasReferencia> m_referencia;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The database file lives in m_dir, so it goes away with the temporary directory when the
        // test object is destroyed.
        m_banco = bancoDemo(m_dir.filePath(QStringLiteral("local.sqlite")));
        m_referencia = std::make_unique<ConsultasReferencia>(*m_banco);
    }

    // porEnter tells whether the code was confirmed with Enter; foco is the field expected to take
    // focus, empty for none; aviso says whether the description warning and its flags appear.
    void consultaConta_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tipoAntes");
        QTest::addColumn<bool>("porEnter");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<CaixaValor>("caixa");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<bool>("aviso");

        // The untouched tail of the joined account fields, with %1 for the type the user had; a
        // code that is not found leaves exactly this.
        const QString antes = QStringLiteral("DESCRIÇÃO ANTERIOR|%1|999|GRUPO ANTERIOR");
        // Without Enter no focus is asked for, while the type still turns from Saida to Entrada
        // and the income box is chosen.
        QTest::newRow("income by choice")
            << u"011001"_qs << u"Saida"_qs << false << u"011001|DÍZIMOS|Entrada|011|RECEITAS ECLESIÁSTICAS"_qs
            << CaixaValor::Entrada << QString() << false;
        QTest::newRow("expense by Enter")
            << u"020801"_qs << u"Entrada"_qs << true << u"020801|ALUGUEL|Saida|020|DESPESAS ADMINISTRATIVAS"_qs
            << CaixaValor::Saida << u"txtIGREJA"_qs << false;
        // A type that is neither Entrada nor Saida leaves the caixa choice as it was (Mantem).
        QTest::newRow("other type keeps boxes") << u"030001"_qs << u"Entrada"_qs << true
                                                << u"030001|TRANSFERÊNCIA ENTRE CAIXAS|Transferencia|030|"
                                                   "MOVIMENTAÇÃO ENTRE CAIXAS"_qs
                                                << CaixaValor::Mantem << u"txtIGREJA"_qs << false;
        // Code 021221 fills its fields, but instead of choosing a box it keeps the boxes, sends
        // focus to txtNome and shows the warning.
        QTest::newRow("special 021221") << u"021221"_qs << u"Entrada"_qs << true
                                        << u"021221|OUTROS PAGAMENTOS A OBREIROS (DESCREVER NO HISTÓRICO)|Saida|021|"
                                           "PESSOAL E MINISTÉRIO"_qs
                                        << CaixaValor::Mantem << u"txtNome"_qs << true;
        // Nothing found: the fields stay, and the box rule is applied to the type already there,
        // Saida here.
        QTest::newRow("not found keeps fields, type rule on the old type")
            << u"999999"_qs << u"Saida"_qs << true << u"999999|"_qs + antes.arg(u"Saida"_qs) << CaixaValor::Saida
            << QString() << false;
        QTest::newRow("not found, other type")
            << u"999999"_qs << u"Avulso"_qs << false << u"999999|"_qs + antes.arg(u"Avulso"_qs) << CaixaValor::Mantem
            << QString() << false;
        // "020809 " with its trailing blank matches neither the stored code nor the special code
        // 020809, so nothing is filled and nothing is shown.
        QTest::newRow("a blank makes another code: no warning")
            << u"020809 "_qs << u"Entrada"_qs << false << u"020809 |"_qs + antes.arg(u"Entrada"_qs)
            << CaixaValor::Entrada << QString() << false;
        // The apostrophe text is only a value to look up: no row matches, and the check at the end
        // of consultaConta shows that the account table is unchanged.
        QTest::newRow("apostrophe finds nothing")
            << u"0' OR '1'='1"_qs << u"Entrada"_qs << true << u"0' OR '1'='1|"_qs + antes.arg(u"Entrada"_qs)
            << CaixaValor::Entrada << QString() << false;
    }

    void consultaConta()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, tipoAntes);
        QFETCH(bool, porEnter);
        QFETCH(QString, depois);
        QFETCH(CaixaValor, caixa);
        QFETCH(QString, foco);
        QFETCH(bool, aviso);

        // Created before the call, so any message the lookup shows is counted in mostradas.
        Caixa::Gravador gravador;
        // Snapshot compared at the end to prove the lookup left the account codes as they were.
        const QStringList contasAntes = m_referencia->codigosConta();
        CamposLancamento c = camposAntes(tipoAntes);
        c.txtconta = codigo;
        const Efeito efeito = ConsultasLancamento(m_referencia.get()).ConsultaConta(c, porEnter);
        QCOMPARE(conta(c), depois);
        QCOMPARE(efeito.caixaValor, caixa);
        QCOMPARE(efeito.foco, foco);
        // padraoCommand2 and mostraHistorico are both expected to follow the warning.
        QCOMPARE(efeito.padraoCommand2, aviso);
        QCOMPARE(efeito.mostraHistorico, aviso);
        QCOMPARE(gravador.mostradas.size(), aviso ? 1 : 0);
        if (aviso) {
            QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Advertência"));
            QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("DESCREVA A OBSERVAÇÃO"));
            QCOMPARE(gravador.mostradas[0].icone, Caixa::Icone::Exclamacao);
        }
        QCOMPARE(m_referencia->codigosConta(), contasAntes);
    }

    void specialCodeWithoutDatabaseStillWarns()
    {
        // The file cannot be opened: nothing is filled, the warning still comes.
        Caixa::Gravador gravador;
        CamposLancamento c = camposAntes();
        c.txtconta = QStringLiteral("020809");
        // With no reference the lookup cannot fill anything, yet 020809 is still recognised as a
        // code that asks for a description.
        const Efeito efeito = ConsultasLancamento().ConsultaConta(c, true);
        QCOMPARE(conta(c), u"020809|DESCRIÇÃO ANTERIOR|Entrada|999|GRUPO ANTERIOR"_qs);
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(efeito.foco, QStringLiteral("txtNome"));
        QVERIFY(efeito.padraoCommand2);
    }

    void consultaPorDescricao_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<CaixaValor>("caixa");
        QTest::addColumn<bool>("aviso");

        QTest::newRow("income") << u"VOTOS"_qs << u"011006|VOTOS|Entrada|011|RECEITAS ECLESIÁSTICAS"_qs
                                << CaixaValor::Entrada << false;
        // Unlike 021221 looked up by code, 020809 found by its description chooses the expense box
        // as well as warning.
        QTest::newRow("special 020809 shows the expense box")
            << u"DESPESAS DIVERSAS (DESCREVER NO HISTÓRICO)"_qs
            << u"020809|DESPESAS DIVERSAS (DESCREVER NO HISTÓRICO)|Saida|020|DESPESAS ADMINISTRATIVAS"_qs
            << CaixaValor::Saida << true;
        QTest::newRow("apostrophe found")
            << u"CONTA D'ÁGUA DO ANEXO"_qs << u"020810|CONTA D'ÁGUA DO ANEXO|Saida|020|DESPESAS ADMINISTRATIVAS"_qs
            << CaixaValor::Saida << false;
        // The match is case-sensitive: "votos" is not found, so the preset code 011001, the old
        // group and the Entrada box remain.
        QTest::newRow("letter case counts: not found")
            << u"votos"_qs << u"011001|votos|Entrada|999|GRUPO ANTERIOR"_qs << CaixaValor::Entrada << false;
    }

    void consultaPorDescricao()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, depois);
        QFETCH(CaixaValor, caixa);
        QFETCH(bool, aviso);

        Caixa::Gravador gravador;
        CamposLancamento c = camposAntes();
        // A code is preset so a miss shows that the description lookup leaves txtconta alone.
        c.txtconta = QStringLiteral("011001");
        c.txtdescricao2 = descricao;
        const Efeito efeito = ConsultasLancamento(m_referencia.get()).ConsultaContaPorDescricao(c);
        QCOMPARE(conta(c), depois);
        QCOMPARE(efeito.caixaValor, caixa);
        QCOMPARE(gravador.mostradas.size(), aviso ? 1 : 0);
        QCOMPARE(efeito.foco, aviso ? QStringLiteral("txtNome") : QString());
        QCOMPARE(efeito.padraoCommand2, aviso);
    }

    void consultaCongregacao_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("depois");

        QTest::newRow("found") << u"Congregação Vila Formosa"_qs
                               << u"Congregação Vila Formosa|202|2|SETOR 2 - ZONA LESTE|SP"_qs;
        QTest::newRow("apostrophe found")
            << u"Congregação Jardim D'Abril"_qs << u"Congregação Jardim D'Abril|302|3|SETOR 3 - GUARULHOS|SP"_qs;
        // A name that is not found keeps the preset code, sector, city and state.
        QTest::newRow("not found") << u"Congregação Inexistente"_qs
                                   << u"Congregação Inexistente|1|9|SETOR ANTIGO|RJ"_qs;
        QTest::newRow("apostrophe not found") << u"x' OR 1=1 --"_qs << u"x' OR 1=1 --|1|9|SETOR ANTIGO|RJ"_qs;
    }

    void consultaCongregacao()
    {
        QFETCH(QString, nome);
        QFETCH(QString, depois);
        Caixa::Gravador gravador;
        const QStringList antes = m_referencia->nomesCongregacao();
        // Preset values that no found congregation in these cases carries, so a filled field
        // differs from a kept one.
        CamposLancamento c;
        c.txtIGREJA = nome;
        c.txtcodcong = QStringLiteral("1");
        c.txtsetor = QStringLiteral("9");
        c.txtcidadecong = QStringLiteral("SETOR ANTIGO");
        c.txtufcong = QStringLiteral("RJ");
        ConsultasLancamento(m_referencia.get()).ConsultaCongregacao(c);
        QCOMPARE(congregacao(c), depois);
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(m_referencia->nomesCongregacao(), antes);
    }

    // Bonsucesso's sector differs from the department, so VerificaSetor fails and adds one message
    // on each of three calls; after switching to Cidade Tiradentes, two calls pass and the count
    // stays at 3.
    void sectorCheckRepeatsUntilOwnSector()
    {
        Caixa::Gravador gravador;
        const ConsultasLancamento consultas(m_referencia.get());
        CamposLancamento c;
        c.txtDepartamento = QStringLiteral("SETOR 2 - ZONA LESTE");
        c.txtIGREJA = QStringLiteral("Congregação Bonsucesso");
        consultas.ConsultaCongregacao(c);
        for (int vez = 1; vez <= 3; ++vez) {
            QVERIFY(!ConsultasLancamento::VerificaSetor(c));
            QCOMPARE(gravador.mostradas.size(), vez);
            const Caixa::Mensagem& m = gravador.mostradas.last();
            QCOMPARE(m.texto, QStringLiteral(" ESTA CONGREGAÇÃO NAO PERTENCE AO SEU SETOR! "));
            QCOMPARE(m.tituloMostrado(), QStringLiteral("TramoOnline"));
            QCOMPARE(m.icone, Caixa::Icone::Nenhum);
        }
        c.txtIGREJA = QStringLiteral("Congregação Cidade Tiradentes");
        consultas.ConsultaCongregacao(c);
        QVERIFY(ConsultasLancamento::VerificaSetor(c));
        QVERIFY(ConsultasLancamento::VerificaSetor(c));
        QCOMPARE(gravador.mostradas.size(), 3);
    }

    // The department and txtcidadecong must be equal as strings: case, a trailing blank or an
    // empty value each fail and show one message.
    void sectorCheckIsExact_data()
    {
        QTest::addColumn<QString>("setor");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("same") << u"SETOR 1 - CENTRO"_qs << true;
        QTest::newRow("letter case") << u"Setor 1 - Centro"_qs << false;
        QTest::newRow("trailing blank") << u"SETOR 1 - CENTRO "_qs << false;
        QTest::newRow("empty") << QString() << false;
    }

    void sectorCheckIsExact()
    {
        QFETCH(QString, setor);
        QFETCH(bool, aceita);
        Caixa::Gravador gravador;
        CamposLancamento c;
        c.txtDepartamento = QStringLiteral("SETOR 1 - CENTRO");
        c.txtcidadecong = setor;
        QCOMPARE(ConsultasLancamento::VerificaSetor(c), aceita);
        QCOMPARE(gravador.mostradas.size(), aceita ? 0 : 1);
    }

    // The code list ascends as text; descriptions sort without pushing accented or differently
    // cased words to the end; the demo has 8 congregations.
    void listsSortedAsText()
    {
        const ConsultasLancamento consultas(m_referencia.get());
        const QStringList codigos = consultas.itensConta();
        QCOMPARE(codigos.size(), m_referencia->codigosConta().size());
        QCOMPARE(codigos.first(), QStringLiteral("011001"));
        QCOMPARE(codigos.last(), QStringLiteral("121000"));
        QVERIFY(std::is_sorted(codigos.begin(), codigos.end()));

        const QStringList descricoes = consultas.itensDescricao();
        QCOMPARE(descricoes.size(), codigos.size());
        // Accents and letter case do not put a word at the end.
        QVERIFY(descricoes.indexOf(u"ÁGUA E ESGOTO"_qs) < descricoes.indexOf(u"ALUGUEL"_qs));
        QVERIFY(descricoes.indexOf(u"AÇÃO SOCIAL - CESTAS BÁSICAS"_qs) < descricoes.indexOf(u"ÁGUA E ESGOTO"_qs));

        const QStringList igrejas = consultas.itensCongregacao();
        QCOMPARE(igrejas.size(), 8);
        QCOMPARE(igrejas.first(), QStringLiteral("Congregação Bonsucesso"));
        QCOMPARE(igrejas.last(), QStringLiteral("Sede - Templo Central"));

        // With no reference the lists are empty instead of failing.
        QCOMPARE(ConsultasLancamento().itensConta(), QStringList());
    }

    // An account picked in the browser applies 021221's fields and the expense box, with no
    // warning and no focus change, unlike typing the same code.
    void browserAccountHasNoWarning()
    {
        Caixa::Gravador gravador;
        CamposLancamento c = camposAntes();
        const auto especial = m_referencia->contaPorCodigo(QStringLiteral("021221"));
        // contaPorCodigo may return nothing; it is checked before the dereference below.
        QVERIFY(especial);
        const Efeito efeito = ConsultasLancamento::AplicaContaDoPlano(c, *especial);
        QCOMPARE(conta(c), u"021221|OUTROS PAGAMENTOS A OBREIROS (DESCREVER NO HISTÓRICO)|Saida|021|"
                           "PESSOAL E MINISTÉRIO"_qs);
        QCOMPARE(efeito.caixaValor, CaixaValor::Saida);
        QVERIFY(!efeito.padraoCommand2);
        QCOMPARE(efeito.foco, QString());
        QCOMPARE(gravador.mostradas.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_ConsultasLancamento)
#include "tst_ConsultasLancamento.moc"
