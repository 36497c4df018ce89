/*
 * Drives the report dialog frmRelatorio against a test session whose peer records each request
 * sent and answers from a queue of replies. Each test gets a fresh session, message-box recorder
 * and dialog from init, and cleanup tears them down, dialog first. The date fields, the search
 * request, the no-records and no-reply cases and the printing outcomes are checked through the
 * boxes recorded in m_caixas and through the texts handed to a replaced preview. Where the real
 * preview opens, pressionaNaVisualizacao presses one of its buttons from the event loop. Two tests
 * look at frmVisualizaRelatorio alone: whether it fits the screen, and the PDF path it suggests.
 */
#include "protocol/clsFiltroBusca.h"
#include "protocol/modCommands.h"
#include "reports/frmRelatorio.h"
#include "reports/frmVisualizaRelatorio.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/TraducoesQt.h"
#include "tests/support/ConfiguracaoTeste.h"
#include "tests/support/SessaoTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

// Builds a reply carrying quantos copies of one 150,00 entry with consecutive entry numbers,
// serialized with the Encontrados code; three of them total 450,00.
QString encontrados(int quantos)
{
    QList<clsAgenda> registros;
    for (int i = 0; i < quantos; ++i) {
        clsAgenda registro;
        registro.numeroFicha = 1532 + i;
        registro.Data = QDate(2021, 5, 3);
        registro.nome = QStringLiteral("Oferta culto domingo");
        registro.Valor = 150.0;
        registro.departamento.idDepartamento = 7;
        registro.departamento.dsDepartamento = QStringLiteral("SETOR 7 - VILA NOVA");
        registros << registro;
    }
    return clsAgenda::collectionToPipeStringWithCommand(registros, Codigo::Encontrados);
}

// Presses a button of the print preview once it is up.
void pressionaNaVisualizacao(const QString& botao)
{
    // A zero timer runs on the next pass of any event loop, including loops started while the
    // request is still being handled. If no visible preview exists yet, it schedules itself again
    // and keeps trying until one appears.
    QTimer::singleShot(0, [botao] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (janela->objectName() == QLatin1String("frmVisualizaRelatorio") && janela->isVisible()) {
                if (auto* b = janela->findChild<QPushButton*>(botao))
                    b->click();
                // Once the preview is found, polling stops even if the named button is missing,
                // and then no click happens.
                return;
            }
        }
        pressionaNaVisualizacao(botao);
    });
}

} // namespace

class tst_frmRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void intervaloInvalidoNaoBusca();
    void teclasDasDatas();
    void nenhumRegistroNaoImprime();
    void semRespostaNaoImprime();
    void fecharAVisualizacaoNaoImprime();
    void semImpressoraMostraFalha();
    void imprimeNaImpressoraPadrao();
    void visualizacaoCabeNaTela();
    void pdfSugeridoNaPastaDosRelatorios();

private:
    // Looks up a dialog child by object name; a missing one aborts the run through qFatal instead
    // of failing later on a null pointer.
    template <class W> W* controle(const char* nome)
    {
        W* w = m_dialogo->findChild<W*>(QLatin1String(nome));
        if (!w)
            qFatal("no control %s", nome);
        return w;
    }
    // Fills a valid May 2021 range and presses OK, which sends the search, so the replies must
    // already be queued on m_peer.
    void pedeRelatorio()
    {
        controle<QLineEdit>("txtDataInicial")->setText(QStringLiteral("01/05/2021"));
        controle<QLineEdit>("txtDataFinal")->setText(QStringLiteral("31/05/2021"));
        QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    }

    std::unique_ptr<ConfiguracaoTeste> m_config;
    std::unique_ptr<SessaoTeste> m_sessao;
    // Points into m_sessao's peer and is valid only until m_sessao is reset.
    PeerTesouraria* m_peer = nullptr;
    // Records the message boxes the dialog shows in mostradas, with title, text and icon.
    std::unique_ptr<Caixa::Gravador> m_caixas;
    std::unique_ptr<frmRelatorio> m_dialogo;
    // Texts the dialog passed to the preview installed through defineVisualizacao.
    QStringList m_visualizados;
};

void tst_frmRelatorio::initTestCase()
{
    CarregaTraducoesQt(*QCoreApplication::instance());
    m_config = std::make_unique<ConfiguracaoTeste>();
}

void tst_frmRelatorio::init()
{
    // A new session per test, so requests and queued replies do not carry over between tests.
    m_sessao = std::make_unique<SessaoTeste>();
    m_peer = &m_sessao->peer();
    QVERIFY(m_peer->porta() != 0);
    m_caixas = std::make_unique<Caixa::Gravador>();
    m_visualizados.clear();

    DestinoLancamento editor;
    // The dialog reaches the department and the channel through these callbacks; the canal lambda
    // reads m_sessao when it is called, not when it is built.
    editor.idDepartamento = [] { return 7; };
    editor.canal = [this] { return &m_sessao->canal(); };
    m_dialogo = std::make_unique<frmRelatorio>(editor);
    m_dialogo->show();
}

void tst_frmRelatorio::cleanup()
{
    // A printer named in TESOURARIA_IMPRESSORA by one test must not reach the next.
    qunsetenv("TESOURARIA_IMPRESSORA");
    // The dialog goes before the session that its canal callback reaches.
    m_dialogo.reset();
    m_sessao.reset();
    m_caixas.reset();
}

void tst_frmRelatorio::intervaloInvalidoNaoBusca()
{
    // OK with both dates empty marks each of them as required.
    QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    QCOMPARE(controle<QLabel>("lblDataInicialErro")->text(), QStringLiteral("Campo obrigatório"));
    QCOMPARE(controle<QLabel>("lblDataFinalErro")->text(), QStringLiteral("Campo obrigatório"));

    controle<QLineEdit>("txtDataInicial")->setText(QStringLiteral("02/05/2021"));
    controle<QLineEdit>("txtDataFinal")->setText(QStringLiteral("01/05/2021"));
    // A start date after the end date marks both fields as an invalid range.
    QTest::mouseClick(controle<QPushButton>("btnOk"), Qt::LeftButton);
    QCOMPARE(controle<QLabel>("lblDataInicialErro")->text(), QStringLiteral("Intervalo Inválido"));
    QCOMPARE(controle<QLabel>("lblDataFinalErro")->text(), QStringLiteral("Intervalo Inválido"));
    // Lets pending events run, so an empty request list means no search went out.
    QTest::qWait(50);
    QVERIFY(m_peer->pedidos.isEmpty());
    QVERIFY(m_caixas->mostradas.isEmpty());
}

void tst_frmRelatorio::teclasDasDatas()
{
    auto* campo = controle<QLineEdit>("txtDataInicial");
    campo->setFocus();
    // Only the digits 0,1,0,5,2,0,2,1 and slashes in their places survive the typing, giving
    // 01/05/2021.
    QTest::keyClicks(campo, QStringLiteral("a0x1/-0.5,/ 2021z"));
    QCOMPARE(campo->text(), QStringLiteral("01/05/2021"));
    // Typing on after a whole date adds nothing.
    campo->end(false);
    QTest::keyClicks(campo, QStringLiteral("/12/2026"));
    QCOMPARE(campo->text(), QStringLiteral("01/05/2021"));
}

void tst_frmRelatorio::nenhumRegistroNaoImprime()
{
    // Captures the text the dialog would preview, so no preview window opens.
    m_dialogo->defineVisualizacao([this](const QString& texto, QWidget*) {
        m_visualizados << texto;
        return true;
    });
    // The single queued reply is "14", and the test expects it to end in one "Nenhum Registro" box
    // without any preview.
    m_peer->respostas << QStringLiteral("14");
    pedeRelatorio();

    clsFiltroBusca esperado;
    esperado.dataInicial = QDate(2021, 5, 1);
    esperado.dataFinal = QDate(2021, 5, 31);
    esperado.departamento.idDepartamento = 7;
    // The request sent is exactly the filter for 1 to 31 May 2021 and department 7, serialized by
    // clsFiltroBusca with the Buscar code.
    QCOMPARE(m_peer->pedidos, QStringList{esperado.toPipeStringWithCommand(Codigo::Buscar)});
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Nenhum Registro"));
    QVERIFY(m_visualizados.isEmpty());
    QVERIFY(m_dialogo->isVisible());
}

void tst_frmRelatorio::semRespostaNaoImprime()
{
    m_dialogo->defineVisualizacao([this](const QString& texto, QWidget*) {
        m_visualizados << texto;
        return true;
    });
    // An empty optional makes the peer give no reply to the request.
    m_peer->respostas << std::nullopt;
    pedeRelatorio();
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Sem Resposta"));
    QCOMPARE(m_caixas->mostradas[0].texto, QStringLiteral("O servidor não respondeu a requisição, tente novamente"));
    QVERIFY(m_visualizados.isEmpty());
    // No field error is shown and OK is enabled again, so the request can be repeated.
    QCOMPARE(controle<QLabel>("lblDataInicialErro")->text(), QString());
    QVERIFY(controle<QPushButton>("btnOk")->isEnabled());
}

void tst_frmRelatorio::fecharAVisualizacaoNaoImprime()
{
    // A printer that does not exist: had the report been printed, a failure box would have been
    // recorded.
    qputenv("TESOURARIA_IMPRESSORA", "TesourariaImpressoraQueNaoExiste");
    m_peer->respostas << encontrados(3);
    // Queued before the request so that the press runs while the dialog is still showing the
    // preview for the reply.
    pressionaNaVisualizacao(QStringLiteral("btnFechar"));
    pedeRelatorio();
    // No box at all, so closing the preview neither printed nor failed.
    QVERIFY(m_caixas->mostradas.isEmpty());
    QVERIFY(m_dialogo->isVisible());
}

void tst_frmRelatorio::semImpressoraMostraFalha()
{
    // Another printer than the system's default, one that does not exist:
    // the default printer of the machine (and other tests) stays untouched.
    qputenv("TESOURARIA_IMPRESSORA", "TesourariaImpressoraQueNaoExiste");
    m_peer->respostas << encontrados(200);
    pressionaNaVisualizacao(QStringLiteral("btnImprimir"));
    pedeRelatorio();
    // Printing 200 entries on the missing printer ends in one critical box and leaves the dialog
    // open.
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Erro ao Imprimir Relatório"));
    QCOMPARE(m_caixas->mostradas[0].texto,
             QStringLiteral("O sistema não conseguiu gerar o relatório, verifique se você possui uma impressora "
                            "padrão instalada e ativa"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Critico);
    QVERIFY(m_dialogo->isVisible());
}

void tst_frmRelatorio::imprimeNaImpressoraPadrao()
{
    // Runs only where the default printer is a PDF printer, so nothing reaches a physical one.
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull())
        QSKIP("no default printer: the print spooler is not running (scripts/start-print-spooler.sh starts CUPS "
              "with the cups-pdf printer)");
    if (!padrao.makeAndModel().contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
        QSKIP("the default printer is not the cups-pdf virtual printer; not printing on a real one");
    m_dialogo->defineVisualizacao([this](const QString& texto, QWidget*) {
        m_visualizados << texto;
        return true;
    });
    m_peer->respostas << encontrados(3);
    pedeRelatorio();
    QCOMPARE(m_visualizados.size(), 1);
    // Three entries of 150,00 total 450,00.
    QVERIFY(m_visualizados[0].contains(QStringLiteral("Total: R$ 450,00")));
    QCOMPARE(m_caixas->mostradas.size(), 1);
    QCOMPARE(m_caixas->mostradas[0].titulo, QStringLiteral("Relatório Gerado com Sucesso"));
    QCOMPARE(m_caixas->mostradas[0].texto,
             QStringLiteral("O relatório foi gerado com sucesso e enviado para a impressora padrão do sistema "
                            "operacional"));
    QCOMPARE(m_caixas->mostradas[0].icone, Caixa::Icone::Informacao);
}

void tst_frmRelatorio::visualizacaoCabeNaTela()
{
    // Opened alone with a one-line text; the window must still fit the screen's available area.
    frmVisualizaRelatorio visualizacao(QStringLiteral("linha"));
    visualizacao.show();
    QVERIFY(QTest::qWaitForWindowExposed(&visualizacao));
    const QRect tela = visualizacao.screen()->availableGeometry();
    QVERIFY2(visualizacao.height() <= tela.height() && visualizacao.width() <= tela.width(),
             qPrintable(QStringLiteral("%1x%2 em %3x%4")
                            .arg(visualizacao.width())
                            .arg(visualizacao.height())
                            .arg(tela.width())
                            .arg(tela.height())));
    // Each of the three buttons must exist, be visible and lie wholly inside the window.
    for (const char* nome : {"btnImprimir", "btnSalvarPdf", "btnFechar"}) {
        auto* botao = visualizacao.findChild<QPushButton*>(QLatin1String(nome));
        QVERIFY(botao);
        QVERIFY(botao->isVisible());
        QVERIFY2(visualizacao.rect().contains(botao->geometry()), nome);
    }
}

void tst_frmRelatorio::pdfSugeridoNaPastaDosRelatorios()
{
    // A folder under the test configuration, set as the reports folder.
    const QString pasta = m_config->arquivo(QStringLiteral("meus relatorios"));
    m_config->define(QStringLiteral("Relatorios/pasta"), pasta);
    QCOMPARE(frmVisualizaRelatorio::arquivoSugerido(), QDir(pasta).filePath(QStringLiteral("Relatório.pdf")));
    // The folder exists once the suggested path has been asked for.
    QVERIFY(QDir(pasta).exists());
}

QTEST_MAIN(tst_frmRelatorio)
#include "tst_frmRelatorio.moc"
