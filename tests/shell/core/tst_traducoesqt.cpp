#include "shell/core/TraducoesQt.h"

#include <QCoreApplication>
#include <QTest>

// Qt's own texts come out in Brazilian Portuguese once loaded.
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

        static const bool carregou = CarregaTraducoesQt(*QCoreApplication::instance());
        QVERIFY(carregou);
        QCOMPARE(QCoreApplication::translate(contexto.constData(), texto.constData()), traducao);
    }
};

QTEST_GUILESS_MAIN(TstTraducoesQt)
#include "tst_traducoesqt.moc"
