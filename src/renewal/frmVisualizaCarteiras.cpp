/*
 * A preview dialog for the card frame. A QPrintPreviewWidget on an A4 landscape printer asks for
 * the page through desenha, which draws the frame with ImpressaoCarteiras. "Imprimir" only accepts
 * the dialog and leaves printing to the caller. "Salvar PDF..." asks for a file and writes it,
 * showing a box when that fails, and "Fechar" rejects the dialog.
 */
#include "renewal/frmVisualizaCarteiras.h"

#include "protocol/ErroAplicacao.h"
#include "renewal/ImpressaoCarteiras.h"
#include "shell/DialogoArquivo.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/modGlobais.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

frmVisualizaCarteiras::frmVisualizaCarteiras(QWidget* ficha, QWidget* dono)
    : QDialog(dono), m_ficha(ficha), m_printer(new QPrinter(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmVisualizaCarteiras"));
    setWindowTitle(QStringLiteral("Visualizar Carteiras"));
    // A4 landscape, the same page SalvaPdf uses, so the preview matches the PDF.
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Landscape);

    m_visualizacao = new QPrintPreviewWidget(m_printer, this);
    m_visualizacao->setObjectName(QStringLiteral("visualizacao"));
    // FitToWidth keeps the whole page width visible at any dialog size.
    m_visualizacao->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // paintRequested fires whenever the preview needs the page again, so desenha can run several
    // times over the dialog's life.
    connect(m_visualizacao, &QPrintPreviewWidget::paintRequested, this, &frmVisualizaCarteiras::desenha);

    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    // As the default button, Enter presses "Imprimir".
    imprimir->setDefault(true);
    auto* pdf = new QPushButton(QStringLiteral("Salvar PDF..."), this);
    pdf->setObjectName(QStringLiteral("btnSalvarPdf"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    // Accepting is all "Imprimir" does; the caller's exec result decides whether anything prints.
    connect(imprimir, &QPushButton::clicked, this, &QDialog::accept);
    connect(pdf, &QPushButton::clicked, this, &frmVisualizaCarteiras::escolheArquivo);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pdf);
    botoes->addWidget(fechar);
    botoes->addWidget(imprimir);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_visualizacao);
    principal->addLayout(botoes);
    resize(TamanhoNaTela(this, QSize(900, 560)));
}

frmVisualizaCarteiras::~frmVisualizaCarteiras()
{
    // The dialog created this printer with new in its constructor, and it is released here.
    delete m_printer;
}

void frmVisualizaCarteiras::desenha(QPrinter* printer)
{
    try {
        ImpressaoCarteiras::Desenha(*printer, m_ficha);
    } catch (const ErroAplicacao&) {
        // The preview stays blank; printing reports its own failure.
    }
}

bool frmVisualizaCarteiras::salvaPdf(const QString& arquivo)
{
    try {
        ImpressaoCarteiras::SalvaPdf(m_ficha, arquivo);
        return true;
    } catch (const ErroAplicacao& e) {
        // The box names the file with the platform's separators and appends the error's own
        // description.
        Caixa::mostra(QStringLiteral("Erro ao Salvar PDF"),
                      QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                          .arg(QDir::toNativeSeparators(arquivo), e.description()),
                      Caixa::Icone::Critico);
        return false;
    }
}

void frmVisualizaCarteiras::escolheArquivo()
{
    // An empty name, as when no file was chosen, writes nothing.
    const QString arquivo =
        DialogoArquivo::salvar(this, QStringLiteral("Salvar Carteiras em PDF"),
                               DialogoArquivo::caminhoSugerido(QStringLiteral("Carteiras"), QStringLiteral("pdf")),
                               QStringLiteral("Arquivos PDF (*.pdf)"));
    if (!arquivo.isEmpty())
        salvaPdf(arquivo);
}
