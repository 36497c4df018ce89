/*
 * Drives the frmLocalizar search dialog against a scripted peer reached through a SessaoTeste:
 * tests fill line edits by object name, click btnLocalizar, then inspect the request text the peer
 * received, the list rows, and message boxes recorded by a Caixa::Gravador. The dialog's outward
 * effects go through a DestinoLancamento whose callbacks record loaded entries, account lookups
 * and not-found numbers in the fixture. init builds a fresh session, recorder and dialog for every
 * test and cleanup destroys them, so no state crosses tests.
 */
#include "protocol/clsFiltroBusca.h"
#include "protocol/modCommands.h"
#include "search/frmLocalizar.h"
#include "shell/core/CaixaMensagem.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/SessaoTeste.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace
{

// Fixed date 14/03/2021, value 150.0 and department 7 "SETOR 7"; only number, history (nome) and
// account vary. Department 7 matches what init's idDepartamento returns.
clsAgenda lancamento(qint32 numero, const QString& historico, const QString& conta = QStringLiteral("010101"))
{
    clsAgenda registro;
    registro.numeroFicha = numero;
    registro.Data = QDate(2021, 3, 14);
    registro.nome = historico;
    registro.conta = conta;
    registro.Valor = 150.0;
    registro.departamento.idDepartamento = 7;
    registro.departamento.dsDepartamento = QStringLiteral("SETOR 7");
    return registro;
}

// Serialises the entries as reply text headed by the Encontrados command code.
QString encontrados(const QList<clsAgenda>& registros)
{
    return clsAgenda::collectionToPipeStringWithCommand(registros, Codigo::Encontrados);
}

} // namespace

class tst_frmLocalizar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void encontraECarregaComOk();
    void duploCliqueCarregaEConsultaConta();
    void nenhumRegistroEsvaziaALista();
    void retiradaOferecidaSoPeloNumero_data();
    void retiradaOferecidaSoPeloNumero();
    void semRespostaDoServidor();
    void falhaEComandoDesconhecido_data();
    void falhaEComandoDesconhecido();
    void datasInvalidasNaoBuscam();
    void numeroInvalidoNaoBusca();
    void textoQueNaoViajaMostraErro();
    void cincoMilLancamentos();
    void linhasLongasInteirasEListaDoInicio();

private:
    // Finds a child widget by object name; qFatal ends the run on a missing name rather than
    // letting a null pointer be used.
    template <class W> W* controle(const char* nome)
    {
        W* w = m_dialogo->findChild<W*>(QLatin1String(nome));
        if (!w)
            qFatal("no control %s", nome);
        return w;
    }
    // Assertions follow this click directly, so the dialog's search must finish, by reply or
    // timeout, before the click returns.
    void localiza() { QTest::mouseClick(controle<QPushButton>("btnLocalizar"), Qt::LeftButton); }
    QStringList linhas();

    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<SessaoTeste> m_sessao;
    // Non-owning; points into m_sessao and is replaced with it in each init.
    PeerTesouraria* m_peer = nullptr;
    std::unique_ptr<Caixa::Gravador> m_caixas;
    std::unique_ptr<frmLocalizar> m_dialogo;
    QList<clsAgenda> m_carregados;
    int m_consultasConta = 0;
    QList<qint32> m_naoEncontrados;
};

void tst_frmLocalizar::initTestCase()
{
    // Built once for the whole test case, so it outlives every per-test session.
    m_config = std::make_unique<ConfiguracaoTeste>();
}

void tst_frmLocalizar::init()
{
    m_sessao = std::make_unique<SessaoTeste>();
    m_peer = &m_sessao->peer();
    // Port 0 would mean the peer is not listening.
    QVERIFY(m_peer->porta() != 0);
    m_caixas = std::make_unique<Caixa::Gravador>();
    m_carregados.clear();
    m_consultasConta = 0;
    m_naoEncontrados.clear();

    DestinoLancamento destino;
    // Department 7 is the id the dialog must put in every filter it sends.
    destino.idDepartamento = [] { return 7; };
    destino.canal = [this] { return &m_sessao->canal(); };
    destino.carrega = [this](const clsAgenda& registro) { m_carregados << registro; };
    destino.consultaConta = [this] { ++m_consultasConta; };
    destino.naoEncontrado = [this](qint32 numero) { m_naoEncontrados << numero; };
    m_dialogo = std::make_unique<frmLocalizar>(destino);
    m_dialogo->show();
}

void tst_frmLocalizar::cleanup()
{
    // The dialog goes first, before the session its canal callback points into.
    m_dialogo.reset();
    m_sessao.reset();
    m_caixas.reset();
}

QStringList tst_frmLocalizar::linhas()
{
    QStringList saida;
    auto* lista = controle<QListWidget>("lstResultados");
    for (int i = 0; i < lista->count(); ++i)
        saida << lista->item(i)->text();
    return saida;
}

void tst_frmLocalizar::encontraECarregaComOk()
{
    const QList<clsAgenda> registros{lancamento(1532, QStringLiteral("Oferta culto domingo")),
                                     lancamento(1533, QStringLiteral("Conta de luz")),
                                     lancamento(1540, QStringLiteral("Dízimos"))};
    // One scripted reply per expected request.
    m_peer->respostas << encontrados(registros);
    controle<QLineEdit>("txtNome")->setText(QStringLiteral("o"));
    controle<QLineEdit>("txtDataInicial")->setText(QStringLiteral("01/03/2021"));
    controle<QLineEdit>("txtDataFinal")->setText(QStringLiteral("31/03/2021"));
    localiza();

    clsFiltroBusca esperado;
    esperado.nome = QStringLiteral("o");
    esperado.dataInicial = QDate(2021, 3, 1);
    esperado.dataFinal = QDate(2021, 3, 31);
    esperado.departamento.idDepartamento = 7;
    // Exactly one request, equal to a filter with the name, both dates, department 7 and a default
    // number, serialised with the Buscar command.
    QCOMPARE(m_peer->pedidos, QList<QString>{esperado.toPipeStringWithCommand(Codigo::Buscar)});
    QCOMPARE(linhas(), (QStringList{QStringLiteral("1532\t14/03/2021\tOferta culto domingo"),
                                    QStringLiteral("1533\t14/03/2021\tConta de luz"),
                                    QStringLiteral("1540\t14/03/2021\tDízimos")}));
    QVERIFY(m_caixas->mostradas.isEmpty());

    // OK with no row selected warns and keeps the dialog open.
    QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Selecione um Registro"));
    QCOMPARE(m_caixas->mostradas[0].texto, QStringLiteral("Selecione um registro para carregar"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Exclamacao);
    QVERIFY(m_dialogo->isVisible());

    // Row 1 maps to registros[1], since the list keeps reply order.
    controle<QListWidget>("lstResultados")->setCurrentRow(1);
    QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    QCOMPARE(m_carregados.size(), 1);
    QCOMPARE(m_carregados[0], registros[1]);
    // Loading through OK does not ask for an account lookup; the double-click path does.
    QCOMPARE(m_consultasConta, 0);
    QCOMPARE(m_dialogo->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialogo->isVisible());
}

void tst_frmLocalizar::duploCliqueCarregaEConsultaConta()
{
    const QList<clsAgenda> registros{lancamento(10, QStringLiteral("A"), QStringLiteral("021221")),
                                     lancamento(11, QStringLiteral("B"))};
    m_peer->respostas << encontrados(registros);
    controle<QLineEdit>("txtNFicha")->setText(QStringLiteral("10"));
    localiza();
    QCOMPARE(linhas().size(), 2);

    auto* lista = controle<QListWidget>("lstResultados");
    lista->setCurrentRow(0);
    // Emitting the signal directly avoids locating the item on screen.
    emit lista->itemDoubleClicked(lista->item(0));
    QCOMPARE(m_carregados, QList<clsAgenda>{registros[0]});
    QCOMPARE(m_consultasConta, 1);
    QVERIFY(!m_dialogo->isVisible());
}

void tst_frmLocalizar::nenhumRegistroEsvaziaALista()
{
    // The second reply "14" carries no entries; it must clear the earlier rows and leave an empty
    // but present result.
    m_peer->respostas << encontrados({lancamento(1, QStringLiteral("A"))}) << QStringLiteral("14");
    localiza();
    QCOMPARE(linhas().size(), 1);
    localiza();
    QCOMPARE(m_peer->pedidos.size(), 2);
    QCOMPARE(linhas(), QStringList());
    // has_value separates a completed empty search from a failed one, whose result is nullopt.
    QVERIFY(m_dialogo->resultadoBusca().has_value());
    QVERIFY(m_dialogo->resultadoBusca()->isEmpty());
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Nenhum Registro"));
    QCOMPARE(m_caixas->mostradas[0].texto,
             QStringLiteral("Nenhum registro foi encontrado atendendo o critério informado"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Informacao);

    // A double-click on an empty list reports it and still runs the lookup.
    QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    // The second box reports the empty list; nothing is loaded and the dialog stays open.
    QCOMPARE(m_caixas->mostradas.size(), 2);
    QCOMPARE(m_caixas->mostradas[1].titulo, QStringLiteral("Lista Vazia"));
    QCOMPARE(m_caixas->mostradas[1].texto, QStringLiteral("Não há registros na listagem"));
    QVERIFY(m_dialogo->isVisible());
    QVERIFY(m_carregados.isEmpty());
}

void tst_frmLocalizar::retiradaOferecidaSoPeloNumero_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<bool>("oferecida");
    // Only a number with every other field blank is handed to naoEncontrado after an empty reply.
    QTest::newRow("number alone") << "1532"
                                  << ""
                                  << ""
                                  << "" << true;
    // The entry may be there and merely not match the other criteria.
    QTest::newRow("number and history") << "1532"
                                        << "ALUGUEL"
                                        << ""
                                        << "" << false;
    // Dates narrow the search too, so the number is not offered.
    QTest::newRow("number and dates") << "1532"
                                      << ""
                                      << "01/01/2021"
                                      << "31/12/2021" << false;
    QTest::newRow("history alone") << ""
                                   << "ALUGUEL"
                                   << ""
                                   << "" << false;
}

void tst_frmLocalizar::retiradaOferecidaSoPeloNumero()
{
    QFETCH(QString, numero);
    QFETCH(QString, historico);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(bool, oferecida);
    controle<QLineEdit>("txtNFicha")->setText(numero);
    controle<QLineEdit>("txtNome")->setText(historico);
    controle<QLineEdit>("txtDataInicial")->setText(inicio);
    controle<QLineEdit>("txtDataFinal")->setText(fim);
    // The empty reply "14"; exactly one request must go out whatever the fields hold.
    m_peer->respostas << QStringLiteral("14");
    localiza();
    QCOMPARE(m_peer->pedidos.size(), 1);
    QCOMPARE(m_naoEncontrados, oferecida ? QList<qint32>{1532} : QList<qint32>{});
}

void tst_frmLocalizar::semRespostaDoServidor()
{
    // No second reply is scripted, so the second search gets no answer and must end in the "Sem
    // Resposta" box.
    m_peer->respostas << encontrados({lancamento(1, QStringLiteral("A"))}) << std::nullopt;
    localiza();
    QCOMPARE(linhas().size(), 1);
    localiza();
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Sem Resposta"));
    QCOMPARE(m_caixas->mostradas[0].texto, QStringLiteral("O servidor não respondeu a requisição, tente novamente"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Critico);
    // Failure also clears rows left from the earlier successful search and resets the result to
    // nullopt.
    QCOMPARE(linhas(), QStringList());
    QVERIFY(!m_dialogo->resultadoBusca().has_value());
    // The search button must be usable again for a retry.
    QVERIFY(controle<QPushButton>("btnLocalizar")->isEnabled());
}

void tst_frmLocalizar::falhaEComandoDesconhecido_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    // Code "0" and code "7" each raise their own box and leave no result.
    QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("Falha no Comando")
                       << QStringLiteral("Ocorreu uma falha no servidor ao efetuar a ação, tente novamente");
    QTest::newRow("7") << QStringLiteral("7") << QStringLiteral("Comando Desconhecido")
                       << QStringLiteral("O servidor retornou um comando desconhecido");
}

void tst_frmLocalizar::falhaEComandoDesconhecido()
{
    QFETCH(QString, resposta);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    m_peer->respostas << resposta;
    localiza();
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, titulo);
    QCOMPARE(m_caixas->mostradas[0].texto, texto);
    QVERIFY(!m_dialogo->resultadoBusca().has_value());
}

void tst_frmLocalizar::datasInvalidasNaoBuscam()
{
    controle<QLineEdit>("txtDataInicial")->setText(QStringLiteral("02/03/2021"));
    controle<QLineEdit>("txtDataFinal")->setText(QStringLiteral("01/03/2021"));
    localiza();
    // An inverted range flags both date labels.
    QCOMPARE(controle<QLabel>("lblDataInicialErro")->text(), QStringLiteral("Intervalo Inválido"));
    QCOMPARE(controle<QLabel>("lblDataFinalErro")->text(), QStringLiteral("Intervalo Inválido"));

    // Only the initial changes; 32/03 does not parse, so its label switches to the date message
    // and the final label clears.
    controle<QLineEdit>("txtDataInicial")->setText(QStringLiteral("32/03/2021"));
    localiza();
    QCOMPARE(controle<QLabel>("lblDataInicialErro")->text(), QStringLiteral("Valor de data inválido"));
    QCOMPARE(controle<QLabel>("lblDataFinalErro")->text(), QString());
    // The short wait lets any stray request reach the peer before asserting that none was sent.
    QTest::qWait(50);
    QVERIFY(m_peer->pedidos.isEmpty());
    QVERIFY(!m_dialogo->resultadoBusca().has_value());
}

void tst_frmLocalizar::numeroInvalidoNaoBusca()
{
    // Eleven digits exceed the 32-bit maximum.
    controle<QLineEdit>("txtNFicha")->setText(QStringLiteral("99999999999"));
    localiza();
    QCOMPARE(controle<QLabel>("lblNFichaErro")->text(),
             QStringLiteral("Número grande demais: o maior é 2.147.483.647"));
    controle<QLineEdit>("txtNFicha")->setText(QStringLiteral("12a"));
    localiza();
    QCOMPARE(controle<QLabel>("lblNFichaErro")->text(), QStringLiteral("Número inválido: use só algarismos"));
    QTest::qWait(50);
    QVERIFY(m_peer->pedidos.isEmpty());

    // Corrected, the search runs and the label clears.
    m_peer->respostas << QStringLiteral("14");
    controle<QLineEdit>("txtNFicha")->setText(QStringLiteral("99"));
    localiza();
    QCOMPARE(m_peer->pedidos.size(), 1);
    // A successful search also clears the earlier error label.
    QCOMPARE(controle<QLabel>("lblNFichaErro")->text(), QString());
}

void tst_frmLocalizar::textoQueNaoViajaMostraErro()
{
    // The pipe is refused before anything is sent; the box quotes the field as "Historico".
    controle<QLineEdit>("txtNome")->setText(QStringLiteral("luz|agua"));
    localiza();
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Texto inválido"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Exclamacao);
    QVERIFY2(m_caixas->mostradas[0].texto.contains(QLatin1String("\"Historico\"")),
             qPrintable(m_caixas->mostradas[0].texto));
    // The refused text is left in place for the user to edit.
    QCOMPARE(controle<QLineEdit>("txtNome")->text(), QStringLiteral("luz|agua"));
    QTest::qWait(50);
    QVERIFY(m_peer->pedidos.isEmpty());
    QVERIFY(m_dialogo->isVisible());
}

void tst_frmLocalizar::cincoMilLancamentos()
{
    QList<clsAgenda> registros;
    // Numbers run from 100000 to 104999, one per index.
    for (int i = 0; i < 5000; ++i)
        registros << lancamento(100000 + i, QStringLiteral("Lancamento %1").arg(i));
    m_peer->respostas << encontrados(registros);
    QElapsedTimer relogio;
    relogio.start();
    localiza();
    // The time is only logged, never asserted.
    qInfo("5000 entries: search and list fill took %lld ms", relogio.elapsed());
    const QStringList todas = linhas();
    QCOMPARE(todas.size(), 5000);
    QCOMPARE(todas.first(), QStringLiteral("100000\t14/03/2021\tLancamento 0"));
    QCOMPARE(todas.last(), QStringLiteral("104999\t14/03/2021\tLancamento 4999"));

    auto* lista = controle<QListWidget>("lstResultados");
    // Selecting deep in a large list must still load the matching entry.
    lista->setCurrentRow(4321);
    QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    QCOMPARE(m_carregados, QList<clsAgenda>{registros[4321]});
}

// A long history is never cut: the list is as wide as its widest line,
// wherever that line is. A new search shows its list from the first line.
void tst_frmLocalizar::linhasLongasInteirasEListaDoInicio()
{
    QList<clsAgenda> registros;
    for (int i = 0; i < 300; ++i)
        registros << lancamento(100000 + i, QStringLiteral("Oferta %1").arg(i));
    // Row 250, neither first nor last, gets a history far longer than the rest.
    registros[250].nome = QStringLiteral("Conta de água da Congregação Jardim das Oliveiras ").repeated(3);
    // The second search returns only the first 200 entries, without the long one.
    m_peer->respostas << encontrados(registros) << encontrados(registros.mid(0, 200));
    localiza();
    auto* lista = controle<QListWidget>("lstResultados");
    QCOMPARE(lista->count(), 300);
    // Width the long row needs to be shown whole.
    const int precisa = lista->sizeHintForIndex(lista->model()->index(250, 0)).width();
    // Total reachable content width: scroll range plus the visible viewport.
    const auto largura = [lista] { return lista->horizontalScrollBar()->maximum() + lista->viewport()->width(); };
    // QTRY retries while pending layout events are processed.
    QTRY_VERIFY2(largura() >= precisa, qPrintable(QStringLiteral("%1 < %2").arg(largura()).arg(precisa)));

    // Scroll away from the top so the reset on the next search can be seen.
    lista->scrollToBottom();
    QVERIFY(lista->verticalScrollBar()->value() > 0);
    localiza();
    QCOMPARE(lista->count(), 200);
    // The new list starts at the top, with row 0 at the viewport's corner.
    QCOMPARE(lista->verticalScrollBar()->value(), 0);
    QCOMPARE(lista->indexAt(QPoint(2, 2)).row(), 0);
    // Back to the width of these shorter lines.
    QTRY_VERIFY(largura() < precisa);
}

// A full GUI application, since the dialog is shown and clicked.
QTEST_MAIN(tst_frmLocalizar)
#include "tst_frmLocalizar.moc"
