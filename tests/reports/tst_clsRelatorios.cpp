/*
 * Checks the plain-text cash report that clsRelatorios builds from clsAgenda records, and its
 * column helper AjustaColuna. Each test builds records through lancamento and runs
 * textoTotalPorIntervaloDeData or textoTotalDoDia. It then compares the whole text, or one of its
 * CRLF-separated lines, with text assembled from the same margin, ruler and header pieces. The
 * data-driven rows pin the widths of the five columns and show which overlong field is cut and
 * which is allowed to run on. Totals are checked both from Valor and from the income and expense
 * texts the editor fills.
 */
#include "reports/clsRelatorios.h"

#include "protocol/BrFormat.h"

#include <QFile>
#include <QTest>

namespace
{

// Seven spaces that open every non-blank line of the expected reports here: ruler, header, rows
// and total line.
const QString margem = QStringLiteral("       ");
// The ruler is 80 dashes, the sum of the header's column widths 12 + 20 + 8 + 30 + 10.
const QString regua = margem + QString(80, u'-');
// Column widths read off this header are Data 12, Departamento 20, N.Ficha 8, Nome 30 and Valor
// 10; every row in linhaDeLancamento_data is laid out on them.
const QString cabecalho =
    margem + QStringLiteral("Data        Departamento        N.Ficha Nome                          Valor     ");
// Lines are joined with CRLF and the last has no terminator, so split(crlf) yields exactly the
// number of lines.
const QString crlf = QStringLiteral("\r\n");

// Builds one entry in department 7 whose row prints Valor as the amount when the income and
// expense texts are left empty.
clsAgenda lancamento(qint32 numero, const QDate& data, const QString& historico, double valor,
                     const QString& departamento = QStringLiteral("SETOR 7 - VILA NOVA"))
{
    clsAgenda registro;
    registro.numeroFicha = numero;
    registro.Data = data;
    registro.nome = historico;
    registro.Valor = valor;
    registro.departamento.idDepartamento = 7;
    registro.departamento.dsDepartamento = departamento;
    return registro;
}

// The text of a report with the given rows and total line.
QString relatorio(const QStringList& linhas, const QString& total)
{
    // Four blank lines, ruler, header, ruler and one blank come before the rows; after them come a
    // blank, the ruler, the total and a closing ruler. That gives 12 lines with no rows, 14 with
    // two and 15 with three.
    QStringList todas{QString(), QString(), QString(), QString(), regua, cabecalho, regua, QString()};
    todas << linhas << QString() << regua << margem + total << regua;
    return todas.join(crlf);
}

} // namespace

class tst_clsRelatorios : public QObject
{
    Q_OBJECT

private slots:
    void exemploDeTresLancamentos();
    void linhaDeLancamento_data();
    void linhaDeLancamento();
    void totalNuncaCortado();
    void totalSomaEntradasMenosSaidas();
    void totalDoDia();
    void colecaoVazia();
    void entradaESaidaDoEditor_data();
    void entradaESaidaDoEditor();
    void AjustaColuna_data();
    void AjustaColuna();
};

void tst_clsRelatorios::exemploDeTresLancamentos()
{
    // FIXTURES_DIR is a string literal joined to the file name at compile time; the fixture holds
    // the expected report, read as UTF-8.
    QFile fixture(QStringLiteral(FIXTURES_DIR "/totais_tres_lancamentos.txt"));
    QVERIFY2(fixture.open(QIODevice::ReadOnly), qPrintable(fixture.errorString()));
    const QString esperado = QString::fromUtf8(fixture.readAll());

    const QList<clsAgenda> registros{
        lancamento(1532, QDate(2021, 5, 3), QStringLiteral("Oferta culto domingo"), 150.0),
        lancamento(1533, QDate(2021, 5, 4), QStringLiteral("Conta de energia eletrica de abril"), 89.9),
        lancamento(1540, QDate(2021, 5, 5), QStringLiteral("Dizimos"), 1234.5),
    };
    const QString texto = clsRelatorios::textoTotalPorIntervaloDeData(registros);
    QCOMPARE(texto, esperado);
    // The 12 fixed lines plus three rows.
    QCOMPARE(texto.split(crlf).size(), 15);
    // The text ends on the closing ruler, with no trailing CRLF.
    QVERIFY(texto.endsWith(regua));
}

void tst_clsRelatorios::linhaDeLancamento_data()
{
    QTest::addColumn<clsAgenda>("registro");
    QTest::addColumn<QString>("linha");

    const QDate dia(2021, 3, 14);
    const QString trinta = QStringLiteral("Oferta especial de missoes 123"); // 30 characters
    // Thirty characters is exactly the Nome column, so the history fills it with no padding.
    QTest::newRow("historico de 30 caracteres")
        << lancamento(1532, dia, trinta, 150.0)
        << margem + QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 1532    ") + trinta + QStringLiteral("150,00    ");
    // One character more than the column: the X is dropped and the row is the same as for 30
    // characters.
    QTest::newRow("historico de 31 caracteres perde o ultimo")
        << lancamento(1532, dia, trinta + u'X', 150.0)
        << margem + QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 1532    ") + trinta + QStringLiteral("150,00    ");
    // The department is cut to its 20 columns with no separating space, so the entry number 7
    // follows "JARDIM DA" directly.
    QTest::newRow("departamento longo cortado em 20")
        << lancamento(7, dia, QStringLiteral("Dizimos"), 10.0, QStringLiteral("SETOR 12 - JARDIM DAS FLORES"))
        << margem + QStringLiteral("14/03/2021  SETOR 12 - JARDIM DA7       Dizimos                       10,00     ");
    // 999.999,99 is ten characters, which fills the Valor column with no trailing padding.
    QTest::newRow("valor de 10 caracteres preenche a coluna")
        << lancamento(8, dia, QStringLiteral("Dizimos"), 999999.99)
        << margem + QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 8       Dizimos                       999.999,99");
    // A cut amount would print a wrong value: the last column runs on instead.
    QTest::newRow("valor de 1.000.000,00 inteiro")
        << lancamento(8, dia, QStringLiteral("Dizimos"), 1000000.0)
        << margem +
               QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 8       Dizimos                       1.000.000,00");
    // A cut number would name another entry: the history gives up the room.
    QTest::newRow("numero de 9 digitos inteiro")
        << lancamento(123456789, dia, trinta, 5.0)
        << margem + QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 123456789") + trinta.left(29) +
               QStringLiteral("5,00      ");
    // Eight digits is the N.Ficha width, so the history keeps all 30 characters; with nine, as in
    // the row above, the history drops to 29 and the row stays 80 columns wide.
    QTest::newRow("numero de 8 digitos cabe")
        << lancamento(12345678, dia, trinta, 5.0)
        << margem + QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 12345678") + trinta + QStringLiteral("5,00      ");
    // A negative amount keeps its minus sign and is padded like any other: "-12,30" plus four
    // spaces.
    QTest::newRow("valor negativo")
        << lancamento(9, dia, QStringLiteral("Estorno"), -12.3)
        << margem + QStringLiteral("14/03/2021  SETOR 7 - VILA NOVA 9       Estorno                       -12,30    ");
}

void tst_clsRelatorios::linhaDeLancamento()
{
    QFETCH(clsAgenda, registro);
    QFETCH(QString, linha);
    // With one record the total equals its Valor formatted by BrFormat::formatAmount, so each row
    // also checks the total line.
    const QString esperado = relatorio({linha}, QStringLiteral("Total: R$ ") + BrFormat::formatAmount(registro.Valor));
    QCOMPARE(clsRelatorios::textoTotalPorIntervaloDeData({registro}), esperado);
}

void tst_clsRelatorios::totalNuncaCortado()
{
    const QList<clsAgenda> registros{
        lancamento(1, QDate(2021, 1, 4), QStringLiteral("A"), 123456789.01),
        lancamento(2, QDate(2021, 1, 5), QStringLiteral("B"), 876543210.99),
    };
    const QStringList linhas = clsRelatorios::textoTotalPorIntervaloDeData(registros).split(crlf);
    QCOMPARE(linhas.at(linhas.size() - 2), margem + QStringLiteral("Total: R$ 1.000.000.000,00"));
}

void tst_clsRelatorios::totalSomaEntradasMenosSaidas()
{
    QList<clsAgenda> registros;
    // Income and expense texts in Brazilian format with Valor left at 0, so the total can only
    // come from these: 150,00 - 89,90 + 1.234,50 = 1.294,60.
    const QList<std::pair<QString, QString>> valores{{QStringLiteral("150,00"), QStringLiteral("0,00")},
                                                     {QStringLiteral("0,00"), QStringLiteral("89,90")},
                                                     {QStringLiteral("1.234,50"), QStringLiteral("0,00")}};
    for (const auto& [entrada, saida] : valores) {
        clsAgenda registro = lancamento(1, BrFormat::zeroDate(), QStringLiteral("A"), 0.0);
        registro.dataadmissao = QStringLiteral("04/05/2021");
        registro.n = entrada;
        registro.saida = saida;
        registros << registro;
    }
    const QStringList linhas = clsRelatorios::textoTotalPorIntervaloDeData(registros).split(crlf);
    QCOMPARE(linhas.at(linhas.size() - 2), margem + QStringLiteral("Total: R$ 1.294,60"));
}

void tst_clsRelatorios::totalDoDia()
{
    const QList<clsAgenda> registros{
        lancamento(10, QDate(2021, 5, 3), QStringLiteral("Oferta"), 0.1),
        lancamento(11, QDate(2021, 5, 3), QStringLiteral("Oferta"), 0.2),
    };
    const QString texto = clsRelatorios::textoTotalDoDia(registros);
    const QStringList linhas = texto.split(crlf);
    // Two rows give 14 lines; index 12 is the total and index 13 the closing ruler.
    QCOMPARE(linhas.size(), 14);
    // 0,1 + 0,2 is not exactly 0,3 as a double, yet the total prints 0,30.
    QCOMPARE(linhas.at(12), margem + QStringLiteral("Total do Dia: R$ 0,30"));
    // The same rows as the range report; only the label differs.
    QString comoIntervalo = clsRelatorios::textoTotalPorIntervaloDeData(registros);
    comoIntervalo.replace(QStringLiteral("Total: "), QStringLiteral("Total do Dia: "));
    QCOMPARE(texto, comoIntervalo);
}

// As the editor stores them: the income or expense as texts, Valor left at
// its default. The date is the record's, which the range selects by, not
// the posting date.
void tst_clsRelatorios::entradaESaidaDoEditor_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("valor");

    // Income passes through unchanged as the row's amount and the total.
    QTest::newRow("entrada") << QStringLiteral("1.234,50") << QStringLiteral("0,00") << QStringLiteral("1.234,50");
    // An expense with no income prints with a minus sign.
    QTest::newRow("saida negativa") << QStringLiteral("0,00") << QStringLiteral("89,90") << QStringLiteral("-89,90");
    // Spaces around the income are dropped, and an empty expense text counts as no expense.
    QTest::newRow("brancos em volta") << QStringLiteral(" 10,00 ") << QString() << QStringLiteral("10,00");
}

void tst_clsRelatorios::entradaESaidaDoEditor()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(QString, valor);

    clsAgenda registro = lancamento(1532, QDate(2021, 5, 3), QStringLiteral("Oferta"), 0.0);
    // A date far from Data; the row still shows 03/05/2021, taken from Data.
    registro.dataadmissao = QStringLiteral("31/12/2021");
    registro.n = entrada;
    registro.saida = saida;
    // The amount column is built with AjustaColuna itself, so this test also leans on the
    // AjustaColuna rows below.
    const QString esperado =
        relatorio({margem + QStringLiteral("03/05/2021  SETOR 7 - VILA NOVA 1532    Oferta                        ") +
                   clsRelatorios::AjustaColuna(valor, 10)},
                  QStringLiteral("Total: R$ ") + valor);
    QCOMPARE(clsRelatorios::textoTotalPorIntervaloDeData({registro}), esperado);
}

void tst_clsRelatorios::colecaoVazia()
{
    const QString texto = clsRelatorios::textoTotalPorIntervaloDeData({});
    // No records still gives the full frame of 12 lines and a zero total.
    QCOMPARE(texto, relatorio({}, QStringLiteral("Total: R$ 0,00")));
    QCOMPARE(texto.split(crlf).size(), 12);
}

void tst_clsRelatorios::AjustaColuna_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("esperado");

    // Shorter text is padded on the right with spaces up to the width.
    QTest::newRow("curto") << QStringLiteral("Data") << 12 << QStringLiteral("Data        ");
    QTest::newRow("exato") << QStringLiteral("12345678") << 8 << QStringLiteral("12345678");
    // Longer text is cut, keeping its first characters.
    QTest::newRow("longo") << QStringLiteral("123456789") << 8 << QStringLiteral("12345678");
    // A null string gives only spaces.
    QTest::newRow("vazio") << QString() << 3 << QStringLiteral("   ");
    // Width counts characters, so each accented letter takes one column: "Doação" is six.
    QTest::newRow("acentos") << QStringLiteral("Doação à igreja") << 6 << QStringLiteral("Doação");
    // A width of zero or below gives an empty string.
    QTest::newRow("largura zero") << QStringLiteral("abc") << 0 << QString();
    QTest::newRow("largura negativa") << QStringLiteral("abc") << -1 << QString();
}

void tst_clsRelatorios::AjustaColuna()
{
    QFETCH(QString, texto);
    QFETCH(int, largura);
    QFETCH(QString, esperado);
    // AjustaColuna takes a qint16, so the int from the data table is narrowed here.
    QCOMPARE(clsRelatorios::AjustaColuna(texto, static_cast<qint16>(largura)), esperado);
}

QTEST_GUILESS_MAIN(tst_clsRelatorios)
#include "tst_clsRelatorios.moc"
