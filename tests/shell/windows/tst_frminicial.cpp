/*
 * Tests the shell window Frminicial against a settings file in a temporary folder and a logged-in
 * user, both set once in initTestCase. Every test builds its own window, which reads the status
 * text and the banner from them. Timer3 rotates the banner every 150 ms, and the tests stop it and
 * fire timeout by hand. Menu actions are found by object name through acao. Caixa::Gravador
 * records each message box, and its answer decides whether Sair emits programaEncerrando.
 */
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Sessao.h"
#include "shell/windows/Frminicial.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The shell window: status bar, banner, menu. That closing it ends the
// program is tested with the whole application (tst_aplicacao).
class TstFrminicial : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

    // findChild searches the whole tree of children, so actions that sit inside menus are found
    // too.
    static QAction* acao(Frminicial& janela, const char* nome)
    {
        return janela.findChild<QAction*>(QString::fromLatin1(nome));
    }

private slots:
    void initTestCase()
    {
        const QString ini = m_pasta.filePath(QStringLiteral("configtes.ini"));
        QSettings(ini, QSettings::IniFormat)
            .setValue(QStringLiteral("Entidade/banner"), QStringLiteral("* Igreja * Paz *"));
        // Configuracao is pointed at the file before any window is built; the file lasts as long
        // as m_pasta, which is the whole run.
        Configuracao::defineCaminhoArquivo(ini);
        clsUsuario ana;
        ana.usuario = QStringLiteral("Ana Souza");
        // usuarioLogado is global state that the window reads when it loads; carregaUsuarioEBanner
        // reassigns it later.
        usuarioLogado = ana;
    }

    void carregaUsuarioEBanner()
    {
        Frminicial janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral(" TramoSystem On-Line 3.4 - Tesouraria"));
        QCOMPARE(janela.textoStatus(), QStringLiteral("Usuario OnLine: Ana Souza"));
        // The configured banner is padded by comIntervalo with 137 spaces.
        QCOMPARE(janela.textoBanner(), QStringLiteral("* Igreja * Paz *") + QString(137, u' '));
        auto* timer = janela.findChild<QTimer*>(QStringLiteral("Timer3"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 150);

        // A new login names the new user.
        clsUsuario bia;
        bia.usuario = QStringLiteral("bia");
        usuarioLogado = bia;
        // Carrega reads usuarioLogado again, so the status shows the new user without a new
        // window.
        janela.Carrega();
        QCOMPARE(janela.textoStatus(), QStringLiteral("Usuario OnLine: bia"));
    }

    void abreCentradaECabeEm1024Por768()
    {
        Frminicial janela;
        // The layout's size, not Qt's default one, is what gets centred.
        QCOMPARE(janela.size(), janela.sizeHint());
        QVERIFY(janela.width() <= 1024);
        QVERIFY(janela.height() <= 768 - 40); // room for the title bar and a panel
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(janela.geometry().center().x() - tela.center().x()) <= 1);
        QVERIFY(qAbs(janela.geometry().center().y() - tela.center().y()) <= 1);
    }

    void bannerGiraACadaTique()
    {
        Frminicial janela;
        auto* timer = janela.findChild<QTimer*>(QStringLiteral("Timer3"));
        // With the timer stopped, real ticks cannot rotate the text between the reads; each
        // invokeMethod on timeout emits the signal exactly once.
        timer->stop();
        const QString inicio = janela.textoBanner();
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(janela.textoBanner(), inicio.mid(1) + inicio.left(1));
        // After size() ticks in all, the banner has made one full turn: "* Igreja * Paz *" has 16
        // characters, plus 137 spaces, which gives 153 ticks.
        for (qsizetype i = 1; i < inicio.size(); ++i)
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(janela.textoBanner(), inicio);
    }

    void menus()
    {
        Frminicial janela;
        QCOMPARE(janela.menuBar()->actions().size(), 2);
        QCOMPARE(janela.menuBar()->actions()[0]->text(), QStringLiteral("&Tesouraria"));
        QCOMPARE(acao(janela, "mnumembros")->text(), QStringLiteral("&Lançamentos"));
        QCOMPARE(acao(janela, "mnusair")->text(), QStringLiteral("&Sair"));
    }

    void lancamentosMostraOEditor()
    {
        Frminicial janela;
        QWidget editor;
        // No editor function has been set yet, so the trigger only checks that the slot runs
        // without one.
        acao(janela, "mnumembros")->trigger(); // no editor yet: nothing happens
        // defineEditor takes a function that supplies the widget; the widget stays hidden until
        // the action fires.
        janela.defineEditor([&editor]() -> QWidget* { return &editor; });
        QVERIFY(editor.isHidden());
        acao(janela, "mnumembros")->trigger();
        QVERIFY(editor.isVisible());
    }

    void sairPerguntaENaoFica()
    {
        // The recorder exists before the window, so every box is recorded instead of shown; with
        // no answer queued, it replies No.
        Caixa::Gravador caixas; // answers No
        Frminicial janela;
        janela.show();
        acao(janela, "mnusair")->trigger();
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, QStringLiteral("TramoSystem On-Line"));
        QCOMPARE(caixas.mostradas[0].texto, QStringLiteral("Quer sair do sistema ?"));
        QCOMPARE(caixas.mostradas[0].icone, Caixa::Icone::Nenhum);
        QCOMPARE(caixas.mostradas[0].botoes, Caixa::Botoes::SimNao);
        QVERIFY(janela.isVisible());
    }

    void sairComSimEncerraComoOFechar()
    {
        // The same way out as the close box: the rest of the program is told
        // at once, even while a window waits for the server.
        Caixa::Gravador caixas;
        // This queues Sim as the answer to the next box, so the confirmation accepts.
        caixas.proximaResposta(Caixa::Resposta::Sim);
        Frminicial janela;
        QSignalSpy encerrando(&janela, &Frminicial::programaEncerrando);
        acao(janela, "mnusair")->trigger();
        // The signal comes exactly once, even though the window was never shown.
        QCOMPARE(encerrando.size(), 1);
    }
};

QTEST_MAIN(TstFrminicial)
#include "tst_frminicial.moc"
