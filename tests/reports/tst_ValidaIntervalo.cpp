/*
 * A table-driven test for ValidaIntervalo, which turns two date texts into an IntervaloRelatorio
 * with a valid flag, one error message per field and the two parsed dates. The rows cover empty,
 * malformed and reversed fields, turns of the year and century, and mixed two- and four-digit
 * years.
 */
#include "reports/IntervaloRelatorio.h"

#include <QTest>

class tst_ValidaIntervalo : public QObject
{
    Q_OBJECT

private slots:
    void ValidaIntervalo_data();
    void ValidaIntervalo();
};

void tst_ValidaIntervalo::ValidaIntervalo_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final_");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("erroInicial");
    QTest::addColumn<QString>("erroFinal");
    QTest::addColumn<QDate>("dataInicial");
    QTest::addColumn<QDate>("dataFinal");

    // Three messages: one for an empty field, one for a date that does not parse, and one for an
    // end date before the start date.
    const QString obrigatorio = QStringLiteral("Campo obrigatório");
    const QString invalida = QStringLiteral("Valor de data inválido");
    const QString intervalo = QStringLiteral("Intervalo Inválido");
    const QString d1 = QStringLiteral("01/03/2021");
    const QString d2 = QStringLiteral("02/03/2021");
    QTest::newRow("intervalo") << d1 << d2 << true << QString() << QString() << QDate(2021, 3, 1) << QDate(2021, 3, 2);
    QTest::newRow("um dia") << d1 << d1 << true << QString() << QString() << QDate(2021, 3, 1) << QDate(2021, 3, 1);
    // A reversed range puts the same message on both fields and leaves the dates null.
    QTest::newRow("invertido") << d2 << d1 << false << intervalo << intervalo << QDate() << QDate();
    QTest::newRow("ambas vazias") << QString() << QString() << false << obrigatorio << obrigatorio << QDate()
                                  << QDate();
    // Each field is judged on its own: the valid start date gets no error, even though the range
    // as a whole is invalid.
    QTest::newRow("final vazia") << d1 << QString() << false << QString() << obrigatorio << QDate() << QDate();
    QTest::newRow("inicial invalida") << QStringLiteral("30/02/2021") << d1 << false << invalida << QString() << QDate()
                                      << QDate();
    // "1/3/2021" is rejected here, though TextosPeriodo::leData accepts single-digit days and
    // months.
    QTest::newRow("vazia e invalida") << QString() << QStringLiteral("1/3/2021") << false << obrigatorio << invalida
                                      << QDate() << QDate();
    // "//" is not empty, so it counts as a malformed date, not a missing one.
    QTest::newRow("so barras") << QStringLiteral("//") << d1 << false << invalida << QString() << QDate() << QDate();
    QTest::newRow("virada de ano") << QStringLiteral("31/12/2020") << QStringLiteral("01/01/2021") << true << QString()
                                   << QString() << QDate(2020, 12, 31) << QDate(2021, 1, 1);
    // The report asks for the years meant, not years 21 and 99.
    QTest::newRow("ano com dois digitos") << QStringLiteral("15/06/21") << QStringLiteral("30/06/21") << true
                                          << QString() << QString() << QDate(2021, 6, 15) << QDate(2021, 6, 30);
    // Two-digit years map to the years meant across the century: 99 is read as 1999 and 00 as
    // 2000.
    QTest::newRow("dois digitos, virada de seculo")
        << QStringLiteral("31/12/99") << QStringLiteral("01/01/00") << true << QString() << QString()
        << QDate(1999, 12, 31) << QDate(2000, 1, 1);
    QTest::newRow("dois e quatro digitos") << QStringLiteral("01/06/2021") << QStringLiteral("30/06/21") << true
                                           << QString() << QString() << QDate(2021, 6, 1) << QDate(2021, 6, 30);
    // Written with four digits, a year below 100 is rejected and not taken as that early year.
    QTest::newRow("ano abaixo de 100") << QStringLiteral("15/06/0021") << d1 << false << invalida << QString()
                                       << QDate() << QDate();
}

void tst_ValidaIntervalo::ValidaIntervalo()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final_);
    QFETCH(bool, valido);
    QFETCH(QString, erroInicial);
    QFETCH(QString, erroFinal);

    // The :: prefix calls the free function ValidaIntervalo, not this slot of the same name.
    const IntervaloRelatorio intervalo = ::ValidaIntervalo(inicial, final_);
    QCOMPARE(intervalo.valido, valido);
    QCOMPARE(intervalo.erroDataInicial, erroInicial);
    QCOMPARE(intervalo.erroDataFinal, erroFinal);
    // Dates are compared only on valid rows; the QDate() cells of the other rows are just fillers.
    if (valido) {
        QFETCH(QDate, dataInicial);
        QFETCH(QDate, dataFinal);
        QCOMPARE(intervalo.dataInicial, dataInicial);
        QCOMPARE(intervalo.dataFinal, dataFinal);
    }
}

QTEST_GUILESS_MAIN(tst_ValidaIntervalo)
#include "tst_ValidaIntervalo.moc"
