/*
 * Starts the real server executable as a child process on a port from portaFechada, with its
 * database in a temporary folder, and drives the login window against it by filling its line edits
 * and pressing Return. initTestCase starts the shared primary once and cleanupTestCase stops it,
 * while init clears the global usuarioLogado so each test checks its own login. Message boxes are
 * captured by a Caixa::Gravador instead of being shown, and ConfiguracaoTeste gives the client its
 * primary and secondary ports. Tests that stop the primary start it again on the same port and
 * database, so the next test finds it running.
 */
#include "connection/CicloRequisicao.h"
#include "connection/ConexaoServidor.h"
#include "connection/SondagemServidor.h"
#include "login/frmLogin.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Sessao.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/PeerTesouraria.h"

#include <csignal>

#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The login window end to end against tesouraria-server with its demo user.
class TstServidorReal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    // Primary server shared by every test; the tests that stop it restart it in place.
    QProcess m_servidor;
    // Chosen once and reused on each restart, so the client's saved primary port stays valid.
    QString m_porta;
    // Reaches the server only through the TESOURARIA_DEMO_PASSWORD variable; the demo user "ana"
    // logs in with it.
    const QString m_senha = QStringLiteral("senha-de-teste-7");

    // Readiness probe: true once a TCP connect to the loopback address succeeds within 200 ms.
    static bool aceitaConexao(const QString& porta)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), porta.toUShort());
        return s.waitForConnected(200);
    }

    // The database is named rather than created fresh, so a restart with the same name points the
    // server at the same file in the temporary folder.
    void iniciaServidor(QProcess& servidor, const QString& porta, const QString& banco)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TESOURARIA_DEMO_PASSWORD"), m_senha);
        servidor.setProcessEnvironment(ambiente);
        servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor.start(QStringLiteral(TESOURARIA_SERVER_EXE),
                       {QStringLiteral("--demo"), QStringLiteral("--quiet"), QStringLiteral("--password-cost"),
                        QStringLiteral("minimo"), QStringLiteral("--db"), m_pasta.filePath(banco),
                        QStringLiteral("--port"), porta});
        QVERIFY2(servidor.waitForStarted(), qPrintable(servidor.errorString()));
        // Polls for up to 20 s. Stopping early when the process exits keeps a crashed server from
        // using up the whole timeout, and the next check then fails on it.
        QTRY_VERIFY_WITH_TIMEOUT(aceitaConexao(porta) || servidor.state() == QProcess::NotRunning, 20000);
        QCOMPARE(servidor.state(), QProcess::Running);
    }

    // terminate first lets the server shut down on its own, and kill follows after 5 s. The last
    // wait makes sure the process is gone before its port is used again.
    static void para(QProcess& servidor)
    {
        servidor.terminate();
        if (!servidor.waitForFinished(5000))
            servidor.kill();
        servidor.waitForFinished(5000);
    }

    // A search for one entry number: 13 or 14 when the session is alive.
    static ResultadoRequisicao busca(QTimer& timer)
    {
        clsFiltroBusca filtro;
        filtro.numeroFicha = 1;
        // The caller's timer is reused across calls, and the search counts as answered only with
        // one of the two listed codes.
        return Requisita(filtro.toPipeStringWithCommand(Codigo::Buscar), &timer,
                         {Codigo::Encontrados, Codigo::NadaEncontrado});
    }

    // Fields are found by object name, so a renamed field makes findChild return null. Return in
    // the password box submits the form.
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
        iniciaServidor(m_servidor, m_porta, QStringLiteral("servidor.db"));
    }

    void cleanupTestCase() { para(m_servidor); }

    // Without this, a login from an earlier test would satisfy the has_value checks.
    void init() { usuarioLogado.reset(); }

    void usuarioDeDemonstracaoEntra()
    {
        // The secondary port is another one from portaFechada, and no server is started on it in
        // this test.
        ConfiguracaoTeste cfg(m_porta, portaFechada());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        frmLogin janela(&conexao);
        QSignalSpy aceito(&janela, &frmLogin::loginAceito);
        janela.show();
        janela.sondagem()->TestaConexao();
        QVERIFY(janela.sondagem()->onLine());

        // A wrong password shows one "Login Negado" box, logs nobody in and keeps the connection
        // up.
        entra(janela, QStringLiteral("ana"), QStringLiteral("errada"));
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("Login Negado"));
        QVERIFY(!usuarioLogado.has_value());
        QCOMPARE(janela.conexao()->State(), int(ConexaoServidor::Conectado));

        // The same connection then accepts the right password. No second box appears, and the
        // config keeps the primary port.
        entra(janela, QStringLiteral("ana"), m_senha);
        QCOMPARE(aceito.size(), 1);
        QVERIFY(usuarioLogado.has_value());
        QCOMPARE(usuarioLogado->usuario, QStringLiteral("ana"));
        QCOMPARE(usuarioLogado->departamento.idDepartamento, 1);
        QCOMPARE(usuarioLogado->departamento.dsDepartamento, QStringLiteral("SETOR 1 - CENTRO"));
        QCOMPARE(cfg.valor(QStringLiteral("Cliente/portaRemota")), m_porta);
        QCOMPARE(caixas.mostradas.size(), 1);
    }

    // The session outlives a lost reply and a restarted server: each new
    // connection logs in again by itself before the request.
    void sessaoSobreviveATempoEsgotadoEReinicio()
    {
        ConfiguracaoTeste cfg(m_porta, portaFechada());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        frmLogin janela(&conexao);
        janela.show();
        janela.sondagem()->TestaConexao();
        entra(janela, QStringLiteral("ana"), m_senha);
        QVERIFY(usuarioLogado.has_value());
        QTimer timer;

        QCOMPARE(busca(timer).desfecho, ResultadoRequisicao::Desfecho::Esperado);

        // SIGSTOP freezes the server with the socket still open, so the request gets no reply and
        // times out.
        QCOMPARE(::kill(pid_t(m_servidor.processId()), SIGSTOP), 0);
        const ResultadoRequisicao parado = busca(timer);
        // Resumed before any check, because a failing QCOMPARE returns at once and would leave the
        // shared server frozen for later tests.
        QCOMPARE(::kill(pid_t(m_servidor.processId()), SIGCONT), 0);
        QCOMPARE(parado.desfecho, ResultadoRequisicao::Desfecho::TempoEsgotado);
        QCOMPARE(caixas.mostradas.last().titulo, QStringLiteral("Sem Resposta"));
        QCOMPARE(busca(timer).desfecho, ResultadoRequisicao::Desfecho::Esperado);

        para(m_servidor);
        iniciaServidor(m_servidor, m_porta, QStringLiteral("servidor.db"));
        // Boxes from the timeout are cleared so the next check counts only what the restart
        // causes.
        caixas.mostradas.clear();
        QCOMPARE(busca(timer).desfecho, ResultadoRequisicao::Desfecho::Esperado);
        QCOMPARE(caixas.mostradas.size(), 0);
        janela.conexao()->esqueceSessao();
    }

    // The primary stops while the client runs: the next request goes to the
    // secondary, logs in there and is answered.
    void servidorParadoPassaAoSecundario()
    {
        const QString portaSecundaria = portaFechada();
        QProcess secundario;
        iniciaServidor(secundario, portaSecundaria, QStringLiteral("secundario.db"));
        ConfiguracaoTeste cfg(m_porta, portaSecundaria);
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        frmLogin janela(&conexao);
        janela.show();
        janela.sondagem()->TestaConexao();
        // With both servers up, the first connection goes to the primary.
        QCOMPARE(janela.conexao()->porta(), m_porta);
        entra(janela, QStringLiteral("ana"), m_senha);
        QVERIFY(usuarioLogado.has_value());
        caixas.mostradas.clear();

        para(m_servidor);
        QTimer timer;
        const ResultadoRequisicao r = busca(timer);
        // Restarted before the checks so that a failure cannot leave later tests without the
        // primary.
        iniciaServidor(m_servidor, m_porta, QStringLiteral("servidor.db"));
        QCOMPARE(r.desfecho, ResultadoRequisicao::Desfecho::Esperado);
        QCOMPARE(janela.conexao()->porta(), portaSecundaria);
        QCOMPARE(caixas.mostradas.size(), 0);
        janela.conexao()->esqueceSessao();
        para(secundario);
    }
};

// QTEST_MAIN rather than the guiless form, since the test shows a window.
QTEST_MAIN(TstServidorReal)
#include "tst_servidorreal.moc"
