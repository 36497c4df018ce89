/*
 * Checks the report command table in ComandosRelatorio: each control maps to one report, and
 * prepara turns two typed dates and the chosen codes into a selection formula, or into a warning
 * naming the field to focus. One set of data rows pairs each control with the exact formula
 * expected for the fixed choices from todas; another set leaves one value missing or malformed and
 * expects a warning and no formula. Built formulas are also parsed back with FormulaSelecao.
 */
#include "reports/ComandosRelatorio.h"
#include "reports/FormulaSelecao.h"

#include <QTest>

using namespace ComandosRelatorio;

// Lets Foco be used as a QTest data column.
Q_DECLARE_METATYPE(ComandosRelatorio::Foco)

namespace
{

// One numeric code for every choice, so any report passes its checks. Codes lose leading zeros in
// formulas, as the account 021103 becomes 21103.
Escolhas todas()
{
    Escolhas e;
    e.congregacao = u"7"_qs;
    e.setor = u"3"_qs;
    e.conta = u"021103"_qs;
    e.grupo = u"21"_qs;
    e.obreiro = u"45"_qs;
    e.entidade = u"1"_qs;
    return e;
}

} // namespace

class TstComandosRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void formulaDeCadaRelatorio_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QString>("formula");
        // The expected range for 01/03/21 to 31/03/21, both ends inclusive, with year 21 read as
        // 2021.
        auto periodo = [](const QString& campo) {
            return u"{%1} >= Date(2021,3,1) and {%1} <= Date(2021,3,31)"_qs.arg(campo);
        };
        QTest::newRow("Livro Diário") << u"Command1"_qs << u"Pagar2"_qs
                                      << periodo(u"caixasetores.nascido"_qs) + u" and {caixasetores.codcong} = 7"_qs;
        QTest::newRow("Livro Setorial") << u"Command8"_qs << u"relanaliticoCONG"_qs
                                        << periodo(u"caixaSETORES.nascido"_qs) + u" and {caixaSETORES.setor} = 3"_qs;
        QTest::newRow("Razão Sintético") << u"Command2"_qs << u"relsintetico"_qs
                                         << periodo(u"caixa.data"_qs) + u" and {caixa.codcong} = 7"_qs;
        QTest::newRow("Razão Analítico") << u"Command3"_qs << u"relanalitico"_qs
                                         << periodo(u"caixa.data"_qs) +
                                                u" and {caixa.codent} = 1 and {caixa.codcong} = 7"_qs;
        QTest::newRow("por Conta") << u"Command4"_qs << u"relconta"_qs
                                   << periodo(u"caixa.data"_qs) + u" and {caixa.coNTANUM} = 21103"_qs;
        QTest::newRow("por Grupo") << u"Command5"_qs << u"relcontagrupo"_qs
                                   << periodo(u"caixa.data"_qs) + u" and {caixa.codgrupo} = 21"_qs;
        QTest::newRow("BALANCETE ENTIDADE")
            << u"Command6"_qs << u"relbalancete"_qs << periodo(u"caixa.data"_qs) + u" and {caixa.codent} = 1"_qs;
        QTest::newRow("BALANCETE RESUMO")
            << u"Command10"_qs << u"relbalanceteresumo"_qs << periodo(u"caixa.data"_qs) + u" and {caixa.codent} = 1"_qs;
        QTest::newRow("ENTRADAS - ENC") << u"Command20"_qs << u"relbalanceteENT"_qs
                                        << periodo(u"caixa.data"_qs) +
                                               u" and {caixa.codent} = 1 and {caixa.pago} = 0"_qs;
        QTest::newRow("SAIDAS - ENC") << u"Command21"_qs << u"relbalanceteSAI"_qs
                                      << periodo(u"caixa.data"_qs) + u" and {caixa.codent} = 1 and {caixa.pago} = 1"_qs;
        // These reports take no choice code, and the worker-cost sheet below has no date range at
        // all.
        QTest::newRow("Gerar Folha") << u"Command9"_qs << u"relcontafolha"_qs << periodo(u"CAIXAFREQUENTE.data"_qs);
        QTest::newRow("PLANILHA CUSTO OBREIROS")
            << u"Command12"_qs << u"RELPLANILHAOBR"_qs << u"{PLANILHA.label12} = 1100000045"_qs;
        QTest::newRow("Tela - Sintético")
            << u"Option2"_qs << u"sintetico"_qs << periodo(u"caixa.data"_qs) + u" and {caixa.pago} = 0"_qs;
        QTest::newRow("Pedidos em Aberto")
            << u"Option3"_qs << u"pedidoaberto"_qs << periodo(u"pedido1.data"_qs) + u" and {pedido1.codstatus} = 0"_qs;
        QTest::newRow("Imprimir") << u"cmdareceberdireto"_qs << u"Pagar2direto"_qs
                                  << periodo(u"caixa.data"_qs) + u" and {caixa.pago} = 0"_qs;
        QTest::newRow("Contas pagas") << u"cmdpago"_qs << u"Pagar3"_qs
                                      << periodo(u"Pagar_1.vencimentorel"_qs) + u" and {Pagar_1.pago} = 1"_qs;
        QTest::newRow("Contas a pagar") << u"cmdimprimir"_qs << u"crimpressao"_qs << periodo(u"pagar.vencimentorel"_qs);
    }
    void formulaDeCadaRelatorio()
    {
        QFETCH(QString, controle);
        QFETCH(QString, relatorio);
        QFETCH(QString, formula);
        const Comando* c = porControle(controle);
        QVERIFY(c);
        QCOMPARE(c->relatorio, relatorio);
        // The lowercase name finds the same entry, so lookup by report name ignores case.
        QCOMPARE(porRelatorio(relatorio.toLower()), c);
        const Preparo p = prepara(*c, u"01/03/21"_qs, u"31/03/21"_qs, todas());
        QVERIFY2(p.pronto, qPrintable(p.aviso));
        QCOMPARE(p.formula, formula);
        QCOMPARE(p.de, QDate(2021, 3, 1));
        QCOMPARE(p.ate, QDate(2021, 3, 31));
        // What the window builds, the engine reads back.
        QVERIFY(!FormulaSelecao::interpreta(p.formula).tabela.isEmpty());
    }

    void cadaRelatorioUmaVez()
    {
        QStringList nomes;
        for (const Comando& c : comandos())
            nomes << c.relatorio;
        // The 17 data rows above cover every command; removeDuplicates returning 0 shows no report
        // is listed twice.
        QCOMPARE(nomes.size(), 17);
        QCOMPARE(nomes.removeDuplicates(), 0);
        QVERIFY(!porControle(u"Command99"_qs));
        QVERIFY(!porRelatorio(u"inexistente"_qs));
    }

    void avisos_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        // Either a field name, which is left empty, or "field=value", which gives the field that
        // value.
        QTest::addColumn<QString>("vazio"); // the choice left empty
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<Foco>("foco");
        // A start date of only spaces counts as missing.
        QTest::newRow("sem inicio") << u"Command1"_qs << QString() << u"31/03/21"_qs << QString()
                                    << u"Digite a data inicial."_qs << Foco::DataInicial;
        QTest::newRow("inicio em branco") << u"Command1"_qs << u"  "_qs << QString() << QString()
                                          << u"Digite a data inicial."_qs << Foco::DataInicial;
        QTest::newRow("sem fim") << u"Command1"_qs << u"01/03/21"_qs << QString() << QString()
                                 << u"Digite a data final."_qs << Foco::DataFinal;
        QTest::newRow("diario sem congregacao")
            << u"Command1"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"congregacao"_qs
            << u"Selecione uma Congregação."_qs << Foco::Congregacao;
        QTest::newRow("setorial sem congregacao")
            << u"Command8"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"congregacao"_qs
            << u"Selecione uma Congregação."_qs << Foco::Congregacao;
        QTest::newRow("analitico sem ponto") << u"Command3"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"congregacao"_qs
                                             << u"Selecione uma Congregação"_qs << Foco::Congregacao;
        QTest::newRow("sem conta") << u"Command4"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"conta"_qs
                                   << u"Selecione uma CONTA."_qs << Foco::Conta;
        QTest::newRow("sem grupo") << u"Command5"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"grupo"_qs
                                   << u"Selecione um GRUPO."_qs << Foco::Grupo;
        QTest::newRow("sem obreiro") << u"Command12"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"obreiro"_qs
                                     << u"Selecione um Obreiro"_qs << Foco::Obreiro;
        // Dates are checked before choices: with both the end date and the worker missing, the
        // date warning wins.
        QTest::newRow("datas antes da escolha") << u"Command12"_qs << u"01/03/21"_qs << QString() << u"obreiro"_qs
                                                << u"Digite a data final."_qs << Foco::DataFinal;
        // Day 32 and a date without a year are both rejected as invalid.
        QTest::newRow("inicio nao e data") << u"Command6"_qs << u"32/03/21"_qs << u"31/03/21"_qs << QString()
                                           << u"Digite uma data válida."_qs << Foco::DataInicial;
        QTest::newRow("fim nao e data") << u"Command6"_qs << u"01/03/21"_qs << u"31/3"_qs << QString()
                                        << u"Digite uma data válida."_qs << Foco::DataFinal;
        // A code that is not a number is refused and quoted in the warning. The entity has no
        // field to focus.
        QTest::newRow("codigo nao numerico")
            << u"Command1"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"congregacao=7 or 1=1"_qs
            << u"O código \"7 or 1=1\" não é numérico; o relatório não foi emitido."_qs << Foco::Congregacao;
        QTest::newRow("entidade nao numerica")
            << u"Command6"_qs << u"01/03/21"_qs << u"31/03/21"_qs << u"entidade=A1"_qs
            << u"O código \"A1\" não é numérico; o relatório não foi emitido."_qs << Foco::Nenhum;
    }
    void avisos()
    {
        QFETCH(QString, controle);
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, vazio);
        QFETCH(QString, aviso);
        QFETCH(Foco, foco);
        Escolhas e = todas();
        // section from field 1 to the end keeps later '=' signs: "congregacao=7 or 1=1" gives the
        // value "7 or 1=1", while a bare "conta" gives an empty value.
        const QString valor = vazio.section(u'=', 1);
        const QString campo = vazio.section(u'=', 0, 0);
        if (campo == u"congregacao")
            e.congregacao = valor;
        else if (campo == u"conta")
            e.conta = valor;
        else if (campo == u"grupo")
            e.grupo = valor;
        else if (campo == u"obreiro")
            e.obreiro = valor;
        else if (campo == u"entidade")
            e.entidade = valor;
        // Every control in these rows is one that formulaDeCadaRelatorio finds, so the dereference
        // has a command to use.
        const Preparo p = prepara(*porControle(controle), de, ate, e);
        QVERIFY(!p.pronto);
        QCOMPARE(p.aviso, aviso);
        QCOMPARE(p.foco, foco);
        // A failed preparation never carries a partial formula.
        QVERIFY(p.formula.isEmpty());
    }

    void setorialSelecionaPeloSetor()
    {
        Escolhas e = todas();
        // With the congregation valid and the sector empty, the empty sector code fails the
        // numeric check.
        e.setor = QString();
        // The sector book checks the congregation, then needs its sector code.
        const Preparo p = prepara(*porControle(u"Command8"_qs), u"01/03/21"_qs, u"31/03/21"_qs, e);
        QVERIFY(!p.pronto);
        QVERIFY(p.aviso.contains(u"não é numérico"_qs));
    }

    void inicioDepoisDoFimRoda()
    {
        // A start after the end is still accepted, and the formula keeps the dates as typed, 31
        // March first.
        const Preparo p = prepara(*porControle(u"Command1"_qs), u"31/03/21"_qs, u"01/03/21"_qs, todas());
        QVERIFY(p.pronto);
        QVERIFY(p.formula.startsWith(u"{caixasetores.nascido} >= Date(2021,3,31) and "_qs));
    }
};

// No QApplication is needed, since only the command table and formulas are tested.
QTEST_GUILESS_MAIN(TstComandosRelatorio)
#include "tst_ComandosRelatorio.moc"
