/*
 * Drives the member-search dialog through Qt Test against a SessaoTeste whose scripted peer
 * answers from the `respostas` queue and records each request sent in `pedidos`. init builds a
 * fresh session, box recorder and dialog for every test. It wires the dialog's DestinoCarteira
 * callbacks to m_esquerda, m_direita and m_editorDescarregado, so a test can check which card was
 * loaded and whether the editor was unloaded. In these tests the upper search (btnLocalizar,
 * lstResultados) feeds the left card and the lower search (btnLocalizar2, lstResultados2) the
 * right one, and every box the dialog shows is recorded in m_caixas->mostradas.
 */
#include "protocol/clsFiltroBusca.h"
#include "protocol/modCommands.h"
#include "search/frmlocalizarcarteira.h"
#include "shell/core/CaixaMensagem.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/SessaoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{

// Builds a member record whose sistema text comes from its number, so 41 gives "M-41". All records
// share one fixed date, so the expected list rows can be written out literally.
clsAgenda membro(qint32 numero, const QString& nome)
{
    clsAgenda registro;
    registro.numeroFicha = numero;
    registro.Data = QDate(2023, 5, 20);
    registro.nome = nome;
    registro.sistema = QStringLiteral("M-%1").arg(numero);
    return registro;
}

// Wraps records as a pipe string coded Encontrados, the form queued in the peer as the reply to a
// search.
QString encontrados(const QList<clsAgenda>& registros)
{
    return clsAgenda::collectionToPipeStringWithCommand(registros, Codigo::Encontrados);
}

} // namespace

// The member search dialog against a scripted server on 127.0.0.1.
class tst_frmlocalizarcarteira : public QObject
{
    Q_OBJECT

private:
    // Finds a child widget by object name and type. A wrong name or type aborts the whole run
    // through qFatal instead of failing a single test.
    template <class W> W* controle(const char* nome)
    {
        W* w = m_dialogo->findChild<W*>(QLatin1String(nome));
        if (!w)
            qFatal("no control %s", nome);
        return w;
    }
    // Returns the text of every row of the named list, top to bottom, so whole lists can be
    // compared at once.
    QStringList linhas(const char* nome)
    {
        QStringList saida;
        auto* lista = controle<QListWidget>(nome);
        for (int i = 0; i < lista->count(); ++i)
            saida << lista->item(i)->text();
        return saida;
    }
    void clica(const char* botao) { QTest::mouseClick(controle<QPushButton>(botao), Qt::LeftButton); }
    // Clicks the centre of the row's rectangle in the viewport, so the dialog gets a real mouse
    // click and not a programmatic selection. The row must exist.
    void clicaLinha(const char* nome, int linha)
    {
        auto* lista = controle<QListWidget>(nome);
        const QRect lugar = lista->visualItemRect(lista->item(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lugar.center());
    }
    // Builds the filter the dialog is expected to send. Department 7 matches init's idDepartamento
    // callback, and the name-only test expects number 0 when the number box is empty.
    clsFiltroBusca filtro(qint32 numero, const QString& nome)
    {
        clsFiltroBusca f;
        f.numeroFicha = numero;
        f.nome = nome;
        f.departamento.idDepartamento = 7;
        return f;
    }

    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<SessaoTeste> m_sessao;
    // Points into m_sessao, so it is only valid between init and cleanup.
    PeerTesouraria* m_peer = nullptr;
    std::unique_ptr<Caixa::Gravador> m_caixas;
    std::unique_ptr<frmlocalizarcarteira> m_dialogo;
    // Records handed to carregaEsquerda, in call order; m_direita does the same for
    // carregaDireita.
    QList<clsAgenda> m_esquerda;
    QList<clsAgenda> m_direita;
    // Counts the calls to descarregaEditor.
    int m_editorDescarregado = 0;

private slots:
    // The configuration lives for the whole run; everything else is rebuilt in init for each test.
    void initTestCase() { m_config = std::make_unique<ConfiguracaoTeste>(); }

    void init()
    {
        m_sessao = std::make_unique<SessaoTeste>();
        m_peer = &m_sessao->peer();
        // Stops the test if the scripted peer reports port 0.
        QVERIFY(m_peer->porta() != 0);
        m_caixas = std::make_unique<Caixa::Gravador>();
        m_esquerda.clear();
        m_direita.clear();
        m_editorDescarregado = 0;

        // The callbacks report department 7, hand over the session's channel and record in the
        // fixture whatever the dialog loads or unloads.
        DestinoCarteira destino;
        destino.idDepartamento = [] { return 7; };
        destino.canal = [this] { return &m_sessao->canal(); };
        destino.carregaEsquerda = [this](const clsAgenda& r) { m_esquerda << r; };
        destino.carregaDireita = [this](const clsAgenda& r) { m_direita << r; };
        destino.descarregaEditor = [this] { ++m_editorDescarregado; };
        m_dialogo = std::make_unique<frmlocalizarcarteira>(destino);
        m_dialogo->show();
        // Waiting for exposure makes the later clicks and focus checks act on a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialogo.get()));
    }

    void cleanup()
    {
        // The dialog goes first, so nothing it holds outlives the session that its canal callback
        // reaches into.
        m_dialogo.reset();
        m_sessao.reset();
        m_caixas.reset();
    }

    void windowAsDesigned()
    {
        QCOMPARE(m_dialogo->windowTitle(), QStringLiteral(" Localiza Membros"));
        QCOMPARE(m_dialogo->size(), QSize(526, 155));
        QCOMPARE(controle<QPushButton>("btnLocalizar")->text(), QStringLiteral("Localizar_01"));
        QCOMPARE(controle<QPushButton>("btnLocalizar2")->text(), QStringLiteral("Localizar_02"));
        // Being the default button is what lets Enter in a text box run the lower search.
        QVERIFY(controle<QPushButton>("btnLocalizar2")->isDefault());
        QCOMPARE(controle<QListWidget>("lstResultados")->size(), QSize(401, 30));
        // The dates lie outside the frame's visible part.
        auto* frame = m_dialogo->findChild<QWidget*>(QStringLiteral("frameFiltroPesquisa"));
        // A y at or beyond the frame's height puts the date box below its visible part.
        QVERIFY(controle<QLineEdit>("txtDataInicial")->y() >= frame->height());
    }

    // Tab visits only what the user sees: the dates and the OK/Cancelar
    // buttons lie outside the window and take no focus, so nothing typed
    // can go into them unseen.
    void tabVisitsOnlyVisibleControls()
    {
        controle<QLineEdit>("txtNFicha")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), controle<QLineEdit>("txtNFicha"));
        // Before each of the twelve Tab presses, the focused widget must have a non-empty visible
        // region; on failure its object name is reported.
        for (int i = 0; i < 12; ++i) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(!foco->visibleRegion().isEmpty(), qPrintable(foco->objectName()));
            QTest::keyClick(foco, Qt::Key_Tab);
        }
        for (const char* escondido : {"txtDataInicial", "txtDataFinal", "btnOk", "btnCancelar"})
            QCOMPARE(controle<QWidget>(escondido)->focusPolicy(), Qt::NoFocus);
    }

    void lowerSearchByNameAndSingleClickLoadsTheRightCard()
    {
        const QList<clsAgenda> registros{membro(41, QStringLiteral("Ana")), membro(52, QStringLiteral("Beto"))};
        m_peer->respostas << encontrados(registros);
        QTest::keyClicks(controle<QLineEdit>("txtNome"), QStringLiteral("an"));
        // Enter runs the lower search (the default button).
        QTest::keyClick(controle<QLineEdit>("txtNome"), Qt::Key_Return);
        // Exactly one request goes out: a Buscar with number 0 and the typed name.
        QCOMPARE(m_peer->pedidos, QStringList{filtro(0, QStringLiteral("an")).toPipeStringWithCommand(Codigo::Buscar)});
        // Each row joins number, date as day/month/year, and name with tabs.
        QCOMPARE(linhas("lstResultados2"),
                 (QStringList{QStringLiteral("41\t20/05/2023\tAna"), QStringLiteral("52\t20/05/2023\tBeto")}));
        // The lower search leaves the upper list empty and does not unload the editor.
        QVERIFY(linhas("lstResultados").isEmpty());
        QCOMPARE(m_editorDescarregado, 0);
        QVERIFY(m_direita.isEmpty());

        // A single click on row 1 loads Beto, the second record, onto the right card and closes
        // the dialog.
        clicaLinha("lstResultados2", 1);
        QCOMPARE(m_direita, QList<clsAgenda>{registros[1]});
        QVERIFY(m_esquerda.isEmpty());
        QVERIFY(!m_dialogo->isVisible());
    }

    void upperSearchUnloadsTheEditorAndDoubleClickLoadsTheLeftCard()
    {
        const QList<clsAgenda> registros{membro(41, QStringLiteral("Ana")), membro(52, QStringLiteral("Beto"))};
        m_peer->respostas << encontrados(registros);
        controle<QLineEdit>("txtNFicha")->setText(QStringLiteral("41"));
        clica("btnLocalizar");
        // The upper search unloads the editor exactly once.
        QCOMPARE(m_editorDescarregado, 1);
        QCOMPARE(m_peer->pedidos, QStringList{filtro(41, QString()).toPipeStringWithCommand(Codigo::Buscar)});
        QCOMPARE(linhas("lstResultados").size(), 2);

        auto* lista = controle<QListWidget>("lstResultados");
        // Row 0 is made current and the signal carries the same item, so either source gives Ana,
        // who goes onto the left card.
        lista->setCurrentRow(0);
        emit lista->itemDoubleClicked(lista->item(0));
        QCOMPARE(m_esquerda, QList<clsAgenda>{registros[0]});
        QVERIFY(m_direita.isEmpty());
        QVERIFY(!m_dialogo->isVisible());
    }

    void eachListKeepsItsOwnMembers()
    {
        const QList<clsAgenda> superior{membro(41, QStringLiteral("Ana")), membro(52, QStringLiteral("Beto"))};
        const QList<clsAgenda> inferior{membro(63, QStringLiteral("Carla"))};
        // Replies are used in order: the two-member list answers the upper search and Carla
        // answers the lower one.
        m_peer->respostas << encontrados(superior) << encontrados(inferior);
        clica("btnLocalizar");
        clica("btnLocalizar2");
        // resultadoBusca holds only the latest search's single member.
        QCOMPARE(m_dialogo->resultadoBusca()->size(), 1);
        QCOMPARE(linhas("lstResultados").size(), 2);

        // The second line of the older list is Beto, although the last
        // search found only one member.
        controle<QListWidget>("lstResultados")->setCurrentRow(1);
        // With row 1 current in the upper list, OK loads Beto from that list's own results, with
        // no box.
        clica("btnOk");
        QCOMPARE(m_esquerda, QList<clsAgenda>{superior[1]});
        QVERIFY(m_caixas->mostradas.isEmpty());
        QVERIFY(m_dialogo->isVisible()); // "OK" leaves the dialog open

        // The lower list still maps its row 0 to Carla.
        clicaLinha("lstResultados2", 0);
        QCOMPARE(m_direita, QList<clsAgenda>{inferior[0]});
    }

    void okWithoutAChoice()
    {
        // With both lists empty, OK shows the "Lista Vazia" box.
        clica("btnOk");
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Lista Vazia"));
        QCOMPARE(m_caixas->mostradas[0].texto, QStringLiteral("Não há registros na listagem"));

        m_peer->respostas << encontrados({membro(41, QStringLiteral("Ana"))});
        // The search fills the upper list but no row is current, so OK asks for a selection and
        // loads nothing.
        clica("btnLocalizar");
        clica("btnOk");
        QCOMPARE(m_caixas->mostradas.size(), 2);
        QCOMPARE(m_caixas->mostradas[1].titulo, QStringLiteral("Selecione um Registro"));
        QCOMPARE(m_caixas->mostradas[1].texto, QStringLiteral("Selecione um registro para carregar"));
        QVERIFY(m_esquerda.isEmpty());
        QVERIFY(m_dialogo->isVisible());
    }

    void nothingFoundEmptiesTheListItsButtonFills()
    {
        // The first reply gives one member to the first lower search; the bare reply that follows
        // answers the second one.
        m_peer->respostas << encontrados({membro(41, QStringLiteral("Ana"))}) << QStringLiteral("14");
        clica("btnLocalizar2");
        QCOMPARE(linhas("lstResultados2").size(), 1);
        QVERIFY(m_dialogo->isVisible());
        clica("btnLocalizar2");
        // The second reply empties the lower list and shows "Nenhum Registro", and the dialog
        // stays open.
        QVERIFY(linhas("lstResultados2").isEmpty());
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Nenhum Registro"));
        QVERIFY(m_direita.isEmpty());
        QVERIFY(m_dialogo->isVisible());
    }

    // Each row types into one box and states what remains. The number box keeps only digits. The
    // name box drops digits, "-" and "/" but keeps letters, dot and space. The date box keeps
    // digits and slashes.
    void keyFilters_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        QTest::newRow("number drops letters") << "txtNFicha"
                                              << "4a1/"
                                              << "41";
        QTest::newRow("name drops digits and signs") << "txtNome"
                                                     << "Jo. Silva2-/"
                                                     << "Jo. Silva";
        QTest::newRow("date takes slashes") << "txtDataInicial"
                                            << "01/a02/2024"
                                            << "01/02/2024";
    }
    void keyFilters()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        // The temporary QByteArray lives until the end of the full expression, which covers the
        // lookup inside controle.
        auto* campo = controle<QLineEdit>(caixa.toLatin1().constData());
        QTest::keyClicks(campo, digitado);
        QCOMPARE(campo->text(), fica);
    }

    void numberOutOfRangeIsRefused()
    {
        controle<QLineEdit>("txtNFicha")->setText(QStringLiteral("99999999999"));
        clica("btnLocalizar2");
        QVERIFY(m_peer->pedidos.isEmpty());
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Exclamacao);
        QVERIFY(m_caixas->mostradas[0].texto.contains(QLatin1String("2.147.483.647")));
        QCOMPARE(controle<QLineEdit>("txtNFicha")->text(), QStringLiteral("99999999999"));
    }

    // A "|" pasted into the name is refused with a box naming the field;
    // nothing is sent and the lists keep what they had.
    void nameThatCannotTravelIsRefused_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::newRow("upper search") << "btnLocalizar";
        QTest::newRow("lower search") << "btnLocalizar2";
    }
    void nameThatCannotTravelIsRefused()
    {
        QFETCH(QString, botao);
        // setText puts the pipe in as a paste would, without going through typed keys.
        controle<QLineEdit>("txtNome")->setText(QStringLiteral("ana|maria"));
        clica(botao.toLatin1().constData());
        // The short wait gives any request the click might have started time to reach the peer
        // before checking that none did.
        QTest::qWait(50);
        QVERIFY(m_peer->pedidos.isEmpty());
        QCOMPARE(m_caixas->mostradas.size(), 1);
        QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Texto inválido"));
        QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Exclamacao);
        QVERIFY2(m_caixas->mostradas[0].texto.contains(QLatin1String("\"Nome\"")),
                 qPrintable(m_caixas->mostradas[0].texto));
        QVERIFY(linhas("lstResultados").isEmpty());
        QVERIFY(linhas("lstResultados2").isEmpty());
        QCOMPARE(controle<QLineEdit>("txtNome")->text(), QStringLiteral("ana|maria"));
        QVERIFY(m_dialogo->isVisible());
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_frmlocalizarcarteira)
#include "tst_frmlocalizarcarteira.moc"
