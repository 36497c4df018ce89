/*
 * ObtemCodigoResposta reads the number before the first "|", or the whole reply when there is no
 * "|", and accepts negative codes. A first piece that is empty or not a number throws
 * ErroAplicacao. ComandoParaTexto writes a code as its plain decimal text.
 */
#include "protocol/ErroAplicacao.h"
#include "protocol/modCommands.h"

#include <QTest>

class TstCodigos : public QObject
{
    Q_OBJECT

private slots:
    void obtemCodigoResposta_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("code");
        QTest::newRow("records") << "13|1|a|b@@@2|c" << 13;
        QTest::newRow("bare") << "14" << 14;
        QTest::newRow("empty payload") << "2|" << 2;
        QTest::newRow("negative") << "-1|x" << -1;
    }
    void obtemCodigoResposta()
    {
        QFETCH(QString, reply);
        QFETCH(int, code);
        QCOMPARE(ObtemCodigoResposta(reply), code);
    }

    void codeThatIsNotANumberFails_data()
    {
        QTest::addColumn<QString>("reply");
        // An empty first piece fails even when a valid code follows it.
        QTest::newRow("starts with bar") << "|13";
        QTest::newRow("letters") << "OK|x";
        QTest::newRow("empty") << "";
    }
    void codeThatIsNotANumberFails()
    {
        QFETCH(QString, reply);
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, ObtemCodigoResposta(reply));
    }

    void comandoParaTexto()
    {
        QCOMPARE(ComandoParaTexto(1), QStringLiteral("1"));
        QCOMPARE(ComandoParaTexto(-5), QStringLiteral("-5"));
    }
};

QTEST_GUILESS_MAIN(TstCodigos)
#include "tst_codigos.moc"
