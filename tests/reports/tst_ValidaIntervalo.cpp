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

    const QString obrigatorio = QStringLiteral("Campo obrigatório");
    const QString invalida = QStringLiteral("Valor de data inválido");
    const QString intervalo = QStringLiteral("Intervalo Inválido");
    const QString d1 = QStringLiteral("01/03/2021");
    const QString d2 = QStringLiteral("02/03/2021");
    QTest::newRow("intervalo") << d1 << d2 << true << QString() << QString();
    QTest::newRow("um dia") << d1 << d1 << true << QString() << QString();
    QTest::newRow("invertido") << d2 << d1 << false << intervalo << intervalo;
    QTest::newRow("ambas vazias") << QString() << QString() << false << obrigatorio << obrigatorio;
    QTest::newRow("final vazia") << d1 << QString() << false << QString() << obrigatorio;
    QTest::newRow("inicial invalida") << QStringLiteral("30/02/2021") << d1 << false << invalida << QString();
    QTest::newRow("vazia e invalida") << QString() << QStringLiteral("1/3/2021") << false << obrigatorio << invalida;
    QTest::newRow("so barras") << QStringLiteral("//") << d1 << false << invalida << QString();
    QTest::newRow("virada de ano") << QStringLiteral("31/12/2020") << QStringLiteral("01/01/2021") << true << QString()
                                   << QString();
}

void tst_ValidaIntervalo::ValidaIntervalo()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final_);
    QFETCH(bool, valido);
    QFETCH(QString, erroInicial);
    QFETCH(QString, erroFinal);

    const IntervaloRelatorio intervalo = ::ValidaIntervalo(inicial, final_);
    QCOMPARE(intervalo.valido, valido);
    QCOMPARE(intervalo.erroDataInicial, erroInicial);
    QCOMPARE(intervalo.erroDataFinal, erroFinal);
    if (valido) {
        QCOMPARE(intervalo.dataInicial.toString(QStringLiteral("dd/MM/yyyy")), inicial);
        QCOMPARE(intervalo.dataFinal.toString(QStringLiteral("dd/MM/yyyy")), final_);
    }
}

QTEST_GUILESS_MAIN(tst_ValidaIntervalo)
#include "tst_ValidaIntervalo.moc"
