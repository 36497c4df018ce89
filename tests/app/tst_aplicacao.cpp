#include "Aplicacao.h"
#include "CaixaMensagem.h"
#include "ConexaoServidor.h"
#include "ConfiguracaoTeste.h"
#include "Frminicial.h"
#include "PeerRoteirizado.h"
#include "Sessao.h"
#include "SondagemServidor.h"
#include "frmLogin.h"
#include "frmPrincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The hand-over between the windows, against a scripted server.
class TstAplicacao : public QObject
{
    Q_OBJECT

    static void entra(Aplicacao& app, PeerRoteirizado& servidor, const QString& usuario)
    {
        servidor.respondeLogin(QStringLiteral("4|%1|*|1|SETOR CENTRAL").arg(usuario));
        app.login()->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(usuario);
        auto* senha = app.login()->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        senha->setText(QStringLiteral("x"));
        QTest::keyClick(senha, Qt::Key_Return);
    }

    // Runs the program's event loop until something ends it; a guard ends
    // it with 1 should nothing do so.
    static int rodaAteEncerrar(const std::function<void()>& acao)
    {
        QTimer::singleShot(0, acao);
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guarda.start(30000);
        return QCoreApplication::exec();
    }

private slots:
    void init() { usuarioLogado.reset(); }

    void loginEntregaAoShellELogoffVolta()
    {
        PeerRoteirizado servidor;
        ConfiguracaoTeste cfg(servidor.porta(), portaFechada());
        Caixa::Gravador caixas;
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        QVERIFY(!app.shell());
        QVERIFY(!app.editor());

        entra(app, servidor, QStringLiteral("ana"));
        QVERIFY(app.editor());
        QVERIFY(app.editor()->isHidden());
        QVERIFY(app.shell()->isVisible());
        QCOMPARE(app.shell()->textoStatus(), QStringLiteral("Usuario OnLine: ana"));
        QVERIFY(app.login());
        QVERIFY(app.login()->isHidden());
        QCOMPARE(app.login()->conexao()->State(), int(ConexaoServidor::Conectado));

        QAction* lancamentos = app.shell()->findChild<QAction*>(QStringLiteral("mnumembros"));
        lancamentos->trigger();
        QVERIFY(app.editor()->isVisible());

        // Closed with its "Sair" command, the editor comes back anew.
        QPointer<frmPrincipal> primeiro = app.editor();
        primeiro->close();
        QTRY_VERIFY(!primeiro);
        QCOMPARE(app.login()->conexao()->State(), int(ConexaoServidor::Fechado));
        lancamentos->trigger();
        QVERIFY(app.editor());
        QVERIFY(app.editor()->isVisible());

        app.editor()->EfetuaLogoff();
        QVERIFY(!usuarioLogado.has_value());
        QVERIFY(app.login()->isVisible());
        QVERIFY(app.shell()->isHidden());
        QVERIFY(app.login()->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->text().isEmpty());
        QCOMPARE(app.login()->conexao()->State(), int(ConexaoServidor::Fechado));
        QTRY_VERIFY(!app.editor());

        // The next login reconnects and names the new user.
        entra(app, servidor, QStringLiteral("bia"));
        QVERIFY(app.shell()->isVisible());
        QCOMPARE(app.shell()->textoStatus(), QStringLiteral("Usuario OnLine: bia"));
        QVERIFY(app.editor());
        QCOMPARE(servidor.conexoes(), 2);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void fecharOShellEncerraOPrograma()
    {
        PeerRoteirizado servidor;
        ConfiguracaoTeste cfg(servidor.porta(), portaFechada());
        Caixa::Gravador caixas;
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        QPointer<Frminicial> shell = app.shell();
        QCOMPARE(rodaAteEncerrar([shell] { shell->close(); }), 0);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void simNaPerguntaDoLoginEncerraOPrograma()
    {
        // Last: the orderly end leaves the program ending for good.
        PeerRoteirizado servidor;
        ConfiguracaoTeste cfg(servidor.porta(), portaFechada());
        Caixa::Gravador caixas;
        caixas.proximaResposta(Caixa::Resposta::Sim);
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        QPointer<frmLogin> login = app.login();
        QCOMPARE(rodaAteEncerrar([login] { login->close(); }), 0);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].texto, QStringLiteral("Deseja realmente encerrar o programa ?"));
        QVERIFY(!app.login()); // unloaded by the orderly end
    }
};

QTEST_MAIN(TstAplicacao)
#include "tst_aplicacao.moc"
