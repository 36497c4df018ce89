/*
 * Tests the login guard's back-off, the dummy password hashes and the escaping of text for
 * display. Each GuardaLogin test builds its own guard and passes explicit millisecond timestamps,
 * so failures, waits and forgetting are checked without real time passing. The hashing rows need
 * Senhas::inicializa to succeed first, and initTestCase checks that once before any row runs.
 */
#include "server/GuardaLogin.h"
#include "server/Senhas.h"
#include "server/TextoVisivel.h"

#include <QTest>

// The pieces that brake password guessing and keep texts harmless on the
// operator's screen.
class TesteProtecoes : public QObject
{
    Q_OBJECT

private slots:
    // Every hashing row depends on this, so a failed initialisation stops the run here instead of
    // failing later rows one by one.
    void initTestCase() { QVERIFY(Senhas::inicializa()); }

    // The rows fit a wait of 1000 ms that doubles for each failure after the fifth and is counted
    // from the last failure. So 7 failures give 1000·2·2 = 4000 ms, and 400 ms after 5 failures
    // 600 ms remain. Forty failures stop at the 60000 ms address cap, and 15 quiet minutes clear
    // the record.
    void recuo_data()
    {
        QTest::addColumn<int>("falhas");
        QTest::addColumn<qint64>("depoisMs"); // since the last failure
        QTest::addColumn<qint64>("espera");
        QTest::newRow("under the free tries") << 4 << qint64(0) << qint64(0);
        QTest::newRow("first back-off") << 5 << qint64(0) << qint64(1000);
        QTest::newRow("first back-off, partly waited") << 5 << qint64(400) << qint64(600);
        QTest::newRow("first back-off, waited out") << 5 << qint64(1000) << qint64(0);
        QTest::newRow("doubles") << 7 << qint64(0) << qint64(4000);
        QTest::newRow("capped for the address") << 40 << qint64(0) << qint64(60000);
        QTest::newRow("forgotten after a quiet spell") << 40 << qint64(15 * 60 * 1000) << qint64(0);
    }
    void recuo()
    {
        QFETCH(int, falhas);
        QFETCH(qint64, depoisMs);
        QFETCH(qint64, espera);
        GuardaLogin g;
        // All failures share this one instant, so depoisMs alone sets how much of the wait has
        // passed.
        const qint64 t0 = 1'000'000;
        for (int i = 0; i < falhas; ++i)
            g.falhou(QStringLiteral("ana"), QStringLiteral("10.0.0.9"), t0);
        QCOMPARE(g.espera(QStringLiteral("ana"), QStringLiteral("10.0.0.9"), t0 + depoisMs), espera);
        // Another account from that address waits as long; the account
        // from another address waits at most the account's cap.
        QCOMPARE(g.espera(QStringLiteral("bia"), QStringLiteral("10.0.0.9"), t0 + depoisMs), espera);
        // The account's own cap is 15000 ms. Forty failures give 60000 ms at the guilty address
        // but only 15000 ms for the account from elsewhere, while 5 failures give 1000 ms both
        // ways.
        QCOMPARE(g.espera(QStringLiteral("ana"), QStringLiteral("10.0.0.7"), t0 + depoisMs),
                 std::min<qint64>(espera, 15000));
    }

    void donoNaoEsperaPorEstranhos()
    {
        GuardaLogin g;
        g.aceito(QStringLiteral("ana"), QStringLiteral("10.0.0.1"));
        for (int i = 0; i < 20; ++i)
            g.falhou(QStringLiteral("ana"), QStringLiteral("10.0.0.9"), 1000);
        QVERIFY(g.espera(QStringLiteral("ana"), QStringLiteral("10.0.0.9"), 1000) > 0);
        QCOMPARE(g.espera(QStringLiteral("ana"), QStringLiteral("10.0.0.1"), 1000), 0);
        // By the two checks, primeiraTentativa is true for an account never accepted from that
        // address and false for one that was.
        QVERIFY(g.primeiraTentativa(QStringLiteral("bia"), QStringLiteral("10.0.0.1"), 1000));
        QVERIFY(!g.primeiraTentativa(QStringLiteral("ana"), QStringLiteral("10.0.0.1"), 1000));
    }

    void memoriaLimitada()
    {
        GuardaLogin::Regras r;
        // A table of 100 names is flooded with 1000. The hold on the address must outlast the
        // names being dropped.
        r.maxRegistros = 100;
        GuardaLogin g(r);
        // Random names from one address: the address stays held back even
        // when the table of names is started over.
        for (int i = 0; i < 1000; ++i)
            g.falhou(QStringLiteral("nome%1").arg(i), QStringLiteral("10.0.0.9"), 1000 + i);
        QVERIFY(g.espera(QStringLiteral("qualquer"), QStringLiteral("10.0.0.9"), 2000) > 0);
    }

    void hashFicticioComOCustoGuardado_data()
    {
        QTest::addColumn<int>("custo");
        QTest::newRow("minimum") << int(Senhas::Custo::Minimo);
        QTest::newRow("interactive") << int(Senhas::Custo::Interativo);
    }
    void hashFicticioComOCustoGuardado()
    {
        QFETCH(int, custo);
        // A real hash at the row's cost serves as the model whose parameters the dummy must copy.
        const QByteArray modelo = Senhas::gera(QStringLiteral("x"), Senhas::Custo(custo));
        // The other cost as the fallback, so only the model can give the match.
        const Senhas::Custo outro =
            Senhas::Custo(custo) == Senhas::Custo::Minimo ? Senhas::Custo::Interativo : Senhas::Custo::Minimo;
        const QByteArray ficticio = Senhas::geraComoModelo(QStringLiteral("-"), modelo, outro);
        // Takes the fourth '$'-separated field. The leading '$' makes the first element empty, and
        // value gives an empty array if there are too few fields.
        const auto parametros = [](const QByteArray& h) { return h.split('$').value(3); };
        QCOMPARE(parametros(ficticio), parametros(modelo));
        // The parameters match, but the dummy must not be the model itself.
        QVERIFY(ficticio != modelo);
        // Unreadable model: the fallback cost.
        const QByteArray reserva = Senhas::geraComoModelo(QStringLiteral("-"), "lixo", outro);
        QCOMPARE(parametros(reserva), parametros(Senhas::gera(QStringLiteral("-"), outro)));
    }

    // A backslash is doubled so that a literal backslash-n cannot pass for an escaped newline.
    // NUL, DEL, C1 codes, ESC and the right-to-left override become \x{hex} with at least two
    // digits, while tab, newline and carriage return keep their short forms.
    void escapa_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("visivel");
        QTest::newRow("plain") << QStringLiteral("Dízimo de março") << QStringLiteral("Dízimo de março");
        QTest::newRow("newline") << QStringLiteral("a\nb") << QStringLiteral("a\\nb");
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[2J") << QStringLiteral("\\x{1b}[2J");
        QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << QStringLiteral("a\\x{9b}b");
        QTest::newRow("backslash stays readable") << QStringLiteral("a\\nb") << QStringLiteral("a\\\\nb");
        QTest::newRow("right-to-left override") << QStringLiteral("a\u202eb") << QStringLiteral("a\\x{202e}b");
        QTest::newRow("tab and carriage return") << QStringLiteral("\t\r") << QStringLiteral("\\t\\r");
        QTest::newRow("nul and delete") << QString(QChar(0)) + QChar(0x7f) << QStringLiteral("\\x{00}\\x{7f}");
    }
    void escapa()
    {
        QFETCH(QString, texto);
        QFETCH(QString, visivel);
        QCOMPARE(TextoVisivel::escapa(texto), visivel);
    }
};

// Runs the slots as a test program without a GUI application.
QTEST_GUILESS_MAIN(TesteProtecoes)
#include "tst_protecoes.moc"
