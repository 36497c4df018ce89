/*
 * Exercises frmrelatoriocaixa, the cash-book reports window, over a SQLite database in a temporary
 * folder that is loaded once with demo data. The database, with its saved period and the value
 * kept by gravaValorSaidasEnc, lasts from test to test, while init gives each test a fresh window.
 * Tests that read those values therefore write their own first. Helpers fill the period boxes,
 * pick an item from a ListaRecarregavel the way a user would, and read the saved period back
 * through TabelasRelatorio. The tests cover the layout and the extra panel, saving the period,
 * choices that fill code boxes, warnings, the preview and its print dialog, direct printing and
 * the label written to a file.
 */
#include "localdb/BancoLocal.h"
#include "localdb/DadosDemo.h"
#include "localdb/TabelasRelatorio.h"
#include "protocol/BrFormat.h"
#include "reports/ListaRecarregavel.h"
#include "reports/frmVisualizaDocumento.h"
#include "reports/frmrelatoriocaixa.h"
#include "shell/core/CaixaMensagem.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The cash-book reports window over the demo data in a temporary database.
class TstFrmRelatorioCaixa : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BancoLocal> m_banco;
    std::unique_ptr<frmrelatoriocaixa> m_janela;

    // Settings given to every window. The payables path names a file this test never creates, and
    // the label printer is a plain file in the temporary folder, so etiqueta can read back what
    // was sent.
    AjustesRelatorioCaixa ajustes() const
    {
        AjustesRelatorioCaixa a;
        a.entidadeNome = u"Igreja de Teste"_qs;
        a.bancoContasPagar = m_dir.filePath(u"sem-contas-a-pagar.sqlite"_qs);
        a.impressoraEtiqueta = m_dir.filePath(u"etiqueta.prn"_qs);
        a.cabecalhoIgreja = u"IGREJA DA PAZ"_qs;
        return a;
    }

    // Finds a window child by object name and aborts the run if it is missing; T defaults to
    // QWidget for checks that need no particular type.
    template <typename T = QWidget> T* campo(const QString& nome)
    {
        T* w = m_janela->findChild<T*>(nome);
        if (!w)
            qFatal("no widget %s", qPrintable(nome));
        return w;
    }

    void periodo(const QString& de, const QString& ate)
    {
        campo<QLineEdit>(u"txtdatade"_qs)->setText(de);
        campo<QLineEdit>(u"txtdataate"_qs)->setText(ate);
    }

    // Selects the item and emits textActivated, as a user's pick from the list would; an item that
    // is not found fails inside this helper.
    void escolhe(const QString& lista, const QString& texto)
    {
        auto* l = campo<ListaRecarregavel>(lista);
        // recarrega fills the list from the database before it is searched.
        l->recarrega();
        const int i = l->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        l->setCurrentIndex(i);
        emit l->textActivated(texto);
    }

    // Reads back what the window saved, through a fresh TabelasRelatorio on the same database.
    PeriodoRelatorio periodoGravado() { return TabelasRelatorio(*m_banco).lePeriodo(); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoLocal>(m_dir.filePath(u"demo.sqlite"_qs));
        // Demo data loads once for the whole run from the source named by TESOURARIA_TEST_DATA.
        DadosDemo::carrega(*m_banco, qEnvironmentVariable("TESOURARIA_TEST_DATA"));
    }
    void init()
    {
        // A new window, shown and exposed, on the shared database for each test.
        m_janela = std::make_unique<frmrelatoriocaixa>(*m_banco, ajustes());
        m_janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_janela.get()));
    }
    void cleanup() { m_janela.reset(); }
    void cleanupTestCase() { m_banco.reset(); }

    void areaVisivel()
    {
        QCOMPARE(m_janela->windowTitle(), u" Relatorio Caixa"_qs);
        QCOMPARE(campo<QPushButton>(u"Command1"_qs)->text(), u"Livro Diário"_qs);
        // Command8 is the window's default button.
        QVERIFY(campo<QPushButton>(u"Command8"_qs)->isDefault());
        // The extra panel starts hidden; btnMais shows and hides it and switches its own label
        // between the two texts.
        QVERIFY(!campo<QWidget>(u"painel"_qs)->isVisible());
        QVERIFY(campo<QWidget>(u"Label1_1"_qs)->isVisible());
        QCOMPARE(campo<QPushButton>(u"btnMais"_qs)->text(), u"Mais relatórios >>"_qs);
        campo<QPushButton>(u"btnMais"_qs)->click();
        QVERIFY(campo<QWidget>(u"painel"_qs)->isVisible());
        QVERIFY(campo<QWidget>(u"Command21_2"_qs)->isVisible());
        QCOMPARE(campo<QPushButton>(u"btnMais"_qs)->text(), u"<< Menos relatórios"_qs);
        campo<QPushButton>(u"btnMais"_qs)->click();
        QCOMPARE(campo<QPushButton>(u"btnMais"_qs)->text(), u"Mais relatórios >>"_qs);
    }

    void painelAbertoCabeNaTela()
    {
        const QRect tela = m_janela->screen()->availableGeometry();
        // Opened near the right bottom corner, as a user may leave it.
        m_janela->move(tela.right() - m_janela->frameGeometry().width() - 10,
                       tela.bottom() - m_janela->frameGeometry().height() - 10);
        const QPoint fechada = m_janela->pos();
        const QSize tamanhoFechada = m_janela->size();
        auto* area = campo(u"areaVisivel"_qs);
        const QRect areaFechada = area->geometry();

        campo<QPushButton>(u"btnMais"_qs)->click();
        QVERIFY(campo(u"painel"_qs)->isVisible());
        // Opening the panel makes the window wider or taller.
        QVERIFY(m_janela->width() > tamanhoFechada.width() || m_janela->height() > tamanhoFechada.height());
        // Inside the screen; a screen too small for it (the test's 800x600)
        // gets its top left corner.
        const QRect quadro = m_janela->frameGeometry();
        const QString onde = u"%1,%2 %3x%4"_qs.arg(quadro.x()).arg(quadro.y()).arg(quadro.width()).arg(quadro.height());
        // Each axis is checked on its own. A frame that fits stays within the screen; one wider or
        // taller than the screen is pinned to the screen's left or top edge.
        if (quadro.width() <= tela.width())
            QVERIFY2(quadro.left() >= tela.left() && quadro.right() <= tela.right(), qPrintable(onde));
        else
            QCOMPARE(quadro.left(), tela.left());
        if (quadro.height() <= tela.height())
            QVERIFY2(quadro.top() >= tela.top() && quadro.bottom() <= tela.bottom(), qPrintable(onde));
        else
            QCOMPARE(quadro.top(), tela.top());
        // The panel sits beside the report area, not over it, and the area keeps its place.
        QVERIFY(!campo(u"painel"_qs)->geometry().intersects(area->geometry()));
        QCOMPARE(area->geometry(), areaFechada);

        campo<QPushButton>(u"btnMais"_qs)->click();
        QVERIFY(!campo(u"painel"_qs)->isVisible());
        // Closing the panel restores the earlier size and position exactly.
        QCOMPARE(m_janela->size(), tamanhoFechada);
        QCOMPARE(m_janela->pos(), fechada);
        QCOMPARE(area->geometry(), areaFechada);
    }

    void abreComOPeriodoGravado()
    {
        // A period saved before the window is built fills its date boxes when it opens.
        TabelasRelatorio(*m_banco).gravaPeriodo({u"01/02/21"_qs, u"28/02/21"_qs, QString(), QString()});
        m_janela = std::make_unique<frmrelatoriocaixa>(*m_banco, ajustes());
        QCOMPARE(campo<QLineEdit>(u"txtdatade"_qs)->text(), u"01/02/21"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtdataate"_qs)->text(), u"28/02/21"_qs);
    }

    void periodoDigitadoEGravado()
    {
        auto* de = campo<QLineEdit>(u"txtdatade"_qs);
        de->clear();
        // Typing alone saves the date; no button is pressed before it is read back.
        QTest::keyClicks(de, u"05/03/21"_qs);
        QCOMPARE(periodoGravado().periodoInicial, u"05/03/21"_qs);
        auto* ate = campo<QLineEdit>(u"txtdataate"_qs);
        ate->clear();
        QTest::keyClicks(ate, u"20/03/21"_qs);
        QCOMPARE(periodoGravado().periodoFinal, u"20/03/21"_qs);
    }

    // Another program holding the database's lock: typing in a date box
    // does not hold the window up for the lock's usual wait, nothing is
    // lost, and the period is saved once the lock is gone.
    void periodoDigitadoComOBancoTravado()
    {
        // A second named connection to the same file, so the lock is held outside the window's own
        // connection.
        QSqlDatabase outro = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"outro"_qs);
        outro.setDatabaseName(m_banco->caminho());
        QVERIFY(outro.open());
        {
            QSqlQuery trava(outro);
            // An exclusive transaction blocks the window's writes until it ends.
            QVERIFY(trava.exec(u"BEGIN EXCLUSIVE"_qs));
            // The guard rolls back when the block is left, even when a failed check returns early.
            const auto solta = qScopeGuard([&] { trava.exec(u"ROLLBACK"_qs); });
            auto* ate = campo<QLineEdit>(u"txtdataate"_qs);
            ate->clear();
            QElapsedTimer relogio;
            relogio.start();
            QTest::keyClicks(ate, u"2"_qs);
            // A keystroke must return in under half the window's usual lock wait, so saving does
            // not sit out the lock.
            QVERIFY2(relogio.elapsed() < BancoLocal::esperaPadraoPorTravaMs / 2,
                     qPrintable(QString::number(relogio.elapsed())));
            // The typed character stays in the box although it could not be saved yet.
            QCOMPARE(ate->text(), u"2"_qs);
        }
        outro.close();
        // Every handle to "outro" is dropped before removeDatabase, which Qt needs in order to
        // remove a connection.
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"outro"_qs);
        // With the lock gone, the rest of the date is typed; the saved 20/03/21 shows that the
        // earlier "2" was kept.
        QTest::keyClicks(campo<QLineEdit>(u"txtdataate"_qs), u"0/03/21"_qs);
        QCOMPARE(periodoGravado().periodoFinal, u"20/03/21"_qs);
        // After the locked keystroke, the window's connection is back at the default busy timeout.
        QSqlQuery espera(u"PRAGMA busy_timeout"_qs, m_banco->conexao());
        QVERIFY(espera.next());
        QCOMPARE(espera.value(0).toInt(), BancoLocal::esperaPadraoPorTravaMs);
    }

    void avisosDasDatas()
    {
        Caixa::Gravador caixas;
        m_janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        // A missing start date gives a warning with the exclamation icon and moves the focus to
        // the start box.
        periodo(QString(), u"31/03/21"_qs);
        campo<QPushButton>(u"Command1"_qs)->click();
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, u"Advertência"_qs);
        QCOMPARE(caixas.mostradas[0].texto, u"Digite a data inicial."_qs);
        QCOMPARE(caixas.mostradas[0].icone, Caixa::Icone::Exclamacao);
        QCOMPARE(QApplication::focusWidget(), campo(u"txtdatade"_qs));

        periodo(u"01/03/21"_qs, QString());
        campo<QPushButton>(u"Command1"_qs)->click();
        QCOMPARE(caixas.mostradas.constLast().texto, u"Digite a data final."_qs);
        QCOMPARE(QApplication::focusWidget(), campo(u"txtdataate"_qs));

        // Month 13 is not a valid date; a congregation is chosen first so that the date check is
        // the one that answers.
        periodo(u"01/03/21"_qs, u"31/13/21"_qs);
        escolhe(u"txtnomecomp"_qs, u"Sede - Templo Central"_qs);
        campo<QPushButton>(u"Command1"_qs)->click();
        QCOMPARE(caixas.mostradas.constLast().texto, u"Digite uma data válida."_qs);
        QVERIFY(m_janela->visualizacoes().isEmpty());
    }

    void enterRodaOLivroSetorial()
    {
        Caixa::Gravador caixas;
        m_janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        campo(u"txtdatade"_qs)->setFocus();
        // Enter in the date box runs a report that needs a congregation; the box asks for one,
        // focus goes to the congregation list and the window stays open.
        QTest::keyClick(campo(u"txtdatade"_qs), Qt::Key_Return);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].texto, u"Selecione uma Congregação."_qs);
        QCOMPARE(QApplication::focusWidget(), campo(u"txtnomecomp"_qs));
        QVERIFY(m_janela->isVisible());
    }

    void escolhaDeCongregacao()
    {
        escolhe(u"txtnomecomp"_qs, u"Sede - Templo Central"_qs);
        // Choosing a congregation fills its sector code and name and stores its code in the
        // session's choices.
        QCOMPARE(campo<QLineEdit>(u"txtcodsetor"_qs)->text(), u"1"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtsetor"_qs)->text(), u"SETOR 1 - CENTRO"_qs);
        QCOMPARE(m_janela->sessao().campos.escolhas.congregacao, u"101"_qs);
        escolhe(u"txtnomecomp"_qs, u"Congregação Bonsucesso"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtcodsetor"_qs)->text(), u"3"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtsetor"_qs)->text(), u"SETOR 3 - GUARULHOS"_qs);
        QCOMPARE(m_janela->sessao().campos.escolhas.congregacao, u"301"_qs);
        // Sorted the Portuguese way.
        auto* lista = campo<ListaRecarregavel>(u"txtnomecomp"_qs);
        // In Portuguese order "Congregação" sorts before "Sede", so these two are the first and
        // last items.
        QCOMPARE(lista->itemText(0), u"Congregação Bonsucesso"_qs);
        QCOMPARE(lista->itemText(lista->count() - 1), u"Sede - Templo Central"_qs);
    }

    // Typing part of a name lists the congregations that hold it; Down and
    // Enter choose the first of them, not the list's first item.
    void congregacaoDigitadaEEscolhidaPeloTeclado()
    {
        m_janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        auto* lista = campo<ListaRecarregavel>(u"txtnomecomp"_qs);
        lista->setFocus();
        QTest::keyClicks(lista->lineEdit(), u"templo"_qs);
        QAbstractItemView* sugestoes = lista->completer()->popup();
        QTRY_VERIFY(sugestoes->isVisible());
        QTest::keyClick(sugestoes, Qt::Key_Down);
        QTest::keyClick(sugestoes, Qt::Key_Return);
        QTRY_VERIFY(!sugestoes->isVisible());
        QCOMPARE(lista->currentText(), u"Sede - Templo Central"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtsetor"_qs)->text(), u"SETOR 1 - CENTRO"_qs);
        QCOMPARE(m_janela->sessao().campos.escolhas.congregacao, u"101"_qs);
    }

    // Typing over a chosen congregation drops that choice (a report then
    // asks for one, rather than running for a congregation the box does not
    // show); a whole name typed is a choice; the list opens on the item shown.
    void textoDigitadoSubstituiAEscolha()
    {
        Caixa::Gravador caixas;
        escolhe(u"txtnomecomp"_qs, u"Congregação Vila Esperança"_qs);
        auto* lista = campo<ListaRecarregavel>(u"txtnomecomp"_qs);
        lista->recarrega();
        // Reloading keeps the current item on the chosen congregation rather than resetting it to
        // the first one.
        QVERIFY(lista->currentIndex() > 0);
        QCOMPARE(lista->currentIndex(), lista->findText(u"Congregação Vila Esperança"_qs));

        lista->lineEdit()->selectAll();
        // Typing over the chosen name clears the sector box.
        QTest::keyClicks(lista->lineEdit(), u"xyz"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtsetor"_qs)->text(), QString());
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        // Command8 then asks for a congregation instead of running on the dropped choice.
        m_janela->executa(u"Command8"_qs);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].texto, u"Selecione uma Congregação."_qs);
        QVERIFY(m_janela->visualizacoes().isEmpty());

        lista->lineEdit()->selectAll();
        // A full name typed matches an item and counts as choosing it.
        QTest::keyClicks(lista->lineEdit(), u"Sede - Templo Central"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtsetor"_qs)->text(), u"SETOR 1 - CENTRO"_qs);
        QCOMPARE(m_janela->sessao().campos.escolhas.congregacao, u"101"_qs);
    }

    void escolhaDeObreiroContaEGrupo()
    {
        escolhe(u"txtnome2"_qs, u"Pr. João Batista Pereira"_qs);
        // The ficha box and the session's obreiro code hold different texts for the same worker,
        // and both are checked.
        QCOMPARE(campo<QLineEdit>(u"txtficha3"_qs)->text(), u"1100000045"_qs);
        QCOMPARE(m_janela->sessao().campos.escolhas.obreiro, u"45"_qs);
        escolhe(u"txtdescricao2"_qs, u"DÍZIMOS"_qs);
        // Account and group choices fill their own code boxes in the same way.
        QCOMPARE(campo<QLineEdit>(u"txtconta"_qs)->text(), u"011001"_qs);
        escolhe(u"txtgrupo"_qs, u"RECEITAS ECLESIÁSTICAS"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtcodgrupo"_qs)->text(), u"11"_qs);
    }

    // A click on an item of the open list chooses it: the focus that comes
    // back from the list does not refill it under the click.
    void cliqueNaListaAbertaEscolhe()
    {
        m_janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        campo<QPushButton>(u"btnMais"_qs)->click();
        auto* lista = campo<ListaRecarregavel>(u"txtnome2"_qs);
        lista->setFocus();
        lista->showPopup();
        QAbstractItemView* itens = lista->view();
        QTRY_VERIFY(itens->isVisible());
        const int linha = lista->findText(u"Pr. João Batista Pereira"_qs);
        QVERIFY(linha >= 0);
        const QModelIndex indice = itens->model()->index(linha, 0);
        // Scrolls the item into view so that its visual rectangle lies inside the viewport that
        // receives the click.
        itens->scrollTo(indice);
        const QPoint ponto = itens->visualRect(indice).center();
        // A press and a release on the viewport make a mouse click on the item.
        QTest::mousePress(itens->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(itens->viewport(), Qt::LeftButton, {}, ponto);
        // The popup closes on the click, and the choice fills the ficha box and the session as
        // escolhe does.
        QTRY_VERIFY(!itens->isVisible());
        QCOMPARE(lista->currentText(), u"Pr. João Batista Pereira"_qs);
        QCOMPARE(campo<QLineEdit>(u"txtficha3"_qs)->text(), u"1100000045"_qs);
        QCOMPARE(m_janela->sessao().campos.escolhas.obreiro, u"45"_qs);
    }

    void semContaAbreOPainelNaLista()
    {
        Caixa::Gravador caixas;
        m_janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        // Command4 needs an account; the warning opens the panel and puts the focus on the account
        // list.
        m_janela->executa(u"Command4"_qs);
        QCOMPARE(caixas.mostradas.constLast().texto, u"Selecione uma CONTA."_qs);
        QVERIFY(campo(u"painel"_qs)->isVisible());
        QCOMPARE(QApplication::focusWidget(), campo(u"txtdescricao2"_qs));
    }

    void livroDiarioNaVisualizacao()
    {
        Caixa::Gravador caixas;
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        escolhe(u"txtnomecomp"_qs, u"Sede - Templo Central"_qs);
        // relatorioAberto fires once for each preview opened.
        QSignalSpy aberto(m_janela.get(), &frmrelatoriocaixa::relatorioAberto);
        campo<QPushButton>(u"Command1"_qs)->click();
        QVERIFY(caixas.mostradas.isEmpty());
        QCOMPARE(aberto.size(), 1);
        frmVisualizaDocumento* v = m_janela->visualizacoes().value(0);
        QVERIFY(v);
        QVERIFY(v->isVisible());
        // The preview is not modal, so the reports window stays usable while it is open.
        QVERIFY(!v->isModal());
        QCOMPARE(v->windowTitle(), u"Livro Diário"_qs);
        // The whole preview on the screen, title bar and buttons included:
        // on the test's narrow screen the buttons go under the page bar.
        const QSize tela = v->screen()->availableGeometry().size();
        const QString tamanho =
            u"%1x%2 em %3x%4"_qs.arg(v->width()).arg(v->height()).arg(tela.width()).arg(tela.height());
        QVERIFY2(v->height() < tela.height(), qPrintable(tamanho));
        QVERIFY2(v->width() < tela.width(), qPrintable(tamanho + u" min %1"_qs.arg(v->minimumSizeHint().width())));
        // The report's record count must equal the number of rows that a direct count on
        // caixasetores finds for congregation 101 in March 2021.
        const RelatorioMontado& r = v->documento().relatorio();
        QSqlQuery q = m_banco->executa(
            u"teste"_qs,
            u"SELECT COUNT(*) FROM caixasetores WHERE codcong = 101 AND nascido BETWEEN '2021-03-01' AND '2021-03-31'"_qs);
        QVERIFY(q.next());
        QCOMPARE(r.registros, q.value(0).toInt());
        // The first header line is the entity name given in ajustes.
        QCOMPARE(r.cabecalho.value(0), u"Igreja de Teste"_qs);

        const QString csv = m_dir.filePath(u"diario.csv"_qs);
        // Saving to CSV succeeds and shows one "Relatório Salvo" box that names the file.
        QVERIFY(v->salvaCsv(csv));
        QVERIFY(QFile::exists(csv));
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, u"Relatório Salvo"_qs);
        QVERIFY(caixas.mostradas[0].texto.endsWith(u"diario.csv"_qs));
        // A PDF under a folder that does not exist fails and shows the save error box.
        QVERIFY(!v->salvaPdf(m_dir.filePath(u"nao/existe/x.pdf"_qs)));
        QCOMPARE(caixas.mostradas.constLast().titulo, u"Erro ao Salvar Relatório"_qs);
        // A page past the end lands on the last page; pages are counted from 0.
        v->vaiParaPagina(99);
        QCOMPARE(v->paginaAtual(), v->documento().paginas() - 1);
        // Tab walks the bar from left to right.
        QStringList ordem;
        QWidget* w = v->findChild<QPushButton*>(u"btnPrimeira"_qs);
        // Walks the focus chain from btnPrimeira and keeps only the preview's direct children
        // until five names are collected.
        for (; ordem.size() < 5; w = w->nextInFocusChain())
            if (w->parentWidget() == v) // not the spin box's own line edit
                ordem << w->objectName();
        QCOMPARE(ordem, (QStringList{u"btnPrimeira"_qs, u"btnAnterior"_qs, u"numeroPagina"_qs, u"btnProxima"_qs,
                                     u"btnUltima"_qs}));

        // The print dialog offers no printing to a file: its file chooser
        // would read the local database's files. "Salvar PDF..." does that.
        bool semArquivo = false;
        bool viuDialogo = false;
        bool folhaDaVisualizacao = false;
        bool algumasPaginas = false;
        QTimer espera;
        int voltas = 0;
        // Polls every 50 ms while the print dialog runs its own loop inside click(). It reads the
        // dialog's options and then rejects it, which lets click() return.
        connect(&espera, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QPrintDialog*>(modal)) {
                viuDialogo = true;
                semArquivo = !d->testOption(QAbstractPrintDialog::PrintToFile);
                // The printer's printable size in points must equal the preview's page size.
                folhaDaVisualizacao =
                    d->printer()->pageLayout().paintRect(QPageLayout::Point).size() == v->documento().tamanhoPagina();
                const auto* listaLivre = d->findChild<QWidget*>(u"pagesLineEdit"_qs);
                // Page range and current page are offered over pages 1 to paginas, and no
                // free-text page list is shown.
                algumasPaginas = (!listaLivre || listaLivre->isHidden()) &&
                                 d->testOption(QAbstractPrintDialog::PrintPageRange) &&
                                 d->testOption(QAbstractPrintDialog::PrintCurrentPage) && d->minPage() == 1 &&
                                 d->maxPage() == v->documento().paginas();
                d->reject();
            } else if (++voltas > 100 && modal) {
                modal->close(); // not the print dialog: fail, do not hang
            }
        });
        espera.start(50);
        v->findChild<QPushButton*>(u"btnImprimir"_qs)->click();
        espera.stop();
        QVERIFY(viuDialogo);
        QVERIFY(semArquivo);
        // The paper offered is the preview's page: the same pages print.
        QVERIFY(folhaDaVisualizacao);
        // A range of the report's pages, or the page shown, may be asked for.
        QVERIFY(algumasPaginas);
        QPrinter escolha;
        const auto paginas = [&](QPrinter::PrintRange faixa) {
            escolha.setPrintRange(faixa);
            // paginasEscolhidas turns the printer's choice into a from/to pair, with 4 given as
            // its second argument.
            const auto p = frmVisualizaDocumento::paginasEscolhidas(escolha, 4);
            return std::pair(p.de, p.ate);
        };
        escolha.setFromTo(2, 3);
        // The printer's range 2 to 3, counted from 1, becomes 1 to 2, counted from 0.
        QCOMPARE(paginas(QPrinter::PageRange), std::pair(1, 2));
        // Current page returns the page passed in, 4, at both ends.
        QCOMPARE(paginas(QPrinter::CurrentPage), std::pair(4, 4));
        // All pages comes back as 0 to -1.
        QCOMPARE(paginas(QPrinter::AllPages), std::pair(0, -1));
    }

    void cliqueDuploAbreUmaVisualizacao()
    {
        Caixa::Gravador caixas;
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        escolhe(u"txtnomecomp"_qs, u"Sede - Templo Central"_qs);
        QSignalSpy aberto(m_janela.get(), &frmrelatoriocaixa::relatorioAberto);
        auto* botao = campo<QPushButton>(u"Command1"_qs);
        // A double click: two clicks, the second once the first is answered.
        botao->click();
        // The second click comes within the double-click interval and opens no second preview.
        botao->click();
        QCOMPARE(aberto.size(), 1);
        QCOMPARE(m_janela->visualizacoes().size(), 1);
        // Another report at once, and the same one clicked again later, open.
        campo<QPushButton>(u"Command2"_qs)->click();
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // Past the double-click interval, the same button opens another preview, three in all.
        botao->click();
        QVERIFY(caixas.mostradas.isEmpty());
        QCOMPARE(aberto.size(), 3);
    }

    void saidasGravamAReceitaDoMes()
    {
        Caixa::Gravador caixas;
        // A value the run must overwrite, so that the check sees a write.
        TabelasRelatorio(*m_banco).gravaValorSaidasEnc(1.0);
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        m_janela->executa(u"Command21"_qs);
        QVERIFY(caixas.mostradas.isEmpty());
        // March 2021's income must exist in the demo data and be positive.
        const std::optional<double> receita = TabelasRelatorio(*m_banco).receitaDoMes(QDate(2021, 3, 1));
        QVERIFY(receita && *receita > 0);
        QCOMPARE(TabelasRelatorio(*m_banco).leValorSaidasEnc(), *receita);
        const PeriodoRelatorio p = periodoGravado();
        // The period and month texts that the run saved.
        QCOMPARE(p.periodo, u"Periodo de 01 à 31 de Março de 2021"_qs);
        QCOMPARE(p.mes, u"RELATÓRIO FINANCEIRO MARÇO 2021"_qs);
        const RelatorioMontado& r = m_janela->visualizacoes().value(0)->documento().relatorio();
        // The footer shows the same income, formatted by BrFormat::formatAmount.
        QCOMPARE(r.rodape.value(0), u"Receita do mês: "_qs + BrFormat::formatAmount(*receita));
    }

    void receitaDeUmMesSemMovimentoEZero()
    {
        TabelasRelatorio(*m_banco).gravaValorSaidasEnc(123.0);
        periodo(u"01/03/25"_qs, u"31/03/25"_qs);
        // The March 2025 run leaves 0 stored, replacing the 123 written first.
        m_janela->executa(u"Command21"_qs);
        QCOMPARE(TabelasRelatorio(*m_banco).leValorSaidasEnc(), 0.0);
    }

    void entradasSemDataInicialGravamOsTextos()
    {
        Caixa::Gravador caixas;
        periodo(QString(), u"31/03/21"_qs);
        // The period text is saved before the date check, with an empty day where the start date
        // goes.
        m_janela->executa(u"Command20"_qs);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].texto, u"Digite a data inicial."_qs);
        QCOMPARE(periodoGravado().periodo, u"Periodo de  à 31 de Março de 2021"_qs);
        QVERIFY(m_janela->visualizacoes().isEmpty());
    }

    void planilhaCongregacaoComoEntradas()
    {
        // Start and end fall in different months; the saved text takes the day from the start date
        // and the month and year from the end date.
        periodo(u"15/02/21"_qs, u"10/03/21"_qs);
        TabelasRelatorio(*m_banco).gravaValorSaidasEnc(0.0);
        campo<QPushButton>(u"Command20_0"_qs)->click();
        QCOMPARE(periodoGravado().periodo, u"Periodo de 15 à 10 de Março de 2021"_qs);
        // The income written after the run is the start date's month: February.
        QCOMPARE(TabelasRelatorio(*m_banco).leValorSaidasEnc(),
                 TabelasRelatorio(*m_banco).receitaDoMes(QDate(2021, 2, 1)).value_or(-1));
        QCOMPARE(m_janela->visualizacoes().value(0)->documento().relatorio().titulo, u"Entradas"_qs);
    }

    void gerarFolhaNaoGravaNada()
    {
        TabelasRelatorio t(*m_banco);
        // Saved values that Command9 must leave alone: the period text "antes" and 7.0.
        t.gravaPeriodo({u"01/03/21"_qs, u"31/03/21"_qs, u"antes"_qs, u"antes"_qs});
        t.gravaValorSaidasEnc(7.0);
        m_janela = std::make_unique<frmrelatoriocaixa>(*m_banco, ajustes());
        m_janela->executa(u"Command9"_qs);
        QCOMPARE(m_janela->visualizacoes().size(), 1);
        // Command9 opened a preview but wrote neither value.
        QCOMPARE(periodoGravado().periodo, u"antes"_qs);
        QCOMPARE(t.leValorSaidasEnc(), 7.0);
    }

    void opcaoImprimeDireto()
    {
        QList<RelatorioMontado> impressos;
        // Direct printing goes to this function instead of a printer, which collects each report
        // sent.
        m_janela->defineImpressaoDireta([&](const RelatorioMontado& r) { impressos << r; });
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        campo<QPushButton>(u"btnMais"_qs)->click();
        auto* imprimir = campo<QRadioButton>(u"cmdareceberdireto"_qs);
        // Clicking the direct-print option prints at once and opens no preview; the option then
        // unchecks and Option1 is selected again.
        imprimir->click();
        QCOMPARE(impressos.size(), 1);
        QVERIFY(impressos[0].registros > 0);
        QVERIFY(m_janela->visualizacoes().isEmpty());
        QVERIFY(!imprimir->isChecked());
        QVERIFY(campo<QRadioButton>(u"Option1"_qs)->isChecked());
    }

    void contasAPagarSemBancoMostraOErro()
    {
        Caixa::Gravador caixas;
        periodo(u"01/03/21"_qs, u"31/03/21"_qs);
        // The payables database file does not exist; the error box names contas a pagar, and the
        // run does not create the file.
        m_janela->executa(u"cmdpago"_qs);
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, u"Erro no Aplicativo"_qs);
        QVERIFY(caixas.mostradas[0].texto.contains(u"contas a pagar"_qs));
        QVERIFY(!QFile::exists(ajustes().bancoContasPagar));
    }

    void etiqueta()
    {
        periodo(u"05/03/21"_qs, u"31/03/21"_qs);
        // The label is written to the file set as the label printer, and it carries the start date
        // 05/03/21.
        campo<QPushButton>(u"Command7"_qs)->click();
        QFile f(ajustes().impressoraEtiqueta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The bytes are compared whole: each line is padded with spaces and ends in CRLF, and two
        // 40-space lines close the label.
        QCOMPARE(bytes, QByteArray(14, ' ') + "IGREJA DA PAZ\r\n" + QByteArray(11, ' ') + "LANCAMENTOS DO DIA\r\n" +
                            QByteArray(16, ' ') + "05/03/21\r\n\x02\x02\r\n" + QByteArray(40, ' ') + "\r\n" +
                            QByteArray(40, ' ') + "\r\n");
    }

    void etiquetaSemImpressora()
    {
        Caixa::Gravador caixas;
        AjustesRelatorioCaixa a = ajustes();
        // A path under a folder that does not exist, so writing the label fails.
        a.impressoraEtiqueta = m_dir.filePath(u"nao/existe/LPT1"_qs);
        m_janela = std::make_unique<frmrelatoriocaixa>(*m_banco, a);
        m_janela->findChild<QPushButton*>(u"Command7"_qs)->click();
        // The failure is shown in one box titled ETIQUETA.
        QCOMPARE(caixas.mostradas.size(), 1);
        QCOMPARE(caixas.mostradas[0].titulo, u"ETIQUETA"_qs);
        QVERIFY(caixas.mostradas[0].texto.startsWith(u"A etiqueta não pôde ser enviada"_qs));
    }
};

QTEST_MAIN(TstFrmRelatorioCaixa)
#include "tst_frmrelatoriocaixa.moc"
