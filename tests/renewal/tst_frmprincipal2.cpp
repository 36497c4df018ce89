/*
 * Qt Test suite that drives the member-card renewal window: its designed layout, its per-box key
 * filters, loading of the left and right cards, the close, exit and logoff paths, the preview that
 * saves a PDF, the shrinking of long names for printing, PDF failures and printing through a
 * cups-pdf spooler. Before every test, init builds a new window with a fixed clock, a logged-in
 * user and a message-box recorder, and cleanup undoes all of them. The helpers in the anonymous
 * namespace build member records, answer the preview dialog from a zero-delay timer, and list the
 * folders where cups-pdf may write.
 */
#include "renewal/ImpressaoCarteiras.h"
#include "renewal/frmVisualizaCarteiras.h"
#include "renewal/frmprincipal2.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/reports/TextoDePdf.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/LimiteDeTamanho.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace
{

// Builds a member record whose name is derived from the system code and whose state is always
// "SP". For example, membro(41, "M-1041", ...) yields the name "Membro M-1041", which later shows
// in txtNome and must not appear in the printed PDF.
clsAgenda membro(qint32 numero, const QString& sistema, const QString& igreja, const QString& validade,
                 const QString& cidade)
{
    clsAgenda r;
    r.numeroFicha = numero;
    r.sistema = sistema;
    r.nome = QStringLiteral("Membro ") + sistema;
    r.IGREJA = igreja;
    r.validade = validade;
    r.cidadecong = cidade;
    r.ufcong = QStringLiteral("SP");
    return r;
}

// Runs `acao` on the preview dialog once it is shown, then closes it with
// "Imprimir" (true) or "Fechar".
void naVisualizacao(std::function<void(frmVisualizaCarteiras*)> acao, bool imprimir)
{
    // A zero-delay timer fires at the next pass of any event loop. That is why callers arm it
    // before triggering the action that opens the preview: the dialog is then found and closed
    // from inside the loop that keeps it open.
    QTimer::singleShot(0, [acao, imprimir] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Only a visible dialog counts, so a hidden instance left among the top-level widgets
            // is passed over.
            if (auto* dialogo = qobject_cast<frmVisualizaCarteiras*>(w); dialogo && dialogo->isVisible()) {
                acao(dialogo);
                if (imprimir)
                    dialogo->accept();
                else
                    dialogo->reject();
                // Only the first visible dialog is acted on and closed.
                return;
            }
        }
        // Aborts the whole run when no preview is showing as the timer fires, so the test does not
        // wait forever on the action.
        qFatal("the preview did not open");
    });
}

// Where cups-pdf writes this user's jobs (its configuration's "Out", else
// the package's default).
QStringList pastasDoCupsPdf()
{
    QStringList pastas;
    // The configured folder, when there is one, comes first, followed by the two fixed fallbacks.
    QFile configuracao(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (configuracao.open(QIODevice::ReadOnly)) {
        // The pattern is compiled once. MultilineOption lets ^ match at every line, so the first
        // "Out" line anywhere in the file is taken, and its first non-blank token is captured. For
        // example, "Out ${HOME}/PDF" becomes the home path plus "/PDF".
        static const QRegularExpression linhaOut(QStringLiteral("^Out\\s+(\\S+)"), QRegularExpression::MultilineOption);
        const auto achado = linhaOut.match(QString::fromUtf8(configuracao.readAll()));
        if (achado.hasMatch())
            pastas << achado.captured(1)
                          .replace(QStringLiteral("${HOME}"), QDir::homePath())
                          .replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER"));
    }
    // The fallbacks are appended even when the configuration gave a folder, so a folder can appear
    // twice. The caller simply scans each entry.
    pastas << QDir::homePath() + QStringLiteral("/PDF") << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    return pastas;
}

} // namespace

class tst_frmprincipal2 : public QObject
{
    Q_OBJECT

private:
    // Created once for the whole run in initTestCase; each test uses it as it stands.
    std::unique_ptr<ConfiguracaoTeste> m_config;
    // Recreated for every test. It records each message box shown and supplies queued answers,
    // such as Nao in closeAsksFirst.
    std::unique_ptr<Caixa::Gravador> m_caixas;
    // A QPointer becomes null when the window is destroyed on its own after a logoff.
    // logoffForgetsTheUser relies on this, and it makes the delete in cleanup a no-op in that
    // case.
    QPointer<frmprincipal2> m_janela;
    // One temporary folder for the PDF files of every test; it is removed with the test object.
    QTemporaryDir m_pasta;

    QLineEdit* caixa(const char* nome)
    {
        // Looks the box up by object name and stops the run with qFatal when it is absent, so no
        // later call dereferences a null pointer.
        auto* c = m_janela->findChild<QLineEdit*>(QLatin1String(nome));
        if (!c)
            qFatal("no box %s", nome);
        return c;
    }
    // Both cards loaded, and an edit typed on each.
    void preencheCartoes()
    {
        // The left card is loaded through the record and then AtualizaGUI, the right card through
        // CarregaCarteiraDireita. The two edits then replace 31/12/2025 with 31/12/2027 and Sumaré
        // with Hortolândia, and the PDF test expects those edited values.
        m_janela->setCaixasetores(membro(41, QStringLiteral("M-1041"), QStringLiteral("ASSEMBLEIA CENTRAL"),
                                         QStringLiteral("31/12/2025"), QStringLiteral("Campinas")));
        m_janela->AtualizaGUI();
        m_janela->CarregaCarteiraDireita(membro(52, QStringLiteral("M-2052"), QStringLiteral("VILA NOVA"),
                                                QStringLiteral("30/06/2025"), QStringLiteral("Sumaré")));
        caixa("txtvalidade")->setText(QStringLiteral("31/12/2027"));
        caixa("txtcidadecong2")->setText(QStringLiteral("Hortolândia"));
    }

private slots:
    void initTestCase() { m_config = std::make_unique<ConfiguracaoTeste>(); }

    void init()
    {
        // Fixes the clock at 15/03/2024 09:30:05. windowAsDesigned expects exactly this date and
        // time in the panels and in txtData.
        Relogio::fixa(QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)));
        clsUsuario u;
        u.usuario = QStringLiteral("maria");
        u.departamento.idDepartamento = 7;
        u.departamento.dsDepartamento = QStringLiteral("SETOR 7");
        // The user is set before the window is created, so the panels can show "maria".
        usuarioLogado = u;
        // The recorder exists before the window, so any box the window shows, from its
        // construction onwards, is captured.
        m_caixas = std::make_unique<Caixa::Gravador>();
        m_janela = new frmprincipal2;
        m_janela->show();
        // Waits until the window is exposed, so the geometry and visibility checks see a laid-out
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(m_janela));
    }

    void cleanup()
    {
        // The window goes first, then the recorder, the user and the clock. A null QDateTime
        // releases the fixed time, and the printer variable set by
        // printingFailureIsReportedAndHeightComesBack is cleared.
        delete m_janela;
        m_caixas.reset();
        usuarioLogado.reset();
        Relogio::fixa(QDateTime());
        qunsetenv("TESOURARIA_IMPRESSORA");
    }

    void windowAsDesigned()
    {
        QCOMPARE(m_janela->windowTitle(), QStringLiteral(" Renovação de Carteira de Membro"));
        QVERIFY(m_janela->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(m_janela->size(), QSize(786, 227));
        // The frame holding the cards is the top 113 of the window's 227 pixels. The preview test
        // expects the window to shrink to exactly that height while previewing.
        QCOMPARE(m_janela->frameFicha()->geometry(), QRect(0, 0, 786, 113));
        QCOMPARE(caixa("txtNFicha")->geometry(), QRect(16, 40, 113, 25));
        QCOMPARE(caixa("txtvalidade2")->geometry(), QRect(560, 40, 105, 25));
        QCOMPARE(caixa("txtIGREJA")->geometry(), QRect(16, 80, 177, 21));
        QCOMPARE(caixa("txtufcong2")->geometry(), QRect(664, 80, 41, 25));
        QVERIFY(caixa("txtNFicha")->isReadOnly());
        QVERIFY(!caixa("txtNFicha2")->isReadOnly());
        QVERIFY(caixa("txtIGREJA")->isReadOnly());
        QVERIFY(caixa("txtvalidade")->font().bold());
        QCOMPARE(caixa("txtvalidade")->font().pointSizeF(), 9.75);
        QCOMPARE(caixa("txtvalidade")->alignment(), Qt::AlignCenter);
        // The carried boxes are never seen.
        QVERIFY(!caixa("txtNome")->isVisible());

        QStringList textos;
        // Checks the toolbar's actions by text, in order.
        for (QAction* acao : m_janela->findChild<QToolBar*>(QStringLiteral("toolMenu"))->actions())
            textos << acao->text();
        QCOMPARE(textos.join(u'|'), QStringLiteral("limpar Cadastro|Membros|Imprimir|Incluir Cadastro|Alterar Cadastro|"
                                                   "Localizar Cadastro|Excluir Cadastro|Localizar Igrejas|"
                                                   "Renovar Carteira|Logoff|Sair"));
        // The keys of the editor's commands, and Ctrl+P to print; tips name them.
        QStringList atalhos;
        // Only actions that carry a shortcut are kept; their tooltips name the key. Four are
        // expected.
        for (QAction* acao : m_janela->findChild<QToolBar*>(QStringLiteral("toolMenu"))->actions()) {
            if (!acao->shortcut().isEmpty())
                atalhos << acao->toolTip();
        }
        QCOMPARE(atalhos.join(u'|'),
                 QStringLiteral("limpar Cadastro (Ctrl+N)|Imprimir (Ctrl+P)|Incluir Cadastro (Ctrl+S)|"
                                "Localizar Cadastro (Ctrl+F)"));
        // The church search needs the local database, given by the program.
        QVERIFY(!m_janela->acaoBarra(QStringLiteral("btnLocalizarcong"))->isEnabled());
        // Reads the text of a status-bar label by object name.
        auto painel = [&](const char* nome) { return m_janela->findChild<QLabel*>(QLatin1String(nome))->text(); };
        QCOMPARE(painel("painelUsuario"), QStringLiteral("Usuario: maria"));
        QCOMPARE(painel("painelData"), QStringLiteral("15/03/2024"));
        QCOMPARE(painel("painelHora"), QStringLiteral("09:30:05"));
        QCOMPARE(caixa("txtusuario")->text(), QStringLiteral("Usuario OnLine: maria"));
        QCOMPARE(caixa("txtData")->text(), QStringLiteral("15/03/2024"));
        // The value starts at zero with a decimal comma.
        QCOMPARE(caixa("TXTVALOR")->text(), QStringLiteral("0,00"));
    }

    void keyFilters_data()
    {
        // Each row gives a box, the keys typed into it and the text that must remain. For example,
        // "s1pr" in txtuf loses the digit, is upper-cased and stops at two letters, giving "SP".
        // "1.234,5a" in TXTVALOR loses the dot and the letter, giving "1234,5".
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        QTest::newRow("name") << "txtNome"
                              << "Ana. Maria2-"
                              << "Ana. Maria";
        QTest::newRow("district") << "txtbairro"
                                  << "Vila 2.,/"
                                  << "Vila 2.";
        QTest::newRow("state upper case, two letters") << "txtuf"
                                                       << "s1pr"
                                                       << "SP";
        QTest::newRow("postal code") << "txtcep"
                                     << "130-45a"
                                     << "13045";
        QTest::newRow("area code, two digits") << "txtTelResDDD"
                                               << "1a93"
                                               << "19";
        QTest::newRow("date") << "txtData"
                              << "01/02x/2024"
                              << "01/02/2024";
        QTest::newRow("value") << "TXTVALOR"
                               << "1.234,5a"
                               << "1234,5";
    }
    void keyFilters()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        // caixa takes a C string, so the row's name is converted to Latin-1.
        QLineEdit* c = caixa(nome.toLatin1().constData());
        // Clears first, because some boxes start with text, such as txtData with the date and
        // TXTVALOR with "0,00".
        c->clear();
        QTest::keyClicks(c, digitado);
        QCOMPARE(c->text(), fica);
    }

    void rightCardChangesOnlyItsFiveBoxes()
    {
        m_janela->setCaixasetores(membro(41, QStringLiteral("M-1041"), QStringLiteral("CENTRAL"),
                                         QStringLiteral("31/12/2025"), QStringLiteral("Campinas")));
        m_janela->AtualizaGUI();
        QCOMPARE(caixa("txtNFicha")->text(), QStringLiteral("M-1041"));
        QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Membro M-1041"));
        // Loading the right card must touch only the five boxes ending in 2. The left boxes and
        // the record returned by caixasetores still hold member 41.
        m_janela->CarregaCarteiraDireita(membro(52, QStringLiteral("M-2052"), QStringLiteral("VILA NOVA"),
                                                QStringLiteral("30/06/2025"), QStringLiteral("Sumaré")));
        QCOMPARE(caixa("txtNFicha2")->text(), QStringLiteral("M-2052"));
        QCOMPARE(caixa("txtIGREJA2")->text(), QStringLiteral("VILA NOVA"));
        QCOMPARE(caixa("txtvalidade2")->text(), QStringLiteral("30/06/2025"));
        QCOMPARE(caixa("txtcidadecong2")->text(), QStringLiteral("Sumaré"));
        QCOMPARE(caixa("txtufcong2")->text(), QStringLiteral("SP"));
        QCOMPARE(caixa("txtNFicha")->text(), QStringLiteral("M-1041"));
        QCOMPARE(caixa("txtNome")->text(), QStringLiteral("Membro M-1041"));
        QCOMPARE(caixa("txtcidadecong")->text(), QStringLiteral("Campinas"));
        QCOMPARE(m_janela->caixasetores().numeroFicha, 41);
    }

    // A long text bound to a narrow box shows its start, on both cards.
    void longTextsShowTheirStart()
    {
        const QString igreja = QStringLiteral("Congregação Parque São Jorge - SETOR 2 - ZONA LESTE SP");
        const QString setor = QStringLiteral("SETOR 1 - CENTRO - PARQUE SÃO JORGE");
        caixa("txtNome")->setText(QStringLiteral("x"));
        m_janela->setCaixasetores(membro(41, QStringLiteral("M-1041"), igreja, QStringLiteral("31/12/2025"), setor));
        m_janela->AtualizaGUI();
        m_janela->CarregaCarteiraDireita(
            membro(52, QStringLiteral("M-2052"), igreja, QStringLiteral("30/06/2025"), setor));
        // A cursor position of 0 means the line edit has scrolled its beginning into view.
        for (const char* nome : {"txtIGREJA", "txtcidadecong", "txtIGREJA2", "txtcidadecong2", "txtNome"}) {
            QVERIFY2(!caixa(nome)->text().isEmpty(), nome);
            QVERIFY2(caixa(nome)->cursorPosition() == 0, nome);
        }
        // The box is too narrow for the whole text: what shows is its start.
        QVERIFY(caixa("txtIGREJA")->fontMetrics().horizontalAdvance(igreja) > caixa("txtIGREJA")->width());

        // A box the user is typing in keeps the cursor where it is.
        QLineEdit* validade = caixa("txtvalidade");
        // Waits until the box really has focus, because the rule being checked applies only to the
        // box with focus.
        validade->setFocus();
        QTRY_VERIFY(validade->hasFocus());
        validade->setCursorPosition(5);
        m_janela->AtualizaGUI();
        QCOMPARE(validade->cursorPosition(), 5);
    }

    // A stored text longer than its box's typing limit goes back whole:
    // the box limits what is typed, not what was stored.
    void longStoredTextsAreKeptWhole()
    {
        // 140 and 130 characters exceed the box limits; txtIGREJA's own limit is shown below as
        // 100. The 14-digit phone is split across an area-code box and a number box, so the two
        // texts joined together must give it back.
        clsAgenda r = membro(41, QStringLiteral("M-1041"), QString(140, u'I'), QStringLiteral("31/12/2025"),
                             QStringLiteral("Campinas"));
        r.nome = QString(130, u'N');
        r.telComercial = QStringLiteral("11987650003999");
        m_janela->setCaixasetores(r);
        m_janela->AtualizaGUI();
        QCOMPARE(caixa("txtNome")->text(), r.nome);
        QCOMPARE(caixa("txtIGREJA")->text(), r.IGREJA);
        QCOMPARE(caixa("txtTelComDDD")->text() + caixa("txtTelCom")->text(), r.telComercial);
        // leCampos copies the boxes back into the command fields, where the full stored texts must
        // arrive uncut.
        m_janela->leCampos();
        QCOMPARE(m_janela->comandos().campos().txtNome, r.nome);
        QCOMPARE(m_janela->comandos().campos().txtIGREJA, r.IGREJA);

        // Another member: the limit for typing is the box's own again.
        m_janela->setCaixasetores(membro(42, QStringLiteral("M-1042"), QStringLiteral("CENTRAL"),
                                         QStringLiteral("31/12/2025"), QStringLiteral("Campinas")));
        m_janela->AtualizaGUI();
        // Once a record with ordinary lengths is loaded, the typing limits are back at 10 and 100.
        QCOMPARE(caixa("txtTelCom")->maxLength(), 10);
        QCOMPARE(caixa("txtIGREJA")->maxLength(), 100);
    }

    void membrosDoesNothing()
    {
        // With edits on both cards, triggering "Membros" must show no box, keep the edit and keep
        // the record.
        preencheCartoes();
        m_janela->acaoBarra(QStringLiteral("Membros"))->trigger();
        QVERIFY(m_caixas->mostradas.isEmpty());
        QCOMPARE(caixa("txtvalidade")->text(), QStringLiteral("31/12/2027"));
        QCOMPARE(m_janela->caixasetores().numeroFicha, 41);
        QVERIFY(m_janela->isVisible());
    }

    void closeAsksFirst()
    {
        // Queues "Nao", so close() is refused. Exactly one Yes/No question is shown, with No as
        // its default.
        m_caixas->proximaResposta(Caixa::Resposta::Nao);
        QVERIFY(!m_janela->close());
        QCOMPARE(m_caixas->mostradas.size(), 1);
        const Caixa::Mensagem& pergunta = m_caixas->mostradas[0];
        QCOMPARE(pergunta.titulo, QStringLiteral("Sair..."));
        QCOMPARE(pergunta.texto, QStringLiteral("Deseja realmente encerrar o programa ?"));
        QCOMPARE(pergunta.botoes, Caixa::Botoes::SimNao);
        QCOMPARE(pergunta.padrao, Caixa::Resposta::Nao);
        QVERIFY(m_janela->isVisible());
    }

    void sairKeepsTheWindowAndItsRecord()
    {
        preencheCartoes();
        // Exit emits sairSolicitado once and only hides the window. After show(), the record and
        // boxes are still there.
        QSignalSpy sair(m_janela.data(), &frmprincipal2::sairSolicitado);
        m_janela->acaoBarra(QStringLiteral("btnSair"))->trigger();
        QCOMPARE(sair.size(), 1);
        QVERIFY(m_caixas->mostradas.isEmpty());
        QVERIFY(!m_janela->isVisible());
        QVERIFY(m_janela);
        m_janela->show();
        QCOMPARE(m_janela->caixasetores().numeroFicha, 41);
        QCOMPARE(caixa("txtNFicha")->text(), QStringLiteral("M-1041"));
    }

    void logoffForgetsTheUser()
    {
        QSignalSpy logoff(m_janela.data(), &frmprincipal2::logoffEfetuado);
        m_janela->acaoBarra(QStringLiteral("btnLogoff"))->trigger();
        QCOMPARE(logoff.size(), 1);
        QVERIFY(!usuarioLogado);
        QVERIFY(m_caixas->mostradas.isEmpty());
        // Flushes deferred deletions. A null QPointer afterwards shows the window scheduled its
        // own deletion on logoff.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_janela);
    }

    void previewSavesAPdfWithBothCards()
    {
        // Reading the PDF back needs the poppler tools; without them the test is skipped.
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo (poppler-utils) are not installed");
        preencheCartoes();
        const QString arquivo = m_pasta.filePath(QStringLiteral("carteiras.pdf"));
        // Filled in from inside the preview, so the window height can be compared with its height
        // after the dialog closes.
        int alturaNaVisualizacao = 0;
        naVisualizacao(
            [&](frmVisualizaCarteiras* dialogo) {
                alturaNaVisualizacao = m_janela->height();
                QVERIFY(dialogo->salvaPdf(arquivo));
            },
            false);
        m_janela->acaoBarra(QStringLiteral("BtnImprimi"))->trigger();
        // While previewing, the window is cut to the 113-pixel card frame; afterwards it is back
        // to 227.
        QCOMPARE(alturaNaVisualizacao, 113);
        QCOMPARE(m_janela->height(), 227);
        QVERIFY(m_caixas->mostradas.isEmpty());

        // For a look at the page: pdftoppm -png of it goes where the variable says.
        const QString imagem = qEnvironmentVariable("TESOURARIA_CARTEIRAS_PNG");
        // Optional. When the variable names a path, the page is rendered to one PNG at 60 dpi for
        // a visual check.
        if (!imagem.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                               QStringLiteral("-singlefile"), arquivo, imagem});
        QCOMPARE(TextoDePdf::paginas(arquivo), 1);
        const QString texto = TextoDePdf::texto(arquivo);
        // Both cards' values must be in the text, including the two edits typed by
        // preencheCartoes.
        for (const char* esperado : {"M-1041", "31/12/2027", "ASSEMBLEIA CENTRAL", "Campinas", "M-2052", "30/06/2025",
                                     "VILA NOVA", "Hortolândia"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)),
                     qPrintable(QString::fromUtf8(esperado) + u'\n' + texto));
        // The carried member file is not printed.
        QVERIFY(!texto.contains(QLatin1String("Membro M-1041")));
    }

    // Names longer than their box are printed in a smaller type, on one
    // line, or on two when one would still be too wide; short ones keep
    // the box's type.
    void longNamesPrintSmaller_data()
    {
        QTest::addColumn<QString>("igreja");
        QTest::addColumn<bool>("quebrado");
        QTest::newRow("smaller, one line") << QStringLiteral("Congregação Parque São Jorge") << false;
        QTest::newRow("two lines") << QStringLiteral("Igreja Evangélica Assembleia de Deus - Vila Formosa") << true;
    }
    void longNamesPrintSmaller()
    {
        QFETCH(QString, igreja);
        QFETCH(bool, quebrado);
        m_janela->setCaixasetores(membro(41, QStringLiteral("M-1041"), igreja, QStringLiteral("31/12/2025"),
                                         QStringLiteral("São José dos Pinhais")));
        m_janela->AtualizaGUI();
        const QLineEdit* c = caixa("txtIGREJA");
        // Takes the box's font size in pixels as the starting size for the layout.
        const int tamanho = QFontInfo(c->font()).pixelSize();
        // The area offered is the box less 4 pixels in width, at full height.
        const QSizeF lugar(c->width() - 4, c->height());
        // Guards that the name really overflows the box, so the shrinking path is exercised.
        QVERIFY(c->fontMetrics().horizontalAdvance(igreja) > lugar.width());
        // Returns a font and text options; whether TextWordWrap is set tells one line from two.
        const auto composicao = ImpressaoCarteiras::ComposicaoQueCabe(c->font(), tamanho, igreja, lugar, Qt::AlignLeft);
        QCOMPARE(bool(composicao.opcoes & Qt::TextWordWrap), quebrado);
        // The chosen size must be smaller than the box's font but no less than half of it.
        QVERIFY(composicao.fonte.pixelSize() < tamanho && composicao.fonte.pixelSize() >= tamanho / 2);
        // Measures the text with the chosen font and options, and requires the result to fit
        // inside the offered area.
        const QRectF ocupado =
            QFontMetricsF(composicao.fonte).boundingRect(QRectF(QPointF(), lugar), composicao.opcoes, igreja);
        QVERIFY2(ocupado.width() <= lugar.width() && ocupado.height() <= lugar.height(),
                 qPrintable(u"%1x%2"_qs.arg(ocupado.width()).arg(ocupado.height())));

        const QLineEdit* uf = caixa("txtufcong");
        const int doUf = QFontInfo(uf->font()).pixelSize();
        // The short state text already fits, so it keeps the box's own size.
        QCOMPARE(ImpressaoCarteiras::ComposicaoQueCabe(uf->font(), doUf, uf->text(), uf->size(), Qt::AlignLeft)
                     .fonte.pixelSize(),
                 doUf);
        // Too long for any of it: one line at two thirds, cut.
        const auto longo =
            ImpressaoCarteiras::ComposicaoQueCabe(c->font(), tamanho, QString(300, u'W'), lugar, Qt::AlignLeft);
        // Integer arithmetic: a 13-pixel font gives 26 / 3 = 8 pixels.
        QCOMPARE(longo.fonte.pixelSize(), tamanho * 2 / 3);
        QVERIFY(!(longo.opcoes & Qt::TextWordWrap));
    }

    void pdfIntoAMissingFolderFails()
    {
        // Saving into a folder that does not exist must throw ErroAplicacao.
        QVERIFY_THROWS_EXCEPTION(
            ErroAplicacao,
            ImpressaoCarteiras::SalvaPdf(m_janela->frameFicha(), m_pasta.filePath(QStringLiteral("nao/existe.pdf"))));
    }

    // A disk too full for the cards: an error, and the file that was there
    // stays as it was.
    void pdfOnAFullDiskFails()
    {
        const QString arquivo = m_pasta.filePath(QStringLiteral("cheio.pdf"));
        {
            // Writes earlier content inside its own scope, so the file is closed before the save
            // is attempted.
            QFile antigo(arquivo);
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("carteiras anteriores");
        }
        {
            // The limit holds only inside this scope. ativo() is checked so the test cannot pass
            // without the limit in force, and the limit is gone before the file is read back.
            const LimiteDeTamanho discoCheio(200);
            QVERIFY(discoCheio.ativo());
            QVERIFY_THROWS_EXCEPTION(ErroAplicacao, ImpressaoCarteiras::SalvaPdf(m_janela->frameFicha(), arquivo));
        }
        QFile depois(arquivo);
        QVERIFY(depois.open(QIODevice::ReadOnly));
        // The failed save must leave the earlier bytes untouched.
        QCOMPARE(depois.readAll(), QByteArray("carteiras anteriores"));
    }

    void printingFailureIsReportedAndHeightComesBack()
    {
        // Points printing at a printer that does not exist. The preview is then closed with
        // "Imprimir", so printing is attempted.
        qputenv("TESOURARIA_IMPRESSORA", "TesourariaImpressoraQueNaoExiste");
        naVisualizacao([](frmVisualizaCarteiras*) {}, true);
        m_janela->acaoBarra(QStringLiteral("BtnImprimi"))->trigger();
        // Exactly one critical box naming the printer is shown, and the window regains its full
        // height and stays visible.
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro de Impressão"));
        QVERIFY(m_caixas->mostradas[0].texto.contains(QLatin1String("TesourariaImpressoraQueNaoExiste")));
        QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Critico);
        QCOMPARE(m_janela->height(), 227);
        QVERIFY(m_janela->isVisible());
    }

    void printsThroughTheSpooler()
    {
        // Prints only to a default printer whose make and model mention PDF, so a real printer is
        // never used.
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        if (padrao.isNull())
            QSKIP("no default printer: the print spooler is not running (scripts/start-print-spooler.sh starts CUPS "
                  "with the cups-pdf printer)");
        if (!padrao.makeAndModel().contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
            QSKIP("the default printer is not the cups-pdf virtual printer; not printing on a real one");
        if (!TextoDePdf::ferramentasDisponiveis())
            QSKIP("pdftotext/pdfinfo (poppler-utils) are not installed");
        preencheCartoes();
        // The process id and the current milliseconds make a job name that no earlier run has
        // used, and the output file is found by that name.
        const QString marca = QStringLiteral("TesourariaCarteiras%1x%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentMSecsSinceEpoch());
        ImpressaoCarteiras::Imprime(m_janela->frameFicha(), marca);

        QString achado;
        // Up to 240 rounds of 250 ms, about a minute, waiting for the spooler to write the file.
        for (int volta = 0; volta < 240 && achado.isEmpty(); ++volta) {
            for (const QString& pasta : pastasDoCupsPdf()) {
                const QFileInfoList arquivos =
                    QDir(pasta).entryInfoList({QStringLiteral("*%1*.pdf").arg(marca)}, QDir::Files);
                // A file counts only once it reports pages, so one still being written is not
                // taken.
                if (!arquivos.isEmpty() && TextoDePdf::paginas(arquivos.first().absoluteFilePath()) > 0)
                    achado = arquivos.first().absoluteFilePath();
            }
            if (achado.isEmpty())
                QTest::qWait(250);
        }
        QVERIFY2(!achado.isEmpty(), qPrintable(QStringLiteral("no PDF of the job in ") + pastasDoCupsPdf().join(u' ')));
        QCOMPARE(TextoDePdf::paginas(achado), 1);
        // The job's PDF is deleted so output folders do not fill across runs.
        QFile::remove(achado);
    }
};

// QTEST_MAIN creates the application object and runs the tests. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_frmprincipal2)
#include "tst_frmprincipal2.moc"
