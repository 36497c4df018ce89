#include "shell/core/CaixaMensagem.h"
#include "connection/ConexaoServidor.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/PeerTesouraria.h"
#include "shell/core/Sessao.h"
#include "connection/SondagemServidor.h"
#include "login/frmLogin.h"

#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The login window end to end against tesouraria-server with its demo user.
class TstServidorReal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    QProcess m_servidor;
    QString m_porta;
    const QString m_senha = QStringLiteral("senha-de-teste-7");

    static bool aceitaConexao(const QString& porta)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), porta.toUShort());
        return s.waitForConnected(200);
    }

    void entra(frmLogin& janela, const QString& usuario, const QString& senha)
    {
        janela.findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(usuario);
        auto* caixa = janela.findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        caixa->setText(senha);
        QTest::keyClick(caixa, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        m_porta = portaFechada();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TESOURARIA_DEMO_PASSWORD"), m_senha);
        m_servidor.setProcessEnvironment(ambiente);
        m_servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_servidor.start(QStringLiteral(TESOURARIA_SERVER_EXE),
                         {QStringLiteral("--demo"), QStringLiteral("--quiet"), QStringLiteral("--password-cost"),
                          QStringLiteral("minimo"), QStringLiteral("--db"),
                          m_pasta.filePath(QStringLiteral("servidor.db")), QStringLiteral("--port"), m_porta});
        QVERIFY2(m_servidor.waitForStarted(), qPrintable(m_servidor.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(aceitaConexao(m_porta) || m_servidor.state() == QProcess::NotRunning, 20000);
        QCOMPARE(m_servidor.state(), QProcess::Running);
    }

    void cleanupTestCase()
    {
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(5000))
            m_servidor.kill();
    }

    void init() { usuarioLogado.reset(); }

    void usuarioDeDemonstracaoEntra()
    {
        ConfiguracaoTeste cfg(m_porta, portaFechada());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        frmLogin janela(&conexao);
        QSignalSpy aceito(&janela, &frmLogin::loginAceito);
        janela.show();
        janela.sondagem()->TestaConexao();
        QVERIFY(janela.sondagem()->onLine());

        entra(janela, QStringLiteral("ana"), QStringLiteral("errada"));
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("Login Negado"));
        QVERIFY(!usuarioLogado.has_value());
        QCOMPARE(janela.conexao()->State(), int(ConexaoServidor::Conectado));

        entra(janela, QStringLiteral("ana"), m_senha);
        QCOMPARE(aceito.size(), 1);
        QVERIFY(usuarioLogado.has_value());
        QCOMPARE(usuarioLogado->usuario, QStringLiteral("ana"));
        QCOMPARE(usuarioLogado->departamento.idDepartamento, 1);
        QCOMPARE(usuarioLogado->departamento.dsDepartamento, QStringLiteral("SETOR CENTRAL"));
        QCOMPARE(cfg.valor(QStringLiteral("Cliente/portaRemota")), m_porta);
        QCOMPARE(caixas.mostradas.size(), 1);
    }
};

QTEST_MAIN(TstServidorReal)
#include "tst_servidorreal.moc"
