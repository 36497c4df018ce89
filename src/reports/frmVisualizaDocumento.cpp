/*
 * A preview window for a built report. PaginaDocumento paints one page of a DocumentoRelatorio at
 * a given zoom, and frmVisualizaDocumento places it in a scroll area under a bar with page
 * navigation, a zoom choice and actions to print, save a PDF and save a CSV. The spin box holds
 * the current page as a 1-based number and is the only record of it: the buttons just set its
 * value. Its value change and the zoom's index change both call atualiza, which resizes and
 * repaints the page. Printing lays the report out again on the chosen paper, and print and save
 * errors appear in message boxes.
 */
#include "reports/frmVisualizaDocumento.h"

#include "protocol/ErroAplicacao.h"
#include "reports/CsvRelatorio.h"
#include "shell/CursorDeEspera.h"
#include "shell/DialogoArquivo.h"
#include "shell/EstadoImpressora.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

PaginaDocumento::PaginaDocumento(const DocumentoRelatorio& documento, QWidget* pai)
    : QWidget(pai), m_documento(documento)
{
    setObjectName(QStringLiteral("pagina"));
    // paintEvent fills the whole rectangle white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaginaDocumento::mostra(int pagina, qreal zoom)
{
    m_pagina = pagina;
    // Converts points to screen pixels: at 100% on a 96-dpi screen, 96 / 72 gives about 1.333
    // pixels per point.
    m_escala = zoom * logicalDpiX() / 72.0;
    // The page with its 10 mm margins around the printable area.
    const qreal margem = 10.0 * 72.0 / 25.4;
    const QSizeF tamanho = m_documento.tamanhoPagina() + QSizeF(2 * margem, 2 * margem);
    // The size is fixed so that the scroll area scrolls instead of squeezing the page.
    setFixedSize((tamanho * m_escala).toSize());
    update();
}

void PaginaDocumento::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal margem = 10.0 * 72.0 / 25.4;
    // Scaling comes before translating, so the margin is given in points like the page itself.
    p.scale(m_escala, m_escala);
    p.translate(margem, margem);
    // The document draws in points from the top-left corner of the printable area.
    m_documento.desenhaPagina(p, m_pagina);
}

frmVisualizaDocumento::frmVisualizaDocumento(RelatorioMontado relatorio, QWidget* dono)
    : QDialog(dono), m_documento(std::move(relatorio))
{
    setObjectName(QStringLiteral("frmVisualizaDocumento"));
    setWindowTitle(m_documento.relatorio().tituloJanela);
    // The window deletes itself when it closes, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    // Made in the order of the bar, which is the order Tab goes through.
    QPushButton* primeira = botao(QStringLiteral("btnPrimeira"), QStringLiteral("|<"));
    QPushButton* anterior = botao(QStringLiteral("btnAnterior"), QStringLiteral("<"));
    m_numeroPagina = new QSpinBox(this);
    m_numeroPagina->setObjectName(QStringLiteral("numeroPagina"));
    // A document with no pages still gets the range 1 to 1, so the spin box has a valid value.
    m_numeroPagina->setRange(1, std::max(1, m_documento.paginas()));
    QPushButton* proxima = botao(QStringLiteral("btnProxima"), QStringLiteral(">"));
    QPushButton* ultima = botao(QStringLiteral("btnUltima"), QStringLiteral(">|"));
    primeira->setToolTip(QStringLiteral("Primeira página"));
    anterior->setToolTip(QStringLiteral("Página anterior"));
    proxima->setToolTip(QStringLiteral("Próxima página"));
    ultima->setToolTip(QStringLiteral("Última página"));
    m_totalPaginas = new QLabel(QStringLiteral("de %1").arg(m_documento.paginas()), this);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    // Each item carries its factor as data, which zoom() reads: "75%" holds 0.75.
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // Index 2 is 100%.
    m_zoom->setCurrentIndex(2);
    QPushButton* imprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir..."));
    QPushButton* pdf = botao(QStringLiteral("btnSalvarPdf"), QStringLiteral("Salvar PDF..."));
    QPushButton* csv = botao(QStringLiteral("btnSalvarCsv"), QStringLiteral("Salvar CSV..."));
    QPushButton* fechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

    auto* paginas = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{primeira, anterior, m_numeroPagina, m_totalPaginas, proxima, ultima, m_zoom})
        paginas->addWidget(w);
    paginas->addStretch();
    auto* acoes = new QHBoxLayout;
    acoes->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{imprimir, pdf, csv, fechar})
        acoes->addWidget(w);
    // A plain QBoxLayout, so its direction can be switched further down.
    auto* barra = new QBoxLayout(QBoxLayout::LeftToRight);
    barra->addLayout(paginas);
    barra->addLayout(acoes);

    // Created without a parent; setWidget moves it into the scroll area, which then owns it.
    m_pagina = new PaginaDocumento(m_documento);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setAlignment(Qt::AlignHCenter);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_rolagem->setWidget(m_pagina);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addWidget(m_rolagem);

    // Every navigation button goes through vaiParaPagina, which keeps the page in range.
    connect(primeira, &QPushButton::clicked, this, [this] { vaiParaPagina(0); });
    connect(anterior, &QPushButton::clicked, this, [this] { vaiParaPagina(paginaAtual() - 1); });
    connect(proxima, &QPushButton::clicked, this, [this] { vaiParaPagina(paginaAtual() + 1); });
    connect(ultima, &QPushButton::clicked, this, [this] { vaiParaPagina(m_documento.paginas() - 1); });
    // valueChanged fires only on a change, so the first display needs the explicit atualiza call
    // below.
    connect(m_numeroPagina, &QSpinBox::valueChanged, this, &frmVisualizaDocumento::atualiza);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &frmVisualizaDocumento::atualiza);
    connect(imprimir, &QPushButton::clicked, this, &frmVisualizaDocumento::imprime);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString arquivo = DialogoArquivo::salvar(
            this, QStringLiteral("Salvar Relatório em PDF"),
            DialogoArquivo::caminhoSugerido(m_documento.relatorio().tituloJanela, QStringLiteral("pdf")),
            QStringLiteral("Arquivos PDF (*.pdf)"));
        // An empty path saves nothing.
        if (!arquivo.isEmpty())
            salvaPdf(arquivo);
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        const QString arquivo = DialogoArquivo::salvar(
            this, QStringLiteral("Salvar Relatório em CSV"),
            DialogoArquivo::caminhoSugerido(m_documento.relatorio().tituloJanela, QStringLiteral("csv")),
            QStringLiteral("Planilhas CSV (*.csv)"));
        if (!arquivo.isEmpty())
            salvaCsv(arquivo);
    });

    // Paints page 1 at 100% before the window's size is worked out.
    atualiza();
    // On a narrow screen (or large letters) the buttons go under the page
    // bar rather than past the screen's edge.
    if (screen() &&
        minimumSizeHint().width() > TamanhoDentro(QSize(900, 1000), screen()->availableGeometry().size(), {}).width()) {
        barra->setDirection(QBoxLayout::TopToBottom);
        layout()->invalidate();
    }
    resize(TamanhoNaTela(this, QSize(900, 1000)));
}

qreal frmVisualizaDocumento::zoom() const
{
    return m_zoom->currentData().toReal();
}

int frmVisualizaDocumento::paginaAtual() const
{
    // The spin box counts from 1, while page indices count from 0.
    return m_numeroPagina->value() - 1;
}

void frmVisualizaDocumento::vaiParaPagina(int indice)
{
    // On a 5-page document, -1 becomes page 1 and 7 becomes page 5. The inner max keeps the upper
    // bound at 0 when there are no pages.
    m_numeroPagina->setValue(std::clamp(indice, 0, std::max(0, m_documento.paginas() - 1)) + 1);
}

void frmVisualizaDocumento::atualiza()
{
    m_pagina->mostra(paginaAtual(), zoom());
}

frmVisualizaDocumento::PaginasEscolhidas frmVisualizaDocumento::paginasEscolhidas(const QPrinter& printer, int atual)
{
    // Converts the dialog's choice to 0-based indices: pages 2 to 4 give 1 and 3, the current page
    // gives its index twice, and every other choice gives 0 and -1.
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        return {printer.fromPage() - 1, printer.toPage() - 1};
    case QPrinter::CurrentPage:
        return {atual, atual};
    default:
        return {0, -1};
    }
}

void frmVisualizaDocumento::imprime()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_documento.relatorio().tituloJanela);
    // The page of the preview, so that the paper shows the same pages with
    // the same numbers unless the user picks other paper in the dialog.
    printer.setPageLayout(DocumentoRelatorio::layoutA4(m_documento.relatorio().paisagem));
    // The dialog edits this printer's settings in place.
    QPrintDialog dialogo(&printer, this);
    // The user may print some pages: a spoiled page again, or the one shown.
    dialogo.setMinMax(1, m_documento.paginas());
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
    // The print system's own free list of pages refuses what is typed in
    // it here; the range boxes do the same work.
    for (const char* nome : {"pagesRadioButton", "pagesLineEdit"}) {
        if (auto* w = dialogo.findChild<QWidget*>(QLatin1String(nome)))
            w->hide();
    }
    // Its file chooser reads the files it lists, which would drop SQLite's
    // locks on the local database; "Salvar PDF..." writes files instead.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    // A cancelled dialog prints nothing.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Checked after the dialog, since the user may pick another printer there.
    if (const QString motivo = MotivoImpressoraRecusa(printer); !motivo.isEmpty()) {
        Caixa::mostra(QStringLiteral("Erro ao Imprimir Relatório"), motivo, Caixa::Icone::Critico);
        return;
    }
    try {
        const CursorDeEspera espera;
        // The report is laid out again on the printable area of the paper and margins the user
        // chose, in points. The page numbers picked in the dialog refer to this layout.
        const QSizeF area = printer.pageLayout().paintRect(QPageLayout::Point).size();
        const DocumentoRelatorio noPapel(m_documento.relatorio(), area);
        const PaginasEscolhidas paginas = paginasEscolhidas(printer, paginaAtual());
        // The current page is taken from the preview's index.
        noPapel.imprime(printer, paginas.de, paginas.ate);
    } catch (const ErroAplicacao& e) {
        Caixa::mostra(QStringLiteral("Erro ao Imprimir Relatório"), e.description(), Caixa::Icone::Critico);
    }
}

bool frmVisualizaDocumento::salvaPdf(const QString& arquivo)
{
    try {
        const CursorDeEspera espera;
        m_documento.salvaPdf(arquivo);
    } catch (const ErroAplicacao& e) {
        Caixa::mostra(QStringLiteral("Erro ao Salvar Relatório"), e.description(), Caixa::Icone::Critico);
        return false;
    }
    // The confirmation appears only after a successful save; on failure the error is shown and
    // false returned.
    confirmaSalvo(arquivo);
    return true;
}

bool frmVisualizaDocumento::salvaCsv(const QString& arquivo)
{
    try {
        const CursorDeEspera espera;
        // The CSV is written from the report's data, not from the drawn pages.
        CsvRelatorio::grava(m_documento.relatorio(), arquivo);
    } catch (const ErroAplicacao& e) {
        Caixa::mostra(QStringLiteral("Erro ao Salvar Relatório"), e.description(), Caixa::Icone::Critico);
        return false;
    }
    confirmaSalvo(arquivo);
    return true;
}

void frmVisualizaDocumento::confirmaSalvo(const QString& arquivo)
{
    // Native separators, so the path shows the way the platform writes it.
    Caixa::mostra(QStringLiteral("Relatório Salvo"),
                  QStringLiteral("O relatório foi salvo em ") + QDir::toNativeSeparators(arquivo),
                  Caixa::Icone::Informacao);
}
