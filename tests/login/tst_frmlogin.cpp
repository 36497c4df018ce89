/*
 * Drives the login dialog against a scripted treasury server on a local port, with a secondary
 * address where nothing listens. The tests check the exact text sent, the message boxes captured
 * by Caixa::Gravador, and the global login state an accepted login leaves behind. Cenario builds
 * the server, the settings file, the box recorder, the connection and the window in declaration
 * order, so the window is built last and destroyed first. It then shows the window and probes the
 * server once so the fields are enabled. Each test queues replies in servidor.respostas before
 * pressing Enter, and init clears usuarioLogado because it outlives each slot.
 */
#include "connection/ConexaoServidor.h"
#include "connection/EnderecoServidor.h"
#include "connection/SondagemServidor.h"
#include "login/AbreSite.h"
#include "login/AreaClicavel.h"
#include "login/frmLogin.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Sessao.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/PeerTesouraria.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The login window against a scripted server: what it sends, the boxes it
// shows, what an accepted login leaves behind.
class TstFrmLogin : public QObject
{
    Q_OBJECT

    struct Cenario {
        // Declared first so its port exists when cfg is built from it.
        PeerTesouraria servidor;
        // The secondary port is one just freed, so only the primary server can answer.
        ConfiguracaoTeste cfg{servidor.portaTexto(), portaFechada()};
        // Captures message boxes into mostradas, so none of them blocks the test.
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        // Built after conexao, which it receives by pointer, and destroyed before it.
        frmLogin janela{&conexao};

        Cenario()
        {
            janela.show();
            // A single probe turns the status on-line and enables the inputs, as
            // comecaForaDoArEEntraNoAr checks step by step.
            janela.sondagem()->TestaConexao();
        }
        // Widgets are found by object name, so these helpers depend on the names the window gives
        // its children.
        QLineEdit* caixa(const char* nome) { return janela.findChild<QLineEdit*>(QString::fromLatin1(nome)); }
        QLabel* label(const char* nome) { return janela.findChild<QLabel*>(QString::fromLatin1(nome)); }
        AreaClicavel* area(const char* nome) { return janela.findChild<AreaClicavel*>(QString::fromLatin1(nome)); }
        void digita(const QString& usuario, const QString& senha)
        {
            caixa("txtUsuario")->setText(usuario);
            caixa("txtSenha")->setText(senha);
        }
        void enter(const char* campo) { QTest::keyClick(caixa(campo), Qt::Key_Return); }
    };

    static QColor corDoTexto(QLabel* label)
    {
        // ensurePolished applies the style first, so the palette shows the colour the window set
        // rather than a default.
        label->ensurePolished();
        return label->palette().color(label->foregroundRole());
    }

private slots:
    // usuarioLogado is global and survives between slots; resetting it keeps one test's login from
    // passing the next test's checks.
    void init() { usuarioLogado.reset(); }

    // Builds the pieces by hand instead of using Cenario, so the window can be inspected before
    // its first probe.
    void comecaForaDoArEEntraNoAr()
    {
        PeerTesouraria servidor;
        ConfiguracaoTeste cfg(servidor.portaTexto(), portaFechada());
        Caixa::Gravador caixas;
        ConexaoServidor conexao;
        frmLogin janela(&conexao);
        QCOMPARE(janela.windowTitle(),
                 QStringLiteral(" Tramo Online Tesouraria                                      Versão 4.0"));
        auto* status = janela.findChild<QLabel*>(QStringLiteral("Label2"));
        // Before any probe, the status reads off-line in dark red, and both fields and the login
        // picture are disabled.
        QCOMPARE(status->text(), QStringLiteral("SERVIDOR  OFF-LINE"));
        QCOMPARE(corDoTexto(status), QColor(0x80, 0x00, 0x00));
        for (const char* nome : {"txtUsuario", "txtSenha"})
            QVERIFY(!janela.findChild<QLineEdit*>(QString::fromLatin1(nome))->isEnabled());
        QVERIFY(!janela.findChild<AreaClicavel*>(QStringLiteral("Image2"))->isEnabled());
        // The user name is capped at 20 characters, and the password is masked, so three letters
        // show as three asterisks.
        QCOMPARE(janela.findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->maxLength(), 20);
        auto* senha = janela.findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        senha->setText(QStringLiteral("abc"));
        QCOMPARE(senha->displayText(), QStringLiteral("***"));
        senha->clear();

        // After one probe against the listening primary server, the status turns green, the inputs
        // enable, and no box appears.
        janela.sondagem()->TestaConexao();
        QCOMPARE(status->text(), QStringLiteral("SERVIDOR ON-LINE"));
        QCOMPARE(corDoTexto(status), QColor(0x00, 0x80, 0x00));
        for (const char* nome : {"txtUsuario", "txtSenha"})
            QVERIFY(janela.findChild<QLineEdit*>(QString::fromLatin1(nome))->isEnabled());
        QVERIFY(janela.findChild<AreaClicavel*>(QStringLiteral("Image2"))->isEnabled());
        QVERIFY(caixas.mostradas.isEmpty());
    }

    void enterEmQualquerCaixaEntra_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("senha");
        QTest::newRow("senha") << QStringLiteral("txtSenha") << QStringLiteral("segredo");
        QTest::newRow("usuario") << QStringLiteral("txtUsuario") << QStringLiteral("segredo");
        QTest::newRow("acentos e brancos") << QStringLiteral("txtSenha") << QStringLiteral("ç ã é 12");
    }

    void enterEmQualquerCaixaEntra()
    {
        QFETCH(QString, campo);
        QFETCH(QString, senha);
        Cenario c;
        QSignalSpy aceito(&c.janela, &frmLogin::loginAceito);
        // An accepting reply starts with 4 and carries the user, an asterisk, the department id 7
        // and its name, which the checks below read back.
        c.servidor.respostas.append(QStringLiteral("4|ana|*|7|Setor Norte"));
        c.digita(QStringLiteral("ana"), senha);
        // campo holds an object name; toLatin1 turns it into the const char* that caixa() expects.
        c.enter(campo.toLatin1().constData());

        // The request is 3|user|password|0|, with the password sent exactly as typed, accents and
        // spaces included.
        QCOMPARE(c.servidor.pedidos, QStringList{QStringLiteral("3|ana|") + senha + QStringLiteral("|0|")});
        QCOMPARE(aceito.size(), 1);
        QVERIFY(usuarioLogado.has_value());
        QCOMPARE(usuarioLogado->usuario, QStringLiteral("ana"));
        QCOMPARE(usuarioLogado->departamento.idDepartamento, 7);
        QCOMPARE(usuarioLogado->departamento.dsDepartamento, QStringLiteral("Setor Norte"));
        // An accepted login hides the window, keeps the connection, and stores the server address
        // both under Cliente in the settings file and in the hostRemoto and portaRemota globals.
        QVERIFY(c.janela.isHidden());
        QCOMPARE(c.janela.conexao()->State(), int(ConexaoServidor::Conectado));
        QCOMPARE(c.cfg.valor(QStringLiteral("Cliente/hostRemoto")), QStringLiteral("127.0.0.1"));
        QCOMPARE(c.cfg.valor(QStringLiteral("Cliente/portaRemota")), c.servidor.portaTexto());
        QCOMPARE(hostRemoto, QStringLiteral("127.0.0.1"));
        QCOMPARE(portaRemota, c.servidor.portaTexto());
        QVERIFY(c.caixas.mostradas.isEmpty());
    }

    void arquivoEscritoAMaoSobreviveAoLogin()
    {
        // A hand-written INI is read raw from the build-defined path, so the comparison below is
        // byte for byte.
        QFile manual(QStringLiteral(ARQUIVO_PERFIL_MANUAL));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        const QByteArray antes = manual.readAll();
        Cenario c;
        {
            // Overwrites the test settings file with exactly those bytes, CRLF line ends included.
            QFile ini(c.cfg.caminho());
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(ini.write(antes), antes.size());
        }
        c.servidor.respostas.append(QStringLiteral("4|ana|*|7|Setor Norte"));
        c.digita(QStringLiteral("ana"), QStringLiteral("x"));
        c.enter("txtSenha");
        QVERIFY(usuarioLogado.has_value());

        // Only the first of the two hostRemoto lines of [cliente] changes, and
        // portaRemota goes at the end of that section; every other byte stays.
        QByteArray esperado = antes;
        esperado.replace("HOSTREMOTO=10.0.0.1\r\n", "HOSTREMOTO=127.0.0.1\r\n");
        // Appending to the end of the buffer means [cliente] must be the last section of the
        // manual file; the new line gets a leading CRLF and no trailing one.
        esperado += "\r\nportaRemota=" + c.servidor.portaTexto().toLatin1();
        QFile depois(c.cfg.caminho());
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QCOMPARE(depois.readAll(), esperado);
        QVERIFY(c.caixas.mostradas.isEmpty());
    }

    void figuraDeLoginEntraComoOEnter()
    {
        Cenario c;
        QSignalSpy aceito(&c.janela, &frmLogin::loginAceito);
        c.servidor.respostas.append(QStringLiteral("4|ana|*|7|Setor Norte"));
        c.digita(QStringLiteral("ana"), QStringLiteral("x"));
        // A left click on Image2 sends the same request as pressing Enter.
        QTest::mouseClick(c.area("Image2"), Qt::LeftButton);
        QCOMPARE(c.servidor.pedidos, QStringList{QStringLiteral("3|ana|x|0|")});
        QCOMPARE(aceito.size(), 1);
    }

    void camposVaziosNaoEnviamNada_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::newRow("sem senha") << QStringLiteral("ana") << QString();
        QTest::newRow("sem usuario") << QString() << QStringLiteral("segredo");
    }

    void camposVaziosNaoEnviamNada()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        Cenario c;
        QSignalSpy aceito(&c.janela, &frmLogin::loginAceito);
        c.digita(usuario, senha);
        // Enter goes to the password field in both rows; whichever field is empty, validation
        // stops before anything is sent.
        c.enter("txtSenha");
        QTest::qWait(100); // anything sent would have reached the server by now
        QVERIFY(c.servidor.pedidos.isEmpty());
        // Exactly one exclamation box appears, no signal fires, and the window stays up.
        QCOMPARE(c.caixas.mostradas.size(), 1);
        QCOMPARE(c.caixas.mostradas[0].titulo, QStringLiteral("Formulário Inválido"));
        QCOMPARE(c.caixas.mostradas[0].texto, QStringLiteral("Usuario e Senha são obrigatórios"));
        QCOMPARE(c.caixas.mostradas[0].icone, Caixa::Icone::Exclamacao);
        QCOMPARE(aceito.size(), 0);
        QVERIFY(c.janela.isVisible());
    }

    void respostaQueNaoAceitaMantemAConexao_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Caixa::Icone>("icone");
        QTest::newRow("recusado") << QStringLiteral("5") << QStringLiteral("Login Negado")
                                  << QStringLiteral("Dados de login inválidos") << Caixa::Icone::Exclamacao;
        QTest::newRow("falha") << QStringLiteral("0") << QStringLiteral("Falha no Comando")
                               << QStringLiteral("Ocorreu uma falha no servidor ao efetuar a ação, tente novamente")
                               << Caixa::Icone::Critico;
        QTest::newRow("desconhecido") << QStringLiteral("9") << QStringLiteral("Comando Desconhecido")
                                      << QStringLiteral("O servidor retornou um comando desconhecido")
                                      << Caixa::Icone::Critico;
    }

    void respostaQueNaoAceitaMantemAConexao()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(Caixa::Icone, icone);
        Cenario c;
        QSignalSpy aceito(&c.janela, &frmLogin::loginAceito);
        // Reply 5 is a refusal, 0 a server failure, and 9 the unrecognised case; each one maps to
        // its own title, text and icon.
        c.servidor.respostas.append(resposta);
        c.digita(QStringLiteral("ana"), QStringLiteral("errada"));
        c.enter("txtSenha");

        QCOMPARE(c.caixas.mostradas.size(), 1);
        QCOMPARE(c.caixas.mostradas[0].titulo, titulo);
        QCOMPARE(c.caixas.mostradas[0].texto, texto);
        QCOMPARE(c.caixas.mostradas[0].icone, icone);
        QVERIFY(!usuarioLogado.has_value());
        QCOMPARE(aceito.size(), 0);
        QVERIFY(c.janela.isVisible());
        // The connection is still Conectado after a refusal, so the retry below reuses it.
        QCOMPARE(c.janela.conexao()->State(), int(ConexaoServidor::Conectado));

        // Another try goes over the same connection.
        c.servidor.respostas.append(QStringLiteral("4|ana|*|7|Setor Norte"));
        c.digita(QStringLiteral("ana"), QStringLiteral("certa"));
        c.enter("txtSenha");
        QCOMPARE(aceito.size(), 1);
        // A single connection overall shows that no reconnect happened.
        QCOMPARE(c.servidor.conexoes(), 1);
        QCOMPARE(c.servidor.pedidos.last(), QStringLiteral("3|ana|certa|0|"));
    }

    void servidorMudoMostraSemResposta()
    {
        Cenario c;
        c.digita(QStringLiteral("ana"), QStringLiteral("x"));
        // No reply is queued, so the server stays silent; the one-second time-out from
        // ConfiguracaoTeste makes the box appear within the test.
        c.enter("txtSenha");
        QCOMPARE(c.caixas.mostradas.size(), 1);
        QCOMPARE(c.caixas.mostradas[0].titulo, QStringLiteral("Sem Resposta"));
        QCOMPARE(c.caixas.mostradas[0].texto, QStringLiteral("O servidor não respondeu a requisição, tente novamente"));
        QVERIFY(!usuarioLogado.has_value());
        QVERIFY(c.janela.isVisible());
    }

    void configuracaoSemGravacaoEntraSemAviso()
    {
        Cenario c;
        // The settings file's folder is a file: nothing can be written there.
        const QString bloqueio = c.cfg.pasta() + QStringLiteral("/bloqueio");
        // A plain file named bloqueio makes bloqueio/configtes.ini impossible to create, because
        // its parent is not a folder.
        QFile arquivo(bloqueio);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        Configuracao::defineCaminhoArquivo(bloqueio + QStringLiteral("/configtes.ini"));

        QSignalSpy aceito(&c.janela, &frmLogin::loginAceito);
        // Two rounds: the second shows that a failed write on the first still leaves the window
        // able to log in again.
        for (int vez = 0; vez < 2; ++vez) {
            c.janela.MostraAposLogoff();
            c.servidor.respostas.append(QStringLiteral("4|ana|*|7|Setor Norte"));
            c.digita(QStringLiteral("ana"), QStringLiteral("x"));
            c.enter("txtSenha");
        }
        // As with the profile-string writer, the failed write is ignored.
        QCOMPARE(aceito.size(), 2);
        QVERIFY(usuarioLogado.has_value());
        QCOMPARE(hostRemoto, QStringLiteral("127.0.0.1"));
        QVERIFY(c.caixas.mostradas.isEmpty());
        // bloqueio is still a file, so no folder was created in its place.
        QVERIFY(QFileInfo(bloqueio).isFile());
    }

    void voltaAposLogoffSemASenhaAnterior()
    {
        Cenario c;
        c.servidor.respostas.append(QStringLiteral("4|ana|*|7|Setor Norte"));
        c.digita(QStringLiteral("ana"), QStringLiteral("segredo"));
        c.enter("txtSenha");
        QVERIFY(c.janela.isHidden());

        // After logoff the user name is kept and the password is cleared.
        c.janela.MostraAposLogoff();
        QVERIFY(c.janela.isVisible());
        QCOMPARE(c.caixa("txtUsuario")->text(), QStringLiteral("ana"));
        QVERIFY(c.caixa("txtSenha")->text().isEmpty());
    }

    void fecharPerguntaAntes()
    {
        Cenario c;
        c.janela.close(); // the recorder answers No, the default
        QCOMPARE(c.caixas.mostradas.size(), 1);
        const Caixa::Mensagem& pergunta = c.caixas.mostradas[0];
        QCOMPARE(pergunta.titulo, QStringLiteral("Sair..."));
        QCOMPARE(pergunta.texto, QStringLiteral("Deseja realmente encerrar o programa ?"));
        // The question offers Yes and No, defaults to No and uses the question icon; answering No
        // keeps both the window and the connection.
        QCOMPARE(pergunta.botoes, Caixa::Botoes::SimNao);
        QCOMPARE(pergunta.padrao, Caixa::Resposta::Nao);
        QCOMPARE(pergunta.icone, Caixa::Icone::Pergunta);
        QVERIFY(c.janela.isVisible());
        QCOMPARE(c.janela.conexao()->State(), int(ConexaoServidor::Conectado));
    }

    void ajudaAbreAJanelaDeSuporte()
    {
        Cenario c;
        QString legenda;
        QStringList textos;
        // The help window is modal, so its checks are queued on a zero timer that runs inside the
        // modal loop the click starts; closing the window ends that loop and lets mouseClick
        // return.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            legenda = modal->windowTitle();
            for (const char* nome : {"Label1", "Label3", "Label5"})
                textos << modal->findChild<QLabel*>(QString::fromLatin1(nome))->text();
            modal->close();
        });
        QTest::mouseClick(c.area("Image3"), Qt::LeftButton);
        QCOMPARE(legenda, QStringLiteral(" HELP DESK"));
        QCOMPARE(textos, (QStringList{QStringLiteral("SUPORTE TRAMO ON-LINE"),
                                      QStringLiteral("FONES : ") + Configuracao::fonesSuporte(),
                                      QStringLiteral("EMAIL :   ") + Configuracao::emailSuporte()}));
    }

    void siteAbreNoNavegador_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("aberto");
        QTest::addColumn<bool>("temNavegador");
        QTest::newRow("sem esquema") << QStringLiteral("www.igreja.org.br")
                                     << QStringLiteral("http://www.igreja.org.br") << true;
        QTest::newRow("https") << QStringLiteral("https://igreja.org.br/tesouraria")
                               << QStringLiteral("https://igreja.org.br/tesouraria") << true;
        QTest::newRow("arquivo recusado") << QStringLiteral("file:///etc/passwd") << QString() << true;
        QTest::newRow("sem navegador") << QStringLiteral("www.igreja.org.br")
                                       << QStringLiteral("http://www.igreja.org.br") << false;
    }

    void siteAbreNoNavegador()
    {
        QFETCH(QString, site);
        QFETCH(QString, aberto);
        QFETCH(bool, temNavegador);
        Cenario c;
        // The site goes into the settings file under Suporte/site before the click reads it.
        QVERIFY(Configuracao::GravaValorIni(c.cfg.caminho(), QStringLiteral("Suporte"), QStringLiteral("site"), site));
        QList<QUrl> abertos;
        // The opener is replaced so no real browser starts; its return value says whether a
        // browser opened the address.
        AbreSite::defineAbridor([&](const QUrl& url) {
            abertos.append(url);
            return temNavegador;
        });
        QTest::mouseClick(c.area("Image5"), Qt::LeftButton);
        // Restored with an empty function so later tests do not use the capturing lambda, whose
        // captured locals go out of scope.
        AbreSite::defineAbridor({});
        if (aberto.isEmpty()) {
            QVERIFY(abertos.isEmpty());
            QCOMPARE(c.caixas.mostradas.size(), 1);
            QVERIFY(c.caixas.mostradas[0].texto.contains(site));
        } else {
            QCOMPARE(abertos, QList<QUrl>{QUrl(aberto)});
            // Without a browser the user is told, with the address to type.
            QCOMPARE(c.caixas.mostradas.size(), temNavegador ? 0 : 1);
            if (!temNavegador)
                QVERIFY(c.caixas.mostradas[0].texto.contains(aberto));
        }
    }
};

// QTEST_MAIN creates a QApplication, which widgets need, unlike the GUI-less runner of the report
// tests.
QTEST_MAIN(TstFrmLogin)
#include "tst_frmlogin.moc"
