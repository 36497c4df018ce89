/*
 * Table-driven unit tests for the static FiltroLocalizar helpers: date-range validation, building
 * a clsFiltroBusca from the four text fields plus a department id, formatting a result row, and
 * refusing names that cannot be sent. Each *_data function fills rows that the matching test
 * fetches by column name. RecusaNome is checked through a Caixa::Gravador, whose mostradas list
 * records each message box shown while it exists.
 */
#include "search/FiltroLocalizar.h"
#include "shell/core/CaixaMensagem.h"

#include <QTest>

class tst_FiltroLocalizar : public QObject
{
    Q_OBJECT

private slots:
    void ValidaFiltro_data();
    void ValidaFiltro();
    void MontaFiltro_data();
    void MontaFiltro();
    void FormataLinhaResultado();
    void RecusaNome_data();
    void RecusaNome();
};

void tst_FiltroLocalizar::ValidaFiltro_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final_");
    QTest::addColumn<QString>("erroInicial");
    QTest::addColumn<QString>("erroFinal");

    // Two distinct messages: one for a date that does not parse, one for a bad or incomplete
    // range.
    const QString invalida = QStringLiteral("Valor de data inválido");
    const QString intervalo = QStringLiteral("Intervalo Inválido");
    QTest::newRow("ambas vazias") << QString() << QString() << QString() << QString();
    QTest::newRow("um dia") << QStringLiteral("01/03/2021") << QStringLiteral("01/03/2021") << QString() << QString();
    QTest::newRow("intervalo") << QStringLiteral("01/03/2021") << QStringLiteral("31/03/2021") << QString()
                               << QString();
    // When the range itself is wrong, both fields carry the range message.
    QTest::newRow("inicial depois da final")
        << QStringLiteral("02/03/2021") << QStringLiteral("01/03/2021") << intervalo << intervalo;
    // A lone date at either end counts as an incomplete range and flags both fields.
    QTest::newRow("so a inicial") << QStringLiteral("01/03/2021") << QString() << intervalo << intervalo;
    QTest::newRow("so a final") << QString() << QStringLiteral("01/03/2021") << intervalo << intervalo;
    // An invalid date flags only its own field; the other stays empty, so no range error is added
    // on top.
    QTest::newRow("inicial invalida") << QStringLiteral("31/02/2021") << QStringLiteral("01/03/2021") << invalida
                                      << QString();
    QTest::newRow("final invalida") << QStringLiteral("01/03/2021") << QStringLiteral("abc") << QString() << invalida;
    // 2021 is not a leap year, so 29/02 fails to parse; the empty final date is then not reported
    // as a range error.
    QTest::newRow("invalida e a outra vazia") << QStringLiteral("29/02/2021") << QString() << invalida << QString();
    // Year 0000 is refused as an invalid date.
    QTest::newRow("ano zero") << QStringLiteral("01/01/0000") << QStringLiteral("01/01/2021") << invalida << QString();
    QTest::newRow("29 de fevereiro bissexto")
        << QStringLiteral("29/02/2024") << QStringLiteral("01/03/2024") << QString() << QString();
}

void tst_FiltroLocalizar::ValidaFiltro()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final_);
    QFETCH(QString, erroInicial);
    QFETCH(QString, erroFinal);
    // The braced inputs are number, name, initial date and final date, in the order MontaFiltro's
    // call also uses; only dates vary here, so the number error must stay empty.
    const ErrosFiltro erros = FiltroLocalizar::ValidaFiltro({QString(), QString(), inicial, final_});
    QCOMPARE(erros.dataInicial, erroInicial);
    QCOMPARE(erros.dataFinal, erroFinal);
    QCOMPARE(erros.numeroFicha, QString());
}

void tst_FiltroLocalizar::MontaFiltro_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<int>("numeroFicha");
    QTest::addColumn<QString>("erro");

    const QString soAlgarismos = QStringLiteral("Número inválido: use só algarismos");
    // An empty number is accepted and becomes 0.
    QTest::newRow("vazio") << QString() << true << 0 << QString();
    QTest::newRow("numero") << QStringLiteral("1532") << true << 1532 << QString();
    // 2147483647 is the largest value a signed 32-bit int holds and is accepted; one more is
    // refused with the size message.
    QTest::newRow("maior de 32 bits") << QStringLiteral("2147483647") << true << 2147483647 << QString();
    QTest::newRow("alem de 32 bits") << QStringLiteral("2147483648") << false << 0
                                     << QStringLiteral("Número grande demais: o maior é 2.147.483.647");
    QTest::newRow("letras") << QStringLiteral("12a") << false << 0 << soAlgarismos;
    QTest::newRow("decimal") << QStringLiteral("1,5") << false << 0 << soAlgarismos;
    // Blanks are not trimmed to an empty field; they fail as non-digits.
    QTest::newRow("so brancos") << QStringLiteral("  ") << false << 0 << soAlgarismos;
}

void tst_FiltroLocalizar::MontaFiltro()
{
    QFETCH(QString, numero);
    QFETCH(bool, aceito);
    QFETCH(int, numeroFicha);

    ErrosFiltro erros;
    // The 7 is the department id, expected back in departamento.idDepartamento; erros receives the
    // per-field messages.
    const std::optional<clsFiltroBusca> filtro = FiltroLocalizar::MontaFiltro(
        {numero, QStringLiteral("Oferta"), QStringLiteral("01/03/2021"), QStringLiteral("31/03/2021")}, 7, &erros);
    QCOMPARE(filtro.has_value(), aceito);
    // QTEST compares with the "erro" column, which is empty for accepted rows.
    QTEST(erros.numeroFicha, "erro");
    if (!filtro)
        return;
    QCOMPARE(filtro->numeroFicha, numeroFicha);
    QCOMPARE(filtro->nome, QStringLiteral("Oferta"));
    QCOMPARE(filtro->dataInicial, QDate(2021, 3, 1));
    QCOMPARE(filtro->dataFinal, QDate(2021, 3, 31));
    QCOMPARE(filtro->departamento.idDepartamento, 7);
}

void tst_FiltroLocalizar::FormataLinhaResultado()
{
    clsAgenda registro;
    registro.numeroFicha = 1532;
    registro.Data = QDate(2021, 3, 14);
    registro.nome = QStringLiteral("Oferta culto domingo");
    QCOMPARE(FiltroLocalizar::FormataLinhaResultado(registro),
             QStringLiteral("1532\t14/03/2021\tOferta culto domingo"));
}

void tst_FiltroLocalizar::RecusaNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("recusado");
    // A name containing | or @@@ is refused, as is one with a character outside Windows-1252;
    // accented Latin letters inside that code page pass.
    QTest::newRow("pipe") << QStringLiteral("ana|maria") << true;
    QTest::newRow("record separator") << QStringLiteral("ana@@@maria") << true;
    QTest::newRow("outside cp1252") << QStringLiteral("Ofertas ✓") << true;
    QTest::newRow("accented name") << QStringLiteral("João D'Ávila") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_FiltroLocalizar::RecusaNome()
{
    QFETCH(QString, nome);
    QFETCH(bool, recusado);
    // Created before the call so it records any box RecusaNome shows: exactly one on refusal, none
    // on acceptance.
    Caixa::Gravador gravador;
    QCOMPARE(FiltroLocalizar::RecusaNome(nome, QStringLiteral("Nome")), recusado);
    QCOMPARE(gravador.mostradas.size(), recusado ? 1 : 0);
    if (recusado) {
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Texto inválido"));
        QCOMPARE(gravador.mostradas[0].icone, Caixa::Icone::Exclamacao);
        // The message must quote the field label passed as the second argument.
        QVERIFY2(gravador.mostradas[0].texto.contains(QLatin1String("\"Nome\"")),
                 qPrintable(gravador.mostradas[0].texto));
    }
}

// No widgets are shown, so a GUI-less application suffices.
QTEST_GUILESS_MAIN(tst_FiltroLocalizar)
#include "tst_FiltroLocalizar.moc"
