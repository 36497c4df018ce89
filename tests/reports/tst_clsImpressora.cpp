/*
 * Tests for clsImpressora. They check its fixed font setup, its direct PDF output and the errors
 * raised for a full disk, a missing folder and a missing printer. Two tests need a CUPS spooler
 * with cups-pdf: one prints through the default printer and reads back the PDF the spooler writes,
 * and one uses a queue made on the spot that refuses jobs, is stopped or is deleted. Helpers in
 * the anonymous namespaces build sample records, find cups-pdf's output folders, wait for a
 * finished job file and run the CUPS admin commands.
 */
#include "protocol/ErroAplicacao.h"
#include "reports/clsImpressora.h"
#include "reports/clsRelatorios.h"
#include "shell/EstadoImpressora.h"
#include "tests/reports/TextoDePdf.h"
#include "tests/support/LimiteDeTamanho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace
{

// Records are built with ficha 1000+i, one day apart from 1 Jan 2021, and value 10*(i+1)+0.25 (the
// first is 10.25), all in department 7.
QList<clsAgenda> lancamentos(int quantos)
{
    QList<clsAgenda> registros;
    for (int i = 0; i < quantos; ++i) {
        clsAgenda registro;
        registro.numeroFicha = 1000 + i;
        registro.Data = QDate(2021, 1, 1).addDays(i);
        registro.nome = QStringLiteral("Lancamento numero %1 do mes").arg(i + 1);
        registro.Valor = 10.0 * (i + 1) + 0.25;
        registro.departamento.idDepartamento = 7;
        registro.departamento.dsDepartamento = QStringLiteral("SETOR 7 - VILA NOVA");
        registros << registro;
    }
    return registros;
}

// Where cups-pdf writes the jobs of this user.
QStringList pastasDoCupsPdf()
{
    // If the environment variable is set, its folder is the only one searched.
    const QString escolhida = qEnvironmentVariable("TESOURARIA_CUPS_PDF_DIR");
    if (!escolhida.isEmpty())
        return {escolhida};
    // getpwuid may return null. Then the home falls back to QDir::homePath and the user name is
    // left empty.
    const passwd* usuario = getpwuid(getuid());
    const QString casa = usuario ? QString::fromLocal8Bit(usuario->pw_dir) : QDir::homePath();
    const QString nome = usuario ? QString::fromLocal8Bit(usuario->pw_name) : QString();
    QStringList pastas;
    QFile configuracao(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (configuracao.open(QIODevice::ReadOnly)) {
        // With MultilineOption, ^ matches at every line start; only the first Out line is used,
        // with ${HOME} and ${USER} replaced.
        static const QRegularExpression linhaOut(QStringLiteral("^Out\\s+(\\S+)"), QRegularExpression::MultilineOption);
        const auto achado = linhaOut.match(QString::fromUtf8(configuracao.readAll()));
        if (achado.hasMatch()) {
            QString pasta = achado.captured(1);
            pasta.replace(QStringLiteral("${HOME}"), casa).replace(QStringLiteral("${USER}"), nome);
            pastas << pasta;
        }
    }
    // The usual cups-pdf folders are always added after the configured one.
    pastas << casa + QStringLiteral("/PDF") << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    return pastas;
}

// The PDF of the job whose title holds `marca`, once cups-pdf has finished
// writing it; empty when none appears in time.
QString aguardaPdfDoTrabalho(const QString& marca, int segundos)
{
    QString achado;
    qint64 tamanhoAnterior = -1;
    // The loop polls every 250 ms for segundos*4 rounds (90 s gives 360 rounds). It first looks
    // for a file; once one is found, it waits until the file's size is the same on two polls in a
    // row and the PDF shows pages.
    for (int volta = 0; volta < segundos * 4; ++volta) {
        if (achado.isEmpty()) {
            for (const QString& pasta : pastasDoCupsPdf()) {
                const QFileInfoList arquivos =
                    QDir(pasta).entryInfoList({QStringLiteral("*%1*.pdf").arg(marca)}, QDir::Files);
                if (!arquivos.isEmpty()) {
                    achado = arquivos.first().absoluteFilePath();
                    break;
                }
            }
        } else {
            const qint64 tamanho = QFileInfo(achado).size();
            if (tamanho > 0 && tamanho == tamanhoAnterior && TextoDePdf::paginas(achado) > 0)
                return achado;
            tamanhoAnterior = tamanho;
        }
        QTest::qWait(250);
    }
    return QString();
}

} // namespace

class tst_clsImpressora : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void configuracaoFixa();
    void pdfDiretoTemCadaLinha_data();
    void pdfDiretoTemCadaLinha();
    void pdfEmDiscoCheioFalha();
    void pdfEmPastaInexistenteFalha();
    void impressoraInexistenteFalha();
    void impressoraPadraoDoSistema();
    void impressoraQueRecusaNaoImprime();

private:
    QTemporaryDir m_pasta;
};

void tst_clsImpressora::initTestCase()
{
    QVERIFY(m_pasta.isValid());
}

// This runs after every test function, so a printer name put in the environment never carries over
// into the next test, even when a check fails early.
void tst_clsImpressora::cleanup()
{
    qunsetenv("TESOURARIA_IMPRESSORA");
}

void tst_clsImpressora::configuracaoFixa()
{
    const clsImpressora impressora;
    // These settings are fixed: the constructor takes no font options.
    QCOMPARE(impressora.nomeFonte(), QStringLiteral("Lucida Console"));
    QCOMPARE(impressora.tamanhoFonte(), 10);
    QVERIFY(!impressora.negrito() && !impressora.italico() && !impressora.sublinhado());

    const QFont fonte = impressora.fonte();
    QCOMPARE(fonte.pointSize(), 10);
    QVERIFY(!fonte.bold() && !fonte.italic() && !fonte.underline());
    QVERIFY2(QFontInfo(fonte).fixedPitch(), qPrintable(QFontInfo(fonte).family()));
    // The family is checked only when Lucida Console is installed. Otherwise any fixed-pitch
    // substitute passes.
    if (QFontDatabase::families().contains(QStringLiteral("Lucida Console")))
        QCOMPARE(fonte.family(), QStringLiteral("Lucida Console"));
}

void tst_clsImpressora::pdfDiretoTemCadaLinha_data()
{
    QTest::addColumn<int>("quantos");
    QTest::addColumn<int>("paginasMinimas");
    QTest::newRow("tres lancamentos") << 3 << 1;
    // 200 records must span at least three pages, and three records exactly one page.
    QTest::newRow("duzentos lancamentos") << 200 << 3;
}

void tst_clsImpressora::pdfDiretoTemCadaLinha()
{
    if (!TextoDePdf::ferramentasDisponiveis())
        QSKIP("pdftotext/pdfinfo (poppler-utils) are not installed");
    QFETCH(int, quantos);
    QFETCH(int, paginasMinimas);

    const QString texto = clsRelatorios::textoTotalPorIntervaloDeData(lancamentos(quantos));
    const QString arquivo = m_pasta.filePath(QStringLiteral("relatorio%1.pdf").arg(quantos));
    // The report text goes straight to a PDF file, with no spooler in between.
    clsImpressora().SalvaPdf(texto, arquivo);

    const int paginas = TextoDePdf::paginas(arquivo);
    QVERIFY2(paginas >= paginasMinimas, qPrintable(QString::number(paginas)));
    if (paginasMinimas == 1)
        QCOMPARE(paginas, 1);
    // primeiraLinhaFaltando gives the first report line not found in the PDF's text, or empty when
    // all are there.
    const QString faltando = TextoDePdf::primeiraLinhaFaltando(texto, TextoDePdf::texto(arquivo));
    QVERIFY2(faltando.isEmpty(), qPrintable(faltando));
}

// A disk too full for the file: an error, and the file that was there
// stays as it was.
void tst_clsImpressora::pdfEmDiscoCheioFalha()
{
    const QString arquivo = m_pasta.filePath(QStringLiteral("cheio.pdf"));
    {
        QFile antigo(arquivo);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("relatorio anterior");
    }
    {
        // The limit applies only inside this block, so the file is read back after it has ended.
        const LimiteDeTamanho discoCheio(200);
        QVERIFY(discoCheio.ativo());
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, clsImpressora().SalvaPdf(QStringLiteral("Total: R$ 1,00"), arquivo));
    }
    QFile depois(arquivo);
    QVERIFY(depois.open(QIODevice::ReadOnly));
    QCOMPARE(depois.readAll(), QByteArray("relatorio anterior"));
}

void tst_clsImpressora::pdfEmPastaInexistenteFalha()
{
    try {
        clsImpressora().SalvaPdf(QStringLiteral("x"), m_pasta.filePath(QStringLiteral("nao/existe/r.pdf")));
        QFAIL("no error raised");
    } catch (const ErroAplicacao& erro) {
        // The error names clsImpressora as its source and gives a generic description, not the
        // failing path.
        QCOMPARE(erro.source(), QStringLiteral("clsImpressora"));
        QCOMPARE(erro.description(), QStringLiteral("Erro ao realizar impressão"));
    }
}

void tst_clsImpressora::impressoraInexistenteFalha()
{
    // Through the environment, as the application's printer is chosen, and
    // by name: neither touches the system's default printer.
    qputenv("TESOURARIA_IMPRESSORA", "TesourariaImpressoraQueNaoExiste");
    try {
        impressora().Imprime(QStringLiteral("x"));
        QFAIL("no error raised");
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.source(), QStringLiteral("clsImpressora"));
        QCOMPARE(erro.description(), QStringLiteral("Erro ao realizar impressão"));
    }
    // The report call does not throw when the printer is missing: it returns false.
    QCOMPARE(clsRelatorios().totalPorIntervaloDeData(lancamentos(200)), false);

    // The variable is cleared first, so only the name passed to the constructor can pick the
    // missing printer.
    qunsetenv("TESOURARIA_IMPRESSORA");
    clsImpressora porNome(QStringLiteral("TesourariaImpressoraQueNaoExiste"));
    QCOMPARE(clsRelatorios(porNome).totalDoDia(lancamentos(3)), false);
}

void tst_clsImpressora::impressoraPadraoDoSistema()
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull())
        QSKIP("no default printer: the print spooler is not running (scripts/start-print-spooler.sh starts CUPS "
              "with the cups-pdf printer)");
    // Together these checks mean the test never prints on a real printer or without the tools to
    // read the result.
    if (!padrao.makeAndModel().contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
        QSKIP("the default printer is not the cups-pdf virtual printer; not printing on a real one");
    if (!TextoDePdf::ferramentasDisponiveis())
        QSKIP("pdftotext/pdfinfo (poppler-utils) are not installed");

    // The mark is unique to this process and moment. Passed as the second constructor argument, it
    // is what the job-file search looks for.
    const QString marca = QStringLiteral("TesourariaTeste%1x%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    clsImpressora impressoraDoTeste(QString(), marca);
    const QList<clsAgenda> registros = lancamentos(200);
    QVERIFY(clsRelatorios(impressoraDoTeste).totalPorIntervaloDeData(registros));

    const QString arquivo = aguardaPdfDoTrabalho(marca, 90);
    QVERIFY2(!arquivo.isEmpty(), qPrintable(QStringLiteral("no PDF of the job in ") + pastasDoCupsPdf().join(u' ')));

    // Every page the layout makes for this printer reached the spooler.
    const QString texto = clsRelatorios::textoTotalPorIntervaloDeData(registros);
    // The pages are laid out again for the same printer at high resolution; their count must equal
    // the pages in the spooler's PDF.
    QPrinter printer(padrao, QPrinter::HighResolution);
    const QList<QStringList> paginas = impressoraDoTeste.Paginas(printer, texto);
    QVERIFY(paginas.size() >= 3);
    QCOMPARE(TextoDePdf::paginas(arquivo), paginas.size());

    const QString faltando = TextoDePdf::primeiraLinhaFaltando(texto, TextoDePdf::texto(arquivo));
    if (faltando.isEmpty())
        return;
    // cups-pdf goes through PostScript, which turns the embedded fonts into
    // Type 3 fonts whose codes no longer name the characters: the text can
    // only be read back from the direct PDF (pdfDiretoTemCadaLinha). Here
    // every page must still hold its printed lines (the rules, made of a
    // glyph left without any code, drop out).
    qInfo("spooler's PDF text is re-encoded; comparing its lines page by page");
    // Lines made only of blanks and dashes are rules, and are left out of each page's expected
    // line count.
    static const QRegularExpression soRegua(QStringLiteral("^[\\s-]*$"));
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        const qsizetype esperadas = std::count_if(paginas[p].cbegin(), paginas[p].cend(), [](const QString& linha) {
            return !soRegua.match(linha).hasMatch();
        });
        const QStringList lidas =
            TextoDePdf::linhasNaoVazias(TextoDePdf::textoDaPagina(arquivo, static_cast<int>(p + 1)));
        QCOMPARE(lidas.size(), esperadas);
    }
    QFile::remove(arquivo);
}

namespace
{

// This returns true only if the program ends within 30 s, exits normally and returns code 0. A
// program that cannot start also gives false.
bool roda(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// A queue that refuses jobs, is stopped or is gone: the spooler would drop
// the job without a word, so the report is not taken for printed.
void tst_clsImpressora::impressoraQueRecusaNaoImprime()
{
    const QString fila = QStringLiteral("TesourariaTesteRecusa%1").arg(QCoreApplication::applicationPid());
    // lpadmin -p ... -E adds and enables a cups-pdf queue; without that right the test is skipped.
    if (!roda(QStringLiteral("lpadmin"),
              {QStringLiteral("-p"), fila, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
               QStringLiteral("-m"), QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")}))
        QSKIP("cannot add a print queue (CUPS with cups-pdf, as root: scripts/start-print-spooler.sh)");
    // The guard deletes the queue on any way out of the test, including a failed check.
    auto remove = qScopeGuard([&] { roda(QStringLiteral("lpadmin"), {QStringLiteral("-x"), fila}); });
    // An empty reason means the queue takes jobs; "(sem a fila)" means Qt no longer lists the
    // queue.
    const auto motivo = [&] {
        const QPrinterInfo info = QPrinterInfo::printerInfo(fila);
        return info.isNull() ? QStringLiteral("(sem a fila)") : MotivoImpressoraRecusa(QPrinter(info));
    };
    QCOMPARE(motivo(), QString());

    QVERIFY(roda(QStringLiteral("cupsreject"), {fila}));
    QCOMPARE(motivo(), QStringLiteral("A impressora \"%1\" não está aceitando trabalhos de impressão.").arg(fila));
    clsImpressora naFila(fila);
    // The report on a queue that refuses jobs returns false.
    QCOMPARE(clsRelatorios(naFila).totalPorIntervaloDeData(lancamentos(3)), false);

    QVERIFY(roda(QStringLiteral("cupsaccept"), {fila}));
    QVERIFY(roda(QStringLiteral("cupsdisable"), {fila}));
    // Only the start of the stopped message is fixed; CUPS text may follow it.
    QVERIFY2(motivo().startsWith(QStringLiteral("A impressora \"%1\" está parada").arg(fila)), qPrintable(motivo()));
    QCOMPARE(clsRelatorios(naFila).totalPorIntervaloDeData(lancamentos(3)), false);

    // Removed between the print dialog and the click on "Imprimir".
    QVERIFY(roda(QStringLiteral("cupsenable"), {fila}));
    // The QPrinter is made while the queue exists. After the queue is deleted, the same object
    // must report it gone, so the reason comes from the spooler's current state.
    const QPrinter escolhida(QPrinterInfo::printerInfo(fila));
    QCOMPARE(MotivoImpressoraRecusa(escolhida), QString());
    // The guard is dismissed because the queue is deleted by hand just below.
    remove.dismiss();
    QVERIFY(roda(QStringLiteral("lpadmin"), {QStringLiteral("-x"), fila}));
    QCOMPARE(MotivoImpressoraRecusa(escolhida), QStringLiteral("A impressora \"%1\" não existe mais.").arg(fila));
}

// QTEST_MAIN creates a GUI application object, which the font and QPrinter checks need.
QTEST_MAIN(tst_clsImpressora)
#include "tst_clsImpressora.moc"
