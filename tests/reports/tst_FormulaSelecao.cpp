/*
 * Tests FormulaSelecao, which builds clause strings with periodo and igual and parses a selection
 * formula with interpreta. The accepted rows show the only shape it takes: clauses of
 * {tabela.campo} joined by "and", all on one table. The clauses are either one pair of >= and <=
 * bounds, written as Date(y,m,d) on a single date field, or = with a non-negative integer code.
 * interpreta returns the table, the date field, the two dates and the code pairs. The rejected
 * rows expect an ErroAplicacao whose description carries a reason, checked by substring.
 */
#include "protocol/ErroAplicacao.h"
#include "reports/FormulaSelecao.h"

#include <QTest>

class TstFormulaSelecao : public QObject
{
    Q_OBJECT

private slots:
    void montaPeriodoECodigo()
    {
        // Dates are written as Date(year,month,day) without zero padding, and the field keeps its
        // braces and its letter case.
        QCOMPARE(FormulaSelecao::periodo(u"caixa.data"_qs, QDate(2021, 3, 1), QDate(2021, 3, 31)),
                 u"{caixa.data} >= Date(2021,3,1) and {caixa.data} <= Date(2021,3,31)"_qs);
        QCOMPARE(FormulaSelecao::igual(u"caixa.coNTANUM"_qs, 21103), u"{caixa.coNTANUM} = 21103"_qs);
    }

    void aceitas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campoData");
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        // The expected equality pairs, written as campo=codigo and comma-joined in the order they
        // appear in the formula.
        QTest::addColumn<QString>("iguais"); // "campo=codigo,..."

        QTest::newRow("livro diario") << u"{caixasetores.nascido} >= Date(2021,3,1) and {caixasetores.nascido} <= "
                                         "Date(2021,3,31) and {caixasetores.codcong} = 7"_qs
                                      << u"caixasetores"_qs << u"nascido"_qs << QDate(2021, 3, 1) << QDate(2021, 3, 31)
                                      << u"codcong=7"_qs;
        // Keywords and Date are matched without regard to case, and blanks are optional around
        // operators and commas. The table and field names are kept as first written, CAIXA and
        // Data, even though the second bound spells them differently.
        QTest::newRow("letra e brancos") << u"  {CAIXA.Data}>=date( 2021 , 3 , 1 )AND {caixa.DATA} <=DATE(2021,3,31)"_qs
                                         << u"CAIXA"_qs << u"Data"_qs << QDate(2021, 3, 1) << QDate(2021, 3, 31)
                                         << QString();
        QTest::newRow("dois codigos") << u"{caixa.data} >= Date(2021,1,1) and {caixa.data} <= Date(2021,12,31) and "
                                         "{caixa.codent} = 1 and {caixa.pago} = 0"_qs
                                      << u"caixa"_qs << u"data"_qs << QDate(2021, 1, 1) << QDate(2021, 12, 31)
                                      << u"codent=1,pago=0"_qs;
        // With only equalities, the date field stays empty and both dates are null QDate values.
        QTest::newRow("so codigo") << u"{PLANILHA.label12} = 1100000008"_qs << u"PLANILHA"_qs << QString() << QDate()
                                   << QDate() << u"label12=1100000008"_qs;
        // A start after the end is kept as written, neither swapped nor refused.
        QTest::newRow("inicio depois do fim")
            << u"{caixa.data} >= Date(2021,3,31) and {caixa.data} <= Date(2021,3,1)"_qs << u"caixa"_qs << u"data"_qs
            << QDate(2021, 3, 31) << QDate(2021, 3, 1) << QString();
        // The bounds may come in either order; de is taken from the >= clause.
        QTest::newRow("fim antes do inicio na frase")
            << u"{caixa.data} <= Date(2021,3,31) and {caixa.data} >= Date(2021,3,1)"_qs << u"caixa"_qs << u"data"_qs
            << QDate(2021, 3, 1) << QDate(2021, 3, 31) << QString();
    }
    void aceitas()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tabela);
        QFETCH(QString, campoData);
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        QFETCH(QString, iguais);
        const FormulaSelecao::Selecao s = FormulaSelecao::interpreta(formula);
        QCOMPARE(s.tabela, tabela);
        // The table name fills both the result and its selection's origem.
        QCOMPARE(s.selecao.origem, tabela);
        QCOMPARE(s.selecao.campoData, campoData);
        QCOMPARE(s.selecao.de, de);
        QCOMPARE(s.selecao.ate, ate);
        QStringList lidos;
        for (const auto& [campo, codigo] : s.selecao.iguais)
            lidos << campo + u'=' + QString::number(codigo);
        // With no codes the joined list is empty, which QCOMPARE finds equal to the null QString
        // in those rows.
        QCOMPARE(lidos.join(u','), iguais);
    }

    void recusadas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("motivo");
        const QString p = u"{caixa.data} >= Date(2021,3,1) and {caixa.data} <= Date(2021,3,31)"_qs;
        QTest::newRow("vazia") << QString() << u"vazia"_qs;
        QTest::newRow("so brancos") << u"   "_qs << u"vazia"_qs;
        QTest::newRow("or") << p + u" or 1 = 1"_qs << u"\"and\""_qs;
        QTest::newRow("or entre condicoes") << u"{caixa.codcong} = 1 or {caixa.codcong} = 2"_qs << u"\"and\""_qs;
        // Anything after a code other than a following and-clause, here a semicolon, fails where
        // "and" is expected.
        QTest::newRow("sql no codigo") << p + u" and {caixa.codcong} = 7; DROP TABLE caixa"_qs << u"\"and\""_qs;
        QTest::newRow("texto no codigo") << p + u" and {caixa.codcong} = '7'"_qs << u"número inteiro"_qs;
        QTest::newRow("codigo negativo") << u"{caixa.codcong} = -7"_qs << u"número inteiro"_qs;
        // The 7 is read as the code, so the leftover ".5" fails at the "and" check rather than as
        // a non-integer.
        QTest::newRow("codigo decimal") << u"{caixa.codcong} = 7.5"_qs << u"\"and\""_qs;
        // A code too large to read as an integer is refused with its own reason.
        QTest::newRow("codigo enorme") << u"{caixa.codcong} = 99999999999999999999999"_qs << u"grande demais"_qs;
        QTest::newRow("aspas no campo") << u"{caixa.\"data\"} >= Date(2021,3,1)"_qs << u"nome"_qs;
        // A table name ends at the first character that cannot be part of a name, and a dot must
        // follow it.
        QTest::newRow("ponto e virgula no nome") << u"{caixa;DELETE.data} = 1"_qs << u"\".\""_qs;
        QTest::newRow("sem chaves") << u"caixa.codcong = 7"_qs << u"\"{\""_qs;
        QTest::newRow("chave aberta") << u"{caixa.codcong = 7"_qs << u"\"}\""_qs;
        QTest::newRow("sem tabela") << u"{codcong} = 7"_qs << u"\".\""_qs;
        // Names have only two parts: a second dot fails where the closing brace is expected, and
        // so does the accented letter in the next row.
        QTest::newRow("tres partes") << u"{main.caixa.codcong} = 7"_qs << u"\"}\""_qs;
        QTest::newRow("nome com acento") << u"{caixa.cód} = 7"_qs << u"\"}\""_qs;
        // Every clause must name the first clause's table, and the reason names that table, caixa.
        QTest::newRow("duas tabelas") << p + u" and {congregacao.cod2} = 7"_qs << u"tabela caixa"_qs;
        QTest::newRow("operador desconhecido") << u"{caixa.codcong} <> 7"_qs << u"\">=\""_qs;
        QTest::newRow("like") << u"{caixa.historico} like '%a%'"_qs << u"\">=\""_qs;
        // Dates are checked as calendar dates, so 30 February, month 13 and a five-digit year are
        // all refused.
        QTest::newRow("data invalida") << u"{caixa.data} >= Date(2021,2,30) and {caixa.data} <= Date(2021,3,31)"_qs
                                       << u"data válida"_qs;
        QTest::newRow("mes 13") << u"{caixa.data} >= Date(2021,13,1) and {caixa.data} <= Date(2021,3,31)"_qs
                                << u"data válida"_qs;
        QTest::newRow("ano enorme") << u"{caixa.data} >= Date(99999,1,1) and {caixa.data} <= Date(2021,3,31)"_qs
                                    << u"data válida"_qs;
        // Both bounds must be present, each once, on the same date field.
        QTest::newRow("so inicio") << u"{caixa.data} >= Date(2021,3,1)"_qs << u"início e do fim"_qs;
        QTest::newRow("limite repetido") << u"{caixa.data} >= Date(2021,3,1) and {caixa.data} >= Date(2021,3,2)"_qs
                                         << u"repete"_qs;
        QTest::newRow("dois campos de data")
            << u"{caixa.data} >= Date(2021,3,1) and {caixa.dataconf} <= Date(2021,3,31)"_qs << u"um campo"_qs;
        // The operator decides the kind of value: = takes an integer, while >= and <= take
        // Date(...).
        QTest::newRow("data como codigo") << u"{caixa.data} = Date(2021,3,1)"_qs << u"número inteiro"_qs;
        QTest::newRow("codigo como limite") << u"{caixa.codcong} >= 7"_qs << u"\"Date\""_qs;
        QTest::newRow("funcao") << u"{caixa.codcong} = abs(7)"_qs << u"número inteiro"_qs;
        QTest::newRow("comentario") << p + u" -- and {caixa.codcong} = 7"_qs << u"\"and\""_qs;
        // A newline is not taken as a blank before "and", unlike the spaces accepted in the rows
        // above.
        QTest::newRow("quebra de linha") << p + u"\nand {caixa.codcong} = 7"_qs << u"\"and\""_qs;
        QTest::newRow("and colado") << p + u" andx {caixa.codcong} = 7"_qs << u"\"and\""_qs;
        // A trailing "and" demands another clause that starts with "{".
        QTest::newRow("and no fim") << p + u" and"_qs << u"\"{\""_qs;
        QTest::newRow("parenteses") << u"({caixa.codcong} = 7)"_qs << u"\"{\""_qs;
    }
    void recusadas()
    {
        QFETCH(QString, formula);
        QFETCH(QString, motivo);
        try {
            FormulaSelecao::interpreta(formula);
            // QFAIL returns from the test, so reaching it means interpreta did not throw.
            QFAIL("a fórmula foi aceita");
        } catch (const ErroAplicacao& e) {
            // Every refusal is reported with this source and a fixed prefix, with the row's reason
            // somewhere after the prefix.
            QCOMPARE(e.source(), u"FormulaSelecao"_qs);
            QVERIFY2(e.description().startsWith(u"A fórmula de seleção não é aceita: "_qs),
                     qPrintable(e.description()));
            QVERIFY2(e.description().contains(motivo), qPrintable(e.description()));
        }
    }
};

QTEST_GUILESS_MAIN(TstFormulaSelecao)
#include "tst_FormulaSelecao.moc"
