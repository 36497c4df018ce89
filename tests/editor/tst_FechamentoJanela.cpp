/*
 * Checks FechamentoJanela::Fecha over four cases: its result and the close event's acceptance must
 * agree, and a confirmation box appears only when the window is neither waiting for a reply nor
 * closed by a command. A waiting window refuses to close even when semPergunta is set, and asks
 * nothing.
 */
#include "editor/FechamentoJanela.h"
#include "shell/core/CaixaMensagem.h"

#include <QCloseEvent>
#include <QTest>

// The close rule of the main windows, short of ending the program (the
// application tests close the real windows that way).
class tst_FechamentoJanela : public QObject
{
    Q_OBJECT

private slots:
    void fecha_data()
    {
        QTest::addColumn<bool>("aguardando");
        QTest::addColumn<bool>("semPergunta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("pergunta");
        QTest::newRow("waiting for a reply") << true << false << false << false;
        QTest::newRow("waiting wins over a command") << true << true << false << false;
        QTest::newRow("closed by a command") << false << true << true << false;
        QTest::newRow("closed by the user, No") << false << false << false << true;
    }
    void fecha()
    {
        QFETCH(bool, aguardando);
        QFETCH(bool, semPergunta);
        QFETCH(bool, fecha);
        QFETCH(bool, pergunta);
        Caixa::Gravador caixas;
        // The Gravador records each box shown and answers the next question No, so the user's
        // close is refused.
        caixas.proximaResposta(Caixa::Resposta::Nao);
        QCloseEvent evento;
        QCOMPARE(FechamentoJanela::Fecha(&evento, aguardando, semPergunta), fecha);
        QCOMPARE(evento.isAccepted(), fecha);
        QCOMPARE(caixas.mostradas.size(), pergunta ? 1 : 0);
        if (pergunta)
            QCOMPARE(caixas.mostradas[0].texto, QStringLiteral("Deseja realmente encerrar o programa ?"));
    }
};

QTEST_MAIN(tst_FechamentoJanela)
#include "tst_FechamentoJanela.moc"
