#include "app/Aplicacao.h"
#include "shell/core/CaixaMensagem.h"
#include "connection/ConexaoServidor.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "shell/windows/Frminicial.h"
#include "tests/support/PeerTesouraria.h"
#include "shell/core/Sessao.h"
#include "connection/SondagemServidor.h"
#include "login/frmLogin.h"
#include "editor/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The hand-over between the windows, against a scripted server.
class TstAplicacao : public QObject
{
    Q_OBJECT

    static void entra(Aplicacao& app, PeerTesouraria& servidor, const QString& usuario)
    {
        servidor.respostas.append(QStringLiteral("4|%1|*|1|SETOR CENTRAL").arg(usuario));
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
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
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
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        QPointer<Frminicial> shell = app.shell();
        QCOMPARE(rodaAteEncerrar([shell] { shell->close(); }), 0);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void comandosDoEditorAbremSeusDialogos_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("dialogo");
        QTest::newRow("Localizar Cadastro") << QStringLiteral("btnLocalizar") << QStringLiteral("frmLocalizar");
        QTest::newRow("Relatórios") << QStringLiteral("mnuTotais") << QStringLiteral("frmRelatorio");
    }

    void comandosDoEditorAbremSeusDialogos()
    {
        QFETCH(QString, chave);
        QFETCH(QString, dialogo);
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        app.shell()->findChild<QAction*>(QStringLiteral("mnumembros"))->trigger();
        QAction* acao = app.editor()->acaoBarra(chave);
        QVERIFY(acao->isEnabled());

        QString aberto;
        QWidget* dono = nullptr;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                aberto = modal->objectName();
                dono = modal->parentWidget();
                modal->close();
            }
        });
        acao->trigger();
        QCOMPARE(aberto, dialogo);
        QCOMPARE(dono, static_cast<QWidget*>(app.editor()));
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void editorRecebeOBancoLocalDoPrograma_data()
    {
        QTest::addColumn<bool>("legivel");
        QTest::newRow("banco aberto") << true;
        QTest::newRow("arquivo que não é banco") << false;
    }

    void editorRecebeOBancoLocalDoPrograma()
    {
        QFETCH(bool, legivel);
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        if (!legivel) {
            QFile lixo(cfg.arquivo(QStringLiteral("lixo.sqlite")));
            QVERIFY(lixo.open(QIODevice::WriteOnly));
            lixo.write(QByteArray(4096, 'x'));
            lixo.close();
            cfg.define(QStringLiteral("BancoLocal/caminho"), lixo.fileName());
        }
        Caixa::Gravador caixas;
        Aplicacao app;
        QCOMPARE(app.bancoLocal() != nullptr, legivel);
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        QVERIFY(app.editor());
        QCOMPARE(app.editor()->motivoSemBancoLocal().isEmpty(), legivel);
        QCOMPARE(app.editor()->findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled(), legivel);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void simNaPerguntaDoLoginEncerraOPrograma()
    {
        // Last: the orderly end leaves the program ending for good.
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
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
