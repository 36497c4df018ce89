/*
 * Checks that CarregaTraducoesQt makes Qt's own texts Portuguese and the default QLocale
 * Brazilian. One test is data-driven and checks translations; the other first forces an American
 * system locale and then checks the formats.
 */
#include "shell/core/TraducoesQt.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt's own texts and formats come out Brazilian once loaded, whatever the
// machine's locale.
class TstTraducoesQt : public QObject
{
    Q_OBJECT

private slots:
    void textosDoQtEmPortugues_data()
    {
        QTest::addColumn<QByteArray>("contexto");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("traducao");

        QTest::newRow("botão Cancelar") << QByteArray("QPlatformTheme") << QByteArray("Cancel")
                                        << QStringLiteral("Cancelar");
        QTest::newRow("botão Sim") << QByteArray("QPlatformTheme") << QByteArray("&Yes") << QStringLiteral("&Sim");
        QTest::newRow("menu Colar") << QByteArray("QLineEdit") << QByteArray("&Paste") << QStringLiteral("C&olar");
    }

    void textosDoQtEmPortugues()
    {
        QFETCH(QByteArray, contexto);
        QFETCH(QByteArray, texto);
        QFETCH(QString, traducao);

        // The static local runs the loading only on the first data row, and later rows reuse its
        // result.
        static const bool carregou = CarregaTraducoesQt(*QCoreApplication::instance());
        QVERIFY(carregou);
        QCOMPARE(QCoreApplication::translate(contexto.constData(), texto.constData()), traducao);
    }

    void formatosDoQtBrasileiros()
    {
        qputenv("LC_ALL", "en_US.UTF-8"); // read by the system locale at its first use
        // The point confirms the machine reads as American here, so the comma grouping and
        // day-first date checked below come from the loading call and not from the system.
        QCOMPARE(QLocale::system().decimalPoint(), u"."_s);
        CarregaTraducoesQt(*QCoreApplication::instance());
        const QLocale padrao;
        QCOMPARE(padrao.toString(1234.5, 'f', 2), u"1.234,50"_s);
        QCOMPARE(padrao.toString(QDate(2026, 3, 5), QLocale::ShortFormat), u"05/03/2026"_s);
        QCOMPARE(padrao.measurementSystem(), QLocale::MetricSystem);
    }
};

QTEST_GUILESS_MAIN(TstTraducoesQt)
#include "tst_traducoesqt.moc"
