/*
 * Tests BannerRotativo, whose gira moves the first character of the text to its end. The data rows
 * cover accents, a single character, an empty text and a character outside the basic plane. One
 * full turn returns the text to its start, and comIntervalo adds 137 spaces.
 */
#include "shell/windows/BannerRotativo.h"

#include <QTest>

class TstBannerRotativo : public QObject
{
    Q_OBJECT

private slots:
    void cadaPassoLevaOPrimeiroAoFim_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("depoisDeUm");
        QTest::newRow("simples") << QStringLiteral("* Paz *") << QStringLiteral(" Paz **");
        QTest::newRow("acentos") << QStringLiteral("ção") << QStringLiteral("ãoç");
        // This character is a UTF-16 surrogate pair, and the expected result moves both halves
        // together, so gira must rotate by code point and not by code unit.
        QTest::newRow("fora do plano basico") << QStringLiteral("\U0001F54Ax") << QStringLiteral("x\U0001F54A");
        QTest::newRow("um caractere") << QStringLiteral("*") << QStringLiteral("*");
        QTest::newRow("vazio") << QString() << QString();
    }

    void cadaPassoLevaOPrimeiroAoFim()
    {
        QFETCH(QString, texto);
        QFETCH(QString, depoisDeUm);
        BannerRotativo banner(texto);
        banner.gira();
        QCOMPARE(banner.texto(), depoisDeUm);
    }

    void voltaAoInicioDepoisDeNPassos()
    {
        const QString texto = BannerRotativo::comIntervalo(QStringLiteral("* Igreja - Rua da Paz, 100 * Salmo 100 *"));
        BannerRotativo banner(texto);
        // Each of the first size()-1 steps must differ from the start; the message names the step
        // that did not.
        for (qsizetype i = 1; i < texto.size(); ++i) {
            banner.gira();
            QVERIFY2(banner.texto() != texto, qPrintable(QString::number(i)));
        }
        banner.gira();
        QCOMPARE(banner.texto(), texto);
    }

    void intervaloDe137Brancos()
    {
        QCOMPARE(BannerRotativo::comIntervalo(QStringLiteral("*")), QStringLiteral("*") + QString(137, u' '));
    }
};

QTEST_GUILESS_MAIN(TstBannerRotativo)
#include "tst_bannerrotativo.moc"
