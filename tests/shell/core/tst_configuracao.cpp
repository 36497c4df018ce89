/*
 * Exercises Configuracao's static accessors, which read settings from a file whose path is shared
 * process-wide and set by defineCaminhoArquivo or defineCaminhoPelosArgumentos. Each test points
 * that path at a file in its own QTemporaryDir, usually written first with GravaValorIni, and then
 * reads values back, so the order is write, set the path, read. A missing or unwritable file makes
 * the accessors return their built-in defaults.
 */
#include "shell/core/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstConfiguracao : public QObject
{
    Q_OBJECT

private slots:
    void arquivoAusenteDaOsPadroes()
    {
        QTemporaryDir dir;
        // The directory in this path is never created, so there is no file to read.
        Configuracao::defineCaminhoArquivo(dir.filePath(QStringLiteral("nao-existe/configtes.ini")));
        QCOMPARE(Configuracao::timeOutSegundos(), 10);
        QCOMPARE(Configuracao::keepAliveSegundos(), 0);
        QCOMPARE(Configuracao::servidorPrimario(), QStringLiteral("127.0.0.1"));
        QCOMPARE(Configuracao::portaPrimaria(), QStringLiteral("9995"));
        QCOMPARE(Configuracao::portaSecundaria(), QStringLiteral("9995"));
        QVERIFY(!Configuracao::nomeEntidade().isEmpty());
    }

    void timeOut_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("segundos");
        // From these rows, 1 to 65 are accepted as given, while 0, 66 and non-numeric text fall
        // back to 10.
        QTest::newRow("in range") << "5" << 5;
        QTest::newRow("max") << "65" << 65;
        QTest::newRow("zero") << "0" << 10;
        QTest::newRow("too large") << "66" << 10;
        QTest::newRow("text") << "dez" << 10;
    }
    void timeOut()
    {
        QFETCH(QString, valor);
        QFETCH(int, segundos);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("configtes.ini"));
        QVERIFY(Configuracao::GravaValorIni(ini, QStringLiteral("Conexao"), QStringLiteral("timeOutSegundos"), valor));
        Configuracao::defineCaminhoArquivo(ini);
        QCOMPARE(Configuracao::timeOutSegundos(), segundos);
    }

    void gravaEmSecaoELeDeVolta()
    {
        QTemporaryDir dir;
        // The sub folder does not exist yet; GravaValorIni must create it.
        const QString ini = dir.filePath(QStringLiteral("sub/configtes.ini"));
        QVERIFY(Configuracao::GravaValorIni(ini, QStringLiteral("Cliente"), QStringLiteral("hostRemoto"),
                                            QStringLiteral("10.0.0.5")));
        QVERIFY(Configuracao::GravaValorIni(ini, QStringLiteral("Cliente"), QStringLiteral("portaRemota"),
                                            QStringLiteral("9995")));
        Configuracao::defineCaminhoArquivo(ini);
        QCOMPARE(Configuracao::valor(QStringLiteral("Cliente"), QStringLiteral("hostRemoto")),
                 QStringLiteral("10.0.0.5"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The keys are written under a [Cliente] section header.
        QVERIFY(f.readAll().contains("[Cliente]"));
    }

    void arquivoQueNaoPodeSerGravadoDaFalso()
    {
        QTemporaryDir dir;
        // A folder where the file should be: no one can write it, not even root.
        const QString ini = dir.filePath(QStringLiteral("configtes.ini"));
        QVERIFY(QDir().mkpath(ini));
        QVERIFY(!Configuracao::GravaValorIni(ini, QStringLiteral("Cliente"), QStringLiteral("hostRemoto"),
                                             QStringLiteral("x")));
        Configuracao::defineCaminhoArquivo(ini);
        // With a folder at the path, reading also falls back to the default of 10.
        QCOMPARE(Configuracao::timeOutSegundos(), 10);
    }

    void caminhoPelosArgumentos()
    {
        // Both the "--config path" and the "--config=path" forms are accepted, after the program
        // name in the first position.
        Configuracao::defineCaminhoPelosArgumentos(
            {QStringLiteral("tesouraria"), QStringLiteral("--config"), QStringLiteral("/tmp/x.ini")});
        QCOMPARE(Configuracao::caminhoArquivo(), QStringLiteral("/tmp/x.ini"));
        Configuracao::defineCaminhoPelosArgumentos(
            {QStringLiteral("tesouraria"), QStringLiteral("--config=/tmp/y.ini")});
        QCOMPARE(Configuracao::caminhoArquivo(), QStringLiteral("/tmp/y.ini"));
    }
};

// Test entry point without a GUI application.
QTEST_GUILESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
