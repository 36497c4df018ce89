/*
 * Drives the whole program through its windows against a scripted server: the login window hands
 * over to the shell and a hidden editor, the editor opens its dialogs, the report window and the
 * renewal window, and logoff or a refused re-login brings the login window back. Each test builds
 * a PeerTesouraria whose queued replies answer requests in order, a ConfiguracaoTeste aimed at it
 * and at a closed port, a Caixa::Gravador that records message boxes instead of showing them, and
 * then the Aplicacao. Tests log in through entra, which queues the accepted login before pressing
 * Return. Modal dialogs are handled from zero-delay timers that run inside their loops, and tests
 * that end the program run it under rodaAteEncerrar.
 */
#include "app/Aplicacao.h"
#include "connection/ConexaoServidor.h"
#include "connection/SondagemServidor.h"
#include "editor/frmPrincipal.h"
#include "localdb/BancoLocal.h"
#include "localdb/TabelasRelatorio.h"
#include "login/frmLogin.h"
#include "renewal/frmprincipal2.h"
#include "reports/frmrelatoriocaixa.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Sessao.h"
#include "shell/windows/Frminicial.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/PeerTesouraria.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The hand-over between the windows, against a scripted server.
class TstAplicacao : public QObject
{
    Q_OBJECT

    static void entra(Aplicacao& app, PeerTesouraria& servidor, const QString& usuario)
    {
        // The accepted-login reply is queued before the key press because pressing Return in the
        // password field sends the login during keyClick, and callers check the outcome right
        // after entra returns. The reply is code 4 with the user, sector 1 and SETOR CENTRAL.
        servidor.respostas.append(QStringLiteral("4|%1|*|1|SETOR CENTRAL").arg(usuario));
        app.login()->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(usuario);
        auto* senha = app.login()->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        // This password is what every later re-login sends, which is why the tests expect the
        // request 3|ana|x|0|.
        senha->setText(QStringLiteral("x"));
        QTest::keyClick(senha, Qt::Key_Return);
    }

    // Starts the program, logs ana in and opens the editor from the shell.
    static void abreOEditor(Aplicacao& app, PeerTesouraria& servidor)
    {
        app.inicia();
        // Each test that logs in first runs the login window's server probe directly, then calls
        // entra.
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        // The mnumembros menu action is what shows the editor; login alone leaves it created but
        // hidden.
        app.shell()->findChild<QAction*>(QStringLiteral("mnumembros"))->trigger();
    }

    // Runs the program's event loop until something ends it; a guard ends
    // it with 1 should nothing do so.
    static int rodaAteEncerrar(const std::function<void()>& acao)
    {
        // Queued with zero delay, the action runs only once exec below has started the loop, so
        // whatever it closes ends that loop.
        QTimer::singleShot(0, acao);
        QTimer guarda;
        guarda.setSingleShot(true);
        // Exit code 1 marks a hang; every caller expects 0, the code of the program's own end.
        QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        // Thirty seconds. The timer lives in this frame, so it is destroyed on return and cannot
        // fire into a later test.
        guarda.start(30000);
        return QCoreApplication::exec();
    }

private slots:
    // Runs before each test. usuarioLogado is the shared logged-in user, and the logoff checks
    // expect it empty, so a user left by an earlier test must not carry over.
    void init() { usuarioLogado.reset(); }

    void loginEntregaAoShellELogoffVolta()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        // Declared last, the application is destroyed first, before the recorder and the scripted
        // server it talks to.
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        QVERIFY(!app.shell());
        QVERIFY(!app.editor());

        entra(app, servidor, QStringLiteral("ana"));
        // After login the editor already exists but stays hidden. Only the shell and its status
        // line show, and the login window is hidden rather than destroyed, keeping the connection
        // it owns open.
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
        // The editor is destroyed some time after close rather than inside it, so its
        // disappearance is polled with QTRY. Closing it also closes the server connection.
        primeiro->close();
        QTRY_VERIFY(!primeiro);
        QCOMPARE(app.login()->conexao()->State(), int(ConexaoServidor::Fechado));
        // A fresh trigger builds a new editor in place of the destroyed one.
        lancamentos->trigger();
        QVERIFY(app.editor());
        QVERIFY(app.editor()->isVisible());

        // Logoff clears usuarioLogado, brings back the login window with an empty password, hides
        // the shell and closes the connection. The editor is destroyed later, hence the polling
        // check.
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
        // Two connections, one per login, since logoff closed the first.
        QCOMPARE(servidor.conexoes(), 2);
        // No message box appeared anywhere in the hand-over.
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
        // Closing the shell ends the event loop with 0 and asks nothing, unlike closing the login
        // window in the last test.
        QCOMPARE(rodaAteEncerrar([shell] { shell->close(); }), 0);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    // A new connection whose login the server refuses: the request is not
    // sent, the user is told and taken back to the login window.
    void loginRecusadoAoReconectarVoltaAoLogin()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        QPointer<frmPrincipal> editor = app.editor();
        QVERIFY(editor);
        // The session kept by the connection is what lets a later request log in again on a new
        // connection.
        QVERIFY(app.login()->conexao()->temSessao());

        // Drops the connection while keeping the session, so the next request must reconnect and
        // log in again; the queued 5 is the server's refusal of that login.
        app.login()->conexao()->EncerraConexaoNoServidor();
        servidor.respostas.append(QStringLiteral("5"));
        editor->findChild<QLineEdit*>(QStringLiteral("txtnficha2"))->setText(QStringLiteral("5"));
        // The number check in txtnficha2 sends a request. The server sees only the first login and
        // the re-login, so the request itself never goes out.
        editor->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(servidor.pedidos.size(), 2);
        QCOMPARE(servidor.pedidos[1], QStringLiteral("3|ana|x|0|"));
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("Login Negado"));
        // The return to the login window comes after the click returns, hence QTRY; the refusal
        // also drops the session and later destroys the editor.
        QTRY_VERIFY(app.login()->isVisible());
        QVERIFY(!usuarioLogado.has_value());
        QVERIFY(app.shell()->isHidden());
        QVERIFY(!app.login()->conexao()->temSessao());
        QTRY_VERIFY(!editor);
    }

    // A refused re-login met by a request of a dialog open over the editor
    // closes the dialog first: the editor goes only once the dialog's loop
    // has ended, and the login window comes back.
    void loginRecusadoComDialogoAbertoVoltaAoLogin_data()
    {
        // chave is the editor's bar action that opens a dialog; botao is the dialog button whose
        // command needs the server.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("botao");
        QTest::newRow("Localizar Cadastro") << QStringLiteral("btnLocalizar") << QStringLiteral("btnLocalizar");
        QTest::newRow("Relatórios") << QStringLiteral("mnuTotais") << QStringLiteral("btnOk");
    }
    void loginRecusadoComDialogoAbertoVoltaAoLogin()
    {
        QFETCH(QString, chave);
        QFETCH(QString, botao);
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        Aplicacao app;
        abreOEditor(app, servidor);
        QPointer<frmPrincipal> editor = app.editor();
        QVERIFY(editor);

        QPointer<QWidget> dialogo;
        // Runs inside the dialog's own modal loop, started by the trigger below. The date fields
        // exist only in the report dialog and get a March date so that its OK button goes on to a
        // request.
        QTimer::singleShot(0, [&] {
            dialogo = QApplication::activeModalWidget();
            QVERIFY(dialogo);
            for (const char* data : {"txtDataInicial", "txtDataFinal"}) {
                if (auto* caixa = dialogo->findChild<QLineEdit*>(QLatin1String(data)))
                    caixa->setText(QStringLiteral("01/03/2021"));
            }
            // The connection is dropped and the refusal queued only now, inside the dialog, so the
            // re-login happens while the dialog is still open.
            app.login()->conexao()->EncerraConexaoNoServidor();
            servidor.respostas.append(QStringLiteral("5"));
            dialogo->findChild<QPushButton*>(botao)->click();
        });
        editor->acaoBarra(chave)->trigger();
        // By the time trigger returns, the dialog is gone, closed by the refusal.
        QVERIFY(!dialogo);
        QCOMPARE(servidor.pedidos.size(), 2);
        QCOMPARE(servidor.pedidos[1], QStringLiteral("3|ana|x|0|"));
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("Login Negado"));
        QTRY_VERIFY(app.login()->isVisible());
        QTRY_VERIFY(!editor);
        QVERIFY(!usuarioLogado.has_value());
        QVERIFY(app.shell()->isHidden());
    }

    // Closing the program while a request waits ends the wait at once,
    // not at its time-out, and shows nothing more.
    void fecharOShellDuranteEsperaEncerraJa()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        // A 30 s time-out, so an end under the 10 s checked below can only come from the close,
        // not from the wait running out.
        cfg.define(QStringLiteral("Conexao/timeOutSegundos"), 30);
        Caixa::Gravador caixas;
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        QPointer<Frminicial> shell = app.shell();
        QPointer<frmPrincipal> editor = app.editor();
        QVERIFY(shell && editor);
        // The server keeps silent on the number check; the shell is closed meanwhile.
        servidor.aoReceber = [shell] { QTimer::singleShot(0, shell, [shell] { shell->close(); }); };
        editor->findChild<QLineEdit*>(QStringLiteral("txtnficha2"))->setText(QStringLiteral("5"));
        QElapsedTimer relogio;
        relogio.start();
        // The click starts the number check, and the shell's close during its wait must end the
        // loop with 0.
        QCOMPARE(rodaAteEncerrar([editor] { editor->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }),
                 0);
        QVERIFY2(relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));
        // The login and the number check reached the server, and no box was shown for the broken
        // wait.
        QCOMPARE(servidor.pedidos.size(), 2);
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
        abreOEditor(app, servidor);
        QAction* acao = app.editor()->acaoBarra(chave);
        QVERIFY(acao->isEnabled());

        QString aberto;
        QWidget* dono = nullptr;
        // The dialog is modal, so this runs within its loop. It records the dialog's name and
        // parent and closes it, so that trigger can return.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                aberto = modal->objectName();
                dono = modal->parentWidget();
                modal->close();
            }
        });
        acao->trigger();
        QCOMPARE(aberto, dialogo);
        // The dialog's parent is the editor.
        QCOMPARE(dono, static_cast<QWidget*>(app.editor()));
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void relatorioAbreAJanelaDoCaixaSemBloquear()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        // The local database is made beforehand, as the database tool does.
        BancoLocal(Configuracao::caminhoBancoLocal());
        Caixa::Gravador caixas;
        Aplicacao app;
        abreOEditor(app, servidor);
        QAction* relatorio = app.editor()->acaoBarra(QStringLiteral("Relatorio"));
        QVERIFY(relatorio->isEnabled());
        relatorio->trigger();
        const auto janelas = app.editor()->findChildren<frmrelatoriocaixa*>();
        QCOMPARE(janelas.size(), 1);
        QVERIFY(janelas[0]->isVisible());
        // The cash report opens as a non-modal child of the editor, and trigger returns with no
        // modal window up.
        QVERIFY(!janelas[0]->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(janelas[0]->windowTitle(), QStringLiteral(" Relatorio Caixa"));
        // Asked again: the same window comes forward.
        relatorio->trigger();
        QCOMPARE(app.editor()->findChildren<frmrelatoriocaixa*>().size(), 1);
        // It works on the program's own database: the period typed is kept there.
        auto* ate = janelas[0]->findChild<QLineEdit*>(QStringLiteral("txtdataate"));
        ate->clear();
        // Typed key by key into txtdataate; the value is then read back from the local database
        // through TabelasRelatorio, not from the widget.
        QTest::keyClicks(ate, QStringLiteral("31/03/21"));
        QCOMPARE(TabelasRelatorio(*app.bancoLocal()).lePeriodo().periodoFinal, QStringLiteral("31/03/21"));
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void renovarCarteiraTrocaOEditorPelaRenovacao()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        // The local database is made beforehand, as the database tool does.
        BancoLocal(Configuracao::caminhoBancoLocal());
        Caixa::Gravador caixas;
        Aplicacao app;
        abreOEditor(app, servidor);
        QPointer<frmPrincipal> editor = app.editor();
        // btnRelatorio is the renewal command on the editor's bar.
        QAction* renovar = editor->acaoBarra(QStringLiteral("btnRelatorio"));
        QVERIFY(renovar->isEnabled());

        renovar->trigger();
        // Opening the renewal destroys the editor and closes the server connection.
        QTRY_VERIFY(!editor);
        QPointer<frmprincipal2> renovacao = app.renovacao();
        QVERIFY(renovacao);
        QVERIFY(renovacao->isVisible());
        QCOMPARE(app.login()->conexao()->State(), int(ConexaoServidor::Fechado));
        // The church search runs over the program's local database.
        QVERIFY(renovacao->acaoBarra(QStringLiteral("btnLocalizarcong"))->isEnabled());

        // "Localizar Cadastro" opens the entry search, owned by the renewal
        // window, for an editor loaded hidden.
        QString aberto;
        QWidget* dono = nullptr;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                aberto = modal->objectName();
                dono = modal->parentWidget();
                modal->close();
            }
        });
        // The search dialog's owner is the renewal window, and an editor is created for it but
        // left hidden.
        renovacao->acaoBarra(QStringLiteral("btnLocalizar"))->trigger();
        QCOMPARE(aberto, QStringLiteral("frmLocalizar"));
        QCOMPARE(dono, static_cast<QWidget*>(renovacao.data()));
        QVERIFY(app.editor());
        QVERIFY(app.editor()->isHidden());

        // The upper member search unloads that editor.
        QPointer<frmPrincipal> oculto = app.editor();
        // The signal is emitted directly, as the upper member search would emit it; the hidden
        // editor is then destroyed later.
        emit renovacao->descarregarEditorSolicitado();
        QTRY_VERIFY(!oculto);

        // "Sair" brings the editor back and keeps the renewal window and its
        // member for the next opening.
        clsAgenda membro;
        membro.numeroFicha = 41;
        membro.sistema = QStringLiteral("M-41");
        // A member with sistema M-41 is put into the window so that, after Sair and reopening,
        // txtNFicha still shows it.
        renovacao->setCaixasetores(membro);
        renovacao->AtualizaGUI();
        renovacao->acaoBarra(QStringLiteral("btnSair"))->trigger();
        QVERIFY(renovacao);
        QVERIFY(renovacao->isHidden());
        QVERIFY(app.editor());
        QVERIFY(app.editor()->isVisible());
        app.editor()->acaoBarra(QStringLiteral("btnRelatorio"))->trigger();
        // The reopened renewal is the same instance as before.
        QCOMPARE(app.renovacao(), renovacao.data());
        QVERIFY(renovacao->isVisible());
        QCOMPARE(renovacao->findChild<QLineEdit*>(QStringLiteral("txtNFicha"))->text(), QStringLiteral("M-41"));

        // "Logoff" brings the login window back and releases the window.
        renovacao->acaoBarra(QStringLiteral("btnLogoff"))->trigger();
        QVERIFY(!usuarioLogado.has_value());
        QVERIFY(app.login()->isVisible());
        QVERIFY(app.shell()->isHidden());
        QTRY_VERIFY(!renovacao);
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void editorRecebeOBancoLocalDoPrograma_data()
    {
        // legivel says whether the configured database opens. arquivo, when set, names a file
        // under the test folder: either a file of junk bytes or one inside a folder that does not
        // exist.
        QTest::addColumn<bool>("legivel");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("banco aberto") << true << QString();
        QTest::newRow("arquivo que não é banco") << false << QStringLiteral("lixo.sqlite");
        QTest::newRow("caminho que não existe") << false << QStringLiteral("nao/existe.sqlite");
    }

    void editorRecebeOBancoLocalDoPrograma()
    {
        QFETCH(bool, legivel);
        QFETCH(QString, arquivo);
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        if (legivel) {
            // Made beforehand, as the database tool does: the program only opens it.
            BancoLocal(Configuracao::caminhoBancoLocal());
        } else if (arquivo == QLatin1String("lixo.sqlite")) {
            QFile lixo(cfg.arquivo(arquivo));
            QVERIFY(lixo.open(QIODevice::WriteOnly));
            // 4096 bytes of x make a file that exists but is not a database.
            lixo.write(QByteArray(4096, 'x'));
            lixo.close();
            cfg.define(QStringLiteral("BancoLocal/caminho"), lixo.fileName());
        } else {
            // A path whose folder nao does not exist.
            cfg.define(QStringLiteral("BancoLocal/caminho"), cfg.arquivo(arquivo));
        }
        Caixa::Gravador caixas;
        Aplicacao app;
        // The database is opened when Aplicacao is built, before inicia. An unreadable one leaves
        // bancoLocal null instead of failing.
        QCOMPARE(app.bancoLocal() != nullptr, legivel);
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        entra(app, servidor, QStringLiteral("ana"));
        QVERIFY(app.editor());
        // Without a database, the editor keeps a reason for it and disables Command3 and the
        // Relatorio action, and no box is shown.
        QCOMPARE(app.editor()->motivoSemBancoLocal().isEmpty(), legivel);
        QCOMPARE(app.editor()->findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled(), legivel);
        QCOMPARE(app.editor()->acaoBarra(QStringLiteral("Relatorio"))->isEnabled(), legivel);
        QVERIFY(caixas.mostradas.isEmpty());
        // Trying the missing path must not create its folder.
        if (!arquivo.isEmpty())
            QVERIFY(!QFileInfo::exists(cfg.arquivo(QStringLiteral("nao"))));
    }

    void simNaPerguntaDoLoginEncerraOPrograma()
    {
        // Last: the orderly end leaves the program ending for good.
        PeerTesouraria servidor;
        // Qt Test runs the slots in declaration order, so this one stays last.
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        // The recorder answers the next box with Sim, the reply to the question whether to end the
        // program.
        caixas.proximaResposta(Caixa::Resposta::Sim);
        Aplicacao app;
        app.inicia();
        app.login()->sondagem()->TestaConexao();
        QPointer<frmLogin> login = app.login();
        // Closing the login window asks that question once; with Sim the loop ends with 0.
        QCOMPARE(rodaAteEncerrar([login] { login->close(); }), 0);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].texto, QStringLiteral("Deseja realmente encerrar o programa ?"));
        QVERIFY(!app.login()); // unloaded by the orderly end
    }
};

// Creates the application object the widgets need and runs every slot above in order.
QTEST_MAIN(TstAplicacao)
#include "tst_aplicacao.moc"
