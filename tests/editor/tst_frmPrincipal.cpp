/*
 * Qt Test cases for the ledger-entry window frmPrincipal and for the congregation search dialog.
 * Each test gets its own session, local database and window from init, and cleanup destroys them
 * in order. The tests drive the window through toolbar actions looked up by key and through boxes
 * found by object name. They queue server replies in the session's peer, then check the requests
 * it recorded and the message boxes collected by Caixa::Gravador. The clock and logged-in user
 * fixed in initTestCase decide the dates, sector and user name the checks expect.
 */
#include "editor/PendenciasGuardadas.h"
#include "editor/frmPrincipal.h"
#include "editor/frmlocalizarigreja.h"
#include "localdb/BancoLocal.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Configuracao.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/SessaoTeste.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace
{

// Builds a server reply as the pipe string clsAgenda produces with the given command code in
// front, with only numeroFicha set. In the tests, code 7 is a save answered with a number and code
// 9 is a duplicate number.
QString resposta(qint32 codigo, qint32 numero)
{
    clsAgenda r;
    r.numeroFicha = numero;
    return r.toPipeStringWithCommand(codigo);
}

// An entry as the window would hold it after loading: number 1532, a history text and an amount in
// saida, which the window shows in txtbairro.
clsAgenda carregado()
{
    clsAgenda r;
    r.numeroFicha = 1532;
    r.Data = QDate(2024, 3, 10);
    r.nome = QStringLiteral("Conta de luz");
    r.saida = QStringLiteral("89,90");
    return r;
}

// Search that records each fragment it is asked for and answers the same two sector-7
// congregations whatever the fragment. congregationSearch picks the second one, whose code is
// "13".
class BuscaFixa : public BuscaCongregacoes
{
public:
    QList<Congregacao> busca(const QString& trecho) override
    {
        trechos.append(trecho);
        return {{QStringLiteral("VILA NOVA"),
                 QStringLiteral("12"),
                 {},
                 QStringLiteral("7"),
                 QStringLiteral("SETOR 7"),
                 QStringLiteral("SP")},
                {QStringLiteral("VILA ROSA"),
                 QStringLiteral("13"),
                 {},
                 QStringLiteral("7"),
                 QStringLiteral("SETOR 7"),
                 QStringLiteral("SP")}};
    }
    // Fragments in call order, so a test can prove the dialog searched once with exactly what was
    // typed.
    QStringList trechos;
};

} // namespace

class tst_frmPrincipal : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<SessaoTeste> m_sessao;
    std::unique_ptr<BancoLocal> m_banco;
    // Borrowed from m_sessao and valid only until the session is reset in cleanup.
    PeerTesouraria* m_peer = nullptr;
    // Becomes null once the window is deleted; cleanup and the logoff test rely on that to prove
    // the window is gone.
    QPointer<frmPrincipal> m_janela;

    // Looks boxes up by object name, so these tests depend on the window keeping those names.
    QLineEdit* caixa(const char* nome) { return m_janela->findChild<QLineEdit*>(QString::fromLatin1(nome)); }
    // Triggers the action registered under the key, taking the same path as a toolbar click.
    void aciona(const char* chave) { m_janela->acaoBarra(QString::fromLatin1(chave))->trigger(); }
    // What every save needs: an account, a congregation of the user's
    // sector and an amount.
    void preencheLancamento()
    {
        m_janela->findChild<QComboBox*>(QStringLiteral("txtconta"))->setEditText(QStringLiteral("011002"));
        m_janela->findChild<QComboBox*>(QStringLiteral("txtIGREJA"))->setEditText(QStringLiteral("VILA NOVA"));
        // Copying the sector shown in txtDepartamento keeps the congregation in the user's own
        // sector, "SETOR 7".
        caixa("txtcidadecong")->setText(caixa("txtDepartamento")->text());
        // Typed without decimals: a confirmed save turns it into "150,00", while a save that times
        // out leaves it as "150".
        caixa("txtn")->setText(QStringLiteral("150"));
    }

private slots:
    void initTestCase()
    {
        m_config = std::make_unique<ConfiguracaoTeste>();
        // With the clock fixed at 15/03/2024 09:00, freshWindow can expect "15/03/2024" as the
        // date and "03/2024" as the month.
        Relogio::fixa(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        clsUsuario u;
        u.usuario = QStringLiteral("maria");
        u.departamento.idDepartamento = 7;
        u.departamento.dsDepartamento = QStringLiteral("SETOR 7");
        // Set once for the whole run. The logoff test clears it and calls this method again to
        // bring it back.
        usuarioLogado = u;
    }

    void init()
    {
        // A new session per test, so the peer's queued replies and recorded requests start empty.
        m_sessao = std::make_unique<SessaoTeste>();
        m_peer = &m_sessao->peer();
        QString semBanco;
        // The window receives the database together with whatever tentaAbrir wrote into semBanco.
        m_banco = BancoLocal::tentaAbrir(Configuracao::caminhoBancoLocal(), &semBanco);
        m_janela = new frmPrincipal(m_banco.get(), semBanco);
        m_janela->show();
    }

    void cleanup()
    {
        if (m_janela)
            m_janela->close();
        // Delivering deferred deletes destroys the closed window now. The next check proves that
        // closing scheduled that deletion, so the window no longer uses m_banco or the session
        // when they are freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_janela);
        m_banco.reset();
        m_sessao.reset();
        // What a test left unconfirmed would be taken up by the next one's window.
        QFile::remove(PendenciasGuardadas::arquivoPadrao());
    }

    void toolbar()
    {
        const QStringList chaves = {
            QStringLiteral("btnlimpa"),  QStringLiteral("btnIncluir"),       QStringLiteral("btnIncluir2"),
            QStringLiteral("btnSalvar"), QStringLiteral("btnLocalizar"),     QStringLiteral("btnExcluir"),
            QStringLiteral("Relatorio"), QStringLiteral("btnLocalizarcong"), QStringLiteral("btnRelatorio"),
            QStringLiteral("btnLogoff"), QStringLiteral("btnSair")};
        const QStringList textos = {QStringLiteral("limpar Cadastro"),
                                    QStringLiteral("Incluir Novo"),
                                    QStringLiteral("Incluir Cadastro"),
                                    QStringLiteral("Alterar Cadastro"),
                                    QStringLiteral("Localizar Cadastro"),
                                    QStringLiteral("Excluir Cadastro"),
                                    QStringLiteral("Relatorio"),
                                    QStringLiteral("Localizar Igrejas"),
                                    QStringLiteral("Renovar Carteira"),
                                    QStringLiteral("Logoff"),
                                    QStringLiteral("Sair")};
        // The keys and captions above pair with the eleven actions by index, in toolbar order.
        const QList<QAction*> acoes = m_janela->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions();
        QCOMPARE(acoes.size(), 11);
        for (int i = 0; i < acoes.size(); ++i) {
            QCOMPARE(acoes[i]->objectName(), chaves[i]);
            QCOMPARE(acoes[i]->text(), textos[i]);
            QVERIFY(!acoes[i]->icon().isNull());
            // Indices 4, 6 and 8 (btnLocalizar, Relatorio, btnRelatorio) start disabled until
            // defineComandoDisponivel enables them. Every other action starts enabled.
            const bool externo = i == 4 || i == 6 || i == 8;
            QCOMPARE(acoes[i]->isEnabled(), !externo);
        }
        m_janela->defineComandoDisponivel(QStringLiteral("Relatorio"), true);
        QVERIFY(m_janela->acaoBarra(QStringLiteral("Relatorio"))->isEnabled());

        // The totals report is reached from the menu, off until someone answers it.
        QAction* totais = m_janela->acaoBarra(QStringLiteral("mnuTotais"));
        QVERIFY(totais);
        QVERIFY(!totais->isEnabled());
        m_janela->defineComandoDisponivel(QStringLiteral("mnuTotais"), true);
        QSignalSpy pedidos(m_janela, &frmPrincipal::totaisSolicitados);
        totais->trigger();
        QCOMPARE(pedidos.count(), 1);
        QCOMPARE(m_janela->windowTitle(), QStringLiteral("Lançamento dos Livros de Congregação  - VERSÃO SETORIAL"));
        QCOMPARE(m_janela->size(), QSize(812, 637));
        // A 10000 ms reply timeout that is not running on a fresh window.
        QCOMPARE(m_janela->timerTimeOut()->interval(), 10000);
        QVERIFY(!m_janela->timerTimeOut()->isActive());
    }

    void freshWindow()
    {
        // Values here come from the fixed clock and user set in initTestCase. Amounts use a comma
        // for decimals.
        QCOMPARE(caixa("txtNFicha")->text(), QString());
        QCOMPARE(caixa("txtdataadmissao")->text(), QStringLiteral("15/03/2024"));
        QCOMPARE(caixa("txtnascido")->text(), QStringLiteral("03/2024"));
        QCOMPARE(caixa("txtDepartamento")->text(), QStringLiteral("SETOR 7"));
        QCOMPARE(m_janela->findChild<QLabel*>(QStringLiteral("txtregistro"))->text(), QStringLiteral("LIVRO"));
        QCOMPARE(m_janela->findChild<QLabel*>(QStringLiteral("painelUsuario"))->text(),
                 QStringLiteral("Usuario: maria"));
        QCOMPARE(m_janela->comandos().campos().txtusuario, QStringLiteral("Usuario OnLine: maria"));
        QCOMPARE(m_janela->comandos().campos().TXTVALOR, QStringLiteral("0,00"));
    }

    void incluirNovoGetsNumber()
    {
        Caixa::Gravador gravador;
        // One reply with code 7 and number 1234 is queued for the single save request.
        m_peer->respostas << resposta(7, 1234);
        preencheLancamento();
        caixa("txtNome")->setText(QStringLiteral("Dízimos"));
        aciona("btnIncluir");
        QCOMPARE(m_peer->pedidos.size(), 1);
        // Command 6 with number 0, since the entry has no number yet, followed by the history
        // text.
        QVERIFY(m_peer->pedidos[0].startsWith(QStringLiteral("6|0|Dízimos|")));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("SALVOU"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro SALVO com sucesso"));
        // After the confirmed save, the number appears in the box and in the window's record, and
        // the amount is reformatted.
        QCOMPARE(caixa("txtNFicha")->text(), QStringLiteral("1234"));
        QCOMPARE(caixa("txtn")->text(), QStringLiteral("150,00"));
        QCOMPARE(m_janela->caixasetores().numeroFicha, 1234);
    }

    // A day's entries typed without the mouse: Ctrl+S saves from any box,
    // and the button's tip tells the key.
    void incluirNovoPeloTeclado()
    {
        Caixa::Gravador gravador;
        m_peer->respostas << resposta(7, 1234);
        preencheLancamento();
        // The shortcut reaches the window only while it is active, so the test waits for
        // activation before sending the key.
        m_janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela));
        caixa("txtNome")->setFocus();
        QTest::keyClick(caixa("txtNome"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_peer->pedidos.size(), 1);
        QVERIFY(m_peer->pedidos[0].startsWith(QStringLiteral("6|0|")));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("SALVOU"));
        // Ctrl+S goes through btnIncluir, as its tool tip tells the user.
        QCOMPARE(m_janela->acaoBarra(QStringLiteral("btnIncluir"))->toolTip(), QStringLiteral("Incluir Novo (Ctrl+S)"));
        QCOMPARE(m_janela->acaoBarra(QStringLiteral("btnLocalizar"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(m_janela->acaoBarra(QStringLiteral("btnlimpa"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    }

    void timeOutRefusesSecondCommand()
    {
        Caixa::Gravador gravador;
        bool barraDuranteEspera = true;
        bool botaoDuranteEspera = true;
        // No reply is queued, so the request stays unanswered. This callback runs while it waits:
        // it records whether both controls are disabled and tries a second command, and the single
        // recorded request proves that command sent nothing.
        m_peer->aoReceber = [&] {
            barraDuranteEspera = m_janela->acaoBarra(QStringLiteral("btnIncluir"))->isEnabled();
            botaoDuranteEspera = m_janela->findChild<QToolButton*>(QStringLiteral("Command7"))->isEnabled();
            // A second command while the first waits is refused.
            m_janela->acaoBarra(QStringLiteral("btnIncluir"))->trigger();
        };
        preencheLancamento();
        aciona("btnIncluir");
        QCOMPARE(m_peer->pedidos.size(), 1);
        QVERIFY(!barraDuranteEspera);
        QVERIFY(!botaoDuranteEspera);
        QCOMPARE(gravador.mostradas.size(), 2);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Sem Resposta"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("O servidor não respondeu a requisição, tente novamente"));
        // The server may have stored it: the outcome is told to be unknown.
        QCOMPARE(gravador.mostradas[1].titulo, QStringLiteral("Lançamento Não Confirmado"));
        // The unconfirmed save is kept as pending, which is why cleanup removes the stored
        // pendencies file.
        QVERIFY(m_janela->comandos().temSalvamentoPendente());
        QCOMPARE(caixa("txtNFicha")->text(), QString());
        // The boxes keep what was typed: no number, and the amount not reformatted.
        QCOMPARE(caixa("txtn")->text(), QStringLiteral("150"));
        QVERIFY(m_janela->acaoBarra(QStringLiteral("btnIncluir"))->isEnabled());
        QVERIFY(m_janela->findChild<QToolButton*>(QStringLiteral("Command7"))->isEnabled());
    }

    void alterarOnFreshWindowWarns()
    {
        Caixa::Gravador gravador;
        // Changing needs a loaded entry first, so on a fresh window only a warning appears.
        aciona("btnSalvar");
        QCOMPARE(m_peer->pedidos, QStringList());
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Opção Inválida"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Primeiro localize um cadastro"));
    }

    void incluirCadastroDuplicate()
    {
        Caixa::Gravador gravador;
        m_peer->respostas << resposta(9, 900);
        caixa("txtNFicha")->setText(QStringLiteral("900"));
        aciona("btnIncluir2");
        QCOMPARE(m_peer->pedidos.size(), 1);
        // Command 8 carries the typed number. The code 9 reply clears the number and switches the
        // label to "caixasetores".
        QVERIFY(m_peer->pedidos[0].startsWith(QLatin1String("8|900|")));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Duplicidade de Ficha"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Ficha já Exixtente. Não foi Salvo"));
        QCOMPARE(caixa("txtNFicha")->text(), QString());
        QCOMPARE(m_janela->findChild<QLabel*>(QStringLiteral("txtregistro"))->text(), QStringLiteral("caixasetores"));
    }

    void incluirCadastroBadNumber()
    {
        Caixa::Gravador gravador;
        // The number is checked before sending: no request and no message box, only the inline
        // label, and the typed text is left in place.
        caixa("txtNFicha")->setText(QStringLiteral("9x"));
        aciona("btnIncluir2");
        QCOMPARE(m_peer->pedidos, QStringList());
        QCOMPARE(gravador.mostradas.size(), 0);
        QCOMPARE(m_janela->findChild<QLabel*>(QStringLiteral("lblNFichaErro"))->text(),
                 QStringLiteral("Número inválido: use só algarismos"));
        QCOMPARE(caixa("txtNFicha")->text(), QStringLiteral("9x"));
        // Mended by the user, the message goes.
        QTest::keyClick(caixa("txtNFicha"), Qt::Key_Backspace);
        QCOMPARE(m_janela->findChild<QLabel*>(QStringLiteral("lblNFichaErro"))->text(), QString());
    }

    void deleteAnsweredNoSendsNothing()
    {
        Caixa::Gravador gravador;
        // Answers the confirmation question with No.
        gravador.proximaResposta(Caixa::Resposta::Nao);
        m_janela->setCaixasetores(carregado());
        // setCaixasetores only stores the record; AtualizaGUI puts it into the boxes.
        m_janela->AtualizaGUI();
        aciona("btnExcluir");
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Deseja realmente excluir o Lançamento número: 1532 ?"));
        // With No, nothing is sent and the loaded entry stays on screen.
        QCOMPARE(m_peer->pedidos, QStringList());
        QCOMPARE(caixa("txtNFicha")->text(), QStringLiteral("1532"));
        QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Conta de luz"));
    }

    // A loaded entry shows the value box that holds its amount, whichever
    // box the account before it left visible.
    void loadedEntryShowsItsAmount()
    {
        // Checks visibility relative to the window, independent of whether the window itself is on
        // screen.
        const auto visivel = [this](const char* nome) { return caixa(nome)->isVisibleTo(m_janela); };
        clsAgenda entrada = carregado();
        // An amount in n with saida empty should show txtn. Loading carregado afterwards proves
        // the window switches back to txtbairro.
        entrada.saida.clear();
        entrada.n = QStringLiteral("150,00");
        m_janela->setCaixasetores(entrada);
        m_janela->AtualizaGUI();
        QVERIFY(visivel("txtn"));
        QVERIFY(!visivel("txtbairro"));
        m_janela->setCaixasetores(carregado());
        m_janela->AtualizaGUI();
        QVERIFY(visivel("txtbairro"));
        QVERIFY(!visivel("txtn"));
        QCOMPARE(caixa("txtbairro")->text(), QStringLiteral("89,90"));
    }

    // A long text bound to its box shows its start, not its end.
    void longTextsShowTheirStart()
    {
        clsAgenda r = carregado();
        r.nome = QStringLiteral("Conta de luz do templo central e das salas de aula do setor 1 - centro");
        r.cidadecong = QStringLiteral("SETOR 1 - CENTRO - PARQUE SÃO JORGE - ZONA LESTE");
        m_janela->setCaixasetores(r);
        m_janela->AtualizaGUI();
        // A cursor at 0 means the box is scrolled to the start of its text. QVERIFY2 names the box
        // that failed.
        for (const char* nome : {"txtNome", "txtcidadecong", "txtNFicha"}) {
            QVERIFY2(!caixa(nome)->text().isEmpty(), nome);
            QVERIFY2(caixa(nome)->cursorPosition() == 0, nome);
        }
    }

    void textThatCannotTravelIsRefused()
    {
        Caixa::Gravador gravador;
        preencheLancamento();
        // The pipe separates fields in the request format, so a history containing one is refused
        // before sending. The message names the "Historico" field, and the text stays as typed.
        caixa("txtNome")->setText(QStringLiteral("luz | água"));
        aciona("btnIncluir");
        QCOMPARE(m_peer->pedidos, QStringList());
        QCOMPARE(gravador.mostradas.size(), 1);
        QVERIFY(gravador.mostradas[0].texto.contains(QLatin1String("\"Historico\"")));
        QCOMPARE(caixa("txtNome")->text(), QStringLiteral("luz | água"));
    }

    void historyFocusFormatsValues()
    {
        caixa("txtn")->setText(QStringLiteral("1234,5"));
        caixa("txtbairro")->setText(QStringLiteral("0"));
        // Focus events reach the boxes only in the active window. QTRY_COMPARE waits because
        // formatting happens when txtNome gains focus.
        QApplication::setActiveWindow(m_janela);
        caixa("txtNome")->setFocus();
        // "1234,5" becomes "1.234,50" and "0" becomes "0,00": thousands dot, two decimals.
        QTRY_COMPARE(caixa("txtn")->text(), QStringLiteral("1.234,50"));
        QCOMPARE(caixa("txtbairro")->text(), QStringLiteral("0,00"));
    }

    void logoffForgetsUserAndCloses()
    {
        Caixa::Gravador gravador;
        int logoffs = 0;
        // Counts emissions, so the test proves logoff signals exactly once.
        connect(m_janela, &frmPrincipal::logoffEfetuado, this, [&] { ++logoffs; });
        aciona("btnLogoff");
        QCOMPARE(logoffs, 1);
        QVERIFY(!usuarioLogado);
        QCOMPARE(gravador.mostradas.size(), 0);
        // The window deletes itself after logoff; delivering deferred deletes makes the QPointer
        // null, and cleanup then skips closing it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_janela);
        // This also makes a new ConfiguracaoTeste and fixes the clock again.
        initTestCase(); // the user back for the other tests
    }

    void congregationSearch()
    {
        BuscaFixa busca;
        // The dialog uses BuscaFixa, so no server is involved.
        frmlocalizarigreja dialogo(&busca);
        QCOMPARE(dialogo.windowTitle(), QStringLiteral(" Localizar Congregações"));
        dialogo.findChild<QLineEdit*>(QStringLiteral("txtNome"))->setText(QStringLiteral("vila"));
        dialogo.findChild<QPushButton*>(QStringLiteral("btnLocalizar"))->click();
        // The fragment is passed exactly as typed, in lower case.
        QCOMPARE(busca.trechos, QStringList{QStringLiteral("vila")});
        auto* lista = dialogo.findChild<QTreeWidget*>(QStringLiteral("lstResultados"));
        QCOMPARE(lista->topLevelItemCount(), 2);
        // Choosing the second row and pressing OK accepts the dialog with that congregation.
        lista->setCurrentItem(lista->topLevelItem(1));
        dialogo.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QVERIFY(dialogo.escolhida());
        QCOMPARE(dialogo.escolhida()->cod, QStringLiteral("13"));
    }
};

// Creates the application and runs each private slot in order, with init and cleanup around every
// test.
QTEST_MAIN(tst_frmPrincipal)
#include "tst_frmPrincipal.moc"
