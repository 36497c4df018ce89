/*
 * Drives SondagemServidor against a local PeerTesouraria and a closed port, with ConfiguracaoTeste
 * supplying the primary and secondary ports and Caixa::Gravador recording message boxes instead of
 * showing them. Most cases call inicia() and then stop both timers, so each explicit TestaConexao
 * or Timer2_Timer call is exactly one probe. One case leaves the timers running to see them stop
 * by themselves. Together the cases cover the primary-then-secondary order, a single error box per
 * outage, reconnecting once the server returns, and a probe fired during a connect's own wait
 * doing nothing.
 */
#include "connection/ConexaoServidor.h"
#include "connection/SondagemServidor.h"
#include "shell/core/CaixaMensagem.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/PeerTesouraria.h"

#include <QSignalSpy>
#include <QTest>

// The login window's probes: which address each one tries, when they stop,
// and how many boxes an outage costs the user.
class TstSondagemServidor : public QObject
{
    Q_OBJECT

private slots:
    // The first probe tries only the primary, whose port is closed. That costs one "Erro no
    // Socket" box, leaves the secondary untouched and returns the connection to Fechado. The
    // second probe goes to the secondary, connects, and emits servidorOnLine once without another
    // box.
    void primarioForaEntraPeloSecundarioNaSondaSeguinte()
    {
        PeerTesouraria secundario;
        ConfiguracaoTeste cfg(portaFechada(), secundario.portaTexto());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        SondagemServidor sondagem(&conexao);
        QSignalSpy onLine(&sondagem, &SondagemServidor::servidorOnLine);
        sondagem.inicia();
        // With both timers stopped after inicia(), only the explicit calls below probe, so the
        // primary-then-secondary order cannot be disturbed by a timer tick.
        sondagem.Timer1()->stop();
        sondagem.Timer2()->stop();

        sondagem.TestaConexao(); // the first tick goes to the primary
        QVERIFY(!sondagem.onLine());
        QCOMPARE(secundario.conexoes(), 0);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("Erro no Socket"));
        QCOMPARE(conexao.State(), int(ConexaoServidor::Fechado));

        sondagem.TestaConexao(); // the next one to the secondary
        // QTRY_VERIFY keeps the event loop running until the connect completes, within its default
        // timeout.
        QTRY_VERIFY(sondagem.onLine());
        QCOMPARE(onLine.size(), 1);
        QCOMPARE(conexao.State(), int(ConexaoServidor::Conectado));
        QCOMPARE(conexao.porta(), secundario.portaTexto());
        QCOMPARE(caixas.mostradas.size(), 1);
    }

    // Uses the real timers (1000 ms and 4000 ms) with the primary up and the secondary closed. The
    // connection must end on the primary's port, with exactly one connection seen by the peer and
    // no box at all.
    void cadaTimerParaAoVerAConexao()
    {
        PeerTesouraria primario;
        ConfiguracaoTeste cfg(primario.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        SondagemServidor sondagem(&conexao);
        QSignalSpy onLine(&sondagem, &SondagemServidor::servidorOnLine);
        sondagem.inicia();
        QVERIFY(sondagem.Timer1()->isActive());
        QVERIFY(sondagem.Timer2()->isActive());
        QCOMPARE(sondagem.Timer1()->interval(), 1000);
        QCOMPARE(sondagem.Timer2()->interval(), 4000);

        // Timer1's first tick connects to the primary and stops Timer1;
        // Timer2's tick finds the connection up and stops Timer2 without
        // moving the connection to the secondary.
        QTRY_VERIFY_WITH_TIMEOUT(sondagem.onLine(), 10000);
        QVERIFY(!sondagem.Timer1()->isActive());
        // Timer2 stops only on its own tick, about four seconds in, which is why the wait allows
        // 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(!sondagem.Timer2()->isActive(), 10000);
        QCOMPARE(onLine.size(), 1);
        QCOMPARE(conexao.porta(), primario.portaTexto());
        QCOMPARE(conexao.State(), int(ConexaoServidor::Conectado));
        QCOMPARE(primario.conexoes(), 1);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    // Both ports point at the paused peer, so every attempt fails. Three rounds of both probes
    // still show one box and set foraDoAr, and a probe after retoma connects and clears it.
    void servidorForaDoArMostraUmaCaixaSoEEntraQuandoVolta()
    {
        PeerTesouraria servidor;
        servidor.pausa();
        ConfiguracaoTeste cfg(servidor.portaTexto(), servidor.portaTexto());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        SondagemServidor sondagem(&conexao);
        sondagem.inicia();
        sondagem.Timer1()->stop();
        sondagem.Timer2()->stop();

        for (int i = 0; i < 3; ++i) {
            sondagem.TestaConexao();
            // Waiting for batendo() to fall lets each attempt finish, so the next probe is not
            // skipped as busy.
            QTRY_VERIFY(!sondagem.batendo());
            sondagem.Timer2_Timer();
            QTRY_VERIFY(!sondagem.batendo());
        }
        QVERIFY(!sondagem.onLine());
        QVERIFY(sondagem.foraDoAr());
        QCOMPARE(caixas.mostradas.size(), 1);

        QVERIFY(servidor.retoma());
        // After retoma a single probe is enough to connect, and it shows no second box.
        sondagem.Timer2_Timer();
        QTRY_VERIFY(sondagem.onLine());
        QVERIFY(!sondagem.foraDoAr());
        QCOMPARE(conexao.State(), int(ConexaoServidor::Conectado));
        QCOMPARE(caixas.mostradas.size(), 1);
    }

    // Runs TestaConexao and Timer2_Timer from inside the ocupadoMudou(true) handler, that is,
    // while the connect is still waiting. These nested probes must neither open a second
    // connection nor show a box.
    void sondaNaoCorreDuranteUmaRequisicao()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), servidor.portaTexto());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        SondagemServidor sondagem(&conexao);
        sondagem.inicia();
        sondagem.Timer1()->stop();
        sondagem.Timer2()->stop();

        // A probe fired from inside the connect's own wait does nothing.
        int sondasDuranteAEspera = 0;
        connect(&conexao, &ConexaoServidor::ocupadoMudou, this, [&](bool ocupado) {
            // Only the start of the wait counts; probing on the false signal would run after the
            // connect and test something else.
            if (!ocupado)
                return;
            sondagem.TestaConexao();
            sondagem.Timer2_Timer();
            ++sondasDuranteAEspera;
        });
        sondagem.TestaConexao();
        // Shows the handler really ran, so the checks below are about nested probes being ignored.
        QVERIFY(sondasDuranteAEspera > 0);
        QVERIFY(sondagem.onLine());
        // One connection only: the nested probes added none.
        QCOMPARE(servidor.conexoes(), 1);
        QVERIFY(caixas.mostradas.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstSondagemServidor)
#include "tst_sondagemservidor.moc"
